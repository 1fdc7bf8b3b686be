#pragma once

#include "vellum/common/enums/tuple_data_pin_properties.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/execution/progress_data.hpp"

#include <atomic>
#include <set>

namespace vellum {

class ArenaAllocator;
class ClientContext;
class ExecutionContext;
class GroupedAggregateData;
class GroupedAggregateHashTable;
class PartitionedTupleData;
class RadixHTGlobalSinkState;
class RadixHTLocalSinkState;
class TemporaryMemoryState;
class TupleDataCollection;

//! The stage of one radix partition on the source side.
enum class AggregatePartitionState : uint8_t { FINALIZE_PENDING = 0, FINALIZE_RUNNING = 1, SCAN_READY = 2 };

//! The rows of one radix partition of a grouped aggregation, created by Finalize and worked
//! on by the source: the first thread to take it re-aggregates it, then it is scanned.
//! The partition lock (of the blockable-task base) guards state and data.
class AggregatePartition : public StateWithBlockableTasks {
public:
	explicit AggregatePartition(unique_ptr<TupleDataCollection> data);
	~AggregatePartition();

	AggregatePartitionState state;
	unique_ptr<TupleDataCollection> data;
	std::atomic<double> progress;
};

//! The radix-bit configuration of one grouped aggregation: the bits only ever grow, and are
//! frozen by the first combine.
class RadixHTConfig {
public:
	explicit RadixHTConfig(RadixHTGlobalSinkState &sink);

	idx_t GetRadixBits() const { return sink_radix_bits; }
	idx_t GetMaximumSinkRadixBits() const { return maximum_sink_radix_bits; }
	static idx_t GetExternalRadixBits() { return 8; }
	//! Raises the radix bits, at most to the maximum sink radix bits.
	void SetRadixBits(idx_t radix_bits);
	//! Raises the radix bits to the external radix bits and marks the aggregation external;
	//! returns whether it is external now (false once combining has started).
	bool SetRadixBitsToExternal();

	static idx_t InitialSinkRadixBits(idx_t thread_count);
	static idx_t MaximumSinkRadixBits(idx_t thread_count, idx_t row_width);
	static idx_t SinkCapacity(idx_t thread_count);

private:
	void SetRadixBitsInternal(idx_t radix_bits, bool external);

public:
	RadixHTGlobalSinkState &sink;
	const idx_t thread_count;
	const idx_t row_width;
	const idx_t sink_capacity;

private:
	std::atomic<idx_t> sink_radix_bits;
	const idx_t maximum_sink_radix_bits;
};

//! Runs one grouping set of a grouped aggregation in parallel and out of core: every thread
//! aggregates into its own GroupedAggregateHashTable whose rows are already radix
//! partitioned; full pointer tables are abandoned or grown; under memory pressure the
//! aggregation turns external and threads move their rows into spill collections; combine
//! merges all rows partition by partition, and finalize makes one AggregatePartition of each.
//!
//! The object itself is immutable after construction; all mutable state lives in the sink
//! states it creates, so any thread may call it with its own local state.
class RadixPartitionedHashTable {
public:
	RadixPartitionedHashTable(const std::set<idx_t> &grouping_set, const GroupedAggregateData &aggregate_data,
	                          TupleDataValidityType validity_type = TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	~RadixPartitionedHashTable();

	const TupleDataLayout &GetLayout() const { return *layout; }
	shared_ptr<TupleDataLayout> GetLayoutPtr() const { return layout; }

	unique_ptr<GroupedAggregateHashTable> CreateHT(ClientContext &context, idx_t capacity, idx_t radix_bits) const;

	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const;
	//! chunk holds the operator's group columns, payload_input the aggregate inputs, filter
	//! the indexes of the aggregates to update.
	void Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input, DataChunk &payload_input,
	          const unsafe_vector<idx_t> &filter) const;
	void Combine(ExecutionContext &context, GlobalSinkState &gstate, LocalSinkState &lstate) const;
	//! Turns the collected rows into partitions.
	void Finalize(ClientContext &context, GlobalSinkState &gstate) const;
	//! Keeps the result scannable more than once.
	static void SetMultiScan(GlobalSinkState &gstate);
	//! The number of source threads; sizes the memory reservation accordingly.
	idx_t MaxThreads(GlobalSinkState &gstate) const;

