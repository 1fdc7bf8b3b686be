#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/table_filter_state.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/list_column_data.hpp"
#include "vellum/storage/table/row_id_column_data.hpp"
#include "vellum/storage/table/standard_column_data.hpp"
#include "vellum/storage/table/struct_column_data.hpp"

#include "table_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using table_test::StorageFixture;

const TransactionData NO_TRANSACTION(0, 0);

//! Row r's value of a column of the type: NULL every seventh row, otherwise derived from r.
Value RowValue(const LogicalType &type, idx_t r) {
	if (r % 7 == 3) {
		return Value(type);
	}
	switch (type.id()) {
	case LogicalTypeId::BOOLEAN:
		return Value::BOOLEAN(r % 2 == 0);
	case LogicalTypeId::INTEGER:
		return Value::INTEGER(int32_t(r * 3) - 100);
	case LogicalTypeId::BIGINT:
		return Value::BIGINT(int64_t(r) * 1000003);
	case LogicalTypeId::DOUBLE:
		return Value::DOUBLE(double(r) / 4);
	case LogicalTypeId::HUGEINT:
		return Value::HUGEINT(hugeint_t(int64_t(r)) * hugeint_t(int64_t(1) << 40));
	case LogicalTypeId::INTERVAL:
		return Value::INTERVAL(int32_t(r % 12), int32_t(r % 28), int64_t(r));
	case LogicalTypeId::DATE:
		return Value::DATE(date_t(int32_t(r)));
	case LogicalTypeId::VARCHAR:
		// Short, long and (every 500th row) big strings.
		if (r % 500 == 1) {
			return Value(std::string(5000 + r % 10, char('a' + r % 26)));
		}
		return Value(std::string(r % 40, char('a' + r % 26)) + std::to_string(r));
	case LogicalTypeId::LIST: {
		vector<Value> elements;
		for (idx_t i = 0; i < r % 5; i++) {
			elements.push_back(RowValue(ListType::GetChildType(type), r + i));
		}
		return Value::LIST(ListType::GetChildType(type), std::move(elements));
	}
	case LogicalTypeId::ARRAY: {
		vector<Value> elements;
		for (idx_t i = 0; i < ArrayType::GetSize(type); i++) {
			elements.push_back(RowValue(ArrayType::GetChildType(type), r * 3 + i));
		}
		return Value::ARRAY(ArrayType::GetChildType(type), std::move(elements));
	}
	case LogicalTypeId::STRUCT: {
		vector<Value> fields;
		for (idx_t i = 0; i < StructType::GetChildCount(type); i++) {
			fields.push_back(RowValue(StructType::GetChildType(type, i), r + i + 1));
		}
		return Value::STRUCT(type, std::move(fields));
	}
	default:
		throw InternalException("no test values for %s", type.ToString());
	}
}

//! Appends rows [0, count) of RowValue in vectors of 2048.
void AppendRows(ColumnData &column, idx_t count) {
	ColumnAppendState state;
	column.InitializeAppend(state);
	for (idx_t offset = 0; offset < count; offset += DEFAULT_VECTOR_CAPACITY) {
		auto chunk_count = count - offset < DEFAULT_VECTOR_CAPACITY ? count - offset : DEFAULT_VECTOR_CAPACITY;
		Vector input(column.type, chunk_count);
		for (idx_t i = 0; i < chunk_count; i++) {
			input.SetValue(i, RowValue(column.type, offset + i));
		}
		column.Append(state, input, chunk_count);
	}
}

//! Scans the whole column vector by vector and compares every row with RowValue.
void ExpectRows(ColumnData &column, idx_t count) {
	ColumnScanState state;
	state.Initialize(column.type);
	column.InitializeScan(state);
	idx_t row = 0;
	for (idx_t vector_index = 0; row < count; vector_index++) {
		Vector result(column.type);
		auto scanned = column.Scan(NO_TRANSACTION, vector_index, state, result);
		ASSERT_EQ(scanned, column.GetVectorCount(vector_index));
		for (idx_t i = 0; i < scanned; i++, row++) {
			auto expected = RowValue(column.type, row);
			auto actual = result.GetValue(i);
			ASSERT_TRUE(Value::NotDistinctFrom(actual, expected))
			    << "row " << row << ": " << actual.ToString() << " != " << expected.ToString();
		}
	}
	EXPECT_EQ(row, count);
}

