#include "../../helpers/test_database.hpp"
#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_iterator.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>

namespace vellum {

namespace {

const vector<LogicalType> &AllRowTypes() {
	static const vector<LogicalType> types{
	    LogicalType::BOOLEAN,   LogicalType::TINYINT,   LogicalType::UTINYINT,      LogicalType::SMALLINT,
	    LogicalType::USMALLINT, LogicalType::INTEGER,   LogicalType::UINTEGER,      LogicalType::BIGINT,
	    LogicalType::UBIGINT,   LogicalType::FLOAT,     LogicalType::DOUBLE,        LogicalType::INTERVAL,
	    LogicalType::VARCHAR,   LogicalType::BLOB,      LogicalType::HUGEINT,       LogicalType::UHUGEINT,
	    LogicalType::DATE,      LogicalType::TIMESTAMP, LogicalType::DECIMAL(18, 3)};
	return types;
}

//! Appends rows [0, total) in batches of the given sizes (cycled) through one append state.
void AppendRows(TupleDataCollection &collection, const vector<LogicalType> &types, idx_t total,
                const vector<idx_t> &batch_sizes, idx_t null_every = 7,
                TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) {
	TupleDataAppendState append_state;
	collection.InitializeAppend(append_state, properties);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	idx_t done = 0;
	for (idx_t batch = 0; done < total; batch++) {
		const auto size = std::min<idx_t>(batch_sizes[batch % batch_sizes.size()], total - done);
		FillTestChunk(chunk, types, done, size, null_every);
		collection.Append(append_state, chunk);
		done += size;
	}
	collection.FinalizePinState(append_state.pin_state);
}

//! Scans the whole collection and checks that row r holds the values of row r.
void ExpectScanMatches(TupleDataCollection &collection, const vector<LogicalType> &types, idx_t total,
                       idx_t null_every = 7,
                       TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) {
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state, properties);
	DataChunk result;
	collection.InitializeScanChunk(scan_state, result);
	idx_t row = 0;
	while (collection.Scan(scan_state, result)) {
		ASSERT_GT(result.RowCount(), 0u);
		ASSERT_LE(result.RowCount(), DEFAULT_VECTOR_CAPACITY);
		for (idx_t i = 0; i < result.RowCount(); i++) {
			ASSERT_TRUE(ChunkRowMatches(result, types, i, row + i, null_every));
		}
		row += result.RowCount();
	}
	EXPECT_EQ(row, total);
	EXPECT_EQ(result.RowCount(), 0u);
	EXPECT_FALSE(collection.Scan(scan_state, result)) << "a finished scan stays finished";
}

} // namespace

TEST(TupleDataCollection, RoundTripsEveryTypeWithNullsAndLongStrings) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	for (auto &type : AllRowTypes()) {
		for (idx_t total : {idx_t(1), idx_t(2048), idx_t(2049), idx_t(6000)}) {
			SCOPED_TRACE(type.ToString() + ", " + std::to_string(total) + " rows");
			vector<LogicalType> types{type};
			TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
			AppendRows(collection, types, total, {2048, 1, 700, 2047});
			EXPECT_EQ(collection.Count(), total);
			EXPECT_EQ(collection.ChunkCount(), (total + 2047) / 2048);
			ExpectScanMatches(collection, types, total);
		}
	}
}

TEST(TupleDataCollection, RoundTripsManyColumnsWithoutValidityBytesWhenNothingIsNull) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto types = AllRowTypes();
	for (auto validity :
	     {TupleDataValidityType::CAN_HAVE_NULL_VALUES, TupleDataValidityType::CANNOT_HAVE_NULL_VALUES}) {
		SCOPED_TRACE(EnumUtil::ToChars(validity));
		TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types, validity));
		const idx_t null_every = validity == TupleDataValidityType::CAN_HAVE_NULL_VALUES ? 5 : 0;
		AppendRows(collection, types, 4500, {999, 2048}, null_every);
		ExpectScanMatches(collection, types, 4500, null_every);
	}
}

