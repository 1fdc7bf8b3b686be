#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/multi_file/multi_file_data.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_reader_global_state.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/table_function.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class PhysicalOperator;

//! One scan of a file-reading table function: the files met so far with their readers, which
//! file threads are handed out now, and the format's own scan state. Created once per
//! execution; `parallel_lock` guards `readers`, every file state, `scan_data`, `batch_index`
//! and `open_failed`. Readers are created outside that lock, under their file's own mutex.
struct MultiFileGlobalState : public GlobalTableFunctionState {
	MultiFileGlobalState(MultiFileList &file_list_p) : file_list(file_list_p) { // NOLINT
	}
	explicit MultiFileGlobalState(unique_ptr<MultiFileList> owned_file_list_p)
	    : file_list(*owned_file_list_p), owned_file_list(std::move(owned_file_list_p)) {
	}

	//! The list read: `owned_file_list` when set, else the bind data's.
	MultiFileList &file_list;
	MultiFileListScanData scan_data;
	//! The list left after dynamic filter pushdown; empty otherwise.
	unique_ptr<MultiFileList> owned_file_list;
	unique_ptr<MultiFileReaderGlobalState> multi_file_reader_state;
	std::mutex parallel_lock;
	//! Set when any reader failed to open; every thread then stops.
	bool open_failed = false;
	//! The position in `readers` of the file handed out now; only grows.
	std::atomic<idx_t> file_index {0};
	//! Every entry below it is known to be read completely (kept by progress).
	idx_t progress_file_index = 0;
	//! One per file met so far, in list order.
	vector<unique_ptr<MultiFileReaderData>> readers;
	idx_t batch_index = 0;
	idx_t max_threads = 1;
	//! The output columns among the scanned ones; empty when they are the same.
	vector<idx_t> projection_ids;
	//! The types of all scanned columns, filled only with `projection_ids`.
	vector<LogicalType> scanned_types;
	vector<ColumnIndex> column_indexes;
	optional_ptr<TableFilterSet> filters;
	unique_ptr<GlobalTableFunctionState> format_global_state;
	optional_ptr<const PhysicalOperator> op;

	idx_t MaxThreads() const override {
		return max_threads;
	}
};

//! What one thread of a multi-file scan holds: the reader of the file it scans (kept alive
//! after the file closes until the thread moves on), the chunk the reader fills and the
//! executor of that file's mapping expressions.
struct MultiFileLocalState : public LocalTableFunctionState {
	explicit MultiFileLocalState(ClientContext &context) : executor(context) {
	}

	shared_ptr<BaseFileReader> reader;
	optional_ptr<MultiFileReaderData> reader_data;
	idx_t batch_index = 0;
	optional_idx file_index;
	unique_ptr<LocalTableFunctionState> format_local_state;
	DataChunk scan_chunk;
	ExpressionExecutor executor;
};

} // namespace vellum
