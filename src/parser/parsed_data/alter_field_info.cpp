#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"

namespace vellum {

namespace {

std::string AlterTablePrefix(const AlterInfo &info) {
	std::string result = "ALTER TABLE ";
	if (info.if_not_found == OnEntryNotFound::RETURN_NULL) {
		result += "IF EXISTS ";
	}
	return result + ParseInfo::QualifierToString(info.catalog, info.schema, info.name);
}

std::string PathToString(const vector<std::string> &path) {
	std::string result;
	for (idx_t i = 0; i < path.size(); i++) {
		result += (i > 0 ? "." : "") + KeywordHelper::WriteOptionallyQuoted(path[i], '"', true);
	}
	return result;
}

} // namespace

AddFieldInfo::AddFieldInfo(ColumnDefinition new_field_p)
    : AlterTableInfo(AlterTableType::ADD_FIELD), new_field(std::move(new_field_p)), if_field_not_exists(false) {}

AddFieldInfo::AddFieldInfo(AlterEntryData data, vector<std::string> column_path_p, ColumnDefinition new_field_p,
                           bool if_field_not_exists_p)
    : AlterTableInfo(AlterTableType::ADD_FIELD, std::move(data)), column_path(std::move(column_path_p)),
      new_field(std::move(new_field_p)), if_field_not_exists(if_field_not_exists_p) {}

AddFieldInfo::~AddFieldInfo() = default;

unique_ptr<AlterInfo> AddFieldInfo::Copy() const {
	return make_uniq<AddFieldInfo>(GetAlterEntryData(), column_path, new_field.Copy(), if_field_not_exists);
}

std::string AddFieldInfo::ToString() const {
	throw NotImplementedException("FIXME: column definition to string");
}

std::string AddFieldInfo::GetColumnName() const {
	return column_path[0];
}

RemoveFieldInfo::RemoveFieldInfo()
    : AlterTableInfo(AlterTableType::REMOVE_FIELD), if_column_exists(false), cascade(false) {}

RemoveFieldInfo::RemoveFieldInfo(AlterEntryData data, vector<std::string> column_path_p, bool if_column_exists_p,
                                 bool cascade_p)
    : AlterTableInfo(AlterTableType::REMOVE_FIELD, std::move(data)), column_path(std::move(column_path_p)),
      if_column_exists(if_column_exists_p), cascade(cascade_p) {}

RemoveFieldInfo::~RemoveFieldInfo() = default;

unique_ptr<AlterInfo> RemoveFieldInfo::Copy() const {
	return make_uniq<RemoveFieldInfo>(GetAlterEntryData(), column_path, if_column_exists, cascade);
}

std::string RemoveFieldInfo::ToString() const {
	std::string result = AlterTablePrefix(*this) + " DROP COLUMN ";
	if (if_column_exists) {
		result += "IF EXISTS ";
	}
	result += PathToString(column_path);
	if (cascade) {
		result += " CASCADE";
	}
	return result + ";";
}

std::string RemoveFieldInfo::GetColumnName() const {
	return column_path[0];
}

RenameFieldInfo::RenameFieldInfo() : AlterTableInfo(AlterTableType::RENAME_FIELD) {}

RenameFieldInfo::RenameFieldInfo(AlterEntryData data, vector<std::string> column_path_p, std::string new_name_p)
    : AlterTableInfo(AlterTableType::RENAME_FIELD, std::move(data)), column_path(std::move(column_path_p)),
      new_name(std::move(new_name_p)) {}

RenameFieldInfo::~RenameFieldInfo() = default;

unique_ptr<AlterInfo> RenameFieldInfo::Copy() const {
	return make_uniq<RenameFieldInfo>(GetAlterEntryData(), column_path, new_name);
}

std::string RenameFieldInfo::ToString() const {
	return AlterTablePrefix(*this) + " RENAME COLUMN " + PathToString(column_path) + " TO " +
	       KeywordHelper::WriteOptionallyQuoted(new_name, '"', true) + ";";
}

std::string RenameFieldInfo::GetColumnName() const {
	return column_path[0];
}

} // namespace vellum
