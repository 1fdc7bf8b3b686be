#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/column_segment.hpp"

namespace vellum {

void ColumnData::InitializeAppend(ColumnAppendState &state) {
	auto lock = data.Lock();
	if (data.IsEmpty(lock)) {
		AppendTransientSegment(lock, start);
	}
	auto segment = data.GetLastSegment(lock);
	if (segment->GetSegmentType() == ColumnSegmentType::PERSISTENT ||
	    !segment->GetCompressionFunction().init_append) {
		// Stored segments are read-only: new rows go into a new transient segment behind them.
		auto total_rows = segment->start + segment->count;
		AppendTransientSegment(lock, total_rows);
		state.current = data.GetLastSegment(lock);
	} else {
		state.current = segment;
	}
	state.current->InitializeAppend(state);
}

void ColumnData::Append(ColumnAppendState &state, Vector &vector, idx_t append_count) {
	if (parent || !stats) {
		throw InternalException("ColumnData::Append called on a column with a parent or without stats");
	}
	std::lock_guard<std::mutex> guard(stats_lock);
	Append(stats->statistics, state, vector, append_count);
}

void ColumnData::Append(BaseStatistics &append_stats, ColumnAppendState &state, Vector &vector, idx_t append_count) {
	UnifiedVectorFormat vdata;
	vector.ToUnifiedFormat(append_count, vdata);
	AppendData(append_stats, state, vdata, append_count);
}

void ColumnData::AppendData(BaseStatistics &append_stats, ColumnAppendState &state, UnifiedVectorFormat &vdata,
                            idx_t append_count) {
	idx_t offset = 0;
	while (true) {
		idx_t copied = state.current->Append(state, vdata, offset, append_count);
		count += copied;
		append_stats.Merge(state.current->Stats().statistics);
		if (copied == append_count) {
			break;
		}
		// The segment is full: continue in a new transient segment at the next row.
		{
			auto lock = data.Lock();
			AppendTransientSegment(lock, state.current->start + state.current->count);
			state.current = data.GetLastSegment(lock);
			state.current->InitializeAppend(state);
		}
		offset += copied;
		append_count -= copied;
	}
}

void ColumnData::RevertAppend(row_t start_row_p) {
	auto start_row = NumericCast<idx_t>(start_row_p);
	auto lock = data.Lock();
	auto last_segment = data.GetLastSegment(lock);
	if (!last_segment || start_row >= last_segment->start + last_segment->count) {
		// Nothing was appended from there on.
		return;
	}
	auto segment_index = data.GetSegmentIndex(lock, start_row);
	auto segment = data.GetSegmentByIndex(lock, int64_t(segment_index));
	if (segment->start == start_row) {
		data.EraseSegments(lock, segment_index);
	} else {
		data.EraseSegments(lock, segment_index + 1);
		segment->next = nullptr;
		segment->RevertAppend(start_row);
	}
	count = start_row - start;
}

} // namespace vellum