TEST(TupleDataCollection, AppendsSelectedRowsFromAnyVectorForm) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::INTEGER, LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	FillTestChunk(chunk, types, 0, 10);

	// rows 2 and 0 through a selection; the count of all ones would have meant every row
	SelectionVector selection(2);
	selection.SetIndex(0, 2);
	selection.SetIndex(1, 0);
	collection.Append(chunk, selection, 2);

	// a constant and a dictionary column, with a NULL constant
	DataChunk forms;
	forms.Initialize(Allocator::DefaultAllocator(), types);
	forms.columns[0].Reference(Value::INTEGER(42));
	Vector dictionary_source(LogicalType::VARCHAR, 3);
	dictionary_source.SetValue(0, Value(TestString(1, 30)));
	dictionary_source.SetValue(1, Value());
	dictionary_source.SetValue(2, Value("short"));
	SelectionVector dictionary_selection(3);
	dictionary_selection.SetIndex(0, 2);
	dictionary_selection.SetIndex(1, 0);
	dictionary_selection.SetIndex(2, 1);
	forms.columns[1].Slice(dictionary_source, dictionary_selection, 3);
	forms.SetRowCount(3);
	collection.Append(forms);
	forms.columns[0].Reference(Value(LogicalType::INTEGER));
	collection.Append(forms, *FlatVector::IncrementalSelectionVector(), 1);

	DataChunk result;
	collection.InitializeChunk(result);
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	ASSERT_TRUE(collection.Scan(scan_state, result));
	ASSERT_EQ(result.RowCount(), 6u);
	EXPECT_TRUE(ChunkRowMatches(result, types, 0, 2));
	EXPECT_TRUE(ChunkRowMatches(result, types, 1, 0));
	const vector<std::pair<Value, Value>> expected{{Value::INTEGER(42), Value("short")},
	                                               {Value::INTEGER(42), Value(TestString(1, 30))},
	                                               {Value::INTEGER(42), Value()},
	                                               {Value(LogicalType::INTEGER), Value("short")}};
	for (idx_t i = 0; i < expected.size(); i++) {
		EXPECT_TRUE(Value::NotDistinctFrom(result.columns[0].GetValue(2 + i), expected[i].first)) << i;
		EXPECT_TRUE(Value::NotDistinctFrom(result.columns[1].GetValue(2 + i), expected[i].second)) << i;
	}
}

TEST(TupleDataCollection, EmptyAppendsReserveNothing) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	chunk.SetRowCount(0);
	TupleDataAppendState append_state;
	collection.InitializeAppend(append_state);
	collection.Append(append_state, chunk);
	FillTestChunk(chunk, types, 0, 5);
	collection.Append(append_state, chunk, *FlatVector::IncrementalSelectionVector(), 0);
	EXPECT_EQ(collection.Count(), 0u);
	EXPECT_EQ(collection.ChunkCount(), 0u);
	EXPECT_EQ(collection.SizeInBytes(), 0u);
	ASSERT_EQ(collection.GetSegments().size(), 1u) << "InitializeAppend made the first, empty segment";
	EXPECT_EQ(collection.GetSegments()[0]->allocator->RowBlockCount(), 0u);

	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	EXPECT_TRUE(collection.ScanComplete(scan_state));
	DataChunk result;
	collection.InitializeChunk(result);
	EXPECT_FALSE(collection.Scan(scan_state, result));
	EXPECT_EQ(result.RowCount(), 0u);
}

