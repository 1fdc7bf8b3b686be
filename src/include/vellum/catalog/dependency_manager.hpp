#pragma once

#include "vellum/catalog/catalog_entry_info.hpp"
#include "vellum/catalog/catalog_entry_set.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/catalog/dependency.hpp"
#include "vellum/catalog/mangled_entry_name.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <functional>
#include <string>

namespace vellum {

struct AlterInfo;
class CatalogEntry;
class CatalogSet;
class ClientContext;
class DependencyEntry;
class LogicalDependencyList;
class VellCatalog;

//! Records and enforces the dependencies between the entries of one native
//! catalog. Each dependency is a pair of records, belonging to no schema, in two
//! catalog sets owned here: the subjects set files a record under the
//! dependent for every entry it depends on, the dependents set files one under
//! the subject for every entry that depends on it. The records are versioned
//! like every catalog entry, so each transaction sees the dependencies of its
//! own snapshot, and rollback takes back what a transaction recorded.
//!
//! Owned by its `VellCatalog`. There is no lock of its own: its sets take the
//! catalog's write lock and their own lock, so the catalog sets call it with
//! neither lock held. Internal entries, chain markers, records and database
//! entries ("system entries") are never recorded or checked.
class DependencyManager {
public:
	explicit DependencyManager(VellCatalog &catalog);
	~DependencyManager();

	using dependency_callback_t =
	    std::function<void(CatalogEntry &object, CatalogEntry &dependent, const DependencyDependentFlags &flags)>;

	static MangledEntryName MangleName(const CatalogEntryInfo &info);
	//! A record's entry end, or the entry's own name.
	static MangledEntryName MangleName(const CatalogEntry &entry);
	//! A schema's own name, else the name of the entry's schema.
	static std::string GetSchema(const CatalogEntry &entry);
	//! What stands for the entry among the records; a record's entry end.
	static CatalogEntryInfo GetLookupProperties(const CatalogEntry &entry);
	static bool IsSystemEntry(CatalogEntry &entry);

	//! The entry a record stands for (the record's entry end), visible to the
	//! transaction, or null; any other entry is returned as it is.
	optional_ptr<CatalogEntry> LookupEntry(CatalogTransaction transaction, CatalogEntry &entry);

	//! Records the dependencies of a new entry. DependencyException for a
	//! dependency on an entry of another catalog, before anything is recorded.
	void AddObject(CatalogTransaction transaction, CatalogEntry &object, const LogicalDependencyList &dependencies);
	//! Checks a drop, removes the entry's records and drops what goes with it.
	//! DependencyException when entries depend on it and the drop does not cascade.
	void DropObject(CatalogTransaction transaction, CatalogEntry &object, bool cascade);
	//! Checks an alter of an entry others depend on and moves the records to
	//! the new version (and name). Requires: the new version is in place.
	void AlterObject(CatalogTransaction transaction, CatalogEntry &old_obj, CatalogEntry &new_obj, AlterInfo &info);
	//! Makes owner the owner of entry; DependencyException for ownership chains,
	//! an entry that owns something, or a second owner.
	void AddOwnership(CatalogTransaction transaction, CatalogEntry &owner, CatalogEntry &entry);
	//! At the commit of a new subject record: DependencyException when the
	//! entry it depends on was dropped meanwhile. The transaction sees the
	//! catalog as of the commit.
	void VerifyExistence(CatalogTransaction transaction, DependencyEntry &record);
	//! At the commit of a drop: DependencyException when a dependency on the
	//! entry was committed after the dropping transaction started.
	void VerifyCommitDrop(CatalogTransaction transaction, transaction_t start_time, CatalogEntry &object);

	//! Calls back with every entry, each entry depending on it, and the flags
	//! of that dependency, under the catalog's write lock.
	void Scan(ClientContext &context, const dependency_callback_t &callback);

	//! Orders the entries so that each follows the entries it depends on; those
	//! reached that were not given are added before their dependents. The
	//! context form (EXPORT) leaves internal entries out; the form without a
	//! transaction (checkpoint) sees every committed version and keeps them.
	void ReorderEntries(vector<reference<CatalogEntry>> &entries, ClientContext &context);
	void ReorderEntries(vector<reference<CatalogEntry>> &entries);
	void ReorderEntries(vector<reference<CatalogEntry>> &entries, CatalogTransaction transaction);

	//! Print the records filed under the entry, for debugging.
	void PrintSubjects(CatalogTransaction transaction, const CatalogEntryInfo &info);
	void PrintDependents(CatalogTransaction transaction, const CatalogEntryInfo &info);

	CatalogSet &Subjects() { return *subjects; }
	CatalogSet &Dependents() { return *dependents; }

private:
	using record_callback_t = std::function<void(DependencyEntry &)>;

	// Records.
	void CreateDependencies(CatalogTransaction transaction, CatalogEntry &object,
	                        const LogicalDependencyList &dependencies);
	void CreateDependency(CatalogTransaction transaction, DependencyInfo &info);
	void CreateSubject(CatalogTransaction transaction, const DependencyInfo &info);
	void CreateDependent(CatalogTransaction transaction, const DependencyInfo &info);
	void RemoveDependency(CatalogTransaction transaction, const DependencyInfo &info);
	void CleanupDependencies(CatalogTransaction transaction, CatalogEntry &object);

	// Scans of the records filed under one entry; the callback must not change
	// records of the scanned set.
	void ScanSubjects(CatalogTransaction transaction, const CatalogEntryInfo &info, const record_callback_t &callback);
	void ScanDependents(CatalogTransaction transaction, const CatalogEntryInfo &info,
	                    const record_callback_t &callback);
	void ScanSetInternal(CatalogTransaction transaction, const CatalogEntryInfo &info, bool scan_subjects,
	                     const record_callback_t &callback);

	// Drops.
	CatalogEntrySet CheckDropDependencies(CatalogTransaction transaction, CatalogEntry &object, bool cascade);
	//! The lines naming each blocking dependent and, below it, its own blocking
	//! dependents; `described` keeps a shared or cyclic dependent from being
	//! expanded twice.
	std::string CollectDependents(CatalogTransaction transaction, const CatalogEntrySet &entries,
	                              const CatalogEntryInfo &info, CatalogEntrySet &described);

	//! Emits the entry after its subjects; `entered` stops the walk on a cycle.
	void ReorderEntry(CatalogTransaction transaction, CatalogEntry &entry, CatalogEntrySet &visited,
	                  CatalogEntrySet &entered, vector<reference<CatalogEntry>> &order);
	void PrintRecords(CatalogTransaction transaction, const CatalogEntryInfo &info, bool subjects_side);

private:
	VellCatalog &catalog;
	unique_ptr<CatalogSet> subjects;
	unique_ptr<CatalogSet> dependents;
};

} // namespace vellum
