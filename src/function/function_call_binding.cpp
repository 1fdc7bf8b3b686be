// Binding scalar and aggregate calls into bound expressions: NULL folding, bind callbacks,
// collations and argument casts.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! VARCHAR without alias: the only type whose collation travels through function calls (an
//! aliased VARCHAR such as JSON is a type of its own).
bool IsPlainVarchar(const LogicalType &type) {
	return type.id() == LogicalTypeId::VARCHAR && !type.HasAlias();
}

//! Whether the argument is known to be NULL while binding.
bool IsKnownNull(ClientContext &context, const Expression &argument) {
	if (argument.return_type.id() == LogicalTypeId::SQLNULL) {
		return true;
	}
	if (!argument.IsFoldable()) {
		return false;
	}
	Value value;
	// an argument that fails to evaluate now may still be valid at run time (or fail there
	// with its proper error), so it does not fold the call
	if (!ExpressionExecutor::TryEvaluateScalar(context, argument, value)) {
		return false;
	}
	return value.IsNull();
}

} // namespace

std::string ExtractCollation(const vector<unique_ptr<Expression>> &arguments) {
	std::string collation;
	for (auto &argument : arguments) {
		if (!IsPlainVarchar(argument->return_type)) {
			continue;
		}
		auto argument_collation = StringType::GetCollation(argument->return_type);
		if (collation.empty()) {
			collation = argument_collation;
		} else if (!argument_collation.empty() && argument_collation != collation) {
			throw BinderException("Cannot combine types with different collation!");
		}
	}
	return collation;
}

unique_ptr<Expression> FunctionBinder::BindScalarFunction(const std::string &schema, const std::string &name,
                                                          vector<unique_ptr<Expression>> children, ErrorData &error,
                                                          bool is_operator, optional_ptr<Binder> binder_p) {
	auto &catalog = Catalog::GetSystemCatalog(context);
	auto entry =
	    catalog.GetEntry<ScalarFunctionCatalogEntry>(context, schema, name, OnEntryNotFound::THROW_EXCEPTION);
	return BindScalarFunction(*entry, std::move(children), error, is_operator, binder_p);
}

unique_ptr<Expression> FunctionBinder::BindScalarFunction(ScalarFunctionCatalogEntry &function,
                                                          vector<unique_ptr<Expression>> children, ErrorData &error,
                                                          bool is_operator, optional_ptr<Binder> binder_p) {
	auto best_function = BindFunction(function.name, function.functions, children, error);
	if (!best_function.IsValid()) {
		return nullptr;
	}
	auto bound_function = function.functions.GetFunctionByOffset(best_function.GetIndex());
	if (bound_function.null_handling == FunctionNullHandling::DEFAULT_NULL_HANDLING) {
		// a NULL argument makes the result NULL: the call folds into a constant, typed as the
		// overload returns when that type is already known
		auto null_type =
		    bound_function.return_type.IsComplete() ? bound_function.return_type : LogicalType(LogicalType::SQLNULL);
		for (auto &child : children) {
			if (IsKnownNull(context, *child)) {
				return make_uniq<BoundConstantExpression>(Value(null_type));
			}
		}
	}
	return BindScalarFunction(std::move(bound_function), std::move(children), is_operator, binder_p);
}

unique_ptr<Expression> FunctionBinder::BindScalarFunction(ScalarFunction bound_function,
                                                          vector<unique_ptr<Expression>> children, bool is_operator,
                                                          optional_ptr<Binder> binder_p) {
	auto active_binder = binder_p ? binder_p : binder;
	ResolveTemplateTypes(bound_function, children);

	unique_ptr<FunctionData> bind_data;
	if (bound_function.bind) {
		bind_data = bound_function.bind(context, bound_function, children);
	} else if (bound_function.bind_extended) {
		if (!active_binder) {
			throw InternalException("Function '%s' has a 'bind_extended' but the FunctionBinder was created without "
			                        "a reference to a Binder",
			                        bound_function.name);
		}
		ScalarFunctionBindInput input(*active_binder);
		bind_data = bound_function.bind_extended(input, bound_function, children);
	}
	// the bind callbacks may settle template types that inference left open
	CheckTemplateTypesResolved(bound_function);

	if (bound_function.get_modified_databases && active_binder) {
		FunctionModifiedDatabasesInput input(bind_data.get(), active_binder->GetStatementProperties());
		bound_function.get_modified_databases(context, input);
	}

	switch (bound_function.collation_handling) {
	case FunctionCollationHandling::PROPAGATE_COLLATIONS:
		if (IsPlainVarchar(bound_function.return_type)) {
			auto collation = ExtractCollation(children);
			if (!collation.empty()) {
				bound_function.return_type = LogicalType::VARCHAR_COLLATION(collation);
			}
		}
		break;
	case FunctionCollationHandling::PUSH_COMBINABLE_COLLATIONS: {
		auto collation = ExtractCollation(children);
		if (collation.empty()) {
			break;
		}
		auto collated_type = LogicalType::VARCHAR_COLLATION(collation);
		if (IsPlainVarchar(bound_function.return_type)) {
			bound_function.return_type = collated_type;
		}
		for (auto &child : children) {
			if (IsPlainVarchar(child->return_type)) {
				child->return_type = collated_type;
			}
		}
		for (auto &child : children) {
			auto child_type = child->return_type;
			ExpressionBinder::PushCollation(context, child, child_type, CollationType::COMBINABLE_COLLATIONS);
		}
		break;
	}
	case FunctionCollationHandling::IGNORE_COLLATIONS:
		break;
	default:
		throw InternalException("Unrecognized collation handling");
	}

	CastToFunctionArguments(bound_function, children);

	auto return_type = bound_function.return_type;
	auto result = make_uniq<BoundFunctionExpression>(std::move(return_type), std::move(bound_function),
	                                                 std::move(children), std::move(bind_data), is_operator);
	if (result->function.bind_expression) {
		FunctionBindExpressionInput input(context, result->bind_data.get(), result->children);
		auto replacement = result->function.bind_expression(input);
		if (replacement) {
			return replacement;
		}
	}
	return std::move(result);
}

unique_ptr<BoundAggregateExpression> FunctionBinder::BindAggregateFunction(AggregateFunction bound_function,
                                                                           vector<unique_ptr<Expression>> children,
                                                                           unique_ptr<Expression> filter,
                                                                           AggregateType aggregate_type) {
	ResolveTemplateTypes(bound_function, children);

	unique_ptr<FunctionData> bind_data;
	if (bound_function.bind) {
		bind_data = bound_function.bind(context, bound_function, children);
		// the callback may have removed parameters; arguments matching variable parameters
		// go as well
		auto keep = std::min<idx_t>(bound_function.arguments.size(), children.size());
		children.erase(children.begin() + static_cast<std::ptrdiff_t>(keep), children.end());
	}
	CheckTemplateTypesResolved(bound_function);
	CastToFunctionArguments(bound_function, children);

	return make_uniq<BoundAggregateExpression>(std::move(bound_function), std::move(children), std::move(filter),
	                                           std::move(bind_data), aggregate_type);
}

} // namespace vellum
