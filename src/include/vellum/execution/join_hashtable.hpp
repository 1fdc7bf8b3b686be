#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/row/partitioned_tuple_data.hpp"
#include "vellum/common/types/row/row_matcher.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_iterator.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/planner/join_condition.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class BufferManager;
class ClientContext;
class ColumnDataCollection;
class PhysicalOperator;

//! The build side of a hash join: every build row stored once in row format (keys, payload,
//! for joins that emit build rows a found flag, and the row's hash), and a power-of-two
//! pointer table over them. A slot holds a 16-bit salt (top hash bits) and the address of the
//! first row of a chain of rows with equal keys; the 8 bytes that held a row's hash link it to
//! the next row of its chain once the row is in the table. Slots are found by linear probing.
//!
//! Stored rows are radix-partitioned on their hash (the sink collection). In memory all of
//! them become the data collection at once; a join whose build side exceeds its memory budget
//! runs in passes instead, each moving the whole partitions that fit into the data collection
//! while probe rows of the other partitions wait in a ProbeSpill.
class JoinHashTable {
public:
	//! A slot: salt in bits 63..48, row address in bits 47..0, 0 = empty.
	using ht_entry_t = uint64_t;
	static constexpr uint64_t SALT_MASK = 0xFFFF000000000000ULL;
	static constexpr uint64_t ADDRESS_MASK = 0x0000FFFFFFFFFFFFULL;
	static constexpr idx_t MINIMUM_CAPACITY = 16384;

	//! Scratch of one thread's insert or probe pass.
	struct SharedState {
		SharedState();
		//! Per candidate position: the first row of the chain it is compared with.
		Vector rhs_row_locations;
		SelectionVector salt_match_sel;
		SelectionVector key_no_match_sel;
	};
	struct InsertState : public SharedState {
		explicit InsertState(const JoinHashTable &ht);
		Vector salts;
		SelectionVector remaining_sel;
		SelectionVector key_match_sel;
		DataChunk key_data;
		TupleDataChunkState key_state;
	};
	struct ProbeState : public SharedState {
		ProbeState();
		//! By probe row: the slot of its current candidate, with that slot's salt in the top bits.
		Vector row_slots;
		//! By search position: the slot (with salt bits) at which the search continues.
		Vector search_slots;
	};

	//! The position of a thread in a scan of the stored rows.
	struct JoinHTScanState {
		JoinHTScanState(TupleDataCollection &collection, idx_t chunk_begin, idx_t chunk_end,
		                TupleDataPinProperties properties = TupleDataPinProperties::ALREADY_PINNED);
		TupleDataChunkIterator iterator;
		idx_t chunk_offset = 0;
	};

	//! Walks the chains of one probe chunk and produces its result chunks, at most 2048 rows
	//! per Next call. One per probing thread, reused for every probe chunk.
	class ScanStructure {
	public:
		ScanStructure(JoinHashTable &ht, TupleDataChunkState &key_state);

		TupleDataChunkState &key_state;
		Vector pointers;
		idx_t count;
		SelectionVector scan_sel;
		SelectionVector chain_match_sel;
		SelectionVector chain_miss_sel;
		unsafe_unique_array<bool> found_match;
		JoinHashTable &ht;
		bool finished;
		bool idle;
		bool has_row_sel;
		Vector result_pointers;
		SelectionVector result_sel;
		idx_t stash_count;
		SelectionVector stash_sel;

	public:
		//! The next result chunk of the current probe chunk; `left` holds the probe columns
		//! the join outputs.
		void Next(DataChunk &keys, DataChunk &left, DataChunk &result);
		bool PointersExhausted() const { return count == 0; }
		idx_t ResolvePredicates(DataChunk &keys, SelectionVector &match_sel, SelectionVector *miss_sel);
		void AdvancePointers();
		void AdvancePointers(const SelectionVector &sel, idx_t sel_count);
		void GatherResult(Vector &result, const SelectionVector &result_vector, const SelectionVector &sel_vector,
		                  idx_t gather_count, idx_t col_idx);
		void GatherResult(Vector &result, const SelectionVector &sel_vector, idx_t gather_count, idx_t col_idx);
		void GatherResult(Vector &result, idx_t gather_count, idx_t col_idx);

	private:
		void NextInnerJoin(DataChunk &keys, DataChunk &left, DataChunk &result);
		void NextLeftJoin(DataChunk &keys, DataChunk &left, DataChunk &result);
		void NextSemiJoin(DataChunk &keys, DataChunk &left, DataChunk &result);
		void NextAntiJoin(DataChunk &keys, DataChunk &left, DataChunk &result);
		void NextRightSemiOrAntiJoin(DataChunk &keys);
		void NextMarkJoin(DataChunk &keys, DataChunk &left, DataChunk &result);
		void NextSingleJoin(DataChunk &keys, DataChunk &left, DataChunk &result);
		idx_t ScanInnerJoin(DataChunk &keys, SelectionVector &result_vector);
		void ScanKeyMatches(DataChunk &keys);
		void ConstructMarkJoinResult(DataChunk &join_keys, DataChunk &child, DataChunk &result);
		void UpdateCompactionBuffer(idx_t base_count, SelectionVector &result_vector, idx_t result_count);
	};

