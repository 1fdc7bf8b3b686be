#include "../../helpers/test_database.hpp"
#include "tuple_data_test_helpers.hpp"

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/main/database.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace vellum {

namespace {

//! Rows of a layout in plain memory, with room for heap data, for driving the routines
//! directly.
struct TestRows {
	TestRows(const TupleDataLayout &layout_p, idx_t count_p, idx_t heap_per_row = 64)
	    : layout(layout_p), count(count_p), memory(count * layout.GetRowWidth() + 1, 0xEE),
	      heap(count * heap_per_row + 1, 0), row_locations(LogicalType::POINTER), heap_locations(LogicalType::POINTER) {
		auto rows = FlatVector::GetData<data_ptr_t>(row_locations);
		auto heaps = FlatVector::GetData<data_ptr_t>(heap_locations);
		for (idx_t i = 0; i < count; i++) {
			rows[i] = memory.data() + i * layout.GetRowWidth();
			heaps[i] = heap.data() + i * heap_per_row;
		}
		InitializeValidityMask(rows, count, layout.GetFlagWidth());
	}

	data_ptr_t Row(idx_t i) { return FlatVector::GetData<data_ptr_t>(row_locations)[i]; }
	data_ptr_t Slot(idx_t i, idx_t column) { return Row(i) + layout.GetOffsets()[column]; }
	data_ptr_t HeapLocation(idx_t i) { return FlatVector::GetData<data_ptr_t>(heap_locations)[i]; }

	//! Scatters column `column` of the chunk into the rows through the column's record.
	void Scatter(DataChunk &chunk, idx_t column,
	             const SelectionVector &append_sel = *FlatVector::IncrementalSelectionVector()) {
		TupleDataChunkState chunk_state;
		TupleDataCollection::InitializeChunkState(chunk_state, chunk.GetTypes());
		TupleDataCollection::ToUnifiedFormat(chunk_state, chunk);
		auto record = TupleDataCollection::GetScatterFunction(chunk.columns[column].GetType());
		auto &format = chunk_state.vector_data[column];
		record.function(chunk.columns[column], format, append_sel, count, layout, row_locations, heap_locations, column,
		                format.unified, record.child_functions);
	}

	const TupleDataLayout &layout;
	idx_t count;
	std::vector<data_t> memory;
	std::vector<data_t> heap;
	Vector row_locations;
	Vector heap_locations;
};

std::vector<data_t> Bytes(const_data_ptr_t data, idx_t size) {
	return std::vector<data_t>(data, data + size);
}

} // namespace

TEST(TupleDataScatterGather, NullsLeaveFixedPlaceholders) {
	struct Case {
		LogicalType type;
		std::vector<data_t> placeholder;
	};
	const std::vector<Case> cases{
	    {LogicalType::BOOLEAN, {0x00}},
	    {LogicalType::UTINYINT, {0x00}},
	    {LogicalType::TINYINT, {0x80}},
	    {LogicalType::USMALLINT, {0x00, 0x00}},
	    {LogicalType::SMALLINT, {0x00, 0x80}},
	    {LogicalType::UINTEGER, {0, 0, 0, 0}},
	    {LogicalType::INTEGER, {0x00, 0x00, 0x00, 0x80}},
	    {LogicalType::UBIGINT, {0, 0, 0, 0, 0, 0, 0, 0}},
	    {LogicalType::BIGINT, {0, 0, 0, 0, 0, 0, 0, 0x80}},
	    {LogicalType::FLOAT, {0x00, 0x00, 0xC0, 0x7F}},
	    {LogicalType::DOUBLE, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}},
	    {LogicalType::INTERVAL, {0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x80}},
	    {LogicalType::UHUGEINT, std::vector<data_t>(16, 0)},
	    {LogicalType::HUGEINT, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
	    {LogicalType::VARCHAR, {0x01, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.type.ToString());
		TupleDataLayout layout;
		layout.Initialize({test_case.type});
		TestRows rows(layout, 2);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), {test_case.type});
		chunk.columns[0].SetValue(0, TestValue(test_case.type, 1, 0));
		chunk.columns[0].SetValue(1, Value(test_case.type));
		chunk.SetRowCount(2);
		const auto heap_before = rows.HeapLocation(1);
		rows.Scatter(chunk, 0);
		EXPECT_EQ(Bytes(rows.Slot(1, 0), test_case.placeholder.size()), test_case.placeholder);
		EXPECT_EQ(rows.Row(1)[0], 0xFE) << "exactly the column's bit is cleared";
		EXPECT_EQ(rows.Row(0)[0], 0xFF);
		EXPECT_EQ(rows.HeapLocation(1), heap_before) << "a NULL touches no heap";

		// gathered back, the NULL keeps its placeholder and is marked invalid
		Vector target(test_case.type);
		auto record = TupleDataCollection::GetGatherFunction(test_case.type);
		record.function(layout, rows.row_locations, 0, *FlatVector::IncrementalSelectionVector(), 2, target,
		                *FlatVector::IncrementalSelectionVector(), nullptr, record.child_functions);
		EXPECT_TRUE(FlatVector::IsNull(target, 1));
		EXPECT_FALSE(FlatVector::IsNull(target, 0));
		EXPECT_TRUE(Value::NotDistinctFrom(target.GetValue(0), TestValue(test_case.type, 1, 0)));
		EXPECT_EQ(Bytes(FlatVector::GetData(target) + GetTypeIdSize(test_case.type.InternalType()),
		                test_case.placeholder.size()),
		          test_case.placeholder);
	}
}

