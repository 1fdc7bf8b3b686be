#include "vellum/planner/operator/logical_create_table.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

namespace {

SchemaCatalogEntry &SchemaOf(ClientContext &context, const unique_ptr<CreateInfo> &info) {
	return Catalog::GetSchema(context, info->catalog, info->schema);
}

unique_ptr<BoundCreateTableInfo> BindAgain(ClientContext &context, unique_ptr<CreateInfo> info) {
	auto binder = Binder::CreateBinder(context);
	return binder->BindCreateTableInfo(std::move(info));
}

} // namespace

LogicalCreateTable::LogicalCreateTable(SchemaCatalogEntry &schema_p, unique_ptr<BoundCreateTableInfo> info_p)
    : LogicalOperator(TYPE), schema(schema_p), info(std::move(info_p)) {}

LogicalCreateTable::LogicalCreateTable(ClientContext &context, unique_ptr<CreateInfo> info_p)
    : LogicalOperator(TYPE), schema(SchemaOf(context, info_p)), info(BindAgain(context, std::move(info_p))) {}

idx_t LogicalCreateTable::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalCreateTable::ResolveTypes() {
	types.emplace_back(LogicalType::BIGINT);
}

void LogicalCreateTable::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "info", info->base);
}

unique_ptr<LogicalOperator> LogicalCreateTable::Deserialize(Deserializer &deserializer) {
	auto info = deserializer.ReadPropertyWithDefault<unique_ptr<CreateInfo>>(200, "info");
	auto &context = deserializer.Get<ClientContext &>();
	return make_uniq<LogicalCreateTable>(context, std::move(info));
}

} // namespace vellum
