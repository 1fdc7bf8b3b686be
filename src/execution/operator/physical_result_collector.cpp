#include "vellum/execution/operator/helper/physical_result_collector.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"

namespace vellum {

PhysicalResultCollector::PhysicalResultCollector(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                                 PhysicalOperator &plan)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::RESULT_COLLECTOR, std::move(types), 0), plan(plan) {}

PhysicalResultCollector &PhysicalResultCollector::GetResultCollector(ClientContext &context,
                                                                     PreparedStatementData &data) {
	throw NotImplementedException("Result collectors are not implemented yet");
}

bool PhysicalResultCollector::IsStreaming() const {
	return false;
}

bool PhysicalResultCollector::IsSink() const {
	return true;
}

bool PhysicalResultCollector::IsSource() const {
	return true;
}

vector<reference<const PhysicalOperator>> PhysicalResultCollector::GetChildren() const {
	return {plan};
}

void PhysicalResultCollector::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	sink_state.reset();
	auto &state = meta_pipeline.GetState();
	state.SetPipelineSource(current, *this);
	auto &child_meta_pipeline = meta_pipeline.CreateChildMetaPipeline(current, *this, MetaPipelineType::REGULAR);
	child_meta_pipeline.Build(plan);
}

} // namespace vellum
