#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/table/array_column_data.hpp"
#include "vellum/storage/table/column_checkpoint_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/column_data_checkpointer.hpp"
#include "vellum/storage/table/list_column_data.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/standard_column_data.hpp"
#include "vellum/storage/table/struct_column_data.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/storage/table_storage_info.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNullState() {
	throw InternalException("Attempted to dereference unique_ptr that is NULL!");
}

ColumnCheckpointState &Checked(const unique_ptr<ColumnCheckpointState> &state) {
	if (!state) {
		ThrowNullState();
	}
	return *state;
}

//! The values and the NULL mask of a standard column, written by one checkpointer.
class StandardColumnCheckpointState : public ColumnCheckpointState {
public:
	StandardColumnCheckpointState(RowGroup &row_group, ColumnData &column_data,
	                              PartialBlockManager &partial_block_manager)
	    : ColumnCheckpointState(row_group, column_data, partial_block_manager) {
	}

	unique_ptr<ColumnCheckpointState> validity_state;

public:
	unique_ptr<BaseStatistics> GetStatistics() override {
		return std::move(global_stats);
	}

	PersistentColumnData ToPersistentData() override {
		auto data = ColumnCheckpointState::ToPersistentData();
		data.child_columns.push_back(Checked(validity_state).ToPersistentData());
		return data;
	}
};

class ListColumnCheckpointState : public ColumnCheckpointState {
public:
	ListColumnCheckpointState(RowGroup &row_group, ColumnData &column_data, PartialBlockManager &partial_block_manager)
	    : ColumnCheckpointState(row_group, column_data, partial_block_manager) {
	}

	unique_ptr<ColumnCheckpointState> validity_state;
	unique_ptr<ColumnCheckpointState> child_state;

public:
	unique_ptr<BaseStatistics> GetStatistics() override {
		if (!global_stats) {
			ThrowNullState();
		}
		auto stats = global_stats->ToUnique();
		ListStats::SetChildStats(*stats, Checked(child_state).GetStatistics());
		return stats;
	}

	PersistentColumnData ToPersistentData() override {
		auto data = ColumnCheckpointState::ToPersistentData();
		data.child_columns.push_back(Checked(validity_state).ToPersistentData());
		data.child_columns.push_back(Checked(child_state).ToPersistentData());
		return data;
	}
};

class ArrayColumnCheckpointState : public ColumnCheckpointState {
public:
	ArrayColumnCheckpointState(RowGroup &row_group, ColumnData &column_data,
	                           PartialBlockManager &partial_block_manager)
	    : ColumnCheckpointState(row_group, column_data, partial_block_manager) {
		global_stats = ArrayStats::CreateEmpty(column_data.type).ToUnique();
	}

	unique_ptr<ColumnCheckpointState> validity_state;
	unique_ptr<ColumnCheckpointState> child_state;

public:
	unique_ptr<BaseStatistics> GetStatistics() override {
		if (!global_stats) {
			ThrowNullState();
		}
		auto stats = global_stats->ToUnique();
		ArrayStats::SetChildStats(*stats, Checked(child_state).GetStatistics());
		return stats;
	}

	PersistentColumnData ToPersistentData() override {
		PersistentColumnData data(PhysicalType::ARRAY);
		data.child_columns.push_back(Checked(validity_state).ToPersistentData());
		data.child_columns.push_back(Checked(child_state).ToPersistentData());
		return data;
	}
};

class StructColumnCheckpointState : public ColumnCheckpointState {
public:
	StructColumnCheckpointState(RowGroup &row_group, ColumnData &column_data,
	                            PartialBlockManager &partial_block_manager)
	    : ColumnCheckpointState(row_group, column_data, partial_block_manager) {
		global_stats = StructStats::CreateEmpty(column_data.type).ToUnique();
	}

