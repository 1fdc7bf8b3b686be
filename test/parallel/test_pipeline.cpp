#include "../helpers/error_capture.hpp"
#include "parallel_test_operators.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

constexpr idx_t STRIDE = Pipeline::BATCH_INCREMENT;

//! The pipelines of one plan, built without running anything.
struct PipelineFixture {
	explicit PipelineFixture(idx_t threads = 4)
	    : database(threads), context(database.db), executor(context), plan(Allocator::DefaultAllocator()) {}

	shared_ptr<MetaPipeline> Build(PhysicalOperator &root) {
		auto meta_pipeline = make_shared_ptr<MetaPipeline>(executor, state, nullptr);
		meta_pipeline->Build(root);
		meta_pipeline->Ready();
		return meta_pipeline;
	}
	//! A meta-pipeline into `sink` with `count` pipelines.
	shared_ptr<MetaPipeline> WithPipelines(PhysicalOperator &sink, idx_t count) {
		auto meta_pipeline = make_shared_ptr<MetaPipeline>(executor, state, &sink);
		for (idx_t i = 1; i < count; i++) {
			meta_pipeline->CreatePipeline();
		}
		return meta_pipeline;
	}
	vector<shared_ptr<Pipeline>> Pipelines(MetaPipeline &meta_pipeline) {
		vector<shared_ptr<Pipeline>> result;
		meta_pipeline.GetPipelines(result, false);
		return result;
	}

	ParallelTestDatabase database;
	ClientContext context;
	Executor executor;
	PhysicalPlan plan;
	PipelineBuildState state;
};

} // namespace

TEST(Pipeline, CollectorOverOperatorSplitsIntoTwoMetaPipelines) {
	PipelineFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &filter = fixture.plan.Make<PassThroughOperator>(source);
	auto &collector = fixture.plan.Make<TestResultCollector>(filter);
	auto root = fixture.Build(collector);

	auto root_pipelines = fixture.Pipelines(*root);
	ASSERT_EQ(root_pipelines.size(), 1u);
	auto &root_pipeline = *root_pipelines[0];
	EXPECT_EQ(root_pipeline.GetSource().get(), &collector);
	EXPECT_FALSE(root_pipeline.GetSink());

	ASSERT_EQ(root->GetChildren().size(), 1u);
	auto &child = *root->GetChildren()[0];
	EXPECT_EQ(child.GetSink().get(), &collector);
	EXPECT_EQ(child.GetParent().get(), &root_pipeline);
	auto child_pipelines = fixture.Pipelines(child);
	ASSERT_EQ(child_pipelines.size(), 1u);
	auto &scan_pipeline = *child_pipelines[0];
	auto operators = scan_pipeline.GetOperators();
	ASSERT_EQ(operators.size(), 3u);
	EXPECT_EQ(&operators[0].get(), &source);
	EXPECT_EQ(&operators[1].get(), &filter);
	EXPECT_EQ(&operators[2].get(), &collector);

	ASSERT_EQ(root_pipeline.GetDependencies().size(), 1u);
	EXPECT_EQ(root_pipeline.GetDependencies()[0].lock().get(), &scan_pipeline);
	ASSERT_EQ(scan_pipeline.GetParents().size(), 1u);
	EXPECT_EQ(scan_pipeline.GetParents()[0].lock().get(), &root_pipeline);

	// Readying again keeps the execution order.
	root->Ready();
	EXPECT_EQ(&scan_pipeline.GetIntermediateOperators()[0].get(), &filter);

	vector<shared_ptr<MetaPipeline>> all;
	root->GetMetaPipelines(all, true, false);
	EXPECT_EQ(all.size(), 2u);
	all.clear();
	root->GetMetaPipelines(all, true, true);
	EXPECT_EQ(all.size(), 1u);
	EXPECT_EQ(&root->GetLastChild(), &child);
}

