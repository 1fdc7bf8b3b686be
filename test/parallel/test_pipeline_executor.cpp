#include "../helpers/error_capture.hpp"
#include "parallel_test_operators.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"
#include "vellum/parallel/pipeline_executor.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

//! Stands in for the task that runs a pipeline executor; counts the callbacks it gets.
class CallbackCountingTask : public Task {
public:
	TaskExecutionResult Execute(TaskExecutionMode mode) override { return TaskExecutionResult::TASK_FINISHED; }
	void Reschedule() override { callbacks++; }
	std::atomic<idx_t> callbacks{0};
};

//! An intermediate operator that is also the sink of another pipeline (as a join's probe is).
class ProbeOperator : public PassThroughOperator {
public:
	using PassThroughOperator::PassThroughOperator;
	bool IsSink() const override { return true; }
	//! Its build side is not part of the test: it only sits in the probe pipeline.
	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override {
		meta_pipeline.GetState().AddPipelineOperator(current, *this);
		children[0].get().BuildPipelines(current, meta_pipeline);
	}
};

//! One pipeline of a plan, built and reset, with executors made on the calling thread.
struct ExecutorFixture {
	ExecutorFixture() : database(2), context(database.db), executor(context), plan(Allocator::DefaultAllocator()) {}

	Pipeline &Prepare(PhysicalOperator &sink) {
		root = make_shared_ptr<MetaPipeline>(executor, state, nullptr);
		root->Build(sink);
		root->Ready();
		vector<shared_ptr<Pipeline>> pipelines;
		root->GetChildren()[0]->GetPipelines(pipelines, false);
		auto &pipeline = *pipelines[0];
		pipeline.Reset();
		return pipeline;
	}
	unique_ptr<PipelineExecutor> MakeExecutor(Pipeline &pipeline) {
		auto result = make_uniq<PipelineExecutor>(context, pipeline);
		result->SetTaskForInterrupts(weak_ptr<Task>(task));
		return result;
	}

	ParallelTestDatabase database;
	ClientContext context;
	Executor executor;
	PhysicalPlan plan;
	PipelineBuildState state;
	shared_ptr<MetaPipeline> root;
	shared_ptr<CallbackCountingTask> task = make_shared_ptr<CallbackCountingTask>();
};

} // namespace

TEST(PipelineExecutor, SourceStraightIntoSink) {
	for (bool finish_with_last_chunk : {false, true}) {
		SCOPED_TRACE(finish_with_last_chunk);
		ExecutorFixture fixture;
		TestSourceOptions options;
		options.chunk_count = 5;
		options.finish_with_last_chunk = finish_with_last_chunk;
		auto &source = fixture.plan.Make<TestSource>(options);
		auto &sink = fixture.plan.Make<TestSink>(source);
		auto &pipeline = fixture.Prepare(sink);
		auto executor = fixture.MakeExecutor(pipeline);
		EXPECT_EQ(executor->Execute(), PipelineRunResult::FINISHED);
		auto &state = sink.Cast<TestSink>().State();
		EXPECT_EQ(state.rows, 500u);
		EXPECT_EQ(state.chunks, 5u);
		EXPECT_EQ(state.sum, 499 * 500 / 2);
		EXPECT_EQ(state.combines, 1u);
		EXPECT_EQ(ErrorMessage([&]() { executor->PushFinalize(); }),
		          "Calling PushFinalize on a pipeline that has been finalized already");
	}
}

