#include "vellum/storage/table/column_data_checkpointer.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/main/config.hpp"
#include "vellum/storage/table/column_checkpoint_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/scan_state.hpp"

#include <limits>

namespace vellum {

namespace {

[[noreturn]] void ThrowUnsetOptional() {
	throw InternalException("Attempting to dereference an optional pointer that is not set");
}

template <class T>
T &Dereference(optional_ptr<T> pointer) {
	if (!pointer) {
		ThrowUnsetOptional();
	}
	return *pointer;
}

//! The scan target: validity columns are scanned into a boolean vector's mask, list columns
//! as their raw offsets.
LogicalType IntermediateType(ColumnData &col_data) {
	if (col_data.type.id() == LogicalTypeId::VALIDITY) {
		return LogicalType::BOOLEAN;
	}
	if (col_data.type.InternalType() == PhysicalType::LIST) {
		return LogicalType::UBIGINT;
	}
	return col_data.type;
}

} // namespace

// ---- ColumnDataCheckpointData ----

CompressionFunction &ColumnDataCheckpointData::GetCompressionFunction(CompressionType compression_type) {
	auto &db_ref = GetDatabase();
	auto function = DBConfig::GetConfig(db_ref).GetCompressionFunction(compression_type, GetType().InternalType());
	return Dereference(function);
}

const LogicalType &ColumnDataCheckpointData::GetType() const {
	if (!col_data) {
		ThrowUnsetOptional();
	}
	return col_data->type;
}

ColumnData &ColumnDataCheckpointData::GetColumnData() {
	return Dereference(col_data);
}

RowGroup &ColumnDataCheckpointData::GetRowGroup() {
	return Dereference(row_group);
}

ColumnCheckpointState &ColumnDataCheckpointData::GetCheckpointState() {
	return Dereference(checkpoint_state);
}

DatabaseInstance &ColumnDataCheckpointData::GetDatabase() {
	return Dereference(db);
}

StorageManager &ColumnDataCheckpointData::GetStorageManager() {
	return Dereference(storage_manager);
}

// ---- ColumnDataCheckpointer ----

ColumnDataCheckpointer::ColumnDataCheckpointer(vector<reference<ColumnCheckpointState>> &checkpoint_states,
                                               StorageManager &storage_manager, RowGroup &row_group,
                                               ColumnCheckpointInfo &checkpoint_info)
    : checkpoint_states(checkpoint_states), storage_manager(storage_manager), row_group(row_group),
      intermediate(IntermediateType(checkpoint_states[0].get().column_data), true,
                   checkpoint_states[0].get().column_data.type.id() == LogicalTypeId::VALIDITY),
      checkpoint_info(checkpoint_info) {
	auto state_count = checkpoint_states.size();
	has_changes.resize(state_count);
	compression_functions.resize(state_count);
	analyze_states.resize(state_count);
	for (idx_t i = 0; i < state_count; i++) {
		auto &col_data = checkpoint_states[i].get().column_data;
		compression_functions[i] = CompressionFunctionSet::GetCompressionFunctions(col_data.type.InternalType());
	}
}

CompressionType ForceCompression(StorageManager &, vector<optional_ptr<CompressionFunction>> &compression_functions,
                                 CompressionType compression_type) {
	bool found = false;
	for (auto &function : compression_functions) {
		if (!function) {
			ThrowUnsetOptional();
		}
		if (function->type == compression_type) {
			found = true;
			break;
		}
	}
	if (!found) {
		return CompressionType::COMPRESSION_AUTO;
	}
	// The uncompressed method stays as the fallback when the forced one cannot store the column.
	for (auto &function : compression_functions) {
		if (function && function->type != compression_type &&
		    function->type != CompressionType::COMPRESSION_UNCOMPRESSED) {
			function = nullptr;
		}
	}
	return compression_type;
}

void ColumnDataCheckpointer::ScanSegments(const std::function<void(Vector &, idx_t)> &callback) {
	auto &first_state = checkpoint_states[0].get();
	auto &col_data = first_state.column_data;
	vector<ColumnSegment *> segments;
	{
		auto &tree = col_data.GetSegmentTree();
		auto lock = tree.Lock();
		for (auto &node : tree.ReferenceLoadedSegments(lock)) {
			segments.push_back(node.node.get());
		}
	}
	Vector scan_vector(intermediate.GetType(), nullptr);
	for (auto segment : segments) {
		ColumnScanState scan_state;
		scan_state.current = segment;
		scan_state.segment_tree = &col_data.GetSegmentTree();
		segment->InitializeScan(scan_state);
		for (idx_t base_row_index = 0; base_row_index < segment->count; base_row_index += DEFAULT_VECTOR_CAPACITY) {
			scan_vector.Reference(intermediate);
			idx_t remaining = segment->count - base_row_index;
			idx_t count = remaining < DEFAULT_VECTOR_CAPACITY ? remaining : DEFAULT_VECTOR_CAPACITY;
			scan_state.row_index = segment->start + base_row_index;
			scan_state.internal_index = scan_state.row_index;
			col_data.CheckpointScan(*segment, scan_state, row_group.start, count, scan_vector);
			callback(scan_vector, count);
		}
	}
}

void ColumnDataCheckpointer::InitAnalyze() {
	for (idx_t i = 0; i < checkpoint_states.size(); i++) {
		if (!has_changes[i]) {
			continue;
		}
		auto &functions = compression_functions[i];
		auto &states = analyze_states[i];
		auto &col_data = checkpoint_states[i].get().column_data;
		states.resize(functions.size());
		for (idx_t j = 0; j < functions.size(); j++) {
			auto &function = functions[j];
			if (!function || !function->init_analyze) {
				continue;
			}
			states[j] = function->init_analyze(col_data, col_data.type.InternalType());
		}
	}
}

vector<CheckpointAnalyzeResult> ColumnDataCheckpointer::DetectBestCompressionMethod() {
	auto state_count = checkpoint_states.size();
	vector<CompressionType> forced_methods(state_count, CompressionType::COMPRESSION_AUTO);
	auto compression_type = checkpoint_info.GetCompressionType();
	if (compression_type != CompressionType::COMPRESSION_AUTO) {
		for (idx_t i = 0; i < state_count; i++) {
			forced_methods[i] = ForceCompression(storage_manager, compression_functions[i], compression_type);
		}
	}

	InitAnalyze();

	ScanSegments([&](Vector &scan_vector, idx_t count) {
		for (idx_t i = 0; i < state_count; i++) {
			if (!has_changes[i]) {
				continue;
			}
			auto &functions = compression_functions[i];
			auto &states = analyze_states[i];
			for (idx_t j = 0; j < functions.size(); j++) {
				if (!states[j]) {
					continue;
				}
				if (!functions[j]->analyze(*states[j], scan_vector, count)) {
					// This method cannot store the column: later vectors skip it.
					states[j].reset();
					functions[j] = nullptr;
				}
			}
		}
	});

	vector<CheckpointAnalyzeResult> result(state_count);
	for (idx_t i = 0; i < state_count; i++) {
		if (!has_changes[i]) {
			continue;
		}
		auto &functions = compression_functions[i];
		auto &states = analyze_states[i];
		optional_idx chosen;
		idx_t best_score = std::numeric_limits<idx_t>::max();
		for (idx_t j = 0; j < functions.size(); j++) {
			if (!states[j]) {
				continue;
			}
			auto &function = *functions[j];
			bool forced = function.type == forced_methods[i];
			auto score = function.final_analyze(*states[j]);
			if (score == std::numeric_limits<idx_t>::max()) {
				continue;
			}
			if (score < best_score || forced) {
				chosen = j;
				best_score = score;
				if (forced) {
					break;
				}
			}
		}
		if (!chosen.IsValid()) {
			auto &col_data = checkpoint_states[i].get().column_data;
			throw FatalException("No suitable compression/storage method found to store column of type %s",
			                     col_data.type.ToString());
		}
		auto index = chosen.GetIndex();
		result[i] = CheckpointAnalyzeResult(std::move(states[index]), *functions[index]);
	}
	return result;
}

bool ColumnDataCheckpointer::ValidityCoveredByBasedata(vector<CheckpointAnalyzeResult> &result) {
	if (result.size() != 2) {
		return false;
	}
	if (!has_changes[0]) {
		return false;
	}
	auto &base = result[0];
	if (!base.function) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return base.function->validity == CompressionValidity::NO_VALIDITY_REQUIRED;
}

void ColumnDataCheckpointer::DropSegments() {
	for (idx_t i = 0; i < checkpoint_states.size(); i++) {
		if (!has_changes[i]) {
			continue;
		}
		auto &col_data = checkpoint_states[i].get().column_data;
		auto &tree = col_data.GetSegmentTree();
		auto lock = tree.Lock();
		for (auto &node : tree.ReferenceLoadedSegments(lock)) {
			node.node->CommitDropSegment();
		}
	}
}

void ColumnDataCheckpointer::WriteToDisk() {
	DropSegments();

	auto analyze_result = DetectBestCompressionMethod();
	if (ValidityCoveredByBasedata(analyze_result)) {
		auto &validity_data = checkpoint_states[1].get().column_data;
		auto empty = DBConfig::GetConfig(validity_data.GetDatabase())
		                 .GetCompressionFunction(CompressionType::COMPRESSION_EMPTY, PhysicalType::BIT);
		analyze_result[1].function = &Dereference(empty);
	}

	vector<unique_ptr<ColumnDataCheckpointData>> checkpoint_data(checkpoint_states.size());
	vector<unique_ptr<CompressionState>> compression_states(checkpoint_states.size());
	for (idx_t i = 0; i < checkpoint_states.size(); i++) {
		if (!has_changes[i]) {
			continue;
		}
		auto &function = Dereference(analyze_result[i].function);
		auto &state = checkpoint_states[i].get();
		auto &col_data = state.column_data;
		checkpoint_data[i] = make_uniq<ColumnDataCheckpointData>(state, col_data, col_data.GetDatabase(), row_group,
		                                                         checkpoint_info, storage_manager);
		compression_states[i] = function.init_compression(*checkpoint_data[i], std::move(analyze_result[i].analyze_state));
	}

	ScanSegments([&](Vector &scan_vector, idx_t count) {
		for (idx_t i = 0; i < checkpoint_states.size(); i++) {
			if (!has_changes[i]) {
				continue;
			}
			analyze_result[i].function->compress(*compression_states[i], scan_vector, count);
		}
	});

	for (idx_t i = 0; i < checkpoint_states.size(); i++) {
		if (!has_changes[i]) {
			continue;
		}
		analyze_result[i].function->compress_finalize(*compression_states[i]);
	}
}

bool ColumnDataCheckpointer::HasChanges(ColumnData &col_data) {
	return col_data.HasAnyChanges();
}

void ColumnDataCheckpointer::Checkpoint() {
	bool any_changes = false;
	for (idx_t i = 0; i < checkpoint_states.size(); i++) {
		has_changes[i] = HasChanges(checkpoint_states[i].get().column_data);
		any_changes = any_changes || has_changes[i];
	}
	if (any_changes) {
		WriteToDisk();
	}
}

void ColumnDataCheckpointer::WritePersistentSegments(ColumnCheckpointState &state) {
	auto &col_data = state.column_data;
	auto nodes = col_data.GetSegmentTree().MoveSegments();
	idx_t current_row = row_group.start;
	for (idx_t i = 0; i < nodes.size(); i++) {
		auto &segment = *nodes[i].node;
		if (segment.start != current_row) {
			// Describe the column by its outermost ancestor, which the user knows.
			optional_ptr<ColumnData> root = &col_data;
			while (root->parent) {
				root = root->parent;
			}
			std::string segments_text;
			for (auto &node : nodes) {
				segments_text += StringUtil::Format("\nStart %d, count %d", node.node->start, node.node->count.load());
			}
			auto &table_info = col_data.GetTableInfo();
			throw InternalException(
			    "Failure in RowGroup::Checkpoint - column data pointer is unaligned with row group start\nRow group "
			    "start: %d\nRow group count %d\nCurrent row: %d\nSegment start: %d\nColumn index: %d\nColumn type: "
			    "%s\nRoot type: %s\nTable: %s.%s\nAll segments:%s",
			    row_group.start, row_group.count.load(), current_row, segment.start, root->column_index,
			    col_data.type.ToString(), root->type.ToString(), table_info.GetSchemaName(), table_info.GetTableName(),
			    segments_text);
		}
		current_row += segment.count;
		auto pointer = segment.GetDataPointer();
		state.global_stats->Merge(segment.Stats().statistics);
		state.new_tree.AppendSegment(std::move(nodes[i].node));
		state.data_pointers.push_back(std::move(pointer));
	}
}

void ColumnDataCheckpointer::FinalizeCheckpoint() {
	for (idx_t i = 0; i < checkpoint_states.size(); i++) {
		auto &state = checkpoint_states[i].get();
		auto &col_data = state.column_data;
		if (has_changes[i]) {
			// The old segments were dropped when the new ones were written.
			auto old_segments = col_data.GetSegmentTree().MoveSegments();
			old_segments.clear();
		} else {
			WritePersistentSegments(state);
		}
		col_data.ResetCompressionFunction();
		auto new_segments = state.new_tree.MoveSegments();
		auto &tree = col_data.GetSegmentTree();
		auto lock = tree.Lock();
		for (auto &node : new_segments) {
			col_data.AppendSegment(lock, std::move(node.node));
		}
		col_data.ClearUpdates();
	}
}

} // namespace vellum
