#include "column_data_test_data.hpp"
#include "../helpers/error_capture.hpp"
#include "spilling_buffer_manager.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_allocator.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_segment.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/client_context.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vellum {

namespace {

enum class InputForm { FLAT, OFFSET, DICTIONARY, CONSTANT };

const char *FormName(InputForm form) {
	switch (form) {
	case InputForm::FLAT:
		return "flat";
	case InputForm::OFFSET:
		return "slice with an offset";
	case InputForm::DICTIONARY:
		return "dictionary";
	default:
		return "constant";
	}
}

//! A one-column chunk of count rows of the type in the given form; the rows differ per seed.
unique_ptr<DataChunk> MakeInput(const LogicalType &type, InputForm form, idx_t count, idx_t seed) {
	idx_t offset = form == InputForm::OFFSET ? 5 : 0;
	idx_t rows = count + offset > 0 ? count + offset : 1;
	Vector source(type, rows);
	FillTestVector(source, rows, seed);
	auto chunk = make_uniq<DataChunk>();
	chunk->InitializeEmpty({type});
	auto &column = chunk->columns[0];
	switch (form) {
	case InputForm::FLAT:
		column.Reference(source);
		break;
	case InputForm::OFFSET:
		column.Slice(source, offset, offset + count);
		break;
	case InputForm::DICTIONARY: {
		SelectionVector sel(count);
		for (idx_t i = 0; i < count; i++) {
			sel.SetIndex(i, count - 1 - i);
		}
		column.Slice(source, sel, count);
		break;
	}
	case InputForm::CONSTANT:
		ConstantVector::Reference(column, source, rows > 3 ? 3 : 0, rows);
		break;
	}
	chunk->SetCapacity(count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
	chunk->SetRowCount(count);
	return chunk;
}

std::vector<hash_t> ScanRowHashes(const ColumnDataCollection &collection, ColumnDataScanProperties properties) {
	std::vector<hash_t> result;
	ColumnDataScanState state;
	collection.InitializeScan(state, properties);
	DataChunk chunk;
	collection.InitializeScanChunk(chunk);
	while (collection.Scan(state, chunk)) {
		auto hashes = ChunkRowHashes(chunk);
		result.insert(result.end(), hashes.begin(), hashes.end());
	}
	return result;
}

std::vector<idx_t> ScanChunkSizes(const ColumnDataCollection &collection) {
	std::vector<idx_t> result;
	ColumnDataScanState state;
	collection.InitializeScan(state);
	DataChunk chunk;
	collection.InitializeScanChunk(chunk);
	while (collection.Scan(state, chunk)) {
		result.push_back(chunk.RowCount());
	}
	return result;
}

std::vector<int32_t> ScanIntegers(const ColumnDataCollection &collection, idx_t column = 0) {
	std::vector<int32_t> result;
	ColumnDataScanState state;
	collection.InitializeScan(state);
	DataChunk chunk;
	collection.InitializeScanChunk(chunk);
	while (collection.Scan(state, chunk)) {
		auto &vector = chunk.columns[column];
		auto data = FlatVector::GetData<int32_t>(vector);
		for (idx_t row = 0; row < chunk.RowCount(); row++) {
			result.push_back(FlatVector::IsNull(vector, row) ? -1 : data[row]);
		}
	}
	return result;
}

//! An INTEGER chunk holding first, first + 1, ... for count rows.
unique_ptr<DataChunk> IntegerChunk(int32_t first, idx_t count) {
	auto chunk = make_uniq<DataChunk>();
	chunk->Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER},
	                  count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
	auto data = FlatVector::GetData<int32_t>(chunk->columns[0]);
	for (idx_t i = 0; i < count; i++) {
		data[i] = first + static_cast<int32_t>(i);
	}
	chunk->SetRowCount(count);
	return chunk;
}

std::vector<int32_t> Range(int32_t first, idx_t count) {
	std::vector<int32_t> result;
	for (idx_t i = 0; i < count; i++) {
		result.push_back(first + static_cast<int32_t>(i));
	}
	return result;
}

class ColumnDataCollectionTest : public ::testing::Test {
protected:
	ColumnDataCollectionTest()
	    : db(SpillingDatabase::Open()), spilling(db->GetSpillingBufferManager()), context(db) {
	}

	unique_ptr<ColumnDataCollection> Make(ColumnDataAllocatorType type, vector<LogicalType> types) {
		return make_uniq<ColumnDataCollection>(context, std::move(types), type);
	}

