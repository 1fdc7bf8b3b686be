#include "vellum/transaction/commit_state.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/undo_buffer.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include <mutex>

namespace vellum {

CommitState::CommitState(VellTransaction &transaction, transaction_t commit_id)
    : transaction(transaction), commit_id(commit_id) {
}

void CommitState::CommitEntry(UndoRecord &record) {
	switch (record.type) {
	case UndoFlags::CATALOG_ENTRY: {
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
		break;
	}
	case UndoFlags::INSERT_TUPLE: {
		auto &info = record.insert_info;
		info.table->CommitAppend(commit_id, info.start_row, info.count);
		break;
	}
	case UndoFlags::DELETE_TUPLE: {
		auto &info = *record.delete_info;
		info.version_info->CommitDelete(info.vector_idx, commit_id, info);
		break;
	}
	case UndoFlags::UPDATE_TUPLE:
		record.update_info->version = commit_id;
		break;
	case UndoFlags::SEQUENCE_VALUE:
	case UndoFlags::ATTACHED_DATABASE:
		break;
	default:
		throw InternalException("UndoBuffer - don't know how to commit this type!");
	}
}

void CommitState::RevertCommit(UndoRecord &record) {
	auto transaction_id = transaction.transaction_id;
	switch (record.type) {
	case UndoFlags::CATALOG_ENTRY:
		CatalogSet::UpdateTimestamp(record.catalog_entry->Parent(), transaction_id);
		break;
	case UndoFlags::INSERT_TUPLE: {
		auto &info = record.insert_info;
		info.table->CommitAppend(transaction_id, info.start_row, info.count);
		break;
	}
	case UndoFlags::DELETE_TUPLE: {
		auto &info = *record.delete_info;
		info.version_info->CommitDelete(info.vector_idx, transaction_id, info);
		break;
	}
	case UndoFlags::UPDATE_TUPLE:
		record.update_info->version = transaction_id;
		break;
	case UndoFlags::SEQUENCE_VALUE:
	case UndoFlags::ATTACHED_DATABASE:
		break;
	default:
		throw InternalException("UndoBuffer - don't know how to revert commit of this type!");
	}
}

} // namespace vellum
