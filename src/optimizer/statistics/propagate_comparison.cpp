#include "vellum/optimizer/expression_rewriter.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

namespace vellum {

static bool IsComparablePhysicalType(PhysicalType type) {
	switch (type) {
	case PhysicalType::BOOL:
	case PhysicalType::UINT8:
	case PhysicalType::INT8:
	case PhysicalType::UINT16:
	case PhysicalType::INT16:
	case PhysicalType::UINT32:
	case PhysicalType::INT32:
	case PhysicalType::UINT64:
	case PhysicalType::INT64:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
	case PhysicalType::UINT128:
	case PhysicalType::INT128:
		return true;
	default:
		return false;
	}
}

FilterPropagateResult StatisticsPropagator::PropagateComparison(BaseStatistics &lstats, BaseStatistics &rstats,
                                                                ExpressionType comparison) {
	if (!IsComparablePhysicalType(lstats.GetType().InternalType())) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	if (!HasNumericMinMax(lstats) || !HasNumericMinMax(rstats)) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	bool has_null = lstats.CanHaveNull() || rstats.CanHaveNull();
	auto lmin = NumericStats::Min(lstats);
	auto lmax = NumericStats::Max(lstats);
	auto rmin = NumericStats::Min(rstats);
	auto rmax = NumericStats::Max(rstats);
	auto always_true = has_null ? FilterPropagateResult::FILTER_TRUE_OR_NULL : FilterPropagateResult::FILTER_ALWAYS_TRUE;
	auto always_false =
	    has_null ? FilterPropagateResult::FILTER_FALSE_OR_NULL : FilterPropagateResult::FILTER_ALWAYS_FALSE;
	switch (comparison) {
	case ExpressionType::COMPARE_EQUAL:
		if (lmin > rmax || rmin > lmax) {
			return always_false;
		}
		break;
	case ExpressionType::COMPARE_LESSTHAN:
		if (lmax < rmin) {
			return always_true;
		}
		if (lmin >= rmax) {
			return always_false;
		}
		break;
	case ExpressionType::COMPARE_GREATERTHAN:
		if (lmin > rmax) {
			return always_true;
		}
		if (rmin >= lmax) {
			return always_false;
		}
		break;
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		if (lmax <= rmin) {
			return always_true;
		}
		if (lmin > rmax) {
			return always_false;
		}
		break;
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		if (lmin >= rmax) {
			return always_true;
		}
		if (rmin > lmax) {
			return always_false;
		}
		break;
	default:
		break;
	}
	return FilterPropagateResult::NO_PRUNING_POSSIBLE;
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundComparisonExpression &expr,
                                                                     unique_ptr<Expression> &expr_ptr) {
	auto left_stats = PropagateExpression(expr.left);
	auto right_stats = PropagateExpression(expr.right);
	if (!left_stats || !right_stats) {
		return nullptr;
	}
	auto result = PropagateComparison(*left_stats, *right_stats, expr.GetExpressionType());
	switch (result) {
	case FilterPropagateResult::FILTER_ALWAYS_TRUE:
	case FilterPropagateResult::FILTER_ALWAYS_FALSE:
		expr_ptr = make_uniq<BoundConstantExpression>(
		    Value::BOOLEAN(result == FilterPropagateResult::FILTER_ALWAYS_TRUE));
		return PropagateExpression(expr_ptr);
	case FilterPropagateResult::FILTER_TRUE_OR_NULL:
	case FilterPropagateResult::FILTER_FALSE_OR_NULL: {
		vector<unique_ptr<Expression>> children;
		children.push_back(std::move(expr.left));
		children.push_back(std::move(expr.right));
		expr_ptr = ExpressionRewriter::ConstantOrNull(
		    std::move(children), Value::BOOLEAN(result == FilterPropagateResult::FILTER_TRUE_OR_NULL));
		return nullptr;
	}
	default:
		return nullptr;
	}
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundBetweenExpression &between,
                                                                     unique_ptr<Expression> &expr_ptr) {
	auto input_stats = PropagateExpression(between.input);
	auto lower_stats = PropagateExpression(between.lower);
	auto upper_stats = PropagateExpression(between.upper);
	if (!input_stats) {
		return nullptr;
	}
	auto lower_comparison = between.lower_inclusive ? ExpressionType::COMPARE_GREATERTHANOREQUALTO
	                                                : ExpressionType::COMPARE_GREATERTHAN;
	auto upper_comparison =
	    between.upper_inclusive ? ExpressionType::COMPARE_LESSTHANOREQUALTO : ExpressionType::COMPARE_LESSTHAN;
	auto lower = lower_stats ? PropagateComparison(*input_stats, *lower_stats, lower_comparison)
	                         : FilterPropagateResult::NO_PRUNING_POSSIBLE;
	auto upper = upper_stats ? PropagateComparison(*input_stats, *upper_stats, upper_comparison)
	                         : FilterPropagateResult::NO_PRUNING_POSSIBLE;
	auto constant_or_null = [&](bool value) {
		vector<unique_ptr<Expression>> children;
		children.push_back(std::move(between.input));
		children.push_back(std::move(between.lower));
		children.push_back(std::move(between.upper));
		expr_ptr = ExpressionRewriter::ConstantOrNull(std::move(children), Value::BOOLEAN(value));
	};
	if (lower == FilterPropagateResult::FILTER_ALWAYS_TRUE && upper == FilterPropagateResult::FILTER_ALWAYS_TRUE) {
		expr_ptr = make_uniq<BoundConstantExpression>(Value::BOOLEAN(true));
	} else if (lower == FilterPropagateResult::FILTER_ALWAYS_FALSE ||
	           upper == FilterPropagateResult::FILTER_ALWAYS_FALSE) {
		expr_ptr = make_uniq<BoundConstantExpression>(Value::BOOLEAN(false));
	} else if (lower == FilterPropagateResult::FILTER_FALSE_OR_NULL ||
	           upper == FilterPropagateResult::FILTER_FALSE_OR_NULL) {
		constant_or_null(false);
	} else if (lower == FilterPropagateResult::FILTER_TRUE_OR_NULL &&
	           upper == FilterPropagateResult::FILTER_TRUE_OR_NULL) {
		constant_or_null(true);
	} else if (lower == FilterPropagateResult::FILTER_ALWAYS_TRUE) {
		expr_ptr = make_uniq<BoundComparisonExpression>(upper_comparison, std::move(between.input),
		                                                std::move(between.upper));
	} else if (upper == FilterPropagateResult::FILTER_ALWAYS_TRUE) {
		expr_ptr = make_uniq<BoundComparisonExpression>(lower_comparison, std::move(between.input),
		                                                std::move(between.lower));
	}
	return nullptr;
}

} // namespace vellum
