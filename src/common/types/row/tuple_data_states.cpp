#include "vellum/common/types/row/tuple_data_states.hpp"

#include "vellum/common/fast_mem.hpp"

#include <cstring>

namespace vellum {

TupleDataPinState::TupleDataPinState() : properties(TupleDataPinProperties::INVALID) {}

TupleDataPinState::~TupleDataPinState() = default;
TupleDataPinState::TupleDataPinState(TupleDataPinState &&other) noexcept = default;
TupleDataPinState &TupleDataPinState::operator=(TupleDataPinState &&other) noexcept = default;

MergedListData::MergedListData()
    : merged_entries(new list_entry_t[DEFAULT_VECTOR_CAPACITY]), merged_validity(DEFAULT_VECTOR_CAPACITY) {
	merged_validity.SetAllValid(DEFAULT_VECTOR_CAPACITY);
	merged_view.sel = FlatVector::IncrementalSelectionVector();
	merged_view.data = data_ptr_cast(merged_entries.get());
	merged_view.validity.Initialize(merged_validity);
	merged_view.physical_type = PhysicalType::LIST;
}

TupleDataVectorFormat::TupleDataVectorFormat() : base_sel(nullptr), array_list_entries_capacity(0) {}

TupleDataVectorFormat::~TupleDataVectorFormat() = default;

TupleDataVectorFormat::TupleDataVectorFormat(TupleDataVectorFormat &&other) noexcept
    : base_sel(other.base_sel), base_owned_sel(other.base_owned_sel), unified(std::move(other.unified)),
      children(std::move(other.children)), merged_list_data(std::move(other.merged_list_data)),
      array_list_entries(std::move(other.array_list_entries)),
      array_list_entries_capacity(other.array_list_entries_capacity) {
	// base_sel may point at the source's own copy of the owned selection
	if (other.base_sel == &other.base_owned_sel) {
		base_sel = &base_owned_sel;
	}
	other.array_list_entries_capacity = 0;
}

TupleDataVectorFormat &TupleDataVectorFormat::operator=(TupleDataVectorFormat &&other) noexcept {
	if (this == &other) {
		return *this;
	}
	base_owned_sel = other.base_owned_sel;
	base_sel = other.base_sel == &other.base_owned_sel ? &base_owned_sel : other.base_sel;
	unified = std::move(other.unified);
	children = std::move(other.children);
	merged_list_data = std::move(other.merged_list_data);
	array_list_entries = std::move(other.array_list_entries);
	array_list_entries_capacity = other.array_list_entries_capacity;
	other.array_list_entries_capacity = 0;
	return *this;
}

TupleDataChunkState::TupleDataChunkState()
    : row_locations(LogicalType::POINTER), heap_locations(LogicalType::POINTER), heap_sizes(LogicalType::UBIGINT),
      utility(DEFAULT_VECTOR_CAPACITY) {}

TupleDataChunkState::~TupleDataChunkState() = default;

TupleDataScanState::TupleDataScanState()
    : segment_index(DConstants::INVALID_INDEX), chunk_index(DConstants::INVALID_INDEX) {}

namespace {

template <class T>
void SetAllBytes(const data_ptr_t row_locations[], const idx_t count) {
	T all_set;
	memset(&all_set, 0xFF, sizeof(T));
	for (idx_t i = 0; i < count; i++) {
		memcpy(row_locations[i], &all_set, sizeof(T));
	}
}

template <idx_t WIDTH>
void SetAllBytesFixed(const data_ptr_t row_locations[], const idx_t count) {
	data_t all_set[WIDTH];
	memset(all_set, 0xFF, WIDTH);
	for (idx_t i = 0; i < count; i++) {
		memcpy(row_locations[i], all_set, WIDTH);
	}
}

} // namespace

void InitializeValidityMask(const data_ptr_t row_locations[], const idx_t count, const idx_t width) {
	// Widths up to 8 bytes (64 columns) are one constant-size store per row.
	switch (width) {
	case 0:
		return;
	case 1:
		return SetAllBytes<uint8_t>(row_locations, count);
	case 2:
		return SetAllBytes<uint16_t>(row_locations, count);
	case 3:
		return SetAllBytesFixed<3>(row_locations, count);
	case 4:
		return SetAllBytes<uint32_t>(row_locations, count);
	case 5:
		return SetAllBytesFixed<5>(row_locations, count);
	case 6:
		return SetAllBytesFixed<6>(row_locations, count);
	case 7:
		return SetAllBytesFixed<7>(row_locations, count);
	case 8:
		return SetAllBytes<uint64_t>(row_locations, count);
	default:
		for (idx_t i = 0; i < count; i++) {
			FastMemset(row_locations[i], 0xFF, width);
		}
		return;
	}
}

} // namespace vellum
