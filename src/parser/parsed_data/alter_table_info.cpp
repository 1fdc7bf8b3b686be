#include "vellum/parser/parsed_data/alter_table_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

AlterTableInfo::AlterTableInfo(AlterTableType type) : AlterInfo(AlterType::ALTER_TABLE), alter_table_type(type) {}

AlterTableInfo::AlterTableInfo(AlterTableType type, AlterEntryData data)
    : AlterInfo(AlterType::ALTER_TABLE, std::move(data.catalog), std::move(data.schema), std::move(data.name),
                data.if_not_found),
      alter_table_type(type) {}

AlterTableInfo::~AlterTableInfo() = default;

RenameTableInfo::RenameTableInfo() : AlterTableInfo(AlterTableType::RENAME_TABLE) {}

RenameTableInfo::RenameTableInfo(AlterEntryData data, std::string new_table_name)
    : AlterTableInfo(AlterTableType::RENAME_TABLE, std::move(data)), new_table_name(std::move(new_table_name)) {}

RenameTableInfo::~RenameTableInfo() = default;

unique_ptr<AlterInfo> RenameTableInfo::Copy() const {
	return make_uniq<RenameTableInfo>(GetAlterEntryData(), new_table_name);
}

std::string RenameTableInfo::ToString() const {
	std::string result = "ALTER TABLE ";
	if (if_not_found == OnEntryNotFound::RETURN_NULL) {
		result += "IF EXISTS ";
	}
	result += ParseInfo::QualifierToString(catalog, schema, name);
	result += " RENAME TO " + KeywordHelper::WriteOptionallyQuoted(new_table_name, '"', true);
	return result + ";";
}

AlterForeignKeyInfo::AlterForeignKeyInfo() : AlterTableInfo(AlterTableType::FOREIGN_KEY_CONSTRAINT) {}

AlterForeignKeyInfo::AlterForeignKeyInfo(AlterEntryData data, std::string fk_table, vector<std::string> pk_columns,
                                         vector<std::string> fk_columns, vector<PhysicalIndex> pk_keys,
                                         vector<PhysicalIndex> fk_keys, AlterForeignKeyType alter_fk_type)
    : AlterTableInfo(AlterTableType::FOREIGN_KEY_CONSTRAINT, std::move(data)), fk_table(std::move(fk_table)),
      pk_columns(std::move(pk_columns)), fk_columns(std::move(fk_columns)), pk_keys(std::move(pk_keys)),
      fk_keys(std::move(fk_keys)), alter_fk_type(alter_fk_type) {}

AlterForeignKeyInfo::~AlterForeignKeyInfo() = default;

unique_ptr<AlterInfo> AlterForeignKeyInfo::Copy() const {
	return make_uniq<AlterForeignKeyInfo>(GetAlterEntryData(), fk_table, pk_columns, fk_columns, pk_keys, fk_keys,
	                                      alter_fk_type);
}

std::string AlterForeignKeyInfo::ToString() const {
	throw NotImplementedException("NOT PARSABLE CURRENTLY");
}

} // namespace vellum
