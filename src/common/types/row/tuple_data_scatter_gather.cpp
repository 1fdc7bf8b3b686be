#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"

#include "vellum/common/fast_mem.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstring>
#include <limits>

namespace vellum {

namespace {

// Values lie unaligned in rows: every access is a memcpy of the value's width, which compiles
// to one load or store (one unaligned 16-byte move for the 16-byte types).
template <class T>
inline T LoadValue(const_data_ptr_t location) {
	T value;
	memcpy(&value, location, sizeof(T));
	return value;
}

template <class T>
inline void StoreValue(const T &value, data_ptr_t location) {
	memcpy(location, &value, sizeof(T));
}

//! What a NULL leaves in its slot: a fixed value, so that rows never hold undefined bytes.
template <class T>
inline T NullPlaceholder() {
	if constexpr (std::is_same<T, bool>::value) {
		return false;
	} else if constexpr (std::is_integral<T>::value) {
		return std::numeric_limits<T>::min();
	} else {
		static_assert(std::is_floating_point<T>::value, "no NULL placeholder for this type");
		return std::numeric_limits<T>::quiet_NaN();
	}
}

template <>
inline interval_t NullPlaceholder() {
	interval_t result;
	result.months = std::numeric_limits<int32_t>::min();
	result.days = std::numeric_limits<int32_t>::min();
	result.micros = std::numeric_limits<int64_t>::min();
	return result;
}

template <>
inline hugeint_t NullPlaceholder() {
	hugeint_t result;
	result.lower = 0;
	result.upper = std::numeric_limits<int64_t>::min();
	return result;
}

template <>
inline uhugeint_t NullPlaceholder() {
	uhugeint_t result;
	result.lower = 0;
	result.upper = 0;
	return result;
}

template <>
inline string_t NullPlaceholder() {
	// the inline string of length 1 holding 0x80
	static const char NULL_BYTE = static_cast<char>(0x80);
	return string_t(&NULL_BYTE, 1);
}

//! Stores a value at its slot; strings longer than 12 bytes put their bytes at the row's heap
//! location, which advances.
template <class T>
inline void TupleDataValueStore(const T &value, data_ptr_t slot, data_ptr_t &) {
	StoreValue<T>(value, slot);
}

template <>
inline void TupleDataValueStore(const string_t &value, data_ptr_t slot, data_ptr_t &heap_location) {
	const auto length = value.GetSize();
	if (length <= string_t::INLINE_BYTES) {
		StoreValue<string_t>(value, slot);
		return;
	}
	FastMemcpy(heap_location, value.GetData(), length);
	// length and prefix as they are, then the heap address
	memcpy(slot, &value, string_t::HEADER_SIZE);
	StoreValue<data_ptr_t>(heap_location, slot + string_t::HEADER_SIZE);
	heap_location += length;
}

template <class T, bool HAS_APPEND_SEL, bool HAS_SOURCE_SEL, bool HAS_VALIDITY>
void TemplatedScatterLoop(const T *source_data, const sel_t *append_sel, const sel_t *source_sel,
                          const ValidityMask &validity, const idx_t count, const data_ptr_t *row_locations,
                          data_ptr_t *heap_locations, const idx_t offset, const idx_t entry_index,
                          const data_t clear_mask, const T &placeholder) {
	for (idx_t i = 0; i < count; i++) {
		const idx_t append_index = HAS_APPEND_SEL ? append_sel[i] : i;
		const idx_t source_index = HAS_SOURCE_SEL ? source_sel[append_index] : append_index;
		const auto row = row_locations[i];
		if (!HAS_VALIDITY || validity.RowIsValidUnsafe(source_index)) {
			TupleDataValueStore<T>(source_data[source_index], row + offset, heap_locations[i]);
		} else {
			StoreValue<T>(placeholder, row + offset);
			row[entry_index] &= clear_mask;
		}
	}
}

template <class T, bool HAS_SCAN_SEL, bool HAS_TARGET_SEL, bool ALL_VALID>
void TemplatedGatherLoop(const data_ptr_t *row_locations, const sel_t *scan_sel, const sel_t *target_sel,
                         const idx_t count, T *target_data, ValidityMask &target_validity, const idx_t offset,
                         const idx_t entry_index, const data_t bit) {
	for (idx_t i = 0; i < count; i++) {
		const auto row = row_locations[HAS_SCAN_SEL ? scan_sel[i] : i];
		const idx_t target_index = HAS_TARGET_SEL ? target_sel[i] : i;
		target_data[target_index] = LoadValue<T>(row + offset);
		if (!ALL_VALID && !(row[entry_index] & bit)) {
			target_validity.SetInvalid(target_index);
		}
	}
}

} // namespace

template <class T>
void TupleDataTemplatedScatter(const Vector &, const TupleDataVectorFormat &source_format,
                               const SelectionVector &append_sel, const idx_t append_count,
                               const TupleDataLayout &layout, const Vector &row_locations, Vector &heap_locations,
                               const idx_t col_idx, const UnifiedVectorFormat &,
                               const vector<TupleDataScatterFunction> &) {
	// every check before the first row is touched
	const auto &source_data = source_format.unified;
	const auto data = UnifiedVectorFormat::GetData<T>(source_data);
	const auto &validity = source_data.validity;
	const auto target_locations = FlatVector::GetData<data_ptr_t>(row_locations);
	const auto target_heap_locations = FlatVector::GetData<data_ptr_t>(heap_locations);
	const auto offset = layout.GetOffsets()[col_idx];
	const auto entry_index = col_idx / 8;
	const auto clear_mask = static_cast<data_t>(~(1u << (col_idx % 8)));

	const auto append_indexes = append_sel.GetData();
	const auto source_indexes = source_data.sel->GetData();
	const auto has_validity = !validity.AllValid();
	const T placeholder = NullPlaceholder<T>();

#define VELLUM_SCATTER_LOOP(A, S, V)                                                                                   \
	TemplatedScatterLoop<T, A, S, V>(data, append_indexes, source_indexes, validity, append_count, target_locations,   \
	                                 target_heap_locations, offset, entry_index, clear_mask, placeholder)
	if (append_indexes) {
		if (source_indexes) {
			has_validity ? VELLUM_SCATTER_LOOP(true, true, true) : VELLUM_SCATTER_LOOP(true, true, false);
		} else {
			has_validity ? VELLUM_SCATTER_LOOP(true, false, true) : VELLUM_SCATTER_LOOP(true, false, false);
		}
	} else {
		if (source_indexes) {
			has_validity ? VELLUM_SCATTER_LOOP(false, true, true) : VELLUM_SCATTER_LOOP(false, true, false);
		} else {
			has_validity ? VELLUM_SCATTER_LOOP(false, false, true) : VELLUM_SCATTER_LOOP(false, false, false);
		}
	}
#undef VELLUM_SCATTER_LOOP
}

template <class T>
void TupleDataTemplatedGather(const TupleDataLayout &layout, Vector &row_locations, const idx_t col_idx,
                              const SelectionVector &scan_sel, const idx_t scan_count, Vector &target,
                              const SelectionVector &target_sel, optional_ptr<Vector>,
                              const vector<TupleDataGatherFunction> &) {
	const auto source_locations = FlatVector::GetData<data_ptr_t>(row_locations);
	const auto target_data = FlatVector::GetData<T>(target);
	auto &target_validity = FlatVector::Validity(target);
	const auto offset = layout.GetOffsets()[col_idx];
	const auto entry_index = col_idx / 8;
	const auto bit = static_cast<data_t>(1u << (col_idx % 8));

	const auto scan_indexes = scan_sel.GetData();
	const auto target_indexes = target_sel.GetData();
	const auto all_valid = layout.AllValid();

#define VELLUM_GATHER_LOOP(S, T_SEL, V)                                                                                \
	TemplatedGatherLoop<T, S, T_SEL, V>(source_locations, scan_indexes, target_indexes, scan_count, target_data,       \
	                                    target_validity, offset, entry_index, bit)
	if (scan_indexes) {
		if (target_indexes) {
			all_valid ? VELLUM_GATHER_LOOP(true, true, true) : VELLUM_GATHER_LOOP(true, true, false);
		} else {
			all_valid ? VELLUM_GATHER_LOOP(true, false, true) : VELLUM_GATHER_LOOP(true, false, false);
		}
	} else {
		if (target_indexes) {
			all_valid ? VELLUM_GATHER_LOOP(false, true, true) : VELLUM_GATHER_LOOP(false, true, false);
		} else {
			all_valid ? VELLUM_GATHER_LOOP(false, false, true) : VELLUM_GATHER_LOOP(false, false, false);
		}
	}
#undef VELLUM_GATHER_LOOP
}

#define VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(T)                                                                 \
	template void TupleDataTemplatedScatter<T>(VELLUM_TUPLE_DATA_SCATTER_ARGUMENTS);                                   \
	template void TupleDataTemplatedGather<T>(VELLUM_TUPLE_DATA_GATHER_ARGUMENTS);

VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(bool)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(uint8_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(int8_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(uint16_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(int16_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(uint32_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(int32_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(uint64_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(int64_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(float)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(double)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(interval_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(string_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(uhugeint_t)
VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER(hugeint_t)

#undef VELLUM_INSTANTIATE_TEMPLATED_SCATTER_GATHER

} // namespace vellum
