#include "vellum/parser/expression/default_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

DefaultExpression::DefaultExpression() : ParsedExpression(ExpressionType::VALUE_DEFAULT, ExpressionClass::DEFAULT) {}

std::string DefaultExpression::ToString() const {
	return "DEFAULT";
}

unique_ptr<ParsedExpression> DefaultExpression::Copy() const {
	auto copy = make_uniq<DefaultExpression>();
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
