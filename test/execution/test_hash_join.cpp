#include "join_test_helpers.hpp"
#include "vellum/execution/operator/join/physical_comparison_join.hpp"
#include "vellum/execution/operator/join/physical_hash_join.hpp"

namespace vellum {

using namespace operator_test;
using namespace join_test;

namespace {

const vector<JoinType> ALL_JOIN_TYPES = {JoinType::INNER, JoinType::LEFT,       JoinType::RIGHT,
                                         JoinType::FULL,  JoinType::SEMI,       JoinType::ANTI,
                                         JoinType::MARK,  JoinType::RIGHT_SEMI, JoinType::RIGHT_ANTI};

//! Left rows (key INTEGER, label VARCHAR): keys 0..count-1 mod `modulo`, every seventh NULL.
vector<Row> LeftRows(idx_t count, int32_t modulo) {
	vector<Row> rows;
	for (idx_t i = 0; i < count; i++) {
		auto key = i % 7 == 3 ? Value(LogicalType::INTEGER) : Value::INTEGER(static_cast<int32_t>(i) % modulo);
		rows.push_back({key, Value("l" + std::to_string(i))});
	}
	return rows;
}

//! Right rows (payload BIGINT, key INTEGER, text VARCHAR).
vector<Row> RightRows(idx_t count, int32_t modulo, bool with_nulls) {
	vector<Row> rows;
	for (idx_t i = 0; i < count; i++) {
		auto key = with_nulls && i % 11 == 5 ? Value(LogicalType::INTEGER)
		                                     : Value::INTEGER(static_cast<int32_t>(i * 3) % modulo);
		rows.push_back({Value::BIGINT(static_cast<int64_t>(i)), key, Value("a fairly long string r" + std::to_string(i))});
	}
	return rows;
}

const vector<LogicalType> LEFT_TYPES = {LogicalType::INTEGER, LogicalType::VARCHAR};
const vector<LogicalType> RIGHT_TYPES = {LogicalType::BIGINT, LogicalType::INTEGER, LogicalType::VARCHAR};

void CheckJoin(ClientContext &context, JoinType type, const vector<Row> &left, const vector<Row> &right,
               const vector<KeyPair> &keys, idx_t chunk_size = DEFAULT_VECTOR_CAPACITY) {
	SCOPED_TRACE(EnumUtil::ToChars(type));
	auto expected = ReferenceJoin(type, LEFT_TYPES, left, RIGHT_TYPES, right, keys);
	auto run = RunPlan(context, MakeJoin(type, LEFT_TYPES, left, RIGHT_TYPES, right, keys, chunk_size));
	ASSERT_FALSE(run.result->HasError()) << run.result->GetError();
	auto actual = ResultRows(*run.result);
	ASSERT_EQ(actual.size(), expected.size());
	EXPECT_EQ(actual, expected);
}

} // namespace

TEST(HashJoinTest, EveryJoinTypeWithDuplicatesAndNulls) {
	OperatorTestDatabase db(4);
	auto left = LeftRows(300, 40);
	auto right = RightRows(200, 60, true);
	for (auto type : ALL_JOIN_TYPES) {
		CheckJoin(db.Context(), type, left, right, {{0, 1}}, 64);
	}
}

TEST(HashJoinTest, EveryJoinTypeWithoutChains) {
	// unique build keys: every chain holds one row
	OperatorTestDatabase db(4);
	vector<Row> right;
	for (int32_t i = 0; i < 500; i++) {
		right.push_back({Value::BIGINT(i * 10), Value::INTEGER(i * 2), Value("r" + std::to_string(i))});
	}
	auto left = LeftRows(700, 1000);
	for (auto type : ALL_JOIN_TYPES) {
		CheckJoin(db.Context(), type, left, right, {{0, 1}});
	}
	CheckJoin(db.Context(), JoinType::SINGLE, left, right, {{0, 1}});
}

TEST(HashJoinTest, EmptyBuildSide) {
	OperatorTestDatabase db(4);
	auto left = LeftRows(100, 10);
	for (auto type : ALL_JOIN_TYPES) {
		CheckJoin(db.Context(), type, left, {}, {{0, 1}});
	}
}

TEST(HashJoinTest, BuildSideOfOnlyNullKeys) {
	// INNER drops every build row: MARK must give NULL instead of false
	OperatorTestDatabase db(4);
	auto left = LeftRows(50, 10);
	vector<Row> right;
	for (int64_t i = 0; i < 20; i++) {
		right.push_back({Value::BIGINT(i), Value(LogicalType::INTEGER), Value("x")});
	}
	for (auto type : ALL_JOIN_TYPES) {
		CheckJoin(db.Context(), type, left, right, {{0, 1}});
	}
}

TEST(HashJoinTest, MultipleKeyColumnsAndNotDistinctFrom) {
	OperatorTestDatabase db(4);
	// left: (key, label) joined on key = right.key AND label IS NOT DISTINCT FROM right.text
	vector<Row> left;
	vector<Row> right;
	for (int32_t i = 0; i < 400; i++) {
		auto label = i % 9 == 0 ? Value(LogicalType::VARCHAR) : Value("t" + std::to_string(i % 13));
		left.push_back({Value::INTEGER(i % 50), label});
	}
	for (int32_t i = 0; i < 300; i++) {
		auto text = i % 10 == 0 ? Value(LogicalType::VARCHAR) : Value("t" + std::to_string(i % 13));
		right.push_back({Value::BIGINT(i), Value::INTEGER(i % 50), text});
	}
	vector<KeyPair> keys = {{0, 1}, {1, 2, ExpressionType::COMPARE_NOT_DISTINCT_FROM}};
	for (auto type : ALL_JOIN_TYPES) {
		CheckJoin(db.Context(), type, left, right, keys, 100);
	}
}

TEST(HashJoinTest, EqualityWithAnotherCondition) {
	// key = right.key AND left.key < right.payload: the chain walk tests the second condition
	OperatorTestDatabase db(4);
	vector<Row> left;
	for (int32_t i = 0; i < 300; i++) {
		left.push_back({i % 8 == 0 ? Value(LogicalType::INTEGER) : Value::INTEGER(i % 30), Value("l")});
	}
	vector<LogicalType> right_types = {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::VARCHAR};
	vector<Row> right;
	for (int32_t i = 0; i < 200; i++) {
		auto bound = i % 9 == 0 ? Value(LogicalType::INTEGER) : Value::INTEGER(i % 40);
		right.push_back({bound, Value::INTEGER(i % 30), Value("r" + std::to_string(i))});
	}
	vector<KeyPair> keys = {{0, 0, ExpressionType::COMPARE_LESSTHAN}, {0, 1}};
	for (auto type : ALL_JOIN_TYPES) {
		SCOPED_TRACE(EnumUtil::ToChars(type));
		auto expected = ReferenceJoin(type, LEFT_TYPES, left, right_types, right, keys);
		auto run = RunPlan(db.Context(), MakeJoin(type, LEFT_TYPES, left, right_types, right, keys, 50));
		ASSERT_FALSE(run.result->HasError()) << run.result->GetError();
		EXPECT_EQ(ResultRows(*run.result), expected);
	}
}

TEST(HashJoinTest, OneKeyWithManyMatchesSpansSeveralChunks) {
	// 3 probe rows each matching 5000 build rows: results of at most 2048 rows per call
	OperatorTestDatabase db(4);
	vector<Row> left = {{Value::INTEGER(7), Value("a")}, {Value::INTEGER(7), Value("b")},
	                    {Value::INTEGER(8), Value("c")}};
	vector<Row> right;
	for (int64_t i = 0; i < 5000; i++) {
		right.push_back({Value::BIGINT(i), Value::INTEGER(7), Value("r")});
	}
	right.push_back({Value::BIGINT(-1), Value::INTEGER(8), Value("s")});
	for (auto type : {JoinType::INNER, JoinType::LEFT, JoinType::RIGHT_SEMI, JoinType::SEMI}) {
		CheckJoin(db.Context(), type, left, right, {{0, 1}});
	}
}

TEST(HashJoinTest, ParallelBuildOfALargeTable) {
	// more than a million build rows fill the pointer table by parallel tasks
	OperatorTestDatabase db(8);
	NumbersOptions build_options;
	build_options.rows = 1200000;
	build_options.table_index = 2;
	build_options.columns = {0, 4};
	NumbersOptions probe_options;
	probe_options.rows = 300000;
	probe_options.table_index = 1;
	probe_options.columns = {0, 1};
	for (auto type : {JoinType::INNER, JoinType::RIGHT_ANTI}) {
		SCOPED_TRACE(EnumUtil::ToChars(type));
		auto join = make_uniq<LogicalComparisonJoin>(type);
		// probe.twice = build.i: every probe row below 600000 finds exactly one build row
		join->conditions.emplace_back(planner_test::ColumnRef(1, 1, LogicalType::BIGINT),
		                              planner_test::ColumnRef(2, 0, LogicalType::BIGINT),
		                              ExpressionType::COMPARE_EQUAL);
		join->children.push_back(NumbersGet(probe_options));
		join->children.push_back(NumbersGet(build_options));
		join->SetEstimatedCardinality(300000);
		auto run = RunPlan(db.Context(), std::move(join));
		ASSERT_FALSE(run.result->HasError()) << run.result->GetError();
		auto &result = run.Materialized();
		if (type == JoinType::INNER) {
			ASSERT_EQ(result.RowCount(), 300000u);
			int64_t sum = 0;
			for (idx_t row = 0; row < result.RowCount(); row++) {
				auto twice = result.GetValue(1, row).GetValue<int64_t>();
				EXPECT_EQ(result.GetValue(2, row).GetValue<int64_t>(), twice);
				EXPECT_EQ(result.GetValue(3, row).GetValue<int64_t>(), twice % 1000);
				sum += result.GetValue(0, row).GetValue<int64_t>();
			}
			EXPECT_EQ(sum, int64_t(300000) * 299999 / 2);
		} else {
			// build rows i not equal to any 2 * probe row: the odd ones below 600000 and all above
			EXPECT_EQ(result.RowCount(), 1200000u - 300000u);
		}
	}
}

TEST(HashJoinTest, InnerJoinOnASmallIntegerKeyRange) {
	// unique integer build keys in a small range take the directly indexed table; duplicates
	// fall back to the pointer table; both must give the same rows
	OperatorTestDatabase db(4);
	vector<Row> left;
	for (int32_t i = -10; i < 5010; i++) {
		auto key = i % 97 == 0 ? Value(LogicalType::INTEGER) : Value::INTEGER(i);
		left.push_back({key, Value("l" + std::to_string(i))});
	}
	vector<Row> dense;
	for (int32_t i = 0; i < 5000; i++) {
		auto text = i % 13 == 0 ? Value(LogicalType::VARCHAR) : Value("r" + std::to_string(i));
		dense.push_back({Value::BIGINT(i), Value::INTEGER(4999 - i), text});
	}
	CheckJoin(db.Context(), JoinType::INNER, left, dense, {{0, 1}});
	auto with_duplicate = dense;
	with_duplicate.push_back({Value::BIGINT(-1), Value::INTEGER(17), Value("again")});
	CheckJoin(db.Context(), JoinType::INNER, left, with_duplicate, {{0, 1}});
	vector<Row> sparse = {{Value::BIGINT(1), Value::INTEGER(5), Value("a")},
	                      {Value::BIGINT(2), Value::INTEGER(7), Value("b")},
	                      {Value::BIGINT(3), Value::INTEGER(1000000), Value("c")}};
	CheckJoin(db.Context(), JoinType::INNER, left, sparse, {{0, 1}});
}

TEST(HashJoinTest, SingleJoinRaisesOnASecondMatch) {
	OperatorTestDatabase db(2);
	vector<Row> left = {{Value::INTEGER(1), Value("a")}, {Value::INTEGER(2), Value("b")}};
	vector<Row> right = {{Value::BIGINT(10), Value::INTEGER(1), Value("x")},
	                     {Value::BIGINT(11), Value::INTEGER(2), Value("y")},
	                     {Value::BIGINT(12), Value::INTEGER(2), Value("z")}};
	auto run = RunPlan(db.Context(), MakeJoin(JoinType::SINGLE, LEFT_TYPES, left, RIGHT_TYPES, right, {{0, 1}}));
	ASSERT_TRUE(run.result->HasError());
	EXPECT_NE(run.result->GetError().find("More than one row returned by a subquery used as an expression"),
	          std::string::npos);

	db.Context().config.set_variables["scalar_subquery_error_on_multiple_rows"] = Value::BOOLEAN(false);
	auto relaxed = RunPlan(db.Context(), MakeJoin(JoinType::SINGLE, LEFT_TYPES, left, RIGHT_TYPES, right, {{0, 1}}));
	ASSERT_FALSE(relaxed.result->HasError()) << relaxed.result->GetError();
	EXPECT_EQ(ResultRows(*relaxed.result).size(), 2u);
}

TEST(HashJoinTest, ConditionOrderAndPlanEntries) {
	auto make = [](ExpressionType type) {
		return JoinCondition(planner_test::ColumnRef(1, 0), planner_test::ColumnRef(2, 0), type);
	};
	vector<JoinCondition> conditions;
	conditions.push_back(make(ExpressionType::COMPARE_LESSTHAN));
	conditions.push_back(make(ExpressionType::COMPARE_EQUAL));
	conditions.push_back(make(ExpressionType::COMPARE_NOT_DISTINCT_FROM));
	PhysicalComparisonJoin::ReorderConditions(conditions);
	EXPECT_EQ(conditions[0].comparison, ExpressionType::COMPARE_EQUAL);
	EXPECT_EQ(conditions[1].comparison, ExpressionType::COMPARE_NOT_DISTINCT_FROM);
	EXPECT_EQ(conditions[2].comparison, ExpressionType::COMPARE_LESSTHAN);

	EXPECT_TRUE(PhysicalJoin::EmptyResultIfRHSIsEmpty(JoinType::INNER));
	EXPECT_TRUE(PhysicalJoin::EmptyResultIfRHSIsEmpty(JoinType::RIGHT_ANTI));
	EXPECT_FALSE(PhysicalJoin::EmptyResultIfRHSIsEmpty(JoinType::ANTI));
	EXPECT_FALSE(PhysicalJoin::EmptyResultIfRHSIsEmpty(JoinType::MARK));
	EXPECT_FALSE(PhysicalJoin::EmptyResultIfRHSIsEmpty(JoinType::INVALID));
}

TEST(HashJoinTest, JoinWithoutEqualityRunsAsNestedLoop) {
	// no equality: the nested-loop join takes one range condition, the block-wise join the
	// semi and anti joins with two; chunks of 100 rows make several build chunks per probe chunk
	OperatorTestDatabase db(2);
	auto left = LeftRows(300, 40);
	auto right = RightRows(250, 40, true);
	for (auto type : {JoinType::INNER, JoinType::LEFT, JoinType::RIGHT, JoinType::FULL, JoinType::SEMI,
	                  JoinType::ANTI, JoinType::MARK}) {
		CheckJoin(db.Context(), type, left, right, {{0, 1, ExpressionType::COMPARE_LESSTHAN}}, 100);
	}
	for (auto type : {JoinType::INNER, JoinType::SEMI, JoinType::ANTI}) {
		CheckJoin(db.Context(), type, left, right,
		          {{0, 1, ExpressionType::COMPARE_LESSTHAN}, {0, 1, ExpressionType::COMPARE_LESSTHAN}}, 100);
	}
}

} // namespace vellum