	// The scan of the finalized partitions. Several scans may run over one sink (after
	// SetMultiScan); each partition is re-aggregated once, by the first thread that takes it.
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const;
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context) const;
	//! Fills chunk with the operator's groups (NULL for groups outside this set), then the
	//! aggregates, then one BIGINT per GROUPING call. BLOCKED when the partition handed out
	//! is being finalized by another scan; the task is woken when it is ready.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, GlobalSinkState &sink,
	                         OperatorSourceInput &input) const;
	//! Done: twice the finalize progress of every partition plus the partitions scanned;
	//! total: three times the partition count.
	ProgressData GetProgress(ClientContext &context, GlobalSinkState &sink, GlobalSourceState &gstate) const;

	//! Points the group chunk's columns at the input columns of this grouping set.
	void PopulateGroupChunk(DataChunk &group_chunk, DataChunk &input_chunk) const;
	//! The constant value of every GROUPING() call of the operator for this grouping set.
	void SetGroupingValues();

	const std::set<idx_t> &grouping_set;
	//! The operator's groups that are not in this grouping set, ascending: NULL in the output.
	unsafe_vector<idx_t> missing_groups;
	const GroupedAggregateData &aggregate_data;
	vector<LogicalType> group_types;
	vector<Value> grouping_constants;
	const TupleDataValidityType validity_type;

private:
	//! The one row of an empty grouping set over no input: each aggregate's result over no
	//! rows, NULL for every group, and the grouping values.
	void ProduceEmptyInputRow(ClientContext &context, DataChunk &chunk) const;

	shared_ptr<TupleDataLayout> layout;
};

//! The sink state of one grouping set, shared by all threads. The blockable-task lock is the
//! sink lock: it guards the collected data and the retained allocators.
class RadixHTGlobalSinkState : public GlobalSinkState {
public:
	RadixHTGlobalSinkState(ClientContext &context, const RadixPartitionedHashTable &radix_ht);
	~RadixHTGlobalSinkState() override;

	//! Runs the aggregate destructors of the rows that the scan did not destroy.
	void Destroy();

	ClientContext &context;
	//! The row layout, held here as well: the state can outlive its hash table (a plan's
	//! operators may be destroyed before the states of its pipelines), and Destroy needs it.
	shared_ptr<TupleDataLayout> layout_ptr;
	unique_ptr<TemporaryMemoryState> memory_state;
	std::atomic<idx_t> minimum_reservation;
	bool finalized;
	std::atomic<bool> external;
	std::atomic<idx_t> sinking_threads;
	const idx_t thread_count;
	std::atomic<bool> combine_started;
	const RadixPartitionedHashTable &owner;
	RadixHTConfig config;
	unique_ptr<PartitionedTupleData> collected_data;
	vector<shared_ptr<ArenaAllocator>> retained_allocators;
	idx_t retained_allocator_bytes;
	vector<unique_ptr<AggregatePartition>> partitions;
	std::atomic<idx_t> finalized_partitions;
	TupleDataPinProperties scan_pin_mode;
	idx_t sunk_row_count;
	idx_t largest_partition_bytes;
};

//! The sink state of one thread: its table, reused after abandoning, and its spilled rows.
class RadixHTLocalSinkState : public LocalSinkState {
public:
	RadixHTLocalSinkState(ClientContext &context, const RadixPartitionedHashTable &radix_ht);
	~RadixHTLocalSinkState() override;

	unique_ptr<GroupedAggregateHashTable> table;
	DataChunk group_chunk;
	bool adaptation_decided;
	idx_t table_capacity;
	unique_ptr<PartitionedTupleData> spill_data;
};

} // namespace vellum
