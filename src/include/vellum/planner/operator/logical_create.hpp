#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class SchemaCatalogEntry;

//! CREATE of a schema, view, sequence, type or macro: the record of what to create and the
//! schema it goes into (none for a schema).
class LogicalCreate : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	LogicalCreate(LogicalOperatorType type, unique_ptr<CreateInfo> info,
	              optional_ptr<SchemaCatalogEntry> schema = nullptr);
	//! For a stored plan: the schema the record names, unset when it no longer exists.
	LogicalCreate(LogicalOperatorType type, ClientContext &context, unique_ptr<CreateInfo> info);

	optional_ptr<SchemaCatalogEntry> schema;
	unique_ptr<CreateInfo> info;

public:
	//! 1.
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "info".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	//! BIGINT.
	void ResolveTypes() override;
};

} // namespace vellum
