#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

struct CreateSchemaInfo;

//! CREATE SCHEMA: one call into the catalog the record names, made when the plan runs. A source
//! without child whose only output is the empty result. Runs once per execution, on one thread.
class PhysicalCreateSchema : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::CREATE_SCHEMA;

	PhysicalCreateSchema(PhysicalPlan &physical_plan, vector<LogicalType> types, unique_ptr<CreateSchemaInfo> info,
	                     idx_t estimated_cardinality);
	~PhysicalCreateSchema() override;

	unique_ptr<CreateSchemaInfo> info;

public:
	//! Creates the schema and returns FINISHED without writing a row. BinderException when the
	//! record names the system catalog, which holds only built-in entries.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