TEST(TupleDataScatterGather, LongStringsGoToTheRowHeapInColumnOrder) {
	TupleDataLayout layout;
	layout.Initialize({LogicalType::VARCHAR, LogicalType::VARCHAR});
	TestRows rows(layout, 3);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR, LogicalType::VARCHAR});
	const std::string twelve = "abcdefghijkl";
	const std::string thirteen = "ABCDEFGHIJKLM";
	const std::string twenty = "01234567890123456789";
	chunk.columns[0].SetValue(0, Value(twelve));
	chunk.columns[1].SetValue(0, Value(""));
	chunk.columns[0].SetValue(1, Value(thirteen));
	chunk.columns[1].SetValue(1, Value(twenty));
	chunk.columns[0].SetValue(2, Value());
	chunk.columns[1].SetValue(2, Value(thirteen));
	chunk.SetRowCount(3);
	const data_ptr_t heap_starts[] = {rows.HeapLocation(0), rows.HeapLocation(1), rows.HeapLocation(2)};
	rows.Scatter(chunk, 0);
	rows.Scatter(chunk, 1);

	// 12 bytes stay inline and leave the heap location where it was
	string_t inline_string(twelve.data(), uint32_t(twelve.size()));
	EXPECT_EQ(memcmp(rows.Slot(0, 0), &inline_string, sizeof(string_t)), 0);
	EXPECT_EQ(rows.HeapLocation(0), heap_starts[0]);
	uint32_t length;
	memcpy(&length, rows.Slot(0, 1), sizeof(length));
	EXPECT_EQ(length, 0u) << "the empty string is inline";

	// 13 bytes: length, prefix, address; the two long strings of row 1 lie back to back
	memcpy(&length, rows.Slot(1, 0), sizeof(length));
	EXPECT_EQ(length, 13u);
	EXPECT_EQ(memcmp(rows.Slot(1, 0) + 4, "ABCD", 4), 0);
	data_ptr_t address;
	memcpy(&address, rows.Slot(1, 0) + 8, sizeof(address));
	EXPECT_EQ(address, heap_starts[1]);
	memcpy(&address, rows.Slot(1, 1) + 8, sizeof(address));
	EXPECT_EQ(address, heap_starts[1] + 13);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(heap_starts[1]), 33), thirteen + twenty);
	EXPECT_EQ(rows.HeapLocation(1), heap_starts[1] + 33);
	EXPECT_EQ(rows.HeapLocation(2), heap_starts[2] + 13) << "the NULL of column 0 took no heap bytes";

	// gathered strings point into the row heap
	Vector target(LogicalType::VARCHAR);
	auto record = TupleDataCollection::GetGatherFunction(LogicalType::VARCHAR);
	record.function(layout, rows.row_locations, 1, *FlatVector::IncrementalSelectionVector(), 3, target,
	                *FlatVector::IncrementalSelectionVector(), nullptr, record.child_functions);
	EXPECT_EQ(FlatVector::GetData<string_t>(target)[1].GetData(), reinterpret_cast<char *>(heap_starts[1] + 13));
	EXPECT_EQ(target.GetValue(2), Value(thirteen));
}

