#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/table/chunk_info.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include "table_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

constexpr transaction_t TXN_A = TRANSACTION_ID_START + 1;
constexpr transaction_t TXN_B = TRANSACTION_ID_START + 2;

//! A transaction with id `id` that started at `start`.
TransactionData Txn(transaction_t id, transaction_t start) {
	return TransactionData(id, start);
}

//! The rows of a vector the transaction sees, as offsets.
vector<idx_t> VisibleRows(ChunkInfo &info, TransactionData transaction, idx_t max_count = DEFAULT_VECTOR_CAPACITY) {
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	auto count = info.GetSelVector(transaction, sel, max_count);
	vector<idx_t> result;
	if (count == max_count) {
		for (idx_t i = 0; i < count; i++) {
			result.push_back(i);
		}
		return result;
	}
	for (idx_t i = 0; i < count; i++) {
		result.push_back(sel.GetIndex(i));
	}
	return result;
}

TEST(ChunkInfo, ConstantInfoVisibilityFollowsCommit) {
	ChunkConstantInfo info(0);
	info.insert_id = TXN_A;
	EXPECT_EQ(VisibleRows(info, Txn(TXN_A, 5)).size(), DEFAULT_VECTOR_CAPACITY);
	EXPECT_TRUE(VisibleRows(info, Txn(TXN_B, 5)).empty());
	EXPECT_TRUE(info.HasDeletes());
	info.CommitAppend(10, 0, DEFAULT_VECTOR_CAPACITY);
	EXPECT_TRUE(VisibleRows(info, Txn(TXN_B, 10)).empty());
	EXPECT_EQ(VisibleRows(info, Txn(TXN_B, 11)).size(), DEFAULT_VECTOR_CAPACITY);
	EXPECT_FALSE(info.HasDeletes());
	EXPECT_FALSE(info.Cleanup(9));
	EXPECT_TRUE(info.Cleanup(10));
}

TEST(ChunkInfo, VectorInfoAppendsOfTwoTransactions) {
	ChunkVectorInfo info(0);
	info.Append(0, 1000, TXN_A);
	EXPECT_TRUE(info.uniform_insert);
	info.Append(1000, DEFAULT_VECTOR_CAPACITY, TXN_B);
	EXPECT_FALSE(info.uniform_insert);
	auto a_rows = VisibleRows(info, Txn(TXN_A, 5));
	ASSERT_EQ(a_rows.size(), 1000u);
	EXPECT_EQ(a_rows.back(), 999u);
	auto b_rows = VisibleRows(info, Txn(TXN_B, 5));
	ASSERT_EQ(b_rows.size(), 1048u);
	EXPECT_EQ(b_rows.front(), 1000u);
	info.CommitAppend(7, 0, 1000);
	EXPECT_EQ(VisibleRows(info, Txn(TXN_B, 8)).size(), DEFAULT_VECTOR_CAPACITY);
	// Row 0 is not examined by the cleanup test.
	EXPECT_FALSE(info.Cleanup(100));
	info.CommitAppend(9, 1000, DEFAULT_VECTOR_CAPACITY);
	EXPECT_TRUE(info.Cleanup(9));
}

TEST(ChunkInfo, DeletesAndConflicts) {
	ChunkVectorInfo info(0);
	info.Append(0, 100, 1);
	row_t rows[] = {3, 5, 3};
	EXPECT_EQ(info.Delete(TXN_A, rows, 3), 2u);
	// Deleting a row again in the same transaction is skipped and not counted.
	row_t again[] = {5};
	EXPECT_EQ(info.Delete(TXN_A, again, 1), 0u);
	// Invisible to the deleter, visible to others until the delete commits.
	EXPECT_EQ(VisibleRows(info, Txn(TXN_A, 5), 100).size(), 98u);
	EXPECT_EQ(VisibleRows(info, Txn(TXN_B, 5), 100).size(), 100u);

	// Another transaction meeting the row raises and leaves its own marks of the call undone.
	row_t conflicting[] = {10, 11, 5};
	try {
		info.Delete(TXN_B, conflicting, 3);
		FAIL() << "the conflicting delete succeeded";
	} catch (TransactionException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Conflict on tuple deletion!"), std::string::npos);
	}
	EXPECT_TRUE(info.Fetch(Txn(TXN_A, 5), 10));
	EXPECT_EQ(info.row_delete_ids[10], NOT_DELETED_ID);

	DeleteInfo undo;
	undo.count = 2;
	undo.rows = {3, 5};
	info.CommitDelete(20, undo);
	EXPECT_EQ(VisibleRows(info, Txn(TXN_B, 21), 100).size(), 98u);
	EXPECT_EQ(VisibleRows(info, Txn(TXN_B, 20), 100).size(), 100u);
	EXPECT_EQ(info.GetCommittedDeletedCount(100), 2u);
	EXPECT_FALSE(info.Cleanup(TRANSACTION_ID_START));
}

