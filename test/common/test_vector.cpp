#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

LogicalType PairType() {
	child_list_t<LogicalType> fields;
	fields.emplace_back("a", LogicalType::INTEGER);
	fields.emplace_back("b", LogicalType::VARCHAR);
	return LogicalType::STRUCT(std::move(fields));
}

//! STRUCT(outer STRUCT(a INTEGER, b VARCHAR), c BIGINT).
LogicalType NestedStructType() {
	child_list_t<LogicalType> fields;
	fields.emplace_back("outer", PairType());
	fields.emplace_back("c", LogicalType::BIGINT);
	return LogicalType::STRUCT(std::move(fields));
}

} // namespace

TEST(Vector, ConstructionWithCapacity) {
	Vector small(LogicalType::INTEGER, 100);
	EXPECT_EQ(small.GetVectorType(), VectorType::FLAT_VECTOR);
	ASSERT_NE(small.GetBuffer(), nullptr);
	EXPECT_NE(small.GetData(), nullptr);
	EXPECT_TRUE(FlatVector::Validity(small).AllValid());
	EXPECT_EQ(FlatVector::Validity(small).Capacity(), 2048u);

	Vector large(LogicalType::INTEGER, 5000);
	EXPECT_EQ(FlatVector::Validity(large).Capacity(), 5000u);

	Vector no_data(LogicalType::INTEGER, false, false, 100);
	EXPECT_EQ(no_data.GetData(), nullptr);
	EXPECT_EQ(no_data.GetBuffer(), nullptr);
	EXPECT_EQ(FlatVector::Validity(no_data).Capacity(), 100u);

	Vector zeroed(LogicalType::BIGINT, true, true, 10);
	for (idx_t i = 0; i < 10; i++) {
		EXPECT_EQ(FlatVector::GetData<int64_t>(zeroed)[i], 0);
	}
}

TEST(Vector, PointerConstructorRejectsInvalidTypes) {
	int32_t values[] = {1, 2, 3};
	Vector view(LogicalType::INTEGER, data_ptr_cast(values));
	EXPECT_EQ(FlatVector::GetData<int32_t>(view)[2], 3);
	EXPECT_EQ(view.GetBuffer(), nullptr);

	Vector nothing(LogicalType::INVALID, nullptr);
	EXPECT_EQ(nothing.GetData(), nullptr);
	for (auto id : {LogicalTypeId::INVALID, LogicalTypeId::UNKNOWN}) {
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { Vector bad(id, data_ptr_cast(values)); }),
		          "Cannot create a vector of type INVALID!");
	}
}

TEST(Vector, InitializeNestedTypes) {
	Vector structs(PairType(), false, false);
	structs.Initialize(false, 100);
	ASSERT_NE(structs.GetAuxiliary(), nullptr);
	EXPECT_EQ(structs.GetAuxiliary()->GetBufferType(), VectorBufferType::STRUCT_BUFFER);
	EXPECT_EQ(structs.GetData(), nullptr);
	EXPECT_EQ(structs.GetBuffer(), nullptr);
	EXPECT_EQ(StructVector::GetEntries(structs).size(), 2u);

	Vector lists(LogicalType::LIST(LogicalType::INTEGER), 300);
	EXPECT_EQ(lists.GetAuxiliary()->GetBufferType(), VectorBufferType::LIST_BUFFER);
	EXPECT_EQ(ListVector::GetListCapacity(lists), 300u);
	EXPECT_EQ(ListVector::GetListSize(lists), 0u);

	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 3), 2048);
	EXPECT_EQ(arrays.GetAuxiliary()->GetBufferType(), VectorBufferType::ARRAY_BUFFER);
	EXPECT_EQ(ArrayVector::GetTotalSize(arrays), 6144u);
	EXPECT_EQ(arrays.GetData(), nullptr);
}

