#include "vellum/main/prepared_statement.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/pending_query_parameters.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/query_result.hpp"

#include <set>

namespace vellum {

PreparedStatement::PreparedStatement(shared_ptr<ClientContext> context_p, shared_ptr<PreparedStatementData> data_p,
                                     std::string query_p, case_insensitive_map_t<idx_t> named_param_map_p)
    : context(std::move(context_p)), data(std::move(data_p)), query(std::move(query_p)), success(true),
      named_param_map(std::move(named_param_map_p)) {}

PreparedStatement::PreparedStatement(ErrorData error_p) : success(false), error(std::move(error_p)) {}

PreparedStatement::~PreparedStatement() = default;

bool PreparedStatement::HasError() const {
	return !success;
}

const std::string &PreparedStatement::GetError() {
	return error.Message();
}

ErrorData &PreparedStatement::GetErrorObject() {
	return error;
}

PreparedStatementData &PreparedStatement::Data() {
	if (!data) {
		throw InternalException("Attempting to read the prepared data of an unsuccessfully prepared statement");
	}
	return *data;
}

const PreparedStatementData &PreparedStatement::Data() const {
	if (!data) {
		throw InternalException("Attempting to read the prepared data of an unsuccessfully prepared statement");
	}
	return *data;
}

idx_t PreparedStatement::ColumnCount() {
	return Data().types.size();
}

StatementType PreparedStatement::GetStatementType() {
	return Data().statement_type;
}

const vector<LogicalType> &PreparedStatement::GetTypes() {
	return Data().types;
}

const vector<std::string> &PreparedStatement::GetNames() {
	return Data().names;
}

StatementProperties PreparedStatement::GetStatementProperties() {
	return Data().properties;
}

case_insensitive_map_t<LogicalType> PreparedStatement::GetExpectedParameterTypes() const {
	auto &parameters = Data().parameter_map;
	case_insensitive_map_t<LogicalType> expected_types(parameters.size());
	for (auto &entry : parameters) {
		expected_types[entry.first] = entry.second->value.type();
	}
	return expected_types;
}

unique_ptr<PendingQueryResult> PreparedStatement::PendingQuery(case_insensitive_bound_parameter_data_t &named_values,
                                                               bool allow_stream_result) {
	if (!success) {
		return make_uniq<PendingQueryResult>(
		    ErrorData(InvalidInputException("Attempting to execute an unsuccessfully prepared statement!")));
	}
	try {
		VerifyParameters(named_values, named_param_map);
	} catch (const std::exception &ex) {
		return make_uniq<PendingQueryResult>(ErrorData(ex));
	}
	PendingQueryParameters parameters;
	parameters.parameters = &named_values;
	parameters.allow_stream_result = allow_stream_result && data->properties.allow_stream_result;
	return context->PendingQuery(query, data, parameters);
}

unique_ptr<PendingQueryResult> PreparedStatement::PendingQuery(vector<Value> &values, bool allow_stream_result) {
	auto named_values = ConvertParamListToMap(values);
	return PendingQuery(named_values, allow_stream_result);
}

unique_ptr<QueryResult> PreparedStatement::Execute(case_insensitive_bound_parameter_data_t &named_values,
                                                   bool allow_stream_result) {
	auto pending = PendingQuery(named_values, allow_stream_result);
	if (pending->HasError()) {
		return make_uniq<MaterializedQueryResult>(pending->GetErrorObject());
	}
	return pending->Execute();
}

unique_ptr<QueryResult> PreparedStatement::Execute(vector<Value> &values, bool allow_stream_result) {
	auto named_values = ConvertParamListToMap(values);
	return Execute(named_values, allow_stream_result);
}

std::string PreparedStatement::MissingValuesException(const case_insensitive_map_t<idx_t> &parameters,
                                                      case_insensitive_bound_parameter_data_t &values) {
	std::set<std::string> missing;
	for (auto &entry : parameters) {
		if (values.find(entry.first) == values.end()) {
			missing.insert(entry.first);
		}
	}
	return StringUtil::Format("Values were not provided for the following prepared statement parameters: %s",
	                          StringUtil::Join(missing, ", "));
}

std::string PreparedStatement::ExcessValuesException(const case_insensitive_map_t<idx_t> &parameters,
                                                     case_insensitive_bound_parameter_data_t &values) {
	std::set<std::string> excess;
	for (auto &entry : values) {
		if (parameters.find(entry.first) == parameters.end()) {
			excess.insert(entry.first);
		}
	}
	return StringUtil::Format("Parameter argument/count mismatch, identifiers of the excess parameters: %s",
	                          StringUtil::Join(excess, ", "));
}

case_insensitive_bound_parameter_data_t PreparedStatement::ConvertParamListToMap(vector<Value> &values) {
	case_insensitive_bound_parameter_data_t named_values;
	for (idx_t i = 0; i < values.size(); i++) {
		named_values[std::to_string(i + 1)] = BoundParameterData(values[i]);
	}
	return named_values;
}

void PreparedStatement::VerifyParameters(case_insensitive_bound_parameter_data_t &provided,
                                         const case_insensitive_map_t<idx_t> &named_param_map) {
	if (named_param_map.size() == provided.size()) {
		for (auto &entry : named_param_map) {
			if (provided.find(entry.first) == provided.end()) {
				throw InvalidInputException(MissingValuesException(named_param_map, provided));
			}
		}
		return;
	}
	if (named_param_map.size() > provided.size()) {
		throw InvalidInputException(MissingValuesException(named_param_map, provided));
	}
	throw InvalidInputException(ExcessValuesException(named_param_map, provided));
}

} // namespace vellum
