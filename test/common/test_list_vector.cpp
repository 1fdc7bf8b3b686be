#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {

namespace {

//! A LIST(INTEGER) vector whose rows have the given entries over a child holding 0, 1, 2, ...
void FillList(Vector &list, const std::vector<list_entry_t> &entries, idx_t child_rows) {
	ListVector::Reserve(list, child_rows);
	auto &child = ListVector::GetEntry(list);
	auto child_data = FlatVector::GetData<int32_t>(child);
	for (idx_t i = 0; i < child_rows; i++) {
		child_data[i] = static_cast<int32_t>(i);
	}
	ListVector::SetListSize(list, child_rows);
	auto list_data = FlatVector::GetData<list_entry_t>(list);
	for (idx_t i = 0; i < entries.size(); i++) {
		list_data[i] = entries[i];
	}
}

} // namespace

TEST(ListVector, ReserveGrowsToPowersOfTwo) {
	Vector list(LogicalType::LIST(LogicalType::INTEGER), 16);
	ASSERT_EQ(ListVector::GetListCapacity(list), 16u);
	auto &child = ListVector::GetEntry(list);
	FlatVector::GetData<int32_t>(child)[15] = 99;
	FlatVector::SetNull(child, 14, true);

	ListVector::Reserve(list, 1000);
	EXPECT_EQ(ListVector::GetListCapacity(list), 1024u);
	EXPECT_EQ(FlatVector::GetData<int32_t>(child)[15], 99) << "rows already held are kept";
	EXPECT_TRUE(FlatVector::IsNull(child, 14));
	EXPECT_FALSE(FlatVector::IsNull(child, 1000));
	ListVector::Reserve(list, 1024);
	EXPECT_EQ(ListVector::GetListCapacity(list), 1024u);
	ListVector::Reserve(list, 10);
	EXPECT_EQ(ListVector::GetListCapacity(list), 1024u);

	Vector limits(LogicalType::LIST(LogicalType::INTEGER), 16);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&]() { ListVector::Reserve(limits, 137438953473ULL); }),
	          "Cannot resize vector to 137438953473 rows: maximum allowed vector size is 128.0 GiB");
}

TEST(ListVector, AppendCopiesBehindTheRowsInUse) {
	Vector list(LogicalType::LIST(LogicalType::INTEGER), 4);
	Vector source(LogicalType::INTEGER, 10);
	auto source_data = FlatVector::GetData<int32_t>(source);
	for (int32_t i = 0; i < 10; i++) {
		source_data[i] = i * 10;
	}
	FlatVector::SetNull(source, 3, true);
	ListVector::Append(list, source, 5, 2);
	EXPECT_EQ(ListVector::GetListSize(list), 3u);
	ListVector::Append(list, source, 10, 5);
	EXPECT_EQ(ListVector::GetListSize(list), 8u);
	EXPECT_EQ(ListVector::GetListCapacity(list), 8u);
	auto &child = ListVector::GetEntry(list);
	auto child_data = FlatVector::GetData<int32_t>(child);
	EXPECT_EQ(child_data[0], 20);
	EXPECT_TRUE(FlatVector::IsNull(child, 1));
	EXPECT_EQ(child_data[3], 50);
	EXPECT_EQ(child_data[7], 90);

	sel_t indexes[] = {9, 0};
	ListVector::Append(list, source, SelectionVector(indexes), 2, 0);
	EXPECT_EQ(FlatVector::GetData<int32_t>(child)[8], 90);
	EXPECT_EQ(FlatVector::GetData<int32_t>(child)[9], 0);

	// an empty append needs no list buffer at all
	Vector no_buffer(LogicalType::LIST(LogicalType::INTEGER), false, false);
	EXPECT_NO_THROW(ListVector::Append(no_buffer, source, 3, 3));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ListVector::Append(no_buffer, source, 3, 2); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST(ListVector, AccessorsLookThroughDictionaries) {
	Vector list(LogicalType::LIST(LogicalType::INTEGER), 8);
	FillList(list, {{0, 2}, {2, 3}}, 5);
	Vector dictionary(list);
	sel_t indexes[] = {1, 0};
	dictionary.Slice(SelectionVector(indexes), 2);
	ASSERT_EQ(dictionary.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(ListVector::GetListSize(dictionary), 5u);
	EXPECT_EQ(ListVector::GetListCapacity(dictionary), 8u);
	EXPECT_EQ(&ListVector::GetEntry(dictionary), &ListVector::GetEntry(list));
	ListVector::SetListSize(dictionary, 4);
	EXPECT_EQ(ListVector::GetListSize(list), 4u);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ListVector::Reserve(dictionary, 100); }),
	          "Operation requires a LIST vector with its own list buffer")
	    << "growth does not look through a dictionary";

	Vector shared(LogicalType::LIST(LogicalType::INTEGER), 8);
	ListVector::ReferenceEntry(shared, list);
	Vector values(LogicalType::INTEGER, 2);
	ListVector::Append(shared, values, 2, 0);
	EXPECT_EQ(ListVector::GetListSize(list), 6u) << "appends through either vector are seen by both";
}