TEST(TupleDataCollection, CountsRowsAndBytes) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::BIGINT};
	auto layout = MakeLayout(types);
	TupleDataCollection collection(db.GetBufferManager(), layout);
	EXPECT_EQ(collection.TuplesPerBlock(), 7084u) << "262136 / 37";

	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	chunk.columns[0].SetValue(0, Value::INTEGER(1));
	chunk.columns[1].SetValue(0, Value(std::string(12, 'x')));
	chunk.columns[2].SetValue(0, Value::BIGINT(1));
	chunk.columns[0].SetValue(1, Value::INTEGER(2));
	chunk.columns[1].SetValue(1, Value(std::string(13, 'y')));
	chunk.columns[2].SetValue(1, Value::BIGINT(2));
	chunk.columns[0].SetValue(2, Value::INTEGER(3));
	chunk.columns[1].SetValue(2, Value());
	chunk.columns[2].SetValue(2, Value::BIGINT(3));
	chunk.SetRowCount(3);
	collection.Append(chunk);
	EXPECT_EQ(collection.Count(), 3u);
	EXPECT_EQ(collection.SizeInBytes(), 3 * 37 + 13u) << "only the 13-byte string needs heap bytes";

	// The heap-size field of each row holds its heap bytes.
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	ASSERT_EQ(collection.FetchChunk(scan_state, 0, 0, true), 3u);
	auto heap_sizes = FlatVector::GetData<idx_t>(scan_state.chunk_state.heap_sizes);
	EXPECT_EQ(heap_sizes[0], 0u);
	EXPECT_EQ(heap_sizes[1], 13u);
	EXPECT_EQ(heap_sizes[2], 0u);
	auto rows = FlatVector::GetData<data_ptr_t>(scan_state.chunk_state.row_locations);
	EXPECT_EQ(rows[0][0], 0xFF) << "every validity bit starts set, also those beyond the last column";
	EXPECT_EQ(rows[2][0], 0xFF & ~0x02);
	collection.FinalizePinState(scan_state.pin_state, *collection.GetSegments()[0]);
}

TEST(TupleDataCollection, ConstantRowsExtendTheirLastPartInPlace) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types(5, LogicalType::BIGINT);
	TupleDataCollection collection(db.GetBufferManager(),
	                               MakeLayout(types, TupleDataValidityType::CANNOT_HAVE_NULL_VALUES));
	ASSERT_EQ(collection.GetLayout().GetRowWidth(), 40u);
	TupleDataAppendState append_state;
	collection.InitializeAppend(append_state);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t size : {idx_t(2048), idx_t(952), idx_t(100)}) {
		FillTestChunk(chunk, types, collection.Count(), size, 0);
		collection.Append(append_state, chunk);
	}
	collection.FinalizePinState(append_state.pin_state);

	auto &segment = *collection.GetSegments()[0];
	ASSERT_EQ(segment.ChunkCount(), 2u);
	EXPECT_EQ(segment.chunks[0].count, 2048u);
	EXPECT_EQ(segment.chunks[1].count, 1052u);
	ASSERT_EQ(segment.chunk_parts.size(), 2u) << "each chunk is one part in row block 0";
	EXPECT_EQ(segment.chunk_parts[1].count, 1052u);
	EXPECT_EQ(segment.chunk_parts[1].row_block_index, 0u);
	EXPECT_EQ(segment.chunk_parts[1].row_block_offset, 2048u * 40);
	EXPECT_EQ(segment.allocator->RowBlockCount(), 1u);
	EXPECT_EQ(segment.allocator->HeapBlockCount(), 0u);
	EXPECT_EQ(collection.SizeInBytes(), 3100u * 40);
	ExpectScanMatches(collection, types, 3100, 0);
}

