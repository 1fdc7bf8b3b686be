#include "vellum/parser/expression/parameter_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

ParameterExpression::ParameterExpression()
    : ParsedExpression(ExpressionType::VALUE_PARAMETER, ExpressionClass::PARAMETER) {}

std::string ParameterExpression::ToString() const {
	return "$" + identifier;
}

hash_t ParameterExpression::Hash() const {
	return ParsedExpression::Hash() ^ StringUtil::CIHash(identifier);
}

bool ParameterExpression::Equal(const ParameterExpression &a, const ParameterExpression &b) {
	return StringUtil::CIEquals(a.identifier, b.identifier);
}

unique_ptr<ParsedExpression> ParameterExpression::Copy() const {
	auto copy = make_uniq<ParameterExpression>();
	copy->identifier = identifier;
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
