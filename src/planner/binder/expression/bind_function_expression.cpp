// Function calls: what the name denotes in the catalog, the method-call form x.f(), and the
// routing to scalar functions, macros, lambda-taking functions and aggregates.

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_macro_catalog_entry.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/enums/lambda_syntax_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/query_error_context.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

const char *const DEPRECATED_LAMBDA_MARKER = "Deprecated lambda arrow (->) detected.";

std::string DeprecatedLambdaMessage() {
	return std::string(DEPRECATED_LAMBDA_MARKER) +
	       " Please transition to the new lambda syntax, i.e.., lambda x, i: x + i, before Vellum's next release. \n"
	       "Use SET lambda_syntax='ENABLE_SINGLE_ARROW' to revert to the deprecated behavior. \n"
	       "For more information, see the documentation of lambda functions.";
}

} // namespace

optional_ptr<CatalogEntry> ExpressionBinder::GetCatalogEntry(const std::string &catalog, const std::string &schema,
                                                             const EntryLookupInfo &lookup_info,
                                                             OnEntryNotFound on_entry_not_found) {
	return binder.GetCatalogEntry(catalog, schema, lookup_info, on_entry_not_found);
}

optional_ptr<CatalogEntry> ExpressionBinder::BindAndQualifyFunction(FunctionExpression &function, bool allow_throw) {
	binder.BindSchemaOrCatalog(function.catalog, function.schema);
	QueryErrorContext error_context(function.query_location);
	EntryLookupInfo function_lookup(CatalogType::SCALAR_FUNCTION_ENTRY, function.function_name, error_context);
	auto entry = GetCatalogEntry(function.catalog, function.schema, function_lookup, OnEntryNotFound::RETURN_NULL);
	if (entry) {
		return entry;
	}
	EntryLookupInfo table_function_lookup(CatalogType::TABLE_FUNCTION_ENTRY, function.function_name, error_context);
	auto table_function =
	    GetCatalogEntry(function.catalog, function.schema, table_function_lookup, OnEntryNotFound::RETURN_NULL);
	if (table_function) {
		if (!allow_throw) {
			return nullptr;
		}
		throw BinderException(function,
		                      "Function \"%s\" is a table function but it was used as a scalar function. This "
		                      "function has to be called in a FROM clause (similar to a table).",
		                      function.function_name);
	}
	if (!function.schema.empty()) {
		// x.f(...) where f exists unqualified: a method call on the column x
		auto unqualified =
		    GetCatalogEntry(std::string(), std::string(), function_lookup, OnEntryNotFound::RETURN_NULL);
		if (unqualified) {
			unique_ptr<ColumnRefExpression> colref;
			if (function.catalog.empty()) {
				colref = make_uniq<ColumnRefExpression>(function.schema);
			} else {
				colref = make_uniq<ColumnRefExpression>(function.schema, function.catalog);
			}
			colref->query_location = function.query_location;
			ErrorData error;
			auto qualified = QualifyColumnName(*colref, error);
			bool is_alias = false;
			if (error.HasError()) {
				is_alias = QualifyColumnAlias(*colref);
			}
			if (error.HasError() && !is_alias) {
				if (!allow_throw) {
					return unqualified;
				}
				error.AddQueryLocation(function);
				error.Throw();
			}
			function.children.insert(function.children.begin(), std::move(colref));
			function.catalog = std::string();
			function.schema = std::string();
			return unqualified;
		}
	}
	auto not_found = allow_throw ? OnEntryNotFound::THROW_EXCEPTION : OnEntryNotFound::RETURN_NULL;
	return GetCatalogEntry(function.catalog, function.schema, function_lookup, not_found);
}

BindResult ExpressionBinder::BindExpression(FunctionExpression &function, idx_t depth,
                                            unique_ptr<ParsedExpression> &expr_ptr) {
	auto entry = BindAndQualifyFunction(function, true);
	if (entry->type != CatalogType::AGGREGATE_FUNCTION_ENTRY &&
	    (function.distinct || function.filter || (function.order_bys && !function.order_bys->orders.empty()))) {
		throw InvalidInputException("Function \"%s\" is a %s. \"DISTINCT\", \"FILTER\", and \"ORDER BY\" are only "
		                            "applicable to aggregate functions.",
		                            function.function_name, CatalogTypeToString(entry->type));
	}
	switch (entry->type) {
	case CatalogType::MACRO_ENTRY:
		return BindMacro(function, entry->Cast<ScalarMacroCatalogEntry>(), depth, expr_ptr);
	case CatalogType::SCALAR_FUNCTION_ENTRY: {
		auto lambda = function.IsLambdaFunction();
		if (lambda) {
			return TryBindLambdaOrJson(function, depth, *entry, lambda->Cast<LambdaExpression>().syntax_type);
		}
		return BindFunction(function, entry->Cast<ScalarFunctionCatalogEntry>(), depth);
	}
	default:
		return BindAggregate(function, entry->Cast<AggregateFunctionCatalogEntry>(), depth);
	}
}