TEST(PipelineExecutor, OperatorWithMoreOutputIsCalledAgainBeforeTheNextFetch) {
	ExecutorFixture fixture;
	TestSourceOptions options;
	options.chunk_count = 3;
	auto &source = fixture.plan.Make<TestSource>(options);
	auto &pass = fixture.plan.Make<PassThroughOperator>(source, 3);
	auto &sink = fixture.plan.Make<TestSink>(pass);
	auto &pipeline = fixture.Prepare(sink);
	auto &pass_operator = pass.Cast<PassThroughOperator>();
	auto &state_of_sink = [&]() -> TestSink::GlobalState & { return sink.Cast<TestSink>().State(); }();
	auto &source_state = pipeline.GetSourceState()->Cast<TestSource::GlobalState>();

	auto executor = fixture.MakeExecutor(pipeline);
	// A budget of one runs the operator twice, with two sink calls, and stops mid-chunk.
	EXPECT_EQ(executor->Execute(1), PipelineRunResult::NOT_FINISHED);
	EXPECT_EQ(pass_operator.calls, 2u);
	EXPECT_EQ(state_of_sink.chunks, 2u);
	EXPECT_EQ(source_state.next_chunk, 1u);
	// The next call resumes the operator before anything is fetched.
	EXPECT_EQ(executor->Execute(1), PipelineRunResult::NOT_FINISHED);
	EXPECT_EQ(pass_operator.calls, 4u);
	EXPECT_EQ(source_state.next_chunk, 1u);

	EXPECT_EQ(executor->Execute(), PipelineRunResult::FINISHED);
	// Every chunk went through four times.
	EXPECT_EQ(pass_operator.calls, 12u);
	EXPECT_EQ(state_of_sink.rows, 1200u);
}

TEST(PipelineExecutor, BlockedSinkGetsTheSameChunkAgain) {
	ExecutorFixture fixture;
	TestSourceOptions options;
	options.chunk_count = 4;
	auto &source = fixture.plan.Make<TestSource>(options);
	auto &pass = fixture.plan.Make<PassThroughOperator>(source);
	TestSinkOptions sink_options;
	sink_options.block_every = 1;
	auto &sink = fixture.plan.Make<TestSink>(pass, sink_options);
	auto &pipeline = fixture.Prepare(sink);
	auto executor = fixture.MakeExecutor(pipeline);
	idx_t interruptions = 0;
	PipelineRunResult result;
	while ((result = executor->Execute()) == PipelineRunResult::INTERRUPTED) {
		EXPECT_TRUE(executor->RemainingSinkChunk());
		interruptions++;
	}
	EXPECT_EQ(result, PipelineRunResult::FINISHED);
	EXPECT_EQ(interruptions, 4u);
	auto &state = sink.Cast<TestSink>().State();
	EXPECT_EQ(state.rows, 400u);
	EXPECT_EQ(state.sum, 399 * 400 / 2);
	EXPECT_EQ(pass.Cast<PassThroughOperator>().calls, 4u);
}

TEST(PipelineExecutor, FinishingSinkStopsThePipelineAndWakesParkedTasks) {
	ExecutorFixture fixture;
	TestSourceOptions options;
	options.chunk_count = 100;
	auto &source = fixture.plan.Make<TestSource>(options);
	TestSinkOptions sink_options;
	sink_options.finish_after_rows = 250;
	auto &sink = fixture.plan.Make<TestSink>(source, sink_options);
	auto &pipeline = fixture.Prepare(sink);
	auto &sink_state = sink.Cast<TestSink>().State();
	auto parked = make_shared_ptr<CallbackCountingTask>();
	{
		std::unique_lock<std::mutex> guard(sink_state.lock);
		EXPECT_TRUE(sink_state.BlockTask(guard, InterruptState(weak_ptr<Task>(parked))));
	}
	auto executor = fixture.MakeExecutor(pipeline);
	EXPECT_EQ(executor->Execute(), PipelineRunResult::FINISHED);
	EXPECT_TRUE(executor->IsFinished());
	EXPECT_EQ(sink_state.rows, 300u);
	EXPECT_EQ(pipeline.GetSourceState()->Cast<TestSource::GlobalState>().next_chunk, 3u);
	EXPECT_EQ(parked->callbacks, 1u);
	EXPECT_FALSE(sink_state.can_block);
	EXPECT_FALSE(pipeline.GetSourceState()->can_block);
}

TEST(PipelineExecutor, HeldBackRowsAreFlushedAfterTheSource) {
	ExecutorFixture fixture;
	TestSourceOptions options;
	options.chunk_count = 7;
	auto &source = fixture.plan.Make<TestSource>(options);
	auto &buffer = fixture.plan.Make<CountingBufferOperator>(source);
	auto &pass = fixture.plan.Make<PassThroughOperator>(buffer);
	auto &sink = fixture.plan.Make<TestSink>(pass);
	auto &pipeline = fixture.Prepare(sink);
	auto executor = fixture.MakeExecutor(pipeline);
	EXPECT_EQ(executor->Execute(), PipelineRunResult::FINISHED);
	auto &state = sink.Cast<TestSink>().State();
	EXPECT_EQ(state.rows, 1u);
	EXPECT_EQ(state.sum, 700);
}