	shared_ptr<SpillingDatabase> db;
	SpillingBufferManager &spilling;
	ClientContext context;
};

const ColumnDataAllocatorType ALL_ALLOCATORS[] = {ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR,
                                                  ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR,
                                                  ColumnDataAllocatorType::HYBRID};

const char *AllocatorName(ColumnDataAllocatorType type) {
	switch (type) {
	case ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR:
		return "in memory";
	case ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR:
		return "buffer manager (spilling)";
	default:
		return "hybrid (spilling)";
	}
}

vector<LogicalType> RoundTripTypes() {
	child_list_t<LogicalType> pair_fields {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}};
	child_list_t<LogicalType> list_field {{"items", LogicalType::LIST(LogicalType::SMALLINT)}};
	child_list_t<LogicalType> point_fields {{"x", LogicalType::DOUBLE}, {"tag", LogicalType::VARCHAR}};
	return {LogicalType::BOOLEAN,
	        LogicalType::TINYINT,
	        LogicalType::UTINYINT,
	        LogicalType::SMALLINT,
	        LogicalType::USMALLINT,
	        LogicalType::INTEGER,
	        LogicalType::UINTEGER,
	        LogicalType::BIGINT,
	        LogicalType::UBIGINT,
	        LogicalType::HUGEINT,
	        LogicalType::UHUGEINT,
	        LogicalType::FLOAT,
	        LogicalType::DOUBLE,
	        LogicalType::INTERVAL,
	        LogicalType::DECIMAL(18, 3),
	        LogicalType::VARCHAR,
	        LogicalType::LIST(LogicalType::INTEGER),
	        LogicalType::LIST(LogicalType::VARCHAR),
	        LogicalType::LIST(LogicalType::LIST(LogicalType::BIGINT)),
	        LogicalType::STRUCT(pair_fields),
	        LogicalType::STRUCT(list_field),
	        LogicalType::LIST(LogicalType::STRUCT(point_fields)),
	        LogicalType::ARRAY(LogicalType::INTEGER, 3),
	        LogicalType::ARRAY(LogicalType::VARCHAR, 2),
	        LogicalType::ARRAY(LogicalType::LIST(LogicalType::INTEGER), 2)};
}

} // namespace

TEST_F(ColumnDataCollectionTest, EveryTypeAndInputFormScansBackUnchanged) {
	const InputForm forms[] = {InputForm::FLAT, InputForm::OFFSET, InputForm::DICTIONARY, InputForm::CONSTANT};
	const idx_t counts[] = {1, 2048, 2049};
	for (auto allocator_type : ALL_ALLOCATORS) {
		for (auto &type : RoundTripTypes()) {
			for (auto form : forms) {
				for (auto count : counts) {
					SCOPED_TRACE(std::string(AllocatorName(allocator_type)) + ", " + type.ToString() + ", " +
					             FormName(form) + ", " + std::to_string(count) + " rows");
					auto collection = Make(allocator_type, {type});
					std::vector<hash_t> expected;
					ColumnDataAppendState append_state;
					collection->InitializeAppend(append_state);
					for (idx_t seed = 1; seed <= 2; seed++) {
						auto input = MakeInput(type, form, count, seed);
						auto hashes = ChunkRowHashes(*input);
						expected.insert(expected.end(), hashes.begin(), hashes.end());
						collection->Append(append_state, *input);
					}
					append_state.chunk_state.handles.clear();
					ASSERT_EQ(collection->Count(), 2 * count);
					EXPECT_EQ(ScanRowHashes(*collection, ColumnDataScanProperties::ALLOW_ZERO_COPY), expected);
					EXPECT_EQ(ScanRowHashes(*collection, ColumnDataScanProperties::DISALLOW_ZERO_COPY), expected);
				}
			}
		}
	}
	EXPECT_GT(spilling.reloads, 0u) << "buffer-managed blocks came back at other addresses";
}

TEST_F(ColumnDataCollectionTest, EmptyCollectionsAndEmptyChunks) {
	for (auto allocator_type : ALL_ALLOCATORS) {
		SCOPED_TRACE(AllocatorName(allocator_type));
		auto collection = Make(allocator_type, {LogicalType::INTEGER});
		EXPECT_EQ(collection->Count(), 0u);
		EXPECT_EQ(collection->ChunkCount(), 0u);
		ColumnDataScanState state;
		collection->InitializeScan(state);
		DataChunk chunk;
		collection->InitializeScanChunk(chunk);
		EXPECT_FALSE(collection->Scan(state, chunk));
		EXPECT_EQ(chunk.RowCount(), 0u);
		idx_t chunk_index, segment_index, row_index;
		EXPECT_FALSE(collection->PrevScanIndex(state, chunk_index, segment_index, row_index));

		auto empty = IntegerChunk(0, 0);
		collection->Append(*empty);
		EXPECT_EQ(collection->Count(), 0u);
		EXPECT_EQ(collection->ChunkCount(), 1u);
		EXPECT_EQ(ScanChunkSizes(*collection), (std::vector<idx_t> {0}));
	}
}