	class ProbeSpill;
	//! One probing thread's partitions of spilled rows, with their append states.
	struct ProbeSpillLocalPartitions {
		vector<unique_ptr<ColumnDataCollection>> partitions;
		vector<ColumnDataAppendState> append_states;
	};
	//! A thread's handle for spilling; valid until ProbeSpill::Finalize.
	struct ProbeSpillLocalAppendState {
		ProbeSpillLocalPartitions *local_partitions = nullptr;
	};

	//! Probe rows (the probe input's columns, then their hash) of the partitions that are not
	//! in the current pass, partitioned like the build rows, waiting for their pass.
	class ProbeSpill {
	public:
		ProbeSpill(JoinHashTable &ht, ClientContext &context, const vector<LogicalType> &probe_types);
		~ProbeSpill();

		//! Partitions of the calling thread; its appends then take no lock.
		ProbeSpillLocalAppendState RegisterThread();
		//! Appends the chunk's rows to the thread's partitions by the hash in its last column.
		void Append(DataChunk &chunk, ProbeSpillLocalAppendState &local_state);
		//! Moves every thread's rows into the global partitions; handles become invalid.
		void Finalize();
		//! Makes the spilled rows of the current pass's partitions the active collection and
		//! starts its scan.
		void PrepareNextProbe();

		//! The spilled rows of the current pass (never null after PrepareNextProbe).
		unique_ptr<ColumnDataCollection> active_collection;
		//! The scan over active_collection, shared by the probing threads.
		ColumnDataParallelScanState scan_state;

	private:
		JoinHashTable &ht;
		std::mutex lock;
		ClientContext &context;
		const vector<LogicalType> &probe_types;
		idx_t radix_bits;
		vector<unique_ptr<ColumnDataCollection>> global_partitions;
		vector<unique_ptr<ProbeSpillLocalPartitions>> local_partitions;
	};

public:
	//! `output_columns` lists, per build column the join outputs, its layout column; the
	//! conditions and output columns are owned by the operator and must outlive the table.
	JoinHashTable(ClientContext &context, const PhysicalOperator &op, const vector<JoinCondition> &conditions,
	              vector<LogicalType> build_types, JoinType type, const vector<idx_t> &output_columns);
	~JoinHashTable();

	//! Stores the rows of a build chunk (`keys`: one column per condition; `payload`: the
	//! build_types). Rows with a NULL key that can never match are dropped (and noted in
	//! has_null), except for join types that emit build rows.
	void Build(PartitionedTupleDataAppendState &append_state, DataChunk &keys, DataChunk &payload);
	void InitializeAppend(PartitionedTupleDataAppendState &append_state);
	//! Lets go of the pins of a finished append.
	void FinishAppend(PartitionedTupleDataAppendState &append_state);
	//! Moves the stored rows of another (thread-local) table into this one.
	void Merge(JoinHashTable &other);
	//! In memory: every stored row becomes the data collection.
	void Unpartition();
	//! Sizes and allocates the pointer table for the stored rows; its slots are not cleared.
	void AllocatePointerTable();
	void InitializePointerTable(idx_t entry_idx_from, idx_t entry_idx_to);
	//! Enters the rows of chunks [chunk_from, chunk_to) into the pointer table; with `parallel`
	//! several threads may do so at once over disjoint ranges.
	void Finalize(idx_t chunk_idx_from, idx_t chunk_idx_to, bool parallel);
	void Reset();

	//! Prepares the scan structure for one probe chunk of keys.
	void Probe(ScanStructure &scan_structure, DataChunk &keys, TupleDataChunkState &key_state,
	           ProbeState &probe_state, optional_ptr<Vector> precomputed_hashes = nullptr);
	//! Up to 2048 stored rows of the scan range whose found flag calls for output (unmatched
	//! rows; matched rows for RIGHT_SEMI), with NULL probe columns in front.
	void ScanFullOuter(JoinHTScanState &state, Vector &addresses, DataChunk &result) const;
	//! Writes the address of every row of the scan range into addresses; returns their count.
	idx_t FillWithHTOffsets(JoinHTScanState &state, Vector &addresses);

