#include "vellum/function/function.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/planner/expression.hpp"

#include <cstddef>
#include <utility>

namespace vellum {

FunctionData::~FunctionData() = default;

bool FunctionData::SupportStatementCache() const {
	return true;
}

bool FunctionData::Equals(const FunctionData *left, const FunctionData *right) {
	if (left == right) {
		return true;
	}
	if (!left || !right) {
		return false;
	}
	return left->Equals(*right);
}

unique_ptr<FunctionData> TableFunctionData::Copy() const {
	throw InternalException("Copy not supported for TableFunctionData");
}

bool TableFunctionData::Equals(const FunctionData &other) const {
	return false;
}

FunctionLocalState::~FunctionLocalState() = default;

Function::Function(std::string name_p) : name(std::move(name_p)) {
}

Function::~Function() = default;

namespace {

//! Only a function outside the system catalog and outside a "main" schema shows where it
//! lives; an empty catalog or schema means that the place was not recorded.
bool ShowsQualifiedName(const std::string &catalog_name, const std::string &schema_name) {
	return !catalog_name.empty() && catalog_name != "system" && !schema_name.empty() && schema_name != "main";
}

vector<std::string> TypeTexts(const vector<LogicalType> &types) {
	vector<std::string> result;
	result.reserve(types.size());
	for (auto &type : types) {
		result.push_back(type.ToString());
	}
	return result;
}

} // namespace

std::string Function::CallToString(const std::string &catalog_name, const std::string &schema_name,
                                   const std::string &name, const vector<LogicalType> &arguments,
                                   const LogicalType &varargs) {
	std::string result;
	if (ShowsQualifiedName(catalog_name, schema_name)) {
		result += catalog_name + "." + schema_name + ".";
	}
	auto elements = TypeTexts(arguments);
	if (varargs.id() != LogicalTypeId::INVALID) {
		elements.push_back("[" + varargs.ToString() + "...]");
	}
	result += name + "(" + StringUtil::Join(elements, ", ") + ")";
	return result;
}

std::string Function::CallToString(const std::string &catalog_name, const std::string &schema_name,
                                   const std::string &name, const vector<LogicalType> &arguments,
                                   const LogicalType &varargs, const LogicalType &return_type) {
	return CallToString(catalog_name, schema_name, name, arguments, varargs) + " -> " + return_type.ToString();
}

std::string Function::CallToString(const std::string &catalog_name, const std::string &schema_name,
                                   const std::string &name, const vector<LogicalType> &arguments,
                                   const named_parameter_type_map_t &named_parameters) {
	auto elements = TypeTexts(arguments);
	for (auto &parameter : named_parameters) {
		elements.push_back(parameter.first + " : " + parameter.second.ToString());
	}
	std::string prefix;
	if (ShowsQualifiedName(catalog_name, schema_name)) {
		prefix = catalog_name + "." + schema_name + ".";
	}
	return prefix + name + "(" + StringUtil::Join(elements, ", ") + ")";
}

void Function::EraseArgument(SimpleFunction &bound_function, vector<unique_ptr<Expression>> &arguments,
                             idx_t argument_index) {
	if (bound_function.original_arguments.empty()) {
		bound_function.original_arguments = bound_function.arguments;
	}
	if (argument_index >= arguments.size()) {
		throw InternalException("Can't remove offset %d from vector of size %d", argument_index, arguments.size());
	}
	if (argument_index >= bound_function.arguments.size()) {
		throw InternalException("Can't remove offset %d from vector of size %d", argument_index,
		                        bound_function.arguments.size());
	}
	arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(argument_index));
	bound_function.arguments.erase(bound_function.arguments.begin() + static_cast<std::ptrdiff_t>(argument_index));
}

SimpleFunction::SimpleFunction(std::string name_p, vector<LogicalType> arguments_p, LogicalType varargs_p)
    : Function(std::move(name_p)), arguments(std::move(arguments_p)), varargs(std::move(varargs_p)) {
}

SimpleFunction::~SimpleFunction() = default;

std::string SimpleFunction::ToString() const {
	return Function::CallToString(catalog_name, schema_name, name, arguments, varargs);
}

SimpleNamedParameterFunction::SimpleNamedParameterFunction(std::string name_p, vector<LogicalType> arguments_p,
                                                           LogicalType varargs_p)
    : SimpleFunction(std::move(name_p), std::move(arguments_p), std::move(varargs_p)) {
}

SimpleNamedParameterFunction::~SimpleNamedParameterFunction() = default;

std::string SimpleNamedParameterFunction::ToString() const {
	return Function::CallToString(catalog_name, schema_name, name, arguments, named_parameters);
}

BaseScalarFunction::BaseScalarFunction(std::string name_p, vector<LogicalType> arguments_p,
                                       LogicalType return_type_p, FunctionStability stability_p,
                                       LogicalType varargs_p, FunctionNullHandling null_handling_p,
                                       FunctionErrors errors_p)
    : SimpleFunction(std::move(name_p), std::move(arguments_p), std::move(varargs_p)),
      return_type(std::move(return_type_p)), stability(stability_p), null_handling(null_handling_p),
      errors(errors_p), collation_handling(FunctionCollationHandling::PROPAGATE_COLLATIONS) {
}

BaseScalarFunction::~BaseScalarFunction() = default;

hash_t BaseScalarFunction::Hash() const {
	hash_t hash = return_type.Hash();
	for (auto &argument : arguments) {
		hash ^= argument.Hash();
	}
	return hash;
}

std::string BaseScalarFunction::ToString() const {
	return Function::CallToString(catalog_name, schema_name, name, arguments, varargs, return_type);
}

} // namespace vellum