TEST(ListVector, ConsecutiveChildListInfo) {
	struct Case {
		const char *name;
		std::vector<list_entry_t> entries;
		std::vector<idx_t> null_rows;
		bool is_constant;
		bool needs_slicing;
		list_entry_t expected;
	};
	std::vector<Case> cases = {
	    {"consecutive", {{0, 2}, {2, 3}, {5, 1}}, {}, false, false, {0, 6}},
	    {"gap", {{0, 2}, {4, 1}}, {}, false, true, {0, 3}},
	    {"shared", {{3, 2}, {3, 2}, {3, 2}}, {}, true, false, {3, 2}},
	    {"null rows skipped", {{9, 9}, {0, 2}, {2, 1}}, {0}, false, false, {0, 3}},
	    {"no valid rows", {{1, 1}, {2, 2}}, {0, 1}, true, false, {0, 0}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Vector list(LogicalType::LIST(LogicalType::INTEGER), 16);
		FillList(list, test_case.entries, 12);
		for (auto row : test_case.null_rows) {
			FlatVector::SetNull(list, row, true);
		}
		auto info = ListVector::GetConsecutiveChildListInfo(list, 0, test_case.entries.size());
		EXPECT_EQ(info.is_constant, test_case.is_constant);
		EXPECT_EQ(info.needs_slicing, test_case.needs_slicing);
		EXPECT_EQ(info.child_list_info, test_case.expected);
	}

	Vector constant(LogicalType::LIST(LogicalType::INTEGER), 16);
	FillList(constant, {{4, 3}}, 12);
	constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	auto constant_info = ListVector::GetConsecutiveChildListInfo(constant, 0, 2049);
	EXPECT_TRUE(constant_info.is_constant);
	EXPECT_EQ(constant_info.child_list_info, list_entry_t(4, 3));
	ConstantVector::SetNull(constant, true);
	EXPECT_EQ(ListVector::GetConsecutiveChildListInfo(constant, 0, 5).child_list_info, list_entry_t(0, 0));

	Vector integers(LogicalType::INTEGER, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ListVector::GetConsecutiveChildListInfo(integers, 0, 4); }),
	          "Expected unified vector format of type LIST, but found type INT32");
}

TEST(ListVector, ConsecutiveChildListSlicesOnlyWhenNeeded) {
	Vector list(LogicalType::LIST(LogicalType::INTEGER), 16);
	FillList(list, {{0, 2}, {4, 1}, {0, 0}}, 6);
	FlatVector::SetNull(list, 2, true);
	SelectionVector sel(3);
	ListVector::GetConsecutiveChildSelVector(list, sel, 0, 3);
	EXPECT_EQ(sel.GetIndex(0), 0u);
	EXPECT_EQ(sel.GetIndex(1), 1u);
	EXPECT_EQ(sel.GetIndex(2), 4u);

	Vector result(ListVector::GetEntry(list));
	ListVector::GetConsecutiveChildList(list, result, 0, 3);
	EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<int32_t>(result);
	EXPECT_EQ(result_data[0], 0);
	EXPECT_EQ(result_data[1], 1);
	EXPECT_EQ(result_data[2], 4);

	Vector consecutive(LogicalType::LIST(LogicalType::INTEGER), 16);
	FillList(consecutive, {{0, 2}, {2, 1}}, 3);
	Vector untouched(ListVector::GetEntry(consecutive));
	auto data_before = untouched.GetData();
	ListVector::GetConsecutiveChildList(consecutive, untouched, 0, 2);
	EXPECT_EQ(untouched.GetData(), data_before);
}