TEST(Pipeline, BatchIndexesStartAtThePipelineBase) {
	PipelineFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &sink = fixture.plan.Make<TestSink>(source);
	auto meta_pipeline = fixture.WithPipelines(sink, 3);
	auto pipelines = fixture.Pipelines(*meta_pipeline);
	EXPECT_EQ(pipelines[0]->GetBaseBatchIndex(), 0u);
	EXPECT_EQ(pipelines[1]->GetBaseBatchIndex(), STRIDE);
	EXPECT_EQ(pipelines[2]->GetBaseBatchIndex(), 2 * STRIDE);

	// A union pipeline starts at 0 and takes the next free number once its input is built.
	auto &union_pipeline = meta_pipeline->CreateUnionPipeline(*pipelines[1], false);
	EXPECT_EQ(union_pipeline.GetBaseBatchIndex(), 0u);
	meta_pipeline->AssignNextBatchIndex(union_pipeline);
	EXPECT_EQ(union_pipeline.GetBaseBatchIndex(), 4 * STRIDE);

	auto &pipeline = *pipelines[2];
	auto base = pipeline.GetBaseBatchIndex();
	EXPECT_EQ(pipeline.RegisterNewBatchIndex(), base);
	EXPECT_EQ(pipeline.UpdateBatchIndex(base, base + 3), base + 3);
	EXPECT_EQ(pipeline.RegisterNewBatchIndex(), base + 3);
	EXPECT_EQ(pipeline.UpdateBatchIndex(base + 3, base + 5), base + 3);
	// Active: {b+3, b+5}; a new executor joins at the smallest.
	EXPECT_EQ(pipeline.RegisterNewBatchIndex(), base + 3);
	EXPECT_EQ(pipeline.UpdateBatchIndex(base + 3, base + 7), base + 3);
	EXPECT_EQ(ErrorMessage([&]() { pipeline.UpdateBatchIndex(base + 9, base + 10); }),
	          StringUtil::Format("Batch index %llu was not found in set of active batch indexes", base + 9));
	EXPECT_EQ(
	    ErrorMessage([&]() { pipeline.UpdateBatchIndex(base + 5, base + 1); }),
	    StringUtil::Format("Processing batch index %llu, but previous min batch index was %llu", base + 1, base + 3));
	// Failed updates leave the set as it was.
	EXPECT_EQ(pipeline.UpdateBatchIndex(base + 3, base + 8), base + 5);
}

TEST(Pipeline, UnionAndChildPipelinesCopyTheirOrigin) {
	PipelineFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &near_sink = fixture.plan.Make<PassThroughOperator>(source);
	auto &far_from_sink = fixture.plan.Make<PassThroughOperator>(near_sink);
	auto &sink = fixture.plan.Make<TestSink>(far_from_sink);
	auto meta_pipeline = fixture.WithPipelines(sink, 1);
	auto &current = *meta_pipeline->GetBasePipeline();
	// Building order runs from the sink towards the source.
	fixture.state.AddPipelineOperator(current, near_sink);
	fixture.state.AddPipelineOperator(current, far_from_sink);
	auto other_meta_pipeline = fixture.WithPipelines(sink, 1);
	auto &dependency = *other_meta_pipeline->GetBasePipeline();
	current.AddDependency(other_meta_pipeline->GetBasePipeline());

	auto &union_pipeline = meta_pipeline->CreateUnionPipeline(current, true);
	EXPECT_EQ(union_pipeline.GetIntermediateOperators().size(), 2u);
	EXPECT_EQ(union_pipeline.GetSink().get(), &sink);
	ASSERT_EQ(union_pipeline.GetDependencies().size(), 1u);
	EXPECT_EQ(union_pipeline.GetDependencies()[0].lock().get(), &dependency);
	auto &union_dependencies = meta_pipeline->GetDependencies()[union_pipeline];
	ASSERT_EQ(union_dependencies.size(), 1u);
	EXPECT_EQ(&union_dependencies[0].get(), &current);

	// The child pipeline starts at far_from_sink and runs the operators between it and the sink;
	// it waits for its origin and for every pipeline made after `last`.
	auto &last = union_pipeline;
	auto &later = meta_pipeline->CreatePipeline();
	meta_pipeline->CreateChildPipeline(current, far_from_sink, last);
	auto pipelines = fixture.Pipelines(*meta_pipeline);
	auto &child = *pipelines.back();
	EXPECT_EQ(child.GetSource().get(), &far_from_sink);
	ASSERT_EQ(child.GetIntermediateOperators().size(), 1u);
	EXPECT_EQ(&child.GetIntermediateOperators()[0].get(), &near_sink);
	EXPECT_EQ(child.GetBaseBatchIndex(), current.GetBaseBatchIndex());
	auto &child_dependencies = meta_pipeline->GetDependencies()[child];
	ASSERT_EQ(child_dependencies.size(), 2u);
	EXPECT_EQ(&child_dependencies[0].get(), &current);
	EXPECT_EQ(&child_dependencies[1].get(), &later);
}

