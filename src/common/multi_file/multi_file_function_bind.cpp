#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_bind_data.hpp"
#include "vellum/common/multi_file/multi_file_function.hpp"
#include "vellum/common/multi_file/multi_file_pushdown_info.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

// Binding of a file-reading table function and the callbacks that need only its bind data.

void MultiFileFunctionFrame::Initialize(TableFunction &function) {
	function.function = MultiFileScan;
	function.init_global = MultiFileInitGlobal;
	function.init_local = MultiFileInitLocal;
	function.cardinality = MultiFileCardinality;
	function.pushdown_complex_filter = MultiFileComplexFilterPushdown;
	function.dynamic_to_string = MultiFileDynamicToString;
	function.table_scan_progress = MultiFileProgress;
	function.get_partition_data = MultiFileGetPartitionData;
	function.get_bind_info = MultiFileGetBindInfo;
	function.get_partition_info = MultiFileGetPartitionInfo;
	function.get_virtual_columns = MultiFileGetVirtualColumns;
	function.projection_pushdown = true;
	MultiFileReader::AddParameters(function);
}

unique_ptr<FunctionData> MultiFileFunctionFrame::MultiFileBind(ClientContext &context, TableFunctionBindInput &input,
                                                               vector<LogicalType> &return_types,
                                                               vector<std::string> &names,
                                                               unique_ptr<MultiFileReaderInterface> interface) {
	auto multi_file_reader = MultiFileReader::Create(input.table_function);
	auto glob_input = multi_file_reader->GetGlobInput(*interface);
	if (input.inputs.empty()) {
		throw InternalException("%s needs a path argument", input.table_function.name);
	}
	auto file_list = multi_file_reader->CreateFileList(context, input.inputs[0], glob_input);
	interface->InitializeInterface(context, *multi_file_reader, *file_list);

	MultiFileOptions file_options;
	auto options = interface->InitializeOptions(context, input.info);
	for (auto &entry : input.named_parameters) {
		if (multi_file_reader->ParseOption(StringUtil::Lower(entry.first), entry.second, file_options, context)) {
			continue;
		}
		if (interface->ParseOption(context, entry.first, entry.second, file_options, *options)) {
			continue;
		}
		throw NotImplementedException("Unimplemented option %s", entry.first);
	}
	return MultiFileBindInternal(context, std::move(multi_file_reader), std::move(file_list), return_types, names,
	                             std::move(file_options), std::move(options), std::move(interface));
}

namespace {

std::string DescribeColumns(const vector<std::string> &names, const vector<LogicalType> &types) {
	vector<std::string> columns;
	for (idx_t i = 0; i < types.size(); i++) {
		auto name = i < names.size() ? names[i] : std::string();
		columns.push_back(name + " " + types[i].ToString());
	}
	return StringUtil::Join(columns, ", ");
}

[[noreturn]] void ThrowColumnCountMismatch(MultiFileBindData &result, bool interface_bound,
                                           const vector<std::string> &expected_names,
                                           const vector<LogicalType> &expected_types) {
	std::string files;
	if (!result.file_options.union_by_name && interface_bound) {
		files = result.file_list->GetFirstFile().path;
	} else {
		vector<std::string> patterns;
		for (auto &path : result.file_list->GetPaths()) {
			patterns.push_back(path.path);
		}
		files = StringUtil::Join(patterns, ",");
	}
	auto schemas = "Table schema: " + DescribeColumns(expected_names, expected_types) +
	               "\nParquet schema: " + DescribeColumns(result.names, result.types) +
	               "\n\nPossible solutions:\n* Manually specify which columns to insert using \"INSERT INTO tbl SELECT "
	               "... FROM read_parquet(...)\"";
	throw ConversionException("Failed to read file(s) \"%s\" - column count mismatch: expected %d columns but found "
	                          "%d\n%s",
	                          files, expected_types.size(), result.types.size(), schemas);
}

} // namespace