TEST(ArrayVector, ChildAccess) {
	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 3), 2048);
	EXPECT_EQ(ArrayVector::GetTotalSize(arrays), 6144u);
	auto &child = ArrayVector::GetEntry(arrays);
	FlatVector::GetData<int32_t>(child)[4] = 17;
	Vector dictionary(arrays);
	sel_t indexes[] = {1};
	dictionary.Slice(SelectionVector(indexes), 1);
	EXPECT_EQ(&ArrayVector::GetEntry(dictionary), &child);
	EXPECT_EQ(ArrayVector::GetTotalSize(dictionary), 6144u);

	Vector without_buffer(LogicalType::ARRAY(LogicalType::INTEGER, 3), false, false);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ArrayVector::GetEntry(without_buffer); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST(ListVector, PushBackEveryPhysicalType) {
	hugeint_t big;
	big.lower = 3;
	big.upper = -4;
	uhugeint_t ubig;
	ubig.lower = 5;
	ubig.upper = 6;
	struct Row {
		const char *name;
		Value value;
	};
	std::vector<Row> rows {
	    {"BOOL", Value::BOOLEAN(true)},
	    {"INT8", Value::TINYINT(-8)},
	    {"UINT8", Value::UTINYINT(8)},
	    {"INT16", Value::SMALLINT(-16)},
	    {"UINT16", Value::USMALLINT(16)},
	    {"INT32", Value::INTEGER(-32)},
	    {"UINT32", Value::UINTEGER(32)},
	    {"INT64", Value::BIGINT(-64)},
	    {"UINT64", Value::UBIGINT(64)},
	    {"INT128", Value::HUGEINT(big)},
	    {"UINT128", Value::UHUGEINT(ubig)},
	    {"FLOAT", Value::FLOAT(0.5f)},
	    {"DOUBLE", Value::DOUBLE(0.25)},
	    {"INTERVAL", Value::INTERVAL(1, 2, 3)},
	    {"VARCHAR", Value("a string longer than the inline part")},
	    {"LIST", Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1), Value(LogicalType::INTEGER)})},
	    {"STRUCT", Value::STRUCT({{"a", Value::INTEGER(1)}, {"b", Value("b")}})},
	    {"ARRAY", Value::ARRAY(LogicalType::SMALLINT, {Value::SMALLINT(1), Value::SMALLINT(2)})},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		auto &child_type = row.value.type();
		Vector list(LogicalType::LIST(child_type), 1);
		ListVector::PushBack(list, row.value);
		ListVector::PushBack(list, Value(child_type));
		ListVector::PushBack(list, row.value);
		EXPECT_EQ(ListVector::GetListSize(list), 3u);
		EXPECT_EQ(ListVector::GetListCapacity(list), 4u);
		auto &child = ListVector::GetEntry(list);
		EXPECT_TRUE(Value::NotDistinctFrom(child.GetValue(0), row.value));
		EXPECT_TRUE(child.GetValue(1).IsNull());
		EXPECT_TRUE(Value::NotDistinctFrom(child.GetValue(2), row.value));
	}
}

TEST(ListVector, PushBackDoublesTheCapacity) {
	Vector list(LogicalType::LIST(LogicalType::BIGINT), 4);
	for (int64_t i = 0; i < 4; i++) {
		ListVector::PushBack(list, Value::BIGINT(i));
	}
	EXPECT_EQ(ListVector::GetListCapacity(list), 4u);
	ListVector::PushBack(list, Value::BIGINT(4));
	EXPECT_EQ(ListVector::GetListCapacity(list), 8u) << "doubled once";
	EXPECT_EQ(ListVector::GetListSize(list), 5u);
	EXPECT_EQ(FlatVector::GetData<int64_t>(ListVector::GetEntry(list))[4], 4);
	EXPECT_EQ(FlatVector::GetData<int64_t>(ListVector::GetEntry(list))[0], 0) << "earlier rows are kept";

	// 2049 elements into a buffer made for 2048: one doubling to 4096
	Vector full(LogicalType::LIST(LogicalType::INTEGER));
	for (int32_t i = 0; i < 2049; i++) {
		ListVector::PushBack(full, i % 5 == 0 ? Value(LogicalType::INTEGER) : Value::INTEGER(i));
	}
	EXPECT_EQ(ListVector::GetListCapacity(full), 4096u);
	auto &child = ListVector::GetEntry(full);
	EXPECT_EQ(FlatVector::GetData<int32_t>(child)[2048 - 1], 2047);
	EXPECT_TRUE(FlatVector::IsNull(child, 2045));
	EXPECT_EQ(IntegerValue::Get(child.GetValue(2048)), 2048);

	// a buffer made without room starts with one row, then doubles
	Vector empty(LogicalType::LIST(LogicalType::INTEGER), idx_t(0));
	ASSERT_EQ(ListVector::GetListCapacity(empty), 0u);
	ListVector::PushBack(empty, Value::INTEGER(1));
	EXPECT_EQ(ListVector::GetListCapacity(empty), 1u);
	ListVector::PushBack(empty, Value::INTEGER(2));
	ListVector::PushBack(empty, Value::INTEGER(3));
	EXPECT_EQ(ListVector::GetListCapacity(empty), 4u);
	EXPECT_EQ(ListVector::GetListSize(empty), 3u);
}

