#include "vellum/parser/parsed_data/create_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateInfo::CreateInfo(CatalogType type, std::string schema, std::string catalog)
    : ParseInfo(ParseInfoType::CREATE_INFO), type(type), catalog(std::move(catalog)), schema(std::move(schema)),
      on_conflict(OnCreateConflict::ERROR_ON_CONFLICT), temporary(false), internal(false),
      comment(LogicalType::SQLNULL) {}

CreateInfo::~CreateInfo() = default;

unique_ptr<AlterInfo> CreateInfo::GetAlterInfo() const {
	throw NotImplementedException("GetAlterInfo not implemented for this type");
}

std::string CreateInfo::ToString() const {
	throw NotImplementedException("ToString not supported for this type of CreateInfo: '%s'", "CREATE_INFO");
}

void CreateInfo::CopyProperties(CreateInfo &other) const {
	other.type = type;
	other.catalog = catalog;
	other.schema = schema;
	other.on_conflict = on_conflict;
	other.temporary = temporary;
	other.internal = internal;
	other.sql = sql;
	other.dependencies = dependencies;
	other.comment = comment;
	other.tags = tags;
}

std::string CreateInfo::GetCreatePrefix(const std::string &entry) const {
	std::string result = "CREATE";
	if (on_conflict == OnCreateConflict::REPLACE_ON_CONFLICT) {
		result += " OR REPLACE";
	}
	if (temporary) {
		result += " TEMP";
	}
	result += " " + entry + " ";
	if (on_conflict == OnCreateConflict::IGNORE_ON_CONFLICT) {
		result += " IF NOT EXISTS ";
	}
	return result;
}

} // namespace vellum
