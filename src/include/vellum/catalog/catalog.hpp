#pragma once

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/catalog/similar_catalog_entry.hpp"
#include "vellum/common/enums/catalog_lookup_behavior.hpp"
#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <functional>
#include <string>

namespace vellum {

struct AlterInfo;
struct AlterTableInfo;
struct AttachOptions;
class AggregateFunctionCatalogEntry;
class AttachedDatabase;
class Binder;
struct BoundCreateTableInfo;
class CatalogEntry;
class CatalogEntryRetriever;
struct CatalogSearchEntry;
class ClientContext;
class CopyFunctionCatalogEntry;
struct CreateCollationInfo;
struct CreateCopyFunctionInfo;
struct CreateFunctionInfo;
struct CreateIndexInfo;
struct CreatePragmaFunctionInfo;
struct CreateSchemaInfo;
class CreateStatement;
struct CreateSequenceInfo;
struct CreateTableFunctionInfo;
struct CreateTableInfo;
struct CreateTypeInfo;
struct CreateViewInfo;
class DatabaseInstance;
struct DatabaseSize;
class DependencyManager;
struct DropInfo;
class LogicalCreateTable;
class LogicalDelete;
class LogicalInsert;
class LogicalMergeInto;
class LogicalOperator;
class LogicalUpdate;
struct MetadataBlockInfo;
class PhysicalOperator;
class PhysicalPlanGenerator;
class PragmaFunctionCatalogEntry;
class ScalarFunctionCatalogEntry;
class SchemaCatalogEntry;
class TableCatalogEntry;

//! True exactly for the empty name: no catalog or schema was given.
inline bool IsInvalidCatalog(const std::string &name) {
	return name.empty();
}
inline bool IsInvalidSchema(const std::string &name) {
	return name.empty();
}

//! Whether a catalog type is looked up among the table-like functions (table
//! functions, pragmas, table macros) or the scalar-like ones (scalar and
//! aggregate functions, macros).
bool IsTableFunction(CatalogType type);
bool IsScalarFunction(CatalogType type);

//! The result of one lookup attempt: the schema searched (with or without the
//! entry), the entry, and an error carried instead of thrown.
struct CatalogEntryLookup {
	optional_ptr<SchemaCatalogEntry> schema;
	optional_ptr<CatalogEntry> entry;
	ErrorData error;

	bool Found() const { return entry; }
};

//! One (catalog, schema) place in which a lookup is tried. It owns a copy of
//! the name so that it stays valid after the caller's strings are gone.
struct CatalogLookup {
	CatalogLookup(Catalog &catalog, std::string schema, const EntryLookupInfo &lookup);
	// Copies refer to their own name, not to the one of the record they copy.
	CatalogLookup(const CatalogLookup &other);
	CatalogLookup(CatalogLookup &&other) noexcept;
	CatalogLookup &operator=(const CatalogLookup &) = delete;

	Catalog &catalog;
	std::string schema;
	std::string name;
	EntryLookupInfo lookup_info;
};

using schema_set_t = reference_set_t<SchemaCatalogEntry>;

//! The catalog of one attached database: where the rest of the engine creates,
//! alters, drops and finds schemas and the entries inside them, plans writes
//! into the database's tables and asks about its storage. Owned by its
//! attached database. It keeps no lock of its own: the catalog sets guard the
//! entries (see CatalogSet).
class Catalog {
public:
	explicit Catalog(AttachedDatabase &db);
	virtual ~Catalog();

public:
	//! The system catalog of the instance.
	static Catalog &GetSystemCatalog(ClientContext &context);
	static Catalog &GetSystemCatalog(DatabaseInstance &db);
	//! The catalog attached under that name ("temp" and "system" are reserved;
	//! the empty name is the default database), or null.
	static optional_ptr<Catalog> GetCatalogEntry(ClientContext &context, const std::string &catalog_name);
	static optional_ptr<Catalog> GetCatalogEntry(CatalogEntryRetriever &retriever, const std::string &catalog_name);
	//! As GetCatalogEntry; BinderException "Catalog \"%s\" does not exist!" when none.
	static Catalog &GetCatalog(ClientContext &context, const std::string &catalog_name);
	static Catalog &GetCatalog(CatalogEntryRetriever &retriever, const std::string &catalog_name);
	static Catalog &GetCatalog(AttachedDatabase &db);
	//! Whether the extension of the name (after the alias table) is loaded, or could be loaded
	//! automatically now; never raises.
	static bool TryAutoLoad(ClientContext &context, const std::string &original_name) noexcept;

