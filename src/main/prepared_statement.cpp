#include "vellum/main/prepared_statement.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

#include <set>

namespace vellum {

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
