#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

class SchemaCatalogEntry;
struct BoundCreateTableInfo;

//! CREATE TABLE without a query, and CREATE TABLE ... AS whose table already exists and is not
//! replaced: the catalog then applies the on-conflict rule and the query never runs. A source
//! without child whose only output is the empty result. Runs once per execution, on one thread.
class PhysicalCreateTable : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::CREATE_TABLE;

	PhysicalCreateTable(PhysicalPlan &physical_plan, vector<LogicalType> types, SchemaCatalogEntry &schema,
	                    unique_ptr<BoundCreateTableInfo> info, idx_t estimated_cardinality);
	~PhysicalCreateTable() override;

	//! The schema the table goes into; owned by the catalog.
	SchemaCatalogEntry &schema;
	unique_ptr<BoundCreateTableInfo> info;

public:
	//! Creates the table in `schema` and returns FINISHED without writing a row.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
};

} // namespace vellum
