#include "../storage/data_table_test_helpers.hpp"

#include "vellum/common/exception.hpp"

#include <atomic>
#include <thread>

namespace vellum {

namespace {

using ConcurrentWritersTest = DataTableTest;

} // namespace

// Several connections increment one counter row with read-then-update transactions. A writer
// that meets another's uncommitted or newer version gets the conflict and retries, so no
// increment is lost.
TEST_F(ConcurrentWritersTest, ReadModifyWriteLosesNoUpdate) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 4);
	setup.Commit();

	constexpr idx_t THREADS = 4;
	constexpr idx_t INCREMENTS = 25;
	vector<TableClient *> workers;
	for (idx_t t = 0; t < THREADS; t++) {
		workers.push_back(&NewClient());
	}
	std::atomic<idx_t> conflicts {0};
	std::atomic<bool> unexpected {false};
	vector<std::thread> threads;
	for (idx_t t = 0; t < THREADS; t++) {
		threads.emplace_back([&, t]() {
			auto &client = *workers[t];
			idx_t done = 0;
			while (done < INCREMENTS) {
				client.Begin();
				try {
					auto current = ScanA(client)[0];
					Update(client, {0}, {current + 1});
					client.Commit();
					done++;
				} catch (TransactionException &ex) {
					if (ErrorData(ex).RawMessage() != "Conflict on update!") {
						unexpected = true;
					}
					conflicts++;
					client.Rollback();
				} catch (...) {
					unexpected = true;
					if (client.Active()) {
						client.Rollback();
					}
					return;
				}
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_FALSE(unexpected.load());
	auto &reader = NewClient();
	reader.Begin();
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {int32_t(THREADS * INCREMENTS), 1, 2, 3}));
}

// Writers on threads insert and delete concurrently; every committed insert is counted once and
// deletes of one row by two writers conflict instead of both succeeding.
TEST_F(ConcurrentWritersTest, ConcurrentInsertsAndDeletes) {
	constexpr idx_t THREADS = 4;
	constexpr idx_t ROWS = 500;
	vector<TableClient *> workers;
	for (idx_t t = 0; t < THREADS; t++) {
		workers.push_back(&NewClient());
	}
	vector<std::thread> threads;
	std::atomic<bool> failed {false};
	for (idx_t t = 0; t < THREADS; t++) {
		threads.emplace_back([&, t]() {
			auto &client = *workers[t];
			try {
				for (idx_t i = 0; i < 10; i++) {
					client.Begin();
					InsertRange(client, int32_t(t * 100000 + i * ROWS), ROWS);
					if (i % 3 == 2) {
						client.Rollback();
					} else {
						client.Commit();
					}
				}
			} catch (...) {
				failed = true;
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	ASSERT_FALSE(failed.load());
	auto &reader = NewClient();
	reader.Begin();
	auto rows = ScanA(reader);
	// 7 of 10 transactions per thread committed
	EXPECT_EQ(rows.size(), THREADS * 7 * ROWS);
	std::sort(rows.begin(), rows.end());
	EXPECT_TRUE(std::adjacent_find(rows.begin(), rows.end()) == rows.end());
	reader.Commit();

	// all threads race to delete the same rows: every row ends deleted exactly once
	std::atomic<idx_t> deleted {0};
	threads.clear();
	for (idx_t t = 0; t < THREADS; t++) {
		threads.emplace_back([&, t]() {
			auto &client = *workers[t];
			for (row_t row = 0; row < 200; row++) {
				client.Begin();
				try {
					deleted += Delete(client, {row});
					client.Commit();
				} catch (TransactionException &) {
					client.Rollback();
				}
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(deleted.load(), 200u);
	reader.Begin();
	EXPECT_EQ(ScanA(reader).size(), THREADS * 7 * ROWS - 200);
}

} // namespace vellum
