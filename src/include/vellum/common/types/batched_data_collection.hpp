#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <map>
#include <string>

namespace vellum {

class ClientContext;
class ColumnDataCollection;
class DataChunk;

using batch_collection_map_t = std::map<idx_t, unique_ptr<ColumnDataCollection>>;

//! A stretch of batches of a BatchedDataCollection, by map position (end excluded).
struct BatchedChunkIteratorRange {
	batch_collection_map_t::iterator begin;
	batch_collection_map_t::iterator end;
};

//! The position of a consuming scan: the batches still to read and the scan of the current one.
struct BatchedChunkScanState {
	BatchedChunkIteratorRange range;
	ColumnDataScanState scan_state;
};

//! Query output that arrives in numbered batches, possibly on several threads, handed back in
//! batch-index order. Each batch index owns one ColumnDataCollection.
//!
//! Used by one thread at a time: order-preserving sinks give every thread its own instance and
//! merge them into a global one under the sink's lock. Each batch is appended in one
//! uninterrupted run; batch indexes must be unique across instances that are merged.
class BatchedDataCollection {
public:
	//! An empty collection; new batches use the context's buffer manager when `buffer_managed`,
	//! else the default allocator.
	BatchedDataCollection(ClientContext &context, vector<LogicalType> types, bool buffer_managed = false);
	//! A collection over existing batches; `batches` is left empty.
	BatchedDataCollection(ClientContext &context, vector<LogicalType> types, batch_collection_map_t batches,
	                      bool buffer_managed = false);
	~BatchedDataCollection();

	BatchedDataCollection(const BatchedDataCollection &) = delete;
	BatchedDataCollection &operator=(const BatchedDataCollection &) = delete;

public:
	//! Appends the chunk's rows to the batch. InternalException when the batch already holds
	//! rows and another batch was appended to since (each batch comes in one run).
	void Append(DataChunk &chunk, idx_t batch_index);
	//! Moves every batch of `other` into this collection and leaves `other` empty.
	//! InternalException when a batch index is present in both.
	void Merge(BatchedDataCollection &other);
	//! All rows as one collection, batches in ascending order (moved, not copied); an empty
	//! collection on the default allocator when there are none. The instance is finished.
	unique_ptr<ColumnDataCollection> FetchCollection();

	//! The batch's collection; InternalException for an index without one.
	const ColumnDataCollection &Batch(idx_t batch_index) const;
	idx_t BatchSize(idx_t batch_index) const;
	//! The batch index of the index-th batch in ascending order; InternalException beyond.
	idx_t IndexToBatchIndex(idx_t index) const;

	const vector<LogicalType> &Types() const { return types; }
	//! The total row count; InternalException once a scan has consumed a batch.
	idx_t Count() const;
	idx_t BatchCount() const { return batches.size(); }
	//! The batches at ordinal positions [begin, end); an end beyond the count means all.
	BatchedChunkIteratorRange BatchRange(idx_t begin = 0, idx_t end = DConstants::INVALID_INDEX);

	//! Starts a consuming scan over the range, or over every batch.
	void InitializeScan(BatchedChunkScanState &state, const BatchedChunkIteratorRange &range);
	void InitializeScan(BatchedChunkScanState &state);
	//! The next rows in batch order; the chunk stays empty at the end. Each batch's data is
	//! freed once it has been read, so a collection can be scanned only once.
	void Scan(BatchedChunkScanState &state, DataChunk &chunk);

	std::string ToString() const;
	void Print() const;

private:
	ClientContext &context;
	vector<LogicalType> types;
	bool buffer_managed;
	batch_collection_map_t batches;
	//! The batch last appended to and its append state.
	idx_t last_batch_index = DConstants::INVALID_INDEX;
	optional_ptr<ColumnDataCollection> last_collection;
	ColumnDataAppendState append_state;
};

} // namespace vellum
