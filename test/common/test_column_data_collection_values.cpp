// The text form and serialization of column data collections, which go through Values.
#include "column_data_test_data.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

void AppendTestRows(ColumnDataCollection &collection, idx_t rows, idx_t seed) {
	idx_t appended = 0;
	while (appended < rows) {
		auto count = rows - appended < DEFAULT_VECTOR_CAPACITY ? rows - appended : DEFAULT_VECTOR_CAPACITY;
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), collection.Types());
		for (auto &column : chunk.columns) {
			FillTestVector(column, count, seed + appended);
		}
		chunk.SetRowCount(count);
		collection.Append(chunk);
		appended += count;
	}
}

std::vector<hash_t> AllRowHashes(const ColumnDataCollection &collection, std::vector<idx_t> &chunk_sizes) {
	std::vector<hash_t> result;
	ColumnDataScanState state;
	collection.InitializeScan(state);
	DataChunk chunk;
	collection.InitializeScanChunk(chunk);
	while (collection.Scan(state, chunk)) {
		chunk_sizes.push_back(chunk.RowCount());
		auto hashes = ChunkRowHashes(chunk);
		result.insert(result.end(), hashes.begin(), hashes.end());
	}
	return result;
}

} // namespace

TEST(ColumnDataCollectionValues, TextForm) {
	ColumnDataCollection empty(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	EXPECT_EQ(empty.ToString(), "ColumnDataCollection - [0 Chunks, 0 Rows]\n");

	ColumnDataCollection collection(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	AppendTestRows(collection, 3000, 1);
	auto text = collection.ToString();
	EXPECT_EQ(text.rfind("ColumnDataCollection - [2 Chunks, 3000 Rows]\nChunk 0 - [Rows 0 - 2048]\n", 0), 0u);
	EXPECT_NE(text.find("Chunk 1 - [Rows 2048 - 3000]\n"), std::string::npos);
}

TEST(ColumnDataCollectionValues, SerializationKeepsRowsAndRegroupsChunks) {
	child_list_t<LogicalType> fields {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}};
	vector<LogicalType> types {LogicalType::BIGINT, LogicalType::VARCHAR, LogicalType::LIST(LogicalType::INTEGER),
	                           LogicalType::STRUCT(fields)};
	ColumnDataCollection collection(Allocator::DefaultAllocator(), types);
	AppendTestRows(collection, 1000, 1);
	ColumnDataCollection tail(Allocator::DefaultAllocator(), types);
	AppendTestRows(tail, 4000, 7);
	collection.Combine(tail);
	std::vector<idx_t> original_chunks;
	auto expected = AllRowHashes(collection, original_chunks);
	EXPECT_EQ(original_chunks, (std::vector<idx_t> {1000, 2048, 1952}));

	MemoryStream stream;
	BinarySerializer::Serialize(collection, stream);
	stream.Rewind();
	auto result = BinaryDeserializer::Deserialize<ColumnDataCollection>(stream);
	EXPECT_EQ(result->Types(), types);
	EXPECT_EQ(result->GetAllocatorType(), ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR);
	std::vector<idx_t> result_chunks;
	EXPECT_EQ(AllRowHashes(*result, result_chunks), expected);
	EXPECT_EQ(result_chunks, (std::vector<idx_t> {2048, 2048, 904}));

	ColumnDataCollection no_rows(Allocator::DefaultAllocator(), types);
	MemoryStream empty_stream;
	BinarySerializer::Serialize(no_rows, empty_stream);
	empty_stream.Rewind();
	auto empty_result = BinaryDeserializer::Deserialize<ColumnDataCollection>(empty_stream);
	EXPECT_EQ(empty_result->Count(), 0u);
	EXPECT_EQ(empty_result->ColumnCount(), 4u);
}

} // namespace vellum
