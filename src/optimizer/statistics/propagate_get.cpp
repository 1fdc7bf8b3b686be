#include "vellum/common/constants.hpp"
#include "vellum/function/scalar/constant_or_null.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/filter/expression_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

static bool IsConstantOrNullFilter(TableFilter &filter) {
	if (filter.filter_type != TableFilterType::EXPRESSION_FILTER) {
		return false;
	}
	auto &expr = *filter.Cast<ExpressionFilter>().expr;
	if (expr.GetExpressionType() != ExpressionType::BOUND_FUNCTION) {
		return false;
	}
	return ConstantOrNull::IsConstantOrNull(expr.Cast<BoundFunctionExpression>(), Value::BOOLEAN(true));
}

//! An IS NOT NULL filter may stand in for a constant-or-NULL filter only when the NULL case is
//! about the column itself, not about something computed from it (a COALESCE, say).
static bool CanReplaceConstantOrNull(TableFilter &filter) {
	if (!IsConstantOrNullFilter(filter)) {
		throw InternalException("CanReplaceConstantOrNull() called on unexepected Table Filter");
	}
	auto &func = filter.Cast<ExpressionFilter>().expr->Cast<BoundFunctionExpression>();
	for (idx_t i = 1; i < func.children.size(); i++) {
		auto type = func.children[i]->GetExpressionType();
		if (type != ExpressionType::BOUND_REF && type != ExpressionType::VALUE_CONSTANT) {
			return false;
		}
	}
	return true;
}

//! The input index the expression filter reads; the last one found wins.
static void GetColumnIndex(unique_ptr<Expression> &expr, idx_t &index) {
	if (expr->GetExpressionType() == ExpressionType::BOUND_REF) {
		index = expr->Cast<BoundReferenceExpression>().index;
	}
	ExpressionIterator::EnumerateChildren(*expr, [&](unique_ptr<Expression> &child) { GetColumnIndex(child, index); });
}

FilterPropagateResult StatisticsPropagator::PropagateTableFilter(ColumnBinding binding, BaseStatistics &stats,
                                                                 TableFilter &filter) {
	if (filter.filter_type != TableFilterType::EXPRESSION_FILTER) {
		return filter.CheckStatistics(stats);
	}
	auto &expr_filter = filter.Cast<ExpressionFilter>();
	idx_t column_index = DConstants::INVALID_INDEX;
	GetColumnIndex(expr_filter.expr, column_index);
	BoundColumnRefExpression column(stats.GetType(), binding);
	auto condition = expr_filter.ToExpression(column);
	auto result = HandleFilter(condition);
	UpdateFilterStatistics(*condition);
	BoundReferenceExpression reference(stats.GetType(), column_index);
	ExpressionFilter::ReplaceExpressionRecursive(condition, reference, ExpressionType::BOUND_COLUMN_REF);
	expr_filter.expr = std::move(condition);
	return result;
}

unique_ptr<NodeStatistics> StatisticsPropagator::PropagateStatistics(LogicalGet &get,
                                                                     unique_ptr<LogicalOperator> &node_ptr) {
	if (get.function.cardinality) {
		node_stats = get.function.cardinality(context, get.bind_data.get());
	}
	if (!get.function.statistics) {
		return std::move(node_stats);
	}
	auto &column_ids = get.GetColumnIds();
	for (idx_t i = 0; i < column_ids.size(); i++) {
		auto stats = get.function.statistics(context, get.bind_data.get(), column_ids[i].GetPrimaryIndex());
		if (stats) {
			statistics_map.insert(std::make_pair(ColumnBinding(get.table_index, i), std::move(stats)));
		}
	}
	// erasing a filter changes the map: walk a copy of its keys
	vector<idx_t> keys;
	for (auto &entry : get.table_filters.filters) {
		keys.push_back(entry.first);
	}
	for (auto key : keys) {
		idx_t position = column_ids.size();
		for (idx_t i = 0; i < column_ids.size(); i++) {
			if (column_ids[i].GetPrimaryIndex() == key) {
				position = i;
				break;
			}
		}
		ColumnBinding binding(get.table_index, position);
		auto entry = statistics_map.find(binding);
		if (entry == statistics_map.end()) {
			continue;
		}
		auto &filter = *get.table_filters.filters[key];
		switch (PropagateTableFilter(binding, *entry->second, filter)) {
		case FilterPropagateResult::FILTER_ALWAYS_TRUE:
			get.table_filters.filters.erase(key);
			break;
		case FilterPropagateResult::FILTER_TRUE_OR_NULL:
			if (IsConstantOrNullFilter(filter) && !CanReplaceConstantOrNull(filter)) {
				break;
			}
			get.table_filters.filters[key] = make_uniq<IsNotNullFilter>();
			break;
		case FilterPropagateResult::FILTER_ALWAYS_FALSE:
		case FilterPropagateResult::FILTER_FALSE_OR_NULL:
			ReplaceWithEmptyResult(node_ptr);
			return EmptyNodeStatistics();
		default:
			UpdateFilterStatistics(*entry->second, filter);
			break;
		}
	}
	return std::move(node_stats);
}

} // namespace vellum
