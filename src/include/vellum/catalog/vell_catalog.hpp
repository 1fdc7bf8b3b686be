#pragma once

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <mutex>
#include <string>

namespace vellum {

class CatalogSet;
class DependencyManager;

//! The catalog of every database in the native format, the temporary and the
//! system database included. It keeps the schemas in one catalog set, owns the
//! dependency manager and the catalog write lock, which every writer of one of
//! its catalog sets takes before the set's own lock.
class VellCatalog : public Catalog {
public:
	explicit VellCatalog(AttachedDatabase &db);
	~VellCatalog() override;

public:
	bool IsVellCatalog() override { return true; }
	//! Creates "main" (left alone when it exists) and, with load_builtin, the
	//! built-in functions.
	void Initialize(bool load_builtin) override;
	optional_idx GetCatalogVersion(ClientContext &context) override;
	std::string GetCatalogType() override { return "vellum"; }

	optional_ptr<CatalogEntry> CreateSchema(CatalogTransaction transaction, CreateSchemaInfo &info) override;
	//! CatalogException "Schema with name %s does not exist!" when missing and
	//! the mode throws.
	optional_ptr<SchemaCatalogEntry> LookupSchema(CatalogTransaction transaction, const EntryLookupInfo &schema_lookup,
	                                              OnEntryNotFound if_not_found) override;
	//! The schemas visible to the client's transaction.
	void ScanSchemas(ClientContext &context, std::function<void(SchemaCatalogEntry &)> callback) override;
	//! The committed schemas, without a transaction (checkpoint).
	void ScanSchemas(std::function<void(SchemaCatalogEntry &)> callback);

	PhysicalOperator &PlanCreateTableAs(ClientContext &context, PhysicalPlanGenerator &planner, LogicalCreateTable &op,
	                                    PhysicalOperator &plan) override;
	PhysicalOperator &PlanInsert(ClientContext &context, PhysicalPlanGenerator &planner, LogicalInsert &op,
	                             optional_ptr<PhysicalOperator> plan) override;
	PhysicalOperator &PlanDelete(ClientContext &context, PhysicalPlanGenerator &planner, LogicalDelete &op,
	                             PhysicalOperator &plan) override;
	PhysicalOperator &PlanUpdate(ClientContext &context, PhysicalPlanGenerator &planner, LogicalUpdate &op,
	                             PhysicalOperator &plan) override;
	PhysicalOperator &PlanMergeInto(ClientContext &context, PhysicalPlanGenerator &planner, LogicalMergeInto &op,
	                                PhysicalOperator &plan) override;
	unique_ptr<LogicalOperator> BindCreateIndex(Binder &binder, CreateStatement &stmt, TableCatalogEntry &table,
	                                            unique_ptr<LogicalOperator> plan) override;
	unique_ptr<LogicalOperator> BindAlterAddIndex(Binder &binder, TableCatalogEntry &table,
	                                              unique_ptr<LogicalOperator> plan,
	                                              unique_ptr<CreateIndexInfo> create_info,
	                                              unique_ptr<AlterTableInfo> alter_info) override;
	using Catalog::PlanDelete;
	using Catalog::PlanUpdate;

	//! Read under the shared checkpoint lock. InternalException for the system
	//! catalog, which has no storage.
	DatabaseSize GetDatabaseSize(ClientContext &context) override;
	vector<MetadataBlockInfo> GetMetadataInfo(ClientContext &context) override;
	bool InMemory() override;
	std::string GetDBPath() override;
	bool IsEncrypted() const override;
	std::string GetEncryptionCipher() const override;
	optional_ptr<DependencyManager> GetDependencyManager() override;
	void Verify() override;
	void DropSchema(ClientContext &context, DropInfo &info) override;

public:
	//! Drops the schema; the missing-entry error when it does not exist and the
	//! info does not allow it (IF EXISTS).
	void DropSchema(CatalogTransaction transaction, DropInfo &info);

	CatalogSet &GetSchemaCatalogSet() { return *schemas; }
	//! The catalog write lock: taken before a catalog set's own lock by every
	//! writer of the catalog's sets and by the commit of their changes.
	std::mutex &GetWriteLock() { return write_lock; }

	//! Set by the block manager for a database file with an encryption key.
	void SetIsEncrypted() { is_encrypted = true; }
	bool GetIsEncrypted() const { return is_encrypted; }
	//! The identifier under which the key is kept, never the key itself.
	void SetEncryptionKeyId(const std::string &key_id) { encryption_key_id = key_id; }
	const std::string &GetEncryptionKeyId() const { return encryption_key_id; }

private:
	//! The new schema; null when the set reports the name taken or the name is
	//! one of the built-in schemas and the info is not internal.
	optional_ptr<CatalogEntry> CreateSchemaInternal(CatalogTransaction transaction, CreateSchemaInfo &info);

private:
	unique_ptr<DependencyManager> dependency_manager;
	std::mutex write_lock;
	unique_ptr<CatalogSet> schemas;
	bool is_encrypted;
	std::string encryption_key_id;
};

} // namespace vellum
