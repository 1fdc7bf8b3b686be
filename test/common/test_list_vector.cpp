#include "error_message.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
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

} // namespace vellum