BindResult ExpressionBinder::BindFunction(FunctionExpression &function, ScalarFunctionCatalogEntry &function_entry,
                                          idx_t depth) {
	ErrorData error;
	for (auto &child : function.children) {
		BindChild(child, depth, error);
	}
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	auto mode = binder.GetBindingMode();
	if (mode == BindingMode::EXTRACT_NAMES || mode == BindingMode::EXTRACT_QUALIFIED_NAMES) {
		return BindResult(make_uniq<BoundConstantExpression>(Value(LogicalType::SQLNULL)));
	}
	vector<unique_ptr<Expression>> children;
	for (auto &child : function.children) {
		children.push_back(std::move(BoundExpression::GetExpression(*child)));
	}
	FunctionBinder function_binder(binder);
	auto result =
	    function_binder.BindScalarFunction(function_entry, std::move(children), error, function.is_operator, &binder);
	if (!result) {
		error.AddQueryLocation(function);
		error.Throw();
	}
	if (result->expression_class == ExpressionClass::BOUND_FUNCTION) {
		auto &bound_function = result->Cast<BoundFunctionExpression>();
		if (bound_function.function.stability == FunctionStability::CONSISTENT_WITHIN_QUERY) {
			// the value differs between executions of a prepared statement
			binder.SetAlwaysRequireRebind();
		}
	}
	return BindResult(std::move(result));
}

BindResult ExpressionBinder::BindLambdaFunction(FunctionExpression &function, ScalarFunctionCatalogEntry &function_entry,
                                                idx_t depth) {
	return BindResult(ErrorData(NotImplementedException("Binding lambda functions is not implemented yet")));
}

BindResult ExpressionBinder::BindMacro(FunctionExpression &function, ScalarMacroCatalogEntry &macro, idx_t depth,
                                       unique_ptr<ParsedExpression> &expr) {
	throw NotImplementedException("Binding calls of the macro \"%s\" is not implemented yet", function.function_name);
}

void ExpressionBinder::ThrowIfUnnestInLambda(const ColumnBinding &column_binding) {
}

BindResult ExpressionBinder::TryBindLambdaOrJson(FunctionExpression &function, idx_t depth, CatalogEntry &function_entry,
                                                 LambdaSyntaxType syntax_type) {
	auto &scalar_entry = function_entry.Cast<ScalarFunctionCatalogEntry>();
	if (syntax_type == LambdaSyntaxType::LAMBDA_KEYWORD) {
		return BindLambdaFunction(function, scalar_entry, depth);
	}
	const bool arrow_disabled = ClientConfig::GetConfig(context).lambda_syntax == LambdaSyntax::DISABLE_SINGLE_ARROW &&
	                            syntax_type == LambdaSyntaxType::SINGLE_ARROW;
	BindResult lambda_result;
	try {
		lambda_result = BindLambdaFunction(function, scalar_entry, depth);
	} catch (std::exception &ex) {
		ErrorData caught(ex);
		if (caught.Type() == ExceptionType::PARAMETER_NOT_RESOLVED && arrow_disabled) {
			throw BinderException(DeprecatedLambdaMessage());
		}
		caught.Throw();
	}
	if (lambda_result.HasError()) {
		if (StringUtil::Contains(lambda_result.error.RawMessage(), DEPRECATED_LAMBDA_MARKER)) {
			return lambda_result;
		}
		// not a lambda after all: perhaps a JSON arrow inside an ordinary call
		auto function_result = BindFunction(function, scalar_entry, depth);
		if (!function_result.HasError()) {
			return function_result;
		}
		return BindResult(ErrorData(ExceptionType::BINDER, "failed to bind function, either: " +
		                                                       lambda_result.error.RawMessage() + "\n or: " +
		                                                       function_result.error.RawMessage()));
	}
	if (arrow_disabled) {
		return BindResult(ErrorData(ExceptionType::BINDER, DeprecatedLambdaMessage()));
	}
	return lambda_result;
}

} // namespace vellum
