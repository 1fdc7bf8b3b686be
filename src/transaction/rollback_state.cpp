#include "vellum/transaction/rollback_state.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/transaction/undo_buffer.hpp"

namespace vellum {

void RollbackState::RollbackEntry(UndoRecord &record) {
	if (record.type == UndoFlags::ATTACHED_DATABASE) {
		// An ATTACH that does not commit is undone by name; the database itself closes when
		// its last user lets go of it.
		auto &database = *record.attached_database;
		DatabaseManager::Get(database).DetachInternal(database.name);
		return;
	}
	D_ASSERT(record.type == UndoFlags::CATALOG_ENTRY);
	auto &entry = *record.catalog_entry;
	entry.set->Undo(entry);
}

} // namespace vellum
