#include "../helpers/error_capture.hpp"
#include "operator_test_helpers.hpp"
#include "vellum/execution/caching_physical_operator.hpp"
#include "vellum/execution/operator/filter/physical_filter.hpp"
#include "vellum/execution/operator/projection/physical_projection.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

namespace vellum {

using namespace operator_test;
using namespace planner_test;

namespace {

//! A BIGINT chunk 0 .. count - 1.
void FillNumbers(DataChunk &chunk, idx_t count) {
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	for (idx_t i = 0; i < count; i++) {
		FlatVector::GetData<int64_t>(chunk.columns[0])[i] = static_cast<int64_t>(i);
	}
	chunk.SetRowCount(count);
}

unique_ptr<Expression> Ref(idx_t index, LogicalType type = LogicalType::BIGINT) {
	return make_uniq<BoundReferenceExpression>(std::move(type), index);
}

unique_ptr<Expression> Big(int64_t value) {
	return make_uniq<BoundConstantExpression>(Value::BIGINT(value));
}

//! Runs one operator over one chunk outside any pipeline (so it never caches).
struct SingleOperatorRun {
	explicit SingleOperatorRun(ClientContext &context)
	    : thread(context), execution(context, thread, nullptr), plan(Allocator::DefaultAllocator()) {}

	OperatorResultType Run(PhysicalOperator &op, DataChunk &input, DataChunk &output) {
		if (!state) {
			state = op.GetOperatorState(execution);
			global_state = op.GetGlobalOperatorState(execution.client);
		}
		output.Initialize(Allocator::DefaultAllocator(), op.types);
		return op.Execute(execution, input, output, *global_state, *state);
	}

