#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/fast_mem.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/string_type.hpp"

#include <cstring>

namespace vellum {

namespace {

//! The fixed facts of one row shape, so that every position is a constant inside the loops.
template <SortKeyType SHAPE>
struct SortKeyShape {
	static constexpr idx_t ROW_WIDTH =
	    SHAPE == SortKeyType::NO_PAYLOAD_FIXED_8                                                ? 8
	    : (SHAPE == SortKeyType::NO_PAYLOAD_FIXED_16 || SHAPE == SortKeyType::PAYLOAD_FIXED_16) ? 16
	    : (SHAPE == SortKeyType::NO_PAYLOAD_FIXED_24 || SHAPE == SortKeyType::PAYLOAD_FIXED_24) ? 24
	                                                                                            : 32;
	static constexpr bool VARIABLE =
	    SHAPE == SortKeyType::NO_PAYLOAD_VARIABLE_32 || SHAPE == SortKeyType::PAYLOAD_VARIABLE_32;
	static constexpr bool HAS_PAYLOAD = SHAPE >= SortKeyType::PAYLOAD_FIXED_16;
	//! Key bytes held in the row; in the variable shapes also the bound above which the key
	//! goes to the heap.
	static constexpr idx_t INLINE_LENGTH = SHAPE == SortKeyType::NO_PAYLOAD_VARIABLE_32 ? 16
	                                       : SHAPE == SortKeyType::PAYLOAD_VARIABLE_32  ? 8
	                                       : HAS_PAYLOAD                                ? ROW_WIDTH - 8
	                                                                                    : ROW_WIDTH;
	static constexpr idx_t INLINE_WORDS = INLINE_LENGTH / 8;
	//! The word indexes of the key length and heap pointer of the variable shapes.
	static constexpr idx_t LENGTH_WORD = INLINE_WORDS;
	static constexpr idx_t POINTER_WORD = INLINE_WORDS + 1;
};

[[noreturn]] void ThrowKeyTooLong(idx_t length, SortKeyType shape) {
	throw InternalException("Sort key of %llu bytes does not fit in a row of shape %s", length,
	                        EnumUtil::ToChars<SortKeyType>(shape));
}

inline uint64_t LoadWord(const_data_ptr_t location) {
	uint64_t value;
	memcpy(&value, location, sizeof(value));
	return value;
}

inline void StoreWord(data_ptr_t location, uint64_t value) {
	memcpy(location, &value, sizeof(value));
}

//! Key bytes become words whose most significant byte is the first key byte, so that words
//! compared as unsigned integers order like the bytes.
template <idx_t WORDS>
inline void SwapKeyWords(data_ptr_t row) {
	for (idx_t word = 0; word < WORDS; word++) {
		StoreWord(row + word * 8, __builtin_bswap64(LoadWord(row + word * 8)));
	}
}

template <class T, SortKeyType SHAPE>
void TupleDataSortKeyScatter(const Vector &, const TupleDataVectorFormat &source_format,
                             const SelectionVector &append_sel, const idx_t append_count, const TupleDataLayout &,
                             const Vector &row_locations, Vector &heap_locations, const idx_t,
                             const UnifiedVectorFormat &, const vector<TupleDataScatterFunction> &) {
	using SHAPE_INFO = SortKeyShape<SHAPE>;
	const auto &source_data = source_format.unified;
	const auto keys = UnifiedVectorFormat::GetData<T>(source_data);
	const auto rows = FlatVector::GetData<data_ptr_t>(row_locations);
	const auto heap_pointers = FlatVector::GetData<data_ptr_t>(heap_locations);
	const auto &source_sel = *source_data.sel;

	if constexpr (std::is_same<T, int64_t>::value) {
		if constexpr (SHAPE_INFO::VARIABLE) {
			if (append_count > 0) {
				throw InternalException("VariableSortKey::Construct() called with an int64_t");
			}
		} else {
			for (idx_t i = 0; i < append_count; i++) {
				const auto source_index = source_sel.GetIndex(append_sel.GetIndex(i));
				memcpy(rows[i], &keys[source_index], sizeof(int64_t));
			}
		}
	} else {
		static_assert(std::is_same<T, string_t>::value, "sort keys are BIGINT or BLOB");
		for (idx_t i = 0; i < append_count; i++) {
			const auto &key = keys[source_sel.GetIndex(append_sel.GetIndex(i))];
			const auto row = rows[i];
			const auto length = key.GetSize();
			memset(row, 0, SHAPE_INFO::INLINE_LENGTH);
			if constexpr (SHAPE_INFO::VARIABLE) {
				FastMemcpy(row, key.GetData(), length < SHAPE_INFO::INLINE_LENGTH ? length : SHAPE_INFO::INLINE_LENGTH);
				SwapKeyWords<SHAPE_INFO::INLINE_WORDS>(row);
				if (length > SHAPE_INFO::INLINE_LENGTH) {
					StoreWord(row + SHAPE_INFO::LENGTH_WORD * 8, length);
					StoreWord(row + SHAPE_INFO::POINTER_WORD * 8, reinterpret_cast<uint64_t>(heap_pointers[i]));
					FastMemcpy(heap_pointers[i], key.GetData(), length);
					heap_pointers[i] += length;
				} else {
					StoreWord(row + SHAPE_INFO::LENGTH_WORD * 8, 0);
				}
			} else {
				// The layout takes a fixed shape only when every key fits in it.
				if (length > SHAPE_INFO::INLINE_LENGTH) {
					ThrowKeyTooLong(length, SHAPE);
				}
				FastMemcpy(row, key.GetData(), length);
				SwapKeyWords<SHAPE_INFO::INLINE_WORDS>(row);
			}
		}
	}
}

void TupleDataSortKeyGather(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS) {
	throw NotImplementedException("Unimplemented type for TupleDataSortKeyGather");
}

template <class T>
tuple_data_scatter_function_t SortKeyScatterOfShape(SortKeyType sort_key_type) {
	switch (sort_key_type) {
	case SortKeyType::NO_PAYLOAD_FIXED_8:
		return TupleDataSortKeyScatter<T, SortKeyType::NO_PAYLOAD_FIXED_8>;
	case SortKeyType::NO_PAYLOAD_FIXED_16:
		return TupleDataSortKeyScatter<T, SortKeyType::NO_PAYLOAD_FIXED_16>;
	case SortKeyType::NO_PAYLOAD_FIXED_24:
		return TupleDataSortKeyScatter<T, SortKeyType::NO_PAYLOAD_FIXED_24>;
	case SortKeyType::NO_PAYLOAD_FIXED_32:
		return TupleDataSortKeyScatter<T, SortKeyType::NO_PAYLOAD_FIXED_32>;
	case SortKeyType::NO_PAYLOAD_VARIABLE_32:
		return TupleDataSortKeyScatter<T, SortKeyType::NO_PAYLOAD_VARIABLE_32>;
	case SortKeyType::PAYLOAD_FIXED_16:
		return TupleDataSortKeyScatter<T, SortKeyType::PAYLOAD_FIXED_16>;
	case SortKeyType::PAYLOAD_FIXED_24:
		return TupleDataSortKeyScatter<T, SortKeyType::PAYLOAD_FIXED_24>;
	case SortKeyType::PAYLOAD_FIXED_32:
		return TupleDataSortKeyScatter<T, SortKeyType::PAYLOAD_FIXED_32>;
	case SortKeyType::PAYLOAD_VARIABLE_32:
		return TupleDataSortKeyScatter<T, SortKeyType::PAYLOAD_VARIABLE_32>;
	default:
		throw NotImplementedException("GetSortKeyScatterFunction for %s",
		                              EnumUtil::ToChars<SortKeyType>(sort_key_type));
	}
}

bool IsValidShape(SortKeyType sort_key_type) {
	return sort_key_type >= SortKeyType::NO_PAYLOAD_FIXED_8 && sort_key_type <= SortKeyType::PAYLOAD_VARIABLE_32;
}

idx_t InlineLengthOfShape(SortKeyType sort_key_type) {
	switch (sort_key_type) {
	case SortKeyType::NO_PAYLOAD_FIXED_8:
		return SortKeyShape<SortKeyType::NO_PAYLOAD_FIXED_8>::INLINE_LENGTH;
	case SortKeyType::NO_PAYLOAD_FIXED_16:
		return SortKeyShape<SortKeyType::NO_PAYLOAD_FIXED_16>::INLINE_LENGTH;
	case SortKeyType::NO_PAYLOAD_FIXED_24:
		return SortKeyShape<SortKeyType::NO_PAYLOAD_FIXED_24>::INLINE_LENGTH;
	case SortKeyType::NO_PAYLOAD_FIXED_32:
		return SortKeyShape<SortKeyType::NO_PAYLOAD_FIXED_32>::INLINE_LENGTH;
	case SortKeyType::NO_PAYLOAD_VARIABLE_32:
		return SortKeyShape<SortKeyType::NO_PAYLOAD_VARIABLE_32>::INLINE_LENGTH;
	case SortKeyType::PAYLOAD_FIXED_16:
		return SortKeyShape<SortKeyType::PAYLOAD_FIXED_16>::INLINE_LENGTH;
	case SortKeyType::PAYLOAD_FIXED_24:
		return SortKeyShape<SortKeyType::PAYLOAD_FIXED_24>::INLINE_LENGTH;
	case SortKeyType::PAYLOAD_FIXED_32:
		return SortKeyShape<SortKeyType::PAYLOAD_FIXED_32>::INLINE_LENGTH;
	case SortKeyType::PAYLOAD_VARIABLE_32:
		return SortKeyShape<SortKeyType::PAYLOAD_VARIABLE_32>::INLINE_LENGTH;
	default:
		throw NotImplementedException("SortKeyUtils::GetInlineLength for %s",
		                              EnumUtil::ToChars<SortKeyType>(sort_key_type));
	}
}

} // namespace

TupleDataScatterFunction TupleDataCollection::GetSortKeyScatterFunction(const LogicalType &type,
                                                                        SortKeyType sort_key_type) {
	TupleDataScatterFunction result;
	switch (type.id()) {
	case LogicalTypeId::BIGINT:
		result.function = SortKeyScatterOfShape<int64_t>(sort_key_type);
		break;
	case LogicalTypeId::BLOB:
		result.function = SortKeyScatterOfShape<string_t>(sort_key_type);
		break;
	default:
		throw NotImplementedException("TupleDataCollection::GetSortKeyScatterFunction for %s", type.ToString());
	}
	return result;
}

TupleDataGatherFunction TupleDataCollection::GetSortKeyGatherFunction(const LogicalType &type,
                                                                      SortKeyType sort_key_type) {
	if (type.id() != LogicalTypeId::BIGINT && type.id() != LogicalTypeId::BLOB) {
		throw NotImplementedException("TupleDataCollection::GetSortKeyGatherFunction for %s", type.ToString());
	}
	if (!IsValidShape(sort_key_type)) {
		throw NotImplementedException("GetSortKeyGatherFunction for %s", EnumUtil::ToChars<SortKeyType>(sort_key_type));
	}
	TupleDataGatherFunction result;
	result.function = TupleDataSortKeyGather;
	return result;
}

void TupleDataCollection::SortKeyComputeHeapSizes(TupleDataChunkState &chunk_state, const DataChunk &new_chunk,
                                                  const SelectionVector &append_sel, const idx_t append_count,
                                                  SortKeyType sort_key_type) {
	const auto &key_vector = new_chunk.columns[0];
	if (key_vector.GetType().id() != LogicalTypeId::BLOB) {
		return;
	}
	const auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
	const auto &key_data = chunk_state.vector_data[0].unified;
	const auto keys = UnifiedVectorFormat::GetData<string_t>(key_data);
	const auto inline_length = InlineLengthOfShape(sort_key_type);
	for (idx_t i = 0; i < append_count; i++) {
		const auto source_index = key_data.sel->GetIndex(append_sel.GetIndex(i));
		const auto length = keys[source_index].GetSize();
		heap_sizes[i] = key_data.validity.RowIsValid(source_index) && length > inline_length ? length : 0;
	}
}

template <SortKeyType SORT_KEY_TYPE>
void SortKeyRecomputeHeapPointers(Vector &old_heap_ptrs, const SelectionVector &old_heap_sel,
                                  const data_ptr_t row_locations[], Vector &new_heap_ptrs, const idx_t offset,
                                  const idx_t count) {
	using SHAPE_INFO = SortKeyShape<SORT_KEY_TYPE>;
	const auto old_heap_locations = ConstantVector::GetData<uint64_t>(old_heap_ptrs);
	UnifiedVectorFormat new_heap_data;
	new_heap_ptrs.ToUnifiedFormat(offset + count, new_heap_data);
	const auto new_heap_locations = UnifiedVectorFormat::GetData<uint64_t>(new_heap_data);
	for (idx_t i = offset; i < offset + count; i++) {
		const auto difference =
		    new_heap_locations[new_heap_data.sel->GetIndex(i)] - old_heap_locations[old_heap_sel.GetIndex(i)];
		const auto pointer_location = row_locations[i] + SHAPE_INFO::POINTER_WORD * 8;
		StoreWord(pointer_location, LoadWord(pointer_location) + difference);
	}
}

template void SortKeyRecomputeHeapPointers<SortKeyType::NO_PAYLOAD_VARIABLE_32>(Vector &, const SelectionVector &,
                                                                                const data_ptr_t[], Vector &,
                                                                                const idx_t, const idx_t);
template void SortKeyRecomputeHeapPointers<SortKeyType::PAYLOAD_VARIABLE_32>(Vector &, const SelectionVector &,
                                                                             const data_ptr_t[], Vector &, const idx_t,
                                                                             const idx_t);

} // namespace vellum