TEST(TupleDataCollection, CombineMovesRowsAndEmptiesTheOther) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::VARCHAR, LogicalType::INTEGER};
	TupleDataCollection target(db.GetBufferManager(), MakeLayout(types));
	AppendRows(target, types, 3000, {2048});

	// an empty collection of other types is ignored; a filled one is refused
	TupleDataCollection other_types(db.GetBufferManager(), MakeLayout({LogicalType::DOUBLE}));
	target.Combine(other_types);
	DataChunk doubles;
	doubles.Initialize(Allocator::DefaultAllocator(), {LogicalType::DOUBLE});
	FillTestChunk(doubles, {LogicalType::DOUBLE}, 0, 3);
	other_types.Append(doubles);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { target.Combine(other_types); }),
	          "Attempting to combine TupleDataCollection with mismatching types");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { target.Combine(unique_ptr<TupleDataCollection>()); }),
	          "Attempted to dereference unique_ptr that is NULL!");

	// The combined rows continue the target's; the source's rows start again at row 0, so
	// compare the two halves separately.
	auto source = target.CreateUnique();
	AppendRows(*source, types, 2500, {1000});
	const auto bytes = target.SizeInBytes() + source->SizeInBytes();
	target.Combine(*source);
	EXPECT_EQ(target.Count(), 5500u);
	EXPECT_EQ(target.SizeInBytes(), bytes);
	EXPECT_EQ(target.ChunkCount(), 2u + 2u) << "2500 rows in appends of 1000 fill two chunks";
	EXPECT_EQ(source->Count(), 0u);
	EXPECT_EQ(source->ChunkCount(), 0u);

	DataChunk result;
	target.InitializeChunk(result);
	TupleDataScanState scan_state;
	target.InitializeScan(scan_state);
	idx_t row = 0;
	while (target.Scan(scan_state, result)) {
		for (idx_t i = 0; i < result.RowCount(); i++, row++) {
			ASSERT_TRUE(ChunkRowMatches(result, types, i, row < 3000 ? row : row - 3000));
		}
	}
	EXPECT_EQ(row, 5500u);

	// The emptied source is usable again, and appending to the target continues in the last
	// segment it took over.
	AppendRows(*source, types, 10, {10});
	ExpectScanMatches(*source, types, 10);
	AppendRows(target, types, 100, {100});
	EXPECT_EQ(target.Count(), 5600u);

	target.Reset();
	EXPECT_EQ(target.Count(), 0u);
	EXPECT_EQ(target.SizeInBytes(), 0u);
	EXPECT_EQ(target.ChunkCount(), 0u);
	AppendRows(target, types, 2100, {2048});
	ExpectScanMatches(target, types, 2100);
}

TEST(TupleDataCollection, PrintsEveryChunk) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::INTEGER};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendRows(collection, types, 3000, {2048});
	auto text = collection.ToString();
	EXPECT_EQ(
	    text.rfind("TupleDataCollection - [2 Chunks, 3000 Rows]\nChunk 0 - [Rows 0 - 2048]\nChunk - [1 Columns]", 0),
	    0u)
	    << text.substr(0, 200);
	EXPECT_NE(text.find("\nChunk 1 - [Rows 2048 - 3000]\nChunk - [1 Columns]\n"), std::string::npos);

	TupleDataCollection empty(db.GetBufferManager(), MakeLayout(types));
	EXPECT_EQ(empty.ToString(), "TupleDataCollection - [0 Chunks, 0 Rows]\n");
}

