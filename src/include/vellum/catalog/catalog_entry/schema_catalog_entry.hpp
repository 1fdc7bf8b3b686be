#pragma once

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/catalog/similar_catalog_entry.hpp"

#include <functional>
#include <string>

namespace vellum {

struct AlterInfo;
struct BoundCreateTableInfo;
class ClientContext;
struct CreateCollationInfo;
struct CreateCopyFunctionInfo;
struct CreateFunctionInfo;
struct CreateIndexInfo;
struct CreatePragmaFunctionInfo;
struct CreateSchemaInfo;
struct CreateSequenceInfo;
struct CreateTableFunctionInfo;
struct CreateTypeInfo;
struct CreateViewInfo;
struct DropInfo;
class TableCatalogEntry;

//! A schema: the entry that holds every other named object of a database.
//! The abstract interface through which the catalog creates, looks up, alters,
//! drops and scans the objects of one schema.
class SchemaCatalogEntry : public InCatalogEntry {
public:
	SchemaCatalogEntry(Catalog &catalog, CreateSchemaInfo &info);
	~SchemaCatalogEntry() override;

public:
	unique_ptr<CreateInfo> GetInfo() const override;
	std::string ToSQL() const override;

	virtual void Scan(ClientContext &context, CatalogType type,
	                  const std::function<void(CatalogEntry &)> &callback) = 0;
	virtual void Scan(CatalogType type, const std::function<void(CatalogEntry &)> &callback) = 0;

	virtual optional_ptr<CatalogEntry> CreateIndex(CatalogTransaction transaction, CreateIndexInfo &info,
	                                               TableCatalogEntry &table) = 0;
	virtual optional_ptr<CatalogEntry> CreateFunction(CatalogTransaction transaction, CreateFunctionInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreateTable(CatalogTransaction transaction, BoundCreateTableInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreateView(CatalogTransaction transaction, CreateViewInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreateSequence(CatalogTransaction transaction, CreateSequenceInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreateTableFunction(CatalogTransaction transaction,
	                                                       CreateTableFunctionInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreateCopyFunction(CatalogTransaction transaction,
	                                                      CreateCopyFunctionInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreatePragmaFunction(CatalogTransaction transaction,
	                                                        CreatePragmaFunctionInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreateCollation(CatalogTransaction transaction, CreateCollationInfo &info) = 0;
	virtual optional_ptr<CatalogEntry> CreateType(CatalogTransaction transaction, CreateTypeInfo &info) = 0;

	//! The entry of the lookup's kind and name visible to the transaction, or null.
	virtual optional_ptr<CatalogEntry> LookupEntry(CatalogTransaction transaction,
	                                               const EntryLookupInfo &lookup_info) = 0;
	virtual CatalogSetLookupResult LookupEntryDetailed(CatalogTransaction transaction,
	                                                   const EntryLookupInfo &lookup_info);
	//! The best-rated name of the lookup's kind.
	virtual SimilarCatalogEntry GetSimilarEntry(CatalogTransaction transaction, const EntryLookupInfo &lookup_info);

	virtual void DropEntry(ClientContext &context, DropInfo &info) = 0;
	virtual void Alter(CatalogTransaction transaction, AlterInfo &info) = 0;

public:
	CatalogTransaction GetCatalogTransaction(ClientContext &context);
	//! LookupEntry of a lookup of that kind and name.
	optional_ptr<CatalogEntry> GetEntry(CatalogTransaction transaction, CatalogType type, const std::string &name);
	optional_ptr<CatalogEntry> CreateIndex(ClientContext &context, CreateIndexInfo &info, TableCatalogEntry &table);
};

} // namespace vellum
