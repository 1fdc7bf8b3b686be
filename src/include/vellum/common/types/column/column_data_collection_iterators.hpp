#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class ColumnDataCollection;
class Value;

//! One row of a collection: a position within a chunk that holds it.
class ColumnDataRow {
public:
	ColumnDataRow(DataChunk &chunk, idx_t row_index, idx_t base_index);

	DataChunk &chunk;
	//! The position of the row within `chunk`.
	idx_t row_index;
	//! The row number of the chunk's first row within the collection.
	idx_t base_index;

	//! The value in column `column_index`. Throws InternalException for a column beyond the
	//! chunk's columns.
	Value GetValue(idx_t column_index) const;
	//! The row number within the collection.
	idx_t RowIndex() const;
};

//! Every row of a collection, addressable by its row number. Holds copies of all chunks of
//! the collection, so its rows stay valid whatever happens to the collection later.
class ColumnDataRowCollection {
public:
	explicit ColumnDataRowCollection(const ColumnDataCollection &collection);

	//! Throws InternalException for a row number beyond the rows.
	ColumnDataRow &operator[](idx_t row);
	const ColumnDataRow &operator[](idx_t row) const;
	Value GetValue(idx_t column, idx_t row) const;

	vector<ColumnDataRow> rows;
	vector<unique_ptr<DataChunk>> chunks;
};

} // namespace vellum
