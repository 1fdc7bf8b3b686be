#include "vellum/optimizer/expression_heuristics.hpp"

#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/struct_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include <algorithm>

namespace vellum {

idx_t ExpressionHeuristics::ExpressionCost(PhysicalType type, idx_t multiplier) {
	switch (type) {
	case PhysicalType::VARCHAR:
		return 5 * multiplier;
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
		return 2 * multiplier;
	default:
		return multiplier;
	}
}

idx_t ExpressionHeuristics::Cost(const TableFilter &filter) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON:
		return ExpressionCost(filter.Cast<ConstantFilter>().constant.type().InternalType(), 1);
	case TableFilterType::IS_NULL:
	case TableFilterType::IS_NOT_NULL:
		return 5;
	case TableFilterType::CONJUNCTION_OR:
	case TableFilterType::CONJUNCTION_AND: {
		idx_t cost = 5;
		for (auto &child : static_cast<const ConjunctionFilter &>(filter).child_filters) {
			cost += Cost(*child);
		}
		return cost;
	}
	case TableFilterType::STRUCT_EXTRACT:
		return Cost(*filter.Cast<StructFilter>().child_filter);
	case TableFilterType::OPTIONAL_FILTER:
	case TableFilterType::DYNAMIC_FILTER:
		return 0;
	default:
		// IN lists and arbitrary expressions
		return 1000;
	}
}

vector<idx_t> ExpressionHeuristics::GetInitialOrder(const TableFilterSet &table_filters) {
	struct FilterCost {
		idx_t position;
		idx_t cost;
	};
	vector<FilterCost> costs;
	costs.reserve(table_filters.filters.size());
	for (auto &entry : table_filters.filters) {
		costs.push_back(FilterCost{costs.size(), Cost(*entry.second)});
	}
	// stable, so that filters of equal cost keep their column order
	std::stable_sort(costs.begin(), costs.end(),
	                 [](const FilterCost &left, const FilterCost &right) { return left.cost < right.cost; });
	vector<idx_t> result;
	result.reserve(costs.size());
	for (auto &entry : costs) {
		result.push_back(entry.position);
	}
	return result;
}

} // namespace vellum
