#include "vellum/parser/expression/constant_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

ConstantExpression::ConstantExpression()
    : ParsedExpression(ExpressionType::VALUE_CONSTANT, ExpressionClass::CONSTANT), value(LogicalType::SQLNULL) {}

ConstantExpression::ConstantExpression(Value value_p)
    : ParsedExpression(ExpressionType::VALUE_CONSTANT, ExpressionClass::CONSTANT), value(std::move(value_p)) {}

std::string ConstantExpression::ToString() const {
	// A compromise until values render themselves as SQL literals: numbers,
	// booleans and strings print as literals, other types as a string literal
	// cast to the type, so that the text still parses back to the value.
	if (value.IsNull()) {
		return "NULL";
	}
	auto text = StringValue::Get(value.DefaultCastAs(LogicalType::VARCHAR));
	switch (value.type().id()) {
	case LogicalTypeId::BOOLEAN:
	case LogicalTypeId::TINYINT:
	case LogicalTypeId::SMALLINT:
	case LogicalTypeId::INTEGER:
	case LogicalTypeId::BIGINT:
	case LogicalTypeId::HUGEINT:
	case LogicalTypeId::UTINYINT:
	case LogicalTypeId::USMALLINT:
	case LogicalTypeId::UINTEGER:
	case LogicalTypeId::UBIGINT:
	case LogicalTypeId::UHUGEINT:
	case LogicalTypeId::DECIMAL:
		return text;
	case LogicalTypeId::VARCHAR:
		return KeywordHelper::WriteQuoted(text, '\'');
	default:
		return "CAST(" + KeywordHelper::WriteQuoted(text, '\'') + " AS " + value.type().ToString() + ")";
	}
}

hash_t ConstantExpression::Hash() const {
	// Values have no hash of their own yet; the type id keeps equal constants
	// hashing alike, which is all that set comparison needs.
	return vellum::Hash<uint8_t>(static_cast<uint8_t>(value.type().id()));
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