	AttachedDatabase &GetAttached();
	const AttachedDatabase &GetAttached() const;
	DatabaseInstance &GetDatabase();
	const std::string &GetName() const;
	idx_t GetOid();
	bool IsSystemCatalog() const;
	bool IsTemporaryCatalog() const;
	//! This catalog within the client's current transaction.
	CatalogTransaction GetCatalogTransaction(ClientContext &context);

	// Virtual operations, in slot order.
	virtual bool IsVellCatalog() { return false; }
	virtual void Initialize(bool load_builtin) = 0;
	virtual void Initialize(optional_ptr<ClientContext> context, bool load_builtin);
	virtual void FinalizeLoad(optional_ptr<ClientContext> context);
	//! The version of the catalog seen by the client's transaction; none by default.
	virtual optional_idx GetCatalogVersion(ClientContext &context);
	virtual std::string GetCatalogType() = 0;
	//! The new schema, or null when it existed and the info ignores conflicts.
	virtual optional_ptr<CatalogEntry> CreateSchema(CatalogTransaction transaction, CreateSchemaInfo &info) = 0;
	virtual optional_ptr<SchemaCatalogEntry> LookupSchema(CatalogTransaction transaction,
	                                                      const EntryLookupInfo &schema_lookup,
	                                                      OnEntryNotFound if_not_found) = 0;
	//! Whether this catalog holds a schema of that name.
	virtual bool CheckAmbiguousCatalogOrSchema(ClientContext &context, const std::string &schema);
	virtual void ScanSchemas(ClientContext &context, std::function<void(SchemaCatalogEntry &)> callback) = 0;
	virtual PhysicalOperator &PlanCreateTableAs(ClientContext &context, PhysicalPlanGenerator &planner,
	                                            LogicalCreateTable &op, PhysicalOperator &plan) = 0;
	virtual PhysicalOperator &PlanInsert(ClientContext &context, PhysicalPlanGenerator &planner, LogicalInsert &op,
	                                     optional_ptr<PhysicalOperator> plan) = 0;
	virtual PhysicalOperator &PlanDelete(ClientContext &context, PhysicalPlanGenerator &planner, LogicalDelete &op,
	                                     PhysicalOperator &plan) = 0;
	virtual PhysicalOperator &PlanDelete(ClientContext &context, PhysicalPlanGenerator &planner, LogicalDelete &op);
	virtual PhysicalOperator &PlanUpdate(ClientContext &context, PhysicalPlanGenerator &planner, LogicalUpdate &op,
	                                     PhysicalOperator &plan) = 0;
	virtual PhysicalOperator &PlanUpdate(ClientContext &context, PhysicalPlanGenerator &planner, LogicalUpdate &op);
	virtual PhysicalOperator &PlanMergeInto(ClientContext &context, PhysicalPlanGenerator &planner,
	                                        LogicalMergeInto &op, PhysicalOperator &plan);
	virtual unique_ptr<LogicalOperator> BindCreateIndex(Binder &binder, CreateStatement &stmt, TableCatalogEntry &table,
	                                                    unique_ptr<LogicalOperator> plan);
	virtual unique_ptr<LogicalOperator> BindAlterAddIndex(Binder &binder, TableCatalogEntry &table,
	                                                      unique_ptr<LogicalOperator> plan,
	                                                      unique_ptr<CreateIndexInfo> create_info,
	                                                      unique_ptr<AlterTableInfo> alter_info);
	virtual DatabaseSize GetDatabaseSize(ClientContext &context) = 0;
	virtual vector<MetadataBlockInfo> GetMetadataInfo(ClientContext &context);
	virtual bool InMemory() = 0;
	virtual std::string GetDBPath() = 0;
	virtual bool SupportsTimeTravel() const { return false; }
	virtual bool IsEncrypted() const { return false; }
	virtual std::string GetEncryptionCipher() const { return std::string(); }
	virtual CatalogLookupBehavior CatalogTypeLookupRule(CatalogType type) const {
		return CatalogLookupBehavior::STANDARD;
	}
	virtual std::string GetDefaultSchema() const;
	virtual optional_ptr<DependencyManager> GetDependencyManager();
	//! False (no conflict) only when path and database type equal ours exactly.
	virtual bool HasConflictingAttachOptions(const std::string &path, const AttachOptions &options);
	virtual void Verify();
	virtual void OnDetach(ClientContext &context);
	virtual void DropSchema(ClientContext &context, DropInfo &info) = 0;

public:
	// DDL entry points. Each resolves the target schema (the catalog exception
	// of GetSchema when it does not exist) and hands the record to the schema
	// entry; the result is null when the name existed and the info ignores
	// conflicts.
	optional_ptr<CatalogEntry> CreateSchema(ClientContext &context, CreateSchemaInfo &info);

