#include "vellum/optimizer/join_order/relation_statistics_helper.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"
#include "vellum/planner/operator/logical_window.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include <algorithm>
#include <cmath>

namespace vellum {

template <class T>
static T &GuardedAt(vector<T> &list, idx_t index) {
	if (index >= list.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", index, list.size());
	}
	return list[index];
}

DistinctCount RelationStatisticsHelper::GetDistinctCount(LogicalGet &get, ClientContext &context,
                                                         idx_t column_index) {
	if (!get.function.statistics) {
		return DistinctCount {0, false};
	}
	auto stats = get.function.statistics(context, get.bind_data.get(), column_index);
	if (!stats) {
		return DistinctCount {0, false};
	}
	return DistinctCount {stats->GetDistinctCount(), true};
}

idx_t RelationStatisticsHelper::InspectTableFilter(idx_t cardinality, idx_t column_index, TableFilter &filter,
                                                   BaseStatistics &statistics) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON: {
		auto &constant_filter = filter.Cast<ConstantFilter>();
		if (constant_filter.comparison_type != ExpressionType::COMPARE_EQUAL) {
			return cardinality;
		}
		auto distinct = statistics.GetDistinctCount();
		if (distinct == 0) {
			return cardinality;
		}
		return (cardinality + distinct - 1) / distinct;
	}
	case TableFilterType::CONJUNCTION_AND: {
		auto result = cardinality;
		for (auto &child : filter.Cast<ConjunctionAndFilter>().child_filters) {
			result = std::min(result, InspectTableFilter(cardinality, column_index, *child, statistics));
		}
		return result;
	}
	default:
		return cardinality;
	}
}

RelationStats RelationStatisticsHelper::ExtractGetStats(LogicalGet &get, ClientContext &context) {
	RelationStats result;
	auto base = get.EstimateCardinality(context);
	std::string name = "some table";
	auto table = get.GetTable();
	if (table) {
		name = table->name;
		result.relation_name = name;
	}
	for (auto &column : get.GetColumnIds()) {
		auto c = column.GetPrimaryIndex();
		auto count = GetDistinctCount(get, context, c);
		if (count.distinct_count > 0) {
			result.distinct_counts.push_back(count);
			result.column_names.push_back(name + "." + GuardedAt(get.names, c));
		} else {
			result.distinct_counts.push_back(DistinctCount {base, false});
			result.column_names.push_back(get.GetName() + "." + (c < get.names.size() ? get.names[c] : "column"));
		}
	}
	idx_t cardinality = base;
	if (get.table_filters.HasFilters()) {
		bool has_non_optional = false;
		unique_ptr<BaseStatistics> statistics;
		for (auto &entry : get.table_filters.filters) {
			if (get.bind_data && get.function.statistics) {
				statistics = get.function.statistics(context, get.bind_data.get(), entry.first);
			}
			if (statistics) {
				cardinality = std::min(cardinality, InspectTableFilter(base, entry.first, *entry.second, *statistics));
			}
			if (entry.second->filter_type != TableFilterType::OPTIONAL_FILTER) {
				has_non_optional = true;
			}
		}
		if (cardinality == base && has_non_optional) {
			cardinality = std::max<idx_t>(static_cast<idx_t>(static_cast<double>(base) * DEFAULT_SELECTIVITY), 1);
		}
		if (base == 0) {
			cardinality = 0;
		}
	}
	result.cardinality = cardinality;
	result.initialized = true;
	get.SetEstimatedCardinality(cardinality);
	return result;
}

