// Hash joins whose build side does not fit their memory: the table's partition bookkeeping,
// and whole joins that run in passes with spilled probe rows.

#include "join_test_helpers.hpp"
#include "vellum/execution/join_hashtable.hpp"
#include "vellum/execution/operator/scan/physical_dummy_scan.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "../helpers/temp_directory.hpp"

#include <unordered_map>

namespace vellum {

using namespace operator_test;
using namespace join_test;

namespace {

//! A join hash table over (key INTEGER) with payload (BIGINT), outside any operator run.
struct TableFixture {
	explicit TableFixture(ClientContext &context) : plan(Allocator::DefaultAllocator()) {
		conditions.emplace_back(make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0),
		                        make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0),
		                        ExpressionType::COMPARE_EQUAL);
		auto &op = plan.Make<PhysicalDummyScan>(vector<LogicalType> {LogicalType::BIGINT}, 1);
		output_columns = {1};
		table = make_uniq<JoinHashTable>(context, op, conditions, vector<LogicalType> {LogicalType::BIGINT},
		                                 JoinType::INNER, output_columns);
	}

	//! Stores keys [from, to) with payload = key.
	void Append(int32_t from, int32_t to) {
		PartitionedTupleDataAppendState append_state;
		table->InitializeAppend(append_state);
		DataChunk keys;
		keys.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
		DataChunk payload;
		payload.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		for (int32_t start = from; start < to; start += DEFAULT_VECTOR_CAPACITY) {
			keys.Reset();
			payload.Reset();
			auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, idx_t(to - start));
			for (idx_t i = 0; i < count; i++) {
				FlatVector::GetData<int32_t>(keys.columns[0])[i] = start + int32_t(i);
				FlatVector::GetData<int64_t>(payload.columns[0])[i] = start + int64_t(i);
			}
			keys.SetRowCount(count);
			payload.SetRowCount(count);
			table->Build(append_state, keys, payload);
		}
		table->FinishAppend(append_state);
	}

	PhysicalPlan plan;
	vector<JoinCondition> conditions;
	vector<idx_t> output_columns;
	unique_ptr<JoinHashTable> table;
};

} // namespace

TEST(ExternalHashJoinTest, PartitionSizesAndPasses) {
	OperatorTestDatabase db(1);
	TableFixture fixture(db.Context());
	auto &ht = *fixture.table;
	idx_t largest_size;
	idx_t largest_count;
	// nothing stored: no size at all
	vector<unique_ptr<JoinHashTable>> none;
	EXPECT_EQ(ht.GetTotalSize(none, largest_size, largest_count), 0u);
	EXPECT_EQ(largest_size, 0u);
	EXPECT_EQ(largest_count, 0u);
	EXPECT_EQ(ht.GetRemainingSize(), 131072u);

	fixture.Append(0, 50000);
	const auto partition_count = idx_t(1) << ht.GetRadixBits();
	vector<idx_t> sizes(partition_count, 0);
	vector<idx_t> counts(partition_count, 0);
	ht.GetSinkCollection().GetSizesAndCounts(sizes, counts);
	auto total = ht.GetTotalSize(sizes, counts, largest_size, largest_count);
	EXPECT_EQ(total, ht.GetSinkCollection().SizeInBytes() + ht.PointerTableSize(50000));
	EXPECT_GT(largest_count, 50000 / partition_count / 2);

	// a budget below any partition still loads one partition per pass, and every row once
	idx_t passes = 0;
	idx_t rows = 0;
	while (ht.PrepareExternalFinalize(1)) {
		passes++;
		EXPECT_EQ(ht.CurrentPartitionCount(), 1u);
		EXPECT_GT(ht.GetDataCollection().Count(), 0u);
		rows += ht.GetDataCollection().Count();
		ht.finalized = true;
	}
	EXPECT_EQ(passes, partition_count);
	EXPECT_EQ(rows, 50000u);
	EXPECT_EQ(ht.FinishedPartitionCount(), partition_count);

	// a large budget takes all partitions in one pass
	TableFixture second(db.Context());
	second.Append(0, 10000);
	EXPECT_TRUE(second.table->PrepareExternalFinalize(DConstants::INVALID_INDEX));
	EXPECT_EQ(second.table->GetDataCollection().Count(), 10000u);
	EXPECT_EQ(second.table->CurrentPartitionCount(), partition_count);
	second.table->finalized = true;
	EXPECT_FALSE(second.table->PrepareExternalFinalize(DConstants::INVALID_INDEX));
}