TEST_F(ColumnDataCollectionTest, ChunksHoldAtMost2048Rows) {
	auto collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::INTEGER});
	ColumnDataAppendState append_state;
	collection->InitializeAppend(append_state);
	collection->Append(append_state, *IntegerChunk(0, 1000));
	collection->Append(append_state, *IntegerChunk(1000, 2048));
	collection->Append(append_state, *IntegerChunk(3048, 1952));
	append_state.chunk_state.handles.clear();
	EXPECT_EQ(collection->Count(), 5000u);
	EXPECT_EQ(ScanChunkSizes(*collection), (std::vector<idx_t> {2048, 2048, 904}));
	EXPECT_EQ(ScanIntegers(*collection), Range(0, 5000));

	ColumnDataScanState state;
	collection->InitializeScan(state);
	DataChunk chunk;
	collection->InitializeScanChunk(chunk);
	for (idx_t i = 0; i < 3; i++) {
		ASSERT_TRUE(collection->Scan(state, chunk));
	}
	EXPECT_EQ(state.current_row_index, 4096u);
	EXPECT_EQ(state.next_row_index, 5000u);
	EXPECT_FALSE(collection->Scan(state, chunk));
	EXPECT_EQ(state.current_row_index, 5000u);
	EXPECT_TRUE(state.current_chunk_state.handles.empty()) << "an exhausted scan holds no pin";
}

TEST_F(ColumnDataCollectionTest, ScanSelectsAndOrdersColumns) {
	auto collection = Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR,
	                       {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::BIGINT});
	DataChunk input;
	input.Initialize(Allocator::DefaultAllocator(), collection->Types());
	for (idx_t row = 0; row < 10; row++) {
		FlatVector::GetData<int32_t>(input.columns[0])[row] = static_cast<int32_t>(row);
		FlatVector::GetData<string_t>(input.columns[1])[row] = StringVector::AddString(input.columns[1], "x");
		FlatVector::GetData<int64_t>(input.columns[2])[row] = static_cast<int64_t>(row) * 100;
	}
	input.SetRowCount(10);
	collection->Append(input);

	ColumnDataScanState state;
	collection->InitializeScan(state, {2, 0});
	DataChunk chunk;
	collection->InitializeScanChunk(state, chunk);
	ASSERT_EQ(chunk.ColumnCount(), 2u);
	EXPECT_EQ(chunk.columns[0].GetType(), LogicalType::BIGINT);
	ASSERT_TRUE(collection->Scan(state, chunk));
	EXPECT_EQ(chunk.RowCount(), 10u);
	EXPECT_EQ(FlatVector::GetData<int64_t>(chunk.columns[0])[7], 700);
	EXPECT_EQ(FlatVector::GetData<int32_t>(chunk.columns[1])[7], 7);

	ColumnDataScanState bad_state;
	collection->InitializeScan(bad_state, {3});
	DataChunk bad_chunk;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection->InitializeScanChunk(bad_state, bad_chunk); }),
	          "Attempted to access index 3 within vector of size 3");
}

TEST_F(ColumnDataCollectionTest, ZeroCopyReadsPointIntoTheCollection) {
	auto collection = Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {LogicalType::INTEGER, LogicalType::VARCHAR});
	DataChunk input;
	input.Initialize(Allocator::DefaultAllocator(), collection->Types());
	std::string long_text = "a string long enough for the heap";
	for (idx_t row = 0; row < 3; row++) {
		FlatVector::GetData<int32_t>(input.columns[0])[row] = 5;
		FlatVector::GetData<string_t>(input.columns[1])[row] = StringVector::AddString(input.columns[1], long_text);
	}
	input.SetRowCount(3);
	collection->Append(input);

	auto scan_pointers = [&](ColumnDataScanProperties properties) {
		ColumnDataScanState state;
		collection->InitializeScan(state, properties);
		DataChunk chunk;
		collection->InitializeScanChunk(chunk);
		EXPECT_TRUE(collection->Scan(state, chunk));
		EXPECT_EQ(FlatVector::GetData<string_t>(chunk.columns[1])[2].GetString(), long_text);
		return std::make_pair(chunk.columns[0].GetData(),
		                      FlatVector::GetData<string_t>(chunk.columns[1])[0].GetData());
	};
	auto first = scan_pointers(ColumnDataScanProperties::ALLOW_ZERO_COPY);
	auto second = scan_pointers(ColumnDataScanProperties::ALLOW_ZERO_COPY);
	EXPECT_EQ(first.first, second.first) << "both scans see the stored values in place";
	EXPECT_EQ(first.second, second.second);
	auto &heap = *collection->GetSegments()[0]->heap;
	EXPECT_EQ(heap.SizeInBytes(), 3 * long_text.size()) << "long strings live in the segment's heap";

	auto copied = scan_pointers(ColumnDataScanProperties::DISALLOW_ZERO_COPY);
	EXPECT_NE(copied.first, first.first) << "a copying read does not reference the collection";
	EXPECT_NE(copied.second, first.second) << "long strings are re-homed";
}

TEST_F(ColumnDataCollectionTest, FetchedChunksOutliveTheCollection) {
	for (auto allocator_type : ALL_ALLOCATORS) {
		SCOPED_TRACE(AllocatorName(allocator_type));
		auto collection = Make(allocator_type, {LogicalType::VARCHAR});
		auto input = MakeInput(LogicalType::VARCHAR, InputForm::FLAT, 2049, 3);
		auto expected = ChunkRowHashes(*input);
		collection->Append(*input);
		DataChunk second;
		collection->InitializeScanChunk(second);
		collection->FetchChunk(1, second);
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection->FetchChunk(2, second); }),
		          "Failed to find chunk in ColumnDataCollection");
		collection.reset();
		ASSERT_EQ(second.RowCount(), 1u);
		EXPECT_EQ(ChunkRowHashes(second)[0], expected[2048]);
	}
}