TEST(ChunkInfo, StoredFormsReadBack) {
	// Nothing deleted: the single byte 2.
	ChunkVectorInfo untouched(2048);
	untouched.Append(0, DEFAULT_VECTOR_CAPACITY, 1);
	MemoryStream empty_stream;
	untouched.Write(empty_stream);
	EXPECT_EQ(empty_stream.GetPosition(), 1u);
	empty_stream.Rewind();
	EXPECT_EQ(ChunkInfo::Read(empty_stream), nullptr);

	// Everything deleted: a constant info that hides every row.
	ChunkVectorInfo all_deleted(2048);
	all_deleted.Append(0, DEFAULT_VECTOR_CAPACITY, 1);
	vector<row_t> all_rows(DEFAULT_VECTOR_CAPACITY);
	for (idx_t i = 0; i < all_rows.size(); i++) {
		all_rows[i] = row_t(i);
	}
	all_deleted.Delete(TXN_A, all_rows.data(), all_rows.size());
	DeleteInfo undo;
	undo.count = DEFAULT_VECTOR_CAPACITY;
	undo.is_consecutive = true;
	all_deleted.CommitDelete(3, undo);
	MemoryStream full_stream;
	all_deleted.Write(full_stream);
	full_stream.Rewind();
	auto full = ChunkInfo::Read(full_stream);
	ASSERT_NE(full, nullptr);
	EXPECT_EQ(full->type, ChunkInfoType::CONSTANT_INFO);
	EXPECT_EQ(full->start, 2048u);
	EXPECT_TRUE(VisibleRows(*full, Txn(TXN_B, 4)).empty());

	// Some rows deleted, and a row whose insert never committed reads back as deleted too.
	ChunkVectorInfo partial(0);
	partial.Append(0, 2000, 1);
	partial.Append(2000, DEFAULT_VECTOR_CAPACITY, TXN_B);
	row_t some[] = {7};
	partial.Delete(TXN_A, some, 1);
	DeleteInfo some_undo;
	some_undo.count = 1;
	some_undo.rows = {7};
	partial.CommitDelete(4, some_undo);
	MemoryStream partial_stream;
	partial.Write(partial_stream);
	partial_stream.Rewind();
	auto loaded = ChunkInfo::Read(partial_stream);
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->type, ChunkInfoType::VECTOR_INFO);
	auto visible = VisibleRows(*loaded, Txn(TXN_A, 100));
	EXPECT_EQ(visible.size(), 2000u - 1u);
	EXPECT_FALSE(loaded->Fetch(Txn(TXN_A, 100), 7));
	EXPECT_FALSE(loaded->Fetch(Txn(TXN_A, 100), 2047));

	MemoryStream bad_stream;
	bad_stream.Write<uint8_t>(3);
	bad_stream.Rewind();
	try {
		ChunkInfo::Read(bad_stream);
		FAIL() << "an unknown chunk info type was read";
	} catch (SerializationException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Could not deserialize Chunk Info Type: unrecognized type"),
		          std::string::npos);
	}
}

TEST(RowVersionManager, AppendCommitRevertAndCleanup) {
	RowVersionManager manager(0);
	manager.AppendVersionInfo(Txn(TXN_A, 5), 3000, 0, 3000);
	EXPECT_TRUE(manager.HasUnserializedChanges());
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	EXPECT_EQ(manager.GetSelVector(Txn(TXN_B, 5), 0, sel, DEFAULT_VECTOR_CAPACITY), 0u);
	EXPECT_EQ(manager.GetSelVector(Txn(TXN_A, 5), 1, sel, 952), 952u);
	EXPECT_FALSE(manager.Fetch(Txn(TXN_B, 5), 2500));
	manager.CommitAppend(6, 0, 3000);
	EXPECT_TRUE(manager.Fetch(Txn(TXN_B, 7), 2500));
	// A vector beyond the entries is visible to everybody.
	EXPECT_EQ(manager.GetSelVector(Txn(TXN_B, 7), 5, sel, 10), 10u);

	manager.CleanupAppend(TRANSACTION_ID_START, 0, 3000);
	EXPECT_EQ(manager.GetChunkInfo(0), nullptr);
	// The partly filled last vector may still take appends: it keeps its information.
	EXPECT_NE(manager.GetChunkInfo(1), nullptr);

	manager.RevertAppend(2049);
	EXPECT_NE(manager.GetChunkInfo(1), nullptr);
	manager.RevertAppend(2048);
	EXPECT_EQ(manager.GetChunkInfo(1), nullptr);
}

