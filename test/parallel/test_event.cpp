#include "../helpers/error_capture.hpp"
#include "parallel_test_operators.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"
#include "vellum/parallel/pipeline_complete_event.hpp"
#include "vellum/parallel/pipeline_event.hpp"
#include "vellum/parallel/pipeline_finish_event.hpp"
#include "vellum/parallel/pipeline_initialize_event.hpp"
#include "vellum/parallel/pipeline_prepare_finish_event.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vellum {

namespace {

//! An event that schedules `task_count` tasks which each finish it once.
class CountingEvent : public Event {
public:
	CountingEvent(Executor &executor, idx_t task_count = 0) : Event(executor), task_count(task_count) {}

	class FinishingTask : public ExecutorTask {
	public:
		FinishingTask(Executor &executor, shared_ptr<Event> event) : ExecutorTask(executor, std::move(event)) {}
		TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
			event->FinishTask();
			return TaskExecutionResult::TASK_FINISHED;
		}
	};

	void Schedule() override {
		schedules++;
		if (task_count == 0) {
			return;
		}
		vector<shared_ptr<Task>> tasks;
		for (idx_t i = 0; i < task_count; i++) {
			tasks.push_back(make_shared_ptr<FinishingTask>(executor, shared_ptr<Event>(shared_from_this())));
		}
		SetTasks(std::move(tasks));
	}
	void FinishEvent() override { finishes++; }

	idx_t task_count;
	std::atomic<idx_t> schedules{0};
	std::atomic<idx_t> finishes{0};
};

template <class T>
bool IsA(const shared_ptr<Event> &event) {
	return dynamic_cast<T *>(event.get()) != nullptr;
}

//! Waits (bounded) until every task of the executor is gone.
void WaitForTasks(Executor &executor) {
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (executor.GetLiveTaskCount() > 0 && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	ASSERT_EQ(executor.GetLiveTaskCount(), 0u);
}

struct GraphFixture {
	explicit GraphFixture(idx_t threads = 4)
	    : database(threads), context(database.db), executor(context), plan(Allocator::DefaultAllocator()) {
		executor.GetToken() = database.Scheduler().CreateProducer();
	}
	~GraphFixture() { executor.CancelTasks(); }

	//! A meta-pipeline whose base pipeline reads `source` into `sink`.
	shared_ptr<MetaPipeline> MetaPipelineOver(PhysicalOperator &source, PhysicalOperator &sink,
	                                          MetaPipelineType type = MetaPipelineType::REGULAR) {
		auto meta_pipeline = make_shared_ptr<MetaPipeline>(executor, state, &sink, type);
		state.SetPipelineSource(*meta_pipeline->GetBasePipeline(), source);
		return meta_pipeline;
	}
	//! Schedules the meta-pipelines as a rerun and waits for the graph to finish.
	vector<shared_ptr<Event>> Run(const vector<shared_ptr<MetaPipeline>> &meta_pipelines) {
		vector<shared_ptr<Event>> events;
		executor.ReschedulePipelines(meta_pipelines, events);
		WaitForTasks(executor);
		return events;
	}

	ParallelTestDatabase database;
	ClientContext context;
	Executor executor;
	PhysicalPlan plan;
	PipelineBuildState state;
};

} // namespace

TEST(Event, ScheduledAfterItsLastDependencyAndFinishedWithoutTasks) {
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	Executor executor(context);
	auto first = make_shared_ptr<CountingEvent>(executor);
	auto second = make_shared_ptr<CountingEvent>(executor);
	auto joined = make_shared_ptr<CountingEvent>(executor);
	auto parent = make_shared_ptr<CountingEvent>(executor);
	joined->AddDependency(*first);
	joined->AddDependency(*second);
	parent->AddDependency(*joined);
	EXPECT_EQ(joined->GetTotalDependencies(), 2u);

	first->Finish();
	EXPECT_EQ(joined->schedules, 0u);
	second->Finish();
	// No tasks: scheduled and finished in the same call, which completes the parent too.
	EXPECT_EQ(joined->schedules, 1u);
	EXPECT_TRUE(joined->IsFinished());
	EXPECT_EQ(joined->finishes, 1u);
	EXPECT_TRUE(parent->IsFinished());
}

