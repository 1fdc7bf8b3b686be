#include "vellum/transaction/cleanup_state.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/transaction/undo_buffer.hpp"

namespace vellum {

void CleanupState::CleanupEntry(UndoRecord &record) {
	if (record.type == UndoFlags::ATTACHED_DATABASE) {
		return;
	}
	D_ASSERT(record.type == UndoFlags::CATALOG_ENTRY);
	auto &entry = *record.catalog_entry;
	entry.set->CleanupEntry(entry);
}

} // namespace vellum
