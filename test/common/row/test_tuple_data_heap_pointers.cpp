#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace vellum {

namespace {

//! Rows of a layout in plain memory, written field by field.
struct HandMadeRows {
	HandMadeRows(const TupleDataLayout &layout_p, idx_t count)
	    : layout(layout_p), memory(count * layout.GetRowWidth(), 0), rows(count) {
		for (idx_t i = 0; i < count; i++) {
			rows[i] = memory.data() + i * layout.GetRowWidth();
		}
		InitializeValidityMask(rows.data(), count, layout.GetFlagWidth());
	}

	void SetNull(idx_t row, idx_t column, idx_t base = 0) { rows[row][base + column / 8] &= ~(1 << (column % 8)); }
	//! A string of the given length whose bytes (if not inline) are said to lie at `address`.
	void SetString(idx_t row, idx_t offset, uint32_t length, uintptr_t address) {
		memset(rows[row] + offset, 0, 16);
		memcpy(rows[row] + offset, &length, sizeof(length));
		if (length > string_t::INLINE_BYTES) {
			memcpy(rows[row] + offset + 8, &address, sizeof(address));
		}
	}
	void SetWord(idx_t row, idx_t offset, uint64_t word) { memcpy(rows[row] + offset, &word, sizeof(word)); }
	uint64_t Word(idx_t row, idx_t offset) const {
		uint64_t word;
		memcpy(&word, rows[row] + offset, sizeof(word));
		return word;
	}

	const TupleDataLayout &layout;
	std::vector<data_t> memory;
	std::vector<data_ptr_t> rows;
};

} // namespace

TEST(TupleDataHeapPointers, ShiftsExactlyThePointersIntoTheHeap) {
	TupleDataLayout layout;
	auto struct_type = LogicalType::STRUCT({{"n", LogicalType::INTEGER}, {"s", LogicalType::VARCHAR}});
	layout.Initialize(
	    {LogicalType::VARCHAR, LogicalType::LIST(LogicalType::INTEGER), LogicalType::INTEGER, struct_type});
	const auto &offsets = layout.GetOffsets();
	const auto &struct_layout = layout.GetStructLayout(3);
	const auto field_offset = offsets[3] + struct_layout.GetOffsets()[1];
	HandMadeRows rows(layout, 3);
	for (auto row : rows.rows) {
		row[offsets[3]] = 0xFF; // the struct's own validity byte
	}

	const uintptr_t old_base = 0x100000;
	const uint64_t distance = 0x5000;
	// row 0: a 13-byte string, a list, and a struct whose string is long
	rows.SetString(0, offsets[0], 13, old_base + 0);
	rows.SetWord(0, offsets[1], old_base + 13);
	const int32_t integer = 77;
	memcpy(rows.rows[0] + offsets[2], &integer, sizeof(integer));
	rows.SetString(0, field_offset, 20, old_base + 30);
	// row 1: a 12-byte string, a NULL list, a NULL struct whose field still points to the heap
	rows.SetString(1, offsets[0], 12, 0);
	rows.SetWord(1, offsets[1], 0xDEAD);
	rows.SetNull(1, 1);
	rows.SetString(1, field_offset, 15, old_base + 100);
	rows.SetNull(1, 3);
	// row 2: a NULL string that looks long, and a NULL string field of a struct
	rows.SetString(2, offsets[0], 40, 0xBEEF);
	rows.SetNull(2, 0);
	rows.SetString(2, field_offset, 30, 0xF00D);
	rows.SetNull(2, 1, offsets[3]);
	rows.SetWord(2, offsets[1], old_base + 200);
	const auto before = rows.memory;

	Vector old_pointers(Value::POINTER(old_base));
	Vector new_pointers(Value::POINTER(old_base + distance));
	TupleDataAllocator::RecomputeHeapPointers(old_pointers, *ConstantVector::ZeroSelectionVector(), rows.rows.data(),
	                                          new_pointers, 0, 3, layout, 0);
	EXPECT_EQ(rows.Word(0, offsets[0] + 8), old_base + distance);
	EXPECT_EQ(rows.Word(0, offsets[1]), old_base + 13 + distance);
	EXPECT_EQ(memcmp(rows.rows[0] + offsets[2], &integer, sizeof(integer)), 0);
	EXPECT_EQ(rows.Word(0, field_offset + 8), old_base + 30 + distance);
	EXPECT_EQ(rows.Word(1, offsets[1]), 0xDEADu) << "a NULL list is untouched";
	EXPECT_EQ(rows.Word(1, field_offset + 8), old_base + 100 + distance) << "fields of a NULL struct are shifted";
	EXPECT_EQ(rows.Word(2, offsets[0] + 8), 0xBEEFu) << "a NULL string is untouched";
	EXPECT_EQ(rows.Word(2, field_offset + 8), 0xF00Du) << "a NULL field is untouched";
	EXPECT_EQ(rows.Word(2, offsets[1]), old_base + 200 + distance);
	EXPECT_EQ(memcmp(rows.rows[1] + offsets[0], before.data() + layout.GetRowWidth() + offsets[0], 16), 0)
	    << "an inline string is untouched";

	// per-row distances, through a selection of the old locations, and only from the offset on
	Vector old_locations(LogicalType::POINTER);
	Vector new_locations(LogicalType::POINTER);
	auto old_data = FlatVector::GetData<uint64_t>(old_locations);
	auto new_data = FlatVector::GetData<uint64_t>(new_locations);
	old_data[0] = 1000;
	old_data[1] = 2000;
	new_data[1] = 2007;
	new_data[2] = 1;
	SelectionVector old_selection(3);
	old_selection.SetIndex(1, 1);
	old_selection.SetIndex(2, 0);
	const auto row0 = rows.Word(0, offsets[1]);
	TupleDataAllocator::RecomputeHeapPointers(old_locations, old_selection, rows.rows.data(), new_locations, 1, 2,
	                                          layout, 0);
	EXPECT_EQ(rows.Word(0, offsets[1]), row0) << "rows before the offset are left alone";
	EXPECT_EQ(rows.Word(1, field_offset + 8), old_base + 100 + distance + 7);
	EXPECT_EQ(rows.Word(2, offsets[1]), old_base + 200 + distance + 1 - 1000);

	Vector wrong(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          TupleDataAllocator::RecomputeHeapPointers(wrong, old_selection, rows.rows.data(), new_locations, 0, 1,
		                                                    layout, 0);
	          }),
	          "Expected vector of type UINT64, but found vector of type INT32");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          TupleDataAllocator::RecomputeHeapPointers(old_locations, old_selection, rows.rows.data(), wrong, 0, 1,
		                                                    layout, 0);
	          }),
	          "Expected unified vector format of type UINT64, but found type INT32");
}