TEST(TupleDataScatterGather, ValidityBitsBelongToTheirColumn) {
	vector<LogicalType> types(10, LogicalType::INTEGER);
	TupleDataLayout layout;
	layout.Initialize(types);
	TestRows rows(layout, 2);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t column = 0; column < 10; column++) {
		chunk.columns[column].SetValue(0, Value::INTEGER(int32_t(column)));
		chunk.columns[column].SetValue(1, column == 9 ? Value(LogicalType::INTEGER) : Value::INTEGER(1));
	}
	chunk.SetRowCount(2);
	rows.Scatter(chunk, 9);
	EXPECT_EQ(rows.Row(1)[0], 0xFF);
	EXPECT_EQ(rows.Row(1)[1], 0xFF & ~0x02) << "column 9 is bit 1 of byte 1";

	// A source without a validity mask changes no validity byte, not even bits cleared before.
	rows.Row(0)[1] = 0x00;
	rows.Scatter(chunk, 3);
	EXPECT_EQ(rows.Row(0)[1], 0x00);
	EXPECT_EQ(rows.Row(1)[0], 0xFF);

	// Gathering from a layout that cannot hold NULLs reads no validity byte.
	TupleDataLayout no_nulls;
	no_nulls.Initialize(types, TupleDataValidityType::CANNOT_HAVE_NULL_VALUES);
	TestRows plain(no_nulls, 2);
	plain.Scatter(chunk, 2);
	Vector target(LogicalType::INTEGER);
	FlatVector::SetNull(target, 0, true);
	auto record = TupleDataCollection::GetGatherFunction(LogicalType::INTEGER);
	record.function(no_nulls, plain.row_locations, 2, *FlatVector::IncrementalSelectionVector(), 2, target,
	                *FlatVector::IncrementalSelectionVector(), nullptr, record.child_functions);
	EXPECT_TRUE(FlatVector::IsNull(target, 0)) << "the target's mask is left as it was";
	EXPECT_FALSE(FlatVector::IsNull(target, 1));
	EXPECT_EQ(FlatVector::GetData<int32_t>(target)[1], 1);
}

TEST(TupleDataScatterGather, SelectionsPickSourceRowsAndTargetPositions) {
	TupleDataLayout layout;
	layout.Initialize({LogicalType::BIGINT});
	TestRows rows(layout, 2);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	for (idx_t i = 0; i < 3; i++) {
		chunk.columns[0].SetValue(i, Value::BIGINT(int64_t(100 + i)));
	}
	chunk.SetRowCount(3);
	SelectionVector append_selection(2);
	append_selection.SetIndex(0, 2);
	append_selection.SetIndex(1, 0);
	rows.Scatter(chunk, 0, append_selection);
	int64_t value;
	memcpy(&value, rows.Slot(0, 0), sizeof(value));
	EXPECT_EQ(value, 102);
	memcpy(&value, rows.Slot(1, 0), sizeof(value));
	EXPECT_EQ(value, 100);

	SelectionVector scan_selection(2);
	scan_selection.SetIndex(0, 1);
	scan_selection.SetIndex(1, 0);
	SelectionVector target_selection(2);
	target_selection.SetIndex(0, 5);
	target_selection.SetIndex(1, 7);
	Vector target(LogicalType::BIGINT);
	auto record = TupleDataCollection::GetGatherFunction(LogicalType::BIGINT);
	record.function(layout, rows.row_locations, 0, scan_selection, 2, target, target_selection, nullptr,
	                record.child_functions);
	EXPECT_EQ(FlatVector::GetData<int64_t>(target)[5], 100);
	EXPECT_EQ(FlatVector::GetData<int64_t>(target)[7], 102);
}

