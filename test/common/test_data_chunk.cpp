#include "../helpers/error_capture.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/hash.hpp"
#include "vellum/common/types/value.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

//! A chunk of (INTEGER, VARCHAR) with rows i -> (i, "row number i").
void FillChunk(DataChunk &chunk, idx_t rows, idx_t capacity = DEFAULT_VECTOR_CAPACITY) {
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR}, capacity);
	auto numbers = FlatVector::GetData<int32_t>(chunk.columns[0]);
	auto texts = FlatVector::GetData<string_t>(chunk.columns[1]);
	for (idx_t i = 0; i < rows; i++) {
		numbers[i] = static_cast<int32_t>(i);
		texts[i] = StringVector::AddString(chunk.columns[1], "row number " + std::to_string(i));
	}
	chunk.SetRowCount(rows);
}

int32_t NumberAt(DataChunk &chunk, idx_t row) {
	UnifiedVectorFormat format;
	chunk.columns[0].ToUnifiedFormat(chunk.RowCount(), format);
	return UnifiedVectorFormat::GetData<int32_t>(format)[format.sel->GetIndex(row)];
}

std::string TextAt(DataChunk &chunk, idx_t row) {
	UnifiedVectorFormat format;
	chunk.columns[1].ToUnifiedFormat(chunk.RowCount(), format);
	return UnifiedVectorFormat::GetData<string_t>(format)[format.sel->GetIndex(row)].GetString();
}

} // namespace

TEST(DataChunk, NewChunkAndInitialize) {
	DataChunk chunk;
	EXPECT_EQ(chunk.ColumnCount(), 0u);
	EXPECT_EQ(chunk.RowCount(), 0u);
	EXPECT_EQ(chunk.GetCapacity(), 2048u);
	EXPECT_TRUE(chunk.AllConstant());

	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::DECIMAL(10, 2)}, {true, false},
	                 100);
	EXPECT_EQ(chunk.GetCapacity(), 100u);
	ASSERT_EQ(chunk.ColumnCount(), 2u);
	EXPECT_NE(chunk.columns[0].GetData(), nullptr);
	EXPECT_EQ(chunk.columns[1].GetData(), nullptr) << "a column left out by the mask gets no buffer";
	EXPECT_EQ(chunk.GetTypes()[1], LogicalType::DECIMAL(10, 2));

	DataChunk short_mask;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          short_mask.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::BIGINT},
		                                vector<bool> {true});
	          }),
	          "Attempted to access index 1 within vector of size 1");
}

TEST(DataChunk, ResetRestoresCachedColumns) {
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::INTEGER}, {true, false});
	auto cached_data = chunk.columns[0].GetData();
	Vector other(LogicalType::INTEGER, 10);
	chunk.columns[0].Reference(other);
	chunk.columns[1].Reference(other);
	chunk.SetRowCount(10);
	chunk.Reset();
	EXPECT_EQ(chunk.RowCount(), 0u);
	EXPECT_EQ(chunk.columns[0].GetData(), cached_data);
	EXPECT_EQ(chunk.columns[1].GetData(), other.GetData()) << "an empty cache leaves its column untouched";

	DataChunk empty;
	empty.InitializeEmpty({LogicalType::INTEGER});
	empty.columns[0].Reference(other);
	empty.SetRowCount(5);
	empty.Reset();
	EXPECT_EQ(empty.RowCount(), 0u);
	EXPECT_EQ(empty.GetCapacity(), 2048u);
	EXPECT_EQ(empty.columns[0].GetData(), other.GetData());

	// fusing an initialized chunk into one without caches leaves more columns than caches
	DataChunk no_caches;
	no_caches.InitializeEmpty({LogicalType::INTEGER});
	DataChunk initialized;
	initialized.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	no_caches.Fuse(initialized);
	EXPECT_EQ(no_caches.ColumnCount(), 2u);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { no_caches.Reset(); }),
	          "VectorCache and column count mismatch in DataChunk::Reset");

	DataChunk cache_less_source;
	cache_less_source.InitializeEmpty({LogicalType::INTEGER});
	DataChunk target;
	target.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { target.Fuse(cache_less_source); }),
	          "Attempted to access index 0 within vector of size 0");
}

