// The qualification pass over a parsed tree: every column name that resolves in the binder's
// scope is replaced by its fully qualified form, so that later copies of the tree (macro bodies,
// ORDER BY terms, select-list entries, a retry in an enclosing query) refer to the same columns.

#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_binder/where_binder.hpp"

namespace vellum {

namespace {

bool IsLambdaParameterName(const vector<case_insensitive_set_t> &lambda_params, const std::string &name) {
	for (auto &scope : lambda_params) {
		if (scope.find(name) != scope.end()) {
			return true;
		}
	}
	return false;
}

//! The parameter names of a well-formed lambda: a name, or a row() of names. False when the
//! left side is no parameter list (the arrow was not a lambda).
bool ExtractLambdaParameters(LambdaExpression &lambda, case_insensitive_set_t &names) {
	auto &lhs = *lambda.lhs;
	if (lhs.expression_class == ExpressionClass::COLUMN_REF) {
		auto &colref = lhs.Cast<ColumnRefExpression>();
		if (colref.IsQualified()) {
			return false;
		}
		names.insert(colref.GetColumnName());
		return true;
	}
	if (lhs.expression_class == ExpressionClass::FUNCTION) {
		auto &function = lhs.Cast<FunctionExpression>();
		if (function.function_name != "row" || function.children.empty()) {
			return false;
		}
		for (auto &child : function.children) {
			if (child->expression_class != ExpressionClass::COLUMN_REF) {
				return false;
			}
			auto &colref = child->Cast<ColumnRefExpression>();
			if (colref.IsQualified()) {
				return false;
			}
			names.insert(colref.GetColumnName());
		}
		return true;
	}
	return false;
}

} // namespace

void ExpressionBinder::QualifyColumnNames(unique_ptr<ParsedExpression> &expr,
                                          vector<case_insensitive_set_t> &lambda_params_p,
                                          bool within_function_expression) {
	switch (expr->expression_class) {
	case ExpressionClass::COLUMN_REF: {
		auto &colref = expr->Cast<ColumnRefExpression>();
		auto name = colref.alias.empty() ? colref.GetColumnName() : colref.alias;
		if (IsLambdaParameterName(lambda_params_p, name)) {
			return;
		}
		ErrorData error;
		auto qualified = QualifyColumnName(colref, error);
		if (!qualified) {
			return;
		}
		if (!colref.alias.empty()) {
			qualified->alias = colref.alias;
		} else if (within_function_expression) {
			// an argument's alias would read as a named argument
			qualified->alias = std::string();
		}
		qualified->query_location = colref.query_location;
		expr = std::move(qualified);
		return;
	}
	case ExpressionClass::POSITIONAL_REFERENCE: {
		auto &ref = expr->Cast<PositionalReferenceExpression>();
		if (ref.alias.empty()) {
			std::string table_name, column_name;
			auto error = binder.bind_context.BindColumn(ref, table_name, column_name);
			if (error.empty()) {
				ref.alias = column_name;
			}
		}
		return;
	}
	case ExpressionClass::FUNCTION: {
		auto &function = expr->Cast<FunctionExpression>();
		if (!IsUnnestFunction(function.function_name)) {
			BindAndQualifyFunction(function, false);
		}
		if (function.IsLambdaFunction()) {
			QualifyColumnNamesInLambda(function, lambda_params_p);
			return;
		}
		ParsedExpressionIterator::EnumerateChildren(*expr, [&](unique_ptr<ParsedExpression> &child) {
			QualifyColumnNames(child, lambda_params_p, true);
		});
		return;
	}
	default:
		ParsedExpressionIterator::EnumerateChildren(*expr, [&](unique_ptr<ParsedExpression> &child) {
			QualifyColumnNames(child, lambda_params_p, false);
		});
		return;
	}
}

void ExpressionBinder::QualifyColumnNamesInLambda(FunctionExpression &function,
                                                  vector<case_insensitive_set_t> &lambda_params_p) {
	for (auto &child : function.children) {
		if (child->expression_class != ExpressionClass::LAMBDA) {
			QualifyColumnNames(child, lambda_params_p, true);
			continue;
		}
		auto &lambda = child->Cast<LambdaExpression>();
		case_insensitive_set_t names;
		if (!ExtractLambdaParameters(lambda, names)) {
			// not a lambda after all: both sides are ordinary expressions
			QualifyColumnNames(lambda.lhs, lambda_params_p, true);
			QualifyColumnNames(lambda.expr, lambda_params_p, true);
			continue;
		}
		lambda_params_p.push_back(std::move(names));
		QualifyColumnNames(lambda.expr, lambda_params_p, true);
		lambda_params_p.pop_back();
	}
}

void ExpressionBinder::QualifyColumnNames(ExpressionBinder &binder, unique_ptr<ParsedExpression> &expr) {
	vector<case_insensitive_set_t> lambda_params_p;
	binder.QualifyColumnNames(expr, lambda_params_p, false);
}

void ExpressionBinder::QualifyColumnNames(Binder &binder, unique_ptr<ParsedExpression> &expr) {
	WhereBinder where_binder(binder, binder.context);
	vector<case_insensitive_set_t> lambda_params_p;
	where_binder.QualifyColumnNames(expr, lambda_params_p, false);
}

} // namespace vellum