RelationStats RelationStatisticsHelper::ExtractAggregationStats(LogicalAggregate &aggregate,
                                                                RelationStats &child_stats) {
	RelationStats result;
	result.cardinality = child_stats.cardinality;
	result.distinct_counts = child_stats.distinct_counts;
	vector<double> best;
	for (auto &grouping_set : aggregate.grouping_sets) {
		vector<double> counts;
		for (auto index : grouping_set) {
			auto &group = GuardedAt(aggregate.groups, index);
			if (!group) {
				throw InternalException("Attempted to dereference unique_ptr that is NULL!");
			}
			if (group->GetExpressionClass() != ExpressionClass::BOUND_COLUMN_REF) {
				continue;
			}
			auto column = group->Cast<BoundColumnRefExpression>().binding.column_index;
			if (column >= child_stats.distinct_counts.size()) {
				continue;
			}
			auto count = child_stats.distinct_counts[column].distinct_count;
			counts.push_back(count == 0 ? 1.0 : static_cast<double>(count));
		}
		if (counts.size() > best.size()) {
			best = std::move(counts);
		}
	}
	auto child_cardinality = static_cast<double>(child_stats.cardinality);
	double estimate;
	if (best.empty()) {
		estimate = child_cardinality * 0.5;
	} else {
		double product = 1;
		for (auto count : best) {
			product *= count;
		}
		// columns grouped together are rarely independent: damp their product
		product *= std::pow(0.95, static_cast<double>(best.size() - 1));
		auto fraction_seen = 1 - std::exp(-child_cardinality / product);
		estimate = fraction_seen != 0 ? std::min(product * fraction_seen, child_cardinality) : child_cardinality;
	}
	result.cardinality = aggregate.groups.empty() ? 1 : static_cast<idx_t>(estimate);
	result.column_names = child_stats.column_names;
	auto bindings = aggregate.GetColumnBindings();
	for (idx_t i = 0; i < bindings.size(); i++) {
		if (bindings[i].table_index == aggregate.group_index && i < best.size()) {
			result.distinct_counts.push_back(DistinctCount {static_cast<idx_t>(best[i]), true});
		} else {
			result.distinct_counts.push_back(DistinctCount {child_stats.cardinality, false});
		}
		result.column_names.push_back("aggregate");
	}
	result.initialized = true;
	return result;
}

ChildColumnBinding GetChildColumnBinding(Expression &expression) {
	ChildColumnBinding result;
	switch (expression.GetExpressionClass()) {
	case ExpressionClass::BOUND_COLUMN_REF:
		result.found = true;
		result.binding = expression.Cast<BoundColumnRefExpression>().binding;
		return result;
	case ExpressionClass::BOUND_CONSTANT:
	case ExpressionClass::BOUND_DEFAULT:
	case ExpressionClass::BOUND_PARAMETER:
	case ExpressionClass::BOUND_REF:
	case ExpressionClass::BOUND_LAMBDA_REF:
		result.found = true;
		result.constant = true;
		return result;
	case ExpressionClass::BOUND_FUNCTION:
		if (expression.Cast<BoundFunctionExpression>().children.empty()) {
			result.found = true;
			result.constant = true;
			return result;
		}
		break;
	default:
		break;
	}
	ExpressionIterator::EnumerateChildren(expression, [&](Expression &child) {
		auto child_result = GetChildColumnBinding(child);
		if (child_result.found) {
			result = child_result;
		}
	});
	return result;
}

RelationStats RelationStatisticsHelper::ExtractProjectionStats(LogicalProjection &projection,
                                                               RelationStats &child_stats) {
	RelationStats result;
	result.cardinality = child_stats.cardinality;
	result.relation_name = projection.GetName();
	for (auto &expr : projection.expressions) {
		if (!expr) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		result.column_names.push_back(expr->GetName());
		auto child = GetChildColumnBinding(*expr);
		if (child.constant) {
			result.distinct_counts.push_back(DistinctCount {1, true});
		} else if (child.binding.column_index < child_stats.distinct_counts.size()) {
			result.distinct_counts.push_back(child_stats.distinct_counts[child.binding.column_index]);
		} else if (expr->ToString() == "count_star()") {
			result.distinct_counts.push_back(DistinctCount {1, true});
		} else {
			result.distinct_counts.push_back(DistinctCount {child_stats.cardinality, false});
		}
	}
	result.initialized = true;
	return result;
}

RelationStats RelationStatisticsHelper::ExtractWindowStats(LogicalWindow &window, RelationStats &child_stats) {
	RelationStats result;
	result.cardinality = child_stats.cardinality;
	result.distinct_counts = child_stats.distinct_counts;
	result.column_names = child_stats.column_names;
	auto binding_count = window.GetColumnBindings().size();
	for (idx_t i = child_stats.distinct_counts.size(); i < binding_count; i++) {
		result.distinct_counts.push_back(DistinctCount {child_stats.cardinality, false});
		result.column_names.push_back("window");
	}
	result.initialized = true;
	return result;
}

RelationStats RelationStatisticsHelper::ExtractDummyScanStats(LogicalDummyScan &scan, ClientContext &context) {
	RelationStats result;
	result.cardinality = scan.EstimateCardinality(context);
	for (idx_t i = 0; i < scan.GetColumnBindings().size(); i++) {
		result.distinct_counts.push_back(DistinctCount {result.cardinality, false});
		result.column_names.push_back("dummy_scan_column");
	}
	result.relation_name = "dummy scan";
	result.initialized = true;
	return result;
}

