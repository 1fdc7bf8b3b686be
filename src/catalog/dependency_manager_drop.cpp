#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/dependency_manager.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

// Drops: which entries go along with a dropped entry, when a drop is refused,
// and the check of a committing drop against dependencies that appeared while
// the dropping transaction ran.

namespace vellum {

void DependencyManager::DropObject(CatalogTransaction transaction, CatalogEntry &object, bool cascade) {
	if (IsSystemEntry(object)) {
		return;
	}
	// Refused before anything changes.
	auto to_drop = CheckDropDependencies(transaction, object, cascade);
	CleanupDependencies(transaction, object);
	for (auto &entry_ref : to_drop) {
		auto &entry = entry_ref.get();
		// Runs DropObject for that entry in turn, so drops cascade through the graph.
		entry.set->DropEntry(transaction, entry.name, cascade, false);
	}
}

CatalogEntrySet DependencyManager::CheckDropDependencies(CatalogTransaction transaction, CatalogEntry &object,
                                                         bool cascade) {
	CatalogEntrySet to_drop;
	if (IsSystemEntry(object)) {
		return to_drop;
	}
	auto info = GetLookupProperties(object);

	// Records are collected under the set's lock and their entries looked up
	// afterwards, so that no two set locks are ever held together.
	vector<reference<DependencyEntry>> records;
	ScanDependents(transaction, info, [&](DependencyEntry &record) { records.push_back(record); });
	CatalogEntrySet blocking;
	for (auto &record_ref : records) {
		auto &record = record_ref.get();
		auto dependent = LookupEntry(transaction, record);
		if (!dependent) {
			continue;
		}
		if (cascade || !record.Dependent().flags.IsBlocking()) {
			to_drop.Insert(*dependent);
		} else {
			blocking.Insert(*dependent);
		}
	}
	if (!blocking.Empty()) {
		auto message =
		    StringUtil::Format("Cannot drop entry \"%s\" because there are entries that depend on it.\n", object.name);
		CatalogEntrySet described;
		message += CollectDependents(transaction, blocking, info, described);
		message += "Use DROP...CASCADE to drop all dependents.";
		throw DependencyException(message);
	}

	// An owner takes what it owns with it, with or without CASCADE.
	records.clear();
	ScanSubjects(transaction, info, [&](DependencyEntry &record) {
		if (record.Subject().flags.IsOwnership()) {
			records.push_back(record);
		}
	});
	for (auto &record : records) {
		to_drop.Insert(*LookupEntry(transaction, record.get()));
	}
	return to_drop;
}

std::string DependencyManager::CollectDependents(CatalogTransaction transaction, const CatalogEntrySet &entries,
                                                 const CatalogEntryInfo &info, CatalogEntrySet &described) {
	std::string result;
	for (auto &entry_ref : entries) {
		auto &entry = entry_ref.get();
		auto entry_info = GetLookupProperties(entry);
		result += StringUtil::Format("%s depends on %s.\n", EntryToString(entry_info), EntryToString(info));
		if (!described.Insert(entry)) {
			// Reached twice: its own dependents are listed once, and a cycle ends here.
			continue;
		}
		vector<reference<DependencyEntry>> records;
		ScanDependents(transaction, entry_info, [&](DependencyEntry &record) {
			if (record.Dependent().flags.IsBlocking()) {
				records.push_back(record);
			}
		});
		CatalogEntrySet blocking;
		for (auto &record : records) {
			auto dependent = LookupEntry(transaction, record.get());
			if (dependent) {
				blocking.Insert(*dependent);
			}
		}
		if (!blocking.Empty()) {
			result += CollectDependents(transaction, blocking, entry_info, described);
		}
	}
	return result;
}

void DependencyManager::VerifyCommitDrop(CatalogTransaction transaction, transaction_t start_time,
                                         CatalogEntry &object) {
	if (IsSystemEntry(object)) {
		return;
	}
	auto info = GetLookupProperties(object);
	bool appeared_later = false;
	ScanDependents(transaction, info, [&](DependencyEntry &record) {
		if (record.timestamp > start_time) {
			appeared_later = true;
		}
	});
	// An ownership taken after the start counts too: the owned entry goes with the drop.
	ScanSubjects(transaction, info, [&](DependencyEntry &record) {
		if (record.Dependent().flags.IsOwnedBy() && record.timestamp > start_time) {
			appeared_later = true;
		}
	});
	if (appeared_later) {
		throw DependencyException(
		    "Could not commit DROP of \"%s\" because a dependency was created after the transaction started",
		    object.name);
	}
}

} // namespace vellum
