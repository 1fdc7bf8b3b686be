#include "../helpers/error_capture.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/vector_cache.hpp"

#include <gtest/gtest.h>

namespace vellum {

TEST(VectorCache, ResetRestoresAFlatVectorOverTheCache) {
	VectorCache cache(Allocator::DefaultAllocator(), LogicalType::INTEGER, 2048);
	Vector column(cache);
	auto cache_data = column.GetData();
	auto cache_buffer = column.GetBuffer();
	EXPECT_EQ(cache_buffer->GetBufferType(), VectorBufferType::OPAQUE_BUFFER);
	EXPECT_EQ(cache.GetType(), LogicalType::INTEGER);

	Vector other(LogicalType::INTEGER, 10);
	FlatVector::SetNull(other, 1, true);
	column.Reference(other);
	column.SetVectorType(VectorType::CONSTANT_VECTOR);
	column.ResetFromCache(cache);
	EXPECT_EQ(column.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(column.GetData(), cache_data);
	EXPECT_EQ(column.GetBuffer(), cache_buffer);
	EXPECT_TRUE(FlatVector::Validity(column).AllValid());
	EXPECT_EQ(FlatVector::Validity(column).Capacity(), 2048u);
	EXPECT_EQ(column.GetAuxiliary(), nullptr);
}

TEST(VectorCache, ResetDropsTheStringHeap) {
	VectorCache cache(Allocator::DefaultAllocator(), LogicalType::VARCHAR, 16);
	Vector column(cache);
	FlatVector::GetData<string_t>(column)[0] = StringVector::AddString(column, "a heap string of the column");
	ASSERT_NE(column.GetAuxiliary(), nullptr);
	column.ResetFromCache(cache);
	EXPECT_EQ(column.GetAuxiliary(), nullptr);
	EXPECT_EQ(FlatVector::Validity(column).Capacity(), 16u);
}

TEST(VectorCache, ListResetEmptiesTheListAndItsChild) {
	VectorCache cache(Allocator::DefaultAllocator(), LogicalType::LIST(LogicalType::INTEGER), 2048);
	Vector column(cache);
	EXPECT_EQ(ListVector::GetListCapacity(column), 2048u);
	auto child_data = ListVector::GetEntry(column).GetData();
	ASSERT_NE(child_data, nullptr);
	Vector values(LogicalType::INTEGER, 3000);
	FlatVector::SetNull(values, 0, true);
	ListVector::Append(column, values, 3000);
	EXPECT_EQ(ListVector::GetListSize(column), 3000u);
	EXPECT_EQ(ListVector::GetListCapacity(column), 4096u);

	column.ResetFromCache(cache);
	EXPECT_EQ(ListVector::GetListSize(column), 0u);
	EXPECT_EQ(ListVector::GetListCapacity(column), 2048u);
	auto &child = ListVector::GetEntry(column);
	EXPECT_TRUE(FlatVector::Validity(child).AllValid()) << "the child is reset from its own cache";
	EXPECT_EQ(child.GetBuffer()->GetBufferType(), VectorBufferType::OPAQUE_BUFFER);
}

TEST(VectorCache, StructResetRecursesIntoFields) {
	child_list_t<LogicalType> inner;
	inner.emplace_back("x", LogicalType::INTEGER);
	child_list_t<LogicalType> fields;
	fields.emplace_back("inner", LogicalType::STRUCT(std::move(inner)));
	fields.emplace_back("name", LogicalType::VARCHAR);
	VectorCache cache(Allocator::DefaultAllocator(), LogicalType::STRUCT(std::move(fields)), 100);
	Vector column(cache);
	auto &entries = StructVector::GetEntries(column);
	auto &inner_field = *StructVector::GetEntries(*entries[0])[0];
	auto inner_data = inner_field.GetData();
	FlatVector::SetNull(column, 5, true);
	Vector replacement(LogicalType::INTEGER, 10);
	inner_field.Reference(replacement);

	column.ResetFromCache(cache);
	auto &reset_entries = StructVector::GetEntries(column);
	auto &reset_inner = *StructVector::GetEntries(*reset_entries[0])[0];
	EXPECT_EQ(reset_inner.GetData(), inner_data);
	EXPECT_TRUE(FlatVector::Validity(reset_inner).AllValid());
	EXPECT_FALSE(FlatVector::IsNull(column, 5));
	EXPECT_EQ(column.GetData(), nullptr);
}

TEST(VectorCache, ArrayCacheHasAChildCacheOfItsOwn) {
	VectorCache cache(Allocator::DefaultAllocator(), LogicalType::ARRAY(LogicalType::INTEGER, 3), 2048);
	Vector column(cache);
	EXPECT_EQ(column.GetData(), nullptr);
	EXPECT_FALSE(column.GetBuffer()->GetAllocator()) << "an ARRAY cache allocates no block of its own";
	EXPECT_EQ(ArrayVector::GetTotalSize(column), 6144u);
	auto &child = ArrayVector::GetEntry(column);
	EXPECT_EQ(FlatVector::Validity(child).Capacity(), 6144u);
	EXPECT_EQ(child.GetBuffer()->GetBufferType(), VectorBufferType::OPAQUE_BUFFER);
	EXPECT_TRUE(child.GetBuffer()->GetAllocator());
}

TEST(VectorCache, EmptyCacheLeavesTheVectorAlone) {
	VectorCache empty;
	Vector column(LogicalType::INTEGER, 10);
	auto data = column.GetData();
	column.ResetFromCache(empty);
	EXPECT_EQ(column.GetData(), data);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetType(); }),
	          "Attempted to dereference shared_ptr that is NULL!");
}

} // namespace vellum
