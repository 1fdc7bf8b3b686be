#include "../../helpers/test_database.hpp"
#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace vellum {

namespace {

//! A sort-key layout for BLOB keys of at most max_length bytes (unbounded when negative).
shared_ptr<TupleDataLayout> SortKeyLayout(int64_t max_length, bool has_payload,
                                          const LogicalType &key_type = LogicalType::BLOB) {
	auto stats = make_uniq<BaseStatistics>(BaseStatistics::CreateUnknown(LogicalType::VARCHAR));
	if (max_length >= 0) {
		// a VARCHAR column adds its marker and terminator: width = length + 2
		StringStats::SetMaxStringLength(*stats, uint32_t(max_length - 2));
	}
	vector<BoundOrderByNode> orders;
	orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST,
	                    make_uniq<BoundConstantExpression>(Value(LogicalType::VARCHAR)), std::move(stats));
	auto layout = make_shared_ptr<TupleDataLayout>();
	layout->Initialize(orders, key_type, has_payload);
	return layout;
}

Value Key(const std::vector<data_t> &bytes) {
	return Value::BLOB(bytes.data(), bytes.size());
}

uint64_t Word(const_data_ptr_t row, idx_t word) {
	uint64_t value;
	memcpy(&value, row + word * 8, sizeof(value));
	return value;
}

//! Appends the keys and fetches the rows of chunk 0.
struct SortKeyRows {
	SortKeyRows(DatabaseInstance &db, shared_ptr<TupleDataLayout> layout, const vector<Value> &keys)
	    : collection(db.GetBufferManager(), std::move(layout)) {
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), collection.GetLayout().GetTypes());
		for (idx_t i = 0; i < keys.size(); i++) {
			chunk.columns[0].SetValue(i, keys[i]);
		}
		chunk.SetRowCount(keys.size());
		collection.Append(chunk);
		collection.InitializeScan(scan_state);
		collection.FetchChunk(scan_state, 0, 0, true);
	}
	~SortKeyRows() { collection.FinalizePinState(scan_state.pin_state, *collection.GetSegments()[0]); }
	const_data_ptr_t Row(idx_t i) { return FlatVector::GetData<data_ptr_t>(scan_state.chunk_state.row_locations)[i]; }
	idx_t HeapSize(idx_t i) { return FlatVector::GetData<idx_t>(scan_state.chunk_state.heap_sizes)[i]; }

	TupleDataCollection collection;
	TupleDataScanState scan_state;
};

} // namespace

TEST(TupleDataSortKey, KeyBytesBecomeByteComparableWords) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	SortKeyRows rows(db, SortKeyLayout(8, false), {Key({0x01, 0x02, 0x03}), Key({0x01, 0x02, 0x04, 0, 0, 0, 0, 0x09})});
	ASSERT_EQ(rows.collection.GetLayout().GetSortKeyType(), SortKeyType::NO_PAYLOAD_FIXED_8);
	EXPECT_EQ(Word(rows.Row(0), 0), 0x0102030000000000ULL);
	EXPECT_EQ(Word(rows.Row(1), 0), 0x0102040000000009ULL);
	EXPECT_LT(Word(rows.Row(0), 0), Word(rows.Row(1), 0));

	// 24 key bytes over three words; the payload word is left for the sort
	std::vector<data_t> long_key(20);
	for (idx_t i = 0; i < long_key.size(); i++) {
		long_key[i] = data_t(i + 1);
	}
	SortKeyRows wide(db, SortKeyLayout(24, true), {Key(long_key)});
	ASSERT_EQ(wide.collection.GetLayout().GetSortKeyType(), SortKeyType::PAYLOAD_FIXED_32);
	EXPECT_EQ(Word(wide.Row(0), 0), 0x0102030405060708ULL);
	EXPECT_EQ(Word(wide.Row(0), 1), 0x090A0B0C0D0E0F10ULL);
	EXPECT_EQ(Word(wide.Row(0), 2), 0x1112131400000000ULL);

	// BIGINT keys are stored as they are
	DataChunk chunk;
	auto bigint_layout = SortKeyLayout(8, false, LogicalType::BIGINT);
	TupleDataCollection bigint_keys(db.GetBufferManager(), bigint_layout);
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	chunk.columns[0].SetValue(0, Value::BIGINT(-5));
	chunk.SetRowCount(1);
	bigint_keys.Append(chunk);
	TupleDataScanState scan_state;
	bigint_keys.InitializeScan(scan_state);
	bigint_keys.FetchChunk(scan_state, 0, 0, false);
	EXPECT_EQ(Word(FlatVector::GetData<data_ptr_t>(scan_state.chunk_state.row_locations)[0], 0), uint64_t(-5));
	bigint_keys.FinalizePinState(scan_state.pin_state, *bigint_keys.GetSegments()[0]);
}

