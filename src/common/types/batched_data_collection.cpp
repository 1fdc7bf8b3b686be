#include "vellum/common/types/batched_data_collection.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <iterator>

namespace vellum {

BatchedDataCollection::BatchedDataCollection(ClientContext &context, vector<LogicalType> types, bool buffer_managed)
    : context(context), types(std::move(types)), buffer_managed(buffer_managed) {}

BatchedDataCollection::BatchedDataCollection(ClientContext &context, vector<LogicalType> types,
                                             batch_collection_map_t batches_p, bool buffer_managed)
    : context(context), types(std::move(types)), buffer_managed(buffer_managed), batches(std::move(batches_p)) {}

BatchedDataCollection::~BatchedDataCollection() = default;

void BatchedDataCollection::Append(DataChunk &chunk, idx_t batch_index) {
	if (last_collection && last_batch_index == batch_index) {
		last_collection->Append(append_state, chunk);
		return;
	}
	if (batches.find(batch_index) != batches.end()) {
		throw InternalException("BatchedDataCollection::Append error - batch index %d was appended to before another "
		                        "batch and cannot receive more rows",
		                        batch_index);
	}
	unique_ptr<ColumnDataCollection> new_collection;
	if (last_collection) {
		// A sibling continues in the previous batch's allocator and its half-filled block.
		new_collection = make_uniq<ColumnDataCollection>(*last_collection);
	} else if (buffer_managed) {
		new_collection = make_uniq<ColumnDataCollection>(BufferManager::GetBufferManager(context), types);
	} else {
		new_collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), types);
	}
	last_batch_index = batch_index;
	last_collection = new_collection.get();
	append_state = ColumnDataAppendState();
	last_collection->InitializeAppend(append_state);
	batches[batch_index] = std::move(new_collection);
	last_collection->Append(append_state, chunk);
}

void BatchedDataCollection::Merge(BatchedDataCollection &other) {
	for (auto &entry : other.batches) {
		if (batches.find(entry.first) != batches.end()) {
			throw InternalException("BatchedDataCollection::Merge error - batch index %d is present in both "
			                        "collections. This occurs when batch indexes are not uniquely distributed over "
			                        "threads",
			                        entry.first);
		}
		batches[entry.first] = std::move(entry.second);
	}
	other.batches.clear();
}

unique_ptr<ColumnDataCollection> BatchedDataCollection::FetchCollection() {
	unique_ptr<ColumnDataCollection> result;
	for (auto &entry : batches) {
		if (!result) {
			result = std::move(entry.second);
		} else {
			result->Combine(*entry.second);
		}
	}
	batches.clear();
	last_collection = nullptr;
	last_batch_index = DConstants::INVALID_INDEX;
	if (!result) {
		result = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), types);
	}
	return result;
}

const ColumnDataCollection &BatchedDataCollection::Batch(idx_t batch_index) const {
	auto entry = batches.find(batch_index);
	if (entry == batches.end()) {
		throw InternalException("This batched data collection does not contain a collection for batch_index %d",
		                        batch_index);
	}
	return *entry->second;
}

idx_t BatchedDataCollection::BatchSize(idx_t batch_index) const {
	return Batch(batch_index).Count();
}

idx_t BatchedDataCollection::IndexToBatchIndex(idx_t index) const {
	if (index >= batches.size()) {
		throw InternalException("Index %d is out of range for this collection, it only contains %d batches", index,
		                        batches.size());
	}
	return std::next(batches.begin(), static_cast<std::ptrdiff_t>(index))->first;
}

idx_t BatchedDataCollection::Count() const {
	idx_t count = 0;
	for (auto &entry : batches) {
		count += entry.second->Count();
	}
	return count;
}

BatchedChunkIteratorRange BatchedDataCollection::BatchRange(idx_t begin, idx_t end) {
	BatchedChunkIteratorRange range;
	range.begin = std::next(batches.begin(), static_cast<std::ptrdiff_t>(begin));
	if (end > batches.size()) {
		range.end = batches.end();
	} else {
		range.end = std::next(batches.begin(), static_cast<std::ptrdiff_t>(end));
	}
	return range;
}

void BatchedDataCollection::InitializeScan(BatchedChunkScanState &state, const BatchedChunkIteratorRange &range) {
	state.range = range;
	if (state.range.begin == state.range.end) {
		return;
	}
	state.range.begin->second->InitializeScan(state.scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
}

void BatchedDataCollection::InitializeScan(BatchedChunkScanState &state) {
	InitializeScan(state, BatchRange(0, DConstants::INVALID_INDEX));
}

void BatchedDataCollection::Scan(BatchedChunkScanState &state, DataChunk &chunk) {
	while (state.range.begin != state.range.end) {
		auto &collection = *state.range.begin->second;
		collection.Scan(state.scan_state, chunk);
		if (chunk.RowCount() > 0) {
			return;
		}
		// The batch is read: free it now, so a long scan holds one batch at a time. The pins go
		// first, before the blocks they point into.
		state.scan_state.current_chunk_state.handles.clear();
		state.range.begin->second.reset();
		state.range.begin++;
		if (state.range.begin == state.range.end) {
			return;
		}
		state.range.begin->second->InitializeScan(state.scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	}
}

std::string BatchedDataCollection::ToString() const {
	std::string result = "Batched Data Collection\n";
	for (auto &entry : batches) {
		result += "Batch Index - " + std::to_string(entry.first) + "\n";
		result += entry.second->ToString() + "\n\n";
	}
	return result;
}

void BatchedDataCollection::Print() const {
	Printer::Print(ToString());
}

} // namespace vellum
