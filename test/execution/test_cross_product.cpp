#include "join_test_helpers.hpp"
#include "vellum/execution/operator/join/physical_cross_product.hpp"
#include "vellum/execution/operator/join/physical_positional_join.hpp"

namespace vellum {

using namespace operator_test;
using namespace join_test;

namespace {

//! Hands out the plan built through ResolveAndPlan and Make.
struct HandPlanGenerator : public PhysicalPlanGenerator {
	using PhysicalPlanGenerator::PhysicalPlanGenerator;
	unique_ptr<PhysicalPlan> Take() { return std::move(physical_plan); }
};

//! Runs a join without condition of two row scans, planned by hand (there is no logical
//! operator for them yet). Rows in result order.
template <class OP>
vector<std::string> RunJoin(ClientContext &context, vector<Row> left, vector<Row> right, idx_t left_chunk_size,
                            idx_t right_chunk_size) {
	vector<LogicalType> left_types = {LogicalType::INTEGER};
	vector<LogicalType> right_types = {LogicalType::BIGINT, LogicalType::VARCHAR};
	auto prepared = make_shared_ptr<PreparedStatementData>(StatementType::SELECT_STATEMENT);
	prepared->parsed_statement = make_uniq<SelectStatement>();
	HandPlanGenerator generator(context);
	auto &left_plan = generator.ResolveAndPlan(RowsGet(1, left_types, std::move(left), left_chunk_size));
	auto &right_plan = generator.ResolveAndPlan(RowsGet(2, right_types, std::move(right), right_chunk_size));
	auto types = left_types;
	types.insert(types.end(), right_types.begin(), right_types.end());
	auto &cross = generator.Make<OP>(types, left_plan, right_plan, 100);
	generator.GetPhysicalPlan().SetRoot(cross);
	prepared->physical_plan = generator.Take();
	prepared->types = types;
	prepared->names = {"a", "b", "c"};
	auto result = Execute(context, prepared);
	if (result->HasError()) {
		ADD_FAILURE() << result->GetError();
		return {};
	}
	vector<std::string> texts;
	while (true) {
		auto chunk = result->Fetch();
		if (!chunk || chunk->RowCount() == 0) {
			break;
		}
		for (idx_t row = 0; row < chunk->RowCount(); row++) {
			Row values;
			for (idx_t col = 0; col < chunk->ColumnCount(); col++) {
				values.push_back(chunk->GetValue(col, row));
			}
			texts.push_back(RowText(values));
		}
	}
	return texts;
}

vector<Row> LeftInts(idx_t count) {
	vector<Row> rows;
	for (idx_t i = 0; i < count; i++) {
		rows.push_back({Value::INTEGER(static_cast<int32_t>(i))});
	}
	return rows;
}

vector<Row> RightPairs(idx_t count) {
	vector<Row> rows;
	for (idx_t i = 0; i < count; i++) {
		rows.push_back({Value::BIGINT(static_cast<int64_t>(i) * 10), Value("r" + std::to_string(i))});
	}
	return rows;
}

} // namespace

TEST(CrossProductTest, EveryPairingOnce) {
	OperatorTestDatabase db(4);
	struct Case {
		idx_t left_rows;
		idx_t right_rows;
		idx_t left_chunk;
		idx_t right_chunk;
	};
	// small left chunks walk the left side, large ones hold it whole; empty sides give nothing
	vector<Case> cases = {{3, 5000, 3, 2048}, {5000, 3, 2048, 3}, {700, 900, 100, 333},
	                      {0, 10, 2048, 2048}, {10, 0, 2048, 2048}};
	for (auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.left_rows) + "x" + std::to_string(c.right_rows));
		auto left = LeftInts(c.left_rows);
		auto right = RightPairs(c.right_rows);
		vector<std::string> expected;
		for (auto &l : left) {
			for (auto &r : right) {
				expected.push_back(RowText(Concat(l, r)));
			}
		}
		std::sort(expected.begin(), expected.end());
		auto actual = RunJoin<PhysicalCrossProduct>(db.Context(), left, right, c.left_chunk, c.right_chunk);
		std::sort(actual.begin(), actual.end());
		ASSERT_EQ(actual.size(), expected.size());
		EXPECT_EQ(actual, expected);
	}
}

TEST(CrossProductTest, ExecutorBlocksHoldTheLargerChunkWhole) {
	OperatorTestDatabase db(1);
	ColumnDataCollection rhs(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	DataChunk right;
	right.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	for (idx_t i = 0; i < 3; i++) {
		right.SetValue(0, i, Value::BIGINT(static_cast<int64_t>(i)));
	}
	right.SetRowCount(3);
	rhs.Append(right);

	DataChunk left;
	left.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	for (idx_t i = 0; i < 2048; i++) {
		left.SetValue(0, i, Value::INTEGER(static_cast<int32_t>(i)));
	}
	left.SetRowCount(2048);
	DataChunk output;
	output.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::BIGINT});

	CrossProductExecutor executor(rhs);
	for (idx_t block = 0; block < 3; block++) {
		output.Reset();
		ASSERT_EQ(executor.Execute(left, output), OperatorResultType::HAVE_MORE_OUTPUT);
		EXPECT_FALSE(executor.ScanLHS());
		EXPECT_EQ(output.RowCount(), 2048u);
		EXPECT_EQ(output.GetValue(1, 100), Value::BIGINT(static_cast<int64_t>(block)));
	}
	output.Reset();
	EXPECT_EQ(executor.Execute(left, output), OperatorResultType::NEED_MORE_INPUT);

	ColumnDataCollection empty(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	CrossProductExecutor empty_executor(empty);
	EXPECT_EQ(empty_executor.Execute(left, output), OperatorResultType::FINISHED);
}

TEST(PositionalJoinTest, PairsRowsByPositionAndPadsTheShorterSide) {
	OperatorTestDatabase db(4);
	struct Case {
		idx_t left_rows;
		idx_t right_rows;
		idx_t left_chunk;
		idx_t right_chunk;
	};
	// chunk sizes that do not line up pair row n with row n across chunk boundaries
	vector<Case> cases = {{5, 3, 2048, 2048}, {3, 5, 2048, 2048}, {10, 0, 4, 4},     {0, 10, 4, 4},
	                      {5000, 4000, 700, 300}, {3000, 6000, 1000, 2048}, {0, 0, 2048, 2048}};
	for (auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.left_rows) + "/" + std::to_string(c.right_rows));
		auto left = LeftInts(c.left_rows);
		auto right = RightPairs(c.right_rows);
		vector<std::string> expected;
		for (idx_t i = 0; i < std::max(c.left_rows, c.right_rows); i++) {
			auto l = i < c.left_rows ? left[i] : Nulls({LogicalType::INTEGER});
			auto r = i < c.right_rows ? right[i] : Nulls({LogicalType::BIGINT, LogicalType::VARCHAR});
			expected.push_back(RowText(Concat(l, r)));
		}
		auto actual = RunJoin<PhysicalPositionalJoin>(db.Context(), left, right, c.left_chunk, c.right_chunk);
		ASSERT_EQ(actual.size(), expected.size());
		EXPECT_EQ(actual, expected);
	}
}

} // namespace vellum
