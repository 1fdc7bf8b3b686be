#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/compression/compression_function.hpp"

#include <functional>

namespace vellum {

class ColumnCheckpointState;
class ColumnData;
class DatabaseInstance;
class RowGroup;
class StorageManager;
struct ColumnCheckpointInfo;

//! What a compression method's writer may reach of the column it writes. Every getter raises
//! an internal error when its reference is unset.
class ColumnDataCheckpointData {
public:
	ColumnDataCheckpointData() {
	}
	ColumnDataCheckpointData(ColumnCheckpointState &checkpoint_state, ColumnData &col_data, DatabaseInstance &db,
	                         RowGroup &row_group, ColumnCheckpointInfo &checkpoint_info,
	                         StorageManager &storage_manager)
	    : checkpoint_state(&checkpoint_state), col_data(&col_data), db(&db), row_group(&row_group),
	      checkpoint_info(&checkpoint_info), storage_manager(&storage_manager) {
	}

public:
	//! The method registered for (type, the column's physical type).
	CompressionFunction &GetCompressionFunction(CompressionType type);
	const LogicalType &GetType() const;
	ColumnData &GetColumnData();
	RowGroup &GetRowGroup();
	ColumnCheckpointState &GetCheckpointState();
	DatabaseInstance &GetDatabase();
	StorageManager &GetStorageManager();

private:
	optional_ptr<ColumnCheckpointState> checkpoint_state;
	optional_ptr<ColumnData> col_data;
	optional_ptr<DatabaseInstance> db;
	optional_ptr<RowGroup> row_group;
	optional_ptr<ColumnCheckpointInfo> checkpoint_info;
	optional_ptr<StorageManager> storage_manager;
};

//! The method chosen for one checkpoint state, with the analysis state it continues from.
struct CheckpointAnalyzeResult {
	CheckpointAnalyzeResult() {
	}
	CheckpointAnalyzeResult(unique_ptr<AnalyzeState> &&analyze_state, CompressionFunction &function)
	    : analyze_state(std::move(analyze_state)), function(&function) {
	}

	unique_ptr<AnalyzeState> analyze_state;
	optional_ptr<CompressionFunction> function;
};

//! Writes the segments of one column of one row group (or of a column and its validity, which
//! share one scan). Unchanged columns keep their stored segments; changed ones are analysed by
//! every candidate method, written with the best one, and their segments replaced.
//! Calling order: construct, Checkpoint(), FinalizeCheckpoint().
class ColumnDataCheckpointer {
public:
	ColumnDataCheckpointer(vector<reference<ColumnCheckpointState>> &checkpoint_states,
	                       StorageManager &storage_manager, RowGroup &row_group, ColumnCheckpointInfo &checkpoint_info);

public:
	void Checkpoint();
	void FinalizeCheckpoint();

private:
	void ScanSegments(const std::function<void(Vector &, idx_t)> &callback);
	vector<CheckpointAnalyzeResult> DetectBestCompressionMethod();
	void WriteToDisk();
	bool HasChanges(ColumnData &col_data);
	void WritePersistentSegments(ColumnCheckpointState &state);
	void InitAnalyze();
	void DropSegments();
	bool ValidityCoveredByBasedata(vector<CheckpointAnalyzeResult> &result);

private:
	vector<reference<ColumnCheckpointState>> &checkpoint_states;
	StorageManager &storage_manager;
	RowGroup &row_group;
	Vector intermediate;
	ColumnCheckpointInfo &checkpoint_info;

	vector<bool> has_changes;
	//! Per state, the candidate methods (an entry is cleared when its analysis fails).
	vector<vector<optional_ptr<CompressionFunction>>> compression_functions;
	//! Per state, one analysis state per candidate.
	vector<vector<unique_ptr<AnalyzeState>>> analyze_states;
};

//! Keeps only the forced method (and the uncompressed fallback) among the candidates when it
//! is one of them and returns it; otherwise changes nothing and returns COMPRESSION_AUTO.
CompressionType ForceCompression(StorageManager &storage_manager,
                                 vector<optional_ptr<CompressionFunction>> &compression_functions,
                                 CompressionType compression_type);

} // namespace vellum
