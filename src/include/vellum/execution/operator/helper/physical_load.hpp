#pragma once

#include "vellum/execution/physical_operator.hpp"
#include "vellum/parser/parsed_data/load_info.hpp"

namespace vellum {

//! LOAD, INSTALL or FORCE INSTALL of an extension. Produces no rows.
class PhysicalLoad : public PhysicalOperator {
public:
	static constexpr const PhysicalOperatorType TYPE = PhysicalOperatorType::LOAD;

	PhysicalLoad(PhysicalPlan &physical_plan, unique_ptr<LoadInfo> info, idx_t estimated_cardinality);

	unique_ptr<LoadInfo> info;

public:
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