TEST(RowVersionManager, DeletesOfAConstantVectorKeepTheInsertStamp) {
	RowVersionManager manager(0);
	manager.AppendVersionInfo(Txn(TXN_A, 5), DEFAULT_VECTOR_CAPACITY, 0, DEFAULT_VECTOR_CAPACITY);
	ASSERT_EQ(manager.GetChunkInfo(0)->type, ChunkInfoType::CONSTANT_INFO);
	row_t rows[] = {1};
	EXPECT_EQ(manager.DeleteRows(0, TXN_A, rows, 1), 1u);
	ASSERT_EQ(manager.GetChunkInfo(0)->type, ChunkInfoType::VECTOR_INFO);
	// Still invisible to others: the insert did not commit.
	EXPECT_FALSE(manager.Fetch(Txn(TXN_B, 5), 0));
	EXPECT_TRUE(manager.Fetch(Txn(TXN_A, 5), 0));
	EXPECT_FALSE(manager.Fetch(Txn(TXN_A, 5), 1));
}

TEST(RowVersionManager, CheckpointAndDeserialize) {
	table_test::StorageFixture fixture(true);
	auto &metadata = fixture.block_manager->GetMetadataManager();
	RowVersionManager manager(122880);
	manager.AppendVersionInfo(Txn(TXN_A, 5), 5000, 0, 5000);
	manager.CommitAppend(2, 0, 5000);
	// Nothing deleted: nothing is written.
	EXPECT_TRUE(manager.Checkpoint(metadata).empty());

	// Offsets within their vectors: row 0 of vector 0 and row 4000 (offset 1952) of vector 1.
	row_t rows[] = {0, 4000 - row_t(DEFAULT_VECTOR_CAPACITY)};
	manager.DeleteRows(0, TXN_A, rows, 1);
	manager.DeleteRows(1, TXN_A, rows + 1, 1);
	DeleteInfo undo0;
	undo0.count = 1;
	undo0.rows = {0};
	manager.CommitDelete(0, 3, undo0);
	DeleteInfo undo1;
	undo1.count = 1;
	undo1.rows = {uint16_t(4000 - DEFAULT_VECTOR_CAPACITY)};
	manager.CommitDelete(1, 3, undo1);
	auto pointers = manager.Checkpoint(metadata);
	ASSERT_FALSE(pointers.empty());
	EXPECT_FALSE(manager.HasUnserializedChanges());

	auto loaded = RowVersionManager::Deserialize(pointers[0], metadata, 122880);
	ASSERT_NE(loaded, nullptr);
	EXPECT_FALSE(loaded->HasUnserializedChanges());
	EXPECT_EQ(loaded->GetStoragePointers().size(), pointers.size());
	EXPECT_FALSE(loaded->Fetch(Txn(TXN_B, 4), 0));
	EXPECT_FALSE(loaded->Fetch(Txn(TXN_B, 4), 4000));
	EXPECT_TRUE(loaded->Fetch(Txn(TXN_B, 4), 1));
	EXPECT_EQ(loaded->GetCommittedDeletedCount(5000), 2u);
	EXPECT_EQ(RowVersionManager::Deserialize(MetaBlockPointer(), metadata, 0), nullptr);
}

} // namespace
} // namespace vellum

namespace vellum {
namespace {

TEST(ValidityMaskSerialization, PicksTheSmallestForm) {
	struct Case {
		idx_t count;
		vector<idx_t> invalid_rows;
		uint8_t expected_form;
	};
	vector<Case> cases = {{2048, {}, 2},                             // no NULL: an empty list of NULLs
	                      {2048, {5, 70}, 2},                        // few NULLs: listed
	                      {64, {0, 1, 2, 3, 4, 5, 6, 7}, 0},         // the 8-byte bitmap beats 20 bytes of list
	                      {70000, {1, 69999}, 2},                    // 32-bit positions
	                      {0, {}, 0}};
	// Mostly NULL: the valid rows are listed.
	Case mostly_null {4096, {}, 1};
	for (idx_t i = 0; i < 4096; i++) {
		if (i != 17) {
			mostly_null.invalid_rows.push_back(i);
		}
	}
	cases.push_back(mostly_null);
	// Half NULL: the bitmap.
	Case half {4096, {}, 0};
	for (idx_t i = 0; i < 4096; i += 2) {
		half.invalid_rows.push_back(i);
	}
	cases.push_back(half);
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.count);
		ValidityMask mask(test_case.count);
		for (auto row : test_case.invalid_rows) {
			mask.SetInvalid(row);
		}
		MemoryStream stream;
		mask.Write(stream, test_case.count);
		stream.Rewind();
		EXPECT_EQ(stream.Read<uint8_t>(), test_case.expected_form);
		stream.Rewind();
		ValidityMask read;
		read.Read(stream, test_case.count);
		for (idx_t row = 0; row < test_case.count; row++) {
			ASSERT_EQ(read.RowIsValid(row), mask.RowIsValid(row)) << row;
		}
	}
}

} // namespace
} // namespace vellum
