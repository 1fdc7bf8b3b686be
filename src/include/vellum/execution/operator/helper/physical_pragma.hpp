#pragma once

#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/parsed_data/bound_pragma_info.hpp"

namespace vellum {

//! Calls a bound PRAGMA function with its evaluated arguments. Produces no rows.
class PhysicalPragma : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::PRAGMA;

	PhysicalPragma(PhysicalPlan &physical_plan, unique_ptr<BoundPragmaInfo> info, idx_t estimated_cardinality);

	unique_ptr<BoundPragmaInfo> info;

public:
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
