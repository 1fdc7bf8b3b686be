#pragma once

#include "vellum/catalog/catalog_entry_map.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/catalog/default/default_generator.hpp"
#include "vellum/catalog/similar_catalog_entry.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace vellum {

struct AlterInfo;
class Catalog;
class CatalogEntry;
struct ChangeOwnershipInfo;
class ClientContext;
class LogicalDependencyList;
class VellCatalog;

//! Why a lookup in a catalog set found nothing (or FOUND when it did).
enum class CatalogSetLookupOutcome : uint8_t {
	//! `entry` is the version visible to the transaction.
	FOUND = 0,
	//! The visible version is a deletion marker.
	DROPPED = 1,
	//! No chain of that name and no default entry.
	ABSENT = 2,
	//! Every real version is invisible to the transaction.
	NOT_VISIBLE = 3
};

struct CatalogSetLookupResult {
	optional_ptr<CatalogEntry> entry;
	CatalogSetLookupOutcome outcome = CatalogSetLookupOutcome::ABSENT;

	bool Found() const { return entry; }
};

//! All entries of one kind inside one container (the schemas of a catalog, the
//! tables of a schema, ...) as chains of versions under transactions: each
//! name maps to its versions, newest first. Writers never change a visible
//! version; they push a new version (or a deletion or rename marker) and record
//! the covered one in the transaction's undo buffer, which commits, rolls back
//! and cleans up through the hooks below.
//!
//! Locking: writers take the catalog's write lock, then `catalog_lock`;
//! lookups and scans take only `catalog_lock`. The dependency manager and the
//! default generator are called with `catalog_lock` released.
class CatalogSet {
public:
	using entry_callback_t = std::function<void(CatalogEntry &)>;

	CatalogSet(Catalog &catalog, unique_ptr<DefaultGenerator> defaults = nullptr);
	~CatalogSet();

	//! True when the entry was created; false when the name is held by a
	//! version visible to the transaction or by a default entry (the caller
	//! reports "already exists" or ignores it). TransactionException on a
	//! write-write conflict.
	bool CreateEntry(CatalogTransaction transaction, const std::string &name, unique_ptr<CatalogEntry> value,
	                 const LogicalDependencyList &dependencies);
	bool CreateEntry(ClientContext &context, const std::string &name, unique_ptr<CatalogEntry> value,
	                 const LogicalDependencyList &dependencies);
	//! Adds an entry that every transaction sees at once (timestamp 0); null
	//! when the name has a chain already (the entry is discarded).
	//! Requires: catalog_lock held.
	optional_ptr<CatalogEntry> CreateCommittedEntry(unique_ptr<CatalogEntry> entry);

	//! The version visible to the transaction, or null.
	optional_ptr<CatalogEntry> GetEntry(CatalogTransaction transaction, const std::string &name);
	optional_ptr<CatalogEntry> GetEntry(ClientContext &context, const std::string &name);
	CatalogSetLookupResult GetEntryDetailed(CatalogTransaction transaction, const std::string &name);

	//! False when no version of that name is visible.
	bool DropEntry(CatalogTransaction transaction, const std::string &name, bool cascade,
	               bool allow_drop_internal = false);
	bool DropEntry(ClientContext &context, const std::string &name, bool cascade, bool allow_drop_internal = false);
	//! False when no version of that name is visible, or when a rename cannot
	//! start the target name's chain.
	bool AlterEntry(CatalogTransaction transaction, const std::string &name, AlterInfo &alter_info);
	bool AlterOwnership(CatalogTransaction transaction, ChangeOwnershipInfo &info);

	//! Visits the versions visible to the transaction, in name order, after
	//! materialising every default entry. The callback runs under catalog_lock
	//! and must not enter this set again.
	void Scan(CatalogTransaction transaction, const entry_callback_t &callback);
	void Scan(ClientContext &context, const entry_callback_t &callback);
	//! Visits the newest committed versions; no default entries.
	void Scan(const entry_callback_t &callback);
	//! As Scan, stopping after the first callback that returns false.
	void ScanWithReturn(CatalogTransaction transaction, const std::function<bool(CatalogEntry &)> &callback);
	void ScanWithReturn(ClientContext &context, const std::function<bool(CatalogEntry &)> &callback);
	//! As Scan, restricted to the names that begin with prefix (ASCII case ignored).
	void ScanWithPrefix(CatalogTransaction transaction, const entry_callback_t &callback, const std::string &prefix);

