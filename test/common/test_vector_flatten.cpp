#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vellum {

namespace {

LogicalType PairType() {
	child_list_t<LogicalType> fields;
	fields.emplace_back("a", LogicalType::INTEGER);
	fields.emplace_back("b", LogicalType::VARCHAR);
	return LogicalType::STRUCT(std::move(fields));
}

Vector IntegerConstant(int32_t value) {
	Vector result(LogicalType::INTEGER, 1);
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<int32_t>(result)[0] = value;
	return result;
}

} // namespace

TEST(VectorFlatten, ConstantIsRepeatedForEveryRow) {
	for (idx_t count : {idx_t(1), idx_t(10), idx_t(2048), idx_t(2049), idx_t(3000)}) {
		SCOPED_TRACE(count);
		auto constant = IntegerConstant(7);
		auto old_buffer = constant.GetBuffer();
		constant.Flatten(count);
		EXPECT_EQ(constant.GetVectorType(), VectorType::FLAT_VECTOR);
		EXPECT_NE(constant.GetBuffer(), old_buffer);
		auto data = FlatVector::GetData<int32_t>(constant);
		for (idx_t i = 0; i < count; i++) {
			ASSERT_EQ(data[i], 7) << i;
		}
		EXPECT_TRUE(FlatVector::Validity(constant).AllValid());
	}

	Vector strings(LogicalType::VARCHAR, 1);
	strings.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<string_t>(strings)[0] = StringVector::AddString(strings, "shared bytes of every row");
	auto heap = strings.GetAuxiliary();
	strings.Flatten(5);
	EXPECT_EQ(strings.GetAuxiliary(), heap) << "rows point at the same bytes in the unchanged heap";
	EXPECT_EQ(FlatVector::GetData<string_t>(strings)[4].GetData(), FlatVector::GetData<string_t>(strings)[0].GetData());
}

TEST(VectorFlatten, EveryLayoutReadsTheSameAfterFlattening) {
	// each layout stands for the rows value(i); NULL is -1
	struct Layout {
		const char *name;
		std::function<void(Vector &, idx_t)> make;
		std::function<int64_t(idx_t)> value;
	};
	std::vector<Layout> layouts = {
	    {"flat",
	     [](Vector &v, idx_t count) {
		     v.Initialize(false, count + 1);
		     for (idx_t i = 0; i < count; i++) {
			     FlatVector::GetData<int64_t>(v)[i] = int64_t(i) * 3;
		     }
		     if (count > 7) {
			     FlatVector::SetNull(v, 7, true);
		     }
	     },
	     [](idx_t i) { return i == 7 ? int64_t(-1) : int64_t(i) * 3; }},
	    {"constant",
	     [](Vector &v, idx_t) {
		     v.Initialize(false, 1);
		     v.SetVectorType(VectorType::CONSTANT_VECTOR);
		     ConstantVector::GetData<int64_t>(v)[0] = 11;
	     },
	     [](idx_t) { return int64_t(11); }},
	    {"sequence", [](Vector &v, idx_t count) { v.Sequence(5, 2, count); },
	     [](idx_t i) { return 5 + 2 * int64_t(i); }},
	    {"dictionary",
	     [](Vector &v, idx_t count) {
		     Vector base(LogicalType::BIGINT, count + 1);
		     SelectionVector sel(count);
		     for (idx_t i = 0; i < count; i++) {
			     FlatVector::GetData<int64_t>(base)[i] = int64_t(i) * 10;
			     sel.SetIndex(i, count - 1 - i);
		     }
		     v.Slice(base, sel, count);
	     },
	     [](idx_t i) { return int64_t(i); }},
	    {"range slice with an offset",
	     [](Vector &v, idx_t count) {
		     Vector base(LogicalType::BIGINT, count + 3);
		     for (idx_t i = 0; i < count + 3; i++) {
			     FlatVector::GetData<int64_t>(base)[i] = int64_t(i);
		     }
		     FlatVector::SetNull(base, 4, true);
		     v.Slice(base, 3, count + 3);
	     },
	     [](idx_t i) { return i == 1 ? int64_t(-1) : int64_t(i) + 3; }},
	};
	for (auto &layout : layouts) {
		for (idx_t count : {idx_t(0), idx_t(1), idx_t(2048), idx_t(2049)}) {
			SCOPED_TRACE(std::string(layout.name) + " x " + std::to_string(count));
			Vector vector(LogicalType::BIGINT, false, false);
			layout.make(vector, count);
			auto expected = [&](idx_t i) {
				if (std::string(layout.name) == "dictionary") {
					return int64_t(count - 1 - i) * 10;
				}
				return layout.value(i);
			};
			if (count <= 2048 || std::string(layout.name) != "sequence") {
				UnifiedVectorFormat format;
				Vector view(vector);
				view.ToUnifiedFormat(count, format);
				auto data = UnifiedVectorFormat::GetData<int64_t>(format);
				for (idx_t i = 0; i < count; i++) {
					auto index = format.sel->GetIndex(i);
					ASSERT_EQ(format.validity.RowIsValid(index) ? data[index] : -1, expected(i)) << i;
				}
			}
			vector.Flatten(count);
			ASSERT_EQ(vector.GetVectorType(), VectorType::FLAT_VECTOR);
			auto flat = FlatVector::GetData<int64_t>(vector);
			for (idx_t i = 0; i < count; i++) {
				ASSERT_EQ(FlatVector::IsNull(vector, i) ? -1 : flat[i], expected(i)) << i;
			}
		}
	}
}

