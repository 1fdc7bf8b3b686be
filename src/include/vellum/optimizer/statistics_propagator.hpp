#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include <unordered_map>

namespace vellum {

class BoundAggregateExpression;
class BoundBetweenExpression;
class BoundCaseExpression;
class BoundCastExpression;
class BoundColumnRefExpression;
class BoundComparisonExpression;
class BoundConjunctionExpression;
class BoundConstantExpression;
class BoundFunctionExpression;
class BoundOperatorExpression;
class ClientContext;
class Expression;
class LogicalFilter;
class LogicalGet;
class LogicalJoin;
class LogicalOperator;
class LogicalOrder;
class LogicalProjection;
class LogicalWindow;
class Optimizer;
class TableFilter;
class Value;
struct NodeStatistics;

using column_statistics_map_t =
    std::unordered_map<ColumnBinding, unique_ptr<BaseStatistics>, ColumnBindingHashFunction>;

//! Carries column statistics bottom-up through a logical plan, and on the way folds what the
//! statistics decide: comparisons that always hold or never hold, IS NULL tests, COALESCE
//! arguments, filters and table filters, and subtrees that can produce no rows. One object per
//! run of the pass; the column statistics outlive the walk for later passes.
class StatisticsPropagator {
public:
	StatisticsPropagator(Optimizer &optimizer, LogicalOperator &root);
	~StatisticsPropagator();

	//! Propagates through the operator in the slot, which may be replaced; its node statistics.
	unique_ptr<NodeStatistics> PropagateStatistics(unique_ptr<LogicalOperator> &node_ptr);
	//! The statistics of the expression in the slot, which may be rewritten; none when nothing is
	//! known.
	unique_ptr<BaseStatistics> PropagateExpression(unique_ptr<Expression> &expr);
	column_statistics_map_t GetStatisticsMap() { return std::move(statistics_map); }

	//! The verdict of comparing two expressions with these statistics.
	static FilterPropagateResult PropagateComparison(BaseStatistics &left, BaseStatistics &right,
	                                                 ExpressionType comparison);
	//! Whether a filter or statistic may be carried across a cast from source to target: equal
	//! types, or signed integer, DECIMAL, floating-point and temporal types (not from a
	//! timestamp into TIME or another timestamp type).
	static bool CanPropagateCast(const LogicalType &source, const LogicalType &target);
	//! The statistics after the cast, when the bounds survive it.
	static unique_ptr<BaseStatistics> TryPropagateCast(BaseStatistics &input, const LogicalType &source,
	                                                   const LogicalType &target);
	static unique_ptr<BaseStatistics> StatisticsFromValue(const Value &input);
	//! Whether the statistics are numeric and carry a minimum and a maximum.
	static bool HasNumericMinMax(const BaseStatistics &stats);
	//! The node statistics of an operator that produces no rows: estimate and maximum 0.
	static unique_ptr<NodeStatistics> EmptyNodeStatistics();

private:
	unique_ptr<NodeStatistics> PropagateStatistics(LogicalOperator &node, unique_ptr<LogicalOperator> &node_ptr);
	unique_ptr<NodeStatistics> PropagateChildren(LogicalOperator &node, unique_ptr<LogicalOperator> &node_ptr);
	unique_ptr<NodeStatistics> PropagateStatistics(LogicalGet &op, unique_ptr<LogicalOperator> &node_ptr);
	unique_ptr<NodeStatistics> PropagateStatistics(LogicalFilter &op, unique_ptr<LogicalOperator> &node_ptr);
	unique_ptr<NodeStatistics> PropagateStatistics(LogicalProjection &op, unique_ptr<LogicalOperator> &node_ptr);
	unique_ptr<NodeStatistics> PropagateStatistics(LogicalOrder &op, unique_ptr<LogicalOperator> &node_ptr);
	unique_ptr<NodeStatistics> PropagateStatistics(LogicalWindow &op, unique_ptr<LogicalOperator> &node_ptr);
	unique_ptr<NodeStatistics> PropagateJoinChildren(LogicalJoin &op, unique_ptr<LogicalOperator> &node_ptr);
	void ReplaceWithEmptyResult(unique_ptr<LogicalOperator> &node);

	unique_ptr<BaseStatistics> PropagateExpression(Expression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundAggregateExpression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundBetweenExpression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundCaseExpression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundCastExpression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundColumnRefExpression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundComparisonExpression &expr,
	                                               unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundConjunctionExpression &expr,
	                                               unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundConstantExpression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundFunctionExpression &expr, unique_ptr<Expression> &expr_ptr);
	unique_ptr<BaseStatistics> PropagateExpression(BoundOperatorExpression &expr, unique_ptr<Expression> &expr_ptr);

	//! Decides a filter condition from statistics, narrowing the statistics with what an
	//! undecided condition guarantees.
	FilterPropagateResult HandleFilter(unique_ptr<Expression> &condition);
	FilterPropagateResult PropagateTableFilter(ColumnBinding binding, BaseStatistics &stats, TableFilter &filter);
	void UpdateFilterStatistics(Expression &condition);
	void UpdateFilterStatistics(Expression &left, Expression &right, ExpressionType comparison_type);
	void UpdateFilterStatistics(BaseStatistics &stats, ExpressionType comparison_type, const Value &constant);
	void UpdateFilterStatistics(BaseStatistics &lstats, BaseStatistics &rstats, ExpressionType comparison_type);
	void UpdateFilterStatistics(BaseStatistics &input, TableFilter &filter);
	void SetStatisticsNotNull(ColumnBinding binding);
	bool ExpressionIsConstant(Expression &expr, const Value &val);
	bool ExpressionIsConstantOrNull(Expression &expr, const Value &val);

private:
	Optimizer &optimizer;
	ClientContext &context;
	LogicalOperator &root;
	column_statistics_map_t statistics_map;
	unique_ptr<NodeStatistics> node_stats;
};

} // namespace vellum
