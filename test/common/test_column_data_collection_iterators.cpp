#include "vellum/common/allocator.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_iterators.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

void AppendSequence(ColumnDataCollection &collection, idx_t row_count) {
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), collection.Types());
	for (idx_t start = 0; start < row_count; start += DEFAULT_VECTOR_CAPACITY) {
		chunk.Reset();
		auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, row_count - start);
		for (idx_t r = 0; r < count; r++) {
			FlatVector::GetData<int32_t>(chunk.columns[0])[r] = static_cast<int32_t>(start + r);
		}
		chunk.SetRowCount(count);
		collection.Append(chunk);
	}
}

} // namespace

TEST(ColumnDataRowCollection, EveryRowIsAddressableByItsNumber) {
	ColumnDataCollection collection(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	AppendSequence(collection, 3000);
	ColumnDataRowCollection rows(collection);
	ASSERT_EQ(rows.rows.size(), 3000u);
	EXPECT_EQ(rows.chunks.size(), 2u);
	EXPECT_EQ(rows.GetValue(0, 0).GetValue<int32_t>(), 0);
	EXPECT_EQ(rows.GetValue(0, 2999).GetValue<int32_t>(), 2999);
	// The row after the first chunk starts the second one.
	EXPECT_EQ(rows[2048].row_index, 0u);
	EXPECT_EQ(rows[2048].base_index, 2048u);
	EXPECT_EQ(rows[2049].RowIndex(), 2049u);

	EXPECT_EQ(ErrorMessage([&]() { rows.GetValue(0, 3000); }),
	          "Attempted to access index 3000 within vector of size 3000");
	EXPECT_EQ(ErrorMessage([&]() { rows.GetValue(1, 0); }), "Attempted to access index 1 within vector of size 1");
}

TEST(ColumnDataRowCollection, RowsOutliveTheCollection) {
	auto collection =
	    make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), vector<LogicalType>{LogicalType::INTEGER});
	AppendSequence(*collection, 5);
	ColumnDataRowCollection rows(*collection);
	collection.reset();
	EXPECT_EQ(rows.GetValue(0, 4).GetValue<int32_t>(), 4);

	ColumnDataCollection empty(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	ColumnDataRowCollection no_rows(empty);
	EXPECT_TRUE(no_rows.rows.empty());
	EXPECT_TRUE(no_rows.chunks.empty());
}

} // namespace vellum