TEST(TupleDataCollection, ParallelScanHandsOutEveryChunkOnce) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	vector<LogicalType> types{LogicalType::BIGINT, LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendRows(collection, types, 10 * 2048, {2048});
	ASSERT_EQ(collection.ChunkCount(), 10u);

	TupleDataParallelScanState global_state;
	collection.InitializeScan(global_state);
	std::vector<std::vector<idx_t>> first_rows(4);
	std::vector<std::string> failures(4);
	std::vector<std::thread> threads;
	for (idx_t thread_index = 0; thread_index < 4; thread_index++) {
		threads.emplace_back([&, thread_index]() {
			TupleDataScanState local_state;
			collection.InitializeScan(local_state);
			DataChunk result;
			collection.InitializeChunk(result);
			while (collection.Scan(global_state, local_state, result)) {
				// one segment: chunk c holds rows from c * 2048
				auto first_row = local_state.chunk_index * 2048;
				if (result.RowCount() != 2048) {
					failures[thread_index] = "a chunk of " + std::to_string(result.RowCount()) + " rows";
				}
				for (idx_t i = 0; i < result.RowCount(); i++) {
					auto match = ChunkRowMatches(result, types, i, first_row + i);
					if (!match) {
						failures[thread_index] = match.message();
						break;
					}
				}
				first_rows[thread_index].push_back(first_row);
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	std::vector<idx_t> all;
	for (idx_t thread_index = 0; thread_index < 4; thread_index++) {
		EXPECT_EQ(failures[thread_index], "");
		all.insert(all.end(), first_rows[thread_index].begin(), first_rows[thread_index].end());
	}
	std::sort(all.begin(), all.end());
	ASSERT_EQ(all.size(), 10u);
	for (idx_t i = 0; i < 10; i++) {
		EXPECT_EQ(all[i], i * 2048);
	}
}

TEST(TupleDataCollection, GathersFromRowAddressesThroughSelections) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::INTEGER, LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendRows(collection, types, 2, {2});

	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	ASSERT_EQ(collection.FetchChunk(scan_state, 0, 0, false), 2u);
	DataChunk result;
	collection.InitializeChunk(result);
	SelectionVector scan_selection(2);
	scan_selection.SetIndex(0, 1);
	scan_selection.SetIndex(1, 0);
	SelectionVector target_selection(2);
	target_selection.SetIndex(0, 5);
	target_selection.SetIndex(1, 7);
	FlatVector::SetNull(result.columns[1], 7, true);
	collection.Gather(scan_state.chunk_state.row_locations, scan_selection, 2, result, target_selection,
	                  scan_state.chunk_state.cached_cast_vectors);
	result.SetRowCount(8);
	EXPECT_TRUE(ChunkRowMatches(result, types, 5, 1));
	EXPECT_EQ(result.columns[0].GetValue(7), TestValue(LogicalType::INTEGER, 0));
	EXPECT_TRUE(FlatVector::IsNull(result.columns[1], 7)) << "a gather never marks a position valid";

	// one column through the column-id form
	DataChunk single;
	single.Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR});
	vector<unique_ptr<Vector>> no_casts(1);
	collection.Gather(scan_state.chunk_state.row_locations, *FlatVector::IncrementalSelectionVector(), 2, {1}, single,
	                  *FlatVector::IncrementalSelectionVector(), no_casts);
	EXPECT_EQ(single.columns[0].GetValue(0), TestValue(LogicalType::VARCHAR, 0));
	EXPECT_EQ(single.columns[0].GetValue(1), TestValue(LogicalType::VARCHAR, 2));

	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          collection.Gather(scan_state.chunk_state.row_locations, *FlatVector::IncrementalSelectionVector(), 2,
		                            2, single.columns[0], *FlatVector::IncrementalSelectionVector(), nullptr);
	          }),
	          "Attempted to access index 2 within vector of size 2");
	collection.FinalizePinState(scan_state.pin_state, *collection.GetSegments()[0]);
}

TEST(TupleDataCollection, CopiesRowsWithTheirHeapData) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	vector<LogicalType> types{LogicalType::VARCHAR, LogicalType::INTEGER, LogicalType::VARCHAR};
	TupleDataCollection source(db.GetBufferManager(), MakeLayout(types));
	AppendRows(source, types, 3000, {2048});
	auto target = source.CreateUnique();

	TupleDataAppendState append_state;
	target->InitializeAppend(append_state);
	TupleDataScanState scan_state;
	source.InitializeScan(scan_state);
	for (idx_t chunk_index = 0; chunk_index < source.ChunkCount(); chunk_index++) {
		const auto count = source.FetchChunk(scan_state, 0, chunk_index, true);
		// every other row, in reverse
		SelectionVector selection(count);
		idx_t selected = 0;
		for (idx_t i = count; i-- > 0;) {
			if (i % 2 == 0) {
				selection.SetIndex(selected++, i);
			}
		}
		auto source_sizes = FlatVector::GetData<idx_t>(scan_state.chunk_state.heap_sizes);
		auto target_sizes = FlatVector::GetData<idx_t>(append_state.chunk_state.heap_sizes);
		for (idx_t i = 0; i < selected; i++) {
			target_sizes[i] = source_sizes[selection.GetIndex(i)];
		}
		target->Build(append_state.pin_state, append_state.chunk_state, 0, selected);
		target->CopyRows(append_state.chunk_state, scan_state.chunk_state, selection, selected);
	}
	source.FinalizePinState(scan_state.pin_state, *source.GetSegments()[0]);
	target->FinalizePinState(append_state.pin_state);
	source.Reset();

	DataChunk result;
	target->InitializeChunk(result);
	TupleDataScanState target_scan;
	target->InitializeScan(target_scan);
	vector<idx_t> expected_rows;
	for (idx_t i = 2048; i-- > 0;) {
		if (i % 2 == 0) {
			expected_rows.push_back(i);
		}
	}
	for (idx_t i = 3000; i-- > 2048;) {
		if ((i - 2048) % 2 == 0) {
			expected_rows.push_back(i);
		}
	}
	idx_t row = 0;
	while (target->Scan(target_scan, result)) {
		for (idx_t i = 0; i < result.RowCount(); i++, row++) {
			ASSERT_TRUE(ChunkRowMatches(result, types, i, expected_rows[row]));
		}
	}
	EXPECT_EQ(row, expected_rows.size());
}

