#include "vellum/parallel/meta_pipeline.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"
#include "vellum/parallel/task_scheduler.hpp"

namespace vellum {

MetaPipeline::MetaPipeline(Executor &executor, PipelineBuildState &state, optional_ptr<PhysicalOperator> sink,
                           MetaPipelineType type)
    : executor(executor), state(state), sink(sink), type(type), recursive_cte(false), batch_counter(0) {
	CreatePipeline();
}

MetaPipeline::~MetaPipeline() = default;

shared_ptr<Pipeline> &MetaPipeline::GetBasePipeline() {
	return pipelines[0];
}

void MetaPipeline::GetPipelines(vector<shared_ptr<Pipeline>> &result, bool recursive) {
	result.insert(result.end(), pipelines.begin(), pipelines.end());
	if (recursive) {
		for (auto &child : children) {
			child->GetPipelines(result, true);
		}
	}
}

void MetaPipeline::GetMetaPipelines(vector<shared_ptr<MetaPipeline>> &result, bool recursive, bool skip) {
	if (!skip) {
		result.push_back(shared_from_this());
	}
	for (auto &child : children) {
		result.push_back(child);
		if (recursive) {
			child->GetMetaPipelines(result, true, true);
		}
	}
}

MetaPipeline &MetaPipeline::GetLastChild() {
	if (children.empty()) {
		return *this;
	}
	reference<MetaPipeline> current = *children.back();
	while (!current.get().children.empty()) {
		current = *current.get().children.back();
	}
	return current;
}

void MetaPipeline::Build(PhysicalOperator &op) {
	op.BuildPipelines(*pipelines.back(), *this);
}

void MetaPipeline::Ready() {
	for (auto &pipeline : pipelines) {
		pipeline->Ready();
	}
	for (auto &child : children) {
		child->Ready();
	}
}

Pipeline &MetaPipeline::CreatePipeline() {
	pipelines.push_back(make_shared_ptr<Pipeline>(executor));
	state.SetPipelineSink(*pipelines.back(), sink, batch_counter++);
	return *pipelines.back();
}

MetaPipeline &MetaPipeline::CreateChildMetaPipeline(Pipeline &current, PhysicalOperator &op, MetaPipelineType type) {
	children.push_back(make_shared_ptr<MetaPipeline>(executor, state, &op, type));
	auto &child = *children.back();
	child.parent = &current;
	current.AddDependency(child.GetBasePipeline());
	child.recursive_cte = recursive_cte;
	return child;
}

Pipeline &MetaPipeline::CreateUnionPipeline(Pipeline &current, bool order_matters) {
	auto &union_pipeline = CreatePipeline();
	// The union's second input runs through the same operators into the same sink.
	state.SetPipelineOperators(union_pipeline, state.GetPipelineOperators(current));
	state.SetPipelineSink(union_pipeline, sink, 0);
	union_pipeline.dependencies = current.dependencies;
	auto current_dependencies = pipeline_dependencies.find(current);
	if (current_dependencies != pipeline_dependencies.end()) {
		pipeline_dependencies[union_pipeline] = current_dependencies->second;
	}
	if (order_matters) {
		pipeline_dependencies[union_pipeline].push_back(current);
	}
	return union_pipeline;
}

void MetaPipeline::CreateChildPipeline(Pipeline &current, PhysicalOperator &op, Pipeline &last_pipeline) {
	pipelines.push_back(state.CreateChildPipeline(executor, current, op));
	auto &child_pipeline = *pipelines.back();
	child_pipeline.base_batch_index = current.base_batch_index;
	pipeline_dependencies[child_pipeline].push_back(current);
	AddDependenciesFrom(child_pipeline, last_pipeline, false);
	D_ASSERT(pipeline_dependencies.find(child_pipeline) != pipeline_dependencies.end());
}

vector<shared_ptr<Pipeline>> MetaPipeline::AddDependenciesFrom(Pipeline &dependant, const Pipeline &start,
                                                               bool including) {
	idx_t position = 0;
	while (position < pipelines.size() && pipelines[position].get() != &start) {
		position++;
	}
	if (position == pipelines.size()) {
		throw InternalException("Pipeline to add dependencies from was not found in its meta-pipeline");
	}
	if (!including) {
		position++;
	}
	vector<shared_ptr<Pipeline>> dependencies;
	for (; position < pipelines.size(); position++) {
		if (pipelines[position].get() != &dependant) {
			dependencies.push_back(pipelines[position]);
		}
	}
	auto &dependant_dependencies = pipeline_dependencies[dependant];
	for (auto &dependency : dependencies) {
		dependant_dependencies.push_back(*dependency);
	}
	return dependencies;
}

void MetaPipeline::AddRecursiveDependencies(const vector<shared_ptr<Pipeline>> &new_dependencies,
                                            const MetaPipeline &last_child) {
	if (recursive_cte) {
		return;
	}
	vector<shared_ptr<MetaPipeline>> meta_pipelines;
	GetMetaPipelines(meta_pipelines, true, false);
	idx_t position = 0;
	while (position < meta_pipelines.size() && meta_pipelines[position].get() != &last_child) {
		position++;
	}
	if (position == meta_pipelines.size()) {
		throw InternalException("Last child was not found among the descendants of its meta-pipeline");
	}
	auto thread_count = NumericCast<idx_t>(TaskScheduler::GetScheduler(executor.context).NumberOfThreads());
	for (position++; position < meta_pipelines.size(); position++) {
		for (auto &pipeline : meta_pipelines[position]->pipelines) {
			if (pipeline->source->EstimatedThreadCount() <= thread_count) {
				continue;
			}
			auto &pipeline_deps = pipeline_dependencies[*pipeline];
			for (auto &dependency : new_dependencies) {
				if (dependency->source->EstimatedThreadCount() > thread_count) {
					pipeline_deps.push_back(*dependency);
				}
			}
		}
	}
}

void MetaPipeline::AddFinishEvent(Pipeline &pipeline) {
	D_ASSERT(finish_event_pipelines.find(pipeline) == finish_event_pipelines.end());
	finish_event_pipelines.insert(pipeline);
	idx_t position = 0;
	while (position < pipelines.size() && pipelines[position].get() != &pipeline) {
		position++;
	}
	// The pipelines after it join its group unless an earlier grouping already took them.
	for (position++; position < pipelines.size(); position++) {
		auto &later = *pipelines[position];
		if (finish_groups.find(later) == finish_groups.end()) {
			finish_groups.emplace(later, pipeline);
		}
	}
}

bool MetaPipeline::HasFinishEvent(Pipeline &pipeline) const {
	return finish_event_pipelines.find(pipeline) != finish_event_pipelines.end();
}

optional_ptr<Pipeline> MetaPipeline::GetFinishGroup(Pipeline &pipeline) const {
	auto entry = finish_groups.find(pipeline);
	if (entry == finish_groups.end()) {
		return nullptr;
	}
	return &entry->second.get();
}

void MetaPipeline::AssignNextBatchIndex(Pipeline &pipeline) {
	pipeline.base_batch_index = batch_counter++ * Pipeline::BATCH_INCREMENT;
}

} // namespace vellum
