#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_bind_data.hpp"
#include "vellum/common/multi_file/multi_file_function.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_states.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>

namespace vellum {

// Execution of a file-reading table function: files are pulled from the list lazily, opened
// ahead by the threads that ask for work, scanned in the format's scan units and closed in
// list order.

namespace {

//! The bound columns that files are mapped onto: a schema the multi-file reader brought, else
//! the bound columns.
const vector<MultiFileColumnDefinition> &TargetColumns(const MultiFileBindData &bind_data) {
	return bind_data.reader_bind.schema.empty() ? bind_data.columns : bind_data.reader_bind.schema;
}

idx_t SchedulerThreads(ClientContext &context) {
	auto threads = TaskScheduler::GetScheduler(context).NumberOfThreads();
	if (threads < 0) {
		throw InternalException("Negative thread count %d", threads);
	}
	return static_cast<idx_t>(threads);
}

//! Appends an entry for the next file of the list; false when the list has no more.
bool PullNextFile(MultiFileGlobalState &global_state) {
	OpenFileInfo file;
	if (!global_state.file_list.Scan(global_state.scan_data, file)) {
		return false;
	}
	global_state.readers.push_back(make_uniq<MultiFileReaderData>(file));
	return true;
}

//! Opens the first unopened file within a window as wide as the thread count, outside the
//! global lock (held on entry and on return) and under the file's own mutex. At most one file
//! is opened per call; skipped files do not count.
void TryOpenNextFile(ClientContext &context, const MultiFileBindData &bind_data, MultiFileGlobalState &global_state,
                     std::unique_lock<std::mutex> &parallel_lock) {
	if (!parallel_lock.owns_lock()) {
		throw InternalException("parallel_lock is not held in TryOpenNextFile, this should not happen");
	}
	auto thread_count = SchedulerThreads(context);
	idx_t busy_files = 0;
	for (idx_t i = global_state.file_index; busy_files < thread_count; i++) {
		if (i >= global_state.readers.size() && !PullNextFile(global_state)) {
			return;
		}
		auto &entry = *global_state.readers[i];
		if (entry.file_state != MultiFileFileState::UNOPENED) {
			busy_files++;
			continue;
		}
		entry.file_state = MultiFileFileState::OPENING;
		parallel_lock.unlock();
		std::unique_lock<std::mutex> file_lock(*entry.file_mutex);
		FileMappingOutcome outcome;
		try {
			auto &reader = *bind_data.multi_file_reader;
			if (entry.union_data) {
				entry.reader =
				    reader.CreateReader(context, *global_state.format_global_state, *entry.union_data, bind_data);
			} else {
				entry.reader = reader.CreateReader(context, *global_state.format_global_state, entry.file, i, bind_data);
			}
			entry.reader->list_index = optional_idx(i);
			outcome = reader.InitializeReader(entry, bind_data, TargetColumns(bind_data), global_state.column_indexes,
			                                  global_state.filters, context, global_state.multi_file_reader_state);
			if (outcome == FileMappingOutcome::READ_FILE) {
				entry.reader->PrepareReader(context, *global_state.format_global_state);
			}
		} catch (...) {
			parallel_lock.lock();
			global_state.open_failed = true;
			throw;
		}
		parallel_lock.lock();
		if (outcome == FileMappingOutcome::SKIP_FILE) {
			entry.file_state = MultiFileFileState::SKIPPED;
			entry.reader.reset();
			continue;
		}
		entry.file_state = MultiFileFileState::OPEN;
		return;
	}
}

//! Waits, without the global lock, for the thread that opens the current file.
void WaitForFile(MultiFileGlobalState &global_state, std::unique_lock<std::mutex> &parallel_lock) {
	while (global_state.file_index < global_state.readers.size() && !global_state.open_failed) {
		auto &entry = *global_state.readers[global_state.file_index];
		if (entry.file_state != MultiFileFileState::OPENING) {
			return;
		}
		auto &file_mutex = *entry.file_mutex;
		parallel_lock.unlock();
		// the opening thread holds the file's mutex until it is done
		file_mutex.lock();
		parallel_lock.lock();
		file_mutex.unlock();
	}
}

//! Makes the thread scan the entry: its reader, a chunk of the reader's columns and the
//! entry's mapping expressions.
void SwitchToFile(ClientContext &context, MultiFileGlobalState &global_state, MultiFileLocalState &local_state,
                  MultiFileReaderData &entry) {
	local_state.file_index = optional_idx(global_state.file_index.load());
	local_state.reader = entry.reader;
	local_state.reader_data = &entry;
	auto &reader = *entry.reader;
	vector<LogicalType> types;
	for (auto &column_id : reader.column_ids) {
		auto cast_entry = reader.cast_map.find(column_id.index);
		if (cast_entry != reader.cast_map.end()) {
			types.push_back(cast_entry->second);
			continue;
		}
		auto expression_entry = reader.expression_map.find(column_id.index);
		if (expression_entry != reader.expression_map.end()) {
			types.push_back(expression_entry->second->return_type);
			continue;
		}
		types.push_back(reader.columns[column_id.index].type);
	}
	local_state.scan_chunk.Destroy();
	local_state.scan_chunk.Initialize(BufferAllocator::Get(context), types, DEFAULT_VECTOR_CAPACITY);
	local_state.executor.ClearExpressions();
	if (global_state.projection_ids.empty()) {
		for (auto &expression : entry.expressions) {
			local_state.executor.AddExpression(*expression);
		}
	} else {
		for (auto projection_id : global_state.projection_ids) {
			local_state.executor.AddExpression(*entry.expressions[projection_id]);
		}
	}
}

} // namespace

bool MultiFileFunctionFrame::TryInitializeNextBatch(ClientContext &context, const MultiFileBindData &bind_data,
                                                    MultiFileLocalState &local_state,
                                                    MultiFileGlobalState &global_state) {
	std::unique_lock<std::mutex> parallel_lock(global_state.parallel_lock);
	while (!global_state.open_failed) {
		if (global_state.file_index >= global_state.readers.size() && !PullNextFile(global_state)) {
			bind_data.interface->FinishReading(context, *global_state.format_global_state,
			                                   *local_state.format_local_state);
			return false;
		}
		auto &entry = *global_state.readers[global_state.file_index];
		switch (entry.file_state) {
		case MultiFileFileState::OPEN: {
			if (!entry.reader) {
				throw InternalException("MultiFileReader was moved");
			}
			if (entry.reader->TryInitializeScan(context, *global_state.format_global_state,
			                                    *local_state.format_local_state)) {
				local_state.batch_index = global_state.batch_index++;
				if (local_state.file_index.IsValid() &&
				    local_state.file_index.GetIndex() == global_state.file_index.load()) {
					return true;
				}
				SwitchToFile(context, global_state, local_state, entry);
				return true;
			}
			// the file has nothing more to give
			global_state.file_index++;
			entry.file_state = MultiFileFileState::CLOSED;
			entry.reader->FinishFile(context, *global_state.format_global_state);
			entry.finished_reader = entry.reader;
			entry.reader.reset();
			break;
		}
		case MultiFileFileState::SKIPPED:
		case MultiFileFileState::CLOSED:
			global_state.file_index++;
			break;
		case MultiFileFileState::UNOPENED:
		case MultiFileFileState::OPENING:
			TryOpenNextFile(context, bind_data, global_state, parallel_lock);
			WaitForFile(global_state, parallel_lock);
			break;
		}
	}
	return false;
}

unique_ptr<GlobalTableFunctionState> MultiFileFunctionFrame::MultiFileInitGlobal(ClientContext &context,
                                                                                 TableFunctionInitInput &input) {
	auto &bind_data = input.bind_data->Cast<MultiFileBindData>();
	unique_ptr<MultiFileList> pruned_list;
	if (input.filters) {
		pruned_list = bind_data.multi_file_reader->DynamicFilterPushdown(context, *bind_data.file_list,
		                                                                 bind_data.file_options, bind_data.names,
		                                                                 bind_data.types, input.column_ids,
		                                                                 *input.filters);
	}
	auto result = pruned_list ? make_uniq<MultiFileGlobalState>(std::move(pruned_list))
	                          : make_uniq<MultiFileGlobalState>(*bind_data.file_list);
	auto &file_list = result->file_list;
	file_list.InitializeScan(result->scan_data);
	auto &target_columns = TargetColumns(bind_data);
	result->multi_file_reader_state = bind_data.multi_file_reader->InitializeGlobalState(
	    context, bind_data.file_options, bind_data.reader_bind, file_list, target_columns, input.column_indexes);

	// files opened while binding are taken over, so that the scan does not open them again
	auto &mutable_bind = const_cast<MultiFileBindData &>(bind_data);
	if (file_list.GetExpandResult() != FileExpandResult::NO_FILES) {
		if (!mutable_bind.union_readers.empty()) {
			for (auto &union_data : mutable_bind.union_readers) {
				// a reader the union data kept moves into the entry, which then counts as open
				result->readers.push_back(make_uniq<MultiFileReaderData>(union_data));
			}
			if (result->readers.size() != file_list.GetTotalFileCount()) {
				result->readers.clear();
			}
		} else if (mutable_bind.initial_reader &&
		           mutable_bind.initial_reader->GetFileName() == file_list.GetFirstFile().path) {
			result->readers.push_back(make_uniq<MultiFileReaderData>(std::move(mutable_bind.initial_reader)));
		}
	}
	result->column_indexes = input.column_indexes;
	result->filters = input.filters;
	result->op = input.op;
	result->format_global_state = bind_data.interface->InitializeGlobalState(context, mutable_bind, *result);
	result->max_threads = SchedulerThreads(context);

	for (auto &entry : result->readers) {
		auto list_position = result->scan_data.next_file_index;
		OpenFileInfo file;
		if (!file_list.Scan(result->scan_data, file)) {
			throw InternalException("Mismatch in filename order and reader order in multi file scan");
		}
		if (list_position == DConstants::INVALID_INDEX) {
			list_position = 0;
		}
		if (entry->union_data) {
			if (entry->union_data->GetFileName() != file.path) {
				throw InternalException("Mismatch in filename order and union reader order in multi file scan");
			}
			entry->file = file;
			continue;
		}
		if (!entry->reader) {
			continue;
		}
		if (entry->reader->GetFileName() != file.path) {
			throw InternalException("Mismatch in filename order and reader order in multi file scan");
		}
		entry->reader->list_index = optional_idx(list_position);
		auto outcome = bind_data.multi_file_reader->InitializeReader(*entry, bind_data, target_columns,
		                                                             result->column_indexes, result->filters, context,
		                                                             result->multi_file_reader_state);
		if (outcome == FileMappingOutcome::SKIP_FILE) {
			// the hand-out passes skipped entries itself; moving file_index here would pass an
			// open file before this one unread
			entry->file_state = MultiFileFileState::SKIPPED;
		}
	}

	auto thread_limit =
	    bind_data.interface->MaxThreads(bind_data, *result, bind_data.file_list->GetExpandResult());
	if (thread_limit.IsValid()) {
		result->max_threads = std::min(result->max_threads, thread_limit.GetIndex());
	}

	auto &reader_state = result->multi_file_reader_state;
	bool has_extra_columns = reader_state && !reader_state->extra_columns.empty();
	if (reader_state) {
		if (!input.projection_ids.empty()) {
			if (input.column_ids.size() != input.projection_ids.size() || has_extra_columns) {
				result->projection_ids = input.projection_ids;
			}
		} else if (has_extra_columns) {
			for (idx_t i = 0; i < input.column_indexes.size(); i++) {
				result->projection_ids.push_back(i);
			}
		}
	} else if (!input.projection_ids.empty() && input.projection_ids.size() != input.column_ids.size()) {
		result->projection_ids = input.projection_ids;
	}
	if (!result->projection_ids.empty()) {
		for (auto &column_index : input.column_indexes) {
			auto id = column_index.GetPrimaryIndex();
			if (IsVirtualColumn(id)) {
				auto entry = bind_data.virtual_columns.find(id);
				if (entry == bind_data.virtual_columns.end()) {
					throw InternalException("MultiFileReader - virtual column definition not found");
				}
				result->scanned_types.push_back(entry->second.type);
			} else {
				result->scanned_types.push_back(bind_data.types[id]);
			}
		}
		if (has_extra_columns) {
			for (auto &type : reader_state->extra_columns) {
				result->scanned_types.push_back(type);
			}
		}
	}
	return std::move(result);
}

unique_ptr<LocalTableFunctionState> MultiFileFunctionFrame::MultiFileInitLocal(ExecutionContext &context,
                                                                               TableFunctionInitInput &input,
                                                                               GlobalTableFunctionState *global_p) {
	auto &global_state = global_p->Cast<MultiFileGlobalState>();
	auto &bind_data = input.bind_data->Cast<MultiFileBindData>();
	auto result = make_uniq<MultiFileLocalState>(context.client);
	result->format_local_state =
	    bind_data.interface->InitializeLocalState(context, *global_state.format_global_state);
	if (!TryInitializeNextBatch(context.client, bind_data, *result, global_state)) {
		return nullptr;
	}
	return std::move(result);
}

void MultiFileFunctionFrame::MultiFileScan(ClientContext &context, TableFunctionInput &data, DataChunk &output) {
	if (!data.local_state) {
		return;
	}
	auto &bind_data = data.bind_data->Cast<MultiFileBindData>();
	auto &global_state = data.global_state->Cast<MultiFileGlobalState>();
	auto &local_state = data.local_state->Cast<MultiFileLocalState>();
	while (true) {
		auto &scan_chunk = local_state.scan_chunk;
		scan_chunk.Reset();
		local_state.reader->Scan(context, *global_state.format_global_state, *local_state.format_local_state,
		                         scan_chunk);
		output.SetRowCount(scan_chunk.RowCount());
		if (scan_chunk.RowCount() == 0) {
			scan_chunk.Reset();
			if (!TryInitializeNextBatch(context, bind_data, local_state, global_state)) {
				return;
			}
			continue;
		}
		bind_data.multi_file_reader->FinalizeChunk(context, bind_data, *local_state.reader, *local_state.reader_data,
		                                           scan_chunk, output, local_state.executor,
		                                           global_state.multi_file_reader_state);
		return;
	}
}

double MultiFileFunctionFrame::MultiFileProgress(ClientContext &context, const FunctionData *bind_data,
                                                 const GlobalTableFunctionState *global_p) {
	auto &global_state = const_cast<GlobalTableFunctionState *>(global_p)->Cast<MultiFileGlobalState>();
	auto total = global_state.file_list.GetTotalFileCount();
	if (total == 0) {
		return 100.0;
	}
	std::lock_guard<std::mutex> guard(global_state.parallel_lock);
	double sum = 100.0 * static_cast<double>(global_state.progress_file_index);
	for (idx_t i = global_state.progress_file_index;
	     i <= global_state.file_index.load() && i < global_state.readers.size(); i++) {
		auto &entry = global_state.readers[i];
		if (!entry) {
			continue;
		}
		double progress = 0;
		if (entry->file_state == MultiFileFileState::OPEN) {
			progress = entry->reader->GetProgressInFile(context);
		} else if (entry->file_state == MultiFileFileState::CLOSED) {
			auto reader = entry->finished_reader.lock();
			progress = reader ? reader->GetProgressInFile(context) : 100.0;
		}
		progress = std::min(100.0, std::max(0.0, progress));
		sum += progress;
		if (i == global_state.progress_file_index && progress >= 100.0) {
			global_state.progress_file_index++;
		}
	}
	return sum / static_cast<double>(total);
}

OperatorPartitionData MultiFileFunctionFrame::MultiFileGetPartitionData(ClientContext &context,
                                                                        TableFunctionGetPartitionInput &input) {
	auto &bind_data = input.bind_data->Cast<MultiFileBindData>();
	auto &global_state = input.global_state->Cast<MultiFileGlobalState>();
	auto &local_state = input.local_state->Cast<MultiFileLocalState>();
	OperatorPartitionData result(local_state.batch_index);
	if (!local_state.reader_data) {
		throw InternalException("A multi-file scan thread asked for partition data without a file");
	}
	bind_data.multi_file_reader->GetPartitionData(context, bind_data.reader_bind, *local_state.reader_data,
	                                              global_state.multi_file_reader_state, input.partition_info, result);
	return result;
}

InsertionOrderPreservingMap<std::string>
MultiFileFunctionFrame::MultiFileDynamicToString(TableFunctionDynamicToStringInput &input) {
	auto &global_state = input.global_state->Cast<MultiFileGlobalState>();
	InsertionOrderPreservingMap<std::string> result;
	result.insert("Total Files Read", std::to_string(global_state.file_index.load()));
	return result;
}

} // namespace vellum
