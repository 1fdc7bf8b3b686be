#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/constraint.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/result_modifier.hpp"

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

// The column and constraint alterations of ALTER TABLE. Each has an empty
// constructor for the reader of the persisted form and one taking the target
// followed by its fields.

//! ALTER TABLE ... RENAME COLUMN of a top-level column.
struct RenameColumnInfo : public AlterTableInfo {
	RenameColumnInfo();
	RenameColumnInfo(AlterEntryData data, std::string old_name, std::string new_name);
	~RenameColumnInfo() override;

	std::string old_name;
	std::string new_name;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

//! ALTER TABLE ... ADD COLUMN of a top-level column.
struct AddColumnInfo : public AlterTableInfo {
	explicit AddColumnInfo(ColumnDefinition new_column);
	AddColumnInfo(AlterEntryData data, ColumnDefinition new_column, bool if_column_not_exists);
	~AddColumnInfo() override;

	ColumnDefinition new_column;
	bool if_column_not_exists;

public:
	unique_ptr<AlterInfo> Copy() const override;
	//! NotImplementedException: a column definition has no SQL text of its own yet.
	std::string ToString() const override;
};

//! ALTER TABLE ... DROP COLUMN of a top-level column.
struct RemoveColumnInfo : public AlterTableInfo {
	RemoveColumnInfo();
	RemoveColumnInfo(AlterEntryData data, std::string removed_column, bool if_column_exists, bool cascade);
	~RemoveColumnInfo() override;

	std::string removed_column;
	bool if_column_exists;
	bool cascade;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
	std::string GetColumnName() const override { return removed_column; }
};

//! ALTER TABLE ... ALTER COLUMN ... TYPE: the new type and the expression that
//! computes the new value from the old row.
struct ChangeColumnTypeInfo : public AlterTableInfo {
	ChangeColumnTypeInfo();
	ChangeColumnTypeInfo(AlterEntryData data, std::string column_name, LogicalType target_type,
	                     unique_ptr<ParsedExpression> expression);
	~ChangeColumnTypeInfo() override;

	std::string column_name;
	//! UNKNOWN when the statement gave only a USING expression.
	LogicalType target_type;
	unique_ptr<ParsedExpression> expression;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
	std::string GetColumnName() const override { return column_name; }
};

//! ALTER TABLE ... ALTER COLUMN ... SET DEFAULT / DROP DEFAULT (a null expression).
struct SetDefaultInfo : public AlterTableInfo {
	SetDefaultInfo();
	SetDefaultInfo(AlterEntryData data, std::string column_name, unique_ptr<ParsedExpression> expression);
	~SetDefaultInfo() override;

	std::string column_name;
	unique_ptr<ParsedExpression> expression;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

//! ALTER TABLE ... ALTER COLUMN ... SET NOT NULL.
struct SetNotNullInfo : public AlterTableInfo {
	SetNotNullInfo();
	SetNotNullInfo(AlterEntryData data, std::string column_name);
	~SetNotNullInfo() override;

	std::string column_name;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

//! ALTER TABLE ... ALTER COLUMN ... DROP NOT NULL.
struct DropNotNullInfo : public AlterTableInfo {
	DropNotNullInfo();
	DropNotNullInfo(AlterEntryData data, std::string column_name);
	~DropNotNullInfo() override;

	std::string column_name;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

//! ALTER TABLE ... ADD of a table constraint (only PRIMARY KEY comes from SQL).
struct AddConstraintInfo : public AlterTableInfo {
	AddConstraintInfo();
	AddConstraintInfo(AlterEntryData data, unique_ptr<Constraint> constraint);
	~AddConstraintInfo() override;

	unique_ptr<Constraint> constraint;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

//! ALTER TABLE ... SET PARTITIONED BY (...); no keys is RESET PARTITIONED BY.
struct SetPartitionedByInfo : public AlterTableInfo {
	SetPartitionedByInfo();
	SetPartitionedByInfo(AlterEntryData data, vector<unique_ptr<ParsedExpression>> partition_keys);
	~SetPartitionedByInfo() override;

	vector<unique_ptr<ParsedExpression>> partition_keys;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

//! ALTER TABLE ... SET SORTED BY (...); no orders is RESET SORTED BY.
struct SetSortedByInfo : public AlterTableInfo {
	SetSortedByInfo();
	SetSortedByInfo(AlterEntryData data, vector<OrderByNode> orders);
	~SetSortedByInfo() override;

	vector<OrderByNode> orders;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

// The struct-field alterations: a column path names the table column first,
// then each field inside the previous one.

//! ALTER TABLE ... ADD COLUMN a.b: a field added to a struct column.
struct AddFieldInfo : public AlterTableInfo {
	explicit AddFieldInfo(ColumnDefinition new_field);
	AddFieldInfo(AlterEntryData data, vector<std::string> column_path, ColumnDefinition new_field,
	             bool if_field_not_exists);
	~AddFieldInfo() override;

	//! The struct that receives the field.
	vector<std::string> column_path;
	ColumnDefinition new_field;
	bool if_field_not_exists;

public:
	unique_ptr<AlterInfo> Copy() const override;
	//! NotImplementedException: a column definition has no SQL text of its own yet.
	std::string ToString() const override;
	std::string GetColumnName() const override;
};

//! ALTER TABLE ... DROP COLUMN a.b.
struct RemoveFieldInfo : public AlterTableInfo {
	RemoveFieldInfo();
	RemoveFieldInfo(AlterEntryData data, vector<std::string> column_path, bool if_column_exists, bool cascade);
	~RemoveFieldInfo() override;

	//! The field to remove.
	vector<std::string> column_path;
	bool if_column_exists;
	bool cascade;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
	std::string GetColumnName() const override;
};

//! ALTER TABLE ... RENAME COLUMN a.b TO c.
struct RenameFieldInfo : public AlterTableInfo {
	RenameFieldInfo();
	RenameFieldInfo(AlterEntryData data, vector<std::string> column_path, std::string new_name);
	~RenameFieldInfo() override;

	//! The field to rename.
	vector<std::string> column_path;
	std::string new_name;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
	std::string GetColumnName() const override;
};

} // namespace vellum
