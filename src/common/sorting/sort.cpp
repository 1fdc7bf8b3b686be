// The sort engine: binary sort keys in fixed-width records, per-thread runs sorted on combine,
// merged and read back in parallel by merge partition.

#include "vellum/common/sorting/sort.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/sorting/sort_key.hpp"
#include "vellum/common/sorting/sorted_run.hpp"
#include "vellum/common/sorting/sorted_run_merger.hpp"
#include "vellum/common/sorting/sorted_run_merger_state.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/function/scalar/sort_key_binding.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parallel/task_scheduler.hpp"

#include <algorithm>
#include <numeric>

namespace vellum {

namespace {

//! Large enough that a partition's merge outweighs claiming it, small enough to spread
//! the merge over all threads.
constexpr idx_t MAX_MERGE_PARTITION_SIZE = 122880;

//! ORDER BY without a direction sorts ascending; without a NULL placement NULLs come last.
OrderModifiers ResolveModifiers(const BoundOrderByNode &order) {
	auto direction = order.type == OrderType::DESCENDING ? OrderType::DESCENDING : OrderType::ASCENDING;
	auto nulls =
	    order.null_order == OrderByNullType::NULLS_FIRST ? OrderByNullType::NULLS_FIRST : OrderByNullType::NULLS_LAST;
	return OrderModifiers(direction, nulls);
}

//! Writes the payload addresses of records [start, start + count) into locations.
struct CollectPayload {
	const_data_ptr_t records;
	//! First record, relative to records.
	idx_t start;
	idx_t count;
	data_ptr_t *locations;

	template <SortKeyType TYPE>
	void Run() {
		auto keys = reinterpret_cast<const SortKey<TYPE> *>(records) + start;
		for (idx_t i = 0; i < count; i++) {
			locations[i] = keys[i].GetPayload();
		}
	}
};

} // namespace

SortGlobalSinkState::SortGlobalSinkState(ClientContext &context)
    : thread_count(static_cast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads())) {}

SortGlobalSinkState::~SortGlobalSinkState() = default;

void SortGlobalSinkState::AddSortedRun(unique_ptr<SortedRun> run) {
	auto count = run->Count();
	std::lock_guard<std::mutex> guard(lock);
	runs.push_back(std::move(run));
	sunk_rows += count;
}

SortLocalSinkState::SortLocalSinkState(ClientContext &context, const vector<unique_ptr<Expression>> &key_expressions)
    : key_executor(context, key_expressions) {}

SortLocalSinkState::~SortLocalSinkState() = default;

SortGlobalSourceState::SortGlobalSourceState(ClientContext &context, SortGlobalSinkState &sink) : sink(sink) {
	if (sink.runs.empty()) {
		return;
	}
	merger = make_uniq<SortedRunMerger>(std::move(sink.runs), sink.partition_size);
	sink.runs.clear();
	merge_state = make_uniq<SortedRunMergerGlobalState>(*merger);
	chunks_per_partition = (sink.partition_size + DEFAULT_VECTOR_CAPACITY - 1) / DEFAULT_VECTOR_CAPACITY;
}

SortGlobalSourceState::~SortGlobalSourceState() = default;

idx_t SortGlobalSourceState::MaxThreads() {
	if (!merge_state || merge_state->num_partitions == 0) {
		return 1;
	}
	return merge_state->num_partitions;
}

SortLocalSourceState::SortLocalSourceState() : payload_locations(LogicalType::POINTER) {}

SortLocalSourceState::~SortLocalSourceState() = default;

Sort::Sort(ClientContext &context, const vector<BoundOrderByNode> &orders, const vector<LogicalType> &input_types,
           vector<idx_t> projection_map, bool is_index_sort)
    : is_index_sort(is_index_sort) {
	if (orders.empty()) {
		throw InternalException("Sort needs at least one ORDER BY key");
	}
	for (auto &order : orders) {
		key_expressions.push_back(order.expression->Copy());
		modifiers.push_back(ResolveModifiers(order));
		key_input_types.push_back(order.expression->return_type);
	}
	key_type = sort_key::SortKeyFitsBigint(key_input_types) ? LogicalType::BIGINT : LogicalType::BLOB;
	if (projection_map.empty()) {
		projection_map.resize(input_types.size());
		std::iota(projection_map.begin(), projection_map.end(), idx_t(0));
	}
	// every output column travels as payload, in output order
	vector<LogicalType> payload_types;
	for (auto column : projection_map) {
		if (column >= input_types.size()) {
			throw InternalException("Sort: projection of column %llu of %llu", column, input_types.size());
		}
		output_types.push_back(input_types[column]);
		payload_types.push_back(input_types[column]);
		input_projection_map.push_back(column);
	}
	payload_layout = make_shared_ptr<TupleDataLayout>();
	payload_layout->Initialize(payload_types, TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	key_layout = make_shared_ptr<TupleDataLayout>();
	key_layout->Initialize(orders, key_type, !payload_types.empty());
}

Sort::~Sort() = default;

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
unique_ptr<SortGlobalSinkState> Sort::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<SortGlobalSinkState>(context);
}

unique_ptr<SortLocalSinkState> Sort::GetLocalSinkState(ExecutionContext &context) const {
	auto state = make_uniq<SortLocalSinkState>(context.client, key_expressions);
	auto &allocator = Allocator::Get(context.client);
	state->key_input.Initialize(allocator, key_input_types);
	state->key_chunk.Initialize(allocator, vector<LogicalType>{key_type});
	state->payload_chunk.InitializeEmpty(payload_layout->GetTypes());
	return state;
}

