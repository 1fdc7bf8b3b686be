#include "../storage/data_table_test_helpers.hpp"

#include "vellum/transaction/delete_info.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/transaction/undo_buffer.hpp"

namespace vellum {

namespace {

using UndoBufferTest = DataTableTest;

vector<reference<UndoRecord>> RecordsOf(VellTransaction &transaction, UndoFlags type) {
	vector<reference<UndoRecord>> result;
	for (auto &record : transaction.undo_buffer.Records()) {
		if (record.type == type) {
			result.push_back(record);
		}
	}
	return result;
}

} // namespace

TEST_F(UndoBufferTest, NewTransactionHasNoChanges) {
	auto &client = NewClient();
	client.Begin();
	auto &buffer = client.Transaction().undo_buffer;
	EXPECT_FALSE(buffer.ChangesMade());
	auto properties = buffer.GetProperties();
	EXPECT_EQ(properties.estimated_size, 0u);
	EXPECT_FALSE(properties.has_updates || properties.has_deletes || properties.has_catalog_changes ||
	             properties.has_dropped_entries || properties.has_index_deletes);
}

TEST_F(UndoBufferTest, DeletesAreRecordedPerVectorWithConsecutiveRunsCompact) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 5000);
	setup.Commit();

	auto &client = NewClient();
	client.Begin();
	// rows 0, 1, 2 of the first vector; 0 and 2 of the second
	Delete(client, {0, 1, 2, 2048, 2050});
	auto deletes = RecordsOf(client.Transaction(), UndoFlags::DELETE_TUPLE);
	ASSERT_EQ(deletes.size(), 2u);
	auto &first = *deletes[0].get().delete_info;
	EXPECT_TRUE(first.is_consecutive);
	EXPECT_TRUE(first.rows.empty());
	EXPECT_EQ(first.count, 3u);
	EXPECT_EQ(first.base_row, 0u);
	auto &second = *deletes[1].get().delete_info;
	EXPECT_FALSE(second.is_consecutive);
	EXPECT_EQ(second.rows, (vector<uint16_t> {0, 2}));
	EXPECT_EQ(second.vector_idx, 1u);
	EXPECT_EQ(second.base_row, 2048u);
	auto properties = client.Transaction().undo_buffer.GetProperties();
	EXPECT_TRUE(properties.has_deletes);
	EXPECT_FALSE(properties.has_updates);
	EXPECT_FALSE(properties.has_index_deletes);
}

TEST_F(UndoBufferTest, CommitRecordsTheAppendAndUpdatesOneRecordPerVector) {
	auto &client = NewClient();
	client.Begin();
	InsertRange(client, 0, 3000);
	client.Commit();
	// the committed transaction recorded its append; a new one records its updates
	client.Begin();
	Update(client, {1, 5}, {10, 50});
	Update(client, {7}, {70});
	Update(client, {2049}, {0});
	auto updates = RecordsOf(client.Transaction(), UndoFlags::UPDATE_TUPLE);
	// one record per updated vector; the validity column did not change, so it records nothing
	ASSERT_EQ(updates.size(), 2u);
	EXPECT_EQ(updates[0].get().update_info->row_count, 3u);
	EXPECT_EQ(updates[0].get().update_info->vector_index, 0u);
	EXPECT_EQ(updates[1].get().update_info->row_count, 1u);
	EXPECT_EQ(updates[1].get().update_info->vector_index, 1u);
	// a NULL is recorded by the validity column alone
	Update(client, {3}, {INT32_MIN});
	updates = RecordsOf(client.Transaction(), UndoFlags::UPDATE_TUPLE);
	ASSERT_EQ(updates.size(), 3u);
	EXPECT_EQ(updates[2].get().update_info->row_count, 1u);
	EXPECT_EQ(updates[0].get().update_info->row_count, 3u);
	EXPECT_TRUE(client.Transaction().undo_buffer.GetProperties().has_updates);
	client.Commit();
}

} // namespace vellum