TEST(Pipeline, FinishGroupsTakeTheLaterPipelines) {
	PipelineFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &sink = fixture.plan.Make<TestSink>(source);
	auto meta_pipeline = fixture.WithPipelines(sink, 4);
	auto pipelines = fixture.Pipelines(*meta_pipeline);
	meta_pipeline->AddFinishEvent(*pipelines[1]);
	EXPECT_FALSE(meta_pipeline->HasFinishEvent(*pipelines[0]));
	EXPECT_TRUE(meta_pipeline->HasFinishEvent(*pipelines[1]));
	EXPECT_FALSE(meta_pipeline->GetFinishGroup(*pipelines[0]));
	EXPECT_FALSE(meta_pipeline->GetFinishGroup(*pipelines[1]));
	EXPECT_EQ(meta_pipeline->GetFinishGroup(*pipelines[2]).get(), pipelines[1].get());
	EXPECT_EQ(meta_pipeline->GetFinishGroup(*pipelines[3]).get(), pipelines[1].get());
	// The first grouping wins.
	meta_pipeline->AddFinishEvent(*pipelines[2]);
	EXPECT_EQ(meta_pipeline->GetFinishGroup(*pipelines[3]).get(), pipelines[1].get());
}

TEST(Pipeline, OrderDependenceFollowsSourceOperatorsSettingAndSink) {
	struct Case {
		const char *name;
		OrderPreservationType source_order;
		OrderPreservationType operator_order;
		bool preserve_insertion_order;
		bool sink_order_dependent;
		bool expected;
	};
	auto insertion = OrderPreservationType::INSERTION_ORDER;
	auto fixed = OrderPreservationType::FIXED_ORDER;
	auto none = OrderPreservationType::NO_ORDER;
	vector<Case> cases{
	    {"all defaults, order-dependent sink", insertion, insertion, true, true, true},
	    {"sink does not care", insertion, insertion, true, false, false},
	    {"setting off", insertion, insertion, false, true, false},
	    {"setting off, fixed source", fixed, insertion, false, false, true},
	    {"setting off, fixed operator", insertion, fixed, false, false, true},
	    {"unordered source wins over fixed operator", none, fixed, true, true, false},
	    {"unordered operator", insertion, none, true, true, false},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		PipelineFixture fixture;
		TestSourceOptions source_options;
		source_options.order = row.source_order;
		auto &source = fixture.plan.Make<TestSource>(source_options);
		auto &pass = fixture.plan.Make<PassThroughOperator>(source);
		pass.Cast<PassThroughOperator>().order = row.operator_order;
		TestSinkOptions sink_options;
		sink_options.batch_index = row.sink_order_dependent;
		auto &sink = fixture.plan.Make<TestSink>(pass, sink_options);
		fixture.context.config.set_variables["preserve_insertion_order"] = Value::BOOLEAN(row.preserve_insertion_order);
		auto root = fixture.Build(sink);
		auto &pipeline = *fixture.Pipelines(*root->GetChildren()[0])[0];
		EXPECT_EQ(pipeline.IsOrderDependent(), row.expected);
	}
}

TEST(Pipeline, ProgressScalesToTheSourceEstimate) {
	struct Case {
		idx_t chunks;
		double expected_total;
	};
	// An estimate of 0 counts as 1; estimates above 2^48 as 2^48.
	for (auto &row : vector<Case>{{0, 1.0}, {3, 300.0}, {idx_t(1) << 50, 281474976710656.0}}) {
		SCOPED_TRACE(row.chunks);
		PipelineFixture fixture;
		TestSourceOptions options;
		options.chunk_count = row.chunks;
		auto &source = fixture.plan.Make<TestSource>(options);
		auto &sink = fixture.plan.Make<TestSink>(source);
		auto root = fixture.Build(sink);
		auto &pipeline = *fixture.Pipelines(*root->GetChildren()[0])[0];
		ProgressData progress;
		EXPECT_TRUE(pipeline.GetProgress(progress));
		EXPECT_EQ(progress.done, 0.0);
		EXPECT_EQ(progress.total, row.expected_total);
	}

	PipelineFixture fixture;
	TestSourceOptions options;
	options.chunk_count = 4;
	options.report_progress = true;
	options.progress.done = 1;
	options.progress.total = 2;
	auto &source = fixture.plan.Make<TestSource>(options);
	auto &sink = fixture.plan.Make<TestSink>(source);
	auto root = fixture.Build(sink);
	auto &pipeline = *fixture.Pipelines(*root->GetChildren()[0])[0];
	pipeline.Reset();
	ProgressData progress;
	EXPECT_TRUE(pipeline.GetProgress(progress));
	EXPECT_EQ(progress.done, 200.0);
	EXPECT_EQ(progress.total, 400.0);

	// A source reporting more done than total gives an invalid report.
	auto &test_source = source.Cast<TestSource>();
	test_source.options.progress.done = 3;
	EXPECT_FALSE(pipeline.GetProgress(progress));
	EXPECT_TRUE(progress.invalid);
	EXPECT_EQ(progress.done, 0.0);
	EXPECT_EQ(progress.total, 1.0);
}

