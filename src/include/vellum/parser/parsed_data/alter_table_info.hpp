#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! The kind of a table alteration. Persisted by value: never renumber.
enum class AlterTableType : uint8_t {
	INVALID = 0,
	RENAME_COLUMN = 1,
	RENAME_TABLE = 2,
	ADD_COLUMN = 3,
	REMOVE_COLUMN = 4,
	ALTER_COLUMN_TYPE = 5,
	SET_DEFAULT = 6,
	FOREIGN_KEY_CONSTRAINT = 7,
	SET_NOT_NULL = 8,
	DROP_NOT_NULL = 9,
	SET_COLUMN_COMMENT = 10,
	ADD_CONSTRAINT = 11,
	SET_PARTITIONED_BY = 12,
	SET_SORTED_BY = 13,
	ADD_FIELD = 14,
	REMOVE_FIELD = 15,
	RENAME_FIELD = 16
};

//! The base of every ALTER TABLE record.
struct AlterTableInfo : public AlterInfo {
	explicit AlterTableInfo(AlterTableType type);
	AlterTableInfo(AlterTableType type, AlterEntryData data);
	~AlterTableInfo() override;

	AlterTableType alter_table_type;

public:
	CatalogType GetCatalogType() const override { return CatalogType::TABLE_ENTRY; }
};

//! ALTER TABLE ... RENAME TO.
struct RenameTableInfo : public AlterTableInfo {
	RenameTableInfo();
	RenameTableInfo(AlterEntryData data, std::string new_table_name);
	~RenameTableInfo() override;

	std::string new_table_name;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

//! Whether a foreign key is being added to or removed from the table it
//! references. Persisted by value: never renumber.
enum class AlterForeignKeyType : uint8_t { AFT_ADD = 0, AFT_DELETE = 1 };

//! Built by the catalog, never by SQL: when a table with a foreign key is
//! created or dropped, the referenced table (the record's `name`) records or
//! forgets its side of the relationship.
struct AlterForeignKeyInfo : public AlterTableInfo {
	AlterForeignKeyInfo();
	AlterForeignKeyInfo(AlterEntryData data, std::string fk_table, vector<std::string> pk_columns,
	                    vector<std::string> fk_columns, vector<PhysicalIndex> pk_keys, vector<PhysicalIndex> fk_keys,
	                    AlterForeignKeyType alter_fk_type);
	~AlterForeignKeyInfo() override;

	//! The referencing table.
	std::string fk_table;
	vector<std::string> pk_columns;
	vector<std::string> fk_columns;
	vector<PhysicalIndex> pk_keys;
	vector<PhysicalIndex> fk_keys;
	AlterForeignKeyType alter_fk_type;

public:
	unique_ptr<AlterInfo> Copy() const override;
	//! NotImplementedException: the record has no SQL form.
	std::string ToString() const override;
};

} // namespace vellum
