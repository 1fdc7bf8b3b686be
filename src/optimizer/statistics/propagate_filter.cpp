#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/scalar/constant_or_null.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

namespace vellum {

static bool IsDistinctFromComparison(ExpressionType type) {
	return type == ExpressionType::COMPARE_DISTINCT_FROM || type == ExpressionType::COMPARE_NOT_DISTINCT_FROM;
}

bool StatisticsPropagator::ExpressionIsConstant(Expression &expr, const Value &val) {
	Value expr_value;
	if (expr.GetExpressionClass() == ExpressionClass::BOUND_CONSTANT) {
		expr_value = expr.Cast<BoundConstantExpression>().value;
	} else if (!expr.IsFoldable() || !ExpressionExecutor::TryEvaluateScalar(context, expr, expr_value)) {
		return false;
	}
	return Value::NotDistinctFrom(expr_value, val);
}

bool StatisticsPropagator::ExpressionIsConstantOrNull(Expression &expr, const Value &val) {
	if (expr.GetExpressionClass() != ExpressionClass::BOUND_FUNCTION) {
		return false;
	}
	return ConstantOrNull::IsConstantOrNull(expr.Cast<BoundFunctionExpression>(), val);
}

void StatisticsPropagator::SetStatisticsNotNull(ColumnBinding binding) {
	auto entry = statistics_map.find(binding);
	if (entry == statistics_map.end()) {
		return;
	}
	entry->second->Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
}

void StatisticsPropagator::UpdateFilterStatistics(BaseStatistics &stats, ExpressionType comparison_type,
                                                  const Value &constant) {
	if (!IsDistinctFromComparison(comparison_type)) {
		// a comparison with a NULL operand is never true: rows that pass have no NULL here
		stats.Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
	}
	if (!stats.GetType().IsNumeric() || !HasNumericMinMax(stats)) {
		return;
	}
	switch (comparison_type) {
	case ExpressionType::COMPARE_EQUAL:
		NumericStats::SetMin(stats, constant);
		NumericStats::SetMax(stats, constant);
		break;
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		NumericStats::SetMax(stats, constant);
		break;
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		NumericStats::SetMin(stats, constant);
		break;
	default:
		break;
	}
}

void StatisticsPropagator::UpdateFilterStatistics(BaseStatistics &lstats, BaseStatistics &rstats,
                                                  ExpressionType comparison_type) {
	if (!IsDistinctFromComparison(comparison_type)) {
		lstats.Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
		rstats.Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
	}
	if (!lstats.GetType().IsNumeric() || !HasNumericMinMax(lstats) || !HasNumericMinMax(rstats)) {
		return;
	}
	auto lmin = NumericStats::Min(lstats);
	auto lmax = NumericStats::Max(lstats);
	auto rmin = NumericStats::Min(rstats);
	auto rmax = NumericStats::Max(rstats);
	switch (comparison_type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		if (lmin > rmin) {
			NumericStats::SetMin(rstats, lmin);
		} else {
			NumericStats::SetMin(lstats, rmin);
		}
		if (lmax < rmax) {
			NumericStats::SetMax(rstats, lmax);
		} else {
			NumericStats::SetMax(lstats, rmax);
		}
		break;
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		if (rmax > lmax) {
			NumericStats::SetMax(rstats, lmax);
		}
		if (lmin < rmin) {
			NumericStats::SetMin(lstats, rmin);
		}
		break;
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		if (lmax > rmax) {
			NumericStats::SetMax(lstats, rmax);
		}
		if (rmin < lmin) {
			NumericStats::SetMin(rstats, lmin);
		}
		break;
	default:
		break;
	}
}

void StatisticsPropagator::UpdateFilterStatistics(Expression &left, Expression &right,
                                                  ExpressionType comparison_type) {
	if (!IsDistinctFromComparison(comparison_type)) {
		if (left.GetExpressionType() == ExpressionType::BOUND_COLUMN_REF) {
			SetStatisticsNotNull(left.Cast<BoundColumnRefExpression>().binding);
		}
		if (right.GetExpressionType() == ExpressionType::BOUND_COLUMN_REF) {
			SetStatisticsNotNull(right.Cast<BoundColumnRefExpression>().binding);
		}
	}
	auto left_type = left.GetExpressionType();
	auto right_type = right.GetExpressionType();
	if (left_type == ExpressionType::VALUE_CONSTANT && right_type == ExpressionType::BOUND_COLUMN_REF) {
		UpdateFilterStatistics(right, left, FlipComparisonExpression(comparison_type));
		return;
	}
	if (left_type == ExpressionType::BOUND_COLUMN_REF && right_type == ExpressionType::VALUE_CONSTANT) {
		auto entry = statistics_map.find(left.Cast<BoundColumnRefExpression>().binding);
		if (entry != statistics_map.end()) {
			UpdateFilterStatistics(*entry->second, comparison_type, right.Cast<BoundConstantExpression>().value);
		}
		return;
	}
	if (left_type == ExpressionType::BOUND_COLUMN_REF && right_type == ExpressionType::BOUND_COLUMN_REF) {
		auto lentry = statistics_map.find(left.Cast<BoundColumnRefExpression>().binding);
		auto rentry = statistics_map.find(right.Cast<BoundColumnRefExpression>().binding);
		if (lentry != statistics_map.end() && rentry != statistics_map.end()) {
			UpdateFilterStatistics(*lentry->second, *rentry->second, comparison_type);
		}
	}
}

void StatisticsPropagator::UpdateFilterStatistics(Expression &condition) {
	if (condition.GetExpressionClass() == ExpressionClass::BOUND_COMPARISON) {
		auto &comparison = condition.Cast<BoundComparisonExpression>();
		UpdateFilterStatistics(*comparison.left, *comparison.right, comparison.GetExpressionType());
	} else if (condition.GetExpressionClass() == ExpressionClass::BOUND_BETWEEN) {
		auto &between = condition.Cast<BoundBetweenExpression>();
		UpdateFilterStatistics(*between.input, *between.lower,
		                       between.lower_inclusive ? ExpressionType::COMPARE_GREATERTHANOREQUALTO
		                                               : ExpressionType::COMPARE_GREATERTHAN);
		UpdateFilterStatistics(*between.input, *between.upper,
		                       between.upper_inclusive ? ExpressionType::COMPARE_LESSTHANOREQUALTO
		                                               : ExpressionType::COMPARE_LESSTHAN);
	}
}

void StatisticsPropagator::UpdateFilterStatistics(BaseStatistics &input, TableFilter &filter) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON: {
		auto &constant_filter = filter.Cast<ConstantFilter>();
		UpdateFilterStatistics(input, constant_filter.comparison_type, constant_filter.constant);
		break;
	}
	case TableFilterType::CONJUNCTION_AND: {
		for (auto &child : filter.Cast<ConjunctionAndFilter>().child_filters) {
			UpdateFilterStatistics(input, *child);
		}
		break;
	}
	default:
		break;
	}
}