TEST(ColumnData, RoundTripsEveryKindAtVectorBoundaries) {
	vector<LogicalType> types = {
	    LogicalType(LogicalTypeId::BOOLEAN),
	    LogicalType(LogicalTypeId::INTEGER),
	    LogicalType(LogicalTypeId::HUGEINT),
	    LogicalType(LogicalTypeId::DOUBLE),
	    LogicalType(LogicalTypeId::INTERVAL),
	    LogicalType(LogicalTypeId::DATE),
	    LogicalType(LogicalTypeId::VARCHAR),
	    LogicalType::LIST(LogicalType(LogicalTypeId::INTEGER)),
	    LogicalType::LIST(LogicalType::LIST(LogicalType(LogicalTypeId::VARCHAR))),
	    LogicalType::ARRAY(LogicalType(LogicalTypeId::BIGINT), 3),
	    LogicalType::STRUCT({{"a", LogicalType(LogicalTypeId::INTEGER)}, {"b", LogicalType(LogicalTypeId::VARCHAR)}}),
	    LogicalType::LIST(LogicalType::STRUCT({{"x", LogicalType(LogicalTypeId::DOUBLE)}})),
	};
	for (auto &type : types) {
		for (idx_t count : {idx_t(1), idx_t(2048), idx_t(2049), idx_t(5000)}) {
			SCOPED_TRACE(type.ToString() + " x " + std::to_string(count));
			StorageFixture fixture;
			auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, type);
			AppendRows(*column, count);
			EXPECT_EQ(column->count, count);
			ExpectRows(*column, count);
		}
	}
}

TEST(ColumnData, ScansAcrossSegmentBoundaries) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::BIGINT);
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, type);
	// 32767 values fill one segment; 70000 rows span three.
	AppendRows(*column, 70000);
	{
		auto lock = column->GetSegmentTree().Lock();
		EXPECT_EQ(column->GetSegmentTree().GetSegmentCount(lock), 3u);
	}
	ExpectRows(*column, 70000);

	// The vector around the first boundary (rows 30720..32767 and 32767..) is scanned flat.
	ColumnScanState state;
	state.Initialize(type);
	column->InitializeScanWithOffset(state, 30720);
	Vector result(type);
	EXPECT_EQ(column->GetVectorScanType(state, DEFAULT_VECTOR_CAPACITY, result), ScanVectorType::SCAN_FLAT_VECTOR);
	EXPECT_EQ(column->Scan(NO_TRANSACTION, 15, state, result), DEFAULT_VECTOR_CAPACITY);
	EXPECT_EQ(result.GetValue(2047), RowValue(type, 32767));
	EXPECT_FALSE(state.previous_states.empty());

	// Skipping over a whole segment moves the position without reading; the next scan starts
	// in the third segment.
	column->Skip(state, 35000);
	EXPECT_EQ(state.row_index, 32768u + 35000u);
	EXPECT_EQ(state.current->start, 65534u);
	Vector after(type);
	EXPECT_EQ(column->Scan(NO_TRANSACTION, 33, state, after, 10), 10u);
	EXPECT_TRUE(Value::NotDistinctFrom(after.GetValue(0), RowValue(type, 67768)));
	EXPECT_TRUE(Value::NotDistinctFrom(after.GetValue(9), RowValue(type, 67777)));
}

