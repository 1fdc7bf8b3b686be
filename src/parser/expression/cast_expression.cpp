#include "vellum/parser/expression/cast_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

CastExpression::CastExpression(LogicalType target, unique_ptr<ParsedExpression> child_p, bool try_cast)
    : ParsedExpression(ExpressionType::OPERATOR_CAST, ExpressionClass::CAST), child(std::move(child_p)),
      cast_type(std::move(target)), try_cast(try_cast) {}

CastExpression::CastExpression() : CastExpression(LogicalType(), nullptr, false) {}

std::string CastExpression::ToString() const {
	return (try_cast ? "TRY_CAST(" : "CAST(") + child->ToString() + " AS " + cast_type.ToString() + ")";
}

bool CastExpression::Equal(const CastExpression &a, const CastExpression &b) {
	return a.child->Equals(*b.child) && a.cast_type == b.cast_type && a.try_cast == b.try_cast;
}

unique_ptr<ParsedExpression> CastExpression::Copy() const {
	auto copy = make_uniq<CastExpression>(cast_type, child->Copy(), try_cast);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