	unique_ptr<ColumnCheckpointState> validity_state;
	vector<unique_ptr<ColumnCheckpointState>> child_states;

public:
	unique_ptr<BaseStatistics> GetStatistics() override {
		if (!global_stats) {
			ThrowNullState();
		}
		for (idx_t i = 0; i < child_states.size(); i++) {
			StructStats::SetChildStats(*global_stats, i, Checked(child_states[i]).GetStatistics());
		}
		return std::move(global_stats);
	}

	PersistentColumnData ToPersistentData() override {
		PersistentColumnData data(PhysicalType::STRUCT);
		data.child_columns.push_back(Checked(validity_state).ToPersistentData());
		for (auto &child_state : child_states) {
			data.child_columns.push_back(Checked(child_state).ToPersistentData());
		}
		return data;
	}
};

bool HasSegments(ColumnData &col_data) {
	auto &tree = col_data.GetSegmentTree();
	auto lock = tree.Lock();
	return !tree.IsEmpty(lock);
}

std::string PathToString(const vector<idx_t> &col_path) {
	std::string result = "[";
	for (idx_t i = 0; i < col_path.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += std::to_string(col_path[i]);
	}
	return result + "]";
}

vector<idx_t> ExtendPath(const vector<idx_t> &col_path, idx_t child) {
	auto result = col_path;
	result.push_back(child);
	return result;
}

} // namespace

// ---- plain column data ----

unique_ptr<ColumnCheckpointState> ColumnData::CreateCheckpointState(RowGroup &row_group,
                                                                    PartialBlockManager &partial_block_manager) {
	return make_uniq<ColumnCheckpointState>(row_group, *this, partial_block_manager);
}

unique_ptr<ColumnCheckpointState> ColumnData::Checkpoint(RowGroup &row_group, ColumnCheckpointInfo &checkpoint_info) {
	auto &partial_block_manager = checkpoint_info.GetPartialBlockManager();
	auto checkpoint_state = CreateCheckpointState(row_group, partial_block_manager);
	checkpoint_state->global_stats = BaseStatistics::CreateEmpty(type).ToUnique();
	if (!HasSegments(*this)) {
		return checkpoint_state;
	}
	vector<reference<ColumnCheckpointState>> states {*checkpoint_state};
	ColumnDataCheckpointer checkpointer(states, GetStorageManager(), row_group, checkpoint_info);
	checkpointer.Checkpoint();
	checkpointer.FinalizeCheckpoint();
	return checkpoint_state;
}

void ColumnData::CheckpointScan(ColumnSegment &segment, ColumnScanState &state, idx_t row_group_start, idx_t count,
                                Vector &scan_vector) {
	if (state.scan_options && state.scan_options->force_fetch_row) {
		for (idx_t i = 0; i < count; i++) {
			ColumnFetchState fetch_state;
			segment.FetchRow(fetch_state, UnsafeNumericCast<row_t>(state.row_index + i), scan_vector, i);
		}
	} else {
		segment.Scan(state, count, scan_vector, 0, static_cast<uint8_t>(ScanVectorType::SCAN_FLAT_VECTOR));
	}
	if (updates) {
		scan_vector.Flatten(count);
		updates->FetchCommittedRange(state.row_index - row_group_start, count, scan_vector);
	}
}

