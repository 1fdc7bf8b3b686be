#pragma once

#include "vellum/catalog/catalog_entry/index_catalog_entry.hpp"
#include "vellum/common/shared_ptr.hpp"

namespace vellum {

class DataTableInfo;
struct IndexDataTableInfo;
class TableCatalogEntry;

//! The index entry of the native catalog: ties the definition to its
//! table's storage, so that schema and table names follow renames of the
//! table, a committed DROP INDEX removes the index from the table, and a
//! rolled-back CREATE INDEX takes it out again.
class VellIndexEntry : public IndexCatalogEntry {
public:
	VellIndexEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateIndexInfo &info, TableCatalogEntry &table);
	VellIndexEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateIndexInfo &info,
	               shared_ptr<IndexDataTableInfo> storage_info);
	~VellIndexEntry() override;

	//! The table's storage information and this index's name; shared by the
	//! versions of the entry.
	shared_ptr<IndexDataTableInfo> info;
	//! The in-memory size of the index when the CREATE INDEX built it.
	idx_t initial_index_size;

public:
	//! The creating transaction rolled back: the index leaves the table.
	void Rollback(CatalogEntry &prev_entry) override;
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
	std::string GetSchemaName() const override;
	std::string GetTableName() const override;

	//! The drop committed: the table's index list lets the index go.
	void CommitDrop();
	//! InternalException when the entry has no table information.
	DataTableInfo &GetDataTableInfo() const;
};

} // namespace vellum
