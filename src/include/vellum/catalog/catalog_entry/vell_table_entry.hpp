#pragma once

#include "vellum/catalog/catalog_entry/column_dependency_manager.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/storage/index_storage_info.hpp"

#include <string>

namespace vellum {

struct AlterForeignKeyInfo;
struct BoundCreateTableInfo;
class DataTable;
class DataTableInfo;

//! What an index entry keeps about the table it indexes: the table's shared
//! storage information (names and index list) and the index's name.
struct IndexDataTableInfo {
	IndexDataTableInfo(shared_ptr<DataTableInfo> info, const std::string &index_name);
	~IndexDataTableInfo();

	shared_ptr<DataTableInfo> info;
	std::string index_name;
};

//! The table entry of the native catalog: a TableCatalogEntry with the
//! table's storage (shared by the versions of the entry that keep the stored
//! data) and the generated-column dependencies of its definition. Building
//! one without an inherited storage creates the storage and the indexes of
//! its PRIMARY KEY, UNIQUE and FOREIGN KEY constraints. Its hooks tie the
//! catalog's versions to the storage: a committed drop frees the storage, a
//! committed column removal frees that column's data, and an undone ALTER
//! restores the storage's name and state.
class VellTableEntry : public TableCatalogEntry {
public:
	//! Without inherited storage a new DataTable is made (NotImplementedException
	//! for a VARIANT column); with one, the storage is shared and only stored
	//! index descriptions are handed on.
	VellTableEntry(Catalog &catalog, SchemaCatalogEntry &schema, BoundCreateTableInfo &info,
	               shared_ptr<DataTable> inherited_storage = nullptr);
	~VellTableEntry() override;

public:
	unique_ptr<CatalogEntry> AlterEntry(ClientContext &context, AlterInfo &info) override;
	//! Without a client context only the adding of a foreign key to the
	//! referenced table is possible.
	unique_ptr<CatalogEntry> AlterEntry(CatalogTransaction transaction, AlterInfo &info) override;
	//! A refused RENAME gets the storage's old name back.
	void UndoAlter(ClientContext &context, AlterInfo &info) override;
	//! Removes the primary-key indexes this undone version added.
	void Rollback(CatalogEntry &prev_entry) override;
	//! Marks the storage as dropped.
	void OnDrop() override;
	//! A new entry over the same storage, from a fresh definition.
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
	//! Makes the storage current again under this entry's name.
	void SetAsRoot() override;

	DataTable &GetStorage() override;
	unique_ptr<BaseStatistics> GetStatistics(ClientContext &context, column_t column_id) override;
	unique_ptr<BlockingSample> GetSample() override;
	TableFunction GetScanFunction(ClientContext &context, unique_ptr<FunctionData> &bind_data) override;
	bool IsVellTable() const override { return true; }
	vector<ColumnSegmentInfo> GetColumnSegmentInfo() override;
	TableStorageInfo GetStorageInfo(ClientContext &context) override;

	//! The drop of the table committed: the storage is freed.
	void CommitDrop();
	//! An ALTER naming the column committed on this (replaced) version: the
	//! column's old data is freed; nothing for a generated column.
	void CommitAlter(std::string &column_name);

	const ColumnDependencyManager &GetColumnDependencyManager() const { return column_dependency_manager; }

private:
	unique_ptr<CatalogEntry> RenameTable(ClientContext &context, const std::string &new_table_name);
	//! Records, on this referenced table, a foreign key pointing at it.
	unique_ptr<CatalogEntry> AddForeignKeyConstraint(AlterForeignKeyInfo &info);
	//! Forgets, on this referenced table, the foreign keys of a referencing table.
	unique_ptr<CatalogEntry> DropForeignKeyConstraint(ClientContext &context, AlterForeignKeyInfo &info);
	//! The table's definition as a fresh CreateTableInfo for rebuilding the entry.
	unique_ptr<CreateTableInfo> CopyDefinition(bool with_constraints) const;

private:
	shared_ptr<DataTable> storage;
	ColumnDependencyManager column_dependency_manager;
};

//! The storage description of the index that enforces a key constraint: its
//! name (the kind, "_", the table name, "_" and the identifier) and, for a
//! new table (stored false), the option "v1_0_0_storage" = false.
IndexStorageInfo GetIndexInfo(IndexConstraintType constraint_type, bool stored, const CreateInfo &info,
                              idx_t identifier);

} // namespace vellum