SinkResultType Sort::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &state = input.local_state.Cast<SortLocalSinkState>();
	if (chunk.RowCount() == 0) {
		return SinkResultType::NEED_MORE_INPUT;
	}
	if (!state.run) {
		state.run = make_uniq<SortedRun>(context.client, key_layout, payload_layout);
	}
	state.key_input.Reset();
	state.key_executor.Execute(chunk, state.key_input);
	state.key_chunk.Reset();
	CreateSortKeyHelpers::CreateSortKey(state.key_input, modifiers, state.key_chunk.columns[0]);
	state.key_chunk.SetRowCount(chunk.RowCount());
	for (idx_t i = 0; i < input_projection_map.size(); i++) {
		state.payload_chunk.columns[i].Reference(chunk.columns[input_projection_map[i]]);
	}
	state.payload_chunk.SetRowCount(chunk.RowCount());
	state.run->Sink(state.key_chunk, state.payload_chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType Sort::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<SortGlobalSinkState>();
	auto &state = input.local_state.Cast<SortLocalSinkState>();
	if (!state.run || state.run->Count() == 0) {
		return SinkCombineResultType::FINISHED;
	}
	// each thread sorts its own run, outside the lock
	state.run->Finalize();
	gstate.AddSortedRun(std::move(state.run));
	return SinkCombineResultType::FINISHED;
}

SinkFinalizeType Sort::Finalize(ClientContext &context, OperatorSinkFinalizeInput &input) const {
	auto &gstate = input.global_state.Cast<SortGlobalSinkState>();
	gstate.total_rows = gstate.sunk_rows.load();
	if (gstate.thread_count <= 1 || ClientConfig::GetConfig(context).verify_parallelism) {
		gstate.partition_size = DEFAULT_VECTOR_CAPACITY;
	} else {
		gstate.partition_size = std::max<idx_t>(1, std::min(gstate.total_rows, MAX_MERGE_PARTITION_SIZE));
	}
	return gstate.runs.empty() ? SinkFinalizeType::NO_OUTPUT_POSSIBLE : SinkFinalizeType::READY;
}

ProgressData Sort::GetSinkProgress(ClientContext &context, GlobalSinkState &gstate_p, ProgressData input) const {
	auto &gstate = gstate_p.Cast<SortGlobalSinkState>();
	input.done = input.done * 0.5 + static_cast<double>(gstate.sunk_rows.load()) * 0.5;
	return input;
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<SortGlobalSourceState> Sort::GetGlobalSourceState(ClientContext &context, GlobalSinkState &gstate) const {
	return make_uniq<SortGlobalSourceState>(context, gstate.Cast<SortGlobalSinkState>());
}

unique_ptr<SortLocalSourceState> Sort::GetLocalSourceState(ExecutionContext &context, GlobalSourceState &gstate) const {
	auto state = make_uniq<SortLocalSourceState>();
	TupleDataCollection::InitializeChunkState(state->gather_state, payload_layout->GetTypes());
	return state;
}

SourceResultType Sort::GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const {
	auto &gstate = input.global_state.Cast<SortGlobalSourceState>();
	auto &lstate = input.local_state.Cast<SortLocalSourceState>();
	if (!gstate.merger) {
		return SourceResultType::FINISHED;
	}
	auto &merger = *gstate.merger;
	if (!lstate.merge_state) {
		lstate.merge_state = make_uniq<SortedRunMergerLocalState>(*gstate.merge_state);
	}
	auto &merge = *lstate.merge_state;
	while (merge.merged_partition_index >= merge.merged_partition_count) {
		if (!merge.MergeNextPartition(*gstate.merge_state)) {
			return SourceResultType::FINISHED;
		}
	}
	const auto chunk_in_partition = merge.merged_partition_index / DEFAULT_VECTOR_CAPACITY;
	const auto start = merge.merged_partition_index;
	const auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, merge.merged_partition_count - start);
	merge.merged_partition_index += count;
	if (!input_projection_map.empty()) {
		CollectPayload op{merge.MergedRecords(), start, count,
		                  FlatVector::GetData<data_ptr_t>(lstate.payload_locations)};
		SortKeyDispatch(merger.GetSortKeyType(), op);
		// every run shares one payload layout, so any run's collection gathers any run's rows
		auto &payload = merger.Runs()[0]->PayloadData();
		auto &sel = *FlatVector::IncrementalSelectionVector();
		payload.Gather(lstate.payload_locations, sel, count, chunk, sel, lstate.gather_state.cached_cast_vectors);
	}
	chunk.SetRowCount(count);
	lstate.batch_index = merge.partition_idx.GetIndex() * gstate.chunks_per_partition + chunk_in_partition;
	gstate.rows_read += count;
	return SourceResultType::HAVE_MORE_OUTPUT;
}

OperatorPartitionData Sort::GetPartitionData(ExecutionContext &context, DataChunk &chunk, GlobalSourceState &gstate,
                                             LocalSourceState &lstate,
                                             const OperatorPartitionInfo &partition_info) const {
	return OperatorPartitionData(lstate.Cast<SortLocalSourceState>().batch_index);
}

ProgressData Sort::GetProgress(ClientContext &context, GlobalSourceState &gstate_p) const {
	auto &gstate = gstate_p.Cast<SortGlobalSourceState>();
	ProgressData result;
	result.done = static_cast<double>(gstate.rows_read.load());
	result.total = static_cast<double>(gstate.merger ? gstate.merger->Count() : 0);
	return result;
}

} // namespace vellum
