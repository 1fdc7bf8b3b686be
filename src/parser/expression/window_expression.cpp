#include "vellum/parser/expression/window_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

WindowExpression::WindowExpression(ExpressionType type) : ParsedExpression(type, ExpressionClass::WINDOW) {}

WindowExpression::WindowExpression(ExpressionType type, std::string catalog_p, std::string schema_p,
                                   const std::string &function_name_p)
    : ParsedExpression(type, ExpressionClass::WINDOW), catalog(std::move(catalog_p)), schema(std::move(schema_p)),
      function_name(StringUtil::Lower(function_name_p)) {
	switch (type) {
	case ExpressionType::WINDOW_AGGREGATE:
	case ExpressionType::WINDOW_ROW_NUMBER:
	case ExpressionType::WINDOW_FIRST_VALUE:
	case ExpressionType::WINDOW_LAST_VALUE:
	case ExpressionType::WINDOW_NTH_VALUE:
	case ExpressionType::WINDOW_RANK:
	case ExpressionType::WINDOW_RANK_DENSE:
	case ExpressionType::WINDOW_PERCENT_RANK:
	case ExpressionType::WINDOW_CUME_DIST:
	case ExpressionType::WINDOW_LEAD:
	case ExpressionType::WINDOW_LAG:
	case ExpressionType::WINDOW_NTILE:
	case ExpressionType::WINDOW_FILL:
		break;
	default:
		throw NotImplementedException("Window aggregate type %s not supported", ExpressionTypeToString(type));
	}
}

ExpressionType WindowExpression::WindowToExpressionType(const std::string &name) {
	if (name == "rank") {
		return ExpressionType::WINDOW_RANK;
	} else if (name == "rank_dense" || name == "dense_rank") {
		return ExpressionType::WINDOW_RANK_DENSE;
	} else if (name == "percent_rank") {
		return ExpressionType::WINDOW_PERCENT_RANK;
	} else if (name == "row_number") {
		return ExpressionType::WINDOW_ROW_NUMBER;
	} else if (name == "first_value" || name == "first") {
		return ExpressionType::WINDOW_FIRST_VALUE;
	} else if (name == "last_value" || name == "last") {
		return ExpressionType::WINDOW_LAST_VALUE;
	} else if (name == "nth_value") {
		return ExpressionType::WINDOW_NTH_VALUE;
	} else if (name == "cume_dist") {
		return ExpressionType::WINDOW_CUME_DIST;
	} else if (name == "lead") {
		return ExpressionType::WINDOW_LEAD;
	} else if (name == "lag") {
		return ExpressionType::WINDOW_LAG;
	} else if (name == "ntile") {
		return ExpressionType::WINDOW_NTILE;
	} else if (name == "fill") {
		return ExpressionType::WINDOW_FILL;
	}
	return ExpressionType::WINDOW_AGGREGATE;
}

namespace {

std::string JoinExpressions(const vector<unique_ptr<ParsedExpression>> &list) {
	std::string result;
	for (idx_t i = 0; i < list.size(); i++) {
		result += (i > 0 ? ", " : "") + list[i]->ToString();
	}
	return result;
}

std::string JoinOrders(const vector<OrderByNode> &orders) {
	std::string result;
	for (idx_t i = 0; i < orders.size(); i++) {
		result += (i > 0 ? ", " : "") + orders[i].ToString();
	}
	return result;
}

//! The start text of a frame bound, its unit where it sets one.
std::string BoundText(WindowBoundary bound, const unique_ptr<ParsedExpression> &bound_expr, std::string &units) {
	switch (bound) {
	case WindowBoundary::CURRENT_ROW_RANGE:
		units = "RANGE";
		return "CURRENT ROW";
	case WindowBoundary::CURRENT_ROW_ROWS:
		units = "ROWS";
		return "CURRENT ROW";
	case WindowBoundary::CURRENT_ROW_GROUPS:
		units = "GROUPS";
		return "CURRENT ROW";
	case WindowBoundary::UNBOUNDED_PRECEDING:
		return "UNBOUNDED PRECEDING";
	case WindowBoundary::UNBOUNDED_FOLLOWING:
		return "UNBOUNDED FOLLOWING";
	case WindowBoundary::EXPR_PRECEDING_ROWS:
		units = "ROWS";
		return bound_expr->ToString() + " PRECEDING";
	case WindowBoundary::EXPR_FOLLOWING_ROWS:
		units = "ROWS";
		return bound_expr->ToString() + " FOLLOWING";
	case WindowBoundary::EXPR_PRECEDING_RANGE:
		units = "RANGE";
		return bound_expr->ToString() + " PRECEDING";
	case WindowBoundary::EXPR_FOLLOWING_RANGE:
		units = "RANGE";
		return bound_expr->ToString() + " FOLLOWING";
	case WindowBoundary::EXPR_PRECEDING_GROUPS:
		units = "GROUPS";
		return bound_expr->ToString() + " PRECEDING";
	case WindowBoundary::EXPR_FOLLOWING_GROUPS:
		units = "GROUPS";
		return bound_expr->ToString() + " FOLLOWING";
	default:
		return std::string();
	}
}

std::string ExcludeText(WindowExcludeMode mode) {
	switch (mode) {
	case WindowExcludeMode::CURRENT_ROW:
		return "CURRENT ROW";
	case WindowExcludeMode::GROUP:
		return "GROUP";
	case WindowExcludeMode::TIES:
		return "TIES";
	default:
		return std::string();
	}
}

bool OrdersEqual(const vector<OrderByNode> &a, const vector<OrderByNode> &b) {
	if (a.size() != b.size()) {
		return false;
	}
	for (idx_t i = 0; i < a.size(); i++) {
		if (a[i].type != b[i].type || a[i].null_order != b[i].null_order ||
		    !a[i].expression->Equals(*b[i].expression)) {
			return false;
		}
	}
	return true;
}

vector<OrderByNode> CopyOrders(const vector<OrderByNode> &orders) {
	vector<OrderByNode> result;
	for (auto &order : orders) {
		result.push_back(order.Copy());
	}
	return result;
}

} // namespace

