#include "vellum/parser/expression/collate_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

CollateExpression::CollateExpression(std::string collation_p, unique_ptr<ParsedExpression> child_p)
    : ParsedExpression(ExpressionType::COLLATE, ExpressionClass::COLLATE), child(std::move(child_p)),
      collation(std::move(collation_p)) {}

CollateExpression::CollateExpression() : CollateExpression(std::string(), nullptr) {}

std::string CollateExpression::ToString() const {
	return child->ToString() + " COLLATE " + KeywordHelper::WriteOptionallyQuoted(collation, '"', true);
}

bool CollateExpression::Equal(const CollateExpression &a, const CollateExpression &b) {
	return a.child->Equals(*b.child) && a.collation == b.collation;
}

unique_ptr<ParsedExpression> CollateExpression::Copy() const {
	auto copy = make_uniq<CollateExpression>(collation, child->Copy());
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
