#include "vellum/parser/expression/constant_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

ConstantExpression::ConstantExpression()
    : ParsedExpression(ExpressionType::VALUE_CONSTANT, ExpressionClass::CONSTANT), value(LogicalType::SQLNULL) {}

ConstantExpression::ConstantExpression(Value value_p)
    : ParsedExpression(ExpressionType::VALUE_CONSTANT, ExpressionClass::CONSTANT), value(std::move(value_p)) {}

std::string ConstantExpression::ToString() const {
	return value.ToSQLString();
}

hash_t ConstantExpression::Hash() const {
	return value.Hash();
}

bool ConstantExpression::Equal(const ConstantExpression &a, const ConstantExpression &b) {
	return a.value.type() == b.value.type() && Value::NotDistinctFrom(a.value, b.value);
}

unique_ptr<ParsedExpression> ConstantExpression::Copy() const {
	auto copy = make_uniq<ConstantExpression>(value);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