TEST_F(ColumnDataCollectionTest, CombineMovesSegmentsWithoutCopying) {
	auto left = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::INTEGER});
	auto right = Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {LogicalType::INTEGER});
	left->Append(*IntegerChunk(0, 3000));
	right->Append(*IntegerChunk(3000, 100));
	auto right_size = right->SizeInBytes();

	auto others = Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {LogicalType::VARCHAR});
	left->Combine(*others);
	EXPECT_EQ(left->Count(), 3000u) << "an empty collection combines whatever its types";
	others->Append(*MakeInput(LogicalType::VARCHAR, InputForm::FLAT, 4, 1));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { left->Combine(*others); }),
	          "Attempting to combine ColumnDataCollections with mismatching types");
	EXPECT_EQ(left->Count(), 3000u);
	EXPECT_EQ(others->Count(), 4u);

	left->Combine(*right);
	EXPECT_EQ(left->Count(), 3100u);
	EXPECT_EQ(left->GetSegments().size(), 2u);
	EXPECT_EQ(left->GetSegments()[1]->allocator->GetType(), ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR)
	    << "a moved segment keeps its allocator";
	EXPECT_EQ(ScanIntegers(*left), Range(0, 3100));
	EXPECT_EQ(ScanChunkSizes(*left), (std::vector<idx_t> {2048, 952, 100}));
	EXPECT_GE(left->SizeInBytes(), right_size);

	EXPECT_EQ(right->Count(), 0u);
	EXPECT_EQ(right->ChunkCount(), 0u);
	EXPECT_TRUE(ScanIntegers(*right).empty());
	right->Append(*IntegerChunk(7, 2));
	EXPECT_EQ(ScanIntegers(*right), Range(7, 2)) << "the other collection can be filled again";

	DataChunk fetched;
	left->InitializeScanChunk(fetched);
	left->FetchChunk(2, fetched);
	ASSERT_EQ(fetched.RowCount(), 100u);
	EXPECT_EQ(FlatVector::GetData<int32_t>(fetched.columns[0])[0], 3000) << "first chunk of the second segment";
}

TEST_F(ColumnDataCollectionTest, SeekStepsForwardAndBackwardAcrossSegments) {
	auto collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::INTEGER});
	collection->Append(*IntegerChunk(0, 3000));
	auto tail = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::INTEGER});
	tail->Append(*IntegerChunk(3000, 500));
	collection->Combine(*tail);

	ColumnDataScanState state;
	collection->InitializeScan(state);
	DataChunk chunk;
	collection->InitializeScanChunk(chunk);
	auto value_at = [&](idx_t row) {
		return FlatVector::GetData<int32_t>(chunk.columns[0])[row - state.current_row_index];
	};
	ASSERT_TRUE(collection->Seek(3200, state, chunk));
	EXPECT_EQ(value_at(3200), 3200);
	EXPECT_EQ(state.current_row_index, 3000u);

	// a row inside the chunk held already: the result is not touched
	FlatVector::GetData<int32_t>(chunk.columns[0])[1] = -5;
	ASSERT_TRUE(collection->Seek(3001, state, chunk));
	EXPECT_EQ(value_at(3001), -5);

	ASSERT_TRUE(collection->Seek(2500, state, chunk)) << "backward across the segment boundary";
	EXPECT_EQ(value_at(2500), 2500);
	EXPECT_EQ(state.current_row_index, 2048u);
	ASSERT_TRUE(collection->Seek(10, state, chunk));
	EXPECT_EQ(value_at(10), 10);
	ASSERT_TRUE(collection->Seek(3499, state, chunk));
	EXPECT_EQ(value_at(3499), 3499);
	EXPECT_FALSE(collection->Seek(3500, state, chunk));

	// backward steps after the scan ran off the end
	ASSERT_TRUE(collection->Seek(0, state, chunk));
	EXPECT_EQ(value_at(0), 0);
}

TEST_F(ColumnDataCollectionTest, ParallelScanHandsOutEveryChunkOnce) {
	for (auto allocator_type : ALL_ALLOCATORS) {
		SCOPED_TRACE(AllocatorName(allocator_type));
		auto collection = Make(allocator_type, {LogicalType::INTEGER});
		collection->Append(*IntegerChunk(0, 2048 * 3 + 10));
		ColumnDataParallelScanState parallel_state;
		collection->InitializeScan(parallel_state);
		std::atomic<int64_t> sum(0);
		std::atomic<idx_t> chunks(0);
		std::atomic<idx_t> threads_without_chunk(0);
		std::vector<std::thread> threads;
		for (idx_t t = 0; t < 8; t++) {
			threads.emplace_back([&]() {
				ColumnDataLocalScanState local_state;
				DataChunk chunk;
				collection->InitializeScanChunk(chunk);
				idx_t scanned = 0;
				while (collection->Scan(parallel_state, local_state, chunk)) {
					scanned++;
					auto data = FlatVector::GetData<int32_t>(chunk.columns[0]);
					EXPECT_EQ(data[0], static_cast<int32_t>(local_state.current_row_index));
					for (idx_t row = 0; row < chunk.RowCount(); row++) {
						sum += data[row];
					}
				}
				chunks += scanned;
				if (scanned == 0) {
					threads_without_chunk++;
				}
			});
		}
		for (auto &thread : threads) {
			thread.join();
		}
		int64_t rows = 2048 * 3 + 10;
		EXPECT_EQ(chunks.load(), 4u);
		EXPECT_EQ(sum.load(), rows * (rows - 1) / 2);
		EXPECT_GE(threads_without_chunk.load(), 4u);
	}
}