	optional_ptr<CatalogEntry> CreateTable(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                       BoundCreateTableInfo &info);
	optional_ptr<CatalogEntry> CreateTable(CatalogTransaction transaction, BoundCreateTableInfo &info);
	optional_ptr<CatalogEntry> CreateTable(ClientContext &context, BoundCreateTableInfo &info);
	//! Binds the record first; for tables created without a CREATE statement.
	optional_ptr<CatalogEntry> CreateTable(ClientContext &context, unique_ptr<CreateTableInfo> info);

	optional_ptr<CatalogEntry> CreateView(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                      CreateViewInfo &info);
	optional_ptr<CatalogEntry> CreateView(CatalogTransaction transaction, CreateViewInfo &info);
	optional_ptr<CatalogEntry> CreateView(ClientContext &context, CreateViewInfo &info);

	optional_ptr<CatalogEntry> CreateSequence(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                          CreateSequenceInfo &info);
	optional_ptr<CatalogEntry> CreateSequence(CatalogTransaction transaction, CreateSequenceInfo &info);
	optional_ptr<CatalogEntry> CreateSequence(ClientContext &context, CreateSequenceInfo &info);

	optional_ptr<CatalogEntry> CreateType(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                      CreateTypeInfo &info);
	optional_ptr<CatalogEntry> CreateType(CatalogTransaction transaction, CreateTypeInfo &info);
	optional_ptr<CatalogEntry> CreateType(ClientContext &context, CreateTypeInfo &info);

	optional_ptr<CatalogEntry> CreateTableFunction(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                               CreateTableFunctionInfo &info);
	optional_ptr<CatalogEntry> CreateTableFunction(CatalogTransaction transaction, CreateTableFunctionInfo &info);
	optional_ptr<CatalogEntry> CreateTableFunction(ClientContext &context, CreateTableFunctionInfo &info);
	optional_ptr<CatalogEntry> CreateTableFunction(ClientContext &context, optional_ptr<CreateTableFunctionInfo> info);

	optional_ptr<CatalogEntry> CreateCopyFunction(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                              CreateCopyFunctionInfo &info);
	optional_ptr<CatalogEntry> CreateCopyFunction(CatalogTransaction transaction, CreateCopyFunctionInfo &info);
	optional_ptr<CatalogEntry> CreateCopyFunction(ClientContext &context, CreateCopyFunctionInfo &info);

	optional_ptr<CatalogEntry> CreatePragmaFunction(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                                CreatePragmaFunctionInfo &info);
	optional_ptr<CatalogEntry> CreatePragmaFunction(CatalogTransaction transaction, CreatePragmaFunctionInfo &info);
	optional_ptr<CatalogEntry> CreatePragmaFunction(ClientContext &context, CreatePragmaFunctionInfo &info);

	optional_ptr<CatalogEntry> CreateFunction(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                          CreateFunctionInfo &info);
	optional_ptr<CatalogEntry> CreateFunction(CatalogTransaction transaction, CreateFunctionInfo &info);
	optional_ptr<CatalogEntry> CreateFunction(ClientContext &context, CreateFunctionInfo &info);
	//! Registers under ALTER_ON_CONFLICT: an existing name gains the overloads.
	optional_ptr<CatalogEntry> AddFunction(ClientContext &context, CreateFunctionInfo &info);

