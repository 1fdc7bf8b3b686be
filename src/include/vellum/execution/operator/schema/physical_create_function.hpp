#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

struct CreateFunctionInfo;

//! CREATE MACRO: one call into the catalog the record names, made when the plan runs. A source without child whose only
//! output is the empty result; the catalog applies the record's on-conflict and if-not-found rules. Runs once per
//! execution, on one thread.
class PhysicalCreateFunction : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::CREATE_MACRO;

	PhysicalCreateFunction(PhysicalPlan &physical_plan, vector<LogicalType> types, unique_ptr<CreateFunctionInfo> info,
	                       idx_t estimated_cardinality);
	~PhysicalCreateFunction() override;

	unique_ptr<CreateFunctionInfo> info;

public:
	//! Carries out the statement and returns FINISHED without writing a row.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
