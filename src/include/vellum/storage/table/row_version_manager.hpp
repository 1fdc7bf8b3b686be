#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/chunk_info.hpp"

#include <mutex>

namespace vellum {

class MetadataManager;
class ChunkVectorInfo;
struct DeleteInfo;

//! The version information of one row group: one optional ChunkInfo per vector of 2048 rows,
//! deciding which rows each transaction sees, which rows a checkpoint keeps and which
//! deletions are stored.
//!
//! Shared by the row groups that describe the same rows (an altered table's new row groups
//! take over the old ones'); undo records refer to it without owning it. Every operation
//! takes `version_lock`; readers and writers of one row group serialise on it.
class RowVersionManager {
public:
	explicit RowVersionManager(idx_t start);

	idx_t GetStart() {
		return start;
	}
	//! Renumbers the manager and its entries from a new first row.
	void SetStart(idx_t start);
	bool HasUnserializedChanges();
	vector<MetaBlockPointer> GetStoragePointers();

	//! Rows of the vector visible to the transaction (see ChunkInfo::GetSelVector); max_count
	//! when the vector has no information.
	idx_t GetSelVector(TransactionData transaction, idx_t vector_idx, SelectionVector &sel_vector, idx_t max_count);
	idx_t GetCommittedSelVector(transaction_t start_time, transaction_t transaction_id, idx_t vector_idx,
	                            SelectionVector &sel_vector, idx_t max_count);
	//! Whether the row (offset in the row group) is visible to the transaction.
	bool Fetch(TransactionData transaction, idx_t row);

	//! Stamps rows [row_group_start, row_group_end) (offsets in the row group) with the
	//! appending transaction's id.
	void AppendVersionInfo(TransactionData transaction, idx_t count, idx_t row_group_start, idx_t row_group_end);
	void CommitAppend(transaction_t commit_id, idx_t row_group_start, idx_t count);
	//! Forgets the information of every vector from the one that holds `start_row` on.
	void RevertAppend(idx_t start_row);
	//! Drops the information of fully covered vectors that no running transaction needs.
	void CleanupAppend(transaction_t lowest_active_transaction, idx_t row_group_start, idx_t count);

	//! Marks rows of one vector deleted; returns how many it newly marked. TransactionException
	//! "Conflict on tuple deletion!" when another transaction deleted one of them.
	idx_t DeleteRows(idx_t vector_idx, transaction_t transaction_id, row_t rows[], idx_t count);
	void CommitDelete(idx_t vector_idx, transaction_t commit_id, const DeleteInfo &info);
	idx_t GetCommittedDeletedCount(idx_t count);

	//! Writes the deletions (unless nothing changed since the last write) and returns the
	//! metadata blocks that hold them; empty when nothing is deleted.
	vector<MetaBlockPointer> Checkpoint(MetadataManager &manager);
	//! Reads stored deletions; null for an invalid pointer.
	static shared_ptr<RowVersionManager> Deserialize(MetaBlockPointer delete_pointer, MetadataManager &manager,
	                                                 idx_t start);

	//! The entry of a vector or null. Requires: version_lock is held.
	optional_ptr<ChunkInfo> GetChunkInfo(idx_t vector_idx);
	//! Grows the entry list to cover the vector. Requires: version_lock is held.
	void FillVectorInfo(idx_t vector_idx);

private:
	//! The vector's per-row information, creating it or converting a constant entry.
	//! Requires: version_lock is held.
	ChunkVectorInfo &GetVectorInfo(idx_t vector_idx);

private:
	std::mutex version_lock;
	idx_t start;
	vector<unique_ptr<ChunkInfo>> vector_info;
	bool has_unserialized_changes;
	vector<MetaBlockPointer> storage_pointers;
};

} // namespace vellum