TEST(Event, LastOfManyConcurrentTasksFinishesItOnce) {
	GraphFixture fixture(8);
	auto event = make_shared_ptr<CountingEvent>(fixture.executor, 500);
	auto parent = make_shared_ptr<CountingEvent>(fixture.executor);
	parent->AddDependency(*event);
	event->Schedule();
	WaitForTasks(fixture.executor);
	EXPECT_EQ(event->GetTotalTasks(), 500u);
	EXPECT_EQ(event->finishes, 1u);
	EXPECT_EQ(parent->finishes, 1u);
}

TEST(Event, InsertedEventRunsBetweenAnEventAndItsParents) {
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	Executor executor(context);
	auto event = make_shared_ptr<CountingEvent>(executor);
	auto parent = make_shared_ptr<CountingEvent>(executor);
	parent->AddDependency(*event);
	auto inserted = make_shared_ptr<CountingEvent>(executor);
	event->InsertEvent(inserted);
	EXPECT_EQ(parent->GetTotalDependencies(), 1u);
	EXPECT_EQ(inserted->GetTotalDependencies(), 1u);
	EXPECT_TRUE(event->GetParentsVerification().size() == 1 &&
	            event->GetParentsVerification()[0].lock().get() == inserted.get());

	event->Finish();
	EXPECT_EQ(inserted->finishes, 1u);
	EXPECT_TRUE(parent->IsFinished());
}

TEST(EventGraph, JoinBuildFinishesBeforeItsProbePipelineRuns) {
	GraphFixture fixture;
	auto &probe_source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &probe_sink = fixture.plan.Make<TestSink>(probe_source);
	auto &build_source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &build_sink = fixture.plan.Make<TestSink>(build_source);
	auto probe = fixture.MetaPipelineOver(probe_source, probe_sink);
	auto &probe_pipeline = *probe->GetBasePipeline();
	auto &build = probe->CreateChildMetaPipeline(probe_pipeline, build_sink, MetaPipelineType::JOIN_BUILD);
	fixture.state.SetPipelineSource(*build.GetBasePipeline(), build_source);

	auto events = fixture.Run({probe, build.shared_from_this()});
	// I1 E1 R1 F1 C1 I2 E2 R2 F2 C2, in chains, and E1 also waits for C2.
	ASSERT_EQ(events.size(), 10u);
	vector<idx_t> dependencies;
	for (idx_t i = 0; i < events.size(); i++) {
		dependencies.push_back(events[i]->GetTotalDependencies());
		EXPECT_TRUE(events[i]->IsFinished());
	}
	EXPECT_EQ(dependencies, (vector<idx_t>{0, 2, 1, 1, 1, 0, 1, 1, 1, 1}));
	for (idx_t base : {0, 5}) {
		EXPECT_TRUE(IsA<PipelineInitializeEvent>(events[base]));
		EXPECT_TRUE(IsA<PipelineEvent>(events[base + 1]));
		EXPECT_TRUE(IsA<PipelinePrepareFinishEvent>(events[base + 2]));
		EXPECT_TRUE(IsA<PipelineFinishEvent>(events[base + 3]));
		EXPECT_TRUE(IsA<PipelineCompleteEvent>(events[base + 4]));
	}
	auto &probe_state = probe_sink.Cast<TestSink>().State();
	auto &build_state = build_sink.Cast<TestSink>().State();
	EXPECT_LT(build_state.finalize_sequence, probe_state.first_sink_sequence);
	EXPECT_EQ(probe_state.rows, 1000u);
	EXPECT_EQ(build_state.rows, 1000u);
	EXPECT_EQ(build_state.prepare_finalizes, 1u);
	// A rerun's complete events do not count as completed meta-pipelines.
	EXPECT_EQ(fixture.executor.GetCompletedMetaPipelines(), 0u);
}

TEST(EventGraph, SiblingJoinBuildsPrepareAndFinalizeTogether) {
	GraphFixture fixture;
	auto &probe_source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &probe_sink = fixture.plan.Make<TestSink>(probe_source);
	auto probe = fixture.MetaPipelineOver(probe_source, probe_sink);
	auto &probe_pipeline = *probe->GetBasePipeline();
	vector<shared_ptr<MetaPipeline>> to_schedule{probe};
	for (idx_t i = 0; i < 2; i++) {
		auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
		auto &sink = fixture.plan.Make<TestSink>(source);
		auto &build = probe->CreateChildMetaPipeline(probe_pipeline, sink, MetaPipelineType::JOIN_BUILD);
		fixture.state.SetPipelineSource(*build.GetBasePipeline(), source);
		to_schedule.push_back(build.shared_from_this());
	}
	auto events = fixture.Run(to_schedule);
	ASSERT_EQ(events.size(), 15u);
	vector<idx_t> dependencies;
	for (auto &event : events) {
		dependencies.push_back(event->GetTotalDependencies());
	}
	// E1 waits for I1, C2 and C3; each build's R and F also wait for the other build's E and R.
	EXPECT_EQ(dependencies, (vector<idx_t>{0, 3, 1, 1, 1, 0, 1, 2, 2, 1, 0, 1, 2, 2, 1}));
}