void ColumnData::GetColumnSegmentInfo(idx_t row_group_index, vector<idx_t> col_path,
                                      vector<ColumnSegmentInfo> &result) {
	if (col_path.empty()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", 0, 0);
	}
	auto path_text = PathToString(col_path);
	auto segment = data.GetRootSegment();
	idx_t segment_idx = 0;
	while (segment) {
		ColumnSegmentInfo column_info;
		column_info.row_group_index = row_group_index;
		column_info.column_id = col_path[0];
		column_info.column_path = path_text;
		column_info.segment_idx = segment_idx;
		column_info.segment_type = type.ToString();
		column_info.segment_start = segment->start;
		column_info.segment_count = segment->count;
		auto &function = segment->GetCompressionFunction();
		column_info.compression_type = CompressionTypeToString(function.type);
		{
			std::lock_guard<std::mutex> guard(stats_lock);
			column_info.segment_stats = segment->Stats().statistics.ToString();
		}
		column_info.has_updates = HasUpdates();
		column_info.persistent = segment->GetSegmentType() == ColumnSegmentType::PERSISTENT;
		if (column_info.persistent) {
			column_info.block_id = segment->GetBlockId();
			column_info.block_offset = segment->GetBlockOffset();
		}
		auto segment_state = segment->GetSegmentState();
		if (segment_state) {
			column_info.segment_info = segment_state->GetSegmentInfo();
			column_info.additional_blocks = segment_state->GetAdditionalBlocks();
		}
		if (function.get_segment_info) {
			auto pairs = function.get_segment_info(*segment);
			vector<std::string> parts;
			for (auto &pair : pairs) {
				parts.push_back(StringUtil::Format("%s: %s", pair.first, pair.second));
			}
			column_info.segment_info = StringUtil::Join(parts, ", ");
		}
		result.push_back(std::move(column_info));
		segment_idx++;
		segment = segment->Next();
	}
}

// ---- standard ----

unique_ptr<ColumnCheckpointState> StandardColumnData::CreateCheckpointState(RowGroup &row_group,
                                                                            PartialBlockManager &partial_block_manager) {
	return make_uniq<StandardColumnCheckpointState>(row_group, *this, partial_block_manager);
}

unique_ptr<ColumnCheckpointState> StandardColumnData::Checkpoint(RowGroup &row_group,
                                                                 ColumnCheckpointInfo &checkpoint_info) {
	auto &partial_block_manager = checkpoint_info.GetPartialBlockManager();
	auto base_state = CreateCheckpointState(row_group, partial_block_manager);
	base_state->global_stats = BaseStatistics::CreateEmpty(type).ToUnique();
	auto validity_state_p = validity.CreateCheckpointState(row_group, partial_block_manager);
	validity_state_p->global_stats = BaseStatistics::CreateEmpty(validity.type).ToUnique();
	auto &validity_state = *validity_state_p;
	auto &checkpoint_state = base_state->Cast<StandardColumnCheckpointState>();
	checkpoint_state.validity_state = std::move(validity_state_p);
	if (!HasSegments(*this)) {
		return base_state;
	}
	// One scan writes the values and the NULL mask.
	vector<reference<ColumnCheckpointState>> states {*base_state, validity_state};
	ColumnDataCheckpointer checkpointer(states, GetStorageManager(), row_group, checkpoint_info);
	checkpointer.Checkpoint();
	checkpointer.FinalizeCheckpoint();
	return base_state;
}

void StandardColumnData::CheckpointScan(ColumnSegment &segment, ColumnScanState &state, idx_t row_group_start,
                                        idx_t count, Vector &scan_vector) {
	ColumnData::CheckpointScan(segment, state, row_group_start, count, scan_vector);
	idx_t offset_in_row_group = state.row_index - row_group_start;
	validity.ScanCommittedRange(row_group_start, offset_in_row_group, count, scan_vector);
}

void StandardColumnData::GetColumnSegmentInfo(idx_t row_group_index, vector<idx_t> col_path,
                                              vector<ColumnSegmentInfo> &result) {
	ColumnData::GetColumnSegmentInfo(row_group_index, col_path, result);
	validity.ColumnData::GetColumnSegmentInfo(row_group_index, ExtendPath(col_path, 0), result);
}

// ---- list ----

unique_ptr<ColumnCheckpointState> ListColumnData::CreateCheckpointState(RowGroup &row_group,
                                                                        PartialBlockManager &partial_block_manager) {
	return make_uniq<ListColumnCheckpointState>(row_group, *this, partial_block_manager);
}

