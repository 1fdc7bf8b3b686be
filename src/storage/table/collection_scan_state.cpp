#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"

namespace vellum {

// The row group walk of one collection scan: the loops that move a CollectionScanState from
// row group to row group until a chunk has rows.

bool CollectionScanState::Scan(TransactionData transaction, DataChunk &result) {
	while (row_group) {
		row_group->Scan(transaction, *this, result);
		if (result.RowCount() > 0) {
			return true;
		}
		if (end_row <= row_group->start + row_group->count) {
			row_group = nullptr;
			return false;
		}
		auto next = tree->GetNextSegment(row_group);
		while (next) {
			if (next->start >= end_row) {
				next = nullptr;
				break;
			}
			if (next->InitializeScan(*this)) {
				break;
			}
			next = tree->GetNextSegment(next);
		}
		row_group = next;
	}
	return false;
}

bool CollectionScanState::ScanCommitted(DataChunk &result, TableScanType type) {
	while (row_group) {
		row_group->ScanCommitted(*this, result, type);
		if (result.RowCount() > 0) {
			return true;
		}
		auto next = tree->GetNextSegment(row_group);
		row_group = next;
		if (row_group) {
			// A row group that declines is read as empty: its vector index and end leave nothing.
			row_group->InitializeScan(*this);
		}
	}
	return false;
}

} // namespace vellum
