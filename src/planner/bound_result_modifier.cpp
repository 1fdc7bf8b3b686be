#include "vellum/planner/bound_result_modifier.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/expression_map.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

namespace {

const EnumNameEntry LIMIT_NODE_TYPE_NAMES[] = {{0, "UNSET"},
                                               {1, "CONSTANT_VALUE"},
                                               {2, "CONSTANT_PERCENTAGE"},
                                               {3, "EXPRESSION_VALUE"},
                                               {4, "EXPRESSION_PERCENTAGE"}};

const EnumNameEntry DISTINCT_TYPE_NAMES[] = {{0, "DISTINCT"}, {1, "DISTINCT_ON"}};

} // namespace

template <>
const char *EnumUtil::ToChars<LimitNodeType>(LimitNodeType value) {
	return EnumNameLookup(LIMIT_NODE_TYPE_NAMES, "LimitNodeType", static_cast<uint32_t>(value));
}

template <>
LimitNodeType EnumUtil::FromString<LimitNodeType>(const char *value) {
	return static_cast<LimitNodeType>(EnumValueLookup(LIMIT_NODE_TYPE_NAMES, "LimitNodeType", value));
}

template <>
const char *EnumUtil::ToChars<DistinctType>(DistinctType value) {
	return EnumNameLookup(DISTINCT_TYPE_NAMES, "DistinctType", static_cast<uint32_t>(value));
}

template <>
DistinctType EnumUtil::FromString<DistinctType>(const char *value) {
	return static_cast<DistinctType>(EnumValueLookup(DISTINCT_TYPE_NAMES, "DistinctType", value));
}

//===--------------------------------------------------------------------===//
// BoundOrderByNode
//===--------------------------------------------------------------------===//
BoundOrderByNode::BoundOrderByNode(OrderType type_p, OrderByNullType null_order_p, unique_ptr<Expression> expression_p)
    : type(type_p), null_order(null_order_p), expression(std::move(expression_p)) {}

BoundOrderByNode::BoundOrderByNode(OrderType type_p, OrderByNullType null_order_p, unique_ptr<Expression> expression_p,
                                   unique_ptr<BaseStatistics> stats_p)
    : type(type_p), null_order(null_order_p), expression(std::move(expression_p)), stats(std::move(stats_p)) {}

BoundOrderByNode::BoundOrderByNode(BoundOrderByNode &&other) noexcept = default;
BoundOrderByNode &BoundOrderByNode::operator=(BoundOrderByNode &&other) noexcept = default;
BoundOrderByNode::~BoundOrderByNode() = default;

std::string BoundOrderByNode::ToString() const {
	auto result = expression->ToString();
	switch (type) {
	case OrderType::ASCENDING:
		result += " ASC";
		break;
	case OrderType::DESCENDING:
		result += " DESC";
		break;
	default:
		break;
	}
	switch (null_order) {
	case OrderByNullType::NULLS_FIRST:
		result += " NULLS FIRST";
		break;
	case OrderByNullType::NULLS_LAST:
		result += " NULLS LAST";
		break;
	default:
		break;
	}
	return result;
}

std::string BoundOrderByNode::GetOrderModifier() const {
	std::string result = type == OrderType::ASCENDING ? "ASC" : "DESC";
	result += " NULLS";
	result += null_order == OrderByNullType::NULLS_FIRST ? " FIRST" : " LAST";
	return result;
}

bool BoundOrderByNode::Equals(const BoundOrderByNode &other) const {
	if (type != other.type || null_order != other.null_order) {
		return false;
	}
	return expression->Equals(*other.expression);
}

BoundOrderByNode BoundOrderByNode::Copy() const {
	auto expression_copy = expression->Copy();
	if (stats) {
		return BoundOrderByNode(type, null_order, std::move(expression_copy), stats->ToUnique());
	}
	return BoundOrderByNode(type, null_order, std::move(expression_copy));
}

void BoundOrderByNode::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "type", type);
	serializer.WriteProperty(101, "null_order", null_order);
	serializer.WritePropertyWithDefault(102, "expression", expression);
}

BoundOrderByNode BoundOrderByNode::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<OrderType>(100, "type");
	auto null_order = deserializer.ReadProperty<OrderByNullType>(101, "null_order");
	auto expression = deserializer.ReadPropertyWithDefault<unique_ptr<Expression>>(102, "expression");
	return BoundOrderByNode(type, null_order, std::move(expression));
}

//===--------------------------------------------------------------------===//
// BoundLimitNode
//===--------------------------------------------------------------------===//
BoundLimitNode::BoundLimitNode() = default;

BoundLimitNode::BoundLimitNode(int64_t constant_value)
    : type(LimitNodeType::CONSTANT_VALUE), constant_integer(NumericCast<idx_t>(constant_value)) {}

BoundLimitNode::BoundLimitNode(double constant_percentage_p)
    : type(LimitNodeType::CONSTANT_PERCENTAGE), constant_percentage(constant_percentage_p) {}

BoundLimitNode::BoundLimitNode(unique_ptr<Expression> expression_p, bool is_percentage)
    : type(is_percentage ? LimitNodeType::EXPRESSION_PERCENTAGE : LimitNodeType::EXPRESSION_VALUE),
      expression(std::move(expression_p)) {}

BoundLimitNode::BoundLimitNode(LimitNodeType type_p, idx_t constant_integer_p, double constant_percentage_p,
                               unique_ptr<Expression> expression_p)
    : type(type_p), constant_integer(constant_integer_p), constant_percentage(constant_percentage_p),
      expression(std::move(expression_p)) {}

BoundLimitNode BoundLimitNode::ConstantValue(int64_t value) {
	return BoundLimitNode(value);
}

