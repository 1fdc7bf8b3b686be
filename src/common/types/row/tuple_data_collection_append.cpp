#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/string_type.hpp"

#include <cstring>

namespace vellum {

namespace {

template <bool HAS_APPEND_SEL, bool HAS_SOURCE_SEL, bool HAS_VALIDITY>
void StringHeapSizeLoop(idx_t *heap_sizes, const string_t *strings, const sel_t *append_sel, const sel_t *source_sel,
                        const ValidityMask &validity, const idx_t append_count) {
	for (idx_t i = 0; i < append_count; i++) {
		const idx_t append_index = HAS_APPEND_SEL ? append_sel[i] : i;
		const idx_t source_index = HAS_SOURCE_SEL ? source_sel[append_index] : append_index;
		if (HAS_VALIDITY && !validity.RowIsValidUnsafe(source_index)) {
			continue;
		}
		const auto length = strings[source_index].GetSize();
		// strings of up to 12 bytes live inside the row
		heap_sizes[i] += length > string_t::INLINE_BYTES ? length : 0;
	}
}

void StringHeapSizes(idx_t *heap_sizes, const UnifiedVectorFormat &source_data, const SelectionVector &append_sel,
                     const idx_t append_count) {
	const auto strings = UnifiedVectorFormat::GetData<string_t>(source_data);
	const auto append_indexes = append_sel.GetData();
	const auto source_indexes = source_data.sel->GetData();
	const auto &validity = source_data.validity;
	const auto has_validity = !validity.AllValid();
#define VELLUM_STRING_HEAP_SIZE_LOOP(A, S, V)                                                                          \
	StringHeapSizeLoop<A, S, V>(heap_sizes, strings, append_indexes, source_indexes, validity, append_count)
	if (append_indexes) {
		if (source_indexes) {
			has_validity ? VELLUM_STRING_HEAP_SIZE_LOOP(true, true, true)
			             : VELLUM_STRING_HEAP_SIZE_LOOP(true, true, false);
		} else {
			has_validity ? VELLUM_STRING_HEAP_SIZE_LOOP(true, false, true)
			             : VELLUM_STRING_HEAP_SIZE_LOOP(true, false, false);
		}
	} else {
		if (source_indexes) {
			has_validity ? VELLUM_STRING_HEAP_SIZE_LOOP(false, true, true)
			             : VELLUM_STRING_HEAP_SIZE_LOOP(false, true, false);
		} else {
			has_validity ? VELLUM_STRING_HEAP_SIZE_LOOP(false, false, true)
			             : VELLUM_STRING_HEAP_SIZE_LOOP(false, false, false);
		}
	}
#undef VELLUM_STRING_HEAP_SIZE_LOOP
}

//! Each valid LIST or ARRAY value keeps an 8-byte entry in the heap ahead of its elements.
void ListEntryHeapSizes(idx_t *heap_sizes, const UnifiedVectorFormat &source_data, const SelectionVector &append_sel,
                        const idx_t append_count) {
	for (idx_t i = 0; i < append_count; i++) {
		const auto source_index = source_data.sel->GetIndex(append_sel.GetIndex(i));
		if (source_data.validity.RowIsValid(source_index)) {
			heap_sizes[i] += sizeof(uint64_t);
		}
	}
}

void ComputeColumnHeapSizes(Vector &heap_sizes_vector, const Vector &source, TupleDataVectorFormat &source_format,
                            const SelectionVector &append_sel, const idx_t append_count) {
	const auto heap_sizes = FlatVector::GetData<idx_t>(heap_sizes_vector);
	switch (source.GetType().InternalType()) {
	case PhysicalType::VARCHAR:
		StringHeapSizes(heap_sizes, source_format.unified, append_sel, append_count);
		break;
	case PhysicalType::LIST:
		ListEntryHeapSizes(heap_sizes, source_format.unified, append_sel, append_count);
		TupleDataCollection::WithinCollectionComputeHeapSizes(heap_sizes_vector, ListVector::GetEntry(source),
		                                                      source_format.children[0], append_sel, append_count,
		                                                      source_format.unified);
		break;
	case PhysicalType::ARRAY:
		ListEntryHeapSizes(heap_sizes, source_format.unified, append_sel, append_count);
		TupleDataCollection::WithinCollectionComputeHeapSizes(heap_sizes_vector, ArrayVector::GetEntry(source),
		                                                      source_format.children[0], append_sel, append_count,
		                                                      source_format.unified);
		break;
	case PhysicalType::STRUCT: {
		// the fields of a NULL struct are stored all the same, so they count too
		auto &entries = StructVector::GetEntries(source);
		for (idx_t field_index = 0; field_index < entries.size(); field_index++) {
			ComputeColumnHeapSizes(heap_sizes_vector, *entries[field_index], source_format.children[field_index],
			                       append_sel, append_count);
		}
		break;
	}
	default:
		break;
	}
}

} // namespace

void TupleDataCollection::InitializeAppend(TupleDataPinState &pin_state, TupleDataPinProperties properties) {
	pin_state.properties = properties;
	if (segments.empty()) {
		segments.push_back(make_uniq<TupleDataSegment>(allocator));
	}
}

void TupleDataCollection::InitializeAppend(TupleDataAppendState &append_state, TupleDataPinProperties properties) {
	InitializeAppend(append_state, vector<column_t>(), properties);
}

void TupleDataCollection::InitializeAppend(TupleDataAppendState &append_state, vector<column_t> column_ids,
                                           TupleDataPinProperties properties) {
	InitializeAppend(append_state.pin_state, properties);
	InitializeChunkState(append_state.chunk_state, std::move(column_ids));
}

void TupleDataCollection::Append(DataChunk &new_chunk, const SelectionVector &append_sel, idx_t append_count) {
	TupleDataAppendState append_state;
	InitializeAppend(append_state, TupleDataPinProperties::UNPIN_AFTER_DONE);
	Append(append_state, new_chunk, append_sel, append_count);
}

void TupleDataCollection::Append(DataChunk &new_chunk, vector<column_t> column_ids, const SelectionVector &append_sel,
                                 idx_t append_count) {
	TupleDataAppendState append_state;
	InitializeAppend(append_state, std::move(column_ids), TupleDataPinProperties::UNPIN_AFTER_DONE);
	Append(append_state, new_chunk, append_sel, append_count);
}

void TupleDataCollection::Append(TupleDataAppendState &append_state, DataChunk &new_chunk,
                                 const SelectionVector &append_sel, idx_t append_count) {
	Append(append_state.pin_state, append_state.chunk_state, new_chunk, append_sel, append_count);
}

void TupleDataCollection::Append(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state, DataChunk &new_chunk,
                                 const SelectionVector &append_sel, idx_t append_count) {
	ToUnifiedFormat(chunk_state, new_chunk);
	AppendUnified(pin_state, chunk_state, new_chunk, append_sel, append_count);
}

void TupleDataCollection::AppendUnified(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
                                        DataChunk &new_chunk, const SelectionVector &append_sel, idx_t append_count) {
	if (append_count == DConstants::INVALID_INDEX) {
		append_count = new_chunk.RowCount();
	}
	if (append_count == 0) {
		return;
	}
	if (!layout.AllConstant()) {
		if (layout.IsSortKeyLayout()) {
			SortKeyComputeHeapSizes(chunk_state, new_chunk, append_sel, append_count, layout.GetSortKeyType());
		} else {
			ComputeHeapSizes(chunk_state, new_chunk, append_sel, append_count);
		}
	}
	Build(pin_state, chunk_state, 0, append_count);
	Scatter(chunk_state, new_chunk, append_sel, append_count);
}

void TupleDataCollection::ComputeHeapSizes(TupleDataChunkState &chunk_state, const DataChunk &new_chunk,
                                           const SelectionVector &append_sel, const idx_t append_count) {
	auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
	memset(heap_sizes, 0, append_count * sizeof(idx_t));
	// Only the appended columns have unified views; the others store nothing.
	for (const auto column_id : chunk_state.column_ids) {
		ComputeColumnHeapSizes(chunk_state.heap_sizes, new_chunk.columns[column_id], chunk_state.vector_data[column_id],
		                       append_sel, append_count);
	}
}

void TupleDataCollection::Build(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
                                const idx_t append_offset, const idx_t append_count) {
	// A segment taken over from another collection keeps its own allocator: its blocks, and
	// hence its new parts, must come from that one.
	auto &segment = *segments.back();
	const auto size_before = segment.data_size;
	segment.allocator->Build(segment, pin_state, chunk_state, append_offset, append_count);
	count += append_count;
	data_size += segment.data_size - size_before;
}

void TupleDataCollection::Scatter(TupleDataChunkState &chunk_state, const DataChunk &new_chunk,
                                  const SelectionVector &append_sel, const idx_t append_count) const {
	if (layout.IsSortKeyLayout()) {
		Scatter(chunk_state, new_chunk.columns[0], 0, append_sel, append_count);
		return;
	}
	const auto row_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
	if (!layout.AllValid()) {
		InitializeValidityMask(row_locations, append_count, layout.GetFlagWidth());
	}
	if (!layout.AllConstant()) {
		const auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
		const auto heap_size_offset = layout.GetHeapSizeOffset();
		for (idx_t i = 0; i < append_count; i++) {
			memcpy(row_locations[i] + heap_size_offset, &heap_sizes[i], sizeof(idx_t));
		}
	}
	for (const auto column_id : chunk_state.column_ids) {
		Scatter(chunk_state, new_chunk.columns[column_id], column_id, append_sel, append_count);
	}
}

void TupleDataCollection::Scatter(TupleDataChunkState &chunk_state, const Vector &source, const column_t column_id,
                                  const SelectionVector &append_sel, const idx_t append_count) const {
	const auto &scatter_function = scatter_functions[column_id];
	auto &source_format = chunk_state.vector_data[column_id];
	scatter_function.function(source, source_format, append_sel, append_count, layout, chunk_state.row_locations,
	                          chunk_state.heap_locations, column_id, source_format.unified,
	                          scatter_function.child_functions);
}

} // namespace vellum
