#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optionally_owned_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

class ColumnDataCollection;

//! Reads rows already materialized in a ColumnDataCollection: the chunks of a logical column
//! data get, folded VALUES lists, EXPLAIN output, a delim join's cached input and the working
//! tables of CTEs. A parallel source: each thread claims whole chunks of the collection in turn.
//!
//! The collection is owned, shared or borrowed; a borrowed one (a CTE's working table, a delim
//! join's cache) belongs to the operator that fills it and must outlive every scan of it. The
//! operator itself is read-only during execution; all scan progress lives in the source states.
class PhysicalColumnDataScan : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::COLUMN_DATA_SCAN;

	//! A scan over the given collection; `type` is any of the column data scan kinds.
	PhysicalColumnDataScan(PhysicalPlan &physical_plan, vector<LogicalType> types, PhysicalOperatorType type,
	                       idx_t estimated_cardinality, optionally_owned_ptr<ColumnDataCollection> collection);
	//! A scan of CTE `cte_index`, whose working table the planner points `collection` at later.
	PhysicalColumnDataScan(PhysicalPlan &physical_plan, vector<LogicalType> types, PhysicalOperatorType type,
	                       idx_t estimated_cardinality, idx_t cte_index);
	~PhysicalColumnDataScan() override;

	//! The rows read; empty for a delim scan, which never runs as a source itself.
	optionally_owned_ptr<ColumnDataCollection> collection;
	//! The table index of the CTE a CTE scan reads; DConstants::INVALID_INDEX when unset.
	idx_t cte_index;
	//! The delim join a delim scan belongs to, set when that join is planned.
	optional_idx delim_index;

public:
	//! InternalException "Attempting to dereference an optional pointer that is not set" when
	//! there is no collection. At most one thread per chunk (at least one).
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override;
	//! The next unclaimed chunk; FINISHED once none is left.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override;
	bool ParallelSource() const override;

	//! CTE scans wait for the pipeline that fills their working table; a delim scan hands its
	//! place as source to the delim join's distinct aggregate; recursive CTE scans must be
	//! inside a recursive CTE's recursive part.
	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override;
	//! "CTE Index" for CTE scans, "Delim Index" for delim scans with one, then the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
};

} // namespace vellum