RelationStats RelationStatisticsHelper::ExtractExpressionGetStats(LogicalExpressionGet &get,
                                                                  ClientContext &context) {
	RelationStats result;
	result.cardinality = get.EstimateCardinality(context);
	for (idx_t i = 0; i < get.GetColumnBindings().size(); i++) {
		result.distinct_counts.push_back(DistinctCount {result.cardinality, false});
		result.column_names.push_back("expression_get_column");
	}
	result.relation_name = "expression_get";
	result.initialized = true;
	return result;
}

RelationStats RelationStatisticsHelper::ExtractEmptyResultStats(LogicalEmptyResult &empty) {
	RelationStats result;
	for (idx_t i = 0; i < empty.GetColumnBindings().size(); i++) {
		result.distinct_counts.push_back(DistinctCount {0, false});
		result.column_names.push_back("empty_result_column");
	}
	result.initialized = true;
	return result;
}

RelationStats RelationStatisticsHelper::CombineStatsOfReorderableOperator(vector<ColumnBinding> &bindings,
                                                                          vector<RelationStats> relation_stats) {
	RelationStats result;
	idx_t max_cardinality = 0;
	for (auto &stats : relation_stats) {
		for (idx_t i = 0; i < stats.distinct_counts.size(); i++) {
			result.distinct_counts.push_back(stats.distinct_counts[i]);
			result.column_names.push_back(GuardedAt(stats.column_names, i));
		}
		result.relation_name += "joined with " + stats.relation_name;
		max_cardinality = std::max(max_cardinality, stats.cardinality);
	}
	result.cardinality = max_cardinality;
	result.initialized = true;
	return result;
}

RelationStats RelationStatisticsHelper::CombineStatsOfNonReorderableOperator(LogicalOperator &op,
                                                                             vector<RelationStats> child_stats) {
	auto &left_stats = GuardedAt(child_stats, 0);
	auto &right_stats = GuardedAt(child_stats, 1);
	idx_t left = left_stats.initialized ? left_stats.cardinality : 0;
	idx_t right = right_stats.initialized ? right_stats.cardinality : 0;
	RelationStats result;
	result.cardinality = std::max(left, right);
	switch (op.type) {
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
		switch (op.Cast<LogicalComparisonJoin>().join_type) {
		case JoinType::SEMI:
		case JoinType::ANTI:
		case JoinType::MARK:
		case JoinType::SINGLE:
			result.cardinality = left;
			break;
		case JoinType::RIGHT_SEMI:
		case JoinType::RIGHT_ANTI:
			result.cardinality = right;
			break;
		default:
			break;
		}
		break;
	case LogicalOperatorType::LOGICAL_UNION:
		if (op.Cast<LogicalSetOperation>().setop_all) {
			result.cardinality = left + right;
		}
		break;
	case LogicalOperatorType::LOGICAL_EXCEPT:
		result.cardinality = left;
		break;
	case LogicalOperatorType::LOGICAL_INTERSECT:
		result.cardinality = std::min(left, right);
		break;
	default:
		break;
	}
	result.filter_selectivity = 1.0;
	result.relation_name = left_stats.relation_name + " joined with " + right_stats.relation_name;
	for (auto &stats : child_stats) {
		if (!stats.initialized) {
			continue;
		}
		result.distinct_counts.insert(result.distinct_counts.end(), stats.distinct_counts.begin(),
		                              stats.distinct_counts.end());
		result.column_names.insert(result.column_names.end(), stats.column_names.begin(), stats.column_names.end());
	}
	result.initialized = true;
	return result;
}

void RelationStatisticsHelper::CopyRelationStats(RelationStats &to, const RelationStats &from) {
	auto selectivity = to.filter_selectivity;
	to = from;
	to.filter_selectivity = selectivity;
}

void ModifyStatsIfLimit(optional_ptr<LogicalOperator> limit, RelationStats &stats) {
	if (!limit) {
		return;
	}
	auto &limit_op = limit->Cast<LogicalLimit>();
	if (limit_op.limit_val.Type() == LimitNodeType::CONSTANT_VALUE) {
		stats.cardinality = std::min(stats.cardinality, limit_op.limit_val.GetConstantValue());
	}
}

} // namespace vellum
