#include "parallel_test_operators.hpp"
#include "../helpers/error_capture.hpp"
#include "vellum/common/arena_linked_list.hpp"
#include "vellum/common/enums/physical_operator_type.hpp"
#include "vellum/execution/physical_plan.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

//! A plain operator with a settable cardinality and type; records its destruction.
class RecordingOperator : public PhysicalOperator {
public:
	RecordingOperator(PhysicalPlan &plan, std::string name, vector<std::string> &destroyed,
	                  idx_t estimated_cardinality = 0, PhysicalOperatorType type = PhysicalOperatorType::PROJECTION)
	    : PhysicalOperator(plan, type, {LogicalType(LogicalTypeId::BIGINT)}, estimated_cardinality), name(name),
	      destroyed(destroyed) {}
	~RecordingOperator() override { destroyed.push_back(name); }
	std::string name;
	vector<std::string> &destroyed;
};

class RecordingSink : public RecordingOperator {
public:
	using RecordingOperator::RecordingOperator;
	bool IsSink() const override { return true; }
};

} // namespace

TEST(ArenaLinkedList, AppendsIndexesAndIteratesInOrder) {
	ArenaAllocator arena(Allocator::DefaultAllocator());
	ArenaLinkedList<idx_t> list(arena);
	EXPECT_TRUE(list.empty());
	EXPECT_EQ(list.size(), 0u);
	EXPECT_EQ(list.begin(), list.end());
	EXPECT_EQ(ErrorMessage([&]() { list[0]; }), "index out of bounds in ArenaLinkedList");

	for (idx_t i = 0; i < 1000; i++) {
		if (i % 2 == 0) {
			list.push_back(i);
		} else {
			list.emplace_back(i);
		}
	}
	EXPECT_EQ(list.size(), 1000u);
	EXPECT_EQ(list[0], 0u);
	EXPECT_EQ(list[999], 999u);
	idx_t expected = 0;
	for (auto value : list) {
		EXPECT_EQ(value, expected++);
	}
	EXPECT_EQ(ErrorMessage([&]() { list[1000]; }), "index out of bounds in ArenaLinkedList");
}

TEST(PhysicalPlan, DestroysEveryOperatorInCreationOrderReachableOrNot) {
	vector<std::string> destroyed;
	{
		PhysicalPlan plan(Allocator::DefaultAllocator());
		EXPECT_EQ(ErrorMessage([&]() { plan.Root(); }),
		          "Attempting to dereference an optional pointer that is not set");
		auto &scan = plan.Make<RecordingOperator>("scan", destroyed);
		// Made and then bypassed, as a folded constant list would be: still owned by the plan.
		plan.Make<RecordingOperator>("folded", destroyed);
		auto &projection = plan.Make<RecordingOperator>("projection", destroyed);
		projection.children.push_back(scan);
		plan.SetRoot(projection);
		EXPECT_EQ(&plan.Root(), &projection);
		EXPECT_EQ(plan.Operators().size(), 3u);
		EXPECT_EQ(projection.GetChildren().size(), 1u);
		EXPECT_EQ(&projection.GetChildren()[0].get(), &scan);
	}
	EXPECT_EQ(destroyed, (vector<std::string>{"scan", "folded", "projection"}));
}

TEST(PhysicalOperator, EstimatedThreadCountFromLeafCardinalities) {
	vector<std::string> destroyed;
	PhysicalPlan plan(Allocator::DefaultAllocator());
	struct Case {
		idx_t cardinality;
		idx_t threads;
	};
	for (auto &row : vector<Case>{{0, 1}, {245759, 1}, {245760, 1}, {491520, 2}, {2457600, 10}}) {
		SCOPED_TRACE(row.cardinality);
		auto &leaf = plan.Make<RecordingOperator>("leaf", destroyed, row.cardinality);
		EXPECT_EQ(leaf.EstimatedThreadCount(), row.threads);
	}

	auto &left = plan.Make<RecordingOperator>("left", destroyed, 4 * 245760);
	auto &right = plan.Make<RecordingOperator>("right", destroyed, 4 * 245760);
	auto &union_op = plan.Make<RecordingOperator>("union", destroyed, 0, PhysicalOperatorType::UNION);
	union_op.children.push_back(left);
	union_op.children.push_back(right);
	EXPECT_EQ(union_op.EstimatedThreadCount(), 8u);
	auto &join = plan.Make<RecordingOperator>("join", destroyed, 0, PhysicalOperatorType::HASH_JOIN);
	join.children.push_back(left);
	join.children.push_back(right);
	EXPECT_EQ(join.EstimatedThreadCount(), 4u);
}

