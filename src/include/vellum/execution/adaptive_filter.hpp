#pragma once

#include "vellum/common/random_engine.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <chrono>

namespace vellum {

class TableFilterSet;

//! The start of one timed evaluation; the clock's zero point when it is not timed.
struct AdaptiveFilterState {
	std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds> start_time;
};

//! The evaluation order of a set of filters, improved by trial while a query runs: after a
//! warm-up it measures a baseline window, swaps a random pair of neighbours, measures a trial
//! window and keeps the swap when it was faster.
//!
//! Only the form over table filters exists so far, with the filters in key order as the
//! initial order (the cost heuristics of the optimizer complete it), and without the form over
//! conjunction expressions. Belongs to one scanning thread.
class AdaptiveFilter {
public:
	explicit AdaptiveFilter(const TableFilterSet &filters);

	//! Position i holds the index of the filter evaluated i-th.
	vector<idx_t> permutation;

public:
	AdaptiveFilterState BeginFilter() const;
	void EndFilter(AdaptiveFilterState state);
	//! Records one evaluation of `duration` seconds.
	void AdaptRuntimeStatistics(double duration);

private:
	bool permutations_disabled = false;
	idx_t run_count = 0;
	idx_t swap_index = 0;
	idx_t random_limit = 0;
	idx_t trial_runs = 10;
	idx_t baseline_runs = 20;
	double runtime_total = 0;
	double baseline_mean = 0;
	bool observing = false;
	bool warming_up = true;
	vector<idx_t> swap_chance;
	RandomEngine generator;
};

} // namespace vellum
