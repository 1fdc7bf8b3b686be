#pragma once

#include "vellum/common/enums/tuple_data_pin_properties.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <mutex>

namespace vellum {

class BufferManager;
class ClientContext;
class DataChunk;
class TupleDataCollection;
class TupleDataLayout;

//! The scratch of one appender into partitioned data: the unified views and row addresses of
//! the appended chunk, the partition of every row, and one pin state per partition.
struct PartitionedTupleDataAppendState {
	PartitionedTupleDataAppendState();

	TupleDataChunkState chunk_state;
	//! Partition index of every appended input row (UBIGINT, by input row index).
	Vector partition_indices;
	//! The appended rows grouped by partition, in input order within a partition.
	SelectionVector partition_sel;
	//! For every appended input row index, its position in chunk_state.row_locations.
	SelectionVector reverse_partition_sel;
	vector<TupleDataPinState> partition_pin_states;
	//! Rows per partition of the current append, then their start offsets.
	vector<idx_t> partition_counts;
	TupleDataPinProperties properties;
};

//! Rows of one layout split into 2^radix_bits TupleDataCollections by the radix bits of the
//! 64-bit hash stored in one of its columns: bits (48 - r) to 47, just below the salt that
//! pointer tables keep in the top 16 bits.
//!
//! One thread appends at a time through its own append state; Combine takes the collection's
//! own lock so that several threads can merge into one target.
class PartitionedTupleData {
public:
	PartitionedTupleData(BufferManager &buffer_manager, shared_ptr<TupleDataLayout> layout_ptr, idx_t radix_bits,
	                     idx_t hash_column_index);
	virtual ~PartitionedTupleData();
	PartitionedTupleData(const PartitionedTupleData &) = delete;
	PartitionedTupleData &operator=(const PartitionedTupleData &) = delete;

	//! Partition of a hash under r radix bits.
	static inline idx_t RadixPartition(hash_t hash, idx_t radix_bits) {
		return radix_bits == 0 ? 0 : (hash >> (48 - radix_bits)) & ((idx_t(1) << radix_bits) - 1);
	}

	void InitializeAppendState(PartitionedTupleDataAppendState &state,
	                           TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) const;
	//! Appends the count rows of chunk listed by selection. Requires: the chunk is in unified
	//! format in state.chunk_state (TupleDataCollection::ToUnifiedFormat). Afterwards the row
	//! locations hold the new rows grouped by partition and reverse_partition_sel maps each
	//! appended input row index to its position among them.
	void AppendUnified(PartitionedTupleDataAppendState &state, DataChunk &chunk, const SelectionVector &selection,
	                   idx_t count);
	//! Converts the chunk to unified format first and appends all of its rows.
	void Append(PartitionedTupleDataAppendState &state, DataChunk &chunk);
	//! Lets go of the pins of the state under its properties.
	void FlushAppendState(PartitionedTupleDataAppendState &state);
	//! Releases the handles every partition keeps pinned.
	void Unpin();
	//! Moves every row into target, partitioned by target's radix bits; this data is left
	//! empty. Rows that are copied are appended under the given pin properties. Throws
	//! InterruptException when the query is interrupted meanwhile.
	void Repartition(ClientContext &context, PartitionedTupleData &target,
	                 TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE);
	//! Moves all partitions of other (same radix bits) into this one, under this one's lock.
	void Combine(PartitionedTupleData &other);
	void Reset();
	//! All partitions combined into one collection; the partitions are left empty.
	unique_ptr<TupleDataCollection> GetUnpartitioned();

	vector<unique_ptr<TupleDataCollection>> &GetPartitions() { return partitions; }
	idx_t PartitionCount() const { return partitions.size(); }
	idx_t GetRadixBits() const { return radix_bits; }
	idx_t Count() const;
	idx_t SizeInBytes() const;
	//! Adds each partition's bytes and rows to entry i of the two lists.
	void GetSizesAndCounts(vector<idx_t> &sizes, vector<idx_t> &counts) const;
	const TupleDataLayout &GetLayout() const { return *layout_ptr; }
	shared_ptr<TupleDataLayout> GetLayoutPtr() const { return layout_ptr; }

private:
	void CreatePartitions();

private:
	BufferManager &buffer_manager;
	shared_ptr<TupleDataLayout> layout_ptr;
	idx_t radix_bits;
	idx_t hash_column_index;
	vector<unique_ptr<TupleDataCollection>> partitions;
	std::mutex lock;
};

//! Partitioned tuple data by radix bits of the hash column; the only partitioning kind so far.
class RadixPartitionedTupleData : public PartitionedTupleData {
public:
	RadixPartitionedTupleData(BufferManager &buffer_manager, shared_ptr<TupleDataLayout> layout_ptr,
	                          idx_t radix_bits, idx_t hash_column_index);
	~RadixPartitionedTupleData() override;
};

} // namespace vellum
