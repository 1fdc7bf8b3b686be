#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

#include <string>

namespace vellum {

class PreparedStatementData;

//! PREPARE: registers the prepared statement under its name in the connection. Produces no rows.
class PhysicalPrepare : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::PREPARE;

	PhysicalPrepare(PhysicalPlan &physical_plan, std::string name, shared_ptr<PreparedStatementData> prepared,
	                idx_t estimated_cardinality);
	~PhysicalPrepare() override;

	std::string name;
	shared_ptr<PreparedStatementData> prepared;

public:
	//! Replaces a statement registered under the name (ignoring case) before.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

//! EXECUTE: stands for the prepared plan, which takes its place when pipelines are built. The
//! plan is not one of its children: it lives in the prepared statement's own plan (kept alive
//! by `prepared` when the planner sets it) or in the plan of this statement.
class PhysicalExecute : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::EXECUTE;

	PhysicalExecute(PhysicalPlan &physical_plan, PhysicalOperator &plan);
	~PhysicalExecute() override;

	PhysicalOperator &plan;
	shared_ptr<PreparedStatementData> prepared;

public:
	vector<reference<const PhysicalOperator>> GetChildren() const override;
	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override;
};

} // namespace vellum
