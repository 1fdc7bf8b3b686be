#pragma once

#include "vellum/common/enums/stream_execution_result.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/main/query_result.hpp"

namespace vellum {

class BufferedData;
class ClientContextLock;
class MaterializedQueryResult;

//! A result that pulls its rows from the query still running in its connection. It keeps the
//! connection's context alive; every call that touches the query takes the context lock. It
//! is open while the context regards it as the active result; the last chunk, an error, a
//! Close or another query of the connection end that.
class StreamQueryResult : public QueryResult {
public:
	StreamQueryResult(StatementType statement_type, StatementProperties properties, vector<LogicalType> types,
	                  vector<std::string> names, ClientProperties client_properties,
	                  shared_ptr<BufferedData> buffered_data);
	explicit StreamQueryResult(ErrorData error);
	~StreamQueryResult() override;

public:
	static bool IsChunkReady(StreamExecutionResult result);

	//! InvalidInputException on a closed, failed or superseded result.
	unique_ptr<DataChunk> FetchRaw() override;
	//! The header followed by "[[STREAM RESULT]]"; fetches nothing.
	std::string ToString() override;
	//! The remaining rows as a materialized result, or a failed one with the stream's error.
	unique_ptr<MaterializedQueryResult> Materialize();
	bool IsOpen();
	void Close();
	StreamExecutionResult ExecuteTask();
	void WaitForTask();

	unique_ptr<ClientContextLock> LockContext();
	void CheckExecutableInternal(ClientContextLock &lock);
	bool IsOpenInternal(ClientContextLock &lock);
	StreamExecutionResult ExecuteTaskInternal(ClientContextLock &lock);
	unique_ptr<DataChunk> FetchInternal(ClientContextLock &lock);

	//! The connection whose query feeds the result; null once closed.
	shared_ptr<ClientContext> context;

private:
	shared_ptr<BufferedData> buffered_data;
};

} // namespace vellum