TEST(ListVector, PushBackCastsAndKeepsTheSizeOnFailure) {
	Vector list(LogicalType::LIST(LogicalType::INTEGER), 2);
	ListVector::PushBack(list, Value("12"));
	ListVector::PushBack(list, Value::BIGINT(13));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { ListVector::PushBack(list, Value("twelve")); }),
	          "Failed to cast value: Could not convert string 'twelve' to INT32");
	EXPECT_EQ(ListVector::GetListSize(list), 2u);
	auto child_data = FlatVector::GetData<int32_t>(ListVector::GetEntry(list));
	EXPECT_EQ(child_data[0], 12);
	EXPECT_EQ(child_data[1], 13);
}

TEST(ListVector, PushBackNullReachesNestedStructs) {
	auto struct_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	Vector list(LogicalType::LIST(struct_type), 2);
	ListVector::PushBack(list, Value(struct_type));
	auto &child = ListVector::GetEntry(list);
	EXPECT_TRUE(FlatVector::IsNull(child, 0));
	for (auto &field : StructVector::GetEntries(child)) {
		EXPECT_TRUE(FlatVector::IsNull(*field, 0));
	}

	// a list of lists: the pushed list's elements go to the grandchild
	auto inner_type = LogicalType::LIST(LogicalType::VARCHAR);
	Vector lists(LogicalType::LIST(inner_type), 2);
	ListVector::PushBack(lists, Value::LIST(LogicalType::VARCHAR, {Value("x"), Value("y")}));
	ListVector::PushBack(lists, Value(inner_type));
	auto &inner = ListVector::GetEntry(lists);
	EXPECT_EQ(ListVector::GetListSize(inner), 2u);
	EXPECT_TRUE(FlatVector::IsNull(inner, 1));
	EXPECT_EQ(ListVector::GetListSize(inner), 2u) << "a NULL list of scalars adds no element";
}

TEST(ListVector, PushBackValuesReadFromEveryLayout) {
	Vector flat(LogicalType::INTEGER, 4);
	flat.SetValue(0, Value::INTEGER(10));
	flat.SetValue(1, Value(LogicalType::INTEGER));
	Vector constant(Value::INTEGER(20));
	sel_t indexes[] = {0, 0};
	Vector dictionary(flat, SelectionVector(indexes), 2);
	Vector sequence(LogicalType::INTEGER, 4);
	sequence.Sequence(30, 5, 4);

	Vector list(LogicalType::LIST(LogicalType::INTEGER), 2);
	for (auto source : {&flat, &constant, &dictionary, &sequence}) {
		ListVector::PushBack(list, source->GetValue(1));
	}
	auto &child = ListVector::GetEntry(list);
	EXPECT_TRUE(child.GetValue(0).IsNull());
	EXPECT_EQ(IntegerValue::Get(child.GetValue(1)), 20);
	EXPECT_EQ(IntegerValue::Get(child.GetValue(2)), 10);
	EXPECT_EQ(IntegerValue::Get(child.GetValue(3)), 35);

	// a constant list has a list buffer of its own
	Vector constant_list(Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)}));
	ListVector::PushBack(constant_list, Value::INTEGER(2));
	EXPECT_EQ(ListVector::GetListSize(constant_list), 2u);
}

TEST(ListVector, PushBackNeedsItsOwnListBuffer) {
	Vector list(LogicalType::LIST(LogicalType::INTEGER), 4);
	sel_t indexes[] = {0};
	Vector dictionary(list, SelectionVector(indexes), 1);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ListVector::PushBack(dictionary, Value::INTEGER(1)); }),
	          "Operation requires a LIST vector with its own list buffer");
	Vector no_buffer(LogicalType::LIST(LogicalType::INTEGER), false, false);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ListVector::PushBack(no_buffer, Value::INTEGER(1)); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

} // namespace vellum