TEST(VectorFlatten, ConstantNullMarksOnlyTheRequestedRows) {
	Vector strings(LogicalType::VARCHAR, 1);
	strings.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(strings, true);
	strings.Flatten(5);
	for (idx_t row = 0; row < 64; row++) {
		EXPECT_EQ(FlatVector::IsNull(strings, row), row < 5) << row;
	}

	// more rows than the bitmap was made for: the bitmap grows instead of being overrun
	Vector wide(LogicalType::INTEGER, 1);
	wide.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(wide, true);
	wide.Flatten(3000);
	EXPECT_EQ(FlatVector::Validity(wide).Capacity(), 3000u);
	EXPECT_EQ(FlatVector::Validity(wide).CountValid(3000), 0u);
}

TEST(VectorFlatten, ConstantStructsFlattenTheirFields) {
	Vector structs(PairType(), 1);
	structs.SetVectorType(VectorType::CONSTANT_VECTOR);
	auto &entries = StructVector::GetEntries(structs);
	ConstantVector::GetData<int32_t>(*entries[0])[0] = 12;
	ConstantVector::GetData<string_t>(*entries[1])[0] = StringVector::AddString(*entries[1], "field value text");
	structs.Flatten(3);
	auto &flat_entries = StructVector::GetEntries(structs);
	ASSERT_EQ(flat_entries[0]->GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(FlatVector::GetData<int32_t>(*flat_entries[0])[2], 12);
	EXPECT_EQ(FlatVector::GetData<string_t>(*flat_entries[1])[1].GetString(), "field value text");

	Vector null_struct(PairType(), 1);
	null_struct.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(null_struct, true);
	null_struct.Flatten(4);
	EXPECT_EQ(FlatVector::Validity(null_struct).CountValid(4), 0u);
	auto &null_entries = StructVector::GetEntries(null_struct);
	EXPECT_EQ(null_entries[0]->GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_TRUE(FlatVector::IsNull(*null_entries[0], 3));
}

TEST(VectorFlatten, ConstantArrayRepeatsItsElements) {
	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 3), 1);
	arrays.SetVectorType(VectorType::CONSTANT_VECTOR);
	auto &child = ArrayVector::GetEntry(arrays);
	auto elements = FlatVector::GetData<int32_t>(child);
	elements[0] = 1;
	elements[2] = 3;
	FlatVector::SetNull(child, 1, true);
	arrays.Flatten(4);
	EXPECT_EQ(arrays.GetVectorType(), VectorType::FLAT_VECTOR);
	auto &new_child = ArrayVector::GetEntry(arrays);
	EXPECT_EQ(ArrayVector::GetTotalSize(arrays), 12u);
	auto new_elements = FlatVector::GetData<int32_t>(new_child);
	for (idx_t i = 0; i < 12; i++) {
		SCOPED_TRACE(i);
		if (i % 3 == 1) {
			EXPECT_TRUE(FlatVector::IsNull(new_child, i));
		} else {
			EXPECT_FALSE(FlatVector::IsNull(new_child, i));
			EXPECT_EQ(new_elements[i], i % 3 == 0 ? 1 : 3);
		}
	}

	Vector null_array(LogicalType::ARRAY(LogicalType::INTEGER, 2), 1);
	null_array.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(null_array, true);
	null_array.Flatten(3);
	EXPECT_EQ(FlatVector::Validity(null_array).CountValid(3), 0u);
	EXPECT_EQ(ArrayVector::GetTotalSize(null_array), 6u);
}