	ThreadContext thread;
	ExecutionContext execution;
	PhysicalPlan plan;
	unique_ptr<OperatorState> state;
	unique_ptr<GlobalOperatorState> global_state;
};

TEST(PhysicalFilter, PassesAllByReferenceAndOthersAsSelection) {
	OperatorTestDatabase db(1);
	struct FilterCase {
		const char *name;
		int64_t below;
		idx_t expected_rows;
		bool by_reference;
	};
	const FilterCase cases[] = {
	    {"every row", 5000, 2048, true},
	    {"no row", -1, 0, false},
	    {"some rows", 100, 100, false},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		SingleOperatorRun run(db.Context());
		vector<unique_ptr<Expression>> predicates;
		predicates.push_back(Compare(ExpressionType::COMPARE_LESSTHAN, Ref(0), Big(entry.below)));
		auto &filter = run.plan.Make<PhysicalFilter>(vector<LogicalType> {LogicalType::BIGINT}, std::move(predicates),
		                                             idx_t(10));
		DataChunk input;
		FillNumbers(input, 2048);
		DataChunk output;
		EXPECT_EQ(run.Run(filter, input, output), OperatorResultType::NEED_MORE_INPUT);
		ASSERT_EQ(output.RowCount(), entry.expected_rows);
		if (entry.by_reference) {
			EXPECT_EQ(output.columns[0].GetVectorType(), VectorType::FLAT_VECTOR);
			EXPECT_EQ(FlatVector::GetData<int64_t>(output.columns[0]), FlatVector::GetData<int64_t>(input.columns[0]));
		}
		for (idx_t row = 0; row < output.RowCount(); row++) {
			EXPECT_EQ(output.GetValue(0, row).GetValue<int64_t>(), static_cast<int64_t>(row));
		}
	}
}

TEST(PhysicalFilter, SeveralPredicatesActAsTheirConjunction) {
	OperatorTestDatabase db(1);
	SingleOperatorRun run(db.Context());
	vector<unique_ptr<Expression>> predicates;
	predicates.push_back(Compare(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Ref(0), Big(10)));
	predicates.push_back(Compare(ExpressionType::COMPARE_LESSTHAN, Ref(0), Big(20)));
	auto &filter = run.plan
	                   .Make<PhysicalFilter>(vector<LogicalType> {LogicalType::BIGINT}, std::move(predicates), idx_t(7))
	                   .Cast<PhysicalFilter>();
	EXPECT_EQ(filter.expression->GetExpressionType(), ExpressionType::CONJUNCTION_AND);
	auto params = filter.ParamsToString();
	ASSERT_EQ(params.size(), 2u);
	EXPECT_EQ(params.begin()->first, "__expression__");
	EXPECT_EQ(params["__expression__"], filter.expression->ToString());
	EXPECT_EQ((params.begin() + 1)->first, "__estimated_cardinality__");
	EXPECT_EQ(params["__estimated_cardinality__"], "7");
	EXPECT_TRUE(filter.ParallelOperator());

	DataChunk input;
	FillNumbers(input, 100);
	DataChunk output;
	run.Run(filter, input, output);
	ASSERT_EQ(output.RowCount(), 10u);
	EXPECT_EQ(output.GetValue(0, 0).GetValue<int64_t>(), 10);
	EXPECT_EQ(output.GetValue(0, 9).GetValue<int64_t>(), 19);
}

TEST(PhysicalProjection, ComputesOneColumnPerExpression) {
	OperatorTestDatabase db(1);
	SingleOperatorRun run(db.Context());
	vector<unique_ptr<Expression>> select_list;
	select_list.push_back(Big(42));
	select_list.push_back(Ref(0));
	auto alias = Ref(0);
	alias->alias = "renamed";
	select_list.push_back(std::move(alias));
	auto &projection =
	    run.plan
	        .Make<PhysicalProjection>(vector<LogicalType> {LogicalType::BIGINT, LogicalType::BIGINT, LogicalType::BIGINT},
	                                  std::move(select_list), idx_t(3))
	        .Cast<PhysicalProjection>();
	DataChunk input;
	FillNumbers(input, 1000);
	DataChunk output;
	EXPECT_EQ(run.Run(projection, input, output), OperatorResultType::NEED_MORE_INPUT);
	ASSERT_EQ(output.RowCount(), 1000u);
	EXPECT_EQ(output.GetValue(0, 999).GetValue<int64_t>(), 42);
	EXPECT_EQ(output.GetValue(1, 999).GetValue<int64_t>(), 999);

	auto params = projection.ParamsToString();
	EXPECT_EQ(params["__projections__"], "42\n" + projection.select_list[1]->GetName() + "\nrenamed");
	EXPECT_EQ(params["__estimated_cardinality__"], "3");

	vector<unique_ptr<Expression>> single;
	single.push_back(Big(1));
	auto &one = run.plan.Make<PhysicalProjection>(vector<LogicalType> {LogicalType::BIGINT}, std::move(single), idx_t(0));
	EXPECT_EQ(one.ParamsToString()["__projections__"], "1");
}

//===--------------------------------------------------------------------===//
// Caching of small outputs
//===--------------------------------------------------------------------===//
//! Passes every chunk on, as a caching operator.
class CachingPassThrough : public CachingPhysicalOperator {
public:
	CachingPassThrough(PhysicalPlan &plan, PhysicalOperator &child, vector<LogicalType> types)
	    : CachingPhysicalOperator(plan, PhysicalOperatorType::FILTER, std::move(types), 0) {
		children.push_back(child);
	}

	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override {
		return make_uniq<CachingOperatorState>();
	}
	bool ParallelOperator() const override { return true; }

protected:
	OperatorResultType ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                   GlobalOperatorState &gstate, OperatorState &state) const override {
		chunk.Reference(input);
		return OperatorResultType::NEED_MORE_INPUT;
	}
};

TEST(CachingPhysicalOperator, GathersSmallOutputsIntoFullerChunks) {
	struct CacheCase {
		const char *name;
		idx_t chunks;
		idx_t rows_per_chunk;
		//! The sink requires batch indexes, which forbids caching.
		bool batch_sink;
		idx_t expected_chunks;
	};
	const CacheCase cases[] = {
	    {"flushed at the end", 30, 50, false, 1},
	    {"flushed when full", 40, 50, false, 1},
	    {"flushed when full, rest at the end", 41, 50, false, 2},
	    {"outputs of 64 rows pass", 30, 64, false, 30},
	    {"not for batch sinks", 30, 50, true, 30},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		ParallelTestDatabase database(1);
		ClientContext context(database.db);
		PhysicalPlan plan(Allocator::DefaultAllocator());
		TestSourceOptions source_options;
		source_options.chunk_count = entry.chunks;
		source_options.rows_per_chunk = entry.rows_per_chunk;
		source_options.batch_index = true;
		auto &source = plan.Make<TestSource>(source_options);
		auto &cache = plan.Make<CachingPassThrough>(source, source.types);
		TestSinkOptions sink_options;
		sink_options.batch_index = entry.batch_sink;
		auto &sink = plan.Make<TestSink>(cache, sink_options).Cast<TestSink>();
		Executor executor(context);
		executor.Initialize(sink);
		RunToCompletion(executor);
		auto &state = sink.State();
		EXPECT_EQ(state.rows, entry.chunks * entry.rows_per_chunk);
		EXPECT_EQ(state.chunks, entry.expected_chunks);
		executor.CancelTasks();
	}
}

TEST(CachingPhysicalOperator, NestedListsAreNeverCached) {
	struct TypeCase {
		LogicalType type;
		bool cacheable;
	};
	const TypeCase cases[] = {
	    {LogicalType::LIST(LogicalType::INTEGER), false},
	    {LogicalType::MAP(LogicalType::INTEGER, LogicalType::VARCHAR), false},
	    {LogicalType::ARRAY(LogicalType::INTEGER, 3), false},
	    {LogicalType::STRUCT({{"a", LogicalType::STRUCT({{"m", LogicalType::MAP(LogicalType::INTEGER,
	                                                                               LogicalType::INTEGER)}})}}),
	     false},
	    {LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}}), true},
	    {LogicalType::VARCHAR, true},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.type.ToString());
		EXPECT_EQ(CachingPhysicalOperator::CanCacheType(entry.type), entry.cacheable);
		PhysicalPlan plan(Allocator::DefaultAllocator());
		auto &source = plan.Make<TestSource>(TestSourceOptions());
		auto &cache = plan.Make<CachingPassThrough>(source, vector<LogicalType> {LogicalType::BIGINT, entry.type})
		                  .Cast<CachingPassThrough>();
		EXPECT_EQ(cache.caching_supported, entry.cacheable);
		EXPECT_EQ(cache.RequiresFinalExecute(), entry.cacheable);
	}
}