TEST(DataChunk, AppendWithAndWithoutResizing) {
	DataChunk target;
	FillChunk(target, 2048);
	DataChunk one_row;
	FillChunk(one_row, 1);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { target.Append(one_row); }),
	          "Can't append chunk to other chunk without resizing");
	target.Append(one_row, true);
	EXPECT_EQ(target.RowCount(), 2049u);
	EXPECT_EQ(target.GetCapacity(), 4096u);
	EXPECT_EQ(NumberAt(target, 2048), 0);
	EXPECT_EQ(NumberAt(target, 2047), 2047);
	EXPECT_EQ(TextAt(target, 2048), "row number 0");
	target.Reset();
	EXPECT_EQ(target.GetCapacity(), 2048u);

	DataChunk up_to_capacity;
	FillChunk(up_to_capacity, 10, 12);
	DataChunk two_rows;
	FillChunk(two_rows, 2);
	EXPECT_NO_THROW(up_to_capacity.Append(two_rows));
	EXPECT_EQ(up_to_capacity.RowCount(), 12u);

	DataChunk empty_source;
	FillChunk(empty_source, 0);
	sel_t indexes[] = {0, 0, 0};
	SelectionVector sel(indexes);
	up_to_capacity.Append(empty_source, false, &sel, 3);
	EXPECT_EQ(up_to_capacity.RowCount(), 12u) << "an empty chunk appends nothing, even with a selection";

	DataChunk selected;
	FillChunk(selected, 2);
	sel_t pick[] = {9, 3};
	SelectionVector pick_sel(pick);
	DataChunk source;
	FillChunk(source, 10);
	selected.Append(source, false, &pick_sel, 2);
	EXPECT_EQ(selected.RowCount(), 4u);
	EXPECT_EQ(NumberAt(selected, 2), 9);
	EXPECT_EQ(TextAt(selected, 3), "row number 3");

	DataChunk narrow;
	narrow.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { narrow.Append(source); }),
	          "Column counts of appending chunk doesn't match!");
}

TEST(DataChunk, AppendGrowsNestedColumnsAndResetRestoresThem) {
	auto pair = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	vector<LogicalType> types {LogicalType::LIST(LogicalType::INTEGER), pair};
	DataChunk batch;
	batch.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t i = 0; i < 2048; i++) {
		auto number = Value::INTEGER(static_cast<int32_t>(i));
		batch.SetValue(0, i, Value::LIST(LogicalType::INTEGER, {number}));
		batch.SetValue(1, i, Value::STRUCT(pair, {number, Value("field text long enough for the heap")}));
	}
	batch.SetRowCount(2048);

	DataChunk target;
	target.Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t round = 0; round < 3; round++) {
		target.Append(batch, true);
	}
	EXPECT_EQ(target.RowCount(), 6144u);
	EXPECT_EQ(target.GetCapacity(), 8192u);
	for (idx_t row : {idx_t(0), idx_t(2047), idx_t(2048), idx_t(5000), idx_t(6143)}) {
		SCOPED_TRACE(row);
		auto expected = Value::INTEGER(static_cast<int32_t>(row % 2048));
		EXPECT_TRUE(Value::NotDistinctFrom(ListValue::GetChildren(target.GetValue(0, row))[0], expected));
		auto fields = StructValue::GetChildren(target.GetValue(1, row));
		EXPECT_TRUE(Value::NotDistinctFrom(fields[0], expected));
		EXPECT_EQ(StringValue::Get(fields[1]), "field text long enough for the heap");
	}
	// rows past the initial capacity can be marked NULL, down to the struct's fields
	target.SetValue(1, 6000, Value(pair));
	EXPECT_TRUE(target.GetValue(1, 6000).IsNull());
	EXPECT_TRUE(StructVector::GetEntries(target.columns[1])[0]->GetValue(6000).IsNull());

	target.Reset();
	EXPECT_EQ(target.GetCapacity(), 2048u);
	EXPECT_EQ(ListVector::GetListSize(target.columns[0]), 0u);
	target.Append(batch);
	auto fields = StructValue::GetChildren(target.GetValue(1, 7));
	EXPECT_TRUE(Value::NotDistinctFrom(fields[0], Value::INTEGER(7)));
	EXPECT_TRUE(FlatVector::Validity(target.columns[1]).AllValid());
}

