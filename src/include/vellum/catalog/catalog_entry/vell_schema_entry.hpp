#pragma once

#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>

namespace vellum {

struct AlterForeignKeyInfo;
enum class AlterForeignKeyType : uint8_t;
class LogicalDependencyList;

//! The schema of the native catalog: one versioned catalog set per family of
//! entry kinds. Tables and views share a set (one name space), so do table
//! functions and table macros, and scalar functions, aggregates and macros.
class VellSchemaEntry : public SchemaCatalogEntry {
public:
	VellSchemaEntry(Catalog &catalog, CreateSchemaInfo &info);
	~VellSchemaEntry() override;

public:
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
	void Verify(Catalog &catalog) override;

	void Scan(ClientContext &context, CatalogType type, const std::function<void(CatalogEntry &)> &callback) override;
	void Scan(CatalogType type, const std::function<void(CatalogEntry &)> &callback) override;

	optional_ptr<CatalogEntry> CreateIndex(CatalogTransaction transaction, CreateIndexInfo &info,
	                                       TableCatalogEntry &table) override;
	optional_ptr<CatalogEntry> CreateFunction(CatalogTransaction transaction, CreateFunctionInfo &info) override;
	optional_ptr<CatalogEntry> CreateTable(CatalogTransaction transaction, BoundCreateTableInfo &info) override;
	optional_ptr<CatalogEntry> CreateView(CatalogTransaction transaction, CreateViewInfo &info) override;
	optional_ptr<CatalogEntry> CreateSequence(CatalogTransaction transaction, CreateSequenceInfo &info) override;
	optional_ptr<CatalogEntry> CreateTableFunction(CatalogTransaction transaction,
	                                               CreateTableFunctionInfo &info) override;
	optional_ptr<CatalogEntry> CreateCopyFunction(CatalogTransaction transaction,
	                                              CreateCopyFunctionInfo &info) override;
	optional_ptr<CatalogEntry> CreatePragmaFunction(CatalogTransaction transaction,
	                                                CreatePragmaFunctionInfo &info) override;
	optional_ptr<CatalogEntry> CreateCollation(CatalogTransaction transaction, CreateCollationInfo &info) override;
	optional_ptr<CatalogEntry> CreateType(CatalogTransaction transaction, CreateTypeInfo &info) override;

	optional_ptr<CatalogEntry> LookupEntry(CatalogTransaction transaction, const EntryLookupInfo &lookup_info) override;
	CatalogSetLookupResult LookupEntryDetailed(CatalogTransaction transaction,
	                                           const EntryLookupInfo &lookup_info) override;
	SimilarCatalogEntry GetSimilarEntry(CatalogTransaction transaction, const EntryLookupInfo &lookup_info) override;

	void DropEntry(ClientContext &context, DropInfo &info) override;
	void Alter(CatalogTransaction transaction, AlterInfo &info) override;

public:
	//! The one road of every CREATE into this schema: resolves name conflicts
	//! by the conflict mode and creates the entry in its set, with the entry's
	//! own dependencies and this schema.
	optional_ptr<CatalogEntry> AddEntry(CatalogTransaction transaction, unique_ptr<CatalogEntry> entry,
	                                    OnCreateConflict on_conflict);
	//! InternalException when the client's transaction has not marked this
	//! (non-temporary, non-system) database as modified; CatalogException for
	//! a refused replace or, under ERROR_ON_CONFLICT, a taken name.
	optional_ptr<CatalogEntry> AddEntryInternal(CatalogTransaction transaction, unique_ptr<CatalogEntry> entry,
	                                            OnCreateConflict on_conflict, LogicalDependencyList dependencies);
	//! An entry is about to be dropped or replaced: a table's rows local to the
	//! transaction go with it.
	void OnDropEntry(CatalogTransaction transaction, CatalogEntry &entry);
	//! InternalException "Unsupported catalog type in schema" for kinds no set holds.
	CatalogSet &GetCatalogSet(CatalogType type);

	//! The alterations that make the tables referenced by the table's foreign
	//! keys record (AFT_ADD) or forget (AFT_DELETE) them. For AFT_DELETE a
	//! table that other tables reference raises CatalogException.
	static void FindForeignKeyInformation(TableCatalogEntry &table, AlterForeignKeyType alter_fk_type,
	                                      vector<unique_ptr<AlterForeignKeyInfo>> &result);

private:
	CatalogSet tables;
	CatalogSet indexes;
	CatalogSet table_functions;
	CatalogSet copy_functions;
	CatalogSet pragma_functions;
	CatalogSet functions;
	CatalogSet sequences;
	CatalogSet collations;
	CatalogSet types;
};

} // namespace vellum
