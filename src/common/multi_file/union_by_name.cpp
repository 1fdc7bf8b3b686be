#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/union_by_name.hpp"

#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_options.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_reader_interface.hpp"
#include "vellum/parallel/task_executor.hpp"

namespace vellum {

namespace {

//! Opens one file for its columns. Writes only its own slot of the result, and reads the
//! shared options, reader and interface without changing them.
class UnionByReaderTask : public BaseExecutorTask {
public:
	UnionByReaderTask(TaskExecutor &executor, ClientContext &context, const OpenFileInfo &file, idx_t file_idx,
	                  vector<shared_ptr<BaseUnionData>> &readers, BaseFileReaderOptions &options,
	                  MultiFileOptions &file_options, MultiFileReader &multi_file_reader,
	                  MultiFileReaderInterface &interface)
	    : BaseExecutorTask(executor), context(context), file(file), file_idx(file_idx), readers(readers),
	      options(options), file_options(file_options), multi_file_reader(multi_file_reader), interface(interface) {}

	void ExecuteTask() override {
		auto reader = multi_file_reader.CreateReader(context, file, options, file_options, interface);
		readers[file_idx] = reader->GetUnionData(file_idx);
	}

	std::string TaskType() const override {
		return "UnionByReaderTask";
	}

private:
	ClientContext &context;
	const OpenFileInfo &file;
	idx_t file_idx;
	vector<shared_ptr<BaseUnionData>> &readers;
	BaseFileReaderOptions &options;
	MultiFileOptions &file_options;
	MultiFileReader &multi_file_reader;
	MultiFileReaderInterface &interface;
};

} // namespace

vector<shared_ptr<BaseUnionData>> UnionByName::UnionCols(ClientContext &context, const vector<OpenFileInfo> &files,
                                                         vector<LogicalType> &union_col_types,
                                                         vector<std::string> &union_col_names,
                                                         BaseFileReaderOptions &options,
                                                         MultiFileOptions &file_options,
                                                         MultiFileReader &multi_file_reader,
                                                         MultiFileReaderInterface &interface) {
	vector<shared_ptr<BaseUnionData>> union_readers(files.size());
	TaskExecutor executor(context);
	for (idx_t file_idx = 0; file_idx < files.size(); file_idx++) {
		executor.ScheduleTask(make_uniq<UnionByReaderTask>(executor, context, files[file_idx], file_idx,
		                                                   union_readers, options, file_options,
		                                                   multi_file_reader, interface));
	}
	executor.WorkOnTasks();
	// combined on this thread and in file order, so the union does not depend on which file
	// finished first
	case_insensitive_map_t<idx_t> union_names_map;
	for (auto &union_reader : union_readers) {
		CombineUnionTypes(union_reader->names, union_reader->types, union_col_types, union_col_names,
		                  union_names_map);
	}
	return union_readers;
}

void UnionByName::CombineUnionTypes(const vector<std::string> &col_names, const vector<LogicalType> &sql_types,
                                    vector<LogicalType> &union_col_types, vector<std::string> &union_col_names,
                                    case_insensitive_map_t<idx_t> &union_names_map) {
	for (idx_t i = 0; i < col_names.size(); i++) {
		auto entry = union_names_map.find(col_names[i]);
		if (entry != union_names_map.end()) {
			auto &union_type = union_col_types[entry->second];
			union_type = LogicalType::ForceMaxLogicalType(union_type, sql_types[i]);
			continue;
		}
		union_names_map.emplace(col_names[i], union_col_names.size());
		union_col_names.push_back(col_names[i]);
		union_col_types.push_back(sql_types[i]);
	}
}

} // namespace vellum
