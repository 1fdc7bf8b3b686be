#include "vellum/common/types/column/column_data_collection_iterators.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/value.hpp"

namespace vellum {

ColumnDataRow::ColumnDataRow(DataChunk &chunk_p, idx_t row_index_p, idx_t base_index_p)
    : chunk(chunk_p), row_index(row_index_p), base_index(base_index_p) {}

Value ColumnDataRow::GetValue(idx_t column_index) const {
	return chunk.columns[column_index].GetValue(row_index);
}

idx_t ColumnDataRow::RowIndex() const {
	return base_index + row_index;
}

ColumnDataRowCollection::ColumnDataRowCollection(const ColumnDataCollection &collection) {
	if (collection.Count() == 0) {
		return;
	}
	// Copying scans, so that the rows outlive the scan state and the collection's pins.
	ColumnDataScanState scan_state;
	collection.InitializeScan(scan_state, ColumnDataScanProperties::DISALLOW_ZERO_COPY);
	while (true) {
		auto chunk = make_uniq<DataChunk>();
		collection.InitializeScanChunk(*chunk);
		if (!collection.Scan(scan_state, *chunk)) {
			break;
		}
		chunks.push_back(std::move(chunk));
	}
	rows.reserve(collection.Count());
	idx_t base_row = 0;
	for (auto &chunk : chunks) {
		for (idx_t position = 0; position < chunk->RowCount(); position++) {
			rows.emplace_back(*chunk, position, base_row);
		}
		base_row += chunk->RowCount();
	}
}

ColumnDataRow &ColumnDataRowCollection::operator[](idx_t row) {
	return rows[row];
}

const ColumnDataRow &ColumnDataRowCollection::operator[](idx_t row) const {
	return rows[row];
}

Value ColumnDataRowCollection::GetValue(idx_t column, idx_t row) const {
	return rows[row].GetValue(column);
}

} // namespace vellum
