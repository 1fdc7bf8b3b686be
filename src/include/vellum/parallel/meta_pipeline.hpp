#pragma once

#include "vellum/common/enums/meta_pipeline_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class Executor;
class PhysicalOperator;
class Pipeline;
class PipelineBuildState;

//! All pipelines that end in the same sink. Meta-pipelines form a tree that mirrors the sinks
//! of the plan; the root has no sink. The first pipeline is the base pipeline, which every
//! other pipeline of the meta-pipeline relates to. Always held by a shared pointer; owns its
//! pipelines and its children. Built and readied by one thread under the executor's lock, then
//! only read.
class MetaPipeline : public enable_shared_from_this<MetaPipeline> {
public:
	MetaPipeline(Executor &executor, PipelineBuildState &state, optional_ptr<PhysicalOperator> sink,
	             MetaPipelineType type = MetaPipelineType::REGULAR);
	~MetaPipeline();

	Executor &GetExecutor() const { return executor; }
	PipelineBuildState &GetState() const { return state; }
	optional_ptr<PhysicalOperator> GetSink() const { return sink; }
	optional_ptr<Pipeline> GetParent() const { return parent; }
	MetaPipelineType Type() const { return type; }
	bool HasRecursiveCTE() const { return recursive_cte; }
	void SetRecursiveCTE() { recursive_cte = true; }
	//! For a pipeline: the pipelines of this meta-pipeline that must finish before it starts.
	reference_map_t<Pipeline, vector<reference<Pipeline>>> &GetDependencies() { return pipeline_dependencies; }

	shared_ptr<Pipeline> &GetBasePipeline();
	//! Appends this meta-pipeline's pipelines and, if recursive, its descendants'.
	void GetPipelines(vector<shared_ptr<Pipeline>> &result, bool recursive);
	//! Appends this meta-pipeline (unless skip) and its children (with their descendants, pre-
	//! order, if recursive).
	void GetMetaPipelines(vector<shared_ptr<MetaPipeline>> &result, bool recursive, bool skip);
	//! The last descendant along the chain of last children; this one without children.
	MetaPipeline &GetLastChild();
	const vector<shared_ptr<MetaPipeline>> &GetChildren() const { return children; }

	//! Builds the plan below op into the last pipeline.
	void Build(PhysicalOperator &op);
	//! Puts every pipeline, also the children's, in execution order.
	void Ready();

	//! A new pipeline into this meta-pipeline's sink, numbered next.
	Pipeline &CreatePipeline();
	//! A child meta-pipeline whose sink is op; `current` then depends on its base pipeline.
	MetaPipeline &CreateChildMetaPipeline(Pipeline &current, PhysicalOperator &op,
	                                      MetaPipelineType type = MetaPipelineType::REGULAR);
	//! A pipeline for the second input of a union into the same operators and sink.
	Pipeline &CreateUnionPipeline(Pipeline &current, bool order_matters);
	//! A pipeline in which op, an intermediate operator that is also a source, emits what it
	//! held back once its input is exhausted.
	void CreateChildPipeline(Pipeline &current, PhysicalOperator &op, Pipeline &last_pipeline);

	//! Makes `dependant` wait for every pipeline from `start` on (start itself if including).
	vector<shared_ptr<Pipeline>> AddDependenciesFrom(Pipeline &dependant, const Pipeline &start, bool including);
	//! Keeps pipelines that would each fill every thread from running side by side.
	void AddRecursiveDependencies(const vector<shared_ptr<Pipeline>> &new_dependencies, const MetaPipeline &last_child);

	//! Gives a pipeline its own finish step; later pipelines join its group.
	void AddFinishEvent(Pipeline &pipeline);
	bool HasFinishEvent(Pipeline &pipeline) const;
	optional_ptr<Pipeline> GetFinishGroup(Pipeline &pipeline) const;

	//! Numbers a pipeline (a union's) after the pipelines made so far.
	void AssignNextBatchIndex(Pipeline &pipeline);

private:
	Executor &executor;
	PipelineBuildState &state;
	optional_ptr<Pipeline> parent;
	optional_ptr<PhysicalOperator> sink;
	MetaPipelineType type;
	bool recursive_cte;
	vector<shared_ptr<Pipeline>> pipelines;
	reference_map_t<Pipeline, vector<reference<Pipeline>>> pipeline_dependencies;
	vector<shared_ptr<MetaPipeline>> children;
	idx_t batch_counter;
	reference_set_t<Pipeline> finish_event_pipelines;
	reference_map_t<Pipeline, reference<Pipeline>> finish_groups;
};

} // namespace vellum
