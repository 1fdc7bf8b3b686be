#include "vellum/parser/parsed_data/create_view_info.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateViewInfo::CreateViewInfo() : CreateInfo(CatalogType::VIEW_ENTRY, std::string()) {}

CreateViewInfo::CreateViewInfo(std::string catalog_p, std::string schema_p, std::string view_name)
    : CreateInfo(CatalogType::VIEW_ENTRY, std::move(schema_p), std::move(catalog_p)), view_name(std::move(view_name)) {}

CreateViewInfo::CreateViewInfo(SchemaCatalogEntry &schema_entry, std::string view_name)
    : CreateViewInfo(schema_entry.ParentCatalog().GetName(), schema_entry.name, std::move(view_name)) {}

CreateViewInfo::~CreateViewInfo() = default;

unique_ptr<CreateInfo> CreateViewInfo::Copy() const {
	auto result = make_uniq<CreateViewInfo>(catalog, schema, view_name);
	CopyProperties(*result);
	result->aliases = aliases;
	result->types = types;
	result->column_comments = column_comments;
	result->query = query->CopySelect();
	return std::move(result);
}

std::string CreateViewInfo::ToString() const {
	std::string result = GetCreatePrefix("VIEW");
	result += ParseInfo::QualifierToString(temporary ? std::string() : catalog, schema, view_name);
	if (!aliases.empty()) {
		result += " (";
		for (idx_t i = 0; i < aliases.size(); i++) {
			if (i > 0) {
				result += ", ";
			}
			result += KeywordHelper::WriteOptionallyQuoted(aliases[i], '"', true);
		}
		result += ")";
	}
	return result + " AS " + query->ToString() + ";";
}

} // namespace vellum
