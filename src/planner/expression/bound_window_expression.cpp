#include "vellum/planner/expression/bound_window_expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

namespace {

vector<BoundOrderByNode> CopyOrders(const vector<BoundOrderByNode> &orders) {
	vector<BoundOrderByNode> result;
	for (auto &order : orders) {
		result.emplace_back(order.type, order.null_order, order.expression->Copy());
	}
	return result;
}

bool OrdersEqual(const vector<BoundOrderByNode> &left, const vector<BoundOrderByNode> &right) {
	if (left.size() != right.size()) {
		return false;
	}
	for (idx_t i = 0; i < left.size(); i++) {
		if (!left[i].Equals(right[i])) {
			return false;
		}
	}
	return true;
}

std::string JoinOrders(const vector<BoundOrderByNode> &orders) {
	std::string result;
	for (idx_t i = 0; i < orders.size(); i++) {
		result += (i > 0 ? ", " : "") + orders[i].ToString();
	}
	return result;
}

std::string FrameUnit(WindowBoundary boundary) {
	switch (boundary) {
	case WindowBoundary::CURRENT_ROW_RANGE:
	case WindowBoundary::EXPR_PRECEDING_RANGE:
	case WindowBoundary::EXPR_FOLLOWING_RANGE:
		return "RANGE";
	case WindowBoundary::CURRENT_ROW_GROUPS:
	case WindowBoundary::EXPR_PRECEDING_GROUPS:
	case WindowBoundary::EXPR_FOLLOWING_GROUPS:
		return "GROUPS";
	default:
		return "ROWS";
	}
}

} // namespace

BoundWindowExpression::BoundWindowExpression(ExpressionType type, LogicalType return_type,
                                             unique_ptr<AggregateFunction> aggregate_p,
                                             unique_ptr<FunctionData> bind_info_p)
    : Expression(type, ExpressionClass::BOUND_WINDOW, std::move(return_type)), aggregate(std::move(aggregate_p)),
      bind_info(std::move(bind_info_p)) {}

BoundWindowExpression::~BoundWindowExpression() = default;

std::string BoundWindowExpression::ToString() const {
	std::string result = aggregate ? aggregate->name : ExpressionTypeToString(type);
	result += "(";
	for (idx_t i = 0; i < children.size(); i++) {
		result += (i > 0 ? ", " : (distinct ? "DISTINCT " : "")) + children[i]->ToString();
	}
	if (offset_expr) {
		result += ", " + offset_expr->ToString();
	}
	if (default_expr) {
		result += ", " + default_expr->ToString();
	}
	if (!arg_orders.empty()) {
		result += " ORDER BY " + JoinOrders(arg_orders);
	}
	if (ignore_nulls) {
		result += " IGNORE NULLS";
	}
	if (filter_expr) {
		result += ") FILTER (WHERE " + filter_expr->ToString();
	}
	result += ") OVER (";
	std::string separator;
	if (!partitions.empty()) {
		result += "PARTITION BY ";
		for (idx_t i = 0; i < partitions.size(); i++) {
			result += (i > 0 ? ", " : "") + partitions[i]->ToString();
		}
		separator = " ";
	}
	if (!orders.empty()) {
		result += separator + "ORDER BY " + JoinOrders(orders);
		separator = " ";
	}
	std::string unit = "ROWS";
	std::string from;
	std::string to;
	bool default_frame = start == WindowBoundary::UNBOUNDED_PRECEDING && end == WindowBoundary::CURRENT_ROW_RANGE;
	if (!default_frame) {
		switch (start) {
		case WindowBoundary::UNBOUNDED_PRECEDING:
			from = "UNBOUNDED PRECEDING";
			break;
		case WindowBoundary::CURRENT_ROW_ROWS:
		case WindowBoundary::CURRENT_ROW_RANGE:
		case WindowBoundary::CURRENT_ROW_GROUPS:
			from = "CURRENT ROW";
			unit = FrameUnit(start);
			break;
		case WindowBoundary::EXPR_PRECEDING_ROWS:
		case WindowBoundary::EXPR_PRECEDING_RANGE:
		case WindowBoundary::EXPR_PRECEDING_GROUPS:
			from = start_expr->ToString() + " PRECEDING";
			unit = FrameUnit(start);
			break;
		case WindowBoundary::EXPR_FOLLOWING_ROWS:
		case WindowBoundary::EXPR_FOLLOWING_RANGE:
		case WindowBoundary::EXPR_FOLLOWING_GROUPS:
			from = start_expr->ToString() + " FOLLOWING";
			unit = FrameUnit(start);
			break;
		default:
			throw InternalException("Unrecognized FROM in WindowExpression");
		}
		switch (end) {
		case WindowBoundary::CURRENT_ROW_RANGE:
		case WindowBoundary::CURRENT_ROW_ROWS:
		case WindowBoundary::CURRENT_ROW_GROUPS:
			to = "CURRENT ROW";
			unit = FrameUnit(end);
			break;
		case WindowBoundary::UNBOUNDED_FOLLOWING:
			to = "UNBOUNDED FOLLOWING";
			break;
		case WindowBoundary::UNBOUNDED_PRECEDING:
			to = "UNBOUNDED PRECEDING";
			break;
		case WindowBoundary::EXPR_PRECEDING_ROWS:
		case WindowBoundary::EXPR_PRECEDING_RANGE:
		case WindowBoundary::EXPR_PRECEDING_GROUPS:
			to = end_expr->ToString() + " PRECEDING";
			unit = FrameUnit(end);
			break;
		case WindowBoundary::EXPR_FOLLOWING_ROWS:
		case WindowBoundary::EXPR_FOLLOWING_RANGE:
		case WindowBoundary::EXPR_FOLLOWING_GROUPS:
			to = end_expr->ToString() + " FOLLOWING";
			unit = FrameUnit(end);
			break;
		default:
			throw InternalException("Unrecognized TO in WindowExpression");
		}
	}
	if (exclude_clause != WindowExcludeMode::NO_OTHER) {
		if (from.empty()) {
			from = "UNBOUNDED PRECEDING";
		}
		if (to.empty()) {
			to = "CURRENT ROW";
			unit = "RANGE";
		}
	}
	if (!from.empty() || !to.empty()) {
		result += separator + unit;
		if (!from.empty() && !to.empty()) {
			result += " BETWEEN " + from + " AND " + to;
		} else {
			result += " " + (from.empty() ? to : from);
		}
	}
	switch (exclude_clause) {
	case WindowExcludeMode::CURRENT_ROW:
		result += " EXCLUDE CURRENT ROW";
		break;
	case WindowExcludeMode::GROUP:
		result += " EXCLUDE GROUP";
		break;
	case WindowExcludeMode::TIES:
		result += " EXCLUDE TIES";
		break;
	default:
		break;
	}
	return result + ")";
}

