// Star expansion of select lists and WHERE clauses.
//
// Least form: a plain or qualified star that is a whole select-list entry expands into the
// columns of the FROM clause (with EXCLUDE, REPLACE and RENAME); COLUMNS(...), unpacked
// COLUMNS and stars inside other expressions raise NotImplementedException until star
// expansion is built in full.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

namespace {

bool ContainsStar(const ParsedExpression &expr) {
	if (expr.GetExpressionClass() == ExpressionClass::STAR) {
		return true;
	}
	bool found = false;
	ParsedExpressionIterator::EnumerateChildren(expr, [&](const ParsedExpression &child) {
		found = found || ContainsStar(child);
	});
	return found;
}

bool ContainsPlainStar(const ParsedExpression &expr) {
	if (StarExpression::IsStar(expr)) {
		return true;
	}
	bool found = false;
	ParsedExpressionIterator::EnumerateChildren(expr, [&](const ParsedExpression &child) {
		found = found || ContainsPlainStar(child);
	});
	return found;
}

} // namespace

void Binder::ExpandStarExpressions(vector<unique_ptr<ParsedExpression>> &select_list,
                                   vector<unique_ptr<ParsedExpression>> &new_select_list) {
	for (auto &entry : select_list) {
		ExpandStarExpression(std::move(entry), new_select_list);
	}
}

void Binder::ExpandStarExpression(unique_ptr<ParsedExpression> expr,
                                  vector<unique_ptr<ParsedExpression>> &new_select_list) {
	if (!ContainsStar(*expr)) {
		new_select_list.push_back(std::move(expr));
		return;
	}
	if (StarExpression::IsStar(*expr)) {
		bind_context.GenerateAllColumnExpressions(expr->Cast<StarExpression>(), new_select_list);
		return;
	}
	throw NotImplementedException("Expanding COLUMNS(...) or a star inside an expression is not implemented yet");
}

void Binder::BindWhereStarExpression(unique_ptr<ParsedExpression> &expr) {
	if (expr->GetExpressionType() == ExpressionType::CONJUNCTION_AND) {
		for (auto &child : expr->Cast<ConjunctionExpression>().children) {
			BindWhereStarExpression(child);
		}
		return;
	}
	if (ContainsPlainStar(*expr)) {
		throw ParserException("STAR expression is not allowed in the WHERE clause. Use COLUMNS(*) instead.");
	}
	vector<unique_ptr<ParsedExpression>> conditions;
	ExpandStarExpression(std::move(expr), conditions);
	if (conditions.empty()) {
		throw ParserException("COLUMNS expansion resulted in empty set of columns");
	}
	expr = std::move(conditions[0]);
	for (idx_t i = 1; i < conditions.size(); i++) {
		expr = make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(expr),
		                                        std::move(conditions[i]));
	}
}

} // namespace vellum