TEST(ExternalHashJoinTest, RepartitionRadixBits) {
	OperatorTestDatabase db(1);
	TableFixture fixture(db.Context());
	auto &ht = *fixture.table;
	ht.load_factor = 1.5;
	// 64 MiB of budget for a 100 MiB partition of a million rows: three more bits
	ht.SetRepartitionRadixBits(64 * 1024 * 1024, 100 * 1024 * 1024, 1000000);
	EXPECT_EQ(ht.GetRadixBits(), 7u);
	EXPECT_EQ(ht.CurrentPartitionCount(), 0u);
	// the fewest bits that bring the partition under a quarter of the budget: 1 MiB of rows and
	// the smallest pointer table per partition after seven more bits
	TableFixture eleven(db.Context());
	eleven.table->SetRepartitionRadixBits(5 * 1024 * 1024, 128 * 1024 * 1024, 0);
	EXPECT_EQ(eleven.table->GetRadixBits(), 11u);
	// one bit short of the most: exactly one more
	eleven.table->SetRepartitionRadixBits(1, 128 * 1024 * 1024, 0);
	EXPECT_EQ(eleven.table->GetRadixBits(), 12u);
	// no number of bits is enough: all that may be added
	ht.SetRepartitionRadixBits(1, idx_t(UINT32_MAX), 100000000);
	EXPECT_EQ(ht.GetRadixBits(), 12u);

	// rows of a thread-local table move into the finer partitioning
	TableFixture local(db.Context());
	local.Append(0, 20000);
	local.table->Repartition(ht);
	EXPECT_EQ(ht.GetSinkCollection().Count(), 20000u);
	EXPECT_EQ(ht.GetSinkCollection().PartitionCount(), idx_t(1) << 12);
}

