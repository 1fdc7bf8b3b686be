#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/vector_cache.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class Allocator;
class ClientContext;
class Value;

//! A horizontal slice of a table: one vector per column, all holding the same number of
//! rows, at most the chunk's capacity (normally DEFAULT_VECTOR_CAPACITY). The unit in which
//! rows travel between operators, into results and collections.
//!
//! The chunk owns its column vectors and, after Initialize, one cache per column from
//! which Reset restores every column to a fresh writable flat vector without allocating.
//! Columns may share buffers with vectors of other chunks. No locks: one thread at a time.
class DataChunk {
public:
	//! No columns, no caches, 0 rows, capacity 2048.
	DataChunk();
	~DataChunk();
	DataChunk(const DataChunk &) = delete;
	DataChunk &operator=(const DataChunk &) = delete;

	//! One vector per column, indexed by column number.
	vector<Vector> columns;

public:
	inline idx_t ColumnCount() const {
		return columns.size();
	}
	inline idx_t RowCount() const {
		return row_count;
	}
	//! Requires: count does not exceed the capacity.
	inline void SetRowCount(idx_t count) {
		D_ASSERT(count <= capacity);
		row_count = count;
	}
	inline void SetRowCount(const DataChunk &other) {
		SetRowCount(other.RowCount());
	}
	inline idx_t GetCapacity() const {
		return capacity;
	}
	inline void SetCapacity(idx_t capacity_p) {
		capacity = capacity_p;
	}
	inline void SetCapacity(const DataChunk &other) {
		SetCapacity(other.capacity);
	}

	//! One column per type; columns whose mask entry is true get storage and a cache from
	//! the allocator, the others no buffer and an empty cache. For a chunk without columns.
	void Initialize(Allocator &allocator, const vector<LogicalType> &types, const vector<bool> &initialize,
	                idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	void Initialize(Allocator &allocator, const vector<LogicalType> &types, idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	//! The same, with the allocator of the client's database.
	void Initialize(ClientContext &context, const vector<LogicalType> &types, const vector<bool> &initialize,
	                idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	void Initialize(ClientContext &context, const vector<LogicalType> &types,
	                idx_t capacity = DEFAULT_VECTOR_CAPACITY);
	//! One column per type, without storage or caches; the columns are meant to reference
	//! other vectors.
	void InitializeEmpty(const vector<LogicalType> &types);

	//! Row count 0, and every column back to its cache's storage (empty caches leave their
	//! columns as they are). Throws InternalException when caches and columns differ in number.
	void Reset();
	//! Removes every column and cache; row count and capacity 0.
	void Destroy();

	//! Each column references the other chunk's column at the same position.
	void Reference(DataChunk &chunk);
	//! Each column references the other chunk's column named by the id at its position.
	void ReferenceColumns(DataChunk &other, const vector<column_t> &column_ids);
	//! Takes over the other chunk's columns and caches; the other chunk is destroyed.
	void Move(DataChunk &chunk);
	//! Copies rows [offset, row count) into the other chunk's columns from row 0.
	void Copy(DataChunk &other, idx_t offset = 0) const;
	//! Copies the rows the selection picks, from offset up to source_count.
	void Copy(DataChunk &other, const SelectionVector &sel, const idx_t source_count, const idx_t offset = 0) const;
	//! Appends the other chunk's rows (or the ones sel picks) behind this chunk's rows,
	//! growing the capacity to a power of two when resize is set.
	void Append(const DataChunk &other, bool resize = false, SelectionVector *sel = nullptr, idx_t count = 0);
	//! Moves all columns of other, with their caches, behind this chunk's columns.
	void Fuse(DataChunk &other);
	//! Moves the columns from split_idx on, with their caches, to other.
	void Split(DataChunk &other, idx_t split_idx);

	//! Slices every column in place by the selection.
	void Slice(const SelectionVector &sel_vector, idx_t count);
	//! Columns col_offset onward become slices of other's columns by the selection.
	void Slice(const DataChunk &other, const SelectionVector &sel, idx_t count, idx_t col_offset = 0);
	//! Keeps rows [offset, offset + count).
	void Slice(idx_t offset, idx_t count);
	//! Makes every column flat for the row count.
	void Flatten();
	//! The unified view of every column for the row count.
	unsafe_unique_array<UnifiedVectorFormat> ToUnifiedFormat();

	//! Hashes every column into result (the first hashed, the others combined).
	void Hash(Vector &result);
	//! The same over the listed columns, in list order.
	void Hash(vector<idx_t> &column_ids, Vector &result);

	//! The value at a row of a column (Vector::GetValue); the column number is index-checked.
	Value GetValue(idx_t column, idx_t row) const;
	//! Writes the value into a row of a column (Vector::SetValue), casting it to the
	//! column's type; the column number is index-checked.
	void SetValue(idx_t column, idx_t row, const Value &value);
	//! Debugging text: a header line, then one line per column with its first RowCount() rows.
	std::string ToString() const;
	//! Prints ToString() on standard error.
	void Print() const;

	vector<LogicalType> GetTypes() const;
	//! Bytes of row storage of all columns for the row count.
	idx_t GetAllocationSize() const;
	//! True when every column is a constant vector (true without columns).
	bool AllConstant() const;
	//! A debug hook that checks nothing.
	void Verify() {
	}

private:
	idx_t row_count;
	idx_t capacity;
	//! The capacity of the last Initialize; Reset restores it.
	idx_t initial_capacity;
	vector<VectorCache> caches;
};

} // namespace vellum