TEST(CachingPhysicalOperator, FinalExecuteWithoutCacheIsEmpty) {
	OperatorTestDatabase db(1);
	SingleOperatorRun run(db.Context());
	auto &source = run.plan.Make<TestSource>(TestSourceOptions());
	auto &cache = run.plan.Make<CachingPassThrough>(source, source.types);
	auto state = cache.GetOperatorState(run.execution);
	auto global_state = cache.GetGlobalOperatorState(db.Context());
	DataChunk output;
	FillNumbers(output, 5);
	EXPECT_EQ(cache.FinalExecute(run.execution, output, *global_state, *state), OperatorFinalizeResultType::FINISHED);
	EXPECT_EQ(output.RowCount(), 0u);
}

//! Counts the chunks and rows it receives, whatever their vector forms.
class ChunkCountingSink : public PhysicalOperator {
public:
	ChunkCountingSink(PhysicalPlan &plan, PhysicalOperator &child, bool batch_index)
	    : PhysicalOperator(plan, PhysicalOperatorType::UNGROUPED_AGGREGATE, child.types, 1), batch_index(batch_index) {
		children.push_back(child);
	}

	bool batch_index;
	mutable std::atomic<idx_t> chunks {0};
	mutable std::atomic<idx_t> rows {0};

	bool IsSink() const override { return true; }
	bool IsSource() const override { return true; }
	bool ParallelSink() const override { return true; }
	OperatorPartitionInfo RequiredPartitionInfo() const override {
		return batch_index ? OperatorPartitionInfo::BatchIndex() : OperatorPartitionInfo::NoPartitionInfo();
	}
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override {
		chunks++;
		rows += chunk.RowCount();
		return SinkResultType::NEED_MORE_INPUT;
	}
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override {
		return SourceResultType::FINISHED;
	}
};

TEST(PhysicalFilter, SelectiveFilterHandsOnFullChunks) {
	// 5 of every 1000 rows pass; with caching the sink sees one chunk of 1985 rows, then the rest.
	// A sink that needs batch indexes forbids caching.
	struct SinkCase {
		bool batch_sink;
		idx_t expected_chunks;
	};
	for (auto &entry : {SinkCase {false, 2}, SinkCase {true, 400}}) {
		SCOPED_TRACE(entry.batch_sink);
		OperatorTestDatabase db(1);
		NumbersOptions options;
		options.rows = 400000;
		options.chunk_size = 1000;
		options.columns = {0, 4};
		auto filter = make_uniq<LogicalFilter>(
		    Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(1, 1, LogicalType::BIGINT), Big(5)));
		filter->AddChild(NumbersGet(options));
		PhysicalPlanGenerator generator(db.Context());
		auto plan = generator.Plan(std::move(filter));
		ASSERT_EQ(plan->Root().type, PhysicalOperatorType::FILTER);
		auto &sink = plan->Make<ChunkCountingSink>(plan->Root(), entry.batch_sink).Cast<ChunkCountingSink>();
		Executor executor(db.Context());
		executor.Initialize(sink);
		RunToCompletion(executor);
		EXPECT_EQ(sink.rows, 2000u);
		EXPECT_EQ(sink.chunks, entry.expected_chunks);
		executor.CancelTasks();
	}
}

