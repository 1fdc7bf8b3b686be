#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateSchemaInfo::CreateSchemaInfo() : CreateInfo(CatalogType::SCHEMA_ENTRY) {}

unique_ptr<CreateInfo> CreateSchemaInfo::Copy() const {
	auto result = make_uniq<CreateSchemaInfo>();
	CopyProperties(*result);
	return std::move(result);
}

std::string CreateSchemaInfo::ToString() const {
	auto qualified = QualifierToString(temporary ? std::string() : catalog, std::string(), schema);
	switch (on_conflict) {
	case OnCreateConflict::IGNORE_ON_CONFLICT:
		return "CREATE SCHEMA IF NOT EXISTS " + qualified + ";";
	case OnCreateConflict::REPLACE_ON_CONFLICT:
		return "CREATE OR REPLACE SCHEMA " + qualified + ";";
	case OnCreateConflict::ALTER_ON_CONFLICT:
		return "CREATE SCHEMA " + qualified + " ON CONFLICT INSERT OR REPLACE;";
	default:
		return "CREATE SCHEMA " + qualified + ";";
	}
}

} // namespace vellum
