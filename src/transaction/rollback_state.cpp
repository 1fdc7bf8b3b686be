#include "vellum/transaction/rollback_state.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/undo_buffer.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

RollbackState::RollbackState(VellTransaction &transaction) : transaction(transaction) {
}

void RollbackState::RollbackEntry(UndoRecord &record) {
	switch (record.type) {
	case UndoFlags::ATTACHED_DATABASE: {
		// An ATTACH that does not commit is undone by name; the database itself closes when
		// its last user lets go of it.
		auto &database = *record.attached_database;
		DatabaseManager::Get(database).DetachInternal(database.name);
		break;
	}
	case UndoFlags::CATALOG_ENTRY: {
		auto &entry = *record.catalog_entry;
		entry.set->Undo(entry);
		break;
	}
	case UndoFlags::INSERT_TUPLE: {
		auto &info = record.insert_info;
		info.table->RevertAppend(transaction, info.start_row, info.count);
		break;
	}
	case UndoFlags::DELETE_TUPLE: {
		auto &info = *record.delete_info;
		info.version_info->CommitDelete(info.vector_idx, NOT_DELETED_ID, info);
		break;
	}
	case UndoFlags::UPDATE_TUPLE: {
		auto &info = *record.update_info;
		info.segment->RollbackUpdate(info);
		break;
	}
	default:
		break;
	}
}

} // namespace vellum