namespace vellum {

TEST(HashJoinTest, BuildKeysAreStoredOnce) {
	// the build column that is the key is output from the key column; the others are payload
	OperatorTestDatabase db(2);
	vector<Row> left = {{Value::INTEGER(1), Value("a")}, {Value::INTEGER(2), Value("b")}};
	vector<Row> right = {{Value::BIGINT(10), Value::INTEGER(1), Value("x")},
	                     {Value::BIGINT(11), Value::INTEGER(3), Value("y")}};
	for (auto type : {JoinType::INNER, JoinType::FULL}) {
		SCOPED_TRACE(EnumUtil::ToChars(type));
		auto join = MakeJoin(type, LEFT_TYPES, left, RIGHT_TYPES, right, {{0, 1}});
		join->right_projection_map = {2, 1, 0};
		auto prepared = Prepare(db.Context(), std::move(join));
		optional_ptr<PhysicalHashJoin> hash_join;
		for (auto &op : prepared->physical_plan->Operators()) {
			if (op.get().type == PhysicalOperatorType::HASH_JOIN) {
				hash_join = &op.get().Cast<PhysicalHashJoin>();
			}
		}
		ASSERT_TRUE(hash_join);
		EXPECT_EQ(hash_join->build_payload_columns.column_indexes, (vector<idx_t> {2, 0}));
		EXPECT_EQ(hash_join->build_output_columns.column_indexes, (vector<idx_t> {1, 0, 2}));
		auto result = Execute(db.Context(), prepared);
		ASSERT_FALSE(result->HasError()) << result->GetError();
		auto rows = ResultRows(*result);
		if (type == JoinType::INNER) {
			EXPECT_EQ(rows, (vector<std::string> {"1|a|x|1|10|"}));
		} else {
			EXPECT_EQ(rows, (vector<std::string> {"1|a|x|1|10|", "2|b|NULL|NULL|NULL|", "NULL|NULL|y|3|11|"}));
		}
	}
}

} // namespace vellum