TEST(PipelineExecutor, OperatorWithoutPossibleOutputFinishesAtConstruction) {
	ExecutorFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &probe = fixture.plan.Make<ProbeOperator>(source);
	auto &sink = fixture.plan.Make<TestSink>(probe);
	auto &pipeline = fixture.Prepare(sink);
	probe.sink_state = make_uniq<GlobalSinkState>();
	probe.sink_state->state = SinkFinalizeType::NO_OUTPUT_POSSIBLE;
	auto executor = fixture.MakeExecutor(pipeline);
	EXPECT_TRUE(executor->IsFinished());
	EXPECT_FALSE(pipeline.GetSourceState()->can_block);
	EXPECT_EQ(executor->Execute(5), PipelineRunResult::FINISHED);
	EXPECT_EQ(sink.Cast<TestSink>().State().rows, 0u);
	EXPECT_EQ(sink.Cast<TestSink>().State().combines, 1u);
}

TEST(PipelineExecutor, BatchIndexesComeFromTheSourceWithinThePipelineRange) {
	struct Case {
		const char *name;
		idx_t batch_offset;
		bool reverse;
		const char *error;
	};
	vector<Case> cases{
	    {"in order", 0, false, nullptr},
	    {"largest accepted index", 9999999999997ULL - 2, false, nullptr},
	    {"index past the range", 9999999999998ULL - 2, false,
	     "Pipeline batch index - invalid batch index 9999999999998 returned by source operator"},
	    {"descending indexes", 0, true,
	     "Pipeline batch index - gotten lower batch index 2 (down from previous batch index of 3)"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		ExecutorFixture fixture;
		TestSourceOptions options;
		options.chunk_count = 3;
		options.batch_index = true;
		options.batch_offset = row.batch_offset;
		options.reverse_batches = row.reverse;
		auto &source = fixture.plan.Make<TestSource>(options);
		TestSinkOptions sink_options;
		sink_options.batch_index = true;
		auto &sink = fixture.plan.Make<TestSink>(source, sink_options);
		auto &pipeline = fixture.Prepare(sink);
		auto executor = fixture.MakeExecutor(pipeline);
		if (row.error) {
			EXPECT_EQ(ErrorMessage([&]() { executor->Execute(); }), row.error);
			continue;
		}
		EXPECT_EQ(executor->Execute(), PipelineRunResult::FINISHED);
		// The exhausted source moved the executor to the pipeline's largest index.
		EXPECT_EQ(pipeline.RegisterNewBatchIndex(), Pipeline::BATCH_INCREMENT - 1);
		auto &state = sink.Cast<TestSink>().State();
		ASSERT_EQ(state.batches.size(), 3u);
		EXPECT_EQ(state.batches.begin()->first, row.batch_offset + 1);
	}
}

TEST(PipelineExecutor, BlockedCombineIsRetried) {
	ExecutorFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	TestSinkOptions sink_options;
	sink_options.block_combine = true;
	auto &sink = fixture.plan.Make<TestSink>(source, sink_options);
	auto &pipeline = fixture.Prepare(sink);
	auto executor = fixture.MakeExecutor(pipeline);
	EXPECT_EQ(executor->Execute(), PipelineRunResult::INTERRUPTED);
	EXPECT_EQ(sink.Cast<TestSink>().State().combines, 0u);
	EXPECT_EQ(executor->Execute(), PipelineRunResult::FINISHED);
	EXPECT_EQ(sink.Cast<TestSink>().State().combines, 1u);
	EXPECT_EQ(sink.Cast<TestSink>().State().rows, 1000u);
}

TEST(PipelineExecutor, InterruptedClientStopsTheRun) {
	ExecutorFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &sink = fixture.plan.Make<TestSink>(source);
	auto &pipeline = fixture.Prepare(sink);
	auto executor = fixture.MakeExecutor(pipeline);
	fixture.context.Interrupt();
	EXPECT_EQ(TypedErrorMessage(ExceptionType::INTERRUPT, [&]() { executor->Execute(); }), "Interrupted!");
	EXPECT_EQ(sink.Cast<TestSink>().State().rows, 0u);
}

} // namespace vellum
