#include "vellum/common/types/row/row_matcher.hpp"

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

void RowMatcher::Initialize(const bool no_match_selection, const TupleDataLayout &layout_p,
                            const Predicates &predicates, vector<idx_t> columns_p) {
	// Join keys and group columns are the layout's leading columns: no list means 0 to n-1.
	if (columns_p.empty()) {
		columns_p.reserve(predicates.size());
		for (idx_t column_index = 0; column_index < predicates.size(); column_index++) {
			columns_p.push_back(column_index);
		}
	}
	layout = &layout_p;
	columns = std::move(columns_p);

	match_functions.reserve(predicates.size());
	for (idx_t i = 0; i < predicates.size(); i++) {
		const auto column_index = columns[i];
		match_functions.push_back(
		    GetMatchFunction(no_match_selection, layout_p.GetTypes()[column_index], predicates[i]));
	}
}

idx_t RowMatcher::Match(DataChunk &probe, const vector<TupleDataVectorFormat> &probe_formats,
                        SelectionVector &selection, idx_t count, Vector &row_locations,
                        SelectionVector *no_match_selection, idx_t &no_match_count) const {
	// No early exit when count reaches 0: every kernel still runs its checks, so a kernel that
	// does not fit its probe column or layout is reported whatever the data, and returns at once.
	for (idx_t i = 0; i < match_functions.size(); i++) {
		const auto column_index = columns[i];
		const auto &function = match_functions[i];
		const auto &row_layout = *layout;
		const auto &probe_format = probe_formats[column_index];
		auto &probe_vector = probe.columns[column_index];
		count = function.function(probe_vector, probe_format, selection, count, row_layout, row_locations, column_index,
		                          function.child_functions, no_match_selection, no_match_count);
	}
	return count;
}

} // namespace vellum
