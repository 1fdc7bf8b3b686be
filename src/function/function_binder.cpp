// Choosing an overload by implicit-cast cost, and fitting the arguments to the chosen one.

#include "vellum/function/function_binder.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast_rules.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

#include <limits>
#include <unordered_map>

namespace vellum {

namespace {

bool IsLiteralType(const LogicalType &type) {
	return type.id() == LogicalTypeId::STRING_LITERAL || type.id() == LogicalTypeId::INTEGER_LITERAL;
}

//! ANY, or a (nested) LIST whose innermost element is ANY: the parameter types that are
//! replaced by their target type before arguments are cast.
bool IsAnyOrListOfAny(const LogicalType &type) {
	auto current = &type;
	while (current->id() == LogicalTypeId::LIST && current->AuxInfo()) {
		current = &ListType::GetChildType(*current);
	}
	return current->id() == LogicalTypeId::ANY;
}

//! Whether an argument of type `source` must be cast to reach the parameter type `target`.
//! Type equality ignores collations, so a collated VARCHAR argument keeps its collation.
bool RequiresCast(const LogicalType &source, const LogicalType &target) {
	if (target.id() == LogicalTypeId::ANY) {
		return false;
	}
	if (source == target) {
		return false;
	}
	if (!source.AuxInfo() || !target.AuxInfo()) {
		return true;
	}
	if (source.id() == LogicalTypeId::LIST && target.id() == LogicalTypeId::LIST) {
		return RequiresCast(ListType::GetChildType(source), ListType::GetChildType(target));
	}
	if (source.id() == LogicalTypeId::ARRAY && target.id() == LogicalTypeId::ARRAY) {
		return RequiresCast(ArrayType::GetChildType(source), ArrayType::GetChildType(target));
	}
	return true;
}

//! The parameter type of argument `index`: a fixed parameter, or the varargs type beyond them.
const LogicalType &ParameterType(const SimpleFunction &function, idx_t index) {
	return index < function.arguments.size() ? function.arguments[index] : function.varargs;
}

} // namespace

FunctionBinder::FunctionBinder(ClientContext &context_p) : binder(nullptr), context(context_p) {
}

FunctionBinder::FunctionBinder(Binder &binder_p) : binder(&binder_p), context(binder_p.context) {
}

optional_idx FunctionBinder::BindVarArgsFunctionCost(const SimpleFunction &function,
                                                     const vector<LogicalType> &arguments) {
	if (arguments.size() < function.arguments.size()) {
		return optional_idx();
	}
	idx_t cost = 0;
	for (idx_t i = 0; i < arguments.size(); i++) {
		auto &target = ParameterType(function, i);
		if (arguments[i] == target) {
			continue;
		}
		auto cast_cost = CastFunctionSet::ImplicitCastCost(context, arguments[i], target);
		if (cast_cost < 0) {
			return optional_idx();
		}
		cost += idx_t(cast_cost);
	}
	return cost;
}

optional_idx FunctionBinder::BindFunctionCost(const SimpleFunction &function, const vector<LogicalType> &arguments) {
	if (function.HasVarArgs()) {
		return BindVarArgsFunctionCost(function, arguments);
	}
	if (arguments.size() != function.arguments.size()) {
		return optional_idx();
	}
	idx_t cost = 0;
	bool has_parameter = false;
	for (idx_t i = 0; i < arguments.size(); i++) {
		if (arguments[i].id() == LogicalTypeId::UNKNOWN) {
			has_parameter = true;
			continue;
		}
		auto cast_cost = CastFunctionSet::ImplicitCastCost(context, arguments[i], function.arguments[i]);
		if (cast_cost < 0) {
			return optional_idx();
		}
		cost += idx_t(cast_cost);
	}
	if (has_parameter) {
		// an overload that a parameter of unknown type can reach competes at no cost, so that
		// the call is refused as ambiguous unless the overload is the only candidate
		return 0;
	}
	return cost;
}

template <class T>
vector<idx_t> FunctionBinder::BindFunctionsFromArguments(const std::string &name, FunctionSet<T> &functions,
                                                         const vector<LogicalType> &arguments, ErrorData &error) {
	auto lowest_cost = std::numeric_limits<idx_t>::max();
	optional_idx best_function;
	vector<idx_t> candidates;
	for (idx_t index = 0; index < functions.functions.size(); index++) {
		auto cost = BindFunctionCost(functions.functions[index], arguments);
		if (!cost.IsValid()) {
			continue;
		}
		if (cost.GetIndex() == lowest_cost) {
			candidates.push_back(index);
			continue;
		}
		if (cost.GetIndex() > lowest_cost) {
			continue;
		}
		candidates.clear();
		lowest_cost = cost.GetIndex();
		best_function = index;
	}
	if (best_function.IsValid()) {
		candidates.push_back(best_function.GetIndex());
		return candidates;
	}
	std::string catalog_name;
	std::string schema_name;
	vector<std::string> candidate_texts;
	for (auto &function : functions.functions) {
		if (catalog_name.empty() && !function.catalog_name.empty()) {
			catalog_name = function.catalog_name;
		}
		if (schema_name.empty() && !function.schema_name.empty()) {
			schema_name = function.schema_name;
		}
		candidate_texts.push_back(function.ToString());
	}
	error = ErrorData(BinderException::NoMatchingFunction(catalog_name, schema_name, name, arguments, candidate_texts));
	return candidates;
}

template <class T>
optional_idx FunctionBinder::MultipleCandidateException(const std::string &catalog_name,
                                                        const std::string &schema_name, const std::string &name,
                                                        FunctionSet<T> &functions, vector<idx_t> &candidate_functions,
                                                        const vector<LogicalType> &arguments, ErrorData &error) {
	auto call = Function::CallToString(catalog_name, schema_name, name, arguments);
	std::string candidate_text;
	for (auto &index : candidate_functions) {
		candidate_text += "\t" + functions.functions[index].ToString() + "\n";
	}
	error = ErrorData(ExceptionType::BINDER,
	                  StringUtil::Format("Could not choose a best candidate function for the function call \"%s\". In "
	                                     "order to select one, please add explicit type casts.\n\tCandidate "
	                                     "functions:\n%s",
	                                     call, candidate_text));
	return optional_idx();
}

template <class T>
optional_idx FunctionBinder::BindFunctionFromArguments(const std::string &name, FunctionSet<T> &functions,
                                                       const vector<LogicalType> &arguments, ErrorData &error) {
	auto candidates = BindFunctionsFromArguments(name, functions, arguments, error);
	if (candidates.empty()) {
		return optional_idx();
	}
	if (candidates.size() == 1) {
		return candidates[0];
	}
	for (auto &argument : arguments) {
		if (argument.id() == LogicalTypeId::UNKNOWN) {
			throw ParameterNotResolvedException();
		}
	}
	std::string catalog_name;
	std::string schema_name;
	if (!functions.functions.empty()) {
		catalog_name = functions.functions[0].catalog_name;
		schema_name = functions.functions[0].schema_name;
	}
	return MultipleCandidateException(catalog_name, schema_name, name, functions, candidates, arguments, error);
}

// The selection works alike for every kind of overloadable function.
template vector<idx_t> FunctionBinder::BindFunctionsFromArguments(const std::string &, FunctionSet<ScalarFunction> &,
                                                                  const vector<LogicalType> &, ErrorData &);
template vector<idx_t> FunctionBinder::BindFunctionsFromArguments(const std::string &,
                                                                  FunctionSet<AggregateFunction> &,
                                                                  const vector<LogicalType> &, ErrorData &);
template vector<idx_t> FunctionBinder::BindFunctionsFromArguments(const std::string &, FunctionSet<TableFunction> &,
                                                                  const vector<LogicalType> &, ErrorData &);
template vector<idx_t> FunctionBinder::BindFunctionsFromArguments(const std::string &, FunctionSet<PragmaFunction> &,
                                                                  const vector<LogicalType> &, ErrorData &);
template optional_idx FunctionBinder::BindFunctionFromArguments(const std::string &, FunctionSet<ScalarFunction> &,
                                                                const vector<LogicalType> &, ErrorData &);
template optional_idx FunctionBinder::BindFunctionFromArguments(const std::string &, FunctionSet<AggregateFunction> &,
                                                                const vector<LogicalType> &, ErrorData &);
template optional_idx FunctionBinder::BindFunctionFromArguments(const std::string &, FunctionSet<TableFunction> &,
                                                                const vector<LogicalType> &, ErrorData &);
template optional_idx FunctionBinder::BindFunctionFromArguments(const std::string &, FunctionSet<PragmaFunction> &,
                                                                const vector<LogicalType> &, ErrorData &);
template optional_idx FunctionBinder::MultipleCandidateException(const std::string &, const std::string &,
                                                                 const std::string &, FunctionSet<ScalarFunction> &,
                                                                 vector<idx_t> &, const vector<LogicalType> &,
                                                                 ErrorData &);
template optional_idx FunctionBinder::MultipleCandidateException(const std::string &, const std::string &,
                                                                 const std::string &,
                                                                 FunctionSet<AggregateFunction> &, vector<idx_t> &,
                                                                 const vector<LogicalType> &, ErrorData &);
template optional_idx FunctionBinder::MultipleCandidateException(const std::string &, const std::string &,
                                                                 const std::string &, FunctionSet<TableFunction> &,
                                                                 vector<idx_t> &, const vector<LogicalType> &,
                                                                 ErrorData &);
template optional_idx FunctionBinder::MultipleCandidateException(const std::string &, const std::string &,
                                                                 const std::string &, FunctionSet<PragmaFunction> &,
                                                                 vector<idx_t> &, const vector<LogicalType> &,
                                                                 ErrorData &);

optional_idx FunctionBinder::BindFunction(const std::string &name, ScalarFunctionSet &functions,
                                          const vector<LogicalType> &arguments, ErrorData &error) {
	return BindFunctionFromArguments(name, functions, arguments, error);
}

optional_idx FunctionBinder::BindFunction(const std::string &name, AggregateFunctionSet &functions,
                                          const vector<LogicalType> &arguments, ErrorData &error) {
	return BindFunctionFromArguments(name, functions, arguments, error);
}

optional_idx FunctionBinder::BindFunction(const std::string &name, TableFunctionSet &functions,
                                          const vector<LogicalType> &arguments, ErrorData &error) {
	return BindFunctionFromArguments(name, functions, arguments, error);
}

optional_idx FunctionBinder::BindFunction(const std::string &name, ScalarFunctionSet &functions,
                                          vector<unique_ptr<Expression>> &arguments, ErrorData &error) {
	auto types = GetLogicalTypesFromExpressions(arguments);
	return BindFunction(name, functions, types, error);
}

optional_idx FunctionBinder::BindFunction(const std::string &name, AggregateFunctionSet &functions,
                                          vector<unique_ptr<Expression>> &arguments, ErrorData &error) {
	auto types = GetLogicalTypesFromExpressions(arguments);
	return BindFunction(name, functions, types, error);
}

optional_idx FunctionBinder::BindFunction(const std::string &name, TableFunctionSet &functions,
                                          vector<unique_ptr<Expression>> &arguments, ErrorData &error) {
	auto types = GetLogicalTypesFromExpressions(arguments);
	return BindFunction(name, functions, types, error);
}

idx_t FunctionBinder::BindFunction(const std::string &name, PragmaFunctionSet &functions, vector<Value> &parameters,
                                   ErrorData &error) {
	vector<LogicalType> types;
	types.reserve(parameters.size());
	for (auto &value : parameters) {
		types.push_back(value.type());
	}
	auto entry = BindFunctionFromArguments(name, functions, types, error);
	if (!entry.IsValid()) {
		error.Throw();
	}
	auto &candidate = functions.functions[entry.GetIndex()];
	for (idx_t i = 0; i < parameters.size(); i++) {
		auto &target = ParameterType(candidate, i);
		parameters[i] = parameters[i].CastAs(context, target);
	}
	return entry.GetIndex();
}

vector<LogicalType> FunctionBinder::GetLogicalTypesFromExpressions(vector<unique_ptr<Expression>> &arguments) {
	vector<LogicalType> types;
	types.reserve(arguments.size());
	for (auto &argument : arguments) {
		types.push_back(ExpressionBinder::GetExpressionReturnType(*argument));
	}
	return types;
}

void FunctionBinder::CastToFunctionArguments(SimpleFunction &function, vector<unique_ptr<Expression>> &children) {
	for (auto &parameter : function.arguments) {
		if (IsAnyOrListOfAny(parameter)) {
			parameter = PrepareTypeForCastRecursive(parameter);
		}
	}
	if (IsAnyOrListOfAny(function.varargs)) {
		function.varargs = PrepareTypeForCastRecursive(function.varargs);
	}
	for (idx_t i = 0; i < children.size(); i++) {
		auto &target = ParameterType(function, i);
		if (IsLiteralType(target)) {
			throw InternalException("Function %s returned a STRING_LITERAL or INTEGER_LITERAL type - return an "
			                        "explicit type instead",
			                        function.name);
		}
		target.Verify();
		if (children[i]->return_type.id() == LogicalTypeId::LAMBDA) {
			// lambda arguments are consumed by their function's bind step
			continue;
		}
		if (RequiresCast(children[i]->return_type, target)) {
			children[i] = BoundCastExpression::AddCastToType(context, std::move(children[i]), target);
		}
	}
}

} // namespace vellum
