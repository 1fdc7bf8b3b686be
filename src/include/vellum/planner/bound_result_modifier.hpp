#pragma once

// Least form of the bound result modifiers: the bound ORDER BY key, with the fields that
// sort-key rows read. Rendering, comparison, copying, serialization and the other bound
// modifiers come with the planner's own version.

#include "vellum/common/enums/order_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

//! One bound ORDER BY key: direction, NULL placement, the key expression and, when known, its
//! statistics.
struct BoundOrderByNode {
	BoundOrderByNode(OrderType type_p, OrderByNullType null_order_p, unique_ptr<Expression> expression_p)
	    : type(type_p), null_order(null_order_p), expression(std::move(expression_p)) {}
	BoundOrderByNode(OrderType type_p, OrderByNullType null_order_p, unique_ptr<Expression> expression_p,
	                 unique_ptr<BaseStatistics> stats_p)
	    : type(type_p), null_order(null_order_p), expression(std::move(expression_p)), stats(std::move(stats_p)) {}

	OrderType type;
	OrderByNullType null_order;
	unique_ptr<Expression> expression;
	unique_ptr<BaseStatistics> stats;
};

} // namespace vellum
