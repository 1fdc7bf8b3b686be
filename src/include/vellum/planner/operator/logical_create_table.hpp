#pragma once

#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"

namespace vellum {

class SchemaCatalogEntry;

//! CREATE TABLE, and CREATE TABLE ... AS with the plan of its query as the only child.
class LogicalCreateTable : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_CREATE_TABLE;

	LogicalCreateTable(SchemaCatalogEntry &schema, unique_ptr<BoundCreateTableInfo> info);
	//! For a stored plan: the schema the record names (the catalog's error when it is gone) and
	//! the record bound again.
	LogicalCreateTable(ClientContext &context, unique_ptr<CreateInfo> info);

	SchemaCatalogEntry &schema;
	unique_ptr<BoundCreateTableInfo> info;

public:
	//! 1.
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "info": the unbound table definition.
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	//! BIGINT.
	void ResolveTypes() override;
};

} // namespace vellum
