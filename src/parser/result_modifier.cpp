#include "vellum/parser/result_modifier.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression_util.hpp"

namespace vellum {

OrderByNode::OrderByNode(OrderType type_p, OrderByNullType null_order_p, unique_ptr<ParsedExpression> expression_p)
    : type(type_p), null_order(null_order_p), expression(std::move(expression_p)) {}

std::string OrderByNode::ToString() const {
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

OrderByNode OrderByNode::Copy() const {
	return OrderByNode(type, null_order, expression ? expression->Copy() : nullptr);
}

bool ResultModifier::Equals(const ResultModifier &other) const {
	return type == other.type;
}

void ResultModifier::ThrowCastMismatch() {
	throw InternalException("Failed to cast result modifier to type - result modifier type mismatch");
}

bool LimitModifier::Equals(const ResultModifier &other_p) const {
	if (!ResultModifier::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<LimitModifier>();
	return ParsedExpression::Equals(limit, other.limit) && ParsedExpression::Equals(offset, other.offset);
}

unique_ptr<ResultModifier> LimitModifier::Copy() const {
	auto copy = make_uniq<LimitModifier>();
	copy->limit = limit ? limit->Copy() : nullptr;
	copy->offset = offset ? offset->Copy() : nullptr;
	return std::move(copy);
}

bool OrderModifier::Equals(const ResultModifier &other_p) const {
	if (!ResultModifier::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<OrderModifier>();
	if (orders.size() != other.orders.size()) {
		return false;
	}
	for (idx_t i = 0; i < orders.size(); i++) {
		if (orders[i].type != other.orders[i].type || !orders[i].expression->Equals(*other.orders[i].expression)) {
			return false;
		}
	}
	return true;
}

bool OrderModifier::Equals(const unique_ptr<OrderModifier> &left, const unique_ptr<OrderModifier> &right) {
	if (left.get() == right.get()) {
		return true;
	}
	if (!left || !right) {
		return false;
	}
	return left->Equals(*right);
}

unique_ptr<ResultModifier> OrderModifier::Copy() const {
	auto copy = make_uniq<OrderModifier>();
	for (auto &order : orders) {
		copy->orders.push_back(order.Copy());
	}
	return std::move(copy);
}

bool DistinctModifier::Equals(const ResultModifier &other_p) const {
	if (!ResultModifier::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<DistinctModifier>();
	return ExpressionUtil::ListEquals(distinct_on_targets, other.distinct_on_targets);
}

unique_ptr<ResultModifier> DistinctModifier::Copy() const {
	auto copy = make_uniq<DistinctModifier>();
	copy->distinct_on_targets = ParsedExpression::CopyList(distinct_on_targets);
	return std::move(copy);
}

bool LimitPercentModifier::Equals(const ResultModifier &other_p) const {
	if (!ResultModifier::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<LimitPercentModifier>();
	return ParsedExpression::Equals(limit, other.limit) && ParsedExpression::Equals(offset, other.offset);
}

unique_ptr<ResultModifier> LimitPercentModifier::Copy() const {
	auto copy = make_uniq<LimitPercentModifier>();
	copy->limit = limit ? limit->Copy() : nullptr;
	copy->offset = offset ? offset->Copy() : nullptr;
	return std::move(copy);
}

} // namespace vellum
