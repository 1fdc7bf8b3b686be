#pragma once

#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

struct AlterInfo;
class CatalogEntry;
class LogicalDependencyList;
class VellCatalog;

//! Records and enforces the dependencies between the entries of one native
//! catalog. The catalog sets call it with none of their locks held.
//!
//! Dependencies are not recorded yet: every operation accepts what it is
//! given, so drops, alters and ownership changes are never refused. The
//! dependency records and their checks complete this class in place.
class DependencyManager {
public:
	explicit DependencyManager(VellCatalog &catalog);
	~DependencyManager();

	//! Records the dependencies of a new entry, before the set takes its locks.
	void AddObject(CatalogTransaction transaction, CatalogEntry &object, const LogicalDependencyList &dependencies);
	//! Checks a drop and drops what goes with the entry, before the drop itself.
	void DropObject(CatalogTransaction transaction, CatalogEntry &object, bool cascade);
	//! Checks an alter and moves the records to the new version.
	void AlterObject(CatalogTransaction transaction, CatalogEntry &old_obj, CatalogEntry &new_obj, AlterInfo &info);
	//! Makes owner the owner of entry.
	void AddOwnership(CatalogTransaction transaction, CatalogEntry &owner, CatalogEntry &entry);
	//! At the commit of a new dependency record: its subject must still exist.
	void VerifyExistence(CatalogTransaction transaction, CatalogEntry &record);
	//! At the commit of a drop: no dependency on the entry may have appeared
	//! after the dropping transaction started.
	void VerifyCommitDrop(CatalogTransaction transaction, transaction_t start_time, CatalogEntry &object);

private:
	VellCatalog &catalog;
};

} // namespace vellum