bool BoundWindowExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundWindowExpression>();
	if (ignore_nulls != other.ignore_nulls || distinct != other.distinct || start != other.start || end != other.end ||
	    exclude_clause != other.exclude_clause) {
		return false;
	}
	if (aggregate.get() != other.aggregate.get()) {
		if (!aggregate || !other.aggregate) {
			return false;
		}
		auto &left = *aggregate;
		auto &right = *other.aggregate;
		if (left.state_size != right.state_size || left.initialize != right.initialize || left.update != right.update ||
		    left.combine != right.combine || left.finalize != right.finalize || left.window != right.window) {
			return false;
		}
	}
	if (!FunctionData::Equals(bind_info.get(), other.bind_info.get())) {
		return false;
	}
	if (!Expression::ListEquals(children, other.children) || !Expression::ListEquals(partitions, other.partitions)) {
		return false;
	}
	if (!Expression::Equals(filter_expr, other.filter_expr) || !OrdersEqual(arg_orders, other.arg_orders)) {
		return false;
	}
	if (!Expression::Equals(start_expr, other.start_expr) || !Expression::Equals(end_expr, other.end_expr) ||
	    !Expression::Equals(offset_expr, other.offset_expr) || !Expression::Equals(default_expr, other.default_expr)) {
		return false;
	}
	return OrdersEqual(orders, other.orders);
}

unique_ptr<Expression> BoundWindowExpression::Copy() const {
	auto copy = make_uniq<BoundWindowExpression>(type, return_type, nullptr, nullptr);
	CopyProperties(*copy);
	if (aggregate) {
		copy->aggregate = make_uniq<AggregateFunction>(*aggregate);
	}
	if (bind_info) {
		copy->bind_info = bind_info->Copy();
	}
	for (auto &child : children) {
		copy->children.push_back(child->Copy());
	}
	for (auto &partition : partitions) {
		copy->partitions.push_back(partition->Copy());
	}
	for (auto &stats : partitions_stats) {
		copy->partitions_stats.push_back(stats ? stats->ToUnique() : nullptr);
	}
	copy->orders = CopyOrders(orders);
	copy->arg_orders = CopyOrders(arg_orders);
	copy->filter_expr = CopyOrNull(filter_expr);
	copy->start_expr = CopyOrNull(start_expr);
	copy->end_expr = CopyOrNull(end_expr);
	copy->offset_expr = CopyOrNull(offset_expr);
	copy->default_expr = CopyOrNull(default_expr);
	copy->start = start;
	copy->end = end;
	copy->exclude_clause = exclude_clause;
	copy->ignore_nulls = ignore_nulls;
	copy->distinct = distinct;
	return std::move(copy);
}

void BoundWindowExpression::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Serializing window expressions is not implemented yet");
}

} // namespace vellum