TEST(TupleDataScatterGather, RoutinesCheckTheirVectorsFirst) {
	TupleDataLayout layout;
	layout.Initialize({LogicalType::INTEGER});
	TestRows rows(layout, 1);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	chunk.columns[0].SetValue(0, Value::BIGINT(1));
	chunk.SetRowCount(1);
	TupleDataChunkState chunk_state;
	TupleDataCollection::InitializeChunkState(chunk_state, chunk.GetTypes());
	TupleDataCollection::ToUnifiedFormat(chunk_state, chunk);
	auto &format = chunk_state.vector_data[0];
	auto integer_scatter = TupleDataCollection::GetScatterFunction(LogicalType::INTEGER);
	const auto before = Bytes(rows.Row(0), layout.GetRowWidth());

	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          integer_scatter.function(chunk.columns[0], format, *FlatVector::IncrementalSelectionVector(), 1,
		                                   layout, rows.row_locations, rows.heap_locations, 0, format.unified, {});
	          }),
	          "Expected unified vector format of type INT32, but found type INT64");
	Vector wrong_locations(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          auto bigint_scatter = TupleDataCollection::GetScatterFunction(LogicalType::BIGINT);
		          bigint_scatter.function(chunk.columns[0], format, *FlatVector::IncrementalSelectionVector(), 1,
		                                  layout, wrong_locations, rows.heap_locations, 0, format.unified, {});
	          }),
	          "Expected vector of type UINT64, but found vector of type INT32");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          auto bigint_scatter = TupleDataCollection::GetScatterFunction(LogicalType::BIGINT);
		          bigint_scatter.function(chunk.columns[0], format, *FlatVector::IncrementalSelectionVector(), 1,
		                                  layout, rows.row_locations, rows.heap_locations, 3, format.unified, {});
	          }),
	          "Attempted to access index 3 within vector of size 1");
	EXPECT_EQ(Bytes(rows.Row(0), layout.GetRowWidth()), before) << "a failing call writes nothing";

	auto gather = TupleDataCollection::GetGatherFunction(LogicalType::INTEGER);
	Vector constant_target(Value::INTEGER(1));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          gather.function(layout, rows.row_locations, 0, *FlatVector::IncrementalSelectionVector(), 1,
		                          constant_target, *FlatVector::IncrementalSelectionVector(), nullptr, {});
	          }),
	          "Operation requires a flat vector but a non-flat vector was encountered");
	Vector bigint_target(LogicalType::BIGINT);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          gather.function(layout, rows.row_locations, 0, *FlatVector::IncrementalSelectionVector(), 1,
		                          bigint_target, *FlatVector::IncrementalSelectionVector(), nullptr, {});
	          }),
	          "Expected vector of type INT32, but found vector of type INT64");
}