BoundLimitNode BoundLimitNode::ConstantPercentage(double percentage) {
	return BoundLimitNode(percentage);
}

BoundLimitNode BoundLimitNode::ExpressionValue(unique_ptr<Expression> expression) {
	return BoundLimitNode(std::move(expression), false);
}

BoundLimitNode BoundLimitNode::ExpressionPercentage(unique_ptr<Expression> expression) {
	return BoundLimitNode(std::move(expression), true);
}

idx_t BoundLimitNode::GetConstantValue() const {
	if (type != LimitNodeType::CONSTANT_VALUE) {
		throw InternalException("BoundLimitNode::GetConstantValue called but limit is not a constant value");
	}
	return constant_integer;
}

double BoundLimitNode::GetConstantPercentage() const {
	if (type != LimitNodeType::CONSTANT_PERCENTAGE) {
		throw InternalException("BoundLimitNode::GetConstantPercentage called but limit is not a constant percentage");
	}
	return constant_percentage;
}

const Expression &BoundLimitNode::GetValueExpression() const {
	if (type != LimitNodeType::EXPRESSION_VALUE) {
		throw InternalException("BoundLimitNode::GetValueExpression called but limit is not an expression value");
	}
	return *expression;
}

const Expression &BoundLimitNode::GetPercentageExpression() const {
	if (type != LimitNodeType::EXPRESSION_PERCENTAGE) {
		throw InternalException(
		    "BoundLimitNode::GetPercentageExpression called but limit is not an expression percentage");
	}
	return *expression;
}

void BoundLimitNode::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "type", type);
	serializer.WritePropertyWithDefault(101, "constant_integer", constant_integer);
	serializer.WriteProperty(102, "constant_percentage", constant_percentage);
	serializer.WritePropertyWithDefault(103, "expression", expression);
}

BoundLimitNode BoundLimitNode::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<LimitNodeType>(100, "type");
	auto constant_integer = deserializer.ReadPropertyWithDefault<idx_t>(101, "constant_integer");
	auto constant_percentage = deserializer.ReadProperty<double>(102, "constant_percentage");
	auto expression = deserializer.ReadPropertyWithDefault<unique_ptr<Expression>>(103, "expression");
	return BoundLimitNode(type, constant_integer, constant_percentage, std::move(expression));
}

//===--------------------------------------------------------------------===//
// Modifiers
//===--------------------------------------------------------------------===//
BoundResultModifier::BoundResultModifier(ResultModifierType type_p) : type(type_p) {}

BoundResultModifier::~BoundResultModifier() = default;

void BoundResultModifier::ThrowCastMismatch() {
	throw InternalException("Failed to cast result modifier to type - result modifier type mismatch");
}

BoundLimitModifier::BoundLimitModifier() : BoundResultModifier(ResultModifierType::LIMIT_MODIFIER) {}

BoundOrderModifier::BoundOrderModifier() : BoundResultModifier(ResultModifierType::ORDER_MODIFIER) {}

BoundDistinctModifier::BoundDistinctModifier()
    : BoundResultModifier(ResultModifierType::DISTINCT_MODIFIER), distinct_type(DistinctType::DISTINCT) {}

unique_ptr<BoundOrderModifier> BoundOrderModifier::Copy() const {
	auto result = make_uniq<BoundOrderModifier>();
	for (auto &order : orders) {
		result->orders.push_back(order.Copy());
	}
	return result;
}

bool BoundOrderModifier::Equals(const BoundOrderModifier &left, const BoundOrderModifier &right) {
	if (left.orders.size() != right.orders.size()) {
		return false;
	}
	for (idx_t i = 0; i < left.orders.size(); i++) {
		if (!left.orders[i].Equals(right.orders[i])) {
			return false;
		}
	}
	return true;
}

bool BoundOrderModifier::Equals(const unique_ptr<BoundOrderModifier> &left,
                                const unique_ptr<BoundOrderModifier> &right) {
	if (left.get() == right.get()) {
		return true;
	}
	if (!left || !right) {
		return false;
	}
	return Equals(*left, *right);
}

bool BoundOrderModifier::Simplify(const vector<unique_ptr<Expression>> &groups,
                                  optional_ptr<vector<GroupingSet>> grouping_sets) {
	return Simplify(orders, groups, grouping_sets);
}

bool BoundOrderModifier::Simplify(vector<BoundOrderByNode> &orders, const vector<unique_ptr<Expression>> &groups,
                                  optional_ptr<vector<GroupingSet>> grouping_sets) {
	// every distinct group expression maps to its first position
	expression_map_t<idx_t> group_positions;
	for (idx_t i = 0; i < groups.size(); i++) {
		group_positions.emplace(*groups[i], i);
	}

	vector<BoundOrderByNode> kept;
	expression_set_t seen;
	for (auto &order : orders) {
		auto &key = *order.expression;
		if (seen.find(key) != seen.end()) {
			// a repeated key never changes the order, whatever its direction
			continue;
		}
		bool keep = true;
		auto group = group_positions.find(key);
		if (group != group_positions.end()) {
			// a group key holds one value per group unless some grouping set leaves it out
			keep = false;
			if (grouping_sets) {
				for (auto &grouping_set : *grouping_sets) {
					if (grouping_set.find(group->second) == grouping_set.end()) {
						keep = true;
						break;
					}
				}
			}
		}
		seen.insert(key);
		if (keep) {
			kept.push_back(std::move(order));
		}
	}
	orders = std::move(kept);
	return orders.empty();
}

void BoundOrderModifier::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault(100, "orders", orders);
}

unique_ptr<BoundOrderModifier> BoundOrderModifier::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<BoundOrderModifier>();
	deserializer.ReadPropertyWithDefault(100, "orders", result->orders);
	return result;
}

} // namespace vellum
