#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/row_operations/row_operations.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/hyperloglog.hpp"
#include "vellum/common/types/row/partitioned_tuple_data.hpp"
#include "vellum/common/types/row/row_matcher.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/base_aggregate_hashtable.hpp"
#include "vellum/execution/hash_table_entry.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/function/aggregate_function.hpp"

#include <atomic>

namespace vellum {

class ArenaAllocator;
class BoundAggregateExpression;
class TupleDataCollection;

//! The position of a scan over the groups of a GroupedAggregateHashTable.
struct AggregateHTScanState {
	AggregateHTScanState() : partition_idx(0) {}

	idx_t partition_idx;
	TupleDataScanState scan_state;
};

//! Finds or creates one row per distinct group key and keeps the aggregate states of the
//! group inside the row. The rows (group values, the group hash, the states) live in
//! partitioned tuple data, radix-partitioned on the hash, and never move while the table
//! lives; a salted pointer table of 64-bit entries (salt over row address) finds them.
//! Lookups are vector-at-a-time: every outer iteration resolves each key that reaches an
//! empty or salt-equal slot and compares all salt-equal candidates in one RowMatcher call.
//!
//! Used by one thread at a time; callers serialize every call. Tables combine into one
//! another only once the source table is no longer used.
class GroupedAggregateHashTable : public BaseAggregateHashTable {
public:
	GroupedAggregateHashTable(ClientContext &context, Allocator &allocator, vector<LogicalType> group_types,
	                          vector<LogicalType> payload_types, vector<AggregateObject> aggregates,
	                          idx_t initial_capacity = InitialCapacity(), idx_t radix_bits = 0,
	                          TupleDataValidityType validity_type = TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	GroupedAggregateHashTable(ClientContext &context, Allocator &allocator, vector<LogicalType> group_types,
	                          vector<LogicalType> payload_types, const vector<BoundAggregateExpression *> &aggregates,
	                          idx_t initial_capacity = InitialCapacity(), idx_t radix_bits = 0,
	                          TupleDataValidityType validity_type = TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	//! A plain set of distinct keys: no payload, no aggregates, 0 radix bits.
	GroupedAggregateHashTable(ClientContext &context, Allocator &allocator, vector<LogicalType> group_types,
	                          TupleDataValidityType validity_type = TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	~GroupedAggregateHashTable() override;

public:
	//! The scratch of lookups and appends, allocated once with 2048 entries.
	struct AggregateHTAppendState {
		explicit AggregateHTAppendState(ArenaAllocator &aggregate_allocator);

		PartitionedTupleDataAppendState partitioned_append_state;
		PartitionedTupleDataAppendState unpartitioned_append_state;
		Vector hashes;
		Vector ht_offsets;
		Vector hash_salts;
		SelectionVector new_groups;
		SelectionVector group_compare_vector;
		SelectionVector no_match_vector;
		Vector addresses;
		DataChunk group_chunk;
		RowOperationsState row_state;
	};

	// ------------------------------------------------------------------ adding
	//! Updates only the aggregates of the given aggregate type; returns the new groups.
	idx_t AddChunk(DataChunk &groups, DataChunk &payload, AggregateType filter);
	//! Updates the aggregates listed (indexes, ascending); returns the new groups.
	idx_t AddChunk(DataChunk &groups, DataChunk &payload, const unsafe_vector<idx_t> &filter);
	idx_t AddChunk(DataChunk &groups, Vector &group_hashes, DataChunk &payload, const unsafe_vector<idx_t> &filter);

	//! Finds or creates the group of every row: addresses_out gets each row's row address,
	//! new_groups_out the input indexes of the created groups. Returns how many were created.
	idx_t FindOrCreateGroups(DataChunk &groups, Vector &group_hashes, Vector &addresses_out,
	                         SelectionVector &new_groups_out);
	idx_t FindOrCreateGroups(DataChunk &groups, Vector &addresses_out, SelectionVector &new_groups_out);
	idx_t FindOrCreateGroups(DataChunk &groups, Vector &addresses_out);

	//! Finalizes the aggregates of the given groups (created when absent) into result.
	void FetchAggregates(DataChunk &groups, DataChunk &result);
	//! Updates the listed aggregates at state.addresses, which point at the first state.
	void UpdateAggregates(DataChunk &payload, const unsafe_vector<idx_t> &filter);

	//! The fast paths of constant and dictionary group columns; invalid when not applicable.
	optional_idx TryAddCompressedGroups(DataChunk &groups, DataChunk &payload, const unsafe_vector<idx_t> &filter);

	// ------------------------------------------------------------------ reading
	void InitializeScan(AggregateHTScanState &scan_state);
	//! The next chunk of groups and their finalized aggregates. Returns true with both chunks
	//! empty at a partition change, false once every partition is done.
	bool Scan(AggregateHTScanState &scan_state, DataChunk &distinct_rows, DataChunk &payload_rows);

	// ------------------------------------------------------------------ combining
	//! Merges rows of this table's layout into this table. progress, when given, receives the
	//! share of the collection's chunks done. Throws InterruptException when interrupted.
	void Combine(TupleDataCollection &other_data, optional_ptr<std::atomic<double>> progress = nullptr);
	//! Takes the other table's rows and allocators; other must not be used afterwards.
	void Combine(GroupedAggregateHashTable &other);

	// ------------------------------------------------------------------ sizing
	void Resize(idx_t size);
	//! Forgets the pointer table; the rows stay (and may then hold a group more than once).
	void Abandon();
	//! Moves every row into a new collection partitioned by the current radix bits.
	void Repartition();
	//! Hands every row over; the table continues with an empty collection and must be
	//! abandoned before more rows are added.
	unique_ptr<PartitionedTupleData> AcquirePartitionedData();
	void InitializePartitionedData();
	void InitializeUnpartitionedData();
	void ReinsertTuples(PartitionedTupleData &data);
	void ClearPointerTable();
	//! Runs the aggregate destructors of the rows in the partitioned data.
	void Destroy();

	idx_t Count() const { return count; }
	idx_t Capacity() const { return capacity; }
	idx_t GetSinkCount() const { return sink_count; }
	idx_t GetRadixBits() const { return radix_bits; }
	//! The data is not moved: call Repartition afterwards.
	void SetRadixBits(idx_t radix_bits_p) { radix_bits = radix_bits_p; }
	//! Rows stored, duplicates after Abandon included.
	idx_t GetMaterializedCount() const;
	//! From now on every offered row becomes a new row, without lookup.
	void SkipLookups() { skip_lookups = true; }
	void EnableHLL(bool enable) { enable_hll = enable; }
	bool HLLEnabled() const { return enable_hll; }
	//! An upper bound of the distinct groups looked up while the sketch was on.
	idx_t GetHLLUpperBound() const;

	PartitionedTupleData &GetPartitionedData() const;
	const TupleDataLayout &GetLayout() const;
	shared_ptr<TupleDataLayout> GetLayoutPtr() const;
	shared_ptr<ArenaAllocator> GetAggregateAllocator() const { return aggregate_allocator; }

	static idx_t InitialCapacity() { return 4096; }
	//! A power-of-two capacity under whose resize threshold count groups stay.
	static idx_t GetCapacityForCount(idx_t count);
	static idx_t ResizeThreshold(idx_t capacity);
	idx_t ResizeThreshold() const { return ResizeThreshold(capacity); }
	void Verify() {}

private:
	idx_t FindOrCreateGroupsInternal(DataChunk &groups, Vector &group_hashes, Vector &addresses_out,
	                                 SelectionVector &new_groups_out);
	idx_t AppendWithoutLookups(Vector &group_hashes, Vector &addresses_out, idx_t count);
	//! Moves the small batches of the unpartitioned collection into the partitioned one.
	void MoveUnpartitionedData();

private:
	ClientContext &context;
	RowMatcher row_matcher;
	idx_t radix_bits;
	unique_ptr<PartitionedTupleData> partitioned_data;
	unique_ptr<PartitionedTupleData> unpartitioned_data;
	vector<ExpressionType> predicates;
	idx_t count;
	idx_t capacity;
	AllocatedData hash_map;
	HashTableEntry *entries;
	idx_t hash_offset;
	idx_t bitmask;
	idx_t sink_count;
	bool skip_lookups;
	bool enable_hll;
	HyperLogLog hll;
	shared_ptr<ArenaAllocator> aggregate_allocator;
	vector<shared_ptr<ArenaAllocator>> stored_allocators;
	AggregateHTAppendState state;
};

} // namespace vellum