FilterPropagateResult StatisticsPropagator::HandleFilter(unique_ptr<Expression> &condition) {
	PropagateExpression(condition);
	if (ExpressionIsConstant(*condition, Value::BOOLEAN(true))) {
		return FilterPropagateResult::FILTER_ALWAYS_TRUE;
	}
	if (ExpressionIsConstantOrNull(*condition, Value::BOOLEAN(true))) {
		return FilterPropagateResult::FILTER_TRUE_OR_NULL;
	}
	if (ExpressionIsConstant(*condition, Value::BOOLEAN(false)) ||
	    ExpressionIsConstantOrNull(*condition, Value::BOOLEAN(false))) {
		return FilterPropagateResult::FILTER_FALSE_OR_NULL;
	}
	UpdateFilterStatistics(*condition);
	return FilterPropagateResult::NO_PRUNING_POSSIBLE;
}

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateStatistics(LogicalFilter &filter,
                                                                     unique_ptr<LogicalOperator> &node_ptr) {
	node_stats = PropagateStatistics(filter.children[0]);
	if (filter.children[0]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT) {
		ReplaceWithEmptyResult(node_ptr);
		return StatisticsPropagator::EmptyNodeStatistics();
	}
	idx_t i = 0;
	while (i < filter.expressions.size()) {
		switch (HandleFilter(filter.expressions[i])) {
		case FilterPropagateResult::FILTER_ALWAYS_TRUE:
			filter.expressions.erase(filter.expressions.begin() + static_cast<std::ptrdiff_t>(i));
			if (filter.expressions.empty() && !filter.HasProjectionMap()) {
				auto child = std::move(filter.children[0]);
				node_ptr = std::move(child);
				return std::move(node_stats);
			}
			break;
		case FilterPropagateResult::FILTER_FALSE_OR_NULL:
			ReplaceWithEmptyResult(node_ptr);
			return StatisticsPropagator::EmptyNodeStatistics();
		default:
			i++;
			break;
		}
	}
	return std::move(node_stats);
}

} // namespace vellum
