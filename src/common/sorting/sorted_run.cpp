#include "vellum/common/sorting/sorted_run.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/sorting/sort_key_kernels.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

namespace {

struct SetPayloadPointers {
	data_ptr_t *key_rows;
	data_ptr_t *payload_rows;
	idx_t count;

	template <SortKeyType TYPE>
	void Run() {
		for (idx_t i = 0; i < count; i++) {
			reinterpret_cast<SortKey<TYPE> *>(key_rows[i])->SetPayload(payload_rows[i]);
		}
	}
};

struct SortRecords {
	data_ptr_t records;
	idx_t count;

	template <SortKeyType TYPE>
	void Run() {
		SortKeys<TYPE>(reinterpret_cast<SortKey<TYPE> *>(records), count);
	}
};

} // namespace

SortedRun::SortedRun(ClientContext &context, shared_ptr<TupleDataLayout> key_layout_p,
                     shared_ptr<TupleDataLayout> payload_layout)
    : key_layout(std::move(key_layout_p)) {
	if (!key_layout || !key_layout->IsSortKeyLayout()) {
		throw InternalException("SortedRun needs a sort-key layout");
	}
	auto &buffer_manager = BufferManager::GetBufferManager(context);
	key_data = make_uniq<TupleDataCollection>(buffer_manager, key_layout);
	// records keep the addresses of keys and payload rows: nothing may move while the run lives
	key_data->InitializeAppend(key_append_state, TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
	if (payload_layout && payload_layout->ColumnCount() > 0) {
		payload_data = make_uniq<TupleDataCollection>(buffer_manager, std::move(payload_layout));
		payload_data->InitializeAppend(payload_append_state, TupleDataPinProperties::KEEP_EVERYTHING_PINNED);
	}
}

SortedRun::~SortedRun() = default;

void SortedRun::Sink(DataChunk &key, DataChunk &payload) {
	if (finalized) {
		throw InternalException("SortedRun::Sink called after Finalize");
	}
	const auto chunk_count = key.RowCount();
	if (chunk_count == 0) {
		return;
	}
	key_data->Append(key_append_state, key);
	count += chunk_count;
	if (!payload_data) {
		return;
	}
	if (payload.RowCount() != chunk_count) {
		throw InternalException("SortedRun::Sink: %llu keys for %llu payload rows", chunk_count, payload.RowCount());
	}
	payload_data->Append(payload_append_state, payload);
	SetPayloadPointers op{FlatVector::GetData<data_ptr_t>(key_append_state.chunk_state.row_locations),
	                      FlatVector::GetData<data_ptr_t>(payload_append_state.chunk_state.row_locations), chunk_count};
	SortKeyDispatch(key_layout->GetSortKeyType(), op);
}

idx_t SortedRun::SizeInBytes() const {
	return (finalized ? records.size() : key_data->SizeInBytes()) + (payload_data ? payload_data->SizeInBytes() : 0);
}

void SortedRun::Finalize() {
	if (finalized) {
		return;
	}
	finalized = true;
	key_data->FinalizePinState(key_append_state.pin_state);
	if (payload_data) {
		payload_data->FinalizePinState(payload_append_state.pin_state);
	}
	const auto row_width = key_layout->GetRowWidth();
	records.resize(count * row_width);
	idx_t offset = 0;
	{
		// gather the records of every stored chunk into one array
		TupleDataScanState scan_state;
		key_data->InitializeScan(scan_state, TupleDataPinProperties::ALREADY_PINNED);
		auto &segments = key_data->GetSegments();
		for (idx_t segment_index = 0; segment_index < segments.size(); segment_index++) {
			for (idx_t chunk_index = 0; chunk_index < segments[segment_index]->ChunkCount(); chunk_index++) {
				auto chunk_count = key_data->FetchChunk(scan_state, segment_index, chunk_index, false);
				auto rows = FlatVector::GetData<data_ptr_t>(scan_state.chunk_state.row_locations);
				for (idx_t i = 0; i < chunk_count; i++) {
					memcpy(records.data() + (offset + i) * row_width, rows[i], row_width);
				}
				offset += chunk_count;
			}
		}
	}
	if (offset != count) {
		throw InternalException("SortedRun::Finalize read %llu of %llu records", offset, count);
	}
	if (key_layout->AllConstant()) {
		// the array holds everything of fixed records; variable ones point into the key heap
		key_data->Reset();
	}
	SortRecords op{records.data(), count};
	SortKeyDispatch(key_layout->GetSortKeyType(), op);
}

} // namespace vellum
