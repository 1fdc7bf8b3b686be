#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {

namespace {

std::vector<int32_t> Integers(Vector &vector, idx_t count) {
	auto data = FlatVector::GetData<int32_t>(vector);
	std::vector<int32_t> result;
	for (idx_t i = 0; i < count; i++) {
		result.push_back(FlatVector::IsNull(vector, i) ? -1 : data[i]);
	}
	return result;
}

} // namespace

TEST(VectorCopy, ResolvesEverySourceLayout) {
	Vector flat(LogicalType::INTEGER, 10);
	auto data = FlatVector::GetData<int32_t>(flat);
	for (int32_t i = 0; i < 10; i++) {
		data[i] = i;
	}
	FlatVector::SetNull(flat, 4, true);

	sel_t first[] = {9, 8, 4, 2};
	sel_t second[] = {3, 2, 0};
	Vector nested(flat, SelectionVector(first), 4);
	Vector outer(LogicalType::INTEGER, false, false);
	outer.Reference(nested);
	outer.Slice(SelectionVector(second), 3);
	Vector target(LogicalType::INTEGER, 10);
	VectorOperations::Copy(outer, target, 3, 0, 0);
	EXPECT_EQ(Integers(target, 3), (std::vector<int32_t> {2, -1, 9}));

	Vector constant(LogicalType::INTEGER, 1);
	constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<int32_t>(constant)[0] = 5;
	Vector no_bitmap(LogicalType::INTEGER, 10);
	VectorOperations::Copy(constant, no_bitmap, 4, 0, 2);
	EXPECT_TRUE(FlatVector::Validity(no_bitmap).AllValid()) << "a valid constant creates no bitmap";
	EXPECT_EQ(FlatVector::GetData<int32_t>(no_bitmap)[5], 5);
	ConstantVector::SetNull(constant, true);
	VectorOperations::Copy(constant, no_bitmap, 2, 0, 0);
	EXPECT_EQ(FlatVector::Validity(no_bitmap).CountValid(10), 8u);

	Vector sequence(LogicalType::INTEGER, idx_t(0));
	sequence.Sequence(10, 3, 100);
	sel_t rows[] = {0, 5};
	Vector from_sequence(LogicalType::INTEGER, 10);
	VectorOperations::Copy(sequence, from_sequence, SelectionVector(rows), 2, 0, 0);
	EXPECT_EQ(Integers(from_sequence, 2), (std::vector<int32_t> {10, 25}));
	EXPECT_EQ(sequence.GetVectorType(), VectorType::SEQUENCE_VECTOR) << "the source is only read";
}

TEST(VectorCopy, TargetRulesAndTypeChecks) {
	Vector source(LogicalType::INTEGER, 4);
	FlatVector::GetData<int32_t>(source)[1] = 42;
	Vector constant_target(LogicalType::INTEGER, 4);
	constant_target.SetVectorType(VectorType::CONSTANT_VECTOR);
	VectorOperations::Copy(source, constant_target, 2, 1, 3);
	EXPECT_EQ(constant_target.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ConstantVector::GetData<int32_t>(constant_target)[0], 42) << "one row goes to row 0";
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::Copy(source, constant_target, 2, 0, 0); }),
	          "Operation requires a flat vector but a non-flat vector was encountered");
	EXPECT_NO_THROW(VectorOperations::Copy(source, constant_target, 2, 2, 0)) << "nothing to copy";

	Vector booleans(LogicalType::BOOLEAN, 4);
	Vector tiny(LogicalType::TINYINT, 4);
	EXPECT_NO_THROW(VectorOperations::Copy(booleans, tiny, 4, 0, 0));
	Vector bytes(LogicalType::UTINYINT, 4);
	EXPECT_NO_THROW(VectorOperations::Copy(bytes, booleans, 4, 0, 0));
	Vector smallint(LogicalType::SMALLINT, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::Copy(smallint, source, 4, 0, 0); }),
	          "Expected vector of type INT16, but found vector of type INT32");
}

