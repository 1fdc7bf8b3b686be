#pragma once

#include "vellum/common/random_engine.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <chrono>

namespace vellum {

class Expression;
class TableFilterSet;

//! The start of one timed evaluation; the clock's zero point when it is not timed.
struct AdaptiveFilterState {
	std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds> start_time;
};

//! The run-time evaluation order of the children of an AND or OR, or of the table filters of a
//! scan. The order never changes which rows pass, only the work: each child after the first
//! sees only the rows still undecided. After five warm-up evaluations the filter measures the
//! mean time over a baseline window of 20 evaluations, swaps one random pair of neighbours,
//! measures a trial window of 10 and keeps the swap only when the trial was strictly faster;
//! a pair whose trials fail is tried with a halving chance.
//!
//! Owned by one conjunction state or scan state and used by one thread at a time; its random
//! engine is its own. Nothing is allocated after construction.
class AdaptiveFilter {
public:
	//! From a conjunction: children in written order. Adaptation is off for good when some
	//! child can raise an error, so that such a child only ever sees the rows the earlier
	//! children left. InternalException "Failed to cast expression to type - expression type
	//! mismatch" for any other expression.
	explicit AdaptiveFilter(const Expression &expr);
	//! From the filters of a scan, in the order of their heuristic cost; always adaptive.
	explicit AdaptiveFilter(const TableFilterSet &filters);

	//! Position i holds the index of the child evaluated i-th.
	vector<idx_t> permutation;

public:
	//! The current clock time, or the empty state when adaptation is off (one child or fewer,
	//! or disabled); the clock is then not read.
	AdaptiveFilterState BeginFilter() const;
	//! Records the time since `state` as one evaluation; nothing when adaptation is off.
	void EndFilter(AdaptiveFilterState state);
	//! Records one evaluation of `duration` seconds and moves the windows on.
	void AdaptRuntimeStatistics(double duration);

	bool PermutationsDisabled() const { return permutations_disabled; }
	//! The chance in percent that a draw landing on pair (i, i + 1) makes its trial swap.
	const vector<idx_t> &SwapChances() const { return swap_chance; }
	//! Whether a trial swap is being measured.
	bool IsObserving() const { return observing; }

private:
	//! The n - 1 chances of 100 and the draw limit for n entries of `permutation`.
	void InitializeSwapChances();

	bool permutations_disabled = false;
	idx_t run_count = 0;
	//! First position of the pair last swapped on trial.
	idx_t swap_index = 0;
	//! Exclusive upper bound of the draw: 100 x (n - 1).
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
