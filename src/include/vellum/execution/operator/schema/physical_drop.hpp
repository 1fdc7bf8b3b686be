#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

struct DropInfo;

//! DROP of a catalog entry, and DEALLOCATE of a prepared statement (a drop of type
//! PREPARED_STATEMENT). A source without child whose only output is the empty result. Runs once
//! per execution, on one thread.
class PhysicalDrop : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::DROP;

	PhysicalDrop(PhysicalPlan &physical_plan, vector<LogicalType> types, unique_ptr<DropInfo> info,
	             idx_t estimated_cardinality);
	~PhysicalDrop() override;

	unique_ptr<DropInfo> info;

public:
	//! Drops what the record names and returns FINISHED without writing a row. The catalog's own
	//! errors (missing entry without IF EXISTS, dependents without CASCADE) pass through.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
