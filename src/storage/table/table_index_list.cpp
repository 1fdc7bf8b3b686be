#include "vellum/storage/table/table_index_list.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/table/data_table_info.hpp"

#include <algorithm>

namespace vellum {

IndexEntry::IndexEntry(unique_ptr<Index> index_p) : bind_state(IndexBindState::BOUND), index(std::move(index_p)) {
}

bool IsForeignKeyIndex(const vector<PhysicalIndex> &keys, Index &index, ForeignKeyType fk_type) {
	if (fk_type == ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE) {
		if (!index.IsUnique()) {
			return false;
		}
	} else if (!index.IsForeign()) {
		return false;
	}
	auto &column_ids = index.GetColumnIds();
	if (column_ids.size() != keys.size()) {
		return false;
	}
	for (auto &key : keys) {
		if (std::find(column_ids.begin(), column_ids.end(), key.index) == column_ids.end()) {
			return false;
		}
	}
	return true;
}

void TableIndexList::AddIndex(unique_ptr<Index> index) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	auto entry = make_uniq<IndexEntry>(std::move(index));
	if (entry->bind_state != IndexBindState::BOUND) {
		unbound_count++;
	}
	indexes.push_back(std::move(entry));
}

void TableIndexList::RemoveIndex(const std::string &name) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (idx_t i = 0; i < indexes.size(); i++) {
		if (indexes[i]->index->GetIndexName() == name) {
			if (indexes[i]->bind_state != IndexBindState::BOUND) {
				unbound_count--;
			}
			indexes.erase(indexes.begin() + static_cast<int64_t>(i));
			return;
		}
	}
}

void TableIndexList::CommitDrop(const std::string &name) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (auto &entry : indexes) {
		if (entry->index->GetIndexName() == name) {
			entry->index->CommitDrop();
			return;
		}
	}
}

bool TableIndexList::NameIsUnique(const std::string &name) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (auto &entry : indexes) {
		auto &index = *entry->index;
		if (index.GetConstraintType() == IndexConstraintType::NONE) {
			continue;
		}
		if (index.GetIndexName() == name) {
			return false;
		}
	}
	return true;
}

bool TableIndexList::Empty() {
	std::lock_guard<std::mutex> guard(indexes_lock);
	return indexes.empty();
}

idx_t TableIndexList::Count() {
	std::lock_guard<std::mutex> guard(indexes_lock);
	return indexes.size();
}

idx_t TableIndexList::UnboundCount() {
	std::lock_guard<std::mutex> guard(indexes_lock);
	return unbound_count;
}

void TableIndexList::Scan(const std::function<bool(Index &index)> &callback) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	for (auto &entry : indexes) {
		if (callback(*entry->index)) {
			return;
		}
	}
}

optional_ptr<Index> TableIndexList::Find(const std::string &name) {
	for (auto &entry : indexes) {
		if (entry->index->GetIndexName() != name) {
			continue;
		}
		if (entry->bind_state != IndexBindState::BOUND) {
			throw InternalException("cannot return an unbound index in TableIndexList::Find");
		}
		return entry->index.get();
	}
	return nullptr;
}

optional_ptr<Index> TableIndexList::FindForeignKeyIndex(const vector<PhysicalIndex> &keys, ForeignKeyType fk_type) {
	for (auto &entry : indexes) {
		if (IsForeignKeyIndex(keys, *entry->index, fk_type)) {
			return entry->index.get();
		}
	}
	return nullptr;
}

void TableIndexList::Bind(ClientContext &, DataTableInfo &, const char *) {
	std::lock_guard<std::mutex> guard(indexes_lock);
	if (unbound_count == 0) {
		return;
	}
	// Unbound indexes only arise from stored index data, which the index implementation reads.
	throw NotImplementedException("Binding stored indexes is not supported yet");
}

std::set<column_t> TableIndexList::GetRequiredColumns() {
	std::lock_guard<std::mutex> guard(indexes_lock);
	std::set<column_t> result;
	for (auto &entry : indexes) {
		for (auto column : entry->index->GetColumnIds()) {
			result.insert(column);
		}
	}
	return result;
}

void TableIndexList::InitializeIndexChunk(DataChunk &index_chunk, const vector<LogicalType> &table_types,
                                          vector<StorageIndex> &mapped_column_ids, DataTableInfo &table_info) {
	// the set is ordered: the chunk's columns follow ascending column ids
	for (auto column : table_info.GetIndexes().GetRequiredColumns()) {
		mapped_column_ids.emplace_back(column);
	}
	std::sort(mapped_column_ids.begin(), mapped_column_ids.end(),
	          [](const StorageIndex &a, const StorageIndex &b) { return a.GetPrimaryIndex() < b.GetPrimaryIndex(); });
	vector<LogicalType> types;
	for (auto &column : mapped_column_ids) {
		types.push_back(table_types[column.GetPrimaryIndex()]);
	}
	index_chunk.InitializeEmpty(types);
}

void TableIndexList::ReferenceIndexChunk(DataChunk &table_chunk, DataChunk &index_chunk,
                                         const vector<StorageIndex> &mapped_column_ids) {
	for (idx_t i = 0; i < mapped_column_ids.size(); i++) {
		index_chunk.columns[i].Reference(table_chunk.columns[mapped_column_ids[i].GetPrimaryIndex()]);
	}
	index_chunk.SetRowCount(table_chunk.RowCount());
}

} // namespace vellum
