#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <string>

namespace vellum {

//! The handle of a statement a client prepared once to execute many times.
//!
//! Least form: the check of supplied values against a statement's parameters, which the query
//! road uses too; the handle itself (Prepare, Execute) comes with the prepared statement handle.
class PreparedStatement {
public:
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
};

} // namespace vellum
