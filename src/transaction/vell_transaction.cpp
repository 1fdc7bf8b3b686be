#include "vellum/transaction/vell_transaction.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/vell_transaction_manager.hpp"

namespace vellum {

VellTransaction::VellTransaction(VellTransactionManager &manager, ClientContext &context_p, transaction_t start_time,
                                 transaction_t transaction_id, idx_t catalog_version)
    : Transaction(manager), start_time(start_time), transaction_id(transaction_id), commit_id(0),
      catalog_version(catalog_version), context(context_p) {
}

VellTransaction::~VellTransaction() = default;

void VellTransaction::SetReadWrite() {
	read_only = false;
	if (write_lock) {
		return;
	}
	write_lock = static_cast<VellTransactionManager &>(manager).SharedCheckpointLock();
}

unique_ptr<StorageLockKey> VellTransaction::TryGetCheckpointLock() {
	if (!write_lock) {
		throw InternalException("TryUpgradeCheckpointLock - but thread has no shared lock!?");
	}
	return static_cast<VellTransactionManager &>(manager).TryUpgradeCheckpointLock(*write_lock);
}

VellTransaction &VellTransaction::Get(ClientContext &context, AttachedDatabase &db) {
	return Transaction::Get(context, db).Cast<VellTransaction>();
}

void VellTransaction::PushAppend(DataTable &table, idx_t start_row, idx_t count) {
	ModifyTable(table);
	undo_buffer.PushAppend(table, start_row, count);
}

void VellTransaction::PushDelete(DataTable &table, RowVersionManager &info, idx_t vector_idx, row_t rows[],
                                 idx_t count, idx_t base_row) {
	ModifyTable(table);
	auto record = make_uniq<DeleteInfo>();
	record->table = &table;
	record->version_info = &info;
	record->vector_idx = vector_idx;
	record->count = count;
	record->base_row = base_row;
	// rows arrive ascending within a vector; 0, 1, ..., count - 1 needs no list
	bool is_consecutive = true;
	for (idx_t i = 0; i < count; i++) {
		if (rows[i] != row_t(i)) {
			is_consecutive = false;
			break;
		}
	}
	record->is_consecutive = is_consecutive;
	if (!is_consecutive) {
		record->rows.resize(count);
		for (idx_t i = 0; i < count; i++) {
			if (rows[i] < 0 || rows[i] > row_t(UINT16_MAX)) {
				throw InternalException("Information loss on integer cast: value %d outside of target range [%d, %d]",
				                        rows[i], 0, UINT16_MAX);
			}
			record->rows[i] = uint16_t(rows[i]);
		}
	}
	undo_buffer.PushDelete(std::move(record));
}

UpdateInfo &VellTransaction::CreateUpdateInfo(idx_t type_size, DataTable &table, idx_t entries) {
	return undo_buffer.PushUpdate(make_uniq<UpdateInfo>(type_size, &table, transaction_id));
}

void VellTransaction::ModifyTable(DataTable &table) {
	std::lock_guard<std::mutex> guard(modified_lock);
	if (modified_tables.find(table) == modified_tables.end()) {
		modified_tables[table] = table.shared_from_this();
	}
}

shared_ptr<StorageLockKey> VellTransaction::SharedLockTable(DataTableInfo &info) {
	std::lock_guard<std::mutex> guard(table_lock_lock);
	auto entry = active_locks.find(info);
	if (entry != active_locks.end()) {
		auto key = entry->second.lock();
		if (key) {
			return key;
		}
	}
	shared_ptr<StorageLockKey> key = info.GetCheckpointLock().GetSharedLock();
	active_locks[info] = key;
	return key;
}

bool VellTransaction::ChangesMade() {
	if (undo_buffer.ChangesMade()) {
		return true;
	}
	std::lock_guard<std::mutex> guard(local_storage_lock);
	return local_storage && local_storage->ChangesMade();
}

UndoBufferProperties VellTransaction::GetUndoProperties() {
	auto properties = undo_buffer.GetProperties();
	std::lock_guard<std::mutex> guard(local_storage_lock);
	if (local_storage) {
		properties.estimated_size += local_storage->EstimatedSize();
	}
	return properties;
}

bool VellTransaction::AutomaticCheckpoint(AttachedDatabase &db, const UndoBufferProperties &properties) {
	if (!ChangesMade() || db.IsReadOnly() || !db.HasStorageManager()) {
		return false;
	}
	return db.GetStorageManager().AutomaticCheckpoint(properties.estimated_size);
}

ErrorData VellTransaction::CommitLocalStorage() {
	{
		std::lock_guard<std::mutex> guard(local_storage_lock);
		if (!local_storage) {
			return ErrorData();
		}
	}
	try {
		local_storage->Commit();
	} catch (std::exception &ex) {
		return ErrorData(ex);
	}
	return ErrorData();
}

void VellTransaction::RollbackLocalStorage() {
	std::lock_guard<std::mutex> guard(local_storage_lock);
	if (local_storage) {
		local_storage->Rollback();
	}
}

} // namespace vellum