TEST(VectorCopy, StringsListsAndStructs) {
	Vector strings(LogicalType::VARCHAR, 3);
	auto string_data = FlatVector::GetData<string_t>(strings);
	string_data[0] = StringVector::AddString(strings, "short");
	string_data[1] = StringVector::AddString(strings, "a long string kept in the heap");
	Vector string_target(LogicalType::VARCHAR, 3);
	FlatVector::SetNull(string_target, 0, true);
	VectorOperations::Copy(strings, string_target, 2, 0, 0);
	auto copied = FlatVector::GetData<string_t>(string_target);
	EXPECT_TRUE(copied[0].IsInlined());
	EXPECT_NE(copied[1].GetData(), string_data[1].GetData());
	EXPECT_EQ(copied[1].GetString(), "a long string kept in the heap");

	Vector lists(LogicalType::LIST(LogicalType::INTEGER), 3);
	Vector elements(LogicalType::INTEGER, 3);
	for (int32_t i = 0; i < 3; i++) {
		FlatVector::GetData<int32_t>(elements)[i] = i + 1;
	}
	ListVector::Append(lists, elements, 3);
	auto entries = FlatVector::GetData<list_entry_t>(lists);
	entries[0] = list_entry_t(0, 2);
	entries[1] = list_entry_t(1, 2);
	entries[2] = list_entry_t(2, 1);
	FlatVector::SetNull(lists, 1, true);
	Vector list_target(LogicalType::LIST(LogicalType::INTEGER), 3);
	VectorOperations::Copy(lists, list_target, 3, 0, 0);
	EXPECT_EQ(ListVector::GetListSize(list_target), 3u);
	auto target_entries = FlatVector::GetData<list_entry_t>(list_target);
	EXPECT_EQ(target_entries[0], list_entry_t(0, 2));
	EXPECT_EQ(target_entries[1], list_entry_t(2, 2));
	EXPECT_EQ(target_entries[2], list_entry_t(2, 1));
	EXPECT_EQ(Integers(ListVector::GetEntry(list_target), 3), (std::vector<int32_t> {1, 2, 3}));

	child_list_t<LogicalType> fields;
	fields.emplace_back("a", LogicalType::INTEGER);
	fields.emplace_back("b", LogicalType::INTEGER);
	auto struct_type = LogicalType::STRUCT(fields);
	Vector structs(struct_type, 4);
	FlatVector::GetData<int32_t>(*StructVector::GetEntries(structs)[1])[3] = 33;
	sel_t indexes[] = {3};
	Vector dictionary(structs, SelectionVector(indexes), 1);
	Vector struct_target(struct_type, 4);
	VectorOperations::Copy(dictionary, struct_target, 1, 0, 2);
	EXPECT_EQ(FlatVector::GetData<int32_t>(*StructVector::GetEntries(struct_target)[1])[2], 33);

	child_list_t<LogicalType> one_field;
	one_field.emplace_back("a", LogicalType::INTEGER);
	Vector too_few(LogicalType::STRUCT(one_field), 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::Copy(structs, too_few, 1, 0, 0); }),
	          "Attempted to access index 1 within vector of size 1");
}

