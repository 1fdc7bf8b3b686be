#include "vellum/execution/operator/helper/physical_prepare.hpp"

#include "vellum/execution/execution_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parallel/meta_pipeline.hpp"

#include <limits>

namespace vellum {

PhysicalPrepare::PhysicalPrepare(PhysicalPlan &physical_plan, std::string name_p,
                                 shared_ptr<PreparedStatementData> prepared_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), name(std::move(name_p)),
      prepared(std::move(prepared_p)) {}

PhysicalPrepare::~PhysicalPrepare() = default;

SourceResultType PhysicalPrepare::GetData(ExecutionContext &context, DataChunk &chunk,
                                          OperatorSourceInput &input) const {
	ClientData::Get(context.client).prepared_statements[name] = prepared;
	return SourceResultType::FINISHED;
}

PhysicalExecute::PhysicalExecute(PhysicalPlan &physical_plan, PhysicalOperator &plan_p)
    : PhysicalOperator(physical_plan, TYPE, plan_p.types, std::numeric_limits<idx_t>::max()), plan(plan_p) {}

PhysicalExecute::~PhysicalExecute() = default;

vector<reference<const PhysicalOperator>> PhysicalExecute::GetChildren() const {
	return {plan};
}

void PhysicalExecute::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	// the prepared plan stands where this operator stands
	meta_pipeline.Build(plan);
}

} // namespace vellum
