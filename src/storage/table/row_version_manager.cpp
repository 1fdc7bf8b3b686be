#include "vellum/storage/table/row_version_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/metadata/metadata_writer.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/transaction_constants.hpp"

namespace vellum {

namespace {

//! The largest row group size a stored deletion may name (2^30 rows).
constexpr idx_t MAX_ROW_GROUP_SIZE = idx_t(1) << 30;

//! Calls op(vector_idx, vector_start, vector_end) for every vector that the rows
//! [range_start, range_end) of a row group touch, with the rows of that vector they cover.
template <class OP>
void ForEachVectorInRange(idx_t range_start, idx_t range_end, OP &&op) {
	idx_t start_vector_idx = range_start / DEFAULT_VECTOR_CAPACITY;
	idx_t end_vector_idx = (range_end - 1) / DEFAULT_VECTOR_CAPACITY;
	for (idx_t vector_idx = start_vector_idx; vector_idx <= end_vector_idx; vector_idx++) {
		idx_t vector_start =
		    vector_idx == start_vector_idx ? range_start - start_vector_idx * DEFAULT_VECTOR_CAPACITY : 0;
		idx_t vector_end = vector_idx == end_vector_idx ? range_end - end_vector_idx * DEFAULT_VECTOR_CAPACITY
		                                                : DEFAULT_VECTOR_CAPACITY;
		op(vector_idx, vector_start, vector_end);
	}
}

} // namespace

RowVersionManager::RowVersionManager(idx_t start) : start(start), has_unserialized_changes(false) {
}

void RowVersionManager::SetStart(idx_t new_start) {
	std::lock_guard<std::mutex> guard(version_lock);
	start = new_start;
	for (idx_t i = 0; i < vector_info.size(); i++) {
		if (vector_info[i]) {
			vector_info[i]->start = new_start + i * DEFAULT_VECTOR_CAPACITY;
		}
	}
}

bool RowVersionManager::HasUnserializedChanges() {
	std::lock_guard<std::mutex> guard(version_lock);
	return has_unserialized_changes;
}

vector<MetaBlockPointer> RowVersionManager::GetStoragePointers() {
	std::lock_guard<std::mutex> guard(version_lock);
	return storage_pointers;
}

optional_ptr<ChunkInfo> RowVersionManager::GetChunkInfo(idx_t vector_idx) {
	if (vector_idx >= vector_info.size()) {
		return nullptr;
	}
	return vector_info[vector_idx].get();
}

void RowVersionManager::FillVectorInfo(idx_t vector_idx) {
	if (vector_info.size() < vector_idx + 1) {
		vector_info.reserve(vector_idx + 1);
		while (vector_info.size() < vector_idx + 1) {
			vector_info.push_back(nullptr);
		}
	}
}

idx_t RowVersionManager::GetSelVector(TransactionData transaction, idx_t vector_idx, SelectionVector &sel_vector,
                                      idx_t max_count) {
	std::lock_guard<std::mutex> guard(version_lock);
	auto info = GetChunkInfo(vector_idx);
	if (!info) {
		return max_count;
	}
	return info->GetSelVector(transaction, sel_vector, max_count);
}

idx_t RowVersionManager::GetCommittedSelVector(transaction_t start_time, transaction_t transaction_id,
                                               idx_t vector_idx, SelectionVector &sel_vector, idx_t max_count) {
	std::lock_guard<std::mutex> guard(version_lock);
	auto info = GetChunkInfo(vector_idx);
	if (!info) {
		return max_count;
	}
	return info->GetCommittedSelVector(start_time, transaction_id, sel_vector, max_count);
}

bool RowVersionManager::Fetch(TransactionData transaction, idx_t row) {
	std::lock_guard<std::mutex> guard(version_lock);
	auto info = GetChunkInfo(row / DEFAULT_VECTOR_CAPACITY);
	if (!info) {
		return true;
	}
	return info->Fetch(transaction, row_t(row % DEFAULT_VECTOR_CAPACITY));
}

void RowVersionManager::AppendVersionInfo(TransactionData transaction, idx_t, idx_t row_group_start,
                                          idx_t row_group_end) {
	std::lock_guard<std::mutex> guard(version_lock);
	has_unserialized_changes = true;
	FillVectorInfo((row_group_end - 1) / DEFAULT_VECTOR_CAPACITY);
	ForEachVectorInRange(row_group_start, row_group_end, [&](idx_t vector_idx, idx_t vector_start, idx_t vector_end) {
		if (vector_start == 0 && vector_end == DEFAULT_VECTOR_CAPACITY) {
			// One append filled the whole vector: one stamp pair is enough.
			auto constant_info = make_uniq<ChunkConstantInfo>(start + vector_idx * DEFAULT_VECTOR_CAPACITY);
			constant_info->insert_id = transaction.transaction_id;
			constant_info->delete_id = NOT_DELETED_ID;
			vector_info[vector_idx] = std::move(constant_info);
			return;
		}
		auto &entry = vector_info[vector_idx];
		if (!entry) {
			entry = make_uniq<ChunkVectorInfo>(start + vector_idx * DEFAULT_VECTOR_CAPACITY);
		} else if (entry->type != ChunkInfoType::VECTOR_INFO) {
			throw InternalException("Error in RowVersionManager::AppendVersionInfo - expected either a "
			                        "ChunkVectorInfo or no version info");
		}
		entry->Cast<ChunkVectorInfo>().Append(vector_start, vector_end, transaction.transaction_id);
	});
}

void RowVersionManager::CommitAppend(transaction_t commit_id, idx_t row_group_start, idx_t count) {
	if (count == 0) {
		return;
	}
	std::lock_guard<std::mutex> guard(version_lock);
	ForEachVectorInRange(
	    row_group_start, row_group_start + count, [&](idx_t vector_idx, idx_t vector_start, idx_t vector_end) {
		    auto info = GetChunkInfo(vector_idx);
		    if (!info) {
			    throw InternalException("RowVersionManager::CommitAppend - no version information for vector %llu",
			                            vector_idx);
		    }
		    info->CommitAppend(commit_id, vector_start, vector_end);
	    });
}

void RowVersionManager::RevertAppend(idx_t start_row) {
	std::lock_guard<std::mutex> guard(version_lock);
	idx_t start_vector_idx = (start_row + (DEFAULT_VECTOR_CAPACITY - 1)) / DEFAULT_VECTOR_CAPACITY;
	for (idx_t vector_idx = start_vector_idx; vector_idx < vector_info.size(); vector_idx++) {
		vector_info[vector_idx].reset();
	}
}

void RowVersionManager::CleanupAppend(transaction_t lowest_active_transaction, idx_t row_group_start, idx_t count) {
	if (count == 0) {
		return;
	}
	std::lock_guard<std::mutex> guard(version_lock);
	idx_t row_group_end = row_group_start + count;
	idx_t start_vector_idx = row_group_start / DEFAULT_VECTOR_CAPACITY;
	idx_t end_vector_idx = (row_group_end - 1) / DEFAULT_VECTOR_CAPACITY;
	for (idx_t vector_idx = start_vector_idx; vector_idx <= end_vector_idx; vector_idx++) {
		// A last vector the range does not fill may still take appends.
		if (vector_idx == end_vector_idx && row_group_end != (end_vector_idx + 1) * DEFAULT_VECTOR_CAPACITY) {
			continue;
		}
		auto info = GetChunkInfo(vector_idx);
		if (!info) {
			continue;
		}
		if (!info->Cleanup(lowest_active_transaction)) {
			continue;
		}
		if (info->HasDeletes()) {
			has_unserialized_changes = true;
		}
		vector_info[vector_idx].reset();
	}
}

ChunkVectorInfo &RowVersionManager::GetVectorInfo(idx_t vector_idx) {
	FillVectorInfo(vector_idx);
	auto &entry = vector_info[vector_idx];
	if (!entry) {
		entry = make_uniq<ChunkVectorInfo>(start + vector_idx * DEFAULT_VECTOR_CAPACITY);
	} else if (entry->type == ChunkInfoType::CONSTANT_INFO) {
		// A delete reaches a vector appended whole: every row gets the constant's insert stamp.
		auto &constant = entry->Cast<ChunkConstantInfo>();
		auto new_info = make_uniq<ChunkVectorInfo>(start + vector_idx * DEFAULT_VECTOR_CAPACITY);
		new_info->insert_id = constant.insert_id;
		for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
			new_info->row_insert_ids[i] = constant.insert_id;
		}
		entry = std::move(new_info);
	} else if (entry->type != ChunkInfoType::VECTOR_INFO) {
		throw InternalException("Failed to cast chunk info to type - query result type mismatch");
	}
	return entry->Cast<ChunkVectorInfo>();
}

