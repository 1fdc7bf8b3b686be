#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/aggregate_state.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

namespace vellum {

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundConstantExpression &constant,
                                                                     unique_ptr<Expression> &expr_ptr) {
	return StatisticsFromValue(constant.value);
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundColumnRefExpression &colref,
                                                                     unique_ptr<Expression> &expr_ptr) {
	auto entry = statistics_map.find(colref.binding);
	if (entry == statistics_map.end()) {
		return nullptr;
	}
	return entry->second->ToUnique();
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundCaseExpression &bound_case,
                                                                     unique_ptr<Expression> &expr_ptr) {
	auto result = PropagateExpression(bound_case.else_expr);
	for (auto &check : bound_case.case_checks) {
		PropagateExpression(check.when_expr);
		auto then_stats = PropagateExpression(check.then_expr);
		if (!then_stats) {
			result.reset();
		} else if (result) {
			result->Merge(*then_stats);
		}
	}
	return result;
}

unique_ptr<BaseStatistics> StatisticsPropagator::TryPropagateCast(BaseStatistics &input, const LogicalType &source,
                                                                  const LogicalType &target) {
	if (!CanPropagateCast(source, target) || !HasNumericMinMax(input)) {
		return nullptr;
	}
	auto min = NumericStats::Min(input);
	auto max = NumericStats::Max(input);
	if (!min.DefaultTryCastAs(target, false) || !max.DefaultTryCastAs(target, false)) {
		return nullptr;
	}
	auto result = NumericStats::CreateEmpty(target);
	result.CopyBase(input);
	NumericStats::SetMin(result, min);
	NumericStats::SetMax(result, max);
	return result.ToUnique();
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundCastExpression &cast,
                                                                     unique_ptr<Expression> &expr_ptr) {
	auto child_stats = PropagateExpression(cast.child);
	if (!child_stats) {
		return nullptr;
	}
	auto result = TryPropagateCast(*child_stats, cast.child->return_type, cast.return_type);
	if (result && cast.try_cast) {
		result->Set(StatsInfo::CAN_HAVE_NULL_VALUES);
	}
	return result;
}

static vector<BaseStatistics> ChildStatistics(StatisticsPropagator &propagator,
                                              vector<unique_ptr<Expression>> &children) {
	vector<BaseStatistics> result;
	for (auto &child : children) {
		auto stats = propagator.PropagateExpression(child);
		if (stats) {
			result.push_back(stats->Copy());
		} else {
			result.push_back(BaseStatistics::CreateUnknown(child->return_type));
		}
	}
	return result;
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundAggregateExpression &aggr,
                                                                     unique_ptr<Expression> &expr_ptr) {
	auto child_stats = ChildStatistics(*this, aggr.children);
	if (!aggr.function.statistics) {
		return nullptr;
	}
	AggregateStatisticsInput input(aggr.bind_data.get(), child_stats, node_stats.get());
	return aggr.function.statistics(context, aggr, input);
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundFunctionExpression &func,
                                                                     unique_ptr<Expression> &expr_ptr) {
	auto child_stats = ChildStatistics(*this, func.children);
	if (!func.function.statistics) {
		return nullptr;
	}
	FunctionStatisticsInput input(func, func.bind_data.get(), child_stats, &expr_ptr);
	return func.function.statistics(context, input);
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundConjunctionExpression &conjunction,
                                                                     unique_ptr<Expression> &expr_ptr) {
	bool is_and = conjunction.GetExpressionType() == ExpressionType::CONJUNCTION_AND;
	auto &children = conjunction.children;
	idx_t i = 0;
	while (i < children.size()) {
		PropagateExpression(children[i]);
		if (!children[i]->IsFoldable()) {
			i++;
			continue;
		}
		auto value = ExpressionExecutor::EvaluateScalar(context, *children[i]);
		if (value.IsNull()) {
			i++;
			continue;
		}
		bool truth = BooleanValue::Get(value.DefaultCastAs(LogicalType::BOOLEAN));
		if (truth == is_and) {
			// TRUE in an AND, FALSE in an OR: the child decides nothing
			children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		// FALSE in an AND, TRUE in an OR decides the whole conjunction
		expr_ptr = make_uniq<BoundConstantExpression>(Value::BOOLEAN(truth));
		return PropagateExpression(expr_ptr);
	}
	if (children.empty()) {
		expr_ptr = make_uniq<BoundConstantExpression>(Value::BOOLEAN(is_and));
		return PropagateExpression(expr_ptr);
	}
	if (children.size() == 1) {
		auto child = std::move(children[0]);
		expr_ptr = std::move(child);
	}
	return nullptr;
}

unique_ptr<BaseStatistics> StatisticsPropagator::PropagateExpression(BoundOperatorExpression &expr,
                                                                     unique_ptr<Expression> &expr_ptr) {
	bool all_have_stats = true;
	vector<unique_ptr<BaseStatistics>> child_stats;
	for (auto &child : expr.children) {
		auto stats = PropagateExpression(child);
		if (!stats) {
			all_have_stats = false;
		}
		child_stats.push_back(std::move(stats));
	}
	if (!all_have_stats) {
		return nullptr;
	}
	switch (expr.GetExpressionType()) {
	case ExpressionType::OPERATOR_COALESCE: {
		auto &children = expr.children;
		idx_t i = 0;
		while (i < children.size()) {
			if (!child_stats[i]->CanHaveNoNull() && children.size() > 1) {
				// always NULL: never the value of the COALESCE
				children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
				child_stats.erase(child_stats.begin() + static_cast<std::ptrdiff_t>(i));
				continue;
			}
			if (!child_stats[i]->CanHaveNull()) {
				// never NULL: nothing after it is ever reached
				children.erase(children.begin() + static_cast<std::ptrdiff_t>(i + 1), children.end());
				child_stats.erase(child_stats.begin() + static_cast<std::ptrdiff_t>(i + 1), child_stats.end());
				break;
			}
			if (children.size() == 1) {
				break;
			}
			i++;
		}
		if (children.size() == 1) {
			auto result = std::move(child_stats[0]);
			auto child = std::move(children[0]);
			expr_ptr = std::move(child);
			return result;
		}
		for (idx_t k = 1; k < child_stats.size(); k++) {
			child_stats[0]->Merge(*child_stats[k]);
		}
		return std::move(child_stats[0]);
	}
	case ExpressionType::OPERATOR_IS_NULL:
	case ExpressionType::OPERATOR_IS_NOT_NULL: {
		bool is_null = expr.GetExpressionType() == ExpressionType::OPERATOR_IS_NULL;
		if (!child_stats[0]->CanHaveNull()) {
			expr_ptr = make_uniq<BoundConstantExpression>(Value::BOOLEAN(!is_null));
			return PropagateExpression(expr_ptr);
		}
		if (!child_stats[0]->CanHaveNoNull()) {
			expr_ptr = make_uniq<BoundConstantExpression>(Value::BOOLEAN(is_null));
			return PropagateExpression(expr_ptr);
		}
		return nullptr;
	}
	default:
		return nullptr;
	}
}

} // namespace vellum