TEST(DataChunk, CopyReferenceAndMove) {
	DataChunk source;
	FillChunk(source, 5);
	DataChunk copy;
	copy.Initialize(Allocator::DefaultAllocator(), source.GetTypes());
	source.Copy(copy, 2);
	EXPECT_EQ(copy.RowCount(), 3u);
	EXPECT_EQ(NumberAt(copy, 0), 2);
	EXPECT_EQ(TextAt(copy, 2), "row number 4");
	DataChunk empty_copy;
	empty_copy.Initialize(Allocator::DefaultAllocator(), source.GetTypes());
	source.Copy(empty_copy, 5);
	EXPECT_EQ(empty_copy.RowCount(), 0u);

	sel_t indexes[] = {4, 0, 1};
	DataChunk selected;
	selected.Initialize(Allocator::DefaultAllocator(), source.GetTypes());
	source.Copy(selected, SelectionVector(indexes), 3, 1);
	EXPECT_EQ(selected.RowCount(), 2u);
	EXPECT_EQ(NumberAt(selected, 0), 0);

	DataChunk reference;
	reference.InitializeEmpty(source.GetTypes());
	reference.Reference(source);
	EXPECT_EQ(reference.RowCount(), 5u);
	EXPECT_EQ(reference.columns[0].GetData(), source.columns[0].GetData());

	DataChunk projected;
	projected.InitializeEmpty({LogicalType::VARCHAR});
	projected.ReferenceColumns(source, {1});
	EXPECT_EQ(projected.RowCount(), 5u);
	EXPECT_EQ(FlatVector::GetData<string_t>(projected.columns[0])[4].GetString(), "row number 4");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { projected.ReferenceColumns(source, {}); }),
	          "Attempted to access index 0 within vector of size 0");

	DataChunk moved;
	moved.Move(source);
	EXPECT_EQ(moved.RowCount(), 5u);
	EXPECT_EQ(moved.ColumnCount(), 2u);
	EXPECT_EQ(source.ColumnCount(), 0u);
	EXPECT_EQ(source.GetCapacity(), 0u);
	EXPECT_EQ(TextAt(moved, 1), "row number 1");
	moved.Reset();
	EXPECT_EQ(moved.GetCapacity(), 2048u) << "the caches moved with the columns";
}

TEST(DataChunk, FuseAndSplit) {
	DataChunk left;
	FillChunk(left, 3);
	DataChunk right;
	right.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	left.Fuse(right);
	EXPECT_EQ(left.ColumnCount(), 3u);
	EXPECT_EQ(right.ColumnCount(), 0u);
	EXPECT_EQ(left.RowCount(), 3u);

	DataChunk tail;
	left.Split(tail, 1);
	EXPECT_EQ(left.ColumnCount(), 1u);
	EXPECT_EQ(tail.ColumnCount(), 2u);
	EXPECT_EQ(tail.RowCount(), 3u);
	EXPECT_EQ(tail.columns[1].GetType(), LogicalType::BIGINT);
	tail.Reset();

	DataChunk nothing;
	left.Split(nothing, 5);
	EXPECT_EQ(nothing.ColumnCount(), 0u);
	EXPECT_EQ(nothing.RowCount(), 3u);
	EXPECT_EQ(left.ColumnCount(), 1u);
}