	//===--------------------------------------------------------------------===//
	// External join
	//===--------------------------------------------------------------------===//
	//! The pointer table of n rows at the current load factor, in bytes.
	idx_t PointerTableSize(idx_t count) const { return PointerTableCapacity(count) * sizeof(ht_entry_t); }
	//! (Re)creates both partition masks, all clear.
	void InitializePartitionMasks();
	//! Raises the radix bits so that the largest partition (estimated from the given one) takes
	//! at most a quarter of the budget; the sink collection must be empty.
	void SetRepartitionRadixBits(idx_t budget, idx_t max_partition_size, idx_t max_partition_count);
	//! Moves this (thread-local) table's rows into the global table, partitioned its way.
	void Repartition(JoinHashTable &global_ht);
	//! The hash-table size of the given partition figures; reports the largest partition.
	idx_t GetTotalSize(const vector<idx_t> &partition_sizes, const vector<idx_t> &partition_counts,
	                   idx_t &max_partition_size, idx_t &max_partition_count) const;
	//! The same over the stored rows of the given thread-local tables.
	idx_t GetTotalSize(const vector<unique_ptr<JoinHashTable>> &local_hts, idx_t &max_partition_size,
	                   idx_t &max_partition_count) const;
	//! The hash-table size of the partitions no pass has taken yet.
	idx_t GetRemainingSize() const;
	//! Loads the partitions of the next pass within the budget (at least one with rows);
	//! false when every partition has had its pass.
	bool PrepareExternalFinalize(idx_t max_ht_size);
	idx_t CurrentPartitionCount() const;
	idx_t FinishedPartitionCount() const;
	//! Probes the rows of the current pass's partitions and spills the others with their hash.
	//! Slices keys and payload to the probed rows.
	void ProbeAndSpill(ScanStructure &scan_structure, DataChunk &keys, TupleDataChunkState &key_state,
	                   ProbeState &probe_state, DataChunk &payload, ProbeSpill &probe_spill,
	                   ProbeSpillLocalAppendState &spill_state, DataChunk &spill_chunk);
	idx_t GetRadixBits() const { return radix_bits; }
	PartitionedTupleData &GetSinkCollection() { return *sink_collection; }

	idx_t Count() const { return data_collection->Count(); }
	TupleDataCollection &GetDataCollection() { return *data_collection; }
	const TupleDataLayout &GetLayout() const { return *layout; }
	idx_t PointerTableCapacity(idx_t count) const;
	//! The memory the stored rows and their pointer table take.
	idx_t SizeInBytes() const { return data_collection->SizeInBytes() + PointerTableSize(Count()); }
	const ht_entry_t *Entries() const { return entries; }
	idx_t Capacity() const { return capacity; }

	//! Filters rows whose keys can never match; `current_sel` points at the kept rows.
	idx_t PrepareKeys(DataChunk &keys, vector<TupleDataVectorFormat> &vector_data, const SelectionVector *&current_sel,
	                  SelectionVector &sel, bool build_side);
	//! The hash of the equality keys of the selected rows, at each row's own position.
	void Hash(DataChunk &keys, const SelectionVector &sel, idx_t count, Vector &hashes);

public:
	ClientContext &context;
	const PhysicalOperator &op;
	BufferManager &buffer_manager;
	const vector<JoinCondition> &conditions;
	vector<LogicalType> equality_types;
	vector<LogicalType> condition_types;
	vector<LogicalType> build_types;
	const vector<idx_t> &output_columns;
	vector<ExpressionType> equality_predicates;
	vector<ExpressionType> other_predicates;
	vector<idx_t> equality_predicate_columns;
	vector<idx_t> other_predicate_columns;
	//! Per condition: whether NULL equals NULL (IS [NOT] DISTINCT FROM).
	vector<bool> null_values_are_equal;
	shared_ptr<TupleDataLayout> layout;
	RowMatcher build_matcher;
	unique_ptr<RowMatcher> probe_matcher;
	unique_ptr<RowMatcher> probe_miss_matcher;
	bool has_other_predicates;
	std::atomic<bool> has_chains;
	idx_t capacity;
	idx_t found_offset;
	idx_t hash_offset;
	Vector found_false;
	JoinType join_type;
	bool finalized;
	bool has_null;
	idx_t bitmask;
	double load_factor;
	bool error_on_multiple_matches;
	std::atomic<idx_t> probe_match_count;
	std::mutex data_lock;
	//! The sink collection has 2^radix_bits partitions: the hash bits just below the salt.
	static constexpr idx_t INITIAL_RADIX_BITS = 4;
	static constexpr idx_t MAXIMUM_RADIX_BITS = 12;
	idx_t radix_bits;
	//! Every stored row not yet moved into the data collection, partitioned on its hash.
	unique_ptr<PartitionedTupleData> sink_collection;
	//! The rows the pointer table is built over.
	unique_ptr<TupleDataCollection> data_collection;
	//! By partition: set when it belongs to the current pass.
	ValidityMask active_partitions;
	//! By partition: set once a pass has taken it.
	ValidityMask finished_partitions;
	AllocatedData pointer_table;
	ht_entry_t *entries;
	//! A zero row: its next pointer ends any chain walk.
	unsafe_unique_array<data_t> chain_end;

private:
	template <bool PARALLEL>
	void InsertHashes(Vector &hashes, idx_t count, TupleDataChunkState &chunk_state, InsertState &insert_state);
	void GetRowPointers(DataChunk &keys, TupleDataChunkState &key_state, ProbeState &state, Vector &hashes,
	                    const SelectionVector *row_sel, idx_t &count, Vector &pointers, SelectionVector &match_sel,
	                    bool has_row_sel);
	void InitializeScanStructure(ScanStructure &scan_structure, DataChunk &keys, TupleDataChunkState &key_state,
	                             const SelectionVector *&current_sel);
};

} // namespace vellum