	optional_ptr<CatalogEntry> CreateCollation(CatalogTransaction transaction, SchemaCatalogEntry &schema,
	                                           CreateCollationInfo &info);
	optional_ptr<CatalogEntry> CreateCollation(CatalogTransaction transaction, CreateCollationInfo &info);
	optional_ptr<CatalogEntry> CreateCollation(ClientContext &context, CreateCollationInfo &info);

	optional_ptr<CatalogEntry> CreateIndex(CatalogTransaction transaction, CreateIndexInfo &info);
	optional_ptr<CatalogEntry> CreateIndex(ClientContext &context, CreateIndexInfo &info);

	//! Applies the ALTER to the entry it names; nothing when the entry is
	//! missing and the info allows it (IF EXISTS).
	void Alter(CatalogTransaction transaction, AlterInfo &info);
	void Alter(ClientContext &context, AlterInfo &info);
	//! Drops the entry (a schema through DropSchema); nothing when it is
	//! missing and the info allows it (IF EXISTS).
	void DropEntry(ClientContext &context, DropInfo &info);

public:
	// Schemas of this catalog.
	SchemaCatalogEntry &GetSchema(CatalogTransaction transaction, const EntryLookupInfo &schema_lookup);
	SchemaCatalogEntry &GetSchema(ClientContext &context, const EntryLookupInfo &schema_lookup);
	optional_ptr<SchemaCatalogEntry> GetSchema(ClientContext &context, const EntryLookupInfo &schema_lookup,
	                                           OnEntryNotFound if_not_found);
	optional_ptr<SchemaCatalogEntry> GetSchema(CatalogTransaction transaction, const std::string &schema_name,
	                                           OnEntryNotFound if_not_found);
	optional_ptr<SchemaCatalogEntry> GetSchema(ClientContext &context, const std::string &schema_name,
	                                           OnEntryNotFound if_not_found);
	SchemaCatalogEntry &GetSchema(CatalogTransaction transaction, const std::string &schema_name);
	SchemaCatalogEntry &GetSchema(ClientContext &context, const std::string &schema_name);
	vector<reference<SchemaCatalogEntry>> GetSchemas(ClientContext &context);

	// Schemas named by an optional catalog, searched along the search path.
	static optional_ptr<SchemaCatalogEntry> GetSchema(CatalogEntryRetriever &retriever, const std::string &catalog_name,
	                                                  const EntryLookupInfo &schema_lookup,
	                                                  OnEntryNotFound if_not_found);
	static optional_ptr<SchemaCatalogEntry> GetSchema(ClientContext &context, const std::string &catalog_name,
	                                                  const EntryLookupInfo &schema_lookup,
	                                                  OnEntryNotFound if_not_found);
	static optional_ptr<SchemaCatalogEntry> GetSchema(ClientContext &context, const std::string &catalog_name,
	                                                  const std::string &schema_name, OnEntryNotFound if_not_found);
	static SchemaCatalogEntry &GetSchema(ClientContext &context, const std::string &catalog_name,
	                                     const std::string &schema_name);
	static SchemaCatalogEntry &GetSchema(ClientContext &context, const std::string &catalog_name,
	                                     const EntryLookupInfo &schema_lookup);
	static vector<reference<SchemaCatalogEntry>> GetSchemas(CatalogEntryRetriever &retriever,
	                                                        const std::string &catalog_name);
	static vector<reference<SchemaCatalogEntry>> GetSchemas(ClientContext &context, const std::string &catalog_name);
	//! Every schema of every attached database, sorted by catalog name, then
	//! schema name (byte order).
	static vector<reference<SchemaCatalogEntry>> GetAllSchemas(ClientContext &context);
	static vector<reference<CatalogEntry>> GetAllEntries(ClientContext &context, CatalogType catalog_type);

