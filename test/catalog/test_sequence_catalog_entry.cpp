#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include "../helpers/error_capture.hpp"

#include <limits>
#include <thread>

namespace vellum {

namespace {

constexpr int64_t MAX_BIGINT = std::numeric_limits<int64_t>::max();
constexpr int64_t MIN_BIGINT = std::numeric_limits<int64_t>::min();

struct SequenceSettings {
	int64_t increment;
	int64_t min_value;
	int64_t max_value;
	int64_t start_value;
	bool cycle;
};

class SequenceCatalogEntryTest : public EntryTest {
protected:
	SequenceCatalogEntry &Create(const std::string &name, SequenceSettings settings, bool temporary = false) {
		CreateSequenceInfo info;
		info.schema = "main";
		info.name = name;
		info.increment = settings.increment;
		info.min_value = settings.min_value;
		info.max_value = settings.max_value;
		info.start_value = settings.start_value;
		info.cycle = settings.cycle;
		info.temporary = temporary;
		auto &schema = temporary ? OtherSchema("temp") : Schema();
		auto transaction = temporary ? OtherTransaction("temp") : Transaction();
		return schema.CreateSequence(transaction, info)->Cast<SequenceCatalogEntry>();
	}
	VellTransaction &Native() { return VellTransaction::Get(Context(), catalog.GetAttached()); }
	int64_t Next(SequenceCatalogEntry &sequence) { return sequence.NextValue(Native()); }
};

} // namespace

TEST_F(SequenceCatalogEntryTest, HandsOutValuesWithinTheBounds) {
	const std::string max_3 = "nextval: reached maximum value of sequence \"s\" (3)";
	const std::string min_1 = "nextval: reached minimum value of sequence \"s\" (1)";
	struct Case {
		const char *label;
		SequenceSettings settings;
		vector<int64_t> values;
		//! The error of the next call, or empty when none.
		std::string error;
		//! The error of the call after that: an overflowing call leaves the
		//! counter wrapped, so the next call meets the other bound.
		std::string next_error;
	};
	const Case cases[] = {
	    {"up without cycle", {1, 1, 3, 1, false}, {1, 2, 3}, max_3, max_3},
	    {"up with cycle", {1, 1, 3, 1, true}, {1, 2, 3, 1, 2, 3, 1}, "", ""},
	    {"down without cycle", {-1, 1, 3, 3, false}, {3, 2, 1}, min_1, min_1},
	    {"down with cycle", {-1, 1, 3, 3, true}, {3, 2, 1, 3}, "", ""},
	    {"a step over the maximum wraps to the minimum", {2, 1, 4, 1, true}, {1, 3, 1, 3}, "", ""},
	    {"overflow with cycle wraps",
	     {1, 1, MAX_BIGINT, MAX_BIGINT - 1, true},
	     {MAX_BIGINT - 1, MAX_BIGINT, 1},
	     "",
	     ""},
	    {"overflow without cycle refuses the maximum itself",
	     {1, 1, MAX_BIGINT, MAX_BIGINT - 1, false},
	     {MAX_BIGINT - 1},
	     "nextval: reached maximum value of sequence \"s\" (9223372036854775807)",
	     min_1},
	    {"negative overflow without cycle",
	     {-1, MIN_BIGINT, 0, MIN_BIGINT, false},
	     {},
	     "nextval: reached minimum value of sequence \"s\" (-9223372036854775808)",
	     "nextval: reached maximum value of sequence \"s\" (0)"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.label);
		auto &sequence = Create("s", test_case.settings);
		for (auto expected : test_case.values) {
			EXPECT_EQ(Next(sequence), expected);
		}
		if (!test_case.error.empty()) {
			auto usage = sequence.GetData().usage_count;
			EXPECT_EQ(ErrorMessage<SequenceException>([&]() { Next(sequence); }), test_case.error);
			EXPECT_EQ(ErrorMessage<SequenceException>([&]() { Next(sequence); }), test_case.next_error);
			EXPECT_EQ(sequence.GetData().usage_count, usage) << "a refused value is not counted";
		}
		connection.Rollback();
		connection.Begin();
		MarkModified();
	}
}

TEST_F(SequenceCatalogEntryTest, CurrentValueFollowsNextValue) {
	auto &sequence = Create("s", {1, 1, 100, 5, false});
	EXPECT_EQ(ErrorMessage<SequenceException>([&]() { sequence.CurrentValue(); }),
	          "currval: sequence is not yet defined in this session");
	EXPECT_EQ(Next(sequence), 5);
	EXPECT_EQ(Next(sequence), 6);
	EXPECT_EQ(sequence.CurrentValue(), 6);
	auto data = sequence.GetData();
	EXPECT_EQ(data.usage_count, 2u);
	EXPECT_EQ(data.counter, 7);
	EXPECT_EQ(data.last_value, 6);
	EXPECT_EQ(data.start_value, 5);
}

TEST_F(SequenceCatalogEntryTest, UsesAreRecordedWithTheTransactionUnlessTemporary) {
	auto &sequence = Create("s", {1, 1, 100, 1, false});
	EXPECT_FALSE(Native().GetSequenceUsage(sequence));
	Next(sequence);
	Next(sequence);
	auto usage = Native().GetSequenceUsage(sequence);
	ASSERT_TRUE(usage);
	EXPECT_EQ(usage->usage_count, 2u);
	EXPECT_EQ(usage->counter, 3);

	auto &temporary = Create("tmp", {1, 1, 100, 1, false}, true);
	EXPECT_EQ(Next(temporary), 1);
	EXPECT_FALSE(Native().GetSequenceUsage(temporary));
}

TEST_F(SequenceCatalogEntryTest, ReplayAppliesOnlyNewerValues) {
	auto &sequence = Create("s", {1, 1, 100, 1, false});
	for (int i = 0; i < 7; i++) {
		Next(sequence);
	}
	sequence.ReplayValue(5, 42);
	EXPECT_EQ(sequence.GetData().usage_count, 7u);
	EXPECT_EQ(sequence.GetData().counter, 8);
	sequence.ReplayValue(9, 42);
	EXPECT_EQ(sequence.GetData().usage_count, 9u);
	EXPECT_EQ(sequence.GetData().counter, 42);
	EXPECT_EQ(Next(sequence), 42);
}

TEST_F(SequenceCatalogEntryTest, TextAndInfoStartWhereTheSequenceStands) {
	auto &sequence = Create("s", {1, 1, 100, 1, false});
	Next(sequence);
	Next(sequence);
	EXPECT_EQ(sequence.ToSQL(), "CREATE SEQUENCE s INCREMENT BY 1 MINVALUE 1 MAXVALUE 100 START 3 NO CYCLE;");
	auto &down = Create("Down", {-10, -1000, 0, -5, true});
	EXPECT_EQ(down.ToSQL(), "CREATE SEQUENCE Down INCREMENT BY -10 MINVALUE -1000 MAXVALUE 0 START -5 CYCLE;");

	auto info = sequence.GetInfo();
	auto &sequence_info = info->Cast<CreateSequenceInfo>();
	EXPECT_EQ(sequence_info.catalog, "memdb");
	EXPECT_EQ(sequence_info.schema, "main");
	EXPECT_EQ(sequence_info.start_value, 3);
	EXPECT_EQ(sequence_info.usage_count, 2u);

	// rebuilt from its info (as after a checkpoint) currval answers the next value
	auto &reloaded = Schema()
	                     .CreateSequence(Transaction(),
	                                     [&]() -> CreateSequenceInfo & {
		                                     sequence_info.name = "reloaded";
		                                     return sequence_info;
	                                     }())
	                     ->Cast<SequenceCatalogEntry>();
	EXPECT_EQ(reloaded.CurrentValue(), 3);
	EXPECT_EQ(Next(reloaded), 3);

	// a copy keeps the whole state, the original start value included
	auto copy = sequence.Copy(Context());
	auto copied = copy->Cast<SequenceCatalogEntry>().GetData();
	EXPECT_EQ(copied.start_value, 1);
	EXPECT_EQ(copied.last_value, 2);
	EXPECT_EQ(copied.counter, 3);
	EXPECT_EQ(copied.usage_count, 2u);
}

TEST_F(SequenceCatalogEntryTest, ConcurrentCallsHandOutEveryValueOnce) {
	auto &sequence = Create("s", {1, 1, MAX_BIGINT, 1, false});
	auto &transaction = Native();
	constexpr int THREADS = 4;
	constexpr int CALLS = 1000;
	vector<vector<int64_t>> results(THREADS);
	vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&, t]() {
			for (int i = 0; i < CALLS; i++) {
				results[t].push_back(sequence.NextValue(transaction));
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	vector<int64_t> all;
	for (auto &values : results) {
		all.insert(all.end(), values.begin(), values.end());
	}
	std::sort(all.begin(), all.end());
	for (idx_t i = 0; i < all.size(); i++) {
		ASSERT_EQ(all[i], static_cast<int64_t>(i + 1));
	}
	EXPECT_EQ(transaction.GetSequenceUsage(sequence)->usage_count, static_cast<uint64_t>(THREADS * CALLS));
}

} // namespace vellum
