#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/statement_properties.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <string>

namespace vellum {

class ClientContext;
class PendingQueryResult;
class PreparedStatementData;
class QueryResult;

//! The handle of a statement a client prepared once to execute many times.
//!
//! Either successful (context, data and query set) or an error handle that only carries the
//! preparation's error; it never changes state. The prepared data is shared and lives as long
//! as any holder. One thread at a time; executions take the context lock.
class PreparedStatement {
public:
	PreparedStatement(shared_ptr<ClientContext> context, shared_ptr<PreparedStatementData> data, std::string query,
	                  case_insensitive_map_t<idx_t> named_param_map);
	explicit PreparedStatement(ErrorData error);
	~PreparedStatement();

	//! The context the statement was prepared in; empty in an error handle.
	shared_ptr<ClientContext> context;
	//! The prepared record; empty in an error handle.
	shared_ptr<PreparedStatementData> data;
	std::string query;
	bool success;
	ErrorData error;
	//! The statement's parameter identifiers and their indexes, taken before planning.
	case_insensitive_map_t<idx_t> named_param_map;

public:
	bool HasError() const;
	//! The error text shown to users.
	const std::string &GetError();
	ErrorData &GetErrorObject();

	// The accessors below read the prepared data: InternalException on an error handle.

	idx_t ColumnCount();
	StatementType GetStatementType();
	const vector<LogicalType> &GetTypes();
	const vector<std::string> &GetNames();
	StatementProperties GetStatementProperties();
	//! Each parameter identifier with the type of its current value (after planning: the
	//! resolved type).
	case_insensitive_map_t<LogicalType> GetExpectedParameterTypes() const;

	//! Starts an execution with named values; failures (an error handle, unknown or missing
	//! identifiers, planning errors) come back as a pending result carrying the error.
	unique_ptr<PendingQueryResult> PendingQuery(case_insensitive_bound_parameter_data_t &named_values,
	                                            bool allow_stream_result = true);
	//! Positional values, keyed "1", "2", ... by their position.
	unique_ptr<PendingQueryResult> PendingQuery(vector<Value> &values, bool allow_stream_result = true);
	//! Runs an execution to its result; failures come back as a result carrying the error.
	unique_ptr<QueryResult> Execute(case_insensitive_bound_parameter_data_t &named_values,
	                                bool allow_stream_result = true);
	unique_ptr<QueryResult> Execute(vector<Value> &values, bool allow_stream_result = true);

	//! InvalidInputException when a parameter has no value or a value matches no parameter.
	static void VerifyParameters(case_insensitive_bound_parameter_data_t &provided,
	                             const case_insensitive_map_t<idx_t> &named_param_map);
	//! Positional values as named ones, keyed by their position from 1 in decimal.
	static case_insensitive_bound_parameter_data_t ConvertParamListToMap(vector<Value> &values);
	//! The message naming every parameter without a value.
	static std::string MissingValuesException(const case_insensitive_map_t<idx_t> &parameters,
	                                          case_insensitive_bound_parameter_data_t &values);
	//! The message naming every value that matches no parameter.
	static std::string ExcessValuesException(const case_insensitive_map_t<idx_t> &parameters,
	                                         case_insensitive_bound_parameter_data_t &values);

private:
	PreparedStatementData &Data();
	const PreparedStatementData &Data() const;
};

} // namespace vellum