TEST(TupleDataSortKey, LongVariableKeysGoToTheHeapWhole) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	for (bool payload : {false, true}) {
		SCOPED_TRACE(payload ? "with payload" : "without payload");
		const idx_t inline_length = payload ? 8 : 16;
		std::vector<data_t> fits(inline_length, 0x41);
		std::vector<data_t> longer(inline_length + 1, 0x42);
		std::vector<data_t> much_longer(100, 0x43);
		SortKeyRows rows(db, SortKeyLayout(-1, payload), {Key(fits), Key(longer), Key(much_longer)});
		auto &layout = rows.collection.GetLayout();
		ASSERT_EQ(layout.GetSortKeyType(),
		          payload ? SortKeyType::PAYLOAD_VARIABLE_32 : SortKeyType::NO_PAYLOAD_VARIABLE_32);
		const idx_t length_word = inline_length / 8;
		EXPECT_EQ(Word(rows.Row(0), length_word), 0u) << "a key of the inline length stays inline";
		EXPECT_EQ(rows.HeapSize(0), 0u);
		EXPECT_EQ(Word(rows.Row(1), length_word), inline_length + 1);
		EXPECT_EQ(rows.HeapSize(1), inline_length + 1);
		EXPECT_EQ(Word(rows.Row(2), length_word), 100u);
		auto heap_key = reinterpret_cast<const_data_ptr_t>(Word(rows.Row(2), length_word + 1));
		EXPECT_EQ(std::vector<data_t>(heap_key, heap_key + 100), much_longer) << "the whole key, prefix included";
		EXPECT_EQ(Word(rows.Row(2), 0), 0x4343434343434343ULL);
		EXPECT_EQ(rows.collection.SizeInBytes(), 3 * 32 + inline_length + 1 + 100);
	}
}

TEST(TupleDataSortKey, HeapPointersOfVariableKeysAreRebased) {
	auto spilling_db = SpillingDatabase::Open();
	auto &db = *spilling_db;
	auto layout = SortKeyLayout(-1, false);
	TupleDataCollection collection(db.GetBufferManager(), layout);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BLOB});
	for (idx_t i = 0; i < 100; i++) {
		auto text = TestString(i, 17 + i % 30);
		chunk.columns[0].SetValue(i, Value::BLOB(const_data_ptr_cast(text.data()), text.size()));
	}
	chunk.SetRowCount(100);
	collection.Append(chunk);

	// the blocks were spilled; reading them back moves the heap and repairs the pointer words
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	collection.FetchChunk(scan_state, 0, 0, true);
	auto rows = FlatVector::GetData<data_ptr_t>(scan_state.chunk_state.row_locations);
	auto heap_locations = FlatVector::GetData<data_ptr_t>(scan_state.chunk_state.heap_locations);
	for (idx_t i = 0; i < 100; i++) {
		auto text = TestString(i, 17 + i % 30);
		ASSERT_EQ(Word(rows[i], 2), text.size());
		auto heap_key = reinterpret_cast<const char *>(Word(rows[i], 3));
		ASSERT_EQ(heap_key, reinterpret_cast<const char *>(heap_locations[i]));
		ASSERT_EQ(std::string(heap_key, text.size()), text) << i;
	}
	collection.FinalizePinState(scan_state.pin_state, *collection.GetSegments()[0]);

	// other shapes have no heap pointer to rebase
	auto fixed = SortKeyLayout(8, false);
	Vector pointers(Value::POINTER(0));
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() {
		          TupleDataAllocator::RecomputeHeapPointers(pointers, *ConstantVector::ZeroSelectionVector(), rows,
		                                                    pointers, 0, 1, *fixed, 0);
	          }),
	          "SortKeyRecomputeHeapPointers for NO_PAYLOAD_FIXED_8");
}