TEST(DataChunk, SlicesShareOneMergedSelection) {
	DataChunk chunk;
	FillChunk(chunk, 10);
	sel_t first[] = {9, 7, 5, 3};
	chunk.Slice(SelectionVector(first), 4);
	EXPECT_EQ(chunk.RowCount(), 4u);
	sel_t second[] = {3, 0};
	chunk.Slice(SelectionVector(second), 2);
	EXPECT_EQ(NumberAt(chunk, 0), 3);
	EXPECT_EQ(TextAt(chunk, 1), "row number 9");
	EXPECT_EQ(DictionaryVector::SelVector(chunk.columns[0]).GetData(),
	          DictionaryVector::SelVector(chunk.columns[1]).GetData());

	DataChunk ranged;
	FillChunk(ranged, 10);
	ranged.Slice(4, 3);
	EXPECT_EQ(ranged.RowCount(), 3u);
	EXPECT_EQ(NumberAt(ranged, 2), 6);
	DataChunk none;
	FillChunk(none, 10);
	none.Slice(0, 0);
	EXPECT_EQ(none.RowCount(), 0u);

	DataChunk source;
	FillChunk(source, 10);
	DataChunk wide;
	wide.InitializeEmpty({LogicalType::BIGINT, LogicalType::INTEGER, LogicalType::VARCHAR});
	sel_t pick[] = {8, 2};
	wide.Slice(source, SelectionVector(pick), 2, 1);
	EXPECT_EQ(wide.RowCount(), 2u);
	UnifiedVectorFormat format;
	wide.columns[1].ToUnifiedFormat(2, format);
	EXPECT_EQ(UnifiedVectorFormat::GetData<int32_t>(format)[format.sel->GetIndex(0)], 8);

	wide.Flatten();
	EXPECT_EQ(wide.columns[2].GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(FlatVector::GetData<string_t>(wide.columns[2])[1].GetString(), "row number 2");
}

TEST(DataChunk, UnifiedFormatHashAndSizes) {
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::INTEGER});
	FlatVector::GetData<int32_t>(chunk.columns[0])[0] = 1;
	FlatVector::GetData<int32_t>(chunk.columns[1])[0] = 2;
	chunk.SetRowCount(1);
	auto formats = chunk.ToUnifiedFormat();
	EXPECT_EQ(formats[1].physical_type, PhysicalType::INT32);

	Vector hashes(LogicalType::HASH, 1);
	chunk.Hash(hashes);
	EXPECT_EQ(FlatVector::GetData<hash_t>(hashes)[0], 0x5aa2129fca5a80f1ULL);
	vector<idx_t> swapped = {1, 0};
	chunk.Hash(swapped, hashes);
	EXPECT_EQ(FlatVector::GetData<hash_t>(hashes)[0], 0x5c6cb097cba26596ULL);
	EXPECT_EQ(chunk.GetAllocationSize(), 8u);

	DataChunk no_columns;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { no_columns.Hash(hashes); }),
	          "Attempted to access index 0 within vector of size 0");
	vector<idx_t> no_ids;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { chunk.Hash(no_ids, hashes); }),
	          "Attempted to access index 0 within vector of size 0");

	chunk.columns[0].SetVectorType(VectorType::CONSTANT_VECTOR);
	EXPECT_FALSE(chunk.AllConstant());
	chunk.columns[1].SetVectorType(VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(chunk.AllConstant());

	chunk.Destroy();
	EXPECT_EQ(chunk.ColumnCount(), 0u);
	EXPECT_EQ(chunk.GetCapacity(), 0u);
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	EXPECT_EQ(chunk.GetCapacity(), 2048u) << "a destroyed chunk can be initialized again";
}

} // namespace vellum
