#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/dependency_manager.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include <mutex>

// Reading the dependency graph as a whole: the report behind the dependencies
// table function, the dependency order of EXPORT and the checkpoint, and the
// debugging printouts.

namespace vellum {

namespace {

//! The start time (and id) of the checkpoint's transaction: it sees every
//! committed version.
constexpr transaction_t CHECKPOINT_TRANSACTION_TIME = TRANSACTION_ID_START - 1;

} // namespace

void DependencyManager::Scan(ClientContext &context, const dependency_callback_t &callback) {
	auto transaction = catalog.GetCatalogTransaction(context);
	// No catalog change may interleave with the report; inside, only lookups
	// and scans run, which never take the write lock.
	std::lock_guard<std::mutex> write_lock(catalog.GetWriteLock());

	vector<reference<CatalogEntry>> records;
	Dependents().Scan(transaction, [&](CatalogEntry &record) { records.push_back(record); });
	CatalogEntrySet entries;
	for (auto &record : records) {
		entries.Insert(*LookupEntry(transaction, record.get()));
	}

	for (auto &entry_ref : entries) {
		auto &entry = entry_ref.get();
		vector<reference<DependencyEntry>> dependent_records;
		ScanDependents(transaction, GetLookupProperties(entry),
		               [&](DependencyEntry &record) { dependent_records.push_back(record); });
		for (auto &record : dependent_records) {
			auto dependent = LookupEntry(transaction, record.get());
			if (!dependent) {
				continue;
			}
			callback(entry, *dependent, record.get().Dependent().flags);
		}
	}
}

void DependencyManager::ReorderEntries(vector<reference<CatalogEntry>> &entries, ClientContext &context) {
	ReorderEntries(entries, catalog.GetCatalogTransaction(context));
}

void DependencyManager::ReorderEntries(vector<reference<CatalogEntry>> &entries) {
	CatalogTransaction transaction(catalog.GetDatabase(), CHECKPOINT_TRANSACTION_TIME, CHECKPOINT_TRANSACTION_TIME);
	ReorderEntries(entries, transaction);
}

void DependencyManager::ReorderEntries(vector<reference<CatalogEntry>> &entries, CatalogTransaction transaction) {
	CatalogEntrySet visited;
	CatalogEntrySet entered;
	vector<reference<CatalogEntry>> order;
	for (auto &entry : entries) {
		ReorderEntry(transaction, entry.get(), visited, entered, order);
	}
	entries = std::move(order);
}

void DependencyManager::ReorderEntry(CatalogTransaction transaction, CatalogEntry &entry, CatalogEntrySet &visited,
                                     CatalogEntrySet &entered, vector<reference<CatalogEntry>> &order) {
	auto &found = *LookupEntry(transaction, entry);
	if (visited.Contains(found)) {
		return;
	}
	if (found.internal && transaction.start_time != CHECKPOINT_TRANSACTION_TIME) {
		return;
	}
	if (!entered.Insert(found)) {
		// Reached again while its own subjects are being placed: a cycle, which
		// the entry that closes it breaks by coming first.
		return;
	}
	vector<reference<DependencyEntry>> records;
	ScanSubjects(transaction, GetLookupProperties(found),
	             [&](DependencyEntry &record) { records.push_back(record); });
	for (auto &record : records) {
		ReorderEntry(transaction, record.get(), visited, entered, order);
	}
	visited.Insert(found);
	order.push_back(found);
}

void DependencyManager::PrintSubjects(CatalogTransaction transaction, const CatalogEntryInfo &info) {
	PrintRecords(transaction, info, true);
}

void DependencyManager::PrintDependents(CatalogTransaction transaction, const CatalogEntryInfo &info) {
	PrintRecords(transaction, info, false);
}

void DependencyManager::PrintRecords(CatalogTransaction transaction, const CatalogEntryInfo &info,
                                     bool subjects_side) {
	auto mangled = MangleName(info).name;
	for (auto &character : mangled) {
		if (character == '\0') {
			character = '_';
		}
	}
	Printer::Print(StringUtil::Format(subjects_side ? "Subjects of %s" : "Dependents of %s", mangled));
	ScanSetInternal(transaction, info, subjects_side, [&](DependencyEntry &record) {
		auto &entry = record.EntryInfo();
		Printer::Print(
		    StringUtil::Format("Schema: %s | Name: %s | Type: %s | Dependent type: %s | Subject type: %s", entry.schema,
		                       entry.name, CatalogTypeToString(entry.type), record.Dependent().flags.ToString(),
		                       record.Subject().flags.ToString()));
	});
}

} // namespace vellum
