#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/transformer.hpp"

#include <unordered_set>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

struct IntervalUnit {
	int mask;
	const char *function;
	LogicalTypeId target;
};

// Tried in this order: the first unit in the mask decides.
const IntervalUnit INTERVAL_UNITS[] = {
    {INTERVAL_MASK_YEAR, "to_years", LogicalTypeId::INTEGER},
    {INTERVAL_MASK_MONTH, "to_months", LogicalTypeId::INTEGER},
    {INTERVAL_MASK_DAY, "to_days", LogicalTypeId::INTEGER},
    {INTERVAL_MASK_HOUR, "to_hours", LogicalTypeId::BIGINT},
    {INTERVAL_MASK_MINUTE, "to_minutes", LogicalTypeId::BIGINT},
    {INTERVAL_MASK_SECOND, "to_seconds", LogicalTypeId::DOUBLE},
    {INTERVAL_MASK_MILLISECOND, "to_milliseconds", LogicalTypeId::DOUBLE},
    {INTERVAL_MASK_MICROSECOND, "to_microseconds", LogicalTypeId::BIGINT},
    {INTERVAL_MASK_WEEK, "to_weeks", LogicalTypeId::INTEGER},
    {INTERVAL_MASK_QUARTER, "to_quarters", LogicalTypeId::INTEGER},
    {INTERVAL_MASK_DECADE, "to_decades", LogicalTypeId::INTEGER},
    {INTERVAL_MASK_CENTURY, "to_centuries", LogicalTypeId::INTEGER},
    {INTERVAL_MASK_MILLENNIUM, "to_millennia", LogicalTypeId::INTEGER},
};

const char *UnitName(int mask) {
	switch (mask) {
	case INTERVAL_MASK_YEAR:
		return "YEAR";
	case INTERVAL_MASK_MONTH:
		return "MONTH";
	case INTERVAL_MASK_DAY:
		return "DAY";
	case INTERVAL_MASK_HOUR:
		return "HOUR";
	case INTERVAL_MASK_MINUTE:
		return "MINUTE";
	default:
		return "SECOND";
	}
}

//! Unit ranges (YEAR TO MONTH, DAY TO SECOND, ...) are written but not supported.
void CheckNoUnitRange(int mask) {
	if ((mask & INTERVAL_MASK_YEAR) && (mask & INTERVAL_MASK_MONTH)) {
		throw ParserException("YEAR TO MONTH is not supported");
	}
	const int day_units[] = {INTERVAL_MASK_DAY, INTERVAL_MASK_HOUR, INTERVAL_MASK_MINUTE, INTERVAL_MASK_SECOND};
	int largest = 0;
	int smallest = 0;
	int count = 0;
	for (auto unit : day_units) {
		if (mask & unit) {
			largest = largest ? largest : unit;
			smallest = unit;
			count++;
		}
	}
	if (count >= 2) {
		throw ParserException("%s TO %s is not supported", std::string(UnitName(largest)),
		                      std::string(UnitName(smallest)));
	}
}

unique_ptr<ParsedExpression> Call(const std::string &name, unique_ptr<ParsedExpression> argument) {
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(std::move(argument));
	return make_uniq<FunctionExpression>(name, std::move(children));
}

} // namespace