TEST(Vector, ReferenceSharesBuffersAndChecksTypeIds) {
	Vector source(LogicalType::INTEGER, 10);
	FlatVector::GetData<int32_t>(source)[0] = 42;
	FlatVector::SetNull(source, 1, true);
	Vector view(source);
	EXPECT_EQ(view.GetData(), source.GetData());
	EXPECT_EQ(view.GetBuffer(), source.GetBuffer());
	EXPECT_TRUE(FlatVector::IsNull(view, 1));
	FlatVector::GetData<int32_t>(view)[0] = 7;
	EXPECT_EQ(FlatVector::GetData<int32_t>(source)[0], 7) << "a write into shared storage is seen by every holder";

	Vector wide(LogicalType::DECIMAL(18, 3), 10);
	Vector narrow(LogicalType::DECIMAL(10, 2), 10);
	EXPECT_NO_THROW(narrow.Reference(wide));
	EXPECT_EQ(narrow.GetType(), LogicalType::DECIMAL(10, 2)) << "the referencing vector keeps its own type";

	Vector bigint(LogicalType::BIGINT, 10);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { bigint.Reference(source); }),
	          "Vector::Reference used on vector of different type (source BIGINT referenced INTEGER)");

	bigint.ReferenceAndSetType(source);
	EXPECT_EQ(bigint.GetType(), LogicalType::INTEGER);
	EXPECT_EQ(bigint.GetData(), source.GetData());
	bigint.ReferenceAndSetType(bigint);
	EXPECT_EQ(bigint.GetData(), source.GetData());
}

TEST(Vector, MoveTakesOverTheBuffers) {
	Vector source(LogicalType::VARCHAR, 10);
	auto buffer = source.GetBuffer();
	Vector moved(std::move(source));
	EXPECT_EQ(moved.GetBuffer(), buffer);
	EXPECT_EQ(source.GetBuffer(), nullptr); // NOLINT: checking the moved-from state
}

TEST(Vector, SetVectorTypeDropsWhatTheLayoutCannotUse) {
	Vector strings(LogicalType::VARCHAR, 10);
	StringVector::AddString(strings, "a string longer than twelve bytes");
	ASSERT_NE(strings.GetAuxiliary(), nullptr);
	strings.SetVectorType(VectorType::CONSTANT_VECTOR);
	EXPECT_NE(strings.GetAuxiliary(), nullptr) << "a constant VARCHAR keeps its string heap";

	Vector integers(LogicalType::INTEGER, 10);
	integers.SetAuxiliary(make_shared_ptr<VectorStringBuffer>());
	integers.SetVectorType(VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(integers.GetAuxiliary(), nullptr);
	EXPECT_NE(integers.GetBuffer(), nullptr);

	Vector nested(NestedStructType(), 10);
	nested.SetVectorType(VectorType::CONSTANT_VECTOR);
	auto &entries = StructVector::GetEntries(nested);
	EXPECT_EQ(entries[0]->GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(entries[1]->GetVectorType(), VectorType::CONSTANT_VECTOR);
	for (auto &inner : StructVector::GetEntries(*entries[0])) {
		EXPECT_EQ(inner->GetVectorType(), VectorType::CONSTANT_VECTOR) << "children follow at every depth";
	}
}

TEST(Vector, FlatSetNullPropagatesIntoChildren) {
	Vector structs(NestedStructType(), 10);
	FlatVector::SetNull(structs, 3, true);
	EXPECT_TRUE(FlatVector::IsNull(structs, 3));
	auto &entries = StructVector::GetEntries(structs);
	EXPECT_TRUE(FlatVector::IsNull(*entries[1], 3));
	for (auto &inner : StructVector::GetEntries(*entries[0])) {
		EXPECT_TRUE(FlatVector::IsNull(*inner, 3));
	}
	FlatVector::SetNull(structs, 3, false);
	EXPECT_FALSE(FlatVector::IsNull(structs, 3));
	EXPECT_TRUE(FlatVector::IsNull(*entries[1], 3)) << "clearing NULL does not propagate";

	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 4), 10);
	FlatVector::SetNull(arrays, 3, true);
	auto &child = ArrayVector::GetEntry(arrays);
	for (idx_t row = 0; row < 40; row++) {
		EXPECT_EQ(FlatVector::IsNull(child, row), row >= 12 && row <= 15) << row;
	}
}