TEST_F(ColumnDataCollectionTest, ResetKeepsTypesAndStartsANewAllocator) {
	auto collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::INTEGER});
	collection->Append(*IntegerChunk(0, 100));
	auto old_allocator = collection->GetSegments()[0]->allocator;
	auto moved = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::INTEGER});
	moved->Combine(*collection);
	EXPECT_EQ(collection->Count(), 0u);
	EXPECT_EQ(collection->Types(), (vector<LogicalType> {LogicalType::INTEGER}));
	collection->Append(*IntegerChunk(500, 10));
	EXPECT_NE(collection->GetSegments()[0]->allocator.get(), old_allocator.get());
	EXPECT_EQ(collection->GetAllocatorType(), ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	EXPECT_EQ(ScanIntegers(*collection), Range(500, 10));
	EXPECT_EQ(ScanIntegers(*moved), Range(0, 100)) << "the old blocks live on with the moved segment";
}

TEST_F(ColumnDataCollectionTest, PartitionIndexAndParentCollections) {
	auto collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::INTEGER});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection->SetPartitionIndex(DConstants::INVALID_INDEX); }),
	          "optional_idx cannot be initialized with an invalid index");
	EXPECT_FALSE(collection->GetPartitionIndex().IsValid());
	collection->SetPartitionIndex(5);
	collection->Append(*IntegerChunk(0, 10));
	auto &allocator = *collection->GetSegments()[0]->allocator;
	EXPECT_EQ(allocator.GetBlocks()[0].handle->GetEvictionQueueIndex(), 3u);

	ColumnDataCollection child(*collection);
	child.Append(*IntegerChunk(10, 10));
	EXPECT_EQ(allocator.BlockCount(), 1u) << "the child continues in the parent's block";
	EXPECT_EQ(ScanIntegers(child), Range(10, 10));
	EXPECT_EQ(ScanIntegers(*collection), Range(0, 10));
}

TEST_F(ColumnDataCollectionTest, AppendErrors) {
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {LogicalTypeId::VALIDITY}); }),
	          "Unsupported type BIT for ColumnDataCollection::GetCopyFunction");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {LogicalType::LIST(LogicalTypeId::VALIDITY)});
	          }),
	          "Unsupported type BIT for ColumnDataCollection::GetCopyFunction");

	auto collection = Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {LogicalType::INTEGER, LogicalType::INTEGER});
	ColumnDataAppendState state;
	auto narrow = IntegerChunk(0, 3);
	// appending needs InitializeAppend first: there is no segment to append to
	EXPECT_THROW(collection->Append(state, *narrow), InternalException);
	collection->InitializeAppend(state);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { collection->Append(state, *narrow); }),
	          "Attempted to access index 1 within vector of size 1");
}

TEST_F(ColumnDataCollectionTest, ListsStoreChildRangesPerChunk) {
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	auto collection = Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {list_type});

	// rows [1 2 3 4 5], NULL, [], [6 7 8]
	Vector lists(list_type, 4);
	Vector elements(LogicalType::INTEGER, 8);
	for (int32_t i = 0; i < 8; i++) {
		FlatVector::GetData<int32_t>(elements)[i] = i + 1;
	}
	ListVector::Append(lists, elements, 8);
	auto entries = FlatVector::GetData<list_entry_t>(lists);
	entries[0] = list_entry_t(0, 5);
	entries[1] = list_entry_t(5, 2);
	entries[2] = list_entry_t(5, 0);
	entries[3] = list_entry_t(5, 3);
	FlatVector::SetNull(lists, 1, true);
	DataChunk input;
	input.InitializeEmpty({list_type});
	input.columns[0].Reference(lists);
	input.SetRowCount(4);
	collection->Append(input);

	// a constant list for 4 rows: its 3 elements are stored once
	Vector constant(list_type, 4);
	ConstantVector::Reference(constant, lists, 3, 4);
	DataChunk constant_input;
	constant_input.InitializeEmpty({list_type});
	constant_input.columns[0].Reference(constant);
	constant_input.SetRowCount(4);
	collection->Append(constant_input);

	ColumnDataScanState state;
	collection->InitializeScan(state);
	DataChunk chunk;
	collection->InitializeScanChunk(chunk);
	ASSERT_TRUE(collection->Scan(state, chunk));
	auto &result = chunk.columns[0];
	EXPECT_EQ(ListVector::GetListSize(result), 11u) << "8 elements, less the NULL row's 2, plus 3 stored once";
	auto result_entries = FlatVector::GetData<list_entry_t>(result);
	std::vector<list_entry_t> expected_entries {{0, 5}, {5, 2}, {5, 0}, {5, 3}, {8, 3}, {8, 3}, {8, 3}, {8, 3}};
	for (idx_t row = 0; row < expected_entries.size(); row++) {
		SCOPED_TRACE(row);
		if (row != 1) {
			EXPECT_EQ(result_entries[row], expected_entries[row]);
		}
	}
	EXPECT_TRUE(FlatVector::IsNull(result, 1));
	auto child_data = FlatVector::GetData<int32_t>(ListVector::GetEntry(result));
	std::vector<int32_t> children(child_data, child_data + 11);
	EXPECT_EQ(children, (std::vector<int32_t> {1, 2, 3, 4, 5, 6, 7, 8, 6, 7, 8}));
}

