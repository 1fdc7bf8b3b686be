#include "vellum/transaction/undo_buffer.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/transaction/delete_info.hpp"

namespace vellum {

UndoRecord::UndoRecord() = default;
UndoRecord::~UndoRecord() = default;
UndoRecord::UndoRecord(UndoRecord &&other) noexcept = default;
UndoRecord &UndoRecord::operator=(UndoRecord &&other) noexcept = default;

UndoBuffer::UndoBuffer() = default;
UndoBuffer::~UndoBuffer() = default;

void UndoBuffer::PushCatalogEntry(CatalogEntry &entry, const data_t *extra_data, idx_t extra_size) {
	UndoRecord record;
	record.type = UndoFlags::CATALOG_ENTRY;
	record.catalog_entry = &entry;
	if (extra_size > 0) {
		record.extra_data.assign(extra_data, extra_data + extra_size);
	}
	std::lock_guard<std::mutex> guard(lock);
	records.push_back(std::move(record));
}

void UndoBuffer::PushAttach(AttachedDatabase &database) {
	UndoRecord record;
	record.type = UndoFlags::ATTACHED_DATABASE;
	record.attached_database = &database;
	std::lock_guard<std::mutex> guard(lock);
	records.push_back(std::move(record));
}

void UndoBuffer::PushAppend(DataTable &table, idx_t start_row, idx_t count) {
	UndoRecord record;
	record.type = UndoFlags::INSERT_TUPLE;
	record.insert_info.table = &table;
	record.insert_info.start_row = start_row;
	record.insert_info.count = count;
	std::lock_guard<std::mutex> guard(lock);
	records.push_back(std::move(record));
}

void UndoBuffer::PushDelete(unique_ptr<DeleteInfo> info) {
	UndoRecord record;
	record.type = UndoFlags::DELETE_TUPLE;
	record.delete_info = std::move(info);
	std::lock_guard<std::mutex> guard(lock);
	records.push_back(std::move(record));
}

UpdateInfo &UndoBuffer::PushUpdate(unique_ptr<UpdateInfo> info) {
	UndoRecord record;
	record.type = UndoFlags::UPDATE_TUPLE;
	auto &result = *info;
	record.update_info = std::move(info);
	std::lock_guard<std::mutex> guard(lock);
	records.push_back(std::move(record));
	return result;
}

bool UndoBuffer::ChangesMade() {
	std::lock_guard<std::mutex> guard(lock);
	return !records.empty();
}

UndoBufferProperties UndoBuffer::GetProperties() {
	std::lock_guard<std::mutex> guard(lock);
	UndoBufferProperties result;
	for (auto &record : records) {
		switch (record.type) {
		case UndoFlags::CATALOG_ENTRY: {
			result.has_catalog_changes = true;
			result.estimated_size += sizeof(CatalogEntry *) + record.extra_data.size();
			auto &parent = record.catalog_entry->Parent();
			if (parent.type == CatalogType::DELETED_ENTRY) {
				result.has_dropped_entries = true;
			}
			break;
		}
		case UndoFlags::INSERT_TUPLE:
			result.estimated_size += sizeof(InsertTupleInfo);
			break;
		case UndoFlags::DELETE_TUPLE: {
			auto &info = *record.delete_info;
			result.has_deletes = true;
			result.estimated_size += sizeof(DeleteInfo) + info.rows.size() * sizeof(uint16_t);
			if (info.is_consecutive) {
				// a consecutive delete is logged as row ids: 8 bytes per row
				result.estimated_size += info.count * sizeof(row_t);
			}
			if (info.table && info.table->HasIndexes()) {
				result.has_index_deletes = true;
			}
			break;
		}
		case UndoFlags::UPDATE_TUPLE:
			result.has_updates = true;
			result.estimated_size += record.update_info->AllocationSize();
			break;
		default:
			break;
		}
	}
	return result;
}

} // namespace vellum