TEST(TupleDataCollection, FindsTheHeapDataOfRows) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::VARCHAR, LogicalType::VARCHAR};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	const vector<std::pair<Value, Value>> rows{{Value(), Value(std::string(20, 'b'))},
	                                           {Value("short"), Value()},
	                                           {Value(std::string(14, 'a')), Value(std::string(15, 'c'))}};
	for (idx_t i = 0; i < rows.size(); i++) {
		chunk.columns[0].SetValue(i, rows[i].first);
		chunk.columns[1].SetValue(i, rows[i].second);
	}
	chunk.SetRowCount(rows.size());
	collection.Append(chunk);

	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	collection.FetchChunk(scan_state, 0, 0, true);
	auto &chunk_state = scan_state.chunk_state;
	auto heap_locations = FlatVector::GetData<data_ptr_t>(chunk_state.heap_locations);
	const data_ptr_t expected[] = {heap_locations[0], nullptr, heap_locations[2]};
	heap_locations[0] = heap_locations[1] = heap_locations[2] = nullptr;
	collection.FindHeapPointers(chunk_state, 3);
	auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
	EXPECT_EQ(heap_sizes[0], 20u);
	EXPECT_EQ(heap_sizes[1], 0u);
	EXPECT_EQ(heap_sizes[2], 29u);
	EXPECT_EQ(heap_locations[0], expected[0]) << "resolved by the second column's string";
	EXPECT_EQ(heap_locations[1], nullptr) << "a row without heap data gets no heap location";
	EXPECT_EQ(heap_locations[2], expected[2]);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(heap_locations[2]), 29), std::string(14, 'a') + std::string(15, 'c'))
	    << "a row's long strings lie back to back in column order";
	collection.FinalizePinState(scan_state.pin_state, *collection.GetSegments()[0]);
}

TEST(TupleDataCollection, IteratesChunkRangesAcrossSegments) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	vector<LogicalType> types{LogicalType::BIGINT};
	TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
	AppendRows(collection, types, 2 * 2048, {2048});
	auto second = collection.CreateUnique();
	AppendRows(*second, types, 3 * 2048 + 5, {2048});
	collection.Combine(*second);
	ASSERT_EQ(collection.GetSegments().size(), 2u);
	ASSERT_EQ(collection.ChunkCount(), 6u);

	struct Case {
		idx_t from;
		idx_t to;
		vector<idx_t> counts;
		vector<int64_t> first_values;
	};
	// The BIGINT of logical row r is r % 100 - 50, and each segment starts again at row 0.
	const vector<Case> cases{{2, 5, {2048, 2048, 2048}, {-50, -2, 46}},
	                         {0, 6, {2048, 2048, 2048, 2048, 2048, 5}, {-50, -2, -50, -2, 46, -6}},
	                         {5, 6, {5}, {-6}},
	                         {1, 2, {2048}, {-2}}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::to_string(test_case.from) + " to " + std::to_string(test_case.to));
		TupleDataChunkIterator iterator(collection, TupleDataPinProperties::UNPIN_AFTER_DONE, test_case.from,
		                                test_case.to, false);
		vector<idx_t> counts;
		vector<int64_t> first_values;
		do {
			counts.push_back(iterator.GetCurrentChunkCount());
			int64_t value;
			memcpy(&value, iterator.GetRowLocations()[0] + collection.GetLayout().GetOffsets()[0], sizeof(value));
			first_values.push_back(value);
		} while (iterator.Next());
		EXPECT_EQ(counts, test_case.counts);
		EXPECT_EQ(first_values, test_case.first_values);
		EXPECT_TRUE(iterator.Done());
	}

	TupleDataChunkIterator all(collection, TupleDataPinProperties::UNPIN_AFTER_DONE, true);
	idx_t chunks = 1;
	while (all.Next()) {
		chunks++;
	}
	EXPECT_EQ(chunks, 6u);
	all.Reset();
	EXPECT_EQ(all.GetCurrentChunkCount(), 2048u);
}

} // namespace vellum

