#include "vellum/parser/tableref/at_clause.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

AtClause::AtClause(std::string unit_p, unique_ptr<ParsedExpression> expr_p)
    : unit(std::move(unit_p)), expr(std::move(expr_p)) {}

AtClause::~AtClause() = default;

std::string AtClause::ToString() const {
	return "AT (" + unit + " => " + expr->ToString() + ")";
}

bool AtClause::Equals(const AtClause &other) const {
	return unit == other.unit && expr->Equals(*other.expr);
}

bool AtClause::Equals(optional_ptr<AtClause> left, optional_ptr<AtClause> right) {
	if (left.get() == right.get()) {
		return true;
	}
	if (!left || !right) {
		return false;
	}
	return left->Equals(*right);
}

unique_ptr<AtClause> AtClause::Copy() const {
	return make_uniq<AtClause>(unit, expr->Copy());
}

} // namespace vellum