	// Entry lookups. The Try forms carry a miss as an error in the result;
	// LookupEntry and GetEntry throw it. GetEntry first tries once to autoload
	// the extension that provides the name.
	CatalogEntryLookup TryLookupEntryInternal(CatalogTransaction transaction, const std::string &schema,
	                                          const EntryLookupInfo &lookup_info);
	CatalogEntryLookup TryLookupEntry(CatalogEntryRetriever &retriever, const std::string &schema,
	                                  const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found);
	CatalogEntryLookup LookupEntry(CatalogEntryRetriever &retriever, const std::string &schema,
	                               const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found);
	static CatalogEntryLookup TryLookupEntry(CatalogEntryRetriever &retriever, const std::string &catalog,
	                                         const std::string &schema, const EntryLookupInfo &lookup_info,
	                                         OnEntryNotFound if_not_found);
	static CatalogEntryLookup TryLookupEntry(CatalogEntryRetriever &retriever, const vector<CatalogLookup> &lookups,
	                                         const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found,
	                                         bool allow_default_table);
	static CatalogEntryLookup TryLookupDefaultTable(CatalogEntryRetriever &retriever,
	                                                const EntryLookupInfo &lookup_info, bool allow_ignore_at_clause);

	optional_ptr<CatalogEntry> GetEntry(CatalogEntryRetriever &retriever, const std::string &schema,
	                                    const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found);
	static optional_ptr<CatalogEntry> GetEntry(CatalogEntryRetriever &retriever, const std::string &catalog,
	                                           const std::string &schema, const EntryLookupInfo &lookup_info,
	                                           OnEntryNotFound if_not_found);
	optional_ptr<CatalogEntry> GetEntry(ClientContext &context, const std::string &schema,
	                                    const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found);
	optional_ptr<CatalogEntry> GetEntry(ClientContext &context, CatalogType catalog_type, const std::string &schema,
	                                    const std::string &name, OnEntryNotFound if_not_found);
	static optional_ptr<CatalogEntry> GetEntry(ClientContext &context, const std::string &catalog,
	                                           const std::string &schema, const EntryLookupInfo &lookup_info,
	                                           OnEntryNotFound if_not_found);
	CatalogEntry &GetEntry(ClientContext &context, const std::string &schema, const EntryLookupInfo &lookup_info);
	CatalogEntry &GetEntry(ClientContext &context, CatalogType catalog_type, const std::string &schema,
	                       const std::string &name);
	static CatalogEntry &GetEntry(ClientContext &context, const std::string &catalog, const std::string &schema,
	                              const EntryLookupInfo &lookup_info);
	static CatalogEntry &GetEntry(ClientContext &context, CatalogType catalog_type, const std::string &catalog,
	                              const std::string &schema, const std::string &name);

	//! The entry of T's kind; CatalogException "%s is not an %s" when the name
	//! belongs to another kind. Instantiated for the table, scalar function,
	//! aggregate function, pragma function and copy function entries.
	template <class T>
	optional_ptr<T> GetEntry(ClientContext &context, const std::string &schema_name, const std::string &name,
	                         OnEntryNotFound if_not_found, QueryErrorContext error_context = QueryErrorContext());
	//! The same through the search path of the context, for any catalog: empty catalog and
	//! schema names look the name up wherever the path leads.
	template <class T>
	static optional_ptr<T> GetEntry(ClientContext &context, const std::string &catalog_name,
	                                const std::string &schema_name, const std::string &name,
	                                OnEntryNotFound if_not_found, QueryErrorContext error_context = QueryErrorContext());

	// Missing entries.
	//! The error of a lookup that found nothing: an extension hint, or the
	//! missing-entry message with "Did you mean" suggestions.
	static CatalogException CreateMissingEntryException(CatalogEntryRetriever &retriever,
	                                                    const EntryLookupInfo &lookup_info,
	                                                    const schema_set_t &schemas);
	//! The candidates of the schemas that tie for the best similarity score.
	static vector<SimilarCatalogEntry>
	SimilarEntriesInSchemas(ClientContext &context, const EntryLookupInfo &lookup_info, const schema_set_t &schemas);
	//! Loads the extension that provides the name; true when one was loaded.
	static bool AutoLoadExtensionByCatalogEntry(DatabaseInstance &db, CatalogType type, const std::string &entry_name);

public:
	// The table a bare reference to the catalog's name denotes (ATTACH option
	// "default_table").
	void SetDefaultTable(const std::string &schema, const std::string &name);
	const std::string &GetDefaultTable() const { return default_table; }
	bool HasDefaultTable() const { return !default_table.empty(); }
	//! "main" when no schema was given.
	std::string GetDefaultTableSchema() const;

