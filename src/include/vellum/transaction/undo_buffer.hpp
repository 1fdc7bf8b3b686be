#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <functional>
#include <mutex>

namespace vellum {

class AttachedDatabase;
class CatalogEntry;
class DataTable;
struct DeleteInfo;
struct UpdateInfo;

//! The kind of an undo record (values as stored).
enum class UndoFlags : uint32_t {
	EMPTY_ENTRY = 0,
	CATALOG_ENTRY = 1,
	INSERT_TUPLE = 2,
	DELETE_TUPLE = 3,
	UPDATE_TUPLE = 4,
	SEQUENCE_VALUE = 5,
	ATTACHED_DATABASE = 6
};

//! The rows a transaction appended to a table at its commit.
struct InsertTupleInfo {
	DataTable *table = nullptr;
	idx_t start_row = 0;
	idx_t count = 0;
};

//! One change of a transaction. For a catalog change, the version that the
//! transaction covered (its parent is the version the transaction wrote) and
//! the change's extra data (the serialized alter record of an ALTER); for an
//! ATTACH, the database that was attached (kept alive by the transaction); for
//! the row changes, the payload of its kind. Payloads live behind pointers so
//! that update chains and version managers may refer to them while the record
//! list grows.
struct UndoRecord {
	UndoFlags type = UndoFlags::EMPTY_ENTRY;
	CatalogEntry *catalog_entry = nullptr;
	AttachedDatabase *attached_database = nullptr;
	vector<data_t> extra_data;
	InsertTupleInfo insert_info;
	unique_ptr<DeleteInfo> delete_info;
	unique_ptr<UpdateInfo> update_info;

	UndoRecord();
	~UndoRecord();
	UndoRecord(UndoRecord &&other) noexcept;
	UndoRecord &operator=(UndoRecord &&other) noexcept;
};

//! What the checkpoint decision after a commit reads of a transaction's changes.
struct UndoBufferProperties {
	idx_t estimated_size = 0;
	bool has_updates = false;
	bool has_deletes = false;
	bool has_index_deletes = false;
	bool has_catalog_changes = false;
	bool has_dropped_entries = false;
};

//! The changes of one transaction in the order they were made. Commit walks
//! them forward, rollback backward, and cleanup forward once no transaction
//! can see the covered versions any more. Owned by its transaction. The worker
//! threads of one query may push records at once (each push takes `lock`); the
//! walks run when no query of the transaction is running.
class UndoBuffer {
public:
	UndoBuffer();
	~UndoBuffer();

	void PushCatalogEntry(CatalogEntry &entry, const data_t *extra_data, idx_t extra_size);
	void PushAttach(AttachedDatabase &database);
	void PushAppend(DataTable &table, idx_t start_row, idx_t count);
	//! Takes over the filled delete record.
	void PushDelete(unique_ptr<DeleteInfo> info);
	//! Takes over the version record of an update and returns it.
	UpdateInfo &PushUpdate(unique_ptr<UpdateInfo> info);

	//! True once any record was pushed.
	bool ChangesMade();
	bool HasChanges() {
		return ChangesMade();
	}
	UndoBufferProperties GetProperties();
	vector<UndoRecord> &Records() {
		return records;
	}

private:
	std::mutex lock;
	vector<UndoRecord> records;
};

} // namespace vellum
