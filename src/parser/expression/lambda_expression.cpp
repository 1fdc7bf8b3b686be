#include "vellum/parser/expression/lambda_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"

namespace vellum {

LambdaExpression::LambdaExpression()
    : ParsedExpression(ExpressionType::LAMBDA, ExpressionClass::LAMBDA),
      syntax_type(LambdaSyntaxType::SINGLE_ARROW_STORAGE) {}

LambdaExpression::LambdaExpression(unique_ptr<ParsedExpression> lhs_p, unique_ptr<ParsedExpression> expr_p)
    : ParsedExpression(ExpressionType::LAMBDA, ExpressionClass::LAMBDA), syntax_type(LambdaSyntaxType::SINGLE_ARROW),
      lhs(std::move(lhs_p)), expr(std::move(expr_p)) {}

LambdaExpression::LambdaExpression(const vector<std::string> &named_parameters, unique_ptr<ParsedExpression> expr_p)
    : ParsedExpression(ExpressionType::LAMBDA, ExpressionClass::LAMBDA), syntax_type(LambdaSyntaxType::LAMBDA_KEYWORD),
      expr(std::move(expr_p)) {
	if (named_parameters.size() == 1) {
		lhs = make_uniq<ColumnRefExpression>(named_parameters[0]);
		return;
	}
	vector<unique_ptr<ParsedExpression>> parameters;
	for (auto &name : named_parameters) {
		parameters.push_back(make_uniq<ColumnRefExpression>(name));
	}
	lhs = make_uniq<FunctionExpression>("row", std::move(parameters));
}

std::string LambdaExpression::ToString() const {
	if (syntax_type != LambdaSyntaxType::LAMBDA_KEYWORD) {
		return "(" + lhs->ToString() + " -> " + expr->ToString() + ")";
	}
	// The keyword form lists its parameters: one column reference, or the
	// children of a "row" call.
	std::string parameters;
	if (lhs->expression_class == ExpressionClass::COLUMN_REF) {
		parameters = lhs->Cast<ColumnRefExpression>().ToString();
	} else {
		auto &row = lhs->Cast<FunctionExpression>();
		for (idx_t i = 0; i < row.children.size(); i++) {
			if (i > 0) {
				parameters += ", ";
			}
			parameters += row.children[i]->Cast<ColumnRefExpression>().ToString();
		}
	}
	return "(lambda " + parameters + ": " + expr->ToString() + ")";
}

hash_t LambdaExpression::Hash() const {
	return lhs->Hash() ^ expr->Hash();
}

bool LambdaExpression::Equal(const LambdaExpression &a, const LambdaExpression &b) {
	return a.lhs->Equals(*b.lhs) && a.expr->Equals(*b.expr);
}

unique_ptr<ParsedExpression> LambdaExpression::Copy() const {
	auto expr_copy_p = expr->Copy();
	auto copy = make_uniq<LambdaExpression>(lhs->Copy(), std::move(expr_copy_p));
	copy->syntax_type = syntax_type;
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