unique_ptr<FunctionData> MultiFileFunctionFrame::MultiFileBindInternal(
    ClientContext &context, unique_ptr<MultiFileReader> multi_file_reader, shared_ptr<MultiFileList> file_list,
    vector<LogicalType> &return_types, vector<std::string> &names, MultiFileOptions file_options,
    unique_ptr<BaseFileReaderOptions> options, unique_ptr<MultiFileReaderInterface> interface) {
	auto result = make_uniq<MultiFileBindData>();
	result->multi_file_reader = std::move(multi_file_reader);
	result->file_list = std::move(file_list);
	result->file_options = std::move(file_options);
	result->bind_data = interface->InitializeBindData(*result, std::move(options));
	result->interface = std::move(interface);

	bool interface_bound = false;
	if (result->multi_file_reader->Bind(result->file_options, *result->file_list, result->types, result->names,
	                                    result->reader_bind)) {
		result->multi_file_reader->BindOptions(result->file_options, *result->file_list, result->types,
		                                       result->names, result->reader_bind);
	} else {
		result->file_options.AutoDetectHivePartitioning(*result->file_list, context);
		result->interface->BindReader(context, result->types, result->names, *result);
		interface_bound = true;
	}
	result->interface->FinalizeBindData(*result);

	if (return_types.empty()) {
		return_types = result->types;
		names = result->names;
	} else {
		// the caller fixed the types (COPY FROM): they must match the files column for column
		if (return_types.size() != result->types.size()) {
			ThrowColumnCountMismatch(*result, interface_bound, names, return_types);
		}
		result->types = return_types;
		result->table_columns = names;
	}
	result->columns = MultiFileColumnDefinition::ColumnsFromNamesAndTypes(result->names, result->types);
	return std::move(result);
}

void MultiFileFunctionFrame::PushdownType(ClientContext &context, optional_ptr<FunctionData> bind_data_p,
                                          const std::unordered_map<idx_t, LogicalType> &new_column_types) {
	auto &bind_data = bind_data_p->Cast<MultiFileBindData>();
	for (auto &entry : new_column_types) {
		auto index = entry.first;
		if (index >= bind_data.types.size() || index >= bind_data.columns.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", index,
			                        bind_data.types.size());
		}
		bind_data.types[index] = entry.second;
		bind_data.columns[index].type = entry.second;
	}
}

unique_ptr<NodeStatistics> MultiFileFunctionFrame::MultiFileCardinality(ClientContext &context,
                                                                        const FunctionData *bind_data_p) {
	auto &bind_data = bind_data_p->Cast<MultiFileBindData>();
	auto statistics = bind_data.file_list->GetCardinality(context);
	if (statistics) {
		return statistics;
	}
	return bind_data.interface->GetCardinality(bind_data, bind_data.file_list->GetTotalFileCount());
}

void MultiFileFunctionFrame::MultiFileComplexFilterPushdown(ClientContext &context, LogicalGet &get,
                                                            FunctionData *bind_data_p,
                                                            vector<unique_ptr<Expression>> &filters) {
	auto &bind_data = bind_data_p->Cast<MultiFileBindData>();
	MultiFilePushdownInfo info(get);
	auto new_list = bind_data.multi_file_reader->ComplexFilterPushdown(context, *bind_data.file_list,
	                                                                   bind_data.file_options, info, filters);
	if (new_list) {
		bind_data.file_list = shared_ptr<MultiFileList>(new_list.release());
		MultiFileReader::PruneReaders(bind_data, *bind_data.file_list);
	}
}

TablePartitionInfo MultiFileFunctionFrame::MultiFileGetPartitionInfo(ClientContext &context,
                                                                     TableFunctionPartitionInput &input) {
	auto &bind_data = input.bind_data->Cast<MultiFileBindData>();
	return bind_data.multi_file_reader->GetPartitionInfo(context, bind_data.reader_bind, input);
}

BindInfo MultiFileFunctionFrame::MultiFileGetBindInfo(const optional_ptr<FunctionData> bind_data_p) {
	BindInfo info(ScanType::EXTERNAL);
	auto &bind_data = bind_data_p->Cast<MultiFileBindData>();
	vector<Value> file_paths;
	for (auto &file : bind_data.file_list->Files()) {
		file_paths.emplace_back(file.path);
	}
	info.InsertOption("file_path", Value::LIST(LogicalType::VARCHAR, std::move(file_paths)));
	bind_data.interface->GetBindInfo(*bind_data.bind_data, info);
	bind_data.file_options.AddBatchInfo(info);
	return info;
}

virtual_column_map_t MultiFileFunctionFrame::MultiFileGetVirtualColumns(ClientContext &context,
                                                                        optional_ptr<FunctionData> bind_data_p) {
	auto &bind_data = bind_data_p->Cast<MultiFileBindData>();
	virtual_column_map_t result;
	MultiFileReader::GetVirtualColumns(context, bind_data.reader_bind, result);
	bind_data.interface->GetVirtualColumns(context, bind_data, result);
	bind_data.virtual_columns = result;
	return result;
}

} // namespace vellum
