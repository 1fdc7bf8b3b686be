#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

TypeCatalogEntry::TypeCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateTypeInfo &info)
    : StandardEntry(CatalogType::TYPE_ENTRY, schema, catalog, info.name), user_type(info.logical_type),
      bind_function(info.bind_function) {
	temporary = info.temporary;
	internal = info.internal;
	dependencies = info.dependencies;
	comment = info.comment;
	tags = info.tags;
}

TypeCatalogEntry::~TypeCatalogEntry() = default;

unique_ptr<CreateInfo> TypeCatalogEntry::GetInfo() const {
	auto result = make_uniq<CreateTypeInfo>();
	result->catalog = catalog.GetName();
	result->schema = schema.name;
	result->name = name;
	result->logical_type = user_type;
	result->dependencies = dependencies;
	result->comment = comment;
	result->tags = tags;
	result->bind_function = bind_function;
	return std::move(result);
}

unique_ptr<CatalogEntry> TypeCatalogEntry::Copy(ClientContext &context) const {
	auto create_info = GetInfo();
	return make_uniq<TypeCatalogEntry>(catalog, schema, create_info->Cast<CreateTypeInfo>());
}

std::string TypeCatalogEntry::ToSQL() const {
	auto type_without_alias = user_type;
	type_without_alias.SetAlias(std::string());
	return "CREATE TYPE " + KeywordHelper::WriteOptionallyQuoted(name, '"', true) + " AS " +
	       type_without_alias.ToString() + ";";
}

} // namespace vellum
