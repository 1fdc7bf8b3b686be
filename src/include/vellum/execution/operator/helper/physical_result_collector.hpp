#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

class ClientContext;
class PreparedStatementData;
class QueryResult;

//! The sink at the top of an executed plan that hands rows back to a client: it takes the plan's
//! root as its only input, is the final sink of the plan's pipelines and, once execution is
//! done, turns what it gathered into a query result.
//!
//! This holds only what the executor needs: the input, the pipeline placement and the two
//! result hooks. The concrete collectors and the choice between them (GetResultCollector) come
//! with the operators; they will also take the prepared statement's data instead of a bare type
//! list.
class PhysicalResultCollector : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::RESULT_COLLECTOR;

	PhysicalResultCollector(PhysicalPlan &physical_plan, vector<LogicalType> types, PhysicalOperator &plan);

	//! The root of the plan whose rows are collected; not owned and not a listed child.
	PhysicalOperator &plan;

public:
	//! The collector over the prepared data's plan: streaming when `streams_result` is set,
	//! else materialising (in order when insertion order is preserved). NotImplementedException
	//! until the concrete collectors exist.
	static PhysicalResultCollector &GetResultCollector(ClientContext &context, PreparedStatementData &data);

	//! The query result, built from the global sink state once all pipelines finished.
	virtual unique_ptr<QueryResult> GetResult(GlobalSinkState &state) const = 0;
	//! Whether the result is handed out while the query still runs.
	virtual bool IsStreaming() const;

	bool IsSink() const override;
	bool IsSource() const override;
	vector<reference<const PhysicalOperator>> GetChildren() const override;
	//! Makes the collector the source of `current` and builds the plan into a child
	//! meta-pipeline that sinks into it.
	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override;
};

} // namespace vellum