namespace {

//! Sorted row texts of a join on one INTEGER key pair, computed through a hash map.
vector<std::string> HashReferenceJoin(JoinType type, const vector<LogicalType> &left_types, const vector<Row> &left,
                                      const vector<LogicalType> &right_types, const vector<Row> &right,
                                      idx_t left_key, idx_t right_key) {
	std::unordered_map<int32_t, vector<idx_t>> by_key;
	bool right_has_null = false;
	for (idx_t j = 0; j < right.size(); j++) {
		right_has_null = right_has_null || right[j][right_key].IsNull();
		if (!right[j][right_key].IsNull()) {
			by_key[right[j][right_key].GetValue<int32_t>()].push_back(j);
		}
	}
	vector<bool> right_found(right.size(), false);
	vector<std::string> texts;
	for (auto &l : left) {
		const vector<idx_t> *matches = nullptr;
		if (!l[left_key].IsNull()) {
			auto entry = by_key.find(l[left_key].GetValue<int32_t>());
			if (entry != by_key.end()) {
				matches = &entry->second;
			}
		}
		if (matches) {
			for (auto j : *matches) {
				right_found[j] = true;
				if (type == JoinType::INNER || type == JoinType::LEFT || type == JoinType::RIGHT ||
				    type == JoinType::FULL) {
					texts.push_back(RowText(Concat(l, right[j])));
				}
			}
		}
		if (!matches && (type == JoinType::LEFT || type == JoinType::FULL)) {
			texts.push_back(RowText(Concat(l, Nulls(right_types))));
		}
		if ((type == JoinType::SEMI && matches) || (type == JoinType::ANTI && !matches)) {
			texts.push_back(RowText(l));
		}
		if (type == JoinType::MARK) {
			// a miss is NULL when either side holds a NULL key
			auto mark = Value::BOOLEAN(matches != nullptr);
			if (!matches && !right.empty() && (l[left_key].IsNull() || right_has_null)) {
				mark = Value(LogicalType::BOOLEAN);
			}
			texts.push_back(RowText(Concat(l, {mark})));
		}
	}
	for (idx_t j = 0; j < right.size(); j++) {
		if (!right_found[j] && (type == JoinType::RIGHT || type == JoinType::FULL)) {
			texts.push_back(RowText(Concat(Nulls(left_types), right[j])));
		}
		if ((type == JoinType::RIGHT_SEMI && right_found[j]) || (type == JoinType::RIGHT_ANTI && !right_found[j])) {
			texts.push_back(RowText(right[j]));
		}
	}
	std::sort(texts.begin(), texts.end());
	return texts;
}

const vector<LogicalType> PROBE_TYPES = {LogicalType::INTEGER, LogicalType::VARCHAR};
const vector<LogicalType> BUILD_TYPES = {LogicalType::INTEGER, LogicalType::VARCHAR};

//! Probe rows: keys spread over twice the build range (half find no partner), some NULL.
vector<Row> ProbeRows(idx_t count, int32_t key_range) {
	vector<Row> rows;
	for (idx_t i = 0; i < count; i++) {
		auto key = i % 13 == 7 ? Value(LogicalType::INTEGER)
		                       : Value::INTEGER(static_cast<int32_t>((i * 7919) % idx_t(2 * key_range)));
		rows.push_back({key, Value("p" + std::to_string(i))});
	}
	return rows;
}

//! Build rows: every key of the range once, every fifth twice, some NULL.
vector<Row> BuildRows(int32_t key_range) {
	vector<Row> rows;
	for (int32_t k = 0; k < key_range; k++) {
		rows.push_back({Value::INTEGER(k), Value("a build row with a fairly long text " + std::to_string(k))});
		if (k % 5 == 0) {
			rows.push_back({Value::INTEGER(k), Value("duplicate " + std::to_string(k))});
		}
		if (k % 97 == 0) {
			rows.push_back({Value(LogicalType::INTEGER), Value("null key " + std::to_string(k))});
		}
	}
	return rows;
}

void CheckLargeJoin(ClientContext &context, JoinType type, const vector<Row> &probe, const vector<Row> &build) {
	SCOPED_TRACE(EnumUtil::ToChars(type));
	auto expected = HashReferenceJoin(type, PROBE_TYPES, probe, BUILD_TYPES, build, 0, 0);
	auto run = RunPlan(context, MakeJoin(type, PROBE_TYPES, probe, BUILD_TYPES, build, {{0, 0}}));
	ASSERT_FALSE(run.result->HasError()) << run.result->GetError();
	auto actual = ResultRows(*run.result);
	ASSERT_EQ(actual.size(), expected.size());
	EXPECT_TRUE(actual == expected);
}

const vector<JoinType> EXTERNAL_JOIN_TYPES = {JoinType::INNER, JoinType::LEFT, JoinType::RIGHT,
                                              JoinType::FULL, JoinType::RIGHT_SEMI, JoinType::RIGHT_ANTI};

} // namespace

TEST(ExternalHashJoinTest, ForcedExternalJoinOfEveryType) {
	// granting only the minimum reservation sends a build side of this size out of memory
	for (idx_t threads : {1, 2}) {
		SCOPED_TRACE(threads);
		OperatorTestDatabase db(threads);
		ClientConfig::GetConfig(db.Context()).force_external = true;
		auto build = BuildRows(400000);
		auto probe = ProbeRows(300000, 400000);
		for (auto type : EXTERNAL_JOIN_TYPES) {
			CheckLargeJoin(db.Context(), type, probe, build);
		}
	}
}

TEST(ExternalHashJoinTest, ForcedExternalJoinsThatStoreKeysOnly) {
	// semi, anti and mark joins store no payload: a larger build side goes out of memory
	OperatorTestDatabase db(1);
	ClientConfig::GetConfig(db.Context()).force_external = true;
	auto build = BuildRows(900000);
	auto probe = ProbeRows(200000, 900000);
	for (auto type : {JoinType::SEMI, JoinType::ANTI, JoinType::MARK}) {
		CheckLargeJoin(db.Context(), type, probe, build);
	}
}

TEST(ExternalHashJoinTest, BuildSideLargerThanMemoryLimit) {
	TempDirectory temp;
	OperatorTestDatabase db(2);
	auto &buffer_manager = BufferManager::GetBufferManager(db.Context());
	buffer_manager.SetTemporaryDirectory(temp.path);
	buffer_manager.SetMemoryLimit(48 * 1024 * 1024);
	auto build = BuildRows(600000);
	auto probe = ProbeRows(200000, 600000);
	CheckLargeJoin(db.Context(), JoinType::INNER, probe, build);
	CheckLargeJoin(db.Context(), JoinType::FULL, probe, build);
}

} // namespace vellum
