#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"

namespace vellum {

class ColumnDataCollection;

//! Shared by the threads that emit the unmatched rows of one materialised side.
struct OuterJoinGlobalScanState {
	optional_ptr<ColumnDataCollection> collection;
	ColumnDataParallelScanState global_scan;
};

//! One thread's part of that scan.
struct OuterJoinLocalScanState {
	SelectionVector match_sel;
	ColumnDataLocalScanState local_scan;
	DataChunk scan_chunk;
};

//! One flag per row of a fixed row range: whether the row found a partner. Setters only ever
//! write true, without locks, so probing threads may share a marker over a materialised side;
//! the flags are read after probing ends. An inactive marker does nothing.
class OuterJoinMarker {
public:
	explicit OuterJoinMarker(bool enabled);

	bool Enabled() const { return enabled; }
	//! Covers `count` rows, all unmatched.
	void Initialize(idx_t count);
	void Reset();
	void SetMatch(idx_t position);
	void SetMatches(const SelectionVector &sel, idx_t count, idx_t base_idx = 0);
	//! For a marker over one left chunk: the unmatched rows with NULL in the other columns.
	void ConstructLeftJoinResult(DataChunk &left, DataChunk &result);
	//! One thread per ten vectors of rows.
	idx_t MaxThreads() const;

	void InitializeScan(ColumnDataCollection &data, OuterJoinGlobalScanState &gstate);
	void InitializeScan(OuterJoinGlobalScanState &gstate, OuterJoinLocalScanState &lstate);
	//! The next unmatched rows of the collection, with NULL in the leading (other side's)
	//! columns; 0 rows when the scan is exhausted.
	void Scan(OuterJoinGlobalScanState &gstate, OuterJoinLocalScanState &lstate, DataChunk &result);

private:
	bool enabled;
	unsafe_unique_array<bool> found_match;
	idx_t count;
};

} // namespace vellum
