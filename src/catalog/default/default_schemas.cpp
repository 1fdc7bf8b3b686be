#include "vellum/catalog/default/default_schemas.hpp"

#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"

namespace vellum {

namespace {

const char *const INTERNAL_SCHEMAS[] = {"information_schema", "pg_catalog"};

} // namespace

DefaultSchemaGenerator::DefaultSchemaGenerator(Catalog &catalog) : DefaultGenerator(catalog) {}

bool DefaultSchemaGenerator::IsDefaultSchema(const std::string &input_schema) {
	auto schema = StringUtil::Lower(input_schema);
	for (auto internal_schema : INTERNAL_SCHEMAS) {
		if (schema == internal_schema) {
			return true;
		}
	}
	return false;
}

unique_ptr<CatalogEntry> DefaultSchemaGenerator::CreateDefaultEntry(CatalogTransaction transaction,
                                                                    const std::string &entry_name) {
	if (!IsDefaultSchema(entry_name)) {
		return nullptr;
	}
	CreateSchemaInfo info;
	info.schema = StringUtil::Lower(entry_name);
	info.internal = true;
	return make_uniq<VellSchemaEntry>(catalog, info);
}

vector<std::string> DefaultSchemaGenerator::GetDefaultEntries() {
	vector<std::string> result;
	for (auto internal_schema : INTERNAL_SCHEMAS) {
		result.emplace_back(internal_schema);
	}
	return result;
}

} // namespace vellum
