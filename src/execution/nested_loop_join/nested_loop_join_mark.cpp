#include "vellum/execution/nested_loop_join.hpp"

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"

namespace vellum {

void NestedLoopJoinMark::Perform(DataChunk &left_conditions, ColumnDataCollection &right_conditions,
                                 bool found_match[], const vector<JoinCondition> &conditions) {
	// A left row is found only when one right row satisfies every condition at once, so the
	// pair loop does the work; testing each condition against any right row would accept rows
	// whose conditions hold for different right rows.
	SelectionVector left_sel(DEFAULT_VECTOR_CAPACITY);
	SelectionVector right_sel(DEFAULT_VECTOR_CAPACITY);
	ColumnDataScanState scan_state;
	right_conditions.InitializeScan(scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	DataChunk right_chunk;
	right_conditions.InitializeScanChunk(right_chunk);
	while (right_conditions.Scan(scan_state, right_chunk)) {
		idx_t left_position = 0;
		idx_t right_position = 0;
		while (right_position < right_chunk.RowCount()) {
			auto match_count = NestedLoopJoinInner::Perform(left_position, right_position, left_conditions,
			                                                right_chunk, left_sel, right_sel, conditions);
			for (idx_t i = 0; i < match_count; i++) {
				found_match[left_sel.GetIndex(i)] = true;
			}
			if (left_conditions.RowCount() == 0) {
				break;
			}
		}
	}
}

} // namespace vellum