TEST_F(ColumnDataCollectionTest, LongListChildrenSpanSeveralPieces) {
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	for (auto properties : {ColumnDataScanProperties::ALLOW_ZERO_COPY, ColumnDataScanProperties::DISALLOW_ZERO_COPY}) {
		auto collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {list_type});
		Vector lists(list_type, 100);
		Vector elements(LogicalType::INTEGER, 5000);
		for (int32_t i = 0; i < 5000; i++) {
			FlatVector::GetData<int32_t>(elements)[i] = i;
		}
		FlatVector::SetNull(elements, 4999, true);
		ListVector::Append(lists, elements, 5000);
		for (idx_t row = 0; row < 100; row++) {
			FlatVector::GetData<list_entry_t>(lists)[row] = list_entry_t(row * 50, 50);
		}
		DataChunk input;
		input.InitializeEmpty({list_type});
		input.columns[0].Reference(lists);
		input.SetRowCount(100);
		collection->Append(input);
		auto &segment = *collection->GetSegments()[0];
		EXPECT_EQ(segment.vector_data.size(), 4u) << "the list piece and three child pieces";

		ColumnDataScanState state;
		collection->InitializeScan(state, properties);
		DataChunk chunk;
		collection->InitializeScanChunk(chunk);
		ASSERT_TRUE(collection->Scan(state, chunk));
		auto &child = ListVector::GetEntry(chunk.columns[0]);
		ASSERT_EQ(ListVector::GetListSize(chunk.columns[0]), 5000u);
		auto data = FlatVector::GetData<int32_t>(child);
		EXPECT_EQ(data[0], 0);
		EXPECT_EQ(data[2048], 2048);
		EXPECT_EQ(data[4998], 4998);
		EXPECT_TRUE(FlatVector::IsNull(child, 4999));
		EXPECT_FALSE(FlatVector::IsNull(child, 4998));
		EXPECT_EQ(FlatVector::GetData<list_entry_t>(chunk.columns[0])[99], list_entry_t(4950, 50));
	}
}

TEST_F(ColumnDataCollectionTest, NullArraysStoreNullElements) {
	auto array_type = LogicalType::ARRAY(LogicalType::INTEGER, 3);
	auto collection = Make(ColumnDataAllocatorType::IN_MEMORY_ALLOCATOR, {array_type});
	Vector arrays(array_type, 2);
	auto elements = FlatVector::GetData<int32_t>(ArrayVector::GetEntry(arrays));
	for (int32_t i = 0; i < 6; i++) {
		elements[i] = i;
	}
	arrays.Flatten(2);
	FlatVector::Validity(arrays).SetInvalid(1);
	DataChunk input;
	input.InitializeEmpty({array_type});
	input.columns[0].Reference(arrays);
	input.SetRowCount(2);
	collection->Append(input);

	ColumnDataScanState state;
	collection->InitializeScan(state);
	DataChunk chunk;
	collection->InitializeScanChunk(chunk);
	ASSERT_TRUE(collection->Scan(state, chunk));
	auto &child = ArrayVector::GetEntry(chunk.columns[0]);
	EXPECT_TRUE(FlatVector::IsNull(chunk.columns[0], 1));
	for (idx_t i = 0; i < 6; i++) {
		SCOPED_TRACE(i);
		EXPECT_EQ(FlatVector::IsNull(child, i), i >= 3);
	}
	EXPECT_EQ(FlatVector::GetData<int32_t>(child)[2], 2);
}