idx_t RowVersionManager::DeleteRows(idx_t vector_idx, transaction_t transaction_id, row_t rows[], idx_t count) {
	std::lock_guard<std::mutex> guard(version_lock);
	has_unserialized_changes = true;
	return GetVectorInfo(vector_idx).Delete(transaction_id, rows, count);
}

void RowVersionManager::CommitDelete(idx_t vector_idx, transaction_t commit_id, const DeleteInfo &info) {
	std::lock_guard<std::mutex> guard(version_lock);
	has_unserialized_changes = true;
	GetVectorInfo(vector_idx).CommitDelete(commit_id, info);
}

idx_t RowVersionManager::GetCommittedDeletedCount(idx_t count) {
	std::lock_guard<std::mutex> guard(version_lock);
	idx_t deleted_count = 0;
	for (idx_t i = 0; i < vector_info.size(); i++) {
		if (i * DEFAULT_VECTOR_CAPACITY >= count) {
			break;
		}
		if (!vector_info[i]) {
			continue;
		}
		auto remaining = count - i * DEFAULT_VECTOR_CAPACITY;
		auto max_count = remaining < DEFAULT_VECTOR_CAPACITY ? remaining : DEFAULT_VECTOR_CAPACITY;
		deleted_count += vector_info[i]->GetCommittedDeletedCount(max_count);
	}
	return deleted_count;
}