TEST(TupleDataHeapPointers, FindsWhereEachRowsHeapDataStarts) {
	TupleDataLayout layout;
	layout.Initialize({LogicalType::LIST(LogicalType::INTEGER), LogicalType::VARCHAR,
	                   LogicalType::STRUCT({{"s", LogicalType::VARCHAR}})});
	const auto &offsets = layout.GetOffsets();
	const auto field_offset = offsets[2] + layout.GetStructLayout(2).GetOffsets()[0];
	HandMadeRows rows(layout, 4);
	for (auto row : rows.rows) {
		row[offsets[2]] = 0xFF; // the struct's own validity byte
	}
	// row 0: NULL list, 20-byte string; row 1: valid list; row 2: everything NULL or inline;
	// row 3: only the struct's string is long
	rows.SetNull(0, 0);
	rows.SetString(0, offsets[1], 20, 0xA000);
	rows.SetWord(1, offsets[0], 0xB000);
	rows.SetNull(2, 0);
	rows.SetString(2, offsets[1], 5, 0);
	rows.SetString(2, field_offset, 3, 0);
	rows.SetNull(3, 0);
	rows.SetNull(3, 1);
	rows.SetString(3, field_offset, 40, 0xC000);

	TupleDataChunkState chunk_state;
	auto row_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
	auto heap_locations = FlatVector::GetData<data_ptr_t>(chunk_state.heap_locations);
	for (idx_t i = 0; i < 4; i++) {
		row_locations[i] = rows.rows[i];
		heap_locations[i] = nullptr;
	}
	SelectionVector selection(4);
	for (idx_t i = 0; i < 4; i++) {
		selection.SetIndex(i, i);
	}
	idx_t count = 4;
	TupleDataAllocator::FindHeapPointers(chunk_state, selection, count, layout, 0);
	EXPECT_EQ(heap_locations[0], reinterpret_cast<data_ptr_t>(0xA000));
	EXPECT_EQ(heap_locations[1], reinterpret_cast<data_ptr_t>(0xB000));
	EXPECT_EQ(heap_locations[3], reinterpret_cast<data_ptr_t>(0xC000));
	ASSERT_EQ(count, 1u) << "the row without heap values stays unresolved";
	EXPECT_EQ(selection.GetIndex(0), 2u);
	EXPECT_EQ(heap_locations[2], nullptr);
}

} // namespace vellum
