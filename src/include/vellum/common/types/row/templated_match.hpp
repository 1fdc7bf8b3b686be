#pragma once

// The match kernels of fixed-size values, intervals and strings: one template instantiated per
// value type, comparison and failure-collecting variant. Heavy: include only where the kernels
// are chosen (the row matcher's dispatch) or measured.

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/row/row_matcher.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"

#include <cstring>

namespace vellum {

//! Applies a plain comparison with SQL's NULL rule: a NULL on either side never matches.
template <class OP>
struct MatchComparison {
	template <class T>
	static inline bool Operation(const T &probe, const T &row, bool probe_null, bool row_null) {
		if (probe_null || row_null) {
			return false;
		}
		return OP::Operation(probe, row);
	}
};

//! The DISTINCT FROM forms decide NULLs themselves.
template <>
struct MatchComparison<DistinctFrom> {
	template <class T>
	static inline bool Operation(const T &probe, const T &row, bool probe_null, bool row_null) {
		return DistinctFrom::Operation(probe, row, probe_null, row_null);
	}
};

template <>
struct MatchComparison<NotDistinctFrom> {
	template <class T>
	static inline bool Operation(const T &probe, const T &row, bool probe_null, bool row_null) {
		return NotDistinctFrom::Operation(probe, row, probe_null, row_null);
	}
};

//! One loop variant. A flag set means that side has no NULLs: its validity is never read, so
//! the loop carries no test for an absent mask or a layout without validity bytes.
template <bool NO_MATCH_SEL, class T, class OP, bool PROBE_ALL_VALID, bool ROW_ALL_VALID>
idx_t TemplatedMatchLoop(const TupleDataVectorFormat &probe_format, SelectionVector &selection, const idx_t count,
                         const TupleDataLayout &layout, Vector &row_locations, const idx_t column_index,
                         SelectionVector *no_match_selection, idx_t &no_match_count) {
	const auto &probe = probe_format.unified;
	// Checked before anything is read or written, also for an empty selection: a failure here
	// is a kernel chosen for the wrong column, not something to skip.
	const auto probe_data = UnifiedVectorFormat::GetData<T>(probe);
	const auto rows = ConstantVector::GetData<data_ptr_t>(row_locations);
	const auto column_offset = layout.GetOffsets()[column_index];
	if (count == 0) {
		return 0;
	}

	const auto probe_sel = probe.sel->GetData();
	const auto probe_validity = probe.validity.GetData();
	const auto validity_byte = column_index / 8;
	const auto validity_bit = static_cast<uint8_t>(1U << (column_index % 8));
	const auto sel = selection.GetData();
	sel_t *no_match_sel = nullptr;
	if (NO_MATCH_SEL) {
		no_match_sel = no_match_selection->GetData();
	}

	idx_t match_count = 0;
	for (idx_t i = 0; i < count; i++) {
		const auto idx = sel[i];
		const auto probe_position = probe_sel ? probe_sel[idx] : idx;
		const auto row = rows[idx];

		bool probe_null = false;
		if (!PROBE_ALL_VALID) {
			probe_null = !((probe_validity[probe_position / 64] >> (probe_position % 64)) & 1);
		}
		bool row_null = false;
		if (!ROW_ALL_VALID) {
			row_null = !(row[validity_byte] & validity_bit);
		}
		// Stored values are packed without alignment.
		T row_value;
		memcpy(&row_value, row + column_offset, sizeof(T));

		if (MatchComparison<OP>::Operation(probe_data[probe_position], row_value, probe_null, row_null)) {
			sel[match_count++] = idx;
		} else if (NO_MATCH_SEL) {
			no_match_sel[no_match_count++] = idx;
		}
	}
	return match_count;
}

//! The kernel of values of type T under comparison OP (probe left, stored right); see
//! match_function_t. Chooses the loop variant once per call.
template <bool NO_MATCH_SEL, class T, class OP>
idx_t TemplatedMatch(Vector &, const TupleDataVectorFormat &probe_format, SelectionVector &selection, const idx_t count,
                     const TupleDataLayout &layout, Vector &row_locations, const idx_t column_index,
                     const vector<MatchFunction> &, SelectionVector *no_match_selection, idx_t &no_match_count) {
	const bool probe_all_valid = probe_format.unified.validity.AllValid();
	if (probe_all_valid) {
		if (layout.AllValid()) {
			return TemplatedMatchLoop<NO_MATCH_SEL, T, OP, true, true>(probe_format, selection, count, layout,
			                                                           row_locations, column_index, no_match_selection,
			                                                           no_match_count);
		}
		return TemplatedMatchLoop<NO_MATCH_SEL, T, OP, true, false>(
		    probe_format, selection, count, layout, row_locations, column_index, no_match_selection, no_match_count);
	}
	if (layout.AllValid()) {
		return TemplatedMatchLoop<NO_MATCH_SEL, T, OP, false, true>(
		    probe_format, selection, count, layout, row_locations, column_index, no_match_selection, no_match_count);
	}
	return TemplatedMatchLoop<NO_MATCH_SEL, T, OP, false, false>(probe_format, selection, count, layout, row_locations,
	                                                             column_index, no_match_selection, no_match_count);
}

} // namespace vellum
