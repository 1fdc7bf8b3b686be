#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"

#include <algorithm>

namespace vellum {

namespace {

void FieldTypes(const LogicalType &type, vector<LogicalType> &field_types) {
	for (auto &field : StructType::GetChildTypes(type)) {
		field_types.push_back(field.second);
	}
}

void ToUnifiedFormatInternal(TupleDataVectorFormat &format, Vector &vector, const idx_t count) {
	vector.ToUnifiedFormat(count, format.unified);
	// Keep the view's own selection alive, and readable as the base selection, even after the
	// view is re-sliced for lists within lists.
	format.base_owned_sel.Initialize(format.unified.owned_sel);
	format.base_sel = format.unified.sel == &format.unified.owned_sel ? &format.base_owned_sel : format.unified.sel;

	switch (vector.GetType().InternalType()) {
	case PhysicalType::STRUCT: {
		auto &entries = StructVector::GetEntries(vector);
		for (idx_t field_index = 0; field_index < entries.size(); field_index++) {
			ToUnifiedFormatInternal(format.children[field_index], *entries[field_index], count);
		}
		break;
	}
	case PhysicalType::LIST:
		ToUnifiedFormatInternal(format.children[0], ListVector::GetEntry(vector), ListVector::GetListSize(vector));
		break;
	case PhysicalType::ARRAY: {
		// ARRAY values read as lists through synthetic entries, allocated once and reused.
		const auto array_size = ArrayType::GetSize(vector.GetType());
		const auto child_count = ArrayVector::GetTotalSize(vector);
		const auto entry_count =
		    std::max<idx_t>((child_count + array_size) / array_size, format.unified.validity.Capacity());
		if (format.array_list_entries_capacity < entry_count) {
			format.array_list_entries = unsafe_unique_array<list_entry_t>(new list_entry_t[entry_count]);
			format.array_list_entries_capacity = entry_count;
		}
		const auto entries = format.array_list_entries.get();
		for (idx_t i = 0; i < entry_count; i++) {
			entries[i] = list_entry_t(i * array_size, array_size);
		}
		format.unified.data = data_ptr_cast(entries);
		ToUnifiedFormatInternal(format.children[0], ArrayVector::GetEntry(vector), child_count);
		break;
	}
	default:
		break;
	}
}

} // namespace

void TupleDataCollection::InitializeChunkState(TupleDataChunkState &chunk_state, vector<column_t> column_ids) {
	InitializeChunkState(chunk_state, layout.GetTypes(), std::move(column_ids));
}

void TupleDataCollection::InitializeChunkState(TupleDataChunkState &chunk_state, const vector<LogicalType> &types,
                                               vector<column_t> column_ids) {
	if (column_ids.empty()) {
		for (column_t column_id = 0; column_id < types.size(); column_id++) {
			column_ids.push_back(column_id);
		}
	}
	InitializeVectorFormat(chunk_state.vector_data, types);

	chunk_state.cached_cast_vectors.clear();
	chunk_state.cached_cast_vector_cache.clear();
	for (auto column_id : column_ids) {
		const auto &type = types[column_id];
		if (TypeVisitor::Contains(type, LogicalTypeId::ARRAY)) {
			auto cast_type = ArrayType::ConvertToList(type);
			chunk_state.cached_cast_vector_cache.push_back(
			    make_uniq<VectorCache>(Allocator::DefaultAllocator(), cast_type, DEFAULT_VECTOR_CAPACITY));
			chunk_state.cached_cast_vectors.push_back(make_uniq<Vector>(*chunk_state.cached_cast_vector_cache.back()));
		} else {
			chunk_state.cached_cast_vector_cache.emplace_back();
			chunk_state.cached_cast_vectors.emplace_back();
		}
	}
	chunk_state.column_ids = std::move(column_ids);
}

void TupleDataCollection::InitializeVectorFormat(vector<TupleDataVectorFormat> &vector_data,
                                                 const vector<LogicalType> &types) {
	vector_data.resize(types.size());
	for (idx_t column_index = 0; column_index < types.size(); column_index++) {
		const auto &type = types[column_index];
		switch (type.InternalType()) {
		case PhysicalType::STRUCT: {
			vector<LogicalType> field_types;
			FieldTypes(type, field_types);
			InitializeVectorFormat(vector_data[column_index].children, field_types);
			break;
		}
		case PhysicalType::LIST:
			InitializeVectorFormat(vector_data[column_index].children, {ListType::GetChildType(type)});
			break;
		case PhysicalType::ARRAY:
			InitializeVectorFormat(vector_data[column_index].children, {ArrayType::GetChildType(type)});
			break;
		default:
			break;
		}
	}
}

void TupleDataCollection::ToUnifiedFormat(TupleDataChunkState &chunk_state, DataChunk &new_chunk) {
	for (const auto column_id : chunk_state.column_ids) {
		auto &vector = new_chunk.columns[column_id];
		ToUnifiedFormatInternal(chunk_state.vector_data[column_id], vector, new_chunk.RowCount());
	}
}

void TupleDataCollection::GetVectorData(const TupleDataChunkState &chunk_state, UnifiedVectorFormat result[]) {
	const auto &vector_data = chunk_state.vector_data;
	for (idx_t i = 0; i < vector_data.size(); i++) {
		const auto &source = vector_data[i].unified;
		auto &target = result[i];
		target.sel = source.sel;
		target.data = source.data;
		target.validity.Initialize(source.validity);
		target.physical_type = source.physical_type;
	}
}

void TupleDataCollection::ResetCachedCastVectors(TupleDataChunkState &chunk_state, const vector<column_t> &column_ids) {
	for (idx_t i = 0; i < column_ids.size(); i++) {
		if (chunk_state.cached_cast_vectors[i]) {
			chunk_state.cached_cast_vectors[i]->ResetFromCache(*chunk_state.cached_cast_vector_cache[i]);
		}
	}
}

void TupleDataCollection::ApplySliceRecursive(const Vector &source, TupleDataVectorFormat &source_format,
                                              const SelectionVector &selection, const idx_t count) {
	auto &merged_list_data = *source_format.merged_list_data;
	merged_list_data.selection_buffer.Initialize(source_format.base_sel->Slice(selection, count));
	source_format.unified.owned_sel.Initialize(merged_list_data.selection_buffer);
	source_format.unified.sel = &source_format.unified.owned_sel;

	if (source.GetType().InternalType() != PhysicalType::STRUCT) {
		return;
	}
	auto &entries = StructVector::GetEntries(source);
	for (idx_t field_index = 0; field_index < entries.size(); field_index++) {
		auto &field_format = source_format.children[field_index];
		if (!field_format.merged_list_data) {
			field_format.merged_list_data = make_uniq<MergedListData>();
		}
		ApplySliceRecursive(*entries[field_index], field_format, merged_list_data.selection_buffer, count);
	}
}

} // namespace vellum