namespace vellum {

TEST(TupleDataCollection, RandomAppendsCombinesAndScansMatchAModel) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	const vector<LogicalType> types{LogicalType::VARCHAR, LogicalType::INTEGER, LogicalType::HUGEINT,
	                                LogicalType::BLOB};
	auto layout = MakeLayout(types);
	TupleDataCollection collection(db.GetBufferManager(), layout);
	// the model: the logical row number behind each stored row, in scan order
	std::vector<idx_t> model;
	std::mt19937_64 random(42);
	idx_t next_row = 0;

	TupleDataAppendState append_state;
	collection.InitializeAppend(append_state);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t step = 0; step < 60; step++) {
		SCOPED_TRACE("step " + std::to_string(step));
		const auto action = random() % 10;
		if (action < 7) {
			// append a random subset of a chunk, in a random order
			const idx_t size = 1 + random() % DEFAULT_VECTOR_CAPACITY;
			FillTestChunk(chunk, types, next_row, size);
			SelectionVector selection(size);
			idx_t selected = 0;
			for (idx_t i = 0; i < size; i++) {
				if (random() % 4 != 0) {
					selection.SetIndex(selected++, i);
				}
			}
			for (idx_t i = selected; i > 1; i--) {
				const auto j = random() % i;
				const auto swapped = selection.GetIndex(i - 1);
				selection.SetIndex(i - 1, selection.GetIndex(j));
				selection.SetIndex(j, swapped);
			}
			collection.Append(append_state, chunk, selection, selected);
			for (idx_t i = 0; i < selected; i++) {
				model.push_back(next_row + selection.GetIndex(i));
			}
			next_row += size;
		} else if (action < 9) {
			// rows appended elsewhere join at the end
			collection.FinalizePinState(append_state.pin_state);
			auto other = collection.CreateUnique();
			const idx_t size = random() % 3000;
			TupleDataAppendState other_state;
			other->InitializeAppend(other_state);
			for (idx_t done = 0; done < size;) {
				const auto batch = std::min<idx_t>(size - done, 1 + random() % 2048);
				FillTestChunk(chunk, types, next_row + done, batch);
				other->Append(other_state, chunk);
				done += batch;
			}
			other->FinalizePinState(other_state.pin_state);
			for (idx_t i = 0; i < size; i++) {
				model.push_back(next_row + i);
			}
			next_row += size;
			collection.Combine(std::move(other));
			collection.InitializeAppend(append_state);
		} else {
			collection.FinalizePinState(append_state.pin_state);
			DataChunk result;
			collection.InitializeChunk(result);
			TupleDataScanState scan_state;
			collection.InitializeScan(scan_state);
			idx_t row = 0;
			while (collection.Scan(scan_state, result)) {
				for (idx_t i = 0; i < result.RowCount(); i++, row++) {
					ASSERT_LT(row, model.size());
					ASSERT_TRUE(ChunkRowMatches(result, types, i, model[row]));
				}
			}
			ASSERT_EQ(row, model.size());
		}
		ASSERT_EQ(collection.Count(), model.size());
	}
	collection.FinalizePinState(append_state.pin_state);
}

} // namespace vellum