	//! The best-rated chain name for the name, whatever version is visible.
	SimilarCatalogEntry SimilarEntry(CatalogTransaction transaction, const std::string &name);

	void SetDefaultGenerator(unique_ptr<DefaultGenerator> defaults);
	void Verify(Catalog &catalog);
	VellCatalog &GetCatalog();

	// Hooks of the transaction's commit, rollback and cleanup. `entry` is the
	// version that the undo buffer recorded; its parent is the version the
	// transaction wrote.
	void CommitDrop(transaction_t commit_id, transaction_t start_time, CatalogEntry &entry);
	void VerifyExistenceOfDependency(transaction_t commit_id, CatalogEntry &entry);
	//! Takes the transaction's version off the chain again.
	void Undo(CatalogEntry &entry);
	//! Removes an old version that no transaction can see any more.
	void CleanupEntry(CatalogEntry &entry);
	//! Stamps a version with a commit id. Requires: the write lock and the
	//! set's lock held.
	static void UpdateTimestamp(CatalogEntry &entry, transaction_t timestamp);

	//! The set's own lock, for the commit of catalog changes.
	std::mutex &GetCatalogLock() { return catalog_lock; }

	// Visibility rules.
	//! The version is the transaction's own, or committed before it started.
	bool UseTimestamp(CatalogTransaction transaction, transaction_t timestamp);
	bool CreatedByOtherActiveTransaction(CatalogTransaction transaction, transaction_t timestamp);
	bool CommittedAfterStarting(CatalogTransaction transaction, transaction_t timestamp);
	//! A writer must not cover this version.
	bool HasConflict(CatalogTransaction transaction, transaction_t timestamp);
	static bool IsCommitted(transaction_t timestamp);
	//! The version of the chain that the transaction sees; the oldest version
	//! when none passes. `visible` tells which of the two happened.
	CatalogEntry &GetEntryForTransaction(CatalogTransaction transaction, CatalogEntry &newest);
	CatalogEntry &GetEntryForTransaction(CatalogTransaction transaction, CatalogEntry &newest, bool &visible);
	CatalogEntry &GetCommittedEntry(CatalogEntry &newest);

private:
	using set_lock_t = std::unique_lock<std::mutex>;

	bool CreateEntryInternal(CatalogTransaction transaction, const std::string &name, unique_ptr<CatalogEntry> value,
	                         set_lock_t &set_lock, bool require_vacant);
	bool StartChain(CatalogTransaction transaction, const std::string &name, set_lock_t &set_lock);
	bool VerifyVacancy(CatalogTransaction transaction, CatalogEntry &newest);
	optional_ptr<CatalogEntry> GetEntryInternal(CatalogTransaction transaction, const std::string &name);
	bool DropDependencies(CatalogTransaction transaction, const std::string &name, bool cascade,
	                      bool allow_drop_internal);
	bool DropEntryInternal(CatalogTransaction transaction, const std::string &name, bool allow_drop_internal);
	bool RenameEntryInternal(CatalogTransaction transaction, CatalogEntry &old_entry, const std::string &new_name,
	                         AlterInfo &alter_info, set_lock_t &set_lock);
	optional_ptr<CatalogEntry> CreateDefaultEntry(CatalogTransaction transaction, const std::string &name,
	                                              set_lock_t &set_lock);
	void CreateDefaultEntries(CatalogTransaction transaction, set_lock_t &set_lock);
	void CheckCatalogEntryInvariants(CatalogEntry &value, const std::string &name);
	//! Records the covered version in the transaction's undo buffer.
	void PushUndo(CatalogTransaction transaction, CatalogEntry &covered, const uint8_t *extra_data = nullptr,
	              idx_t extra_size = 0);

private:
	VellCatalog &catalog;
	//! Guards `map` and the chains in it.
	std::mutex catalog_lock;
	CatalogEntryMap map;
	unique_ptr<DefaultGenerator> defaults;
};

} // namespace vellum