unique_ptr<ColumnCheckpointState> ListColumnData::Checkpoint(RowGroup &row_group,
                                                             ColumnCheckpointInfo &checkpoint_info) {
	auto base_state = ColumnData::Checkpoint(row_group, checkpoint_info);
	auto validity_state = validity.Checkpoint(row_group, checkpoint_info);
	auto child_state = child_column->Checkpoint(row_group, checkpoint_info);
	auto &checkpoint_state = base_state->Cast<ListColumnCheckpointState>();
	checkpoint_state.validity_state = std::move(validity_state);
	checkpoint_state.child_state = std::move(child_state);
	return base_state;
}

void ListColumnData::GetColumnSegmentInfo(idx_t row_group_index, vector<idx_t> col_path,
                                          vector<ColumnSegmentInfo> &result) {
	ColumnData::GetColumnSegmentInfo(row_group_index, col_path, result);
	validity.ColumnData::GetColumnSegmentInfo(row_group_index, ExtendPath(col_path, 0), result);
	child_column->GetColumnSegmentInfo(row_group_index, ExtendPath(col_path, 1), result);
}

// ---- array ----

unique_ptr<ColumnCheckpointState> ArrayColumnData::CreateCheckpointState(RowGroup &row_group,
                                                                         PartialBlockManager &partial_block_manager) {
	return make_uniq<ArrayColumnCheckpointState>(row_group, *this, partial_block_manager);
}

unique_ptr<ColumnCheckpointState> ArrayColumnData::Checkpoint(RowGroup &row_group,
                                                              ColumnCheckpointInfo &checkpoint_info) {
	auto &partial_block_manager = checkpoint_info.GetPartialBlockManager();
	auto base_state = CreateCheckpointState(row_group, partial_block_manager);
	auto &checkpoint_state = base_state->Cast<ArrayColumnCheckpointState>();
	checkpoint_state.validity_state = validity.Checkpoint(row_group, checkpoint_info);
	checkpoint_state.child_state = child_column->Checkpoint(row_group, checkpoint_info);
	return base_state;
}

void ArrayColumnData::GetColumnSegmentInfo(idx_t row_group_index, vector<idx_t> col_path,
                                           vector<ColumnSegmentInfo> &result) {
	validity.ColumnData::GetColumnSegmentInfo(row_group_index, ExtendPath(col_path, 0), result);
	child_column->GetColumnSegmentInfo(row_group_index, ExtendPath(col_path, 1), result);
}

// ---- struct ----

unique_ptr<ColumnCheckpointState> StructColumnData::CreateCheckpointState(RowGroup &row_group,
                                                                          PartialBlockManager &partial_block_manager) {
	return make_uniq<StructColumnCheckpointState>(row_group, *this, partial_block_manager);
}

unique_ptr<ColumnCheckpointState> StructColumnData::Checkpoint(RowGroup &row_group,
                                                               ColumnCheckpointInfo &checkpoint_info) {
	auto &partial_block_manager = checkpoint_info.GetPartialBlockManager();
	auto base_state = CreateCheckpointState(row_group, partial_block_manager);
	auto &checkpoint_state = base_state->Cast<StructColumnCheckpointState>();
	checkpoint_state.validity_state = validity.Checkpoint(row_group, checkpoint_info);
	for (auto &sub_column : sub_columns) {
		checkpoint_state.child_states.push_back(sub_column->Checkpoint(row_group, checkpoint_info));
	}
	return base_state;
}

void StructColumnData::GetColumnSegmentInfo(idx_t row_group_index, vector<idx_t> col_path,
                                            vector<ColumnSegmentInfo> &result) {
	validity.ColumnData::GetColumnSegmentInfo(row_group_index, ExtendPath(col_path, 0), result);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		sub_columns[i]->GetColumnSegmentInfo(row_group_index, ExtendPath(col_path, i + 1), result);
	}
}

} // namespace vellum
