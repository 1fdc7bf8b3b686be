#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/transformer.hpp"

#include <algorithm>
#include <string>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

//! The value of a number's text: the narrowest integer type of 64 bits or
//! more, an exact decimal when it fits 38 digits, else a double.
Value NumberValue(const std::string &text) {
	bool integral = true;
	bool has_exponent = false;
	idx_t decimal_position = text.size();
	idx_t underscores = 0;
	idx_t underscores_before_point = 0;
	for (idx_t i = 0; i < text.size(); i++) {
		char c = text[i];
		if (c == '.') {
			integral = false;
			decimal_position = i;
		} else if (c == 'e' || c == 'E') {
			integral = false;
			has_exponent = true;
		} else if (c == '_') {
			underscores++;
			if (decimal_position == text.size()) {
				underscores_before_point++;
			}
		}
	}
	string_t input(text.c_str(), static_cast<uint32_t>(text.size()));
	if (integral) {
		int64_t bigint_value;
		if (TryCast::Operation<string_t, int64_t>(input, bigint_value)) {
			return Value::BIGINT(bigint_value);
		}
		hugeint_t hugeint_value;
		if (TryCast::Operation<string_t, hugeint_t>(input, hugeint_value)) {
			return Value::HUGEINT(hugeint_value);
		}
		uhugeint_t uhugeint_value;
		if (TryCast::Operation<string_t, uhugeint_t>(input, uhugeint_value)) {
			return Value::UHUGEINT(uhugeint_value);
		}
	}
	idx_t digits_length = text.size() - underscores;
	bool negative = !text.empty() && text[0] == '-';
	if (!has_exponent && decimal_position < text.size() && digits_length < (negative ? 41U : 40U)) {
		// the width counts digits only: not the point, not a sign
		idx_t width = digits_length - 1 - (negative ? 1 : 0);
		idx_t scale = text.size() - decimal_position - 1 - (underscores - underscores_before_point);
		if (width <= 38) {
			return Value(text).DefaultCastAs(
			    LogicalType::DECIMAL(static_cast<uint8_t>(width), static_cast<uint8_t>(scale)));
		}
	}
	double double_value;
	if (TryCast::Operation<string_t, double>(input, double_value)) {
		return Value::DOUBLE(double_value);
	}
	throw InvalidInputException("Could not convert string '" + text + "' to " + "DOUBLE");
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformValue(PNValue value) {
	switch (value.type) {
	case T_Integer:
		return make_uniq<ConstantExpression>(Value::INTEGER(static_cast<int32_t>(value.value.integer)));
	case T_BitString:
	case T_String:
		return make_uniq<ConstantExpression>(Value(std::string(value.value.text)));
	case T_Float:
		return make_uniq<ConstantExpression>(NumberValue(value.value.text));
	case T_Null:
		return make_uniq<ConstantExpression>(Value(LogicalType::SQLNULL));
	default:
		throw NotImplementedException("Value not implemented!");
	}
}

unique_ptr<ParsedExpression> Transformer::TransformConstant(PNAConst &node) {
	auto constant = TransformValue(node.value);
	SetQueryLocation(*constant, node.location);
	return constant;
}

unique_ptr<ParsedExpression> Transformer::TransformParamRef(PNParamRef &node) {
	auto result = make_uniq<ParameterExpression>();
	std::string identifier;
	PreparedParamType kind;
	if (node.name) {
		identifier = node.name;
		kind = PreparedParamType::NAMED;
	} else {
		if (node.number < 0) {
			throw ParserException("Parameter numbers cannot be negative");
		}
		identifier = std::to_string(node.number);
		kind = node.number > 0 ? PreparedParamType::POSITIONAL : PreparedParamType::AUTO_INCREMENT;
	}
	idx_t index;
	if (!GetParam(identifier, index, kind)) {
		if (node.number > 0) {
			index = static_cast<idx_t>(node.number);
		} else {
			index = ParamCount() + 1;
			if (!node.name) {
				identifier = std::to_string(index);
			}
		}
		if (parameter_map.find(identifier) == parameter_map.end()) {
			SetParam(identifier, index, kind);
		}
	}
	result->identifier = identifier;
	SetParamCount(std::max(ParamCount(), index));
	return std::move(result);
}

} // namespace vellum
