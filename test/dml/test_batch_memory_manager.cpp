// The memory budget of order-preserving sinks: requests capped at a quarter of the query memory,
// the unflushed accounting, the rising minimum batch index and the parking of threads that run
// ahead of it.

#include "vellum/execution/operator/persistent/batch_memory_manager.hpp"
#include "vellum/execution/operator/persistent/batch_task_manager.hpp"
#include "vellum/main/config.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

constexpr idx_t MIB = 1024 * 1024;

class BatchMemoryManagerTest : public ::testing::Test {
protected:
	explicit BatchMemoryManagerTest(idx_t memory_limit = 10 * MIB) {
		DBConfig config;
		config.options.maximum_memory = memory_limit;
		db = OpenTestInstance(&config);
		connection = make_uniq<Connection>(*db);
	}
	ClientContext &Context() { return *connection->context; }
	idx_t QueryMemory() { return BufferManager::GetBufferManager(Context()).GetQueryMaxMemory(); }

	shared_ptr<DatabaseInstance> db;
	unique_ptr<Connection> connection;
};

//! Counts the wake-ups a parked task receives.
struct ParkedTask {
	shared_ptr<InterruptDoneSignalState> signal = make_shared_ptr<InterruptDoneSignalState>();
	InterruptState State() const { return InterruptState(weak_ptr<InterruptDoneSignalState>(signal)); }
};

TEST_F(BatchMemoryManagerTest, RequestsAreCappedAtAQuarterOfTheQueryMemory) {
	ASSERT_EQ(QueryMemory(), 10 * MIB);
	BatchMemoryManager manager(Context(), 1000 * MIB);
	EXPECT_LE(manager.GetAvailableMemory(), 10 * MIB / 4);
	EXPECT_GT(manager.GetAvailableMemory(), 0u);
	manager.SetMemorySize(800 * MIB);
	EXPECT_LE(manager.GetAvailableMemory(), 2621440u);
}

TEST_F(BatchMemoryManagerTest, UnflushedAccountingAndFinalCheck) {
	BatchMemoryManager manager(Context(), MIB);
	manager.IncreaseUnflushedMemory(300);
	manager.IncreaseUnflushedMemory(200);
	manager.ReduceUnflushedMemory(100);
	EXPECT_EQ(manager.GetUnflushedMemory(), 400u);
	try {
		manager.FinalCheck();
		FAIL() << "expected an error";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Unflushed memory usage is not zero at finalize but 400"),
		          std::string::npos)
		    << ex.what();
	}
	try {
		manager.ReduceUnflushedMemory(401);
		FAIL() << "expected an error";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Reducing unflushed memory usage below zero!?"), std::string::npos);
	}
	EXPECT_EQ(manager.GetUnflushedMemory(), 400u);
	manager.ReduceUnflushedMemory(400);
	EXPECT_NO_THROW(manager.FinalCheck());
}

TEST_F(BatchMemoryManagerTest, MinimumBatchIndexOnlyRises) {
	BatchMemoryManager manager(Context(), MIB);
	EXPECT_TRUE(manager.IsMinimumBatchIndex(0));
	EXPECT_FALSE(manager.IsMinimumBatchIndex(1));
	manager.UpdateMinBatchIndex(5);
	EXPECT_TRUE(manager.IsMinimumBatchIndex(5));
	EXPECT_TRUE(manager.IsMinimumBatchIndex(3));
	manager.UpdateMinBatchIndex(2);
	EXPECT_EQ(manager.GetMinimumBatchIndex(), 5u);
}

TEST_F(BatchMemoryManagerTest, OutOfMemoryOnlyAboveTheMinimumAndAtTheLimit) {
	BatchMemoryManager manager(Context(), 10 * MIB);
	auto available = manager.GetAvailableMemory();
	ASSERT_GT(available, 0u);
	manager.IncreaseUnflushedMemory(available - 1);
	EXPECT_FALSE(manager.OutOfMemory(7));
	// reaching the available memory exactly counts as full; growth is capped, so it stays full
	manager.IncreaseUnflushedMemory(1);
	manager.SetMemorySize(100 * MIB);
	available = manager.GetAvailableMemory();
	manager.IncreaseUnflushedMemory(available - manager.GetUnflushedMemory());
	EXPECT_TRUE(manager.OutOfMemory(7));
	// the thread that holds the minimum batch always goes on
	EXPECT_FALSE(manager.OutOfMemory(0));
	manager.UpdateMinBatchIndex(7);
	EXPECT_FALSE(manager.OutOfMemory(7));
	manager.ReduceUnflushedMemory(manager.GetUnflushedMemory());
}

TEST_F(BatchMemoryManagerTest, RisingMinimumWakesEveryParkedTask) {
	BatchMemoryManager manager(Context(), MIB);
	ParkedTask first, second;
	{
		auto guard = manager.Lock();
		EXPECT_EQ(manager.BlockSink(guard, first.State()), SinkResultType::BLOCKED);
		EXPECT_EQ(manager.BlockSink(guard, second.State()), SinkResultType::BLOCKED);
	}
	// the same minimum again wakes nobody
	manager.UpdateMinBatchIndex(0);
	EXPECT_EQ(manager.blocked_tasks.size(), 2u);
	manager.UpdateMinBatchIndex(1);
	EXPECT_TRUE(manager.blocked_tasks.empty());
	// each was called back: the waits return at once
	first.signal->Await();
	second.signal->Await();
}

TEST_F(BatchMemoryManagerTest, NoParkingOnceBlockingIsPrevented) {
	BatchMemoryManager manager(Context(), MIB);
	manager.PreventBlocking();
	ParkedTask task;
	auto guard = manager.Lock();
	EXPECT_EQ(manager.BlockSink(guard, task.State()), SinkResultType::NEED_MORE_INPUT);
	EXPECT_TRUE(manager.blocked_tasks.empty());
}

TEST(BatchTaskManager, TasksComeOutInTheOrderTheyWentIn) {
	BatchTaskManager<int> tasks;
	EXPECT_EQ(tasks.GetTask(), nullptr);
	for (int i = 0; i < 3; i++) {
		tasks.AddTask(make_uniq<int>(i));
	}
	EXPECT_EQ(tasks.TaskCount(), 3u);
	for (int i = 0; i < 3; i++) {
		auto task = tasks.GetTask();
		ASSERT_TRUE(task);
		EXPECT_EQ(*task, i);
	}
	EXPECT_EQ(tasks.TaskCount(), 0u);
	EXPECT_EQ(tasks.GetTask(), nullptr);
}

} // namespace

} // namespace vellum
