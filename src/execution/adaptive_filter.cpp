#include "vellum/execution/adaptive_filter.hpp"

#include "vellum/common/numeric_cast.hpp"
#include "vellum/optimizer/expression_heuristics.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include <utility>

namespace vellum {

namespace {

constexpr idx_t WARM_UP_RUNS = 5;
constexpr idx_t FULL_CHANCE = 100;

} // namespace

AdaptiveFilter::AdaptiveFilter(const Expression &expr) : generator(-1) {
	auto &conjunction = expr.Cast<BoundConjunctionExpression>();
	for (idx_t i = 0; i < conjunction.children.size(); i++) {
		permutation.push_back(i);
		if (conjunction.children[i]->CanThrow()) {
			permutations_disabled = true;
		}
	}
	InitializeSwapChances();
}

AdaptiveFilter::AdaptiveFilter(const TableFilterSet &filters)
    : permutation(ExpressionHeuristics::GetInitialOrder(filters)), generator(-1) {
	InitializeSwapChances();
}

void AdaptiveFilter::InitializeSwapChances() {
	if (permutation.size() > 1) {
		swap_chance.assign(permutation.size() - 1, FULL_CHANCE);
		random_limit = FULL_CHANCE * (permutation.size() - 1);
	}
}

AdaptiveFilterState AdaptiveFilter::BeginFilter() const {
	AdaptiveFilterState state;
	if (permutation.size() <= 1 || permutations_disabled) {
		return state;
	}
	state.start_time = std::chrono::system_clock::now();
	return state;
}

void AdaptiveFilter::EndFilter(AdaptiveFilterState state) {
	if (permutation.size() <= 1 || permutations_disabled) {
		return;
	}
	auto end_time = std::chrono::system_clock::now();
	auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(end_time - state.start_time).count();
	AdaptRuntimeStatistics(static_cast<double>(nanoseconds) / 1000000000.0);
}

void AdaptiveFilter::AdaptRuntimeStatistics(double duration) {
	if (permutation.size() <= 1) {
		// nothing to reorder
		return;
	}
	run_count++;
	runtime_total += duration;
	if (warming_up) {
		// the first evaluations pay for caches and allocations; they are not measured
		if (run_count == WARM_UP_RUNS) {
			run_count = 0;
			runtime_total = 0;
			observing = false;
			warming_up = false;
		}
		return;
	}
	if (observing) {
		if (run_count != trial_runs) {
			return;
		}
		// a trial is judged against the baseline window measured just before it
		double mean = runtime_total / static_cast<double>(run_count);
		if (baseline_mean - mean <= 0) {
			std::swap(permutation[swap_index], permutation[swap_index + 1]);
			if (swap_chance[swap_index] > 1) {
				swap_chance[swap_index] /= 2;
			}
		} else {
			swap_chance[swap_index] = FULL_CHANCE;
		}
		observing = false;
		run_count = 0;
		runtime_total = 0;
		return;
	}
	if (run_count != baseline_runs) {
		return;
	}
	baseline_mean = runtime_total / static_cast<double>(run_count);
	auto draw = generator.NextRandomInteger(1, NumericCast<uint32_t>(random_limit));
	swap_index = draw / FULL_CHANCE;
	auto chance = draw % FULL_CHANCE;
	if (chance < swap_chance[swap_index]) {
		std::swap(permutation[swap_index], permutation[swap_index + 1]);
		observing = true;
	}
	run_count = 0;
	runtime_total = 0;
}

} // namespace vellum
