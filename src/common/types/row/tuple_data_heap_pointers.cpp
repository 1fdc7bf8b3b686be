#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstring>

namespace vellum {

namespace {

// Heap pointers live unaligned inside rows.
inline uint64_t LoadWord(const_data_ptr_t location) {
	uint64_t value;
	memcpy(&value, location, sizeof(value));
	return value;
}

inline void StoreWord(data_ptr_t location, uint64_t value) {
	memcpy(location, &value, sizeof(value));
}

inline uint32_t LoadStringLength(const_data_ptr_t location) {
	uint32_t length;
	memcpy(&length, location, sizeof(length));
	return length;
}

//! Byte index and bit of a column's validity bit inside a row.
struct ValidityBit {
	explicit ValidityBit(idx_t column_index)
	    : byte_index(column_index / 8), mask(static_cast<data_t>(1u << (column_index % 8))) {}
	inline bool IsValid(const_data_ptr_t row) const { return row[byte_index] & mask; }

	idx_t byte_index;
	data_t mask;
};

//! The string's heap address lies in bytes 8 to 15 of its 16-byte value.
constexpr idx_t STRING_POINTER_OFFSET = 8;

} // namespace

void TupleDataAllocator::RecomputeHeapPointers(Vector &old_heap_ptrs, const SelectionVector &old_heap_sel,
                                               const data_ptr_t row_locations[], Vector &new_heap_ptrs,
                                               const idx_t offset, const idx_t count, const TupleDataLayout &layout,
                                               const idx_t base_col_offset) {
	if (layout.IsSortKeyLayout()) {
		switch (layout.GetSortKeyType()) {
		case SortKeyType::NO_PAYLOAD_VARIABLE_32:
			return SortKeyRecomputeHeapPointers<SortKeyType::NO_PAYLOAD_VARIABLE_32>(
			    old_heap_ptrs, old_heap_sel, row_locations, new_heap_ptrs, offset, count);
		case SortKeyType::PAYLOAD_VARIABLE_32:
			return SortKeyRecomputeHeapPointers<SortKeyType::PAYLOAD_VARIABLE_32>(
			    old_heap_ptrs, old_heap_sel, row_locations, new_heap_ptrs, offset, count);
		default:
			throw NotImplementedException("SortKeyRecomputeHeapPointers for %s",
			                              EnumUtil::ToChars<SortKeyType>(layout.GetSortKeyType()));
		}
	}

	const auto old_heap_locations = ConstantVector::GetData<uint64_t>(old_heap_ptrs);
	UnifiedVectorFormat new_heap_data;
	new_heap_ptrs.ToUnifiedFormat(offset + count, new_heap_data);
	const auto new_heap_locations = UnifiedVectorFormat::GetData<uint64_t>(new_heap_data);
	const auto &new_heap_sel = *new_heap_data.sel;

	const auto all_valid = layout.AllValid();
	for (const auto column_index : layout.GetVariableColumns()) {
		const auto column_offset = layout.GetOffsets()[column_index];
		const ValidityBit validity(column_index);
		switch (layout.GetTypes()[column_index].InternalType()) {
		case PhysicalType::VARCHAR:
			for (idx_t i = offset; i < offset + count; i++) {
				const auto row = row_locations[i] + base_col_offset;
				if (!all_valid && !validity.IsValid(row)) {
					continue;
				}
				const auto string_location = row + column_offset;
				if (LoadStringLength(string_location) <= string_t::INLINE_BYTES) {
					continue;
				}
				const auto difference =
				    new_heap_locations[new_heap_sel.GetIndex(i)] - old_heap_locations[old_heap_sel.GetIndex(i)];
				const auto pointer_location = string_location + STRING_POINTER_OFFSET;
				StoreWord(pointer_location, LoadWord(pointer_location) + difference);
			}
			break;
		case PhysicalType::LIST:
		case PhysicalType::ARRAY:
			for (idx_t i = offset; i < offset + count; i++) {
				const auto row = row_locations[i] + base_col_offset;
				if (!all_valid && !validity.IsValid(row)) {
					continue;
				}
				const auto difference =
				    new_heap_locations[new_heap_sel.GetIndex(i)] - old_heap_locations[old_heap_sel.GetIndex(i)];
				const auto pointer_location = row + column_offset;
				StoreWord(pointer_location, LoadWord(pointer_location) + difference);
			}
			break;
		case PhysicalType::STRUCT: {
			// The fields of a NULL struct are stored (and pointed into the heap) all the same.
			const auto &struct_layout = layout.GetStructLayout(column_index);
			if (!struct_layout.AllConstant()) {
				RecomputeHeapPointers(old_heap_ptrs, old_heap_sel, row_locations, new_heap_ptrs, offset, count,
				                      struct_layout, base_col_offset + column_offset);
			}
			break;
		}
		default:
			break;
		}
	}
}

void TupleDataAllocator::FindHeapPointers(TupleDataChunkState &chunk_state, SelectionVector &sel, idx_t &count,
                                          const TupleDataLayout &layout, const idx_t base_col_offset) {
	const auto row_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
	const auto heap_locations = FlatVector::GetData<data_ptr_t>(chunk_state.heap_locations);
	const auto all_valid = layout.AllValid();

	// A row's heap data starts with the heap value of its first column that stored one.
	for (const auto column_index : layout.GetVariableColumns()) {
		if (count == 0) {
			return;
		}
		const auto column_offset = layout.GetOffsets()[column_index];
		const ValidityBit validity(column_index);
		const auto physical_type = layout.GetTypes()[column_index].InternalType();
		switch (physical_type) {
		case PhysicalType::VARCHAR:
		case PhysicalType::LIST:
		case PhysicalType::ARRAY: {
			const auto is_string = physical_type == PhysicalType::VARCHAR;
			const auto pointer_offset = column_offset + (is_string ? STRING_POINTER_OFFSET : 0);
			idx_t remaining = 0;
			for (idx_t i = 0; i < count; i++) {
				const auto row_index = sel.GetIndex(i);
				const auto row = row_locations[row_index] + base_col_offset;
				const bool has_heap_value =
				    (all_valid || validity.IsValid(row)) &&
				    (!is_string || LoadStringLength(row + column_offset) > string_t::INLINE_BYTES);
				if (has_heap_value) {
					heap_locations[row_index] = reinterpret_cast<data_ptr_t>(LoadWord(row + pointer_offset));
				} else {
					sel.SetIndex(remaining++, row_index);
				}
			}
			count = remaining;
			break;
		}
		case PhysicalType::STRUCT: {
			const auto &struct_layout = layout.GetStructLayout(column_index);
			if (!struct_layout.AllConstant()) {
				FindHeapPointers(chunk_state, sel, count, struct_layout, base_col_offset + column_offset);
			}
			break;
		}
		default:
			break;
		}
	}
}

} // namespace vellum