TEST(PhysicalOperator, SourcesAndPipelineShapesTheDefaultCannotSplit) {
	vector<std::string> destroyed;
	PhysicalPlan plan(Allocator::DefaultAllocator());
	auto &scan = plan.Make<RecordingOperator>("scan", destroyed);
	auto &other = plan.Make<RecordingOperator>("other", destroyed);
	auto &pass = plan.Make<RecordingOperator>("pass", destroyed);
	pass.children.push_back(scan);
	auto &sink = plan.Make<RecordingSink>("sink", destroyed);
	sink.children.push_back(pass);

	// A pass-through operator reads from its child's sources; a sink is its own only source.
	ASSERT_EQ(pass.GetSources().size(), 1u);
	EXPECT_EQ(&pass.GetSources()[0].get(), &scan);
	ASSERT_EQ(sink.GetSources().size(), 1u);
	EXPECT_EQ(&sink.GetSources()[0].get(), &sink);
	EXPECT_FALSE(sink.AllSourcesSupportBatchIndex());

	auto &two_inputs = plan.Make<RecordingOperator>("join", destroyed);
	two_inputs.children.push_back(scan);
	two_inputs.children.push_back(other);
	EXPECT_EQ(ErrorMessage([&]() { two_inputs.GetSources(); }), "Operator not supported in GetSource");
	auto &childless_sink = plan.Make<RecordingSink>("lonely", destroyed);
	EXPECT_EQ(ErrorMessage([&]() { childless_sink.GetSources(); }), "Operator not supported in GetSource");

	ParallelTestDatabase database(2);
	ClientContext context(database.db);
	Executor executor(context);
	PipelineBuildState state;
	auto meta_pipeline = make_shared_ptr<MetaPipeline>(executor, state, nullptr);
	EXPECT_EQ(ErrorMessage([&]() { meta_pipeline->Build(two_inputs); }), "Operator not supported in BuildPipelines");
	EXPECT_EQ(ErrorMessage([&]() { meta_pipeline->Build(childless_sink); }),
	          "Operator not supported in BuildPipelines");
}