TEST(ColumnData, FetchRowAndVector) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::VARCHAR);
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 1000, type);
	ColumnAppendState append_state;
	column->InitializeAppend(append_state);
	Vector input(type, 5000);
	for (idx_t i = 0; i < 5000; i++) {
		input.SetValue(i, RowValue(type, i));
	}
	column->Append(append_state, input, 5000);
	EXPECT_EQ(column->GetVectorCount(2), 904u);

	// One fetch state pins each block once for all rows; each row goes to a fresh vector, since
	// a fetch only marks NULLs and never clears them.
	ColumnFetchState fetch_state;
	for (idx_t r : {idx_t(0), idx_t(3), idx_t(501), idx_t(4999)}) {
		Vector row(type);
		column->FetchRow(NO_TRANSACTION, fetch_state, row_t(1000 + r), row, 1);
		EXPECT_TRUE(Value::NotDistinctFrom(row.GetValue(1), RowValue(type, r))) << "row " << r;
	}
	ColumnScanState scan_state;
	Vector whole(type);
	EXPECT_EQ(column->Fetch(scan_state, row_t(1000 + 4500), whole), 904u);
	EXPECT_TRUE(Value::NotDistinctFrom(whole.GetValue(903), RowValue(type, 4999)));
}

TEST(ColumnData, RevertAppendCutsSegmentsAndNullMask) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::INTEGER);
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, type);
	AppendRows(*column, 70000);
	column->RevertAppend(65534);
	EXPECT_EQ(column->count, 65534u);
	column->RevertAppend(100);
	EXPECT_EQ(column->count, 100u);
	// Appending again continues at row 100 with fresh values.
	ColumnAppendState state;
	column->InitializeAppend(state);
	Vector input(type);
	for (idx_t i = 0; i < 10; i++) {
		input.SetValue(i, RowValue(type, 100 + i));
	}
	column->Append(state, input, 10);
	ExpectRows(*column, 110);
	column->RevertAppend(row_t(500));
	EXPECT_EQ(column->count, 110u);
}

TEST(ColumnData, ChildColumnsTakeNoRootAppend) {
	StorageFixture fixture;
	auto type = LogicalType::LIST(LogicalType(LogicalTypeId::INTEGER));
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, type);
	auto &list = dynamic_cast<ListColumnData &>(*column);
	EXPECT_EQ(list.validity.column_index, 0u);
	EXPECT_EQ(list.child_column->column_index, 1u);
	ColumnAppendState state;
	Vector input(LogicalType(LogicalTypeId::INTEGER));
	try {
		list.child_column->Append(state, input, 1);
		FAIL() << "a child column took a root append";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("ColumnData::Append called on a column with a parent or without stats"),
		          std::string::npos);
	}
	ColumnScanState scan_state;
	try {
		list.Fetch(scan_state, 0, input);
		FAIL() << "a list column fetched a vector";
	} catch (NotImplementedException &ex) {
		EXPECT_NE(std::string(ex.what()).find("List Fetch"), std::string::npos);
	}
}

TEST(ColumnData, StructColumnsRefuseUnnamedStructs) {
	StorageFixture fixture;
	auto unnamed = LogicalType::STRUCT({{"", LogicalType(LogicalTypeId::INTEGER)}});
	try {
		ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, unnamed);
		FAIL() << "an unnamed struct column was created";
	} catch (InvalidInputException &ex) {
		EXPECT_NE(std::string(ex.what()).find("A table cannot be created from an unnamed struct"), std::string::npos);
	}
	auto named = LogicalType::STRUCT({{"a", LogicalType(LogicalTypeId::INTEGER)}, {"b", LogicalType(LogicalTypeId::VARCHAR)}});
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, named);
	auto &struct_column = dynamic_cast<StructColumnData &>(*column);
	ASSERT_EQ(struct_column.sub_columns.size(), 2u);
	EXPECT_EQ(struct_column.sub_columns[1]->column_index, 2u);

	// Scanning only field b returns field a as a constant NULL vector.
	AppendRows(*column, 10);
	ColumnScanState state;
	state.Initialize(named, {StorageIndex(1)}, nullptr);
	column->InitializeScan(state);
	Vector result(named);
	column->Scan(NO_TRANSACTION, 0, state, result);
	auto &fields = StructVector::GetEntries(result);
	EXPECT_EQ(fields[0]->GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(*fields[0]));
	EXPECT_TRUE(Value::NotDistinctFrom(fields[1]->GetValue(0), StructValue::GetChildren(RowValue(named, 0))[1]));
}

