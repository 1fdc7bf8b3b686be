#include "vellum/execution/operator/helper/physical_result_collector.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/helper/physical_batch_collector.hpp"
#include "vellum/execution/operator/helper/physical_buffered_batch_collector.hpp"
#include "vellum/execution/operator/helper/physical_buffered_collector.hpp"
#include "vellum/execution/operator/helper/physical_materialized_collector.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"

namespace vellum {

PhysicalResultCollector::PhysicalResultCollector(PhysicalPlan &physical_plan, PreparedStatementData &data)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::RESULT_COLLECTOR, {LogicalType::BOOLEAN}, 0),
      statement_type(data.statement_type), properties(data.properties), plan(data.physical_plan->Root()),
      names(data.names) {
	types = data.types;
}

PhysicalResultCollector::PhysicalResultCollector(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                                 PhysicalOperator &plan)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::RESULT_COLLECTOR, std::move(types), 0),
      statement_type(StatementType::SELECT_STATEMENT), plan(plan) {}

PhysicalResultCollector &PhysicalResultCollector::GetResultCollector(ClientContext &context,
                                                                     PreparedStatementData &data) {
	auto &physical_plan = *data.physical_plan;
	auto &root = physical_plan.Root();
	if (!PhysicalPlanGenerator::PreserveInsertionOrder(context, root)) {
		// the order does not matter: every thread may deliver rows at once
		if (data.streams_result) {
			return physical_plan.Make<PhysicalBufferedCollector>(data, true).Cast<PhysicalResultCollector>();
		}
		return physical_plan.Make<PhysicalMaterializedCollector>(data, true).Cast<PhysicalResultCollector>();
	}
	if (!PhysicalPlanGenerator::UseBatchIndex(context, root)) {
		// the order is kept by running the plan's last pipeline on one thread
		if (data.streams_result) {
			return physical_plan.Make<PhysicalBufferedCollector>(data, false).Cast<PhysicalResultCollector>();
		}
		return physical_plan.Make<PhysicalMaterializedCollector>(data, false).Cast<PhysicalResultCollector>();
	}
	if (data.streams_result) {
		return physical_plan.Make<PhysicalBufferedBatchCollector>(data).Cast<PhysicalResultCollector>();
	}
	return physical_plan.Make<PhysicalBatchCollector>(data).Cast<PhysicalResultCollector>();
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
