#pragma once

// The typed copy loop of the append road and its assignment rules. Included only by the
// sources that instantiate the copy routines of column data collections.

#include "vellum/common/constants.hpp"
#include "vellum/common/types/column/column_data_allocator.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_segment.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/string_heap.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstring>

namespace vellum {

//! Values stored bit for bit.
template <class T>
struct StandardValueCopy {
	static constexpr idx_t TYPE_SIZE = sizeof(T);
	static constexpr bool CONTIGUOUS = true;

	static inline void Assign(ColumnDataMetaData &, data_ptr_t target, const_data_ptr_t source, idx_t target_index,
	                          idx_t source_index) {
		reinterpret_cast<T *>(target)[target_index] = reinterpret_cast<const T *>(source)[source_index];
	}
};

//! Strings of in-memory and hybrid collections: long strings are copied into the segment's
//! string heap, which never moves.
struct StringValueCopy {
	static constexpr idx_t TYPE_SIZE = sizeof(string_t);
	static constexpr bool CONTIGUOUS = false;

	static inline void Assign(ColumnDataMetaData &meta_data, data_ptr_t target, const_data_ptr_t source,
	                          idx_t target_index, idx_t source_index) {
		auto &source_string = reinterpret_cast<const string_t *>(source)[source_index];
		auto &target_string = reinterpret_cast<string_t *>(target)[target_index];
		target_string = source_string.IsInlined() ? source_string : meta_data.segment.heap->AddBlob(source_string);
	}
};

//! List entries whose child elements were appended row by row: each entry owns its own range.
struct ListValueCopy {
	static constexpr idx_t TYPE_SIZE = sizeof(list_entry_t);
	static constexpr bool CONTIGUOUS = false;

	static inline void Assign(ColumnDataMetaData &meta_data, data_ptr_t target, const_data_ptr_t source,
	                          idx_t target_index, idx_t source_index) {
		auto &source_entry = reinterpret_cast<const list_entry_t *>(source)[source_index];
		reinterpret_cast<list_entry_t *>(target)[target_index] =
		    list_entry_t(meta_data.list_child_count, source_entry.length);
		meta_data.list_child_count += source_entry.length;
	}
};

//! List entries that all share one stored child range.
struct ConstListValueCopy {
	static constexpr idx_t TYPE_SIZE = sizeof(list_entry_t);
	static constexpr bool CONTIGUOUS = false;

	static inline void Assign(ColumnDataMetaData &meta_data, data_ptr_t target, const_data_ptr_t source,
	                          idx_t target_index, idx_t source_index) {
		auto &source_entry = reinterpret_cast<const list_entry_t *>(source)[source_index];
		reinterpret_cast<list_entry_t *>(target)[target_index] =
		    list_entry_t(meta_data.list_child_count, source_entry.length);
	}
};

//! STRUCT and ARRAY pieces hold validity only.
struct StructValueCopy {
	static constexpr idx_t TYPE_SIZE = 0;
	static constexpr bool CONTIGUOUS = false;

	static inline void Assign(ColumnDataMetaData &, data_ptr_t, const_data_ptr_t, idx_t, idx_t) {
	}
};

//! Appends source rows offset .. offset + copy_count - 1 to the chain that meta_data names,
//! filling each piece to 2048 rows before the next one is used (and allocated when missing).
template <class OP>
void TemplatedColumnDataCopy(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data, Vector &source,
                             idx_t offset, idx_t copy_count) {
	auto &segment = meta_data.segment;
	auto &append_state = meta_data.append_state;
	auto &source_sel = *source_data.sel;
	auto current_index = meta_data.vector_index;
	idx_t remaining = copy_count;
	while (remaining > 0) {
		auto &current = segment.GetVectorData(current_index);
		idx_t room = DEFAULT_VECTOR_CAPACITY - current.count;
		idx_t append_count = room < remaining ? room : remaining;

		auto base_ptr = segment.allocator->GetDataPointer(append_state.chunk_state, current.block_id, current.offset);
		auto validity_data = ColumnDataCollectionSegment::GetValidityPointerForWriting(base_ptr, OP::TYPE_SIZE);
		ValidityMask result_validity(validity_data, DEFAULT_VECTOR_CAPACITY);
		if (current.count == 0) {
			// the first write into a piece marks every row valid, whatever is written
			result_validity.SetAllValid(DEFAULT_VECTOR_CAPACITY);
		}
		idx_t target_start = current.count;
		if (source_data.validity.AllValid()) {
			if (OP::CONTIGUOUS && !source_sel.IsSet()) {
				memcpy(base_ptr + target_start * OP::TYPE_SIZE, source_data.data + offset * OP::TYPE_SIZE,
				       append_count * OP::TYPE_SIZE);
			} else {
				for (idx_t i = 0; i < append_count; i++) {
					auto source_index = source_sel.GetIndex(offset + i);
					OP::Assign(meta_data, base_ptr, source_data.data, target_start + i, source_index);
				}
			}
		} else {
			for (idx_t i = 0; i < append_count; i++) {
				auto source_index = source_sel.GetIndex(offset + i);
				if (source_data.validity.RowIsValidUnsafe(source_index)) {
					OP::Assign(meta_data, base_ptr, source_data.data, target_start + i, source_index);
				} else {
					result_validity.SetInvalidUnsafe(target_start + i);
				}
			}
		}
		current.count = static_cast<uint16_t>(current.count + append_count);
		offset += append_count;
		remaining -= append_count;
		if (remaining > 0) {
			if (!current.next_data.IsValid()) {
				// allocating may move the records: current is not used after this
				segment.AllocateVector(source.GetType(), meta_data.chunk_meta, append_state, current_index);
			}
			current_index = segment.GetVectorData(current_index).next_data;
		}
	}
}

//! The copy routine of a fixed-width type.
template <class T>
void ColumnDataCopy(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data, Vector &source,
                    idx_t offset, idx_t copy_count) {
	TemplatedColumnDataCopy<StandardValueCopy<T>>(meta_data, source_data, source, offset, copy_count);
}

//! The copy routine of VARCHAR columns.
void ColumnDataCopyStrings(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data, Vector &source,
                           idx_t offset, idx_t copy_count);

} // namespace vellum