TEST_F(ColumnDataCollectionTest, StructRowsKeepTheirFieldsWhenNull) {
	child_list_t<LogicalType> fields {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}};
	auto struct_type = LogicalType::STRUCT(fields);
	auto collection = Make(ColumnDataAllocatorType::HYBRID, {struct_type});
	Vector structs(struct_type, 3);
	auto &children = StructVector::GetEntries(structs);
	for (idx_t row = 0; row < 3; row++) {
		FlatVector::GetData<int32_t>(*children[0])[row] = static_cast<int32_t>(row) + 10;
		FlatVector::GetData<string_t>(*children[1])[row] =
		    StringVector::AddString(*children[1], "field value number " + std::to_string(row));
	}
	FlatVector::Validity(structs).SetInvalid(1);
	DataChunk input;
	input.InitializeEmpty({struct_type});
	input.columns[0].Reference(structs);
	input.SetRowCount(3);
	collection->Append(input);

	ColumnDataScanState state;
	collection->InitializeScan(state);
	DataChunk chunk;
	collection->InitializeScanChunk(chunk);
	ASSERT_TRUE(collection->Scan(state, chunk));
	auto &result_children = StructVector::GetEntries(chunk.columns[0]);
	EXPECT_TRUE(FlatVector::IsNull(chunk.columns[0], 1));
	EXPECT_EQ(FlatVector::GetData<int32_t>(*result_children[0])[1], 11) << "the fields are copied as they are";
	EXPECT_EQ(FlatVector::GetData<string_t>(*result_children[1])[2].GetString(), "field value number 2");
}

//===--------------------------------------------------------------------===//
// Strings
//===--------------------------------------------------------------------===//
namespace {

unique_ptr<DataChunk> StringChunk(const std::vector<std::string> &texts, const std::vector<idx_t> &null_rows = {}) {
	auto chunk = make_uniq<DataChunk>();
	chunk->Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR},
	                  texts.size() > DEFAULT_VECTOR_CAPACITY ? texts.size() : DEFAULT_VECTOR_CAPACITY);
	auto &column = chunk->columns[0];
	for (idx_t row = 0; row < texts.size(); row++) {
		FlatVector::GetData<string_t>(column)[row] = StringVector::AddString(column, texts[row]);
	}
	for (auto row : null_rows) {
		FlatVector::SetNull(column, row, true);
	}
	chunk->SetRowCount(texts.size());
	return chunk;
}

std::vector<std::string> ScanStrings(const ColumnDataCollection &collection) {
	std::vector<std::string> result;
	ColumnDataScanState state;
	collection.InitializeScan(state);
	DataChunk chunk;
	collection.InitializeScanChunk(chunk);
	while (collection.Scan(state, chunk)) {
		auto strings = FlatVector::GetData<string_t>(chunk.columns[0]);
		for (idx_t row = 0; row < chunk.RowCount(); row++) {
			result.push_back(FlatVector::IsNull(chunk.columns[0], row) ? "NULL" : strings[row].GetString());
		}
	}
	return result;
}

//! The heap pieces of the first string chain of the first chunk, in chain order.
std::vector<VectorMetaData *> HeapPieces(ColumnDataCollectionSegment &segment) {
	std::vector<VectorMetaData *> result;
	auto &first = segment.GetVectorData(segment.chunk_data[0].vector_data[0]);
	if (!first.child_index.IsValid()) {
		return result;
	}
	for (auto piece = segment.GetChildIndex(first.child_index); piece.IsValid();
	     piece = segment.GetVectorData(piece).next_data) {
		result.push_back(&segment.GetVectorData(piece));
	}
	return result;
}

} // namespace

TEST_F(ColumnDataCollectionTest, StringsOfTwelveBytesStayInline) {
	std::string twelve(12, 'a');
	std::string thirteen(13, 'b');
	for (auto allocator_type : ALL_ALLOCATORS) {
		SCOPED_TRACE(AllocatorName(allocator_type));
		auto collection = Make(allocator_type, {LogicalType::VARCHAR});
		collection->Append(*StringChunk({twelve, "", "x"}, {2}));
		auto &segment = *collection->GetSegments()[0];
		EXPECT_TRUE(HeapPieces(segment).empty());
		EXPECT_EQ(segment.heap->SizeInBytes(), 0u);
		EXPECT_TRUE(segment.GetVectorData(segment.chunk_data[0].vector_data[0]).swizzle_data.empty());

		collection->Append(*StringChunk({thirteen}));
		auto &piece = segment.GetVectorData(segment.chunk_data[0].vector_data[0]);
		if (allocator_type == ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR) {
			EXPECT_EQ(HeapPieces(segment).size(), 1u);
			ASSERT_EQ(piece.swizzle_data.size(), 1u);
			EXPECT_EQ(piece.swizzle_data[0].offset, 3u);
			EXPECT_EQ(piece.swizzle_data[0].count, 1u);
			EXPECT_EQ(segment.heap->SizeInBytes(), 0u);
		} else {
			EXPECT_TRUE(piece.swizzle_data.empty()) << "the segment's heap never moves";
			EXPECT_EQ(segment.heap->SizeInBytes(), 13u);
		}
		EXPECT_EQ(ScanStrings(*collection), (std::vector<std::string> {twelve, "", "NULL", thirteen}));
	}
}