TEST(Pipeline, RecursiveDependenciesSerializeThreadFillingPipelines) {
	PipelineFixture fixture(4);
	TestSourceOptions big;
	big.chunk_count = 100000;
	TestSourceOptions small;
	small.chunk_count = 1;
	auto &big_source = fixture.plan.Make<TestSource>(big);
	auto &other_big_source = fixture.plan.Make<TestSource>(big);
	auto &small_source = fixture.plan.Make<TestSource>(small);
	auto &first_sink = fixture.plan.Make<TestSink>(big_source);
	auto &second_sink = fixture.plan.Make<TestSink>(other_big_source);
	auto &third_sink = fixture.plan.Make<TestSink>(small_source);
	auto &top_sink = fixture.plan.Make<TestSink>(first_sink);

	for (bool recursive : {false, true}) {
		SCOPED_TRACE(recursive);
		auto meta_pipeline = fixture.WithPipelines(top_sink, 1);
		if (recursive) {
			meta_pipeline->SetRecursiveCTE();
		}
		auto &current = *meta_pipeline->GetBasePipeline();
		auto &first = meta_pipeline->CreateChildMetaPipeline(current, first_sink);
		first.Build(big_source);
		auto &last_child = meta_pipeline->GetLastChild();
		auto &second = meta_pipeline->CreateChildMetaPipeline(current, second_sink);
		second.Build(other_big_source);
		auto &third = meta_pipeline->CreateChildMetaPipeline(current, third_sink);
		third.Build(small_source);
		EXPECT_EQ(first.HasRecursiveCTE(), recursive);

		meta_pipeline->AddRecursiveDependencies({first.GetBasePipeline()}, last_child);
		auto &dependencies = meta_pipeline->GetDependencies();
		auto second_entry = dependencies.find(*second.GetBasePipeline());
		auto third_entry = dependencies.find(*third.GetBasePipeline());
		EXPECT_TRUE(third_entry == dependencies.end());
		if (recursive) {
			EXPECT_TRUE(second_entry == dependencies.end());
		} else {
			ASSERT_TRUE(second_entry != dependencies.end());
			ASSERT_EQ(second_entry->second.size(), 1u);
			EXPECT_EQ(&second_entry->second[0].get(), first.GetBasePipeline().get());
		}
	}
}

TEST(Pipeline, ResetChecksTheRolesOfSourceAndSink) {
	PipelineFixture fixture;
	auto &source = fixture.plan.Make<TestSource>(TestSourceOptions());
	auto &not_a_sink = fixture.plan.Make<PassThroughOperator>(source);
	auto meta_pipeline = fixture.WithPipelines(not_a_sink, 1);
	auto &pipeline = *meta_pipeline->GetBasePipeline();
	fixture.state.SetPipelineSource(pipeline, not_a_sink);
	EXPECT_EQ(ErrorMessage([&]() { pipeline.ResetSink(); }), "Sink of pipeline does not have IsSink set");
	EXPECT_EQ(ErrorMessage([&]() { pipeline.PrepareFinalize(); }), "Sink of pipeline does not have IsSink set");
	EXPECT_EQ(ErrorMessage([&]() { pipeline.ResetSource(false); }), "Source of pipeline does not have IsSource set");

	auto &sink = fixture.plan.Make<TestSink>(source);
	auto sink_meta_pipeline = fixture.WithPipelines(sink, 1);
	auto &sink_pipeline = *sink_meta_pipeline->GetBasePipeline();
	fixture.state.SetPipelineSource(sink_pipeline, source);
	EXPECT_EQ(ErrorMessage([&]() { sink_pipeline.PrepareFinalize(); }), "Sink of pipeline does not have sink state");
	sink_pipeline.Reset();
	EXPECT_TRUE(sink_pipeline.IsInitialized());
	auto *state = sink.sink_state.get();
	auto *source_state = sink_pipeline.GetSourceState().get();
	sink_pipeline.Reset();
	// Existing states stay; a forced source reset makes a new one.
	EXPECT_EQ(sink.sink_state.get(), state);
	EXPECT_EQ(sink_pipeline.GetSourceState().get(), source_state);
	sink_pipeline.PrepareFinalize();
	EXPECT_EQ(sink.Cast<TestSink>().State().prepare_finalizes, 1u);
	sink_pipeline.ResetSource(true);
	EXPECT_TRUE(sink_pipeline.GetSourceState());
	sink_pipeline.ClearSource();
	EXPECT_FALSE(sink_pipeline.GetSourceState());
}

} // namespace vellum