TEST(Vector, ConstantSetNullPropagatesIntoChildren) {
	Vector structs(PairType(), 10);
	structs.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(structs, true);
	EXPECT_TRUE(ConstantVector::IsNull(structs));
	for (auto &entry : StructVector::GetEntries(structs)) {
		EXPECT_EQ(entry->GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_TRUE(ConstantVector::IsNull(*entry));
	}
	ConstantVector::SetNull(structs, false);
	EXPECT_FALSE(ConstantVector::IsNull(structs));

	Vector arrays(LogicalType::ARRAY(LogicalType::INTEGER, 3), 10);
	arrays.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(arrays, true);
	auto &child = ArrayVector::GetEntry(arrays);
	EXPECT_EQ(child.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_TRUE(FlatVector::IsNull(child, 0));
	EXPECT_TRUE(FlatVector::IsNull(child, 2));
	EXPECT_FALSE(FlatVector::IsNull(child, 3));

	Vector constant_child(LogicalType::ARRAY(LogicalType::INTEGER, 3), 10);
	constant_child.SetVectorType(VectorType::CONSTANT_VECTOR);
	ArrayVector::GetEntry(constant_child).SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(constant_child, true);
	EXPECT_TRUE(ConstantVector::IsNull(ArrayVector::GetEntry(constant_child)));
}

TEST(Vector, TypedAccessChecksThePhysicalType) {
	Vector integers(LogicalType::INTEGER, 10);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FlatVector::GetData<uint8_t>(integers); }),
	          "Expected vector of type UINT8, but found vector of type INT32");
	EXPECT_NO_THROW(FlatVector::GetData<date_t>(integers));

	Vector booleans(LogicalType::BOOLEAN, 10);
	EXPECT_NO_THROW(FlatVector::GetData<int8_t>(booleans));
	EXPECT_NO_THROW(FlatVector::GetData<uint8_t>(booleans));
	EXPECT_NO_THROW(FlatVector::GetData<bool>(booleans));

	Vector pointers(LogicalType::POINTER, 10);
	EXPECT_NO_THROW(FlatVector::GetData<data_ptr_t>(pointers));
	EXPECT_NO_THROW(FlatVector::GetData<idx_t>(pointers));

	integers.SetVectorType(VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FlatVector::GetData<int32_t>(integers); }),
	          "Operation requires a flat vector but a non-flat vector was encountered");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FlatVector::Validity(integers); }),
	          "Operation requires a flat vector but a non-flat vector was encountered");
	EXPECT_NO_THROW(ConstantVector::GetData<int32_t>(integers));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { DictionaryVector::SelVector(integers); }),
	          "Operation requires a dictionary vector but a non-dictionary vector was encountered");

	UnifiedVectorFormat format;
	booleans.ToUnifiedFormat(10, format);
	EXPECT_NO_THROW(UnifiedVectorFormat::GetData<uint8_t>(format));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { UnifiedVectorFormat::GetData<int64_t>(format); }),
	          "Expected unified vector format of type INT64, but found type BOOL");
}

TEST(Vector, UnifiedFormatMoveKeepsItsOwnSelection) {
	Vector constant(LogicalType::INTEGER, 10);
	constant.SetVectorType(VectorType::CONSTANT_VECTOR);
	UnifiedVectorFormat source;
	constant.ToUnifiedFormat(3000, source);
	ASSERT_EQ(source.sel, &source.owned_sel);

	UnifiedVectorFormat moved(std::move(source));
	EXPECT_EQ(moved.sel, &moved.owned_sel);
	EXPECT_EQ(moved.sel->GetIndex(2999), 0u);
	EXPECT_EQ(moved.physical_type, PhysicalType::INT32);
	EXPECT_EQ(source.sel, nullptr); // NOLINT: the moved-from format is left empty
	EXPECT_EQ(source.physical_type, PhysicalType::INVALID);

	UnifiedVectorFormat assigned;
	Vector flat(LogicalType::INTEGER, 10);
	flat.ToUnifiedFormat(10, assigned);
	assigned = std::move(moved);
	EXPECT_EQ(assigned.sel, &assigned.owned_sel);
	EXPECT_EQ(moved.sel, FlatVector::IncrementalSelectionVector()); // NOLINT: the swap hands back the old view

	UnifiedVectorFormat empty;
	EXPECT_EQ(empty.sel, nullptr);
	EXPECT_EQ(empty.data, nullptr);
	EXPECT_TRUE(empty.validity.AllValid());
	EXPECT_EQ(empty.physical_type, PhysicalType::INVALID);
}

TEST(Vector, VectorTypeNames) {
	EXPECT_EQ(VectorTypeToString(VectorType::FLAT_VECTOR), "FLAT");
	EXPECT_EQ(VectorTypeToString(VectorType::FSST_VECTOR), "FSST");
	EXPECT_EQ(VectorTypeToString(VectorType::CONSTANT_VECTOR), "CONSTANT");
	EXPECT_EQ(VectorTypeToString(VectorType::DICTIONARY_VECTOR), "DICTIONARY");
	EXPECT_EQ(VectorTypeToString(VectorType::SEQUENCE_VECTOR), "SEQUENCE");
	EXPECT_EQ(VectorTypeToString(static_cast<VectorType>(9)), "UNKNOWN");
}

} // namespace vellum
