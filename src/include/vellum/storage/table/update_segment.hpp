#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/string_heap.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/transaction/transaction_data.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class ColumnData;
class DataTable;
class UpdateSegment;
class Vector;

//! One record of an update chain of one vector of 2048 rows: the head record holds the newest
//! value of every updated row, a version record the values its writer's rows had before that
//! writer's first update. Offsets are ascending; values are `type_size` bytes each (one byte,
//! 1 valid / 0 NULL, for a validity column). Version records belong to their writer's undo
//! buffer; head records to the segment.
struct UpdateInfo {
	UpdateInfo(idx_t type_size, DataTable *table, transaction_t version);

	UpdateSegment *segment = nullptr;
	DataTable *table = nullptr;
	idx_t column_index = 0;
	//! The head: TRANSACTION_ID_START - 1. A version record: its writer's transaction id until
	//! commit, then the commit id. Stamped at commit while readers walk the chain.
	std::atomic<transaction_t> version;
	idx_t vector_index = 0;
	uint32_t row_count = 0;
	uint32_t capacity = DEFAULT_VECTOR_CAPACITY;
	//! The next newer record (the head for the newest version record); null in a head record.
	UpdateInfo *prev = nullptr;
	//! The next older version record.
	UpdateInfo *next = nullptr;
	idx_t type_size;

	uint32_t *GetTuples() {
		return tuples.get();
	}
	data_ptr_t GetValues() {
		return values.get();
	}
	template <class T>
	T *GetValues() {
		return reinterpret_cast<T *>(values.get());
	}
	bool HasPrev() const {
		return prev != nullptr;
	}
	bool HasNext() const {
		return next != nullptr;
	}
	//! Bytes a record of a whole vector takes.
	static idx_t GetAllocSize(idx_t type_size);
	idx_t AllocationSize() const {
		return GetAllocSize(type_size);
	}

private:
	unsafe_unique_array<uint32_t> tuples;
	unsafe_unique_array<data_t> values;
};

//! The in-place updates of one column of one row group: per updated vector a head record with
//! the newest values and a chain of version records behind it, newest first. A reader with start
//! time S and transaction id X applies a version record of version V exactly when V > S and
//! V != X, so the oldest update it must not see decides the value it reads.
//!
//! Created by the column on its first update. `lock` is taken shared by readers and exclusively
//! by Update, RollbackUpdate and CleanupUpdate (rollback and cleanup arrive from undo buffers
//! without the column's update mutex).
class UpdateSegment {
public:
	//! NotImplementedException "Unimplemented type for update segment" for nested types.
	explicit UpdateSegment(ColumnData &column_data);
	~UpdateSegment();

	ColumnData &column_data;

public:
	//! Applies count new values to the rows (all in one vector of the column). The base vector
	//! holds the whole vector's stored values and validity. TransactionException "Conflict on
	//! update!" when another transaction holds one of the rows.
	void Update(TransactionData transaction, DataTable &table, idx_t column_index, Vector &update, row_t *ids,
	            idx_t count, Vector &base);
	//! Overwrites a flat vector's stored values with what the transaction must see.
	void FetchUpdates(TransactionData transaction, idx_t vector_index, Vector &result);
	//! Overwrites a flat vector with the newest values.
	void FetchCommitted(idx_t vector_index, Vector &result);
	void FetchCommittedRange(idx_t start_row, idx_t count, Vector &result);
	void FetchRow(TransactionData transaction, idx_t row_id, Vector &result, idx_t result_idx);
	//! Puts the record's old values back into the head and unlinks it.
	void RollbackUpdate(UpdateInfo &info);
	//! Unlinks a record no transaction needs any more.
	void CleanupUpdate(UpdateInfo &info);

	bool HasUpdates() const;
	bool HasUpdates(idx_t vector_index);
	bool HasUncommittedUpdates(idx_t vector_index);
	unique_ptr<BaseStatistics> GetStatistics();
	StringHeap &GetStringHeap() {
		return heap;
	}

private:
	UpdateInfo *GetHead(idx_t vector_index);
	void CleanupUpdateInternal(UpdateInfo &info);

private:
	StorageLock lock;
	vector<unique_ptr<UpdateInfo>> heads;
	std::mutex stats_lock;
	BaseStatistics stats;
	PhysicalType physical_type;
	idx_t type_size;
	StringHeap heap;
};

} // namespace vellum
