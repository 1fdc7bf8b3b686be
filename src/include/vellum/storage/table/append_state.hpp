#pragma once

#include "vellum/common/types/vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/table/table_statistics.hpp"
#include "vellum/transaction/transaction_data.hpp"

#include <mutex>

namespace vellum {

class ColumnSegment;
class StorageLockKey;
class RowGroup;
struct CompressionAppendState;
struct TableAppendState;

//! The append position inside one column of a row group, with one child state per child column
//! (the validity child first).
struct ColumnAppendState {
	ColumnAppendState();
	~ColumnAppendState();
	ColumnAppendState(ColumnAppendState &&other) noexcept;
	ColumnAppendState &operator=(ColumnAppendState &&other) noexcept;

	//! The transient segment appended to.
	ColumnSegment *current = nullptr;
	vector<ColumnAppendState> child_appends;
	unique_ptr<StorageLockKey> lock;
	unique_ptr<CompressionAppendState> append_state;
};

//! The append position inside the row group being filled.
struct RowGroupAppendState {
	explicit RowGroupAppendState(TableAppendState &parent) : parent(parent) {
	}

	TableAppendState &parent;
	RowGroup *row_group = nullptr;
	unsafe_unique_array<ColumnAppendState> states;
	//! Rows of the row group before this append's next row.
	idx_t offset_in_row_group = 0;
};

//! One append into a table: the rows written, the statistics they add, and the table's append
//! lock while it is held.
struct TableAppendState {
	TableAppendState();
	~TableAppendState();

	RowGroupAppendState row_group_state;
	std::unique_lock<std::mutex> append_lock;
	//! The first row of this append and the next row to write.
	idx_t first_row = 0;
	idx_t next_row = 0;
	idx_t appended_count = 0;
	RowGroup *first_row_group = nullptr;
	TransactionData transaction;
	//! Statistics gathered by this append.
	TableStatistics stats;
	//! Scratch space of the table's append code (UBIGINT, 2048 rows).
	Vector scratch_vector;
};

} // namespace vellum
