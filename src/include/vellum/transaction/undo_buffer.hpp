#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>

namespace vellum {

class AttachedDatabase;
class CatalogEntry;

//! The kind of an undo record.
enum class UndoFlags : uint32_t { EMPTY_ENTRY = 0, CATALOG_ENTRY = 1, ATTACHED_DATABASE = 2 };

//! One change of a transaction: for a catalog change, the version that the
//! transaction covered (its parent is the version the transaction wrote) and
//! the change's extra data (the serialized alter record of an ALTER); for an
//! ATTACH, the database that was attached (kept alive by the transaction).
struct UndoRecord {
	UndoFlags type;
	CatalogEntry *catalog_entry = nullptr;
	AttachedDatabase *attached_database = nullptr;
	vector<data_t> extra_data;
};

//! The changes of one transaction in the order they were made. Commit walks
//! them forward, rollback backward, and cleanup forward once no transaction
//! can see the covered versions any more. Owned by its transaction and used by
//! one thread at a time.
class UndoBuffer {
public:
	void PushCatalogEntry(CatalogEntry &entry, const data_t *extra_data, idx_t extra_size);
	void PushAttach(AttachedDatabase &database);

	bool HasChanges() const { return !records.empty(); }
	vector<UndoRecord> &Records() { return records; }

private:
	vector<UndoRecord> records;
};

} // namespace vellum
