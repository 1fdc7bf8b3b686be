#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/checkpoint/table_data_writer.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_group_segment_tree.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table/table_statistics.hpp"
#include "vellum/storage/table_storage_info.hpp"

namespace vellum {

//! The state of one table checkpoint, shared by the work on every row group.
struct CollectionCheckpointState {
	CollectionCheckpointState(RowGroupCollection &collection, TableDataWriter &writer,
	                          vector<SegmentNode<RowGroup>> &segments, TableStatistics &global_stats)
	    : collection(collection), writer(writer), segments(segments), global_stats(global_stats) {
		writers.resize(segments.size());
		write_data.resize(segments.size());
	}

	RowGroupCollection &collection;
	TableDataWriter &writer;
	//! The row groups moved out of the tree; an entry's node is empty once dropped.
	vector<SegmentNode<RowGroup>> &segments;
	vector<unique_ptr<RowGroupWriter>> writers;
	vector<RowGroupWriteData> write_data;
	TableStatistics &global_stats;
};

//! Whether deletes may be vacuumed in this checkpoint, and what has been merged so far.
struct VacuumState {
	bool can_vacuum_deletes = false;
	idx_t row_start = 0;
	idx_t next_vacuum_idx = 0;
	//! Per entry, the rows no committed transaction deleted.
	vector<idx_t> row_group_counts;
};

namespace {

//! The largest number of row groups one merge produces.
constexpr idx_t VACUUM_MAX_TARGETS = 3;
//! Below this many merged rows at the end of the table the end-of-table rule applies.
constexpr idx_t VACUUM_MIN_TAIL_ROWS = DEFAULT_VECTOR_CAPACITY;
//! Scheduling stops merging after this many entries were covered by merges.
constexpr idx_t MAX_VACUUM_TASKS = 100;

} // namespace

void RowGroupCollection::CheckpointRowGroup(CollectionCheckpointState &checkpoint_state, idx_t segment_idx) {
	auto &entry = checkpoint_state.segments[segment_idx];
	if (!entry.node) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto &row_group = *entry.node;
	checkpoint_state.writers[segment_idx] = checkpoint_state.writer.GetRowGroupWriter(row_group);
	checkpoint_state.write_data[segment_idx] = row_group.WriteToDisk(*checkpoint_state.writers[segment_idx]);
}

void RowGroupCollection::InitializeVacuumState(CollectionCheckpointState &checkpoint_state, VacuumState &state,
                                               vector<SegmentNode<RowGroup>> &segments) {
	bool is_full_checkpoint = checkpoint_state.writer.GetCheckpointType() != CheckpointType::CONCURRENT_CHECKPOINT;
	// Row ids of rows that indexes point at must not change.
	state.can_vacuum_deletes = GetTableInfo().GetIndexes().Empty() && is_full_checkpoint;
	if (!state.can_vacuum_deletes) {
		return;
	}
	state.row_group_counts.reserve(segments.size());
	for (auto &entry : segments) {
		auto &row_group = *entry.node;
		auto committed_count = row_group.GetCommittedRowCount();
		if (committed_count == 0) {
			row_group.CommitDrop();
			entry.node.reset();
		}
		state.row_group_counts.push_back(committed_count);
	}
}

bool RowGroupCollection::ScheduleVacuumTasks(CollectionCheckpointState &checkpoint_state, VacuumState &state,
                                             idx_t segment_idx, bool schedule_vacuum) {
	if (!state.can_vacuum_deletes) {
		return false;
	}
	if (segment_idx < state.next_vacuum_idx) {
		// Already covered by a merge.
		return true;
	}
	if (state.row_group_counts[segment_idx] == 0 || !schedule_vacuum) {
		return false;
	}
	auto &segments = checkpoint_state.segments;
	idx_t merge_rows = 0;
	idx_t next_idx = 0;
	idx_t merge_count = 0;
	idx_t target_count = 0;
	bool perform_merge = false;
	// Prefer merging into as few row groups as possible.
	for (target_count = 1; target_count <= VACUUM_MAX_TARGETS; target_count++) {
		auto total_target_size = target_count * row_group_size;
		merge_count = 0;
		merge_rows = 0;
		for (next_idx = segment_idx; next_idx < segments.size(); next_idx++) {
			if (state.row_group_counts[next_idx] == 0) {
				continue;
			}
			if (merge_rows + state.row_group_counts[next_idx] > total_target_size) {
				break;
			}
			merge_rows += state.row_group_counts[next_idx];
			merge_count++;
		}
		if (next_idx == segments.size()) {
			// At the end of the table a merge must be worth it.
			auto first_count = state.row_group_counts[segment_idx];
			auto single = 2 * first_count < row_group_size ? 2 * first_count : row_group_size;
			auto limit = target_count * single;
			if (merge_rows < limit && merge_rows >= VACUUM_MIN_TAIL_ROWS) {
				continue;
			}
		}
		if (target_count < merge_count) {
			perform_merge = true;
			break;
		}
	}
	if (!perform_merge) {
		return false;
	}
	VacuumRowGroups(checkpoint_state, state, segment_idx, merge_count, target_count, merge_rows, state.row_start);
	state.row_start += merge_rows;
	state.next_vacuum_idx = next_idx;
	return true;
}

void RowGroupCollection::VacuumRowGroups(CollectionCheckpointState &checkpoint_state, VacuumState &vacuum_state,
                                         idx_t segment_idx, idx_t merge_count, idx_t target_count,
                                         idx_t merge_rows, idx_t row_start) {
	auto &segments = checkpoint_state.segments;
	vector<unique_ptr<RowGroup>> new_row_groups;
	vector<idx_t> append_counts;
	idx_t row_group_rows = merge_rows;
	idx_t next_start = row_start;
	for (idx_t target_idx = 0; target_idx < target_count; target_idx++) {
		auto current_count = row_group_rows < row_group_size ? row_group_rows : row_group_size;
		auto new_row_group = make_uniq<RowGroup>(*this, next_start, current_count);
		new_row_group->InitializeEmpty(types);
		new_row_groups.push_back(std::move(new_row_group));
		append_counts.push_back(0);
		row_group_rows -= current_count;
		next_start += current_count;
	}

	DataChunk scan_chunk;
	scan_chunk.Initialize(GetAllocator(), types);
	vector<StorageIndex> column_ids;
	for (idx_t c = 0; c < types.size(); c++) {
		column_ids.emplace_back(c);
	}
	TableScanState scan_state;
	scan_state.Initialize(column_ids);
	scan_state.stored_state.Initialize(types);
	scan_state.stored_state.end_row = ~idx_t(0);

	TableAppendState append_state;
	idx_t current_target = 0;
	new_row_groups[current_target]->InitializeAppend(append_state.row_group_state);

	idx_t sources_done = 0;
	for (idx_t entry_idx = segment_idx; entry_idx < segments.size() && sources_done < merge_count; entry_idx++) {
		if (vacuum_state.row_group_counts[entry_idx] == 0) {
			continue;
		}
		auto &source = *segments[entry_idx].node;
		if (source.InitializeScan(scan_state.stored_state)) {
			while (true) {
				scan_chunk.Reset();
				source.ScanCommitted(scan_state.stored_state, scan_chunk,
				                     TableScanType::TABLE_SCAN_LATEST_COMMITTED_ROWS);
				if (scan_chunk.RowCount() == 0) {
					break;
				}
				scan_chunk.Flatten();
				idx_t chunk_offset = 0;
				idx_t remaining = scan_chunk.RowCount();
				while (remaining > 0) {
					auto &target = *new_row_groups[current_target];
					auto space = target.count - append_counts[current_target];
					auto append_count = remaining < space ? remaining : space;
					if (append_count > 0) {
						if (chunk_offset > 0) {
							DataChunk sliced;
							sliced.Initialize(GetAllocator(), types);
							sliced.Reference(scan_chunk);
							sliced.Slice(chunk_offset, remaining);
							target.Append(append_state.row_group_state, sliced, append_count);
						} else {
							target.Append(append_state.row_group_state, scan_chunk, append_count);
						}
						append_counts[current_target] += append_count;
						chunk_offset += append_count;
						remaining -= append_count;
					}
					if (remaining > 0 || append_counts[current_target] == target.count) {
						if (current_target + 1 >= target_count) {
							if (remaining > 0) {
								throw InternalException(
								    "Mismatch in row group count vs verify count in RowGroupCollection::Checkpoint");
							}
							break;
						}
						current_target++;
						new_row_groups[current_target]->InitializeAppend(append_state.row_group_state);
					}
				}
			}
		}
		source.CommitDrop();
		segments[entry_idx].node.reset();
		sources_done++;
	}

	idx_t total_append_count = 0;
	for (idx_t target_idx = 0; target_idx < target_count; target_idx++) {
		auto &entry = segments[segment_idx + target_idx];
		entry.row_start = new_row_groups[target_idx]->start;
		entry.node = std::move(new_row_groups[target_idx]);
		total_append_count += append_counts[target_idx];
	}
	if (total_append_count != merge_rows) {
		throw InternalException("Mismatch in row group count vs verify count in RowGroupCollection::Checkpoint");
	}
	// Merged row groups are always written.
	for (idx_t target_idx = 0; target_idx < target_count; target_idx++) {
		CheckpointRowGroup(checkpoint_state, segment_idx + target_idx);
	}
}

void RowGroupCollection::Checkpoint(TableDataWriter &writer, TableStatistics &global_stats) {
	auto lock = row_groups->Lock();
	auto segments = row_groups->MoveSegments(lock);

	CollectionCheckpointState checkpoint_state(*this, writer, segments, global_stats);
	VacuumState vacuum_state;
	InitializeVacuumState(checkpoint_state, vacuum_state, segments);

	// The row groups are written one after the other on this thread: there is no task executor
	// to spread them over yet.
	idx_t total_vacuum_tasks = 0;
	for (idx_t segment_idx = 0; segment_idx < segments.size(); segment_idx++) {
		auto vacuum_tasks = ScheduleVacuumTasks(checkpoint_state, vacuum_state, segment_idx,
		                                        total_vacuum_tasks < MAX_VACUUM_TASKS);
		if (vacuum_tasks) {
			total_vacuum_tasks++;
			continue;
		}
		auto &entry = segments[segment_idx];
		if (!entry.node) {
			continue;
		}
		auto &row_group = *entry.node;
		row_group.MoveToCollection(*this, vacuum_state.row_start);
		entry.row_start = vacuum_state.row_start;
		if (writer.GetCheckpointType() != CheckpointType::VACUUM_ONLY) {
			CheckpointRowGroup(checkpoint_state, segment_idx);
		}
		vacuum_state.row_start += row_group.count;
	}

	idx_t new_total_rows = 0;
	for (idx_t segment_idx = 0; segment_idx < segments.size(); segment_idx++) {
		auto &entry = segments[segment_idx];
		if (!entry.node) {
			continue;
		}
		auto &row_group = *entry.node;
		if (!checkpoint_state.writers[segment_idx]) {
			// Not rewritten in a vacuum-only checkpoint: kept as it is.
			new_total_rows += row_group.count;
			row_groups->AppendSegment(lock, std::move(entry.node));
			continue;
		}
		auto row_group_writer = std::move(checkpoint_state.writers[segment_idx]);
		auto write_data = std::move(checkpoint_state.write_data[segment_idx]);
		auto pointer = row_group.Checkpoint(std::move(write_data), *row_group_writer, global_stats);
		writer.AddRowGroup(std::move(pointer), std::move(row_group_writer));
		new_total_rows += row_group.count;
		row_groups->AppendSegment(lock, std::move(entry.node));
	}
	total_rows = new_total_rows;
}

vector<ColumnSegmentInfo> RowGroupCollection::GetColumnSegmentInfo() {
	vector<ColumnSegmentInfo> result;
	auto lock = row_groups->Lock();
	for (auto row_group = row_groups->GetRootSegment(lock); row_group;
	     row_group = row_groups->GetNextSegment(lock, row_group)) {
		row_group->GetColumnSegmentInfo(row_group->index, result);
	}
	return result;
}

void RowGroupCollection::CommitDropTable() {
	auto lock = row_groups->Lock();
	for (auto row_group = row_groups->GetRootSegment(lock); row_group;
	     row_group = row_groups->GetNextSegment(lock, row_group)) {
		row_group->CommitDrop();
	}
}

void RowGroupCollection::CommitDropColumn(idx_t column_index) {
	auto lock = row_groups->Lock();
	for (auto row_group = row_groups->GetRootSegment(lock); row_group;
	     row_group = row_groups->GetNextSegment(lock, row_group)) {
		row_group->CommitDropColumn(column_index);
	}
}

} // namespace vellum