	template <class TARGET>
	TARGET &Cast() {
		D_ASSERT(dynamic_cast<TARGET *>(this));
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		D_ASSERT(dynamic_cast<const TARGET *>(this));
		return static_cast<const TARGET &>(*this);
	}

protected:
	AttachedDatabase &db;

private:
	std::string default_table;
	std::string default_table_schema;
};

//! The default database of the retriever's client.
std::string GetDefaultCatalog(CatalogEntryRetriever &retriever);
//! The ordered (catalog, schema) places in which a name of that catalog and
//! schema (either may be empty) is looked up.
vector<CatalogSearchEntry> GetCatalogEntries(CatalogEntryRetriever &retriever, const std::string &catalog,
                                             const std::string &schema);

//! The kind that Catalog::GetEntry<T> looks up for an entry class, and the
//! noun of its "is not an" error.
template <class T>
struct CatalogEntryKind;
template <>
struct CatalogEntryKind<TableCatalogEntry> {
	static constexpr CatalogType TYPE = CatalogType::TABLE_ENTRY;
	static constexpr const char *NOUN = "table";
};
template <>
struct CatalogEntryKind<ScalarFunctionCatalogEntry> {
	static constexpr CatalogType TYPE = CatalogType::SCALAR_FUNCTION_ENTRY;
	static constexpr const char *NOUN = "scalar function";
};
template <>
struct CatalogEntryKind<AggregateFunctionCatalogEntry> {
	static constexpr CatalogType TYPE = CatalogType::AGGREGATE_FUNCTION_ENTRY;
	static constexpr const char *NOUN = "aggregate function";
};
template <>
struct CatalogEntryKind<PragmaFunctionCatalogEntry> {
	static constexpr CatalogType TYPE = CatalogType::PRAGMA_FUNCTION_ENTRY;
	static constexpr const char *NOUN = "pragma function";
};
template <>
struct CatalogEntryKind<CopyFunctionCatalogEntry> {
	static constexpr CatalogType TYPE = CatalogType::COPY_FUNCTION_ENTRY;
	static constexpr const char *NOUN = "copy function";
};

//! The entry found by a typed lookup as T, null when nothing was found; CatalogException "%s
//! is not an %s" when it is of another kind.
template <class T>
optional_ptr<T> CastCatalogEntry(optional_ptr<CatalogEntry> entry, const std::string &name,
                                 const QueryErrorContext &error_context) {
	if (!entry) {
		return nullptr;
	}
	if (entry->type != CatalogEntryKind<T>::TYPE) {
		throw CatalogException(error_context, "%s is not an %s", name, CatalogEntryKind<T>::NOUN);
	}
	return &entry->template Cast<T>();
}

// Instantiated where T is a complete entry class.
template <class T>
optional_ptr<T> Catalog::GetEntry(ClientContext &context, const std::string &schema_name, const std::string &name,
                                  OnEntryNotFound if_not_found, QueryErrorContext error_context) {
	EntryLookupInfo lookup_info(CatalogEntryKind<T>::TYPE, name, error_context);
	return CastCatalogEntry<T>(GetEntry(context, schema_name, lookup_info, if_not_found), name, error_context);
}

template <class T>
optional_ptr<T> Catalog::GetEntry(ClientContext &context, const std::string &catalog_name,
                                  const std::string &schema_name, const std::string &name,
                                  OnEntryNotFound if_not_found, QueryErrorContext error_context) {
	EntryLookupInfo lookup_info(CatalogEntryKind<T>::TYPE, name, error_context);
	return CastCatalogEntry<T>(GetEntry(context, catalog_name, schema_name, lookup_info, if_not_found), name,
	                           error_context);
}

} // namespace vellum
