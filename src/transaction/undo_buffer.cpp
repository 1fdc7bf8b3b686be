#include "vellum/transaction/undo_buffer.hpp"

namespace vellum {

void UndoBuffer::PushCatalogEntry(CatalogEntry &entry, const data_t *extra_data, idx_t extra_size) {
	UndoRecord record;
	record.type = UndoFlags::CATALOG_ENTRY;
	record.catalog_entry = &entry;
	if (extra_size > 0) {
		record.extra_data.assign(extra_data, extra_data + extra_size);
	}
	records.push_back(std::move(record));
}

void UndoBuffer::PushAttach(AttachedDatabase &database) {
	UndoRecord record;
	record.type = UndoFlags::ATTACHED_DATABASE;
	record.attached_database = &database;
	records.push_back(std::move(record));
}

} // namespace vellum