TEST(EventGraph, PipelinesIntoOneSinkShareItsFinalization) {
	GraphFixture fixture;
	auto &first_source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &second_source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &sink = fixture.plan.Make<TestSink>(first_source);
	auto meta_pipeline = fixture.MetaPipelineOver(first_source, sink);
	fixture.state.SetPipelineSource(meta_pipeline->CreatePipeline(), second_source);
	auto events = fixture.Run({meta_pipeline});
	// I E0 R F C E1: both pipeline events wait for I, the shared R for both.
	ASSERT_EQ(events.size(), 6u);
	EXPECT_TRUE(IsA<PipelineEvent>(events[5]));
	EXPECT_EQ(events[5]->GetTotalDependencies(), 1u);
	EXPECT_EQ(events[2]->GetTotalDependencies(), 2u);
	auto &state = sink.Cast<TestSink>().State();
	EXPECT_EQ(state.rows, 2000u);
	EXPECT_EQ(state.finalizes, 1u);
}

TEST(EventGraph, PipelineWithItsOwnFinishAddsTwoEvents) {
	GraphFixture fixture;
	auto &first_source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &second_source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &sink = fixture.plan.Make<TestSink>(first_source);
	auto &outside_sink = fixture.plan.Make<TestSink>(second_source);
	auto meta_pipeline = fixture.MetaPipelineOver(first_source, sink);
	auto &second = meta_pipeline->CreatePipeline();
	fixture.state.SetPipelineSource(second, second_source);
	meta_pipeline->AddFinishEvent(second);
	// A dependency on a pipeline outside the scheduled set adds no edge.
	auto outside = fixture.MetaPipelineOver(second_source, outside_sink);
	second.AddDependency(outside->GetBasePipeline());

	auto events = fixture.Run({meta_pipeline});
	// I E0 R F C R' F' E1: the complete event waits for both finish events, E1 for F.
	ASSERT_EQ(events.size(), 8u);
	EXPECT_TRUE(IsA<PipelinePrepareFinishEvent>(events[5]));
	EXPECT_TRUE(IsA<PipelineFinishEvent>(events[6]));
	EXPECT_TRUE(IsA<PipelineEvent>(events[7]));
	EXPECT_EQ(events[4]->GetTotalDependencies(), 2u);
	EXPECT_EQ(events[7]->GetTotalDependencies(), 1u);
	EXPECT_EQ(sink.Cast<TestSink>().State().finalizes, 2u);

	EXPECT_TRUE(fixture.Run({}).empty());
}

TEST(EventGraph, TaskCountFollowsSourceSinkAndScheduler) {
	struct Case {
		idx_t source_threads;
		idx_t sink_limit;
		bool parallel_operator;
		idx_t expected_tasks;
	};
	vector<Case> cases{{8, 0, true, 4}, {8, 2, true, 2}, {8, 1, true, 1}, {1, 0, true, 1}, {8, 0, false, 1}};
	for (auto &row : cases) {
		SCOPED_TRACE(row.expected_tasks);
		GraphFixture fixture(4);
		TestSourceOptions options;
		options.max_threads = row.source_threads;
		options.chunk_count = 50;
		auto &source = fixture.plan.Make<TestSource>(options);
		auto &pass = fixture.plan.Make<PassThroughOperator>(source, 0, row.parallel_operator);
		TestSinkOptions sink_options;
		sink_options.max_threads = row.sink_limit;
		auto &sink = fixture.plan.Make<TestSink>(pass, sink_options);
		auto meta_pipeline = fixture.MetaPipelineOver(source, sink);
		fixture.state.AddPipelineOperator(*meta_pipeline->GetBasePipeline(), pass);
		auto events = fixture.Run({meta_pipeline});
		EXPECT_EQ(events[1]->GetTotalTasks(), row.expected_tasks);
		EXPECT_EQ(sink.Cast<TestSink>().State().combines, row.expected_tasks);
		EXPECT_EQ(sink.Cast<TestSink>().State().rows, 5000u);
	}
}

} // namespace vellum
