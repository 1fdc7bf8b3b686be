#include "vellum/transaction/commit_state.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/transaction/undo_buffer.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include <mutex>

namespace vellum {

CommitState::CommitState(VellTransaction &transaction, transaction_t commit_id)
    : transaction(transaction), commit_id(commit_id) {}

void CommitState::CommitEntry(UndoRecord &record) {
	if (record.type == UndoFlags::ATTACHED_DATABASE) {
		return;
	}
	D_ASSERT(record.type == UndoFlags::CATALOG_ENTRY);
	auto &entry = *record.catalog_entry;
	auto &parent = entry.Parent();
	if (parent.type == CatalogType::DEPENDENCY_ENTRY) {
		// Each dependency is written as a pair; the check runs once, for the
		// record filed under the dependent.
		if (parent.Cast<DependencyEntry>().Side() == DependencyEntryType::SUBJECT) {
			parent.set->VerifyExistenceOfDependency(commit_id, parent);
		}
	} else if (parent.type == CatalogType::DELETED_ENTRY && entry.set) {
		entry.set->CommitDrop(commit_id, transaction.start_time, entry);
	}
	auto &set = *parent.set;
	std::lock_guard<std::mutex> write_lock(set.GetCatalog().GetWriteLock());
	std::lock_guard<std::mutex> set_lock(set.GetCatalogLock());
	CatalogSet::UpdateTimestamp(parent, commit_id);
}

} // namespace vellum
