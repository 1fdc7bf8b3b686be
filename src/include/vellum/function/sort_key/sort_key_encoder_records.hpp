#pragma once

// The working records of one sort-key encoding call, shared by the lengths pass and the
// construction pass. Included only by the encoder's sources.

#include "vellum/common/types/vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/function/create_sort_key.hpp"

namespace vellum {

//! The encoder's view of one input vector and, below it, of its child vectors. Built once per
//! call; the unified formats are taken here so that the passes never take them per row.
//! A STRUCT or ARRAY vector that is neither flat nor constant is flattened into a vector of
//! its own first: its children are addressed with the parent's own row numbers.
struct SortKeyVectorData {
	//! Requires: the input outlives the record. With row_count 0 only the types are recorded
	//! and the vector's data is not touched.
	SortKeyVectorData(Vector &input, idx_t row_count, OrderModifiers modifiers);

	//! The vector read: the input, or its flattened copy.
	Vector *input;
	idx_t row_count;
	UnifiedVectorFormat format;
	PhysicalType physical_type;
	//! STRUCT: one per field; ARRAY and LIST: one over the elements.
	vector<unique_ptr<SortKeyVectorData>> children;
	data_t null_marker;
	data_t valid_marker;

private:
	unique_ptr<Vector> flattened;
};

//! A range of rows of a record's vector. Without a target row, row r writes into key r; with
//! one, every row writes into that key (list and array elements all belong to one key).
struct SortKeyChunk {
	SortKeyChunk(idx_t begin, idx_t end) : begin(begin), end(end), target_row(0), has_target_row(false) {}
	SortKeyChunk(idx_t begin, idx_t end, idx_t target_row)
	    : begin(begin), end(end), target_row(target_row), has_target_row(true) {}

	inline idx_t GetResultIndex(idx_t row) const { return has_target_row ? target_row : row; }

	idx_t begin;
	idx_t end;
	idx_t target_row;
	bool has_target_row;
};

//! The key lengths of one call: bytes that every key has, and bytes per key row.
struct SortKeyLengthInfo {
	explicit SortKeyLengthInfo(idx_t row_count);

	idx_t constant_length;
	unsafe_unique_array<idx_t> row_lengths;
};

//! What the construction pass of one key column writes through. Nested levels share their
//! column's info, so inversion is decided by the top-level column alone.
struct SortKeyConstructInfo {
	SortKeyConstructInfo(OrderModifiers modifiers, idx_t *offsets, data_ptr_t *result_data)
	    : modifiers(modifiers), offsets(offsets), result_data(result_data),
	      invert_bytes(modifiers.direction == OrderType::DESCENDING) {}

	OrderModifiers modifiers;
	//! Per key row, the bytes written so far.
	idx_t *offsets;
	//! Per key row, its first byte.
	data_ptr_t *result_data;
	bool invert_bytes;
};

//! The lengths pass: adds each row's encoded length to its key's entry of row_lengths.
void GetSortKeyLengthRecursive(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyLengthInfo &info);
//! The construction pass: writes each row's encoding at its key's offset and advances it.
void ConstructSortKeyRecursive(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyConstructInfo &info);

} // namespace vellum