TEST(TupleDataSortKey, UnsupportedKeysShapesAndGathers) {
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() {
		          TupleDataCollection::GetSortKeyScatterFunction(LogicalType::INTEGER, SortKeyType::NO_PAYLOAD_FIXED_8);
	          }),
	          "TupleDataCollection::GetSortKeyScatterFunction for INTEGER");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() {
		          TupleDataCollection::GetSortKeyGatherFunction(LogicalType::VARCHAR, SortKeyType::NO_PAYLOAD_FIXED_8);
	          }),
	          "TupleDataCollection::GetSortKeyGatherFunction for VARCHAR");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&]() { TupleDataCollection::GetSortKeyScatterFunction(LogicalType::BLOB, SortKeyType::INVALID); }),
	          "GetSortKeyScatterFunction for INVALID");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&]() { TupleDataCollection::GetSortKeyGatherFunction(LogicalType::BIGINT, SortKeyType::INVALID); }),
	          "GetSortKeyGatherFunction for INVALID");

	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	TupleDataCollection collection(db.GetBufferManager(), SortKeyLayout(16, true));
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BLOB});
	chunk.columns[0].SetValue(0, Key({1, 2}));
	chunk.SetRowCount(1);
	collection.Append(chunk);
	DataChunk result;
	collection.InitializeChunk(result);
	TupleDataScanState scan_state;
	collection.InitializeScan(scan_state);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { collection.Scan(scan_state, result); }),
	          "Unimplemented type for TupleDataSortKeyGather");

	// integer keys cannot go to a variable shape
	auto variable = SortKeyLayout(-1, false);
	auto scatter = TupleDataCollection::GetSortKeyScatterFunction(LogicalType::BIGINT, variable->GetSortKeyType());
	DataChunk integers;
	integers.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	integers.columns[0].SetValue(0, Value::BIGINT(1));
	integers.SetRowCount(1);
	TupleDataChunkState chunk_state;
	TupleDataCollection::InitializeChunkState(chunk_state, integers.GetTypes());
	TupleDataCollection::ToUnifiedFormat(chunk_state, integers);
	auto &format = chunk_state.vector_data[0];
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          scatter.function(integers.columns[0], format, *FlatVector::IncrementalSelectionVector(), 1, *variable,
		                           chunk_state.row_locations, chunk_state.heap_locations, 0, format.unified, {});
	          }),
	          "VariableSortKey::Construct() called with an int64_t");

	DataChunk empty;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          TupleDataCollection::SortKeyComputeHeapSizes(chunk_state, empty,
		                                                       *FlatVector::IncrementalSelectionVector(), 0,
		                                                       SortKeyType::NO_PAYLOAD_VARIABLE_32);
	          }),
	          "Attempted to access index 0 within vector of size 0");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() {
		          DataChunk blobs;
		          blobs.Initialize(Allocator::DefaultAllocator(), {LogicalType::BLOB});
		          blobs.SetRowCount(0);
		          TupleDataChunkState blob_state;
		          TupleDataCollection::InitializeChunkState(blob_state, blobs.GetTypes());
		          TupleDataCollection::ToUnifiedFormat(blob_state, blobs);
		          TupleDataCollection::SortKeyComputeHeapSizes(
		              blob_state, blobs, *FlatVector::IncrementalSelectionVector(), 0, SortKeyType::INVALID);
	          }),
	          "SortKeyUtils::GetInlineLength for INVALID");
}

} // namespace vellum
