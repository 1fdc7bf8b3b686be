#include "../storage/data_table_test_helpers.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/main/config.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/vell_transaction_manager.hpp"

#include <atomic>
#include <chrono>
#include <thread>

namespace vellum {

namespace {

using VellTransactionManagerTest = DataTableTest;

} // namespace

TEST_F(VellTransactionManagerTest, StartTimesIdsAndCommitIdsShareOneCounter) {
	auto &manager = VellTransactionManager::Get(catalog.GetAttached());
	auto &first = NewClient();
	auto &second = NewClient();
	first.Begin();
	second.Begin();
	auto &t1 = first.Transaction();
	auto &t2 = second.Transaction();
	EXPECT_GE(t1.transaction_id, TRANSACTION_ID_START);
	EXPECT_EQ(t2.transaction_id, t1.transaction_id + 1);
	EXPECT_EQ(t2.start_time, t1.start_time + 1);
	EXPECT_LT(t1.start_time, TRANSACTION_ID_START);
	EXPECT_EQ(manager.LowestActiveStart(), t1.start_time);

	auto t2_start = t2.start_time;
	first.Commit();
	// a commit without changes still takes the next value of the counter
	EXPECT_EQ(manager.GetLastCommit(), t2_start + 1);
	EXPECT_EQ(manager.LowestActiveStart(), t2_start);
	first.Begin();
	EXPECT_EQ(first.Transaction().start_time, t2_start + 2);
	// a rollback takes none
	second.Rollback();
	first.Rollback();
	EXPECT_EQ(manager.GetLastCommit(), t2_start + 1);
	EXPECT_EQ(manager.ActiveTransactionCount(), 0u);
}

TEST_F(VellTransactionManagerTest, ChangesMadeCountsLocalRows) {
	auto &client = NewClient();
	client.Begin();
	auto &transaction = client.Transaction();
	EXPECT_FALSE(transaction.ChangesMade());
	InsertRange(client, 0, 1);
	// only local rows so far: the undo buffer is still empty
	EXPECT_FALSE(transaction.undo_buffer.ChangesMade());
	EXPECT_TRUE(transaction.ChangesMade());
	client.Commit();
}

TEST_F(VellTransactionManagerTest, TableCheckpointKeyIsSharedBetweenScansOfOneTransaction) {
	auto &client = NewClient();
	client.Begin();
	auto &transaction = client.Transaction();
	auto &info = *Storage().GetDataTableInfo();
	auto first = transaction.SharedLockTable(info);
	auto second = transaction.SharedLockTable(info);
	EXPECT_EQ(first.get(), second.get());
	// a checkpoint of the table cannot start while the key is held
	EXPECT_FALSE(info.GetCheckpointLock().TryGetExclusiveLock());
	first.reset();
	second.reset();
	EXPECT_TRUE(info.GetCheckpointLock().TryGetExclusiveLock());
	auto third = transaction.SharedLockTable(info);
	EXPECT_TRUE(third);
}

TEST_F(VellTransactionManagerTest, CommittedWriterStaysUntilOlderReadersFinish) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 2);
	setup.Commit();

	auto &manager = VellTransactionManager::Get(catalog.GetAttached());
	auto &reader = NewClient();
	auto &writer = NewClient();
	reader.Begin();
	writer.Begin();
	Update(writer, {0}, {7});
	writer.Commit();
	// the old reader still needs the version from before the update
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {0, 1}));
	reader.Commit();
	// after the reader finished, the version chain was cleaned up: every new reader sees 7
	reader.Begin();
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {7, 1}));
	reader.Commit();
	EXPECT_EQ(manager.ActiveTransactionCount(), 0u);
}

} // namespace vellum

namespace vellum {

TEST_F(VellTransactionManagerTest, CheckpointIsRefusedWhileOthersWrite) {
	auto &manager = VellTransactionManager::Get(catalog.GetAttached());
	auto &writer = NewClient();
	auto &checkpointer = NewClient();
	writer.Begin();
	writer.Write();
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { manager.Checkpoint(checkpointer.context); }),
	          "Cannot CHECKPOINT: there are other write transactions active. Try using FORCE CHECKPOINT to wait until "
	          "all active transactions are finished");
	// the writer's own checkpoint is refused for its local changes
	InsertRange(writer, 0, 1);
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { manager.Checkpoint(writer.context); }),
	          "Cannot CHECKPOINT: the current transaction has transaction local changes");
	writer.Rollback();

	checkpointer.Begin();
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { manager.Checkpoint(checkpointer.context, true); }),
	          "Cannot FORCE CHECKPOINT: the current transaction has been started for this database");
	checkpointer.Rollback();
	// nobody holds the lock any more: the checkpoint reaches the storage, which cannot yet
	// checkpoint in-memory data
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { manager.Checkpoint(checkpointer.context); }),
	          "Checkpointing an in-memory database is not supported yet");
	EXPECT_THROW(manager.Checkpoint(checkpointer.context, true), NotImplementedException);
}

