#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

struct CreateSequenceInfo;

//! CREATE SEQUENCE: one call into the catalog the record names, made when the plan runs. A source without child whose
//! only output is the empty result; the catalog applies the record's on-conflict and if-not-found rules. Runs once per
//! execution, on one thread.
class PhysicalCreateSequence : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::CREATE_SEQUENCE;

	PhysicalCreateSequence(PhysicalPlan &physical_plan, vector<LogicalType> types, unique_ptr<CreateSequenceInfo> info,
	                       idx_t estimated_cardinality);
	~PhysicalCreateSequence() override;

	unique_ptr<CreateSequenceInfo> info;

public:
	//! Carries out the statement and returns FINISHED without writing a row.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