TEST(ColumnData, ZonemapsOfColumnAndSegment) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::INTEGER);
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, type);
	ColumnAppendState state;
	column->InitializeAppend(state);
	Vector input(type);
	for (idx_t i = 0; i < 100; i++) {
		FlatVector::GetData<int32_t>(input)[i] = int32_t(10 + i);
	}
	column->Append(state, input, 100);
	ConstantFilter below(ExpressionType::COMPARE_LESSTHAN, Value::INTEGER(10));
	ConstantFilter within(ExpressionType::COMPARE_EQUAL, Value::INTEGER(50));
	ConstantFilter all(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Value::INTEGER(10));
	EXPECT_EQ(column->CheckZonemap(below), FilterPropagateResult::FILTER_ALWAYS_FALSE);
	EXPECT_EQ(column->CheckZonemap(within), FilterPropagateResult::NO_PRUNING_POSSIBLE);
	EXPECT_EQ(column->CheckZonemap(all), FilterPropagateResult::FILTER_ALWAYS_TRUE);

	// A segment is tested once per scan position.
	ColumnScanState scan_state;
	scan_state.Initialize(type);
	column->InitializeScan(scan_state);
	EXPECT_EQ(column->CheckZonemap(scan_state, below), FilterPropagateResult::FILTER_ALWAYS_FALSE);
	EXPECT_EQ(column->CheckZonemap(scan_state, below), FilterPropagateResult::NO_PRUNING_POSSIBLE);

	// Filtering the vector narrows the selection to the passing rows.
	TableFilterState filter_state;
	SelectionVector sel;
	idx_t approved = 100;
	ConstantFilter greater(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(105));
	Vector result(type);
	column->Filter(NO_TRANSACTION, 0, scan_state, result, sel, approved, greater, filter_state);
	ASSERT_EQ(approved, 4u);
	EXPECT_EQ(sel.GetIndex(0), 96u);
}

TEST(RowIdColumnData, ScansSequencesAndRefusesStorage) {
	StorageFixture fixture;
	RowIdColumnData row_ids(*fixture.block_manager, *fixture.info, 122880);
	row_ids.count = 5000;
	ColumnScanState state;
	row_ids.InitializeScanWithOffset(state, 122880 + 100);
	Vector result(LogicalType(LogicalTypeId::BIGINT));
	EXPECT_EQ(row_ids.ScanCount(state, result, DEFAULT_VECTOR_CAPACITY), DEFAULT_VECTOR_CAPACITY);
	EXPECT_EQ(result.GetValue(0), Value::BIGINT(122980));
	EXPECT_EQ(result.GetValue(2047), Value::BIGINT(122980 + 2047));
	EXPECT_EQ(state.row_index, 122880u + 100 + 2048);
	row_ids.Skip(state, 10);
	EXPECT_EQ(state.row_index, 122880u + 100 + 2058);
	try {
		row_ids.ScanCount(state, result, 1, 10);
		FAIL() << "a row-id scan wrote at an offset";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("RowIdColumnData result_offset must be 0"), std::string::npos);
	}
	ColumnAppendState append_state;
	EXPECT_THROW(row_ids.InitializeAppend(append_state), InternalException);
	EXPECT_THROW(row_ids.IsPersistent(), InternalException);

	ConstantFilter beyond(ExpressionType::COMPARE_GREATERTHAN, Value::BIGINT(200000));
	EXPECT_EQ(row_ids.CheckZonemap(state, beyond), FilterPropagateResult::FILTER_ALWAYS_FALSE);
}

} // namespace
} // namespace vellum
