#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class Executor;
class PhysicalOperator;
class Pipeline;

//! The shared state of one pipeline build: what operators' BuildPipelines hooks use to shape
//! pipelines, and the pipelines that materialize what delim and CTE scans read. Made by the
//! executor for one build and used by its thread only.
class PipelineBuildState {
public:
	//! By scan operator: the pipeline whose sink materializes what the scan reads.
	reference_map_t<const PhysicalOperator, reference<Pipeline>> delim_scan_pipelines;
	reference_map_t<const PhysicalOperator, reference<Pipeline>> cte_scan_pipelines;

public:
	void SetPipelineSource(Pipeline &pipeline, PhysicalOperator &op);
	//! Sets the sink and the base batch index of pipeline number `pipeline_number`.
	void SetPipelineSink(Pipeline &pipeline, optional_ptr<PhysicalOperator> op, idx_t pipeline_number);
	void SetPipelineOperators(Pipeline &pipeline, vector<reference<PhysicalOperator>> operators);
	void AddPipelineOperator(Pipeline &pipeline, PhysicalOperator &op);
	shared_ptr<Pipeline> CreateChildPipeline(Executor &executor, Pipeline &pipeline, PhysicalOperator &op);

	optional_ptr<PhysicalOperator> GetPipelineSource(Pipeline &pipeline);
	optional_ptr<PhysicalOperator> GetPipelineSink(Pipeline &pipeline);
	vector<reference<PhysicalOperator>> GetPipelineOperators(Pipeline &pipeline);
};

} // namespace vellum
