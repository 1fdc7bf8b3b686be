#include "vellum/parser/expression/case_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

CaseExpression::CaseExpression() : ParsedExpression(ExpressionType::CASE_EXPR, ExpressionClass::CASE) {}

std::string CaseExpression::ToString() const {
	std::string result = "CASE";
	for (auto &check : case_checks) {
		result += " WHEN (" + check.when_expr->ToString() + ")";
		result += " THEN (" + check.then_expr->ToString() + ")";
	}
	result += " ELSE " + else_expr->ToString();
	result += " END";
	return result;
}

bool CaseExpression::Equal(const CaseExpression &a, const CaseExpression &b) {
	if (a.case_checks.size() != b.case_checks.size()) {
		return false;
	}
	for (idx_t i = 0; i < a.case_checks.size(); i++) {
		if (!a.case_checks[i].when_expr->Equals(*b.case_checks[i].when_expr) ||
		    !a.case_checks[i].then_expr->Equals(*b.case_checks[i].then_expr)) {
			return false;
		}
	}
	return a.else_expr->Equals(*b.else_expr);
}

unique_ptr<ParsedExpression> CaseExpression::Copy() const {
	auto copy = make_uniq<CaseExpression>();
	CopyProperties(*copy);
	for (auto &check : case_checks) {
		CaseCheck copied_check;
		copied_check.when_expr = check.when_expr->Copy();
		copied_check.then_expr = check.then_expr->Copy();
		copy->case_checks.push_back(std::move(copied_check));
	}
	copy->else_expr = else_expr->Copy();
	return std::move(copy);
}

} // namespace vellum