TEST_F(VellTransactionManagerTest, ForceCheckpointWaitsForWriters) {
	auto &manager = VellTransactionManager::Get(catalog.GetAttached());
	auto &writer = NewClient();
	auto &checkpointer = NewClient();
	writer.Begin();
	writer.Write();
	std::atomic<bool> done {false};
	std::thread thread([&]() {
		try {
			manager.Checkpoint(checkpointer.context, true);
		} catch (NotImplementedException &) {
			// the in-memory storage refuses once the lock is held: the wait is what is tested
		}
		done = true;
	});
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_FALSE(done.load());
	// the writer's key goes with its transaction object
	writer.Rollback();
	thread.join();
	EXPECT_TRUE(done.load());
}

TEST_F(VellTransactionManagerTest, ATransactionWritesToOneDatabase) {
	AttachInMemoryDatabase(*database.db, "other");
	auto &client = NewClient();
	client.Begin();
	client.Write();
	auto &other = *DatabaseManager::Get(*database.db).GetDatabase("other");
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { MetaTransaction::Get(client.context).ModifyDatabase(other); }),
	          "Attempting to write to database \"other\" in a transaction that has already modified database \"memdb\" "
	          "- a single transaction can only write to a single attached database.");
	// the system database is written besides it
	MetaTransaction::Get(client.context).ModifyDatabase(DatabaseManager::Get(*database.db).GetSystemDatabase());
}

} // namespace vellum

namespace vellum {

TEST_F(VellTransactionManagerTest, CommitDecidesWhetherToCheckpoint) {
	auto &manager = VellTransactionManager::Get(catalog.GetAttached());
	auto &config = DBConfig::GetConfig(*database.db);
	auto threshold = config.options.checkpoint_wal_size;
	auto &writer = NewClient();
	auto &reader = NewClient();

	writer.Begin();
	InsertRange(writer, 0, 10);
	unique_ptr<StorageLockKey> key;
	auto properties = writer.Transaction().GetUndoProperties();
	EXPECT_GT(properties.estimated_size, 0u);
	EXPECT_EQ(manager.CanCheckpoint(writer.Transaction(), key, properties).reason,
	          "no reason to automatically checkpoint");

	config.options.checkpoint_wal_size = 0;
	auto decision = manager.CanCheckpoint(writer.Transaction(), key, properties);
	EXPECT_TRUE(decision.can_checkpoint);
	// an in-memory database without compression only vacuums
	EXPECT_EQ(decision.type, CheckpointType::VACUUM_ONLY);
	key.reset();

	reader.Begin();
	decision = manager.CanCheckpoint(writer.Transaction(), key, properties);
	EXPECT_EQ(decision.reason, "Cannot vacuum, and compression is disabled for in-memory table");
	key.reset();
	properties.has_updates = true;
	decision = manager.CanCheckpoint(writer.Transaction(), key, properties);
	EXPECT_EQ(decision.reason, "Transaction has performed updates and there are other transactions active\nActive "
	                           "transactions: [" +
	                               std::to_string(reader.Transaction().transaction_id) + "]");
	key.reset();
	// another writer's shared key blocks the upgrade
	reader.Write();
	decision = manager.CanCheckpoint(writer.Transaction(), key, properties);
	EXPECT_EQ(decision.reason, "Failed to obtain checkpoint lock - another thread is writing/checkpointing or another "
	                           "read transaction relies on data that is not yet committed");
	reader.Rollback();

	// the commit itself checkpoints and keeps its rows
	writer.Commit();
	config.options.checkpoint_wal_size = threshold;
	reader.Begin();
	EXPECT_EQ(ScanA(reader).size(), 10u);
}

} // namespace vellum
