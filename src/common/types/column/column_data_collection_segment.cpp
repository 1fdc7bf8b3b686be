#include "vellum/common/types/column/column_data_collection_segment.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/string_heap.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"

#include <cstring>

namespace vellum {

VectorMetaData &ColumnDataMetaData::GetVectorMetaData() {
	return segment.GetVectorData(vector_index);
}

ColumnDataCollectionSegment::ColumnDataCollectionSegment(shared_ptr<ColumnDataAllocator> allocator_p,
                                                         vector<LogicalType> types_p)
    : allocator(std::move(allocator_p)), types(std::move(types_p)), count(0),
      heap(make_shared_ptr<StringHeap>(allocator->GetAllocator())) {
}

ColumnDataCollectionSegment::~ColumnDataCollectionSegment() = default;

idx_t ColumnDataCollectionSegment::GetDataSize(idx_t type_size) {
	return type_size * DEFAULT_VECTOR_CAPACITY;
}

validity_t *ColumnDataCollectionSegment::GetValidityPointerForWriting(data_ptr_t base_ptr, idx_t type_size) {
	return reinterpret_cast<validity_t *>(base_ptr + GetDataSize(type_size));
}

validity_t *ColumnDataCollectionSegment::GetValidityPointer(data_ptr_t base_ptr, idx_t type_size, idx_t count) {
	auto validity_mask = GetValidityPointerForWriting(base_ptr, type_size);
	// bits at and beyond row count are never looked at: they may hold anything
	idx_t full_entries = count / ValidityMask::BITS_PER_VALUE;
	for (idx_t entry = 0; entry < full_entries; entry++) {
		if (!ValidityMask::AllValid(validity_mask[entry])) {
			return validity_mask;
		}
	}
	idx_t remaining = count % ValidityMask::BITS_PER_VALUE;
	if (remaining == 0) {
		return nullptr;
	}
	validity_t mask = (validity_t(1) << remaining) - 1;
	if ((validity_mask[full_entries] & mask) == mask) {
		return nullptr;
	}
	return validity_mask;
}

idx_t ColumnDataCollectionSegment::SizeInBytes() const {
	return allocator->SizeInBytes() + heap->SizeInBytes();
}

idx_t ColumnDataCollectionSegment::AllocationSize() const {
	return allocator->AllocationSize() + heap->AllocationSize();
}

void ColumnDataCollectionSegment::AllocateNewChunk() {
	ChunkMetaData meta_data;
	meta_data.count = 0;
	meta_data.vector_data.reserve(types.size());
	for (auto &type : types) {
		meta_data.vector_data.push_back(AllocateVector(type, meta_data));
	}
	chunk_data.push_back(std::move(meta_data));
}

VectorDataIndex ColumnDataCollectionSegment::AllocateVectorInternal(const LogicalType &type, ChunkMetaData &chunk_meta,
                                                                    ChunkManagementState *chunk_state) {
	VectorMetaData meta_data;
	auto internal_type = type.InternalType();
	idx_t type_size = internal_type == PhysicalType::STRUCT || internal_type == PhysicalType::ARRAY
	                      ? 0
	                      : GetTypeIdSize(internal_type);
	allocator->AllocateData(GetDataSize(type_size) + ValidityMask::STANDARD_MASK_SIZE, meta_data.block_id,
	                        meta_data.offset, chunk_state);
	if (allocator->GetType() != ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR) {
		chunk_meta.block_ids.insert(meta_data.block_id);
	}
	auto index = vector_data.size();
	vector_data.push_back(std::move(meta_data));
	return VectorDataIndex(index);
}

VectorDataIndex ColumnDataCollectionSegment::AllocateVector(const LogicalType &type, ChunkMetaData &chunk_meta,
                                                            ChunkManagementState *chunk_state,
                                                            VectorDataIndex prev_index) {
	auto index = AllocateVectorInternal(type, chunk_meta, chunk_state);
	if (prev_index.IsValid()) {
		GetVectorData(prev_index).next_data = index;
	}
	if (type.InternalType() == PhysicalType::STRUCT) {
		// field chains run parallel to the struct chain
		auto &child_types = StructType::GetChildTypes(type);
		auto base_index = ReserveChildren(child_types.size());
		for (idx_t child_idx = 0; child_idx < child_types.size(); child_idx++) {
			VectorDataIndex prev_child_index;
			if (prev_index.IsValid()) {
				prev_child_index = GetChildIndex(GetVectorData(prev_index).child_index, child_idx);
			}
			auto child_index = AllocateVector(child_types[child_idx].second, chunk_meta, chunk_state, prev_child_index);
			SetChildIndex(base_index, child_idx, child_index);
		}
		GetVectorData(index).child_index = base_index;
	}
	return index;
}

VectorDataIndex ColumnDataCollectionSegment::AllocateVector(const LogicalType &type, ChunkMetaData &chunk_meta,
                                                            ColumnDataAppendState &append_state,
                                                            VectorDataIndex prev_index) {
	return AllocateVector(type, chunk_meta, &append_state.chunk_state, prev_index);
}

VectorDataIndex ColumnDataCollectionSegment::AllocateStringHeap(idx_t size, ChunkMetaData &chunk_meta,
                                                                ColumnDataAppendState &append_state,
                                                                VectorDataIndex prev_index) {
	VectorMetaData meta_data;
	// heap requests stay multiples of 8, so that every allocation in a block stays aligned
	auto aligned_size = (size + 7) / 8 * 8;
	allocator->AllocateData(aligned_size, meta_data.block_id, meta_data.offset, &append_state.chunk_state);
	chunk_meta.block_ids.insert(meta_data.block_id);
	auto index = VectorDataIndex(vector_data.size());
	vector_data.push_back(std::move(meta_data));
	if (prev_index.IsValid()) {
		GetVectorData(prev_index).next_data = index;
	}
	return index;
}

VectorChildIndex ColumnDataCollectionSegment::AddChildIndex(VectorDataIndex index) {
	auto result = child_indices.size();
	child_indices.push_back(index);
	return VectorChildIndex(result);
}

VectorChildIndex ColumnDataCollectionSegment::ReserveChildren(idx_t child_count) {
	auto first = child_indices.size();
	for (idx_t i = 0; i < child_count; i++) {
		child_indices.push_back(VectorDataIndex());
	}
	return VectorChildIndex(first);
}

VectorDataIndex ColumnDataCollectionSegment::GetChildIndex(VectorChildIndex index, idx_t child_entry) {
	return child_indices[index.index + child_entry];
}

void ColumnDataCollectionSegment::SetChildIndex(VectorChildIndex base_index, idx_t child_number,
                                                VectorDataIndex index) {
	child_indices[base_index.index + child_number] = index;
}

VectorMetaData &ColumnDataCollectionSegment::GetVectorData(VectorDataIndex index) {
	return vector_data[index.index];
}

void ColumnDataCollectionSegment::InitializeChunkState(idx_t chunk_index, ChunkManagementState &state) {
	auto &chunk = chunk_data[chunk_index];
	allocator->InitializeChunkState(state, chunk);
}

idx_t ColumnDataCollectionSegment::ReadVectorInternal(ChunkManagementState &state, VectorDataIndex vector_index,
                                                      Vector &result) {
	auto type_size = GetTypeIdSize(result.GetType().InternalType());
	auto &vdata = GetVectorData(vector_index);
	auto base_ptr = allocator->GetDataPointer(state, vdata.block_id, vdata.offset);
	auto validity_data = GetValidityPointer(base_ptr, type_size, vdata.count);
	if (!vdata.next_data.IsValid() && state.properties != ColumnDataScanProperties::DISALLOW_ZERO_COPY) {
		// the result becomes a view of the block: valid while the state pins it (STRUCT and
		// ARRAY pieces hold validity only and keep their null data pointer)
		FlatVector::VerifyFlatVector(result);
		if (type_size > 0) {
			FlatVector::SetData(result, base_ptr);
		}
		FlatVector::Validity(result).Initialize(ValidityMask(validity_data, DEFAULT_VECTOR_CAPACITY));
		return vdata.count;
	}

	idx_t vector_count = 0;
	for (auto piece = vector_index; piece.IsValid(); piece = GetVectorData(piece).next_data) {
		vector_count += GetVectorData(piece).count;
	}
	result.Resize(0, vector_count);
	auto &result_validity = FlatVector::Validity(result);
	idx_t current_offset = 0;
	for (auto piece = vector_index; piece.IsValid(); piece = GetVectorData(piece).next_data) {
		auto &current = GetVectorData(piece);
		auto piece_ptr = allocator->GetDataPointer(state, current.block_id, current.offset);
		if (type_size > 0) {
			memcpy(FlatVector::GetData(result) + current_offset * type_size, piece_ptr, current.count * type_size);
		}
		ValidityMask piece_validity(GetValidityPointer(piece_ptr, type_size, current.count), DEFAULT_VECTOR_CAPACITY);
		result_validity.SliceInPlace(piece_validity, current_offset, 0, current.count);
		current_offset += current.count;
	}
	return vector_count;
}

idx_t ColumnDataCollectionSegment::ReadVector(ChunkManagementState &state, VectorDataIndex vector_index,
                                              Vector &result) {
	auto &vdata = GetVectorData(vector_index);
	if (vdata.count == 0) {
		return 0;
	}
	auto vcount = ReadVectorInternal(state, vector_index, result);
	switch (result.GetType().InternalType()) {
	case PhysicalType::LIST: {
		auto &child_vector = ListVector::GetEntry(result);
		auto child_count = ReadVector(state, GetChildIndex(vdata.child_index), child_vector);
		if (child_count > ListVector::GetListCapacity(result)) {
			// the child was resized by the read: record its room, so later appends keep its rows
			result.GetAuxiliary()->Cast<VectorListBuffer>().SetCapacity(child_count);
		}
		ListVector::SetListSize(result, child_count);
		break;
	}
	case PhysicalType::ARRAY: {
		auto &child_vector = ArrayVector::GetEntry(result);
		ReadVector(state, GetChildIndex(vdata.child_index), child_vector);
		break;
	}
	case PhysicalType::STRUCT: {
		auto &children = StructVector::GetEntries(result);
		for (idx_t child_idx = 0; child_idx < children.size(); child_idx++) {
			auto child_count = ReadVector(state, GetChildIndex(vdata.child_index, child_idx), *children[child_idx]);
			if (child_count != vcount) {
				throw InternalException("Column Data Collection: mismatch in struct child sizes");
			}
		}
		break;
	}
	case PhysicalType::VARCHAR: {
		if (allocator->GetType() == ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR) {
			bool copied = vdata.next_data.IsValid() || state.properties == ColumnDataScanProperties::DISALLOW_ZERO_COPY;
			idx_t row_offset = 0;
			for (auto piece = vector_index; piece.IsValid(); piece = GetVectorData(piece).next_data) {
				auto &current = GetVectorData(piece);
				for (auto &swizzle : current.swizzle_data) {
					auto &heap_piece = GetVectorData(swizzle.child_index);
					allocator->UnswizzlePointers(state, result, swizzle, heap_piece, row_offset, copied);
				}
				row_offset += current.count;
			}
		}
		if (state.properties == ColumnDataScanProperties::DISALLOW_ZERO_COPY) {
			// re-home every long string into the result's own string storage
			VectorOperations::Copy(result, result, vcount, 0, 0);
		}
		break;
	}
	default:
		break;
	}
	return vcount;
}

void ColumnDataCollectionSegment::ReadChunk(idx_t chunk_index, ChunkManagementState &state, DataChunk &chunk,
                                            const vector<column_t> &column_ids) {
	chunk.Reset();
	InitializeChunkState(chunk_index, state);
	auto &chunk_meta = chunk_data[chunk_index];
	for (idx_t i = 0; i < column_ids.size(); i++) {
		auto &result_vector = chunk.columns[i];
		auto vector_index = chunk_meta.vector_data[column_ids[i]];
		ReadVector(state, vector_index, result_vector);
	}
	chunk.SetRowCount(chunk_meta.count);
}

void ColumnDataCollectionSegment::FetchChunk(idx_t chunk_index, DataChunk &result,
                                             const vector<column_t> &column_ids) {
	ChunkManagementState state;
	state.properties = ColumnDataScanProperties::DISALLOW_ZERO_COPY;
	ReadChunk(chunk_index, state, result, column_ids);
	state.handles.clear();
}

void ColumnDataCollectionSegment::FetchChunk(idx_t chunk_index, DataChunk &result) {
	vector<column_t> column_ids;
	column_ids.reserve(types.size());
	for (idx_t i = 0; i < types.size(); i++) {
		column_ids.push_back(i);
	}
	FetchChunk(chunk_index, result, column_ids);
}

} // namespace vellum