TEST(VectorFlatten, SequenceUsesItsStoredCount) {
	Vector sequence(LogicalType::INTEGER, idx_t(0));
	sequence.Sequence(10, -2, 4);
	int64_t start, increment, count;
	SequenceVector::GetSequence(sequence, start, increment, count);
	EXPECT_EQ(start, 10);
	EXPECT_EQ(increment, -2);
	EXPECT_EQ(count, 4);
	sequence.Flatten(1);
	auto data = FlatVector::GetData<int32_t>(sequence);
	EXPECT_EQ((std::vector<int32_t>(data, data + 4)), (std::vector<int32_t> {10, 8, 6, 4}));

	Vector negative(LogicalType::INTEGER, idx_t(0));
	negative.Sequence(0, 1, static_cast<idx_t>(-1));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { negative.Flatten(1); }),
	          "Information loss on integer cast: value -1 outside of target range [0, 18446744073709551615]");

	Vector text(LogicalType::VARCHAR, idx_t(0));
	text.Sequence(0, 1, 3);
	EXPECT_EQ(ErrorMessage<InvalidTypeException>([&]() { text.Flatten(3); }),
	          "Invalid Type [VARCHAR]: Can only generate sequences for numeric values!");

	Vector selected(LogicalType::BIGINT, idx_t(0));
	selected.Sequence(100, 3, 2048);
	sel_t indexes[] = {5, 2};
	selected.Flatten(SelectionVector(indexes), 2);
	EXPECT_EQ(FlatVector::GetData<int64_t>(selected)[5], 115);
	EXPECT_EQ(FlatVector::GetData<int64_t>(selected)[2], 106);
}

TEST(VectorFlatten, FlattenedRowsBeyondTheStandardSizeCanBeMarkedNull) {
	// every flattened row must be coverable by the mask, or a later NULL overruns the bitmap
	struct Case {
		const char *name;
		std::function<void(Vector &)> make;
		int64_t first_value;
	};
	std::vector<Case> cases = {
	    {"sequence", [](Vector &v) { v.Sequence(7, 1, 3000); }, 7},
	    {"constant without a mask",
	     [](Vector &v) {
		     v.Initialize(false, 1);
		     v.SetVectorType(VectorType::CONSTANT_VECTOR);
		     ConstantVector::GetData<int64_t>(v)[0] = 7;
	     },
	     7},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		Vector vector(LogicalType::BIGINT, false, false);
		test_case.make(vector);
		vector.Flatten(3000);
		EXPECT_GE(FlatVector::Validity(vector).Capacity(), 3000u);
		FlatVector::SetNull(vector, 2999, true);
		EXPECT_TRUE(FlatVector::IsNull(vector, 2999));
		EXPECT_EQ(FlatVector::Validity(vector).CountValid(3000), 2999u);
		EXPECT_EQ(FlatVector::GetData<int64_t>(vector)[0], test_case.first_value);
	}
}

