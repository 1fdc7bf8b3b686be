#include "vellum/transaction/cleanup_state.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/transaction/undo_buffer.hpp"

namespace vellum {

CleanupState::CleanupState(transaction_t lowest_active_transaction)
    : lowest_active_transaction(lowest_active_transaction) {
}

void CleanupState::CleanupEntry(UndoRecord &record) {
	switch (record.type) {
	case UndoFlags::CATALOG_ENTRY: {
		auto &entry = *record.catalog_entry;
		entry.set->CleanupEntry(entry);
		break;
	}
	case UndoFlags::INSERT_TUPLE: {
		auto &info = record.insert_info;
		info.table->CleanupAppend(lowest_active_transaction, info.start_row, info.count);
		break;
	}
	case UndoFlags::UPDATE_TUPLE: {
		auto &info = *record.update_info;
		if (info.segment) {
			info.segment->CleanupUpdate(info);
		}
		break;
	}
	default:
		// deletes keep their committed stamps; their index entries go with the index implementation
		break;
	}
}

} // namespace vellum