//===--------------------------------------------------------------------===//
// Planning
//===--------------------------------------------------------------------===//
TEST(PlanProjectionAndFilter, IdentityProjectionsAreDropped) {
	OperatorTestDatabase db(2);
	struct ProjectionCase {
		const char *name;
		vector<idx_t> columns;
		bool planned;
	};
	const ProjectionCase cases[] = {
	    {"all columns in order", {0, 1}, false},
	    {"reordered", {1, 0}, true},
	    {"one column dropped", {0}, true},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		NumbersOptions options;
		options.columns = {0, 1};
		vector<unique_ptr<Expression>> select_list;
		for (auto column : entry.columns) {
			select_list.push_back(ColumnRef(1, column, LogicalType::BIGINT));
		}
		auto projection = make_uniq<LogicalProjection>(2, std::move(select_list));
		projection->AddChild(NumbersGet(options));
		PhysicalPlanGenerator generator(db.Context());
		auto plan = generator.Plan(std::move(projection));
		EXPECT_EQ(plan->Root().type,
		          entry.planned ? PhysicalOperatorType::PROJECTION : PhysicalOperatorType::TABLE_SCAN);
	}
}

TEST(PlanProjectionAndFilter, FilterProjectionMapSelectsColumns) {
	OperatorTestDatabase db(4);
	NumbersOptions options;
	options.rows = 3000;
	options.columns = {0, 1};
	auto filter = make_uniq<LogicalFilter>(
	    Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(1, 0, LogicalType::BIGINT), Big(3)));
	filter->projection_map = {1};
	filter->AddChild(NumbersGet(options));
	auto run = RunPlan(db.Context(), std::move(filter));
	auto &root = run.prepared->physical_plan->Root();
	ASSERT_EQ(root.type, PhysicalOperatorType::PROJECTION);
	EXPECT_EQ(root.children[0].get().type, PhysicalOperatorType::FILTER);
	EXPECT_EQ(IntegerColumn(run.Materialized()), (vector<int64_t> {0, 2, 4}));

	// without conjuncts only the projection is planned
	auto empty = make_uniq<LogicalFilter>();
	empty->projection_map = {1};
	empty->AddChild(NumbersGet(options));
	auto only_projection = RunPlan(db.Context(), std::move(empty));
	auto &projection = only_projection.prepared->physical_plan->Root();
	ASSERT_EQ(projection.type, PhysicalOperatorType::PROJECTION);
	EXPECT_EQ(projection.children[0].get().type, PhysicalOperatorType::TABLE_SCAN);
	auto values = IntegerColumn(only_projection.Materialized());
	ASSERT_EQ(values.size(), 3000u);
	EXPECT_EQ(values[2999], 5998);
}

TEST(PlanProjectionAndFilter, ExpressionErrorsEndTheQuery) {
	OperatorTestDatabase db(4);
	vector<unique_ptr<Expression>> select_list;
	// every text fails the cast; with four threads any chunk may fail first
	select_list.push_back(
	    BoundCastExpression::AddCastToType(db.Context(), ColumnRef(1, 0, LogicalType::VARCHAR), LogicalType::INTEGER));
	NumbersOptions options;
	options.columns = {2};
	auto projection = make_uniq<LogicalProjection>(2, std::move(select_list));
	projection->AddChild(NumbersGet(options));
	auto run = RunPlan(db.Context(), std::move(projection));
	ASSERT_TRUE(run.result->HasError());
	EXPECT_EQ(run.result->GetErrorType(), ExceptionType::CONVERSION);
	EXPECT_NE(run.result->GetError().find("Could not convert string 'v"), std::string::npos)
	    << run.result->GetError();
	EXPECT_NE(run.result->GetError().find("' to INT32"), std::string::npos) << run.result->GetError();
}

} // namespace

} // namespace vellum