vector<MetaBlockPointer> RowVersionManager::Checkpoint(MetadataManager &manager) {
	std::lock_guard<std::mutex> guard(version_lock);
	if (!has_unserialized_changes) {
		// Unchanged since written or loaded: the stored copy stays in use.
		manager.ClearModifiedBlocks(storage_pointers);
		return storage_pointers;
	}
	vector<std::pair<idx_t, ChunkInfo *>> to_serialize;
	for (idx_t i = 0; i < vector_info.size(); i++) {
		if (vector_info[i] && vector_info[i]->HasDeletes()) {
			to_serialize.emplace_back(i, vector_info[i].get());
		}
	}
	storage_pointers.clear();
	if (!to_serialize.empty()) {
		MetadataWriter writer(manager, &storage_pointers);
		writer.Write<idx_t>(to_serialize.size());
		for (auto &entry : to_serialize) {
			writer.Write<idx_t>(entry.first);
			entry.second->Write(writer);
		}
		writer.Flush();
	}
	has_unserialized_changes = false;
	return storage_pointers;
}

shared_ptr<RowVersionManager> RowVersionManager::Deserialize(MetaBlockPointer delete_pointer,
                                                             MetadataManager &manager, idx_t start) {
	if (!delete_pointer.IsValid()) {
		return nullptr;
	}
	auto version_info = make_shared_ptr<RowVersionManager>(start);
	MetadataReader source(manager, delete_pointer, &version_info->storage_pointers);
	auto chunk_count = source.Read<idx_t>();
	for (idx_t i = 0; i < chunk_count; i++) {
		auto vector_index = source.Read<idx_t>();
		// Compared as a vector count so that a corrupt index cannot overflow the row number.
		if (vector_index >= MAX_ROW_GROUP_SIZE / DEFAULT_VECTOR_CAPACITY) {
			throw IOException(
			    "In DeserializeDeletes, vector_index %llu is out of range for the max row group size of %llu. "
			    "Corrupted file?",
			    vector_index, MAX_ROW_GROUP_SIZE);
		}
		version_info->FillVectorInfo(vector_index);
		version_info->vector_info[vector_index] = ChunkInfo::Read(source);
	}
	version_info->has_unserialized_changes = false;
	return version_info;
}

} // namespace vellum
