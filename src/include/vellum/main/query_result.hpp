#pragma once

#include "vellum/common/enums/query_result_type.hpp"
#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/client_properties.hpp"
#include "vellum/main/statement_properties.hpp"

#include <string>

namespace vellum {

class ClientContext;
struct BoxRendererConfig;

//! The root of every result a client receives, the pending result included: what the
//! statement was and returns, or the error it failed with. Used by one thread at a time.
class BaseQueryResult {
public:
	BaseQueryResult(QueryResultType type, StatementType statement_type, StatementProperties properties,
	                vector<LogicalType> types, vector<std::string> names);
	//! A failed result: default properties, no columns.
	BaseQueryResult(QueryResultType type, ErrorData error);
	virtual ~BaseQueryResult();

	QueryResultType type;
	StatementType statement_type;
	StatementProperties properties;
	vector<LogicalType> types;
	vector<std::string> names;

public:
	[[noreturn]] void ThrowError(const std::string &prepended_message = "") const;
	//! Stores the error; the result is successful exactly when the error is empty.
	void SetError(ErrorData error);
	bool HasError() const;
	ExceptionType GetErrorType() const;
	//! The final message shown to users.
	const std::string &GetError();
	ErrorData &GetErrorObject();
	idx_t ColumnCount();

protected:
	bool success;
	ErrorData error;
};

//! The root of every result that hands out rows as data chunks. When one call runs several
//! statements, each result owns the result of the next one.
class QueryResult : public BaseQueryResult {
public:
	QueryResult(QueryResultType type, StatementType statement_type, StatementProperties properties,
	            vector<LogicalType> types, vector<std::string> names, ClientProperties client_properties);
	QueryResult(QueryResultType type, ErrorData error);
	~QueryResult() override;

	//! The connection's properties when the result was made.
	ClientProperties client_properties;
	//! The result of the following statement of the same call.
	unique_ptr<QueryResult> next;

public:
	//! The next chunk, flattened; null when no rows remain.
	virtual unique_ptr<DataChunk> Fetch();
	//! The next chunk as produced; null when no rows remain.
	virtual unique_ptr<DataChunk> FetchRaw() = 0;
	virtual std::string ToString() = 0;
	//! The rows as a boxed table; the base gives ToString.
	virtual std::string ToBox(ClientContext &context, const BoxRendererConfig &config);

	//! The column names followed by TABs and a line end, then the types the same way.
	std::string HeaderToString();
	//! Writes ToString to standard error.
	void Print();
	//! InternalException for an index beyond the columns.
	const std::string &ColumnName(idx_t index) const;
	//! Whether both results hold the same names, types and rows (rows aligned one by one
	//! across chunks), or both failed with the same error. Consumes both results.
	bool Equals(QueryResult &other);

	//! Renames duplicates in place: a repeated name (compared without case) gets "_" and a
	//! count appended, the count rising until the new name is free.
	static void DeduplicateColumns(vector<std::string> &names);
};

} // namespace vellum
