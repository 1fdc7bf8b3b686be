#include "vellum/execution/adaptive_filter.hpp"

#include "vellum/common/numeric_cast.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

AdaptiveFilter::AdaptiveFilter(const TableFilterSet &filters) : generator(-1) {
	for (idx_t i = 0; i < filters.filters.size(); i++) {
		permutation.push_back(i);
		if (i + 1 < filters.filters.size()) {
			swap_chance.push_back(100);
		}
	}
	random_limit = permutation.empty() ? 0 : 100 * (permutation.size() - 1);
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
	auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(end_time - state.start_time).count();
	AdaptRuntimeStatistics(static_cast<double>(nanos) / 1000000000.0);
}

void AdaptiveFilter::AdaptRuntimeStatistics(double duration) {
	run_count++;
	runtime_total += duration;
	if (warming_up) {
		// The first evaluations pay for caches and allocation; they are not measured.
		if (run_count == 5) {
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
		double mean = runtime_total / static_cast<double>(run_count);
		if (baseline_mean - mean <= 0) {
			std::swap(permutation[swap_index], permutation[swap_index + 1]);
			if (swap_chance[swap_index] > 1) {
				swap_chance[swap_index] /= 2;
			}
		} else {
			swap_chance[swap_index] = 100;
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
	auto limit = NumericCast<uint32_t>(random_limit);
	auto draw = generator.NextRandomInteger(1, limit);
	swap_index = draw / 100;
	auto chance = draw % 100;
	if (chance < swap_chance[swap_index]) {
		std::swap(permutation[swap_index], permutation[swap_index + 1]);
		observing = true;
	}
	run_count = 0;
	runtime_total = 0;
}

} // namespace vellum