unique_ptr<ParsedExpression> Transformer::TransformInterval(PNIntervalConstant &node) {
	unique_ptr<ParsedExpression> operand;
	switch (node.value_kind) {
	case T_String:
		operand = make_uniq<ConstantExpression>(Value(std::string(node.text_value)));
		break;
	case T_Integer:
		operand = make_uniq<ConstantExpression>(Value::INTEGER(node.integer_value));
		break;
	case TAExpr:
		operand = TransformExpression(*node.expression_value);
		break;
	default:
		throw InternalException("Unsupported interval transformation");
	}
	SetQueryLocation(*operand, node.location);
	if (!node.modifiers) {
		auto result = make_uniq<CastExpression>(LogicalType::INTERVAL, std::move(operand));
		SetQueryLocation(*result, node.location);
		return std::move(result);
	}
	auto &mask_constant = *static_cast<PNAConst *>(linitial(node.modifiers));
	auto mask_value = mask_constant.value.value.integer;
	if (mask_value < INT32_MIN || mask_value > INT32_MAX) {
		throw InternalException("Information loss on integer cast: value %d outside of target range [%d, %d]",
		                        mask_value, static_cast<int64_t>(INT32_MIN), static_cast<int64_t>(INT32_MAX));
	}
	int mask = static_cast<int>(mask_value);
	CheckNoUnitRange(mask);
	const IntervalUnit *unit = nullptr;
	for (auto &candidate : INTERVAL_UNITS) {
		if (mask & candidate.mask) {
			unit = &candidate;
			break;
		}
	}
	if (!unit) {
		throw InternalException("Unsupported interval post-fix");
	}
	// INTERVAL '1.5' HOUR is to_hours(CAST(trunc(CAST('1.5' AS DOUBLE)) AS BIGINT)): whole units only
	unique_ptr<ParsedExpression> value = make_uniq<CastExpression>(LogicalType::DOUBLE, std::move(operand));
	SetQueryLocation(*value, node.location);
	if (unit->target != LogicalTypeId::DOUBLE) {
		value = make_uniq<CastExpression>(LogicalType(unit->target), Call("trunc", std::move(value)));
	}
	auto result = Call(unit->function, std::move(value));
	SetQueryLocation(*result, node.location);
	return result;
}

bool Transformer::ConstructConstantFromExpression(const ParsedExpression &expr, Value &value) {
	switch (expr.type) {
	case ExpressionType::VALUE_CONSTANT:
		value = expr.Cast<ConstantExpression>().value;
		return true;
	case ExpressionType::OPERATOR_CAST: {
		auto &cast = expr.Cast<CastExpression>();
		Value child(LogicalType::SQLNULL);
		if (!ConstructConstantFromExpression(*cast.child, child)) {
			return false;
		}
		std::string error;
		if (!child.DefaultTryCastAs(cast.cast_type, value, &error)) {
			throw ConversionException("Unable to cast %s to %s", child.ToString(),
			                          EnumUtil::ToChars(cast.cast_type.id()));
		}
		return true;
	}
	case ExpressionType::FUNCTION: {
		auto &function = expr.Cast<FunctionExpression>();
		if (function.function_name == "struct_pack") {
			child_list_t<Value> members;
			std::unordered_set<std::string> names;
			for (auto &child : function.children) {
				if (!names.insert(child->alias).second) {
					throw BinderException("Duplicate struct entry name \"%s\"", child->alias);
				}
				Value member(LogicalType::SQLNULL);
				if (!ConstructConstantFromExpression(*child, member)) {
					return false;
				}
				members.emplace_back(child->alias, std::move(member));
			}
			value = Value::STRUCT(std::move(members));
			return true;
		}
		if (function.function_name == "list_value") {
			vector<Value> elements;
			LogicalType element_type(LogicalTypeId::SQLNULL);
			for (auto &child : function.children) {
				Value element(LogicalType::SQLNULL);
				if (!ConstructConstantFromExpression(*child, element)) {
					return false;
				}
				element_type = LogicalType::ForceMaxLogicalType(element_type, element.type());
				elements.push_back(std::move(element));
			}
			value = Value::LIST(element_type, std::move(elements));
			return true;
		}
		if (function.function_name == "map") {
			// declines anything but two lists of equal length
			if (function.children.size() != 2) {
				return false;
			}
			Value keys(LogicalType::SQLNULL);
			Value values(LogicalType::SQLNULL);
			if (!ConstructConstantFromExpression(*function.children[0], keys) ||
			    !ConstructConstantFromExpression(*function.children[1], values)) {
				return false;
			}
			if (keys.IsNull() || values.IsNull() || keys.type().id() != LogicalTypeId::LIST ||
			    values.type().id() != LogicalTypeId::LIST) {
				return false;
			}
			auto &key_list = ListValue::GetChildren(keys);
			auto &value_list = ListValue::GetChildren(values);
			if (key_list.size() != value_list.size()) {
				return false;
			}
			value = Value::MAP(ListType::GetChildType(keys.type()), ListType::GetChildType(values.type()), key_list,
			                   value_list);
			return true;
		}
		return false;
	}
	default:
		return false;
	}
}

} // namespace vellum
