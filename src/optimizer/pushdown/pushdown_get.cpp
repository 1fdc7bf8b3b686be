#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_get.hpp"

namespace vellum {

unique_ptr<LogicalOperator> FilterPushdown::PushdownGet(unique_ptr<LogicalOperator> op) {
	auto &get = op->Cast<LogicalGet>();
	if (get.function.pushdown_complex_filter || get.function.filter_pushdown) {
		// a pushed filter is fixed in the plan: a prepared statement must be bound again when
		// its parameter values change
		for (auto &filter : filters) {
			if (filter->filter->HasParameter()) {
				BoundParameterExpression::InvalidateRecursive(*filter->filter);
			}
		}
	}
	if (get.function.pushdown_complex_filter) {
		vector<unique_ptr<Expression>> expressions;
		for (auto &filter : filters) {
			expressions.push_back(std::move(filter->filter));
		}
		filters.clear();
		get.function.pushdown_complex_filter(optimizer.GetContext(), get, get.bind_data.get(), expressions);
		if (expressions.empty()) {
			return op;
		}
		for (auto &expr : expressions) {
			auto filter = make_uniq<Filter>(std::move(expr));
			filter->ExtractBindings();
			filters.push_back(std::move(filter));
		}
	}
	if (get.table_filters.HasFilters() || !get.function.filter_pushdown) {
		return FinishPushdown(std::move(op));
	}
	if (PushFilters() == FilterOutcome::NEVER_TRUE) {
		return make_uniq<LogicalEmptyResult>(std::move(op));
	}
	vector<FilterPushdownResult> results;
	get.table_filters = combiner.GenerateTableScanFilters(get.GetColumnIds(), results);
	GenerateFilters();
	while (results.size() < filters.size()) {
		results.push_back(FilterPushdownResult::NOT_PUSHED);
	}
	idx_t i = 0;
	while (i < filters.size()) {
		auto &expr = *filters[i]->filter;
		if (results[i] != FilterPushdownResult::NOT_PUSHED || expr.IsVolatile() || expr.CanThrow()) {
			i++;
			continue;
		}
		if (combiner.TryPushdownGenericExpression(get, expr) == FilterPushdownResult::PUSHED_FULLY) {
			filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
			results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		i++;
	}
	return FinishPushdown(std::move(op));
}

} // namespace vellum