TEST(VectorCopy, GenerateSequenceChecksTypeAndRange) {
	Vector tiny(LogicalType::TINYINT, 4);
	VectorOperations::GenerateSequence(tiny, 3, 120, 5);
	auto data = FlatVector::GetData<int8_t>(tiny);
	EXPECT_EQ(data[0], 120);
	EXPECT_EQ(data[1], 125);
	EXPECT_EQ(data[2], -126) << "sequences wrap in the type's width";
	for (auto bad : {std::pair<int64_t, int64_t>(128, 1), {0, 200}, {-129, 1}}) {
		EXPECT_EQ(ErrorMessage<InternalException>(
		              [&]() { VectorOperations::GenerateSequence(tiny, 1, bad.first, bad.second); }),
		          "Sequence start or increment out of type range");
	}
	Vector text(LogicalType::VARCHAR, 4);
	EXPECT_EQ(ErrorMessage<InvalidTypeException>([&]() { VectorOperations::GenerateSequence(text, 1); }),
	          "Invalid Type [VARCHAR]: Can only generate sequences for numeric values!");
	Vector unsigned_ints(LogicalType::UINTEGER, 4);
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&]() { VectorOperations::GenerateSequence(unsigned_ints, 1); }),
	          "Unimplemented type for generate sequence");

	Vector selected(LogicalType::BIGINT, 4);
	FlatVector::GetData<int64_t>(selected)[1] = -7;
	sel_t rows[] = {3, 0};
	VectorOperations::GenerateSequence(selected, 2, SelectionVector(rows), 10, 2);
	EXPECT_EQ(FlatVector::GetData<int64_t>(selected)[3], 16);
	EXPECT_EQ(FlatVector::GetData<int64_t>(selected)[0], 10);
	EXPECT_EQ(FlatVector::GetData<int64_t>(selected)[1], -7) << "rows the selection does not name are left";
}

TEST(VectorCopy, FixedWidthRunsWithOffsetsAndNulls) {
	const idx_t rows = 2049;
	Vector source(LogicalType::BIGINT, rows + 200);
	auto source_data = FlatVector::GetData<int64_t>(source);
	for (idx_t i = 0; i < rows + 200; i++) {
		source_data[i] = static_cast<int64_t>(i) * 3;
	}
	for (idx_t i = 0; i < rows + 200; i += 9) {
		FlatVector::SetNull(source, i, true);
	}
	struct Case {
		const char *name;
		idx_t source_offset;
		idx_t target_offset;
	};
	for (auto &test_case : std::vector<Case> {{"aligned", 0, 0}, {"aligned offsets", 64, 128}, {"ragged", 5, 3}}) {
		SCOPED_TRACE(test_case.name);
		Vector target(LogicalType::BIGINT, rows + 200);
		VectorOperations::Copy(source, target, test_case.source_offset + rows, test_case.source_offset,
		                       test_case.target_offset);
		auto target_data = FlatVector::GetData<int64_t>(target);
		for (idx_t k = 0; k < rows; k++) {
			auto source_row = test_case.source_offset + k;
			auto target_row = test_case.target_offset + k;
			ASSERT_EQ(FlatVector::IsNull(target, target_row), source_row % 9 == 0) << k;
			ASSERT_EQ(target_data[target_row], source_data[source_row]) << "values of NULL rows are copied too";
		}
	}

	// a sequence longer than a vector, read through a selection
	Vector sequence(LogicalType::INTEGER, idx_t(0));
	sequence.Sequence(10, 3, 3000);
	sel_t far_rows[] = {2500, 1};
	Vector from_sequence(LogicalType::INTEGER, 4);
	VectorOperations::Copy(sequence, from_sequence, SelectionVector(far_rows), 2, 0, 0);
	EXPECT_EQ(Integers(from_sequence, 2), (std::vector<int32_t> {7510, 13}));
}

TEST(VectorCopy, ListsAppendBehindExistingChildren) {
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	Vector source(list_type, 2);
	Vector elements(LogicalType::INTEGER, 3);
	for (int32_t i = 0; i < 3; i++) {
		FlatVector::GetData<int32_t>(elements)[i] = 100 + i;
	}
	ListVector::Append(source, elements, 3);
	FlatVector::GetData<list_entry_t>(source)[0] = list_entry_t(0, 2);
	FlatVector::GetData<list_entry_t>(source)[1] = list_entry_t(2, 1);

	Vector target(list_type, 4);
	Vector existing(LogicalType::INTEGER, 5);
	for (int32_t i = 0; i < 5; i++) {
		FlatVector::GetData<int32_t>(existing)[i] = i;
	}
	ListVector::Append(target, existing, 5);
	VectorOperations::Copy(source, target, 2, 0, 1);
	auto entries = FlatVector::GetData<list_entry_t>(target);
	EXPECT_EQ(entries[1], list_entry_t(5, 2));
	EXPECT_EQ(entries[2], list_entry_t(7, 1));
	EXPECT_EQ(Integers(ListVector::GetEntry(target), 8), (std::vector<int32_t> {0, 1, 2, 3, 4, 100, 101, 102}));

	// one row into a constant list target: the target owns exactly that row's children
	Vector constant_target(list_type, 4);
	ListVector::Append(constant_target, existing, 5);
	constant_target.SetVectorType(VectorType::CONSTANT_VECTOR);
	VectorOperations::Copy(source, constant_target, 2, 1, 0);
	EXPECT_EQ(constant_target.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ListVector::GetListSize(constant_target), 1u);
	EXPECT_EQ(ConstantVector::GetData<list_entry_t>(constant_target)[0], list_entry_t(0, 1));
	EXPECT_EQ(Integers(ListVector::GetEntry(constant_target), 1), (std::vector<int32_t> {102}));
}

