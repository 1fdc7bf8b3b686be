// The source of a hash aggregate: all threads read the grouping sets one after another, each
// set's table handing its partitions out among them.

#include "vellum/common/helper.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/aggregate/hash_aggregate_sink_state.hpp"
#include "vellum/execution/operator/aggregate/physical_hash_aggregate.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace vellum {

namespace {

class HashAggregateGlobalSourceState : public GlobalSourceState {
public:
	HashAggregateGlobalSourceState(ClientContext &context, const PhysicalHashAggregate &op_p) : op(op_p) {
		for (auto &grouping : op.groupings) {
			radix_states.push_back(grouping.table_data.GetGlobalSourceState(context));
		}
	}

	idx_t MaxThreads() override {
		if (op.groupings.empty()) {
			return 1;
		}
		auto &sink = op.sink_state->Cast<HashAggregateGlobalSinkState>();
		idx_t threads = 0;
		for (idx_t i = 0; i < op.groupings.size(); i++) {
			threads += op.groupings[i].table_data.MaxThreads(*sink.grouping_states[i].table_state);
		}
		return std::max<idx_t>(1, threads);
	}

	const PhysicalHashAggregate &op;
	//! The grouping set that threads read; only grows, written under `lock`.
	std::atomic<idx_t> state_index {0};
	vector<unique_ptr<GlobalSourceState>> radix_states;
};

class HashAggregateLocalSourceState : public LocalSourceState {
public:
	HashAggregateLocalSourceState(ExecutionContext &context, const PhysicalHashAggregate &op) {
		for (auto &grouping : op.groupings) {
			radix_states.push_back(grouping.table_data.GetLocalSourceState(context));
		}
	}

	//! The grouping set this thread reads; unset before the first GetData.
	optional_idx radix_idx;
	vector<unique_ptr<LocalSourceState>> radix_states;
};

} // namespace

unique_ptr<GlobalSourceState> PhysicalHashAggregate::GetGlobalSourceState(ClientContext &context) const {
	return make_uniq<HashAggregateGlobalSourceState>(context, *this);
}

unique_ptr<LocalSourceState> PhysicalHashAggregate::GetLocalSourceState(ExecutionContext &context,
                                                                        GlobalSourceState &gstate) const {
	return make_uniq<HashAggregateLocalSourceState>(context, *this);
}

SourceResultType PhysicalHashAggregate::GetData(ExecutionContext &context, DataChunk &chunk,
                                                OperatorSourceInput &input) const {
	auto &sink_gstate = sink_state->Cast<HashAggregateGlobalSinkState>();
	auto &gstate = input.global_state.Cast<HashAggregateGlobalSourceState>();
	auto &lstate = input.local_state.Cast<HashAggregateLocalSourceState>();
	while (true) {
		if (!lstate.radix_idx.IsValid()) {
			lstate.radix_idx = gstate.state_index.load();
		}
		const auto radix_idx = lstate.radix_idx.GetIndex();
		if (radix_idx >= groupings.size()) {
			break;
		}
		auto &grouping = groupings[radix_idx];
		auto &radix_table = grouping.table_data;
		auto &grouping_gstate = sink_gstate.grouping_states[radix_idx];

		OperatorSourceInput source_input {*gstate.radix_states[radix_idx], *lstate.radix_states[radix_idx],
		                                  input.interrupt_state};
		auto result = radix_table.GetData(context, chunk, *grouping_gstate.table_state, source_input);
		if (result == SourceResultType::BLOCKED) {
			return result;
		}
		if (chunk.RowCount() != 0) {
			return SourceResultType::HAVE_MORE_OUTPUT;
		}

		// this grouping set has no more work for this thread: move on, never back, and catch
		// up with the furthest set any thread has reached
		std::lock_guard<std::mutex> guard(gstate.lock);
		lstate.radix_idx = lstate.radix_idx.GetIndex() + 1;
		if (lstate.radix_idx.GetIndex() > gstate.state_index) {
			gstate.state_index = lstate.radix_idx.GetIndex();
		}
		lstate.radix_idx = gstate.state_index.load();
	}
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

ProgressData PhysicalHashAggregate::GetProgress(ClientContext &context, GlobalSourceState &gstate_p) const {
	auto &sink_gstate = sink_state->Cast<HashAggregateGlobalSinkState>();
	auto &gstate = gstate_p.Cast<HashAggregateGlobalSourceState>();
	ProgressData progress;
	for (idx_t i = 0; i < groupings.size(); i++) {
		progress.Add(groupings[i].table_data.GetProgress(context, *sink_gstate.grouping_states[i].table_state,
		                                                 *gstate.radix_states[i]));
	}
	return progress;
}

} // namespace vellum