TEST_F(ColumnDataCollectionTest, BufferManagedStringBatchesStopAtTheBlockSize) {
	auto block_size = spilling.GetBlockSize();
	std::string hundred_k_a(100000, 'a');
	std::string hundred_k_b(100000, 'b');
	std::string huge(block_size + 1, 'h');
	auto collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::VARCHAR});
	std::vector<std::string> texts {hundred_k_a, "short", hundred_k_b, hundred_k_a, hundred_k_b, huge, "tail"};
	collection->Append(*StringChunk(texts));
	auto &segment = *collection->GetSegments()[0];
	auto &piece = segment.GetVectorData(segment.chunk_data[0].vector_data[0]);
	// [a short b] [a b] [huge], and the short tail needs no heap
	ASSERT_EQ(piece.swizzle_data.size(), 3u);
	EXPECT_EQ(piece.swizzle_data[0].offset, 0u);
	EXPECT_EQ(piece.swizzle_data[0].count, 3u);
	EXPECT_EQ(piece.swizzle_data[1].offset, 3u);
	EXPECT_EQ(piece.swizzle_data[1].count, 2u);
	EXPECT_EQ(piece.swizzle_data[2].offset, 5u);
	EXPECT_EQ(piece.swizzle_data[2].count, 1u);
	EXPECT_EQ(piece.count, 7u);
	auto heaps = HeapPieces(segment);
	ASSERT_EQ(heaps.size(), 3u);
	auto &huge_block = segment.allocator->GetBlocks()[heaps[2]->block_id];
	EXPECT_EQ(huge_block.capacity, (block_size + 1 + 7) / 8 * 8) << "a string larger than a block has its own";
	EXPECT_EQ(ScanStrings(*collection), texts);
	EXPECT_GT(spilling.reloads, 0u);
}

TEST_F(ColumnDataCollectionTest, ConstantAndSmallDictionaryStringsAreStoredOnce) {
	std::string twenty = "twenty bytes of text";
	auto collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::VARCHAR});
	auto source = StringChunk({twenty});
	DataChunk constant_input;
	constant_input.InitializeEmpty({LogicalType::VARCHAR});
	ConstantVector::Reference(constant_input.columns[0], source->columns[0], 0, 1);
	constant_input.SetRowCount(2048);
	collection->Append(constant_input);
	auto &segment = *collection->GetSegments()[0];
	auto &piece = segment.GetVectorData(segment.chunk_data[0].vector_data[0]);
	ASSERT_EQ(piece.swizzle_data.size(), 1u);
	EXPECT_EQ(piece.swizzle_data[0].offset, 0u);
	EXPECT_EQ(piece.swizzle_data[0].count, 2048u);
	EXPECT_EQ(segment.allocator->SizeInBytes(), 16u * 2048 + 256 + 24) << "one piece and a 24-byte heap";
	{
		ColumnDataScanState state;
		collection->InitializeScan(state);
		DataChunk chunk;
		collection->InitializeScanChunk(chunk);
		ASSERT_TRUE(collection->Scan(state, chunk));
		auto strings = FlatVector::GetData<string_t>(chunk.columns[0]);
		EXPECT_EQ(strings[0].GetString(), twenty);
		EXPECT_EQ(strings[2047].GetData(), strings[0].GetData()) << "every row points at the same bytes";
	}

	struct Case {
		const char *name;
		idx_t dictionary_size;
		bool record_size;
		idx_t stored_bytes;
	};
	// entries 0 and 1 are short, 2 and 3 NULL, the others 30 bytes long
	// six distinct long strings of 30 bytes: 180 bytes, a heap request of 184
	std::vector<Case> cases {{"size 10", 10, true, 184}, {"size not recorded", 10, false, 0},
	                         {"size 1024", 1024, true, 0}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		std::vector<std::string> entries;
		for (idx_t entry = 0; entry < test_case.dictionary_size; entry++) {
			entries.push_back(entry % 10 < 2 ? "short" : std::string(30, static_cast<char>('a' + entry % 10)));
		}
		auto dictionary_chunk = StringChunk(entries, {2, 3});
		auto &dictionary = dictionary_chunk->columns[0];
		SelectionVector sel(2048);
		std::vector<std::string> expected;
		for (idx_t row = 0; row < 2048; row++) {
			auto entry = (row * 7) % test_case.dictionary_size;
			sel.SetIndex(row, entry);
			expected.push_back(entry == 2 || entry == 3 ? "NULL" : entries[entry]);
		}
		DataChunk input;
		input.InitializeEmpty({LogicalType::VARCHAR});
		if (test_case.record_size) {
			input.columns[0].Dictionary(dictionary, test_case.dictionary_size, sel, 2048);
		} else {
			input.columns[0].Slice(dictionary, sel, 2048);
		}
		input.SetRowCount(2048);
		auto dictionary_collection = Make(ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR, {LogicalType::VARCHAR});
		dictionary_collection->Append(input);
		auto &dictionary_segment = *dictionary_collection->GetSegments()[0];
		auto heaps = HeapPieces(dictionary_segment);
		ASSERT_EQ(heaps.size(), 1u);
		auto heap_bytes = dictionary_segment.allocator->SizeInBytes() - (16u * 2048 + 256);
		if (test_case.stored_bytes > 0) {
			EXPECT_EQ(heap_bytes, test_case.stored_bytes);
		} else {
			EXPECT_GT(heap_bytes, 6u * 30 * 100) << "the ordinary road stores every row's copy";
		}
		EXPECT_EQ(ScanStrings(*dictionary_collection), expected);
	}
}

} // namespace vellum