TEST(VectorFlatten, DictionaryOverALongSequenceReadsEverySelectedRow) {
	Vector sequence(LogicalType::BIGINT, false, false);
	sequence.Sequence(0, 2, 5000);
	SelectionVector sel(3);
	sel.SetIndex(0, 4999);
	sel.SetIndex(1, 3);
	sel.SetIndex(2, 2500);
	Vector dictionary(sequence, sel, 3);
	ASSERT_EQ(dictionary.GetVectorType(), VectorType::DICTIONARY_VECTOR);

	UnifiedVectorFormat format;
	dictionary.ToUnifiedFormat(3, format);
	auto data = UnifiedVectorFormat::GetData<int64_t>(format);
	EXPECT_EQ(data[format.sel->GetIndex(0)], 9998);
	EXPECT_EQ(data[format.sel->GetIndex(1)], 6);
	EXPECT_EQ(data[format.sel->GetIndex(2)], 5000);
	EXPECT_TRUE(format.validity.RowIsValid(format.sel->GetIndex(0)));
}

TEST(VectorFlatten, SelectionFormOnlyForFsstAndSequence) {
	sel_t indexes[] = {0};
	auto constant = IntegerConstant(1);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { constant.Flatten(SelectionVector(indexes), 1); }),
	          "Unimplemented type for normalify with selection vector");
	Vector flat(LogicalType::INTEGER, 4);
	Vector dictionary(flat, SelectionVector(indexes), 1);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { dictionary.Flatten(SelectionVector(indexes), 1); }),
	          "Unimplemented type for normalify with selection vector");
	EXPECT_NO_THROW(flat.Flatten(SelectionVector(indexes), 1));
}

TEST(VectorFlatten, DictionaryBecomesAFlatCopy) {
	Vector strings(LogicalType::VARCHAR, 3);
	auto data = FlatVector::GetData<string_t>(strings);
	data[0] = StringVector::AddString(strings, "zero is a long string");
	data[1] = StringVector::AddString(strings, "one");
	FlatVector::SetNull(strings, 2, true);
	sel_t indexes[] = {2, 0, 1, 0};
	Vector dictionary(strings, SelectionVector(indexes), 4);
	dictionary.Flatten(4);
	ASSERT_EQ(dictionary.GetVectorType(), VectorType::FLAT_VECTOR);
	auto flat_data = FlatVector::GetData<string_t>(dictionary);
	EXPECT_TRUE(FlatVector::IsNull(dictionary, 0));
	EXPECT_EQ(flat_data[1].GetString(), "zero is a long string");
	EXPECT_NE(flat_data[1].GetData(), data[0].GetData()) << "long strings are copied into the new vector's heap";
	EXPECT_EQ(flat_data[2].GetString(), "one");
}

TEST(VectorFlatten, UnifiedFormatOfEachLayout) {
	Vector flat(LogicalType::INTEGER, 4);
	UnifiedVectorFormat flat_format;
	flat.ToUnifiedFormat(4, flat_format);
	EXPECT_EQ(flat_format.sel, FlatVector::IncrementalSelectionVector());
	EXPECT_EQ(flat_format.data, flat.GetData());

	auto constant = IntegerConstant(9);
	UnifiedVectorFormat constant_format;
	constant.ToUnifiedFormat(2048, constant_format);
	EXPECT_EQ(constant_format.sel, ConstantVector::ZeroSelectionVector());
	EXPECT_EQ(constant_format.data, constant.GetData());

	sel_t indexes[] = {3, 1};
	Vector dictionary(flat, SelectionVector(indexes), 2);
	UnifiedVectorFormat dictionary_format;
	dictionary.ToUnifiedFormat(2, dictionary_format);
	EXPECT_EQ(dictionary_format.sel, &dictionary_format.owned_sel);
	EXPECT_EQ(dictionary_format.sel->GetData(), indexes);
	EXPECT_EQ(dictionary_format.data, flat.GetData()) << "no values are copied";
}