TEST(VectorCopy, ArraysCopyTheirElementGroups) {
	auto array_type = LogicalType::ARRAY(LogicalType::INTEGER, 2);
	Vector source(array_type, 3);
	auto elements = FlatVector::GetData<int32_t>(ArrayVector::GetEntry(source));
	for (int32_t i = 0; i < 6; i++) {
		elements[i] = i * 10;
	}
	sel_t rows[] = {2, 0};
	Vector dictionary(source, SelectionVector(rows), 2);
	Vector target(array_type, 4);
	VectorOperations::Copy(dictionary, target, 2, 0, 1);
	EXPECT_EQ(Integers(ArrayVector::GetEntry(target), 6).size(), 6u);
	auto target_elements = FlatVector::GetData<int32_t>(ArrayVector::GetEntry(target));
	EXPECT_EQ(target_elements[2], 40);
	EXPECT_EQ(target_elements[3], 50);
	EXPECT_EQ(target_elements[4], 0);
	EXPECT_EQ(target_elements[5], 10);

	Vector wider(LogicalType::ARRAY(LogicalType::INTEGER, 3), 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::Copy(source, wider, 1, 0, 0); }),
	          "Cannot copy arrays of size 2 into arrays of size 3");
	Vector integers(LogicalType::INTEGER, 4);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { VectorOperations::Copy(source, integers, 1, 0, 0); }),
	          "Expected vector of type ARRAY, but found vector of type INT32");
}

TEST(VectorCopy, TypesWithoutACopy) {
	Vector bits(LogicalTypeId::VALIDITY, false, false);
	Vector target(LogicalTypeId::VALIDITY, false, false);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { VectorOperations::Copy(bits, target, 1, 0, 0); }),
	          "Unimplemented type 'BIT' for copy!");
	EXPECT_NO_THROW(VectorOperations::Copy(bits, target, 0, 0, 0)) << "nothing to copy";
}

TEST(VectorCopy, GenerateSequenceForms) {
	Vector bigints(LogicalType::BIGINT, 4);
	VectorOperations::GenerateSequence(bigints, 4, 5, -2);
	auto data = FlatVector::GetData<int64_t>(bigints);
	EXPECT_EQ(std::vector<int64_t>(data, data + 4), (std::vector<int64_t> {5, 3, 1, -1}));

	Vector constant(LogicalType::INTEGER, 4);
	constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	VectorOperations::GenerateSequence(constant, 0);
	EXPECT_EQ(constant.GetVectorType(), VectorType::FLAT_VECTOR) << "count 0 still makes the target flat";

	Vector decimals(LogicalType::DECIMAL(9, 2), 3);
	VectorOperations::GenerateSequence(decimals, 3, 100, 50);
	EXPECT_EQ(FlatVector::GetData<int32_t>(decimals)[2], 200) << "the stored integers form the sequence";
	Vector doubles(LogicalType::DOUBLE, 3);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { VectorOperations::GenerateSequence(doubles, 3); }),
	          "Unimplemented type for generate sequence");
}

} // namespace vellum
