#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {

TEST(TupleDataVectorFormat, ArraysReadAsLists) {
	auto array_type = LogicalType::ARRAY(LogicalType::INTEGER, 4);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {array_type, LogicalType::STRUCT({{"a", LogicalType::INTEGER}})});
	for (idx_t row = 0; row < 10; row++) {
		vector<Value> elements;
		for (idx_t i = 0; i < 4; i++) {
			elements.push_back(Value::INTEGER(int32_t(row * 4 + i)));
		}
		chunk.columns[0].SetValue(row, Value::ARRAY(LogicalType::INTEGER, elements));
		chunk.columns[1].SetValue(row, Value::STRUCT({{"a", Value::INTEGER(int32_t(row))}}));
	}
	chunk.SetRowCount(10);

	TupleDataChunkState chunk_state;
	TupleDataCollection::InitializeChunkState(chunk_state, chunk.GetTypes());
	EXPECT_EQ(chunk_state.column_ids, (vector<column_t>{0, 1})) << "no ids means every column";
	ASSERT_EQ(chunk_state.vector_data.size(), 2u);
	EXPECT_EQ(chunk_state.vector_data[0].children.size(), 1u);
	EXPECT_EQ(chunk_state.vector_data[1].children.size(), 1u);

	TupleDataCollection::ToUnifiedFormat(chunk_state, chunk);
	auto &array_format = chunk_state.vector_data[0];
	const auto expected_entries = std::max<idx_t>((ArrayVector::GetTotalSize(chunk.columns[0]) + 4) / 4,
	                                              array_format.unified.validity.Capacity());
	ASSERT_EQ(array_format.array_list_entries_capacity, expected_entries);
	auto entries = reinterpret_cast<const list_entry_t *>(array_format.unified.data);
	for (idx_t i = 0; i < 10; i++) {
		EXPECT_EQ(entries[i].offset, i * 4);
		EXPECT_EQ(entries[i].length, 4u);
	}
	auto elements = UnifiedVectorFormat::GetData<int32_t>(array_format.children[0].unified);
	EXPECT_EQ(elements[array_format.children[0].unified.sel->GetIndex(9 * 4 + 3)], 39);
	auto fields = UnifiedVectorFormat::GetData<int32_t>(chunk_state.vector_data[1].children[0].unified);
	EXPECT_EQ(fields[7], 7);

	// GetVectorData hands out the top-level views
	UnifiedVectorFormat views[2];
	TupleDataCollection::GetVectorData(chunk_state, views);
	EXPECT_EQ(views[0].data, array_format.unified.data);
	EXPECT_EQ(views[1].physical_type, PhysicalType::STRUCT);
}

TEST(TupleDataVectorFormat, ColumnsWithArraysGetCachedListVectors) {
	auto with_array = LogicalType::STRUCT({{"a", LogicalType::ARRAY(LogicalType::INTEGER, 3)}});
	TupleDataChunkState chunk_state;
	TupleDataCollection::InitializeChunkState(chunk_state, {LogicalType::INTEGER, with_array, LogicalType::VARCHAR},
	                                          {1, 0});
	ASSERT_EQ(chunk_state.cached_cast_vectors.size(), 2u);
	ASSERT_TRUE(chunk_state.cached_cast_vectors[0]);
	EXPECT_EQ(chunk_state.cached_cast_vectors[0]->GetType(),
	          LogicalType::STRUCT({{"a", LogicalType::LIST(LogicalType::INTEGER)}}));
	EXPECT_FALSE(chunk_state.cached_cast_vectors[1]);
	EXPECT_FALSE(chunk_state.cached_cast_vector_cache[1]);
	EXPECT_EQ(chunk_state.vector_data.size(), 3u);

	// resetting makes the cached vector empty and writable again
	chunk_state.cached_cast_vectors[0]->SetVectorType(VectorType::CONSTANT_VECTOR);
	TupleDataCollection::ResetCachedCastVectors(chunk_state, chunk_state.column_ids);
	EXPECT_EQ(chunk_state.cached_cast_vectors[0]->GetVectorType(), VectorType::FLAT_VECTOR);

	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { TupleDataCollection::InitializeChunkState(chunk_state, {LogicalType::INTEGER}, {1}); }),
	          "Attempted to access index 1 within vector of size 1");
}

TEST(TupleDataVectorFormat, SlicesThroughTheBaseSelection) {
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	Vector source(LogicalType::INTEGER, 4);
	for (idx_t i = 0; i < 4; i++) {
		source.SetValue(i, Value::INTEGER(int32_t(i * 10)));
	}
	SelectionVector dictionary(4);
	for (idx_t i = 0; i < 4; i++) {
		dictionary.SetIndex(i, 3 - i);
	}
	chunk.columns[0].Slice(source, dictionary, 4);
	chunk.SetRowCount(4);
	TupleDataChunkState chunk_state;
	TupleDataCollection::InitializeChunkState(chunk_state, chunk.GetTypes());
	TupleDataCollection::ToUnifiedFormat(chunk_state, chunk);
	auto &format = chunk_state.vector_data[0];

	SelectionVector selection(2);
	selection.SetIndex(0, 1);
	selection.SetIndex(1, 0);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { TupleDataCollection::ApplySliceRecursive(chunk.columns[0], format, selection, 2); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	format.merged_list_data = make_uniq<MergedListData>();
	TupleDataCollection::ApplySliceRecursive(chunk.columns[0], format, selection, 2);
	auto data = UnifiedVectorFormat::GetData<int32_t>(format.unified);
	EXPECT_EQ(data[format.unified.sel->GetIndex(0)], 20) << "position 0 reads what position 1 read";
	EXPECT_EQ(data[format.unified.sel->GetIndex(1)], 30);
	// slicing again starts from the base selection, not from the last slice
	TupleDataCollection::ApplySliceRecursive(chunk.columns[0], format, selection, 2);
	EXPECT_EQ(data[format.unified.sel->GetIndex(0)], 20);
}

TEST(TupleDataVectorFormat, NewRowsStartWithEveryValidityBitSet) {
	for (idx_t width : {idx_t(1), idx_t(3), idx_t(8), idx_t(9), idx_t(20)}) {
		SCOPED_TRACE(std::to_string(width) + " bytes");
		std::vector<data_t> memory(3 * 32, 0x00);
		data_ptr_t rows[3] = {memory.data(), memory.data() + 32, memory.data() + 64};
		InitializeValidityMask(rows, 3, width);
		for (idx_t row = 0; row < 3; row++) {
			for (idx_t i = 0; i < 32; i++) {
				EXPECT_EQ(memory[row * 32 + i], i < width ? 0xFF : 0x00) << "row " << row << " byte " << i;
			}
		}
	}
}

TEST(TupleDataVectorFormat, ByteValidityMasksSetTheirLowBits) {
	uint8_t byte = 0x00;
	TemplatedValidityMask<uint8_t> mask(&byte, 8);
	mask.SetAllValid(3);
	EXPECT_EQ(byte, 0x07);
	byte = 0xF0;
	mask.SetAllValid(3);
	EXPECT_EQ(byte, 0xF7) << "higher bits keep their values";

	TemplatedValidityMask<uint8_t> lazy(20);
	lazy.SetAllValid(3);
	ASSERT_NE(lazy.GetData(), nullptr);
	EXPECT_EQ(lazy.GetData()[0], 0xFF);
	EXPECT_EQ(lazy.GetData()[2], 0xFF) << "a new buffer starts all valid";
}

} // namespace vellum