TEST(VectorFlatten, RecursiveUnifiedFormatOfNestedTypes) {
	child_list_t<LogicalType> fields;
	fields.emplace_back("a", LogicalType::INTEGER);
	fields.emplace_back("b", LogicalType::INTEGER);
	Vector lists(LogicalType::LIST(LogicalType::STRUCT(std::move(fields))), 4);
	ListVector::Reserve(lists, 5);
	ListVector::SetListSize(lists, 5);
	RecursiveUnifiedVectorFormat format;
	Vector::RecursiveToUnifiedFormat(lists, 4, format);
	EXPECT_EQ(format.logical_type.id(), LogicalTypeId::LIST);
	ASSERT_EQ(format.children.size(), 1u);
	ASSERT_EQ(format.children[0].children.size(), 2u);
	EXPECT_EQ(format.children[0].children[1].unified.physical_type, PhysicalType::INT32);
	EXPECT_TRUE(format.children[0].children[0].children.empty());

	Vector arrays(LogicalType::ARRAY(LogicalType::BIGINT, 2), 4);
	RecursiveUnifiedVectorFormat array_format;
	Vector::RecursiveToUnifiedFormat(arrays, 4, array_format);
	ASSERT_EQ(array_format.children.size(), 1u);
	EXPECT_EQ(array_format.children[0].unified.physical_type, PhysicalType::INT64);
}

TEST(VectorFlatten, ResizeKeepsRowsAndGrowsChildren) {
	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 4), 2048);
	auto &child = ArrayVector::GetEntry(arrays);
	auto elements = FlatVector::GetData<int32_t>(child);
	for (idx_t i = 0; i < 8192; i++) {
		elements[i] = static_cast<int32_t>(i);
	}
	FlatVector::SetNull(child, 8191, true);
	arrays.Resize(2048, 4096);
	auto &resized_child = ArrayVector::GetEntry(arrays);
	EXPECT_EQ(FlatVector::Validity(resized_child).Capacity(), 16384u);
	auto resized = FlatVector::GetData<int32_t>(resized_child);
	EXPECT_EQ(resized[8190], 8190);
	EXPECT_TRUE(FlatVector::IsNull(resized_child, 8191));
	resized[16383] = 1;
	EXPECT_EQ(FlatVector::Validity(arrays).Capacity(), 4096u);

	Vector strings(LogicalType::VARCHAR, 10);
	FlatVector::GetData<string_t>(strings)[9] = StringVector::AddString(strings, "kept across the resize");
	strings.Resize(10, 100);
	EXPECT_EQ(FlatVector::GetData<string_t>(strings)[9].GetString(), "kept across the resize");

	Vector huge(LogicalType::BIGINT, 10);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&]() { huge.Resize(10, 17179869185ULL); }),
	          "Cannot resize vector to 128.0 GiB: maximum allowed vector size is 128.0 GiB");

	Vector empty_struct(LogicalType::STRUCT({{"a", LogicalType::INTEGER}}), false, false);
	vector<ResizeInfo> infos;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty_struct.FindResizeInfos(infos, 1); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

TEST(VectorFlatten, AllocationSize) {
	Vector lists(LogicalType::LIST(LogicalType::BIGINT), 100);
	EXPECT_EQ(ListVector::GetListCapacity(lists), 100u);
	EXPECT_EQ(lists.GetAllocationSize(2048), 2048u * 16 + 100 * 8);

	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 3), 2048);
	EXPECT_EQ(arrays.GetAllocationSize(10), 6144u * 4);

	Vector structs(PairType(), 10);
	EXPECT_EQ(structs.GetAllocationSize(10), 10u * 4 + 10 * 16);
}

} // namespace vellum
