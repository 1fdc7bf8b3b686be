#pragma once

#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/main/statement_properties.hpp"

#include <string>

namespace vellum {

class ClientContext;
class PreparedStatementData;
class QueryResult;

//! The sink at the top of an executed plan that hands rows back to a client: it takes the plan's
//! root as its only input (reported by GetChildren, not listed among the children), is the final
//! sink of the plan's pipelines and, once execution is done, turns what it gathered into a query
//! result. Made per execution in the prepared statement's plan; its global state is made anew by
//! every pipeline build, so executing a plan again starts from scratch.
//!
//! The concrete collectors: PhysicalMaterializedCollector (arrival order, serial or parallel),
//! PhysicalBatchCollector (parallel, source order restored through batch indexes) and the
//! streaming collectors. GetResult, IsStreaming and the state classes are open to derivation by
//! other collectors of the system.
class PhysicalResultCollector : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::RESULT_COLLECTOR;

	//! Over the prepared data's plan, with its statement type, properties, names and types.
	PhysicalResultCollector(PhysicalPlan &physical_plan, PreparedStatementData &data);
	//! Over a plan that no prepared data holds (nested and test executions): a SELECT without
	//! column names.
	PhysicalResultCollector(PhysicalPlan &physical_plan, vector<LogicalType> types, PhysicalOperator &plan);

	StatementType statement_type;
	StatementProperties properties;
	//! The root of the plan whose rows are collected; not owned and not a listed child.
	PhysicalOperator &plan;
	//! The result column names.
	vector<std::string> names;

public:
	//! A new collector in the prepared data's plan, chosen by insertion order, batch-index
	//! support and the data's streaming flag. InternalException when the data holds no plan.
	static PhysicalResultCollector &GetResultCollector(ClientContext &context, PreparedStatementData &data);

	//! The query result, built from the global sink state once all pipelines finished (for a
	//! streaming collector: once the client asks); the state no longer holds it afterwards.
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