std::string WindowExpression::ToString() const {
	std::string result = schema.empty() ? function_name : schema + "." + function_name;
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
		result += "PARTITION BY " + JoinExpressions(partitions);
		separator = " ";
	}
	if (!orders.empty()) {
		result += separator + "ORDER BY " + JoinOrders(orders);
		separator = " ";
	}

	std::string units = "ROWS";
	std::string from;
	std::string to;
	switch (start) {
	case WindowBoundary::INVALID:
	case WindowBoundary::UNBOUNDED_FOLLOWING:
		throw InternalException("Unrecognized FROM in WindowExpression");
	case WindowBoundary::UNBOUNDED_PRECEDING:
		// UNBOUNDED PRECEDING to CURRENT ROW in RANGE units is the default frame.
		if (end != WindowBoundary::CURRENT_ROW_RANGE) {
			from = "UNBOUNDED PRECEDING";
		}
		break;
	default:
		from = BoundText(start, start_expr, units);
		break;
	}
	if (!from.empty() || start != WindowBoundary::UNBOUNDED_PRECEDING) {
		if (end == WindowBoundary::INVALID) {
			throw InternalException("Unrecognized TO in WindowExpression");
		}
		to = BoundText(end, end_expr, units);
	}
	if (exclude_clause != WindowExcludeMode::NO_OTHER) {
		if (from.empty()) {
			from = "UNBOUNDED PRECEDING";
		}
		if (to.empty()) {
			to = "CURRENT ROW";
			units = "RANGE";
		}
	}
	if (!from.empty() && !to.empty()) {
		result += separator + units + " BETWEEN " + from + " AND " + to;
	}
	if (exclude_clause != WindowExcludeMode::NO_OTHER) {
		result += " EXCLUDE " + ExcludeText(exclude_clause);
	}
	result += ")";
	return result;
}

bool WindowExpression::Equal(const WindowExpression &a, const WindowExpression &b) {
	if (a.ignore_nulls != b.ignore_nulls || a.distinct != b.distinct) {
		return false;
	}
	if (!ParsedExpression::ListEquals(a.children, b.children)) {
		return false;
	}
	if (a.start != b.start || a.end != b.end || a.exclude_clause != b.exclude_clause) {
		return false;
	}
	if (!ParsedExpression::Equals(a.start_expr, b.start_expr) || !ParsedExpression::Equals(a.end_expr, b.end_expr) ||
	    !ParsedExpression::Equals(a.offset_expr, b.offset_expr) ||
	    !ParsedExpression::Equals(a.default_expr, b.default_expr)) {
		return false;
	}
	if (!OrdersEqual(a.arg_orders, b.arg_orders)) {
		return false;
	}
	if (!ParsedExpression::ListEquals(a.partitions, b.partitions)) {
		return false;
	}
	if (!OrdersEqual(a.orders, b.orders)) {
		return false;
	}
	return ParsedExpression::Equals(a.filter_expr, b.filter_expr);
}

unique_ptr<ParsedExpression> WindowExpression::Copy() const {
	auto copy = make_uniq<WindowExpression>(type);
	copy->catalog = catalog;
	copy->schema = schema;
	copy->function_name = function_name;
	CopyProperties(*copy);
	copy->children = CopyList(children);
	copy->partitions = CopyList(partitions);
	copy->orders = CopyOrders(orders);
	copy->arg_orders = CopyOrders(arg_orders);
	copy->filter_expr = filter_expr ? filter_expr->Copy() : nullptr;
	copy->start = start;
	copy->end = end;
	copy->exclude_clause = exclude_clause;
	copy->start_expr = start_expr ? start_expr->Copy() : nullptr;
	copy->end_expr = end_expr ? end_expr->Copy() : nullptr;
	copy->offset_expr = offset_expr ? offset_expr->Copy() : nullptr;
	copy->default_expr = default_expr ? default_expr->Copy() : nullptr;
	copy->ignore_nulls = ignore_nulls;
	copy->distinct = distinct;
	return std::move(copy);
}

} // namespace vellum