TEST(PhysicalOperator, DefaultsMakeAPlainOperatorNoRole) {
	vector<std::string> destroyed;
	PhysicalPlan plan(Allocator::DefaultAllocator());
	auto &op = plan.Make<RecordingOperator>("op", destroyed, 42, PhysicalOperatorType::DELETE_OPERATOR);
	EXPECT_EQ(op.GetName(), "DELETE");
	EXPECT_FALSE(op.IsSource());
	EXPECT_FALSE(op.IsSink());
	EXPECT_FALSE(op.ParallelOperator());
	EXPECT_EQ(op.OperatorOrder(), OrderPreservationType::INSERTION_ORDER);
	EXPECT_TRUE(op.SupportsPartitioning(OperatorPartitionInfo::NoPartitionInfo()));
	EXPECT_FALSE(op.SupportsPartitioning(OperatorPartitionInfo::BatchIndex()));

	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	ThreadContext thread(context);
	ExecutionContext execution(context, thread, nullptr);
	DataChunk chunk;
	GlobalOperatorState gstate;
	OperatorState state;
	InterruptState interrupt;
	GlobalSourceState source_state;
	LocalSourceState local_source;
	OperatorSourceInput source_input{source_state, local_source, interrupt};
	GlobalSinkState sink_state;
	LocalSinkState local_sink;
	OperatorSinkInput sink_input{sink_state, local_sink, interrupt};
	EXPECT_EQ(ErrorMessage([&]() { op.Execute(execution, chunk, chunk, gstate, state); }),
	          "Calling Execute on a node that is not an operator!");
	EXPECT_EQ(ErrorMessage([&]() { op.FinalExecute(execution, chunk, gstate, state); }),
	          "Calling FinalExecute on a node that is not an operator!");
	EXPECT_EQ(ErrorMessage([&]() { op.GetData(execution, chunk, source_input); }),
	          "Calling GetData on a node that is not a source!");
	EXPECT_EQ(ErrorMessage([&]() { op.Sink(execution, chunk, sink_input); }),
	          "Calling Sink on a node that is not a sink!");
	EXPECT_EQ(ErrorMessage([&]() {
		          op.GetPartitionData(execution, chunk, source_state, local_source, OperatorPartitionInfo());
	          }),
	          "Calling GetPartitionData on a node that does not support it");

	auto progress = op.GetProgress(context, source_state);
	EXPECT_TRUE(progress.invalid);
	EXPECT_EQ(progress.done, 0.0);
	EXPECT_EQ(progress.total, 1.0);

	// A fresh local sink state holds no batch yet.
	EXPECT_FALSE(local_sink.partition_info.batch_index.IsValid());
	EXPECT_FALSE(local_sink.partition_info.min_batch_index.IsValid());

	InsertionOrderPreservingMap<std::string> params;
	PhysicalOperator::SetEstimatedCardinality(params, op.estimated_cardinality);
	PhysicalOperator::SetEstimatedCardinality(params, 7);
	EXPECT_EQ(params.size(), 1u);
	EXPECT_EQ(params["__estimated_cardinality__"], "7");
}

TEST(PhysicalOperator, CheckedCastAndTypeNames) {
	ParallelTestDatabase database(1);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	TestSourceOptions options;
	auto &source = plan.Make<TestSource>(options);
	EXPECT_EQ(ErrorMessage([&]() { source.Cast<PhysicalResultCollector>(); }),
	          "Failed to cast physical operator to type - physical operator type mismatch");

	struct Case {
		PhysicalOperatorType type;
		const char *display;
		const char *name;
	};
	for (auto &row : vector<Case>{
	         {PhysicalOperatorType::INVALID, "INVALID", "INVALID"},
	         {PhysicalOperatorType::HASH_JOIN, "HASH_JOIN", "HASH_JOIN"},
	         {PhysicalOperatorType::RECURSIVE_CTE_SCAN, "REC_CTE_SCAN", "RECURSIVE_CTE_SCAN"},
	         {PhysicalOperatorType::RECURSIVE_RECURRING_CTE_SCAN, "REC_REC_CTE_SCAN", "RECURSIVE_RECURRING_CTE_SCAN"},
	         {PhysicalOperatorType::RECURSIVE_CTE, "REC_CTE", "RECURSIVE_CTE"},
	         {PhysicalOperatorType::RECURSIVE_KEY_CTE, "REC_KEY_CTE", "RECURSIVE_KEY_CTE"},
	         {PhysicalOperatorType::DELETE_OPERATOR, "DELETE", "DELETE_OPERATOR"},
	         {PhysicalOperatorType::CREATE_SECRET, "CREATE_SECRET", "CREATE_SECRET"}}) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(PhysicalOperatorToString(row.type), row.display);
		EXPECT_STREQ(EnumUtil::ToChars(row.type), row.name);
		EXPECT_EQ(EnumUtil::FromString<PhysicalOperatorType>(row.name), row.type);
	}
	EXPECT_EQ(PhysicalOperatorToString(static_cast<PhysicalOperatorType>(200)), "INVALID");
	EXPECT_EQ(EnumUtil::ToString(OperatorResultType::HAVE_MORE_OUTPUT), "HAVE_MORE_OUTPUT");
	EXPECT_EQ(EnumUtil::FromString<PendingExecutionResult>("execution_finished"),
	          PendingExecutionResult::EXECUTION_FINISHED);
}

} // namespace vellum