TEST(TupleDataScatterGather, RecordsAreChosenPerColumnType) {
	auto struct_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	auto struct_record = TupleDataCollection::GetScatterFunction(struct_type, false);
	EXPECT_EQ(struct_record.function, &TupleDataStructScatter);
	ASSERT_EQ(struct_record.child_functions.size(), 2u);
	EXPECT_EQ(struct_record.child_functions[0].function, &TupleDataTemplatedScatter<int32_t>);
	EXPECT_EQ(struct_record.child_functions[1].function, &TupleDataTemplatedScatter<string_t>);

	auto list_record = TupleDataCollection::GetScatterFunction(LogicalType::LIST(LogicalType::INTEGER), false);
	EXPECT_EQ(list_record.function, &TupleDataListScatter);
	ASSERT_EQ(list_record.child_functions.size(), 1u);
	EXPECT_EQ(list_record.child_functions[0].function, &TupleDataTemplatedWithinCollectionScatter<int32_t>);

	auto list_of_struct = LogicalType::LIST(LogicalType::STRUCT({{"a", LogicalType::INTEGER}}));
	auto list_of_struct_record = TupleDataCollection::GetScatterFunction(list_of_struct, false);
	EXPECT_EQ(list_of_struct_record.function, &TupleDataListScatter);
	auto &element = list_of_struct_record.child_functions[0];
	EXPECT_EQ(element.function, &TupleDataStructWithinCollectionScatter);
	EXPECT_EQ(element.child_functions[0].function, &TupleDataTemplatedWithinCollectionScatter<int32_t>);

	auto array_record = TupleDataCollection::GetScatterFunction(LogicalType::ARRAY(LogicalType::INTEGER, 3), false);
	EXPECT_EQ(array_record.function, &TupleDataArrayScatter);
	auto nested_array = TupleDataCollection::GetScatterFunction(LogicalType::ARRAY(LogicalType::INTEGER, 3), true);
	EXPECT_EQ(nested_array.function, &TupleDataCollectionWithinCollectionScatter<ArrayVector>);

	auto array_gather = TupleDataCollection::GetGatherFunction(LogicalType::ARRAY(LogicalType::INTEGER, 3));
	EXPECT_EQ(array_gather.function, &TupleDataCastToArrayListGather);
	EXPECT_EQ(array_gather.child_functions[0].function, &TupleDataTemplatedWithinCollectionGather<int32_t>);

	auto struct_of_array = TupleDataCollection::GetGatherFunction(
	    LogicalType::STRUCT({{"a", LogicalType::ARRAY(LogicalType::INTEGER, 2)}}));
	EXPECT_EQ(struct_of_array.function, &TupleDataCastToArrayStructGather);
	ASSERT_EQ(struct_of_array.child_functions.size(), 1u);
	EXPECT_EQ(struct_of_array.child_functions[0].function, &TupleDataListGather);
	EXPECT_EQ(struct_of_array.child_functions[0].child_functions[0].function,
	          &TupleDataTemplatedWithinCollectionGather<int32_t>);

	auto list_gather = TupleDataCollection::GetGatherFunction(LogicalType::LIST(LogicalType::VARCHAR));
	EXPECT_EQ(list_gather.function, &TupleDataListGather);
	EXPECT_EQ(list_gather.child_functions[0].function, &TupleDataTemplatedWithinCollectionGather<string_t>);

	EXPECT_EQ(TupleDataCollection::GetGatherFunction(LogicalType::HUGEINT).function,
	          &TupleDataTemplatedGather<hugeint_t>);
	EXPECT_EQ(TupleDataCollection::GetScatterFunction(LogicalType::INTERVAL).function,
	          &TupleDataTemplatedScatter<interval_t>);

	// types without a physical form in rows, also as a list's element
	for (auto &type : {LogicalType(LogicalTypeId::INVALID), LogicalType(LogicalTypeId::UNKNOWN),
	                   LogicalType::LIST(LogicalType(LogicalTypeId::UNKNOWN))}) {
		SCOPED_TRACE(type.ToString());
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { TupleDataCollection::GetScatterFunction(type); }),
		          "Unsupported type for TupleDataCollection::GetScatterFunction");
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { TupleDataCollection::GetGatherFunction(type); }),
		          "Unsupported type for TupleDataCollection::GetGatherFunction");
	}
}

TEST(TupleDataScatterGather, NestedColumnsAreNotScatteredYet) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	struct Case {
		LogicalType type;
		Value value;
		const char *message;
	};
	const std::vector<Case> cases{
	    {LogicalType::STRUCT({{"a", LogicalType::INTEGER}}), Value::STRUCT({{"a", Value::INTEGER(1)}}),
	     "Scattering STRUCT columns into tuple data rows is not implemented yet"},
	    {LogicalType::LIST(LogicalType::INTEGER), Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)}),
	     "Sizing the heap data of list elements in tuple data rows is not implemented yet"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.type.ToString());
		vector<LogicalType> types{test_case.type};
		TupleDataCollection collection(db.GetBufferManager(), MakeLayout(types));
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), types);
		chunk.columns[0].SetValue(0, test_case.value);
		chunk.SetRowCount(1);
		EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { collection.Append(chunk); }), test_case.message);
	}
}

} // namespace vellum
