#include "vellum/common/exception.hpp"
#include "vellum/common/hive_partitioning.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_bind_data.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_reader_interface.hpp"
#include "vellum/common/multi_file/union_by_name.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

// Binding one schema over many files: from the first file or by the union of names, with the
// file-name and hive partition columns; and the per-file constants of that schema.

bool MultiFileReader::Bind(MultiFileOptions &options, MultiFileList &files, vector<LogicalType> &return_types,
                           vector<std::string> &names, MultiFileReaderBindData &bind_data) {
	return false;
}

namespace {

//! A mismatch of the partitions of two files: the user's error when hive partitioning was
//! asked for, a broken invariant when it was detected (detection compared every file).
[[noreturn]] void ThrowHivePartitionMismatch(const MultiFileOptions &options, const std::string &message) {
	if (options.auto_detect_hive_partitioning) {
		throw InternalException(message + "(hive partitioning was autodetected)");
	}
	throw BinderException(message);
}

} // namespace

void MultiFileReader::BindOptions(MultiFileOptions &options, MultiFileList &files, vector<LogicalType> &return_types,
                                  vector<std::string> &names, MultiFileReaderBindData &bind_data) {
	if (options.filename) {
		for (auto &name : names) {
			if (name == options.filename_column) {
				throw BinderException("Option filename adds column \"%s\", but a column with this name is also in "
				                      "the file. Try setting a different name: filename='<filename column name>'",
				                      options.filename_column);
			}
		}
		bind_data.filename_idx = names.size();
		return_types.emplace_back(LogicalType::VARCHAR);
		names.emplace_back(options.filename_column);
	}
	if (!options.hive_partitioning) {
		return;
	}
	auto first_file = files.GetFirstFile().path;
	auto partitions = HivePartitioning::Parse(first_file);
	for (auto &file : files.Files()) {
		auto file_partitions = HivePartitioning::Parse(file.path);
		for (auto &partition : partitions) {
			if (file_partitions.find(partition.first) == file_partitions.end()) {
				ThrowHivePartitionMismatch(
				    options, StringUtil::Format("Hive partition mismatch between file \"%s\" and \"%s\": key \"%s\" "
				                                "not found",
				                                first_file, file.path, partition.first));
			}
		}
		if (file_partitions.size() != partitions.size()) {
			ThrowHivePartitionMismatch(options, StringUtil::Format("Hive partition mismatch between file \"%s\" and "
			                                                       "\"%s\"",
			                                                       first_file, file.path));
		}
	}
	if (!options.hive_types_schema.empty()) {
		options.VerifyHiveTypesArePartitions(partitions);
	}
	for (auto &partition : partitions) {
		auto &key = partition.first;
		idx_t position = names.size();
		for (idx_t i = 0; i < names.size(); i++) {
			if (StringUtil::CIEquals(names[i], key)) {
				position = i;
				break;
			}
		}
		if (position == names.size()) {
			return_types.push_back(options.GetHiveLogicalType(key));
			names.push_back(key);
		} else {
			// a file column of that name becomes the partition column, with its type and values
			return_types[position] = options.GetHiveLogicalType(key);
		}
		bind_data.hive_partitioning_indexes.emplace_back(key, position);
	}
}

MultiFileReaderBindData MultiFileReader::BindReader(ClientContext &context, vector<LogicalType> &return_types,
                                                    vector<std::string> &names, MultiFileList &files,
                                                    MultiFileBindData &result, BaseFileReaderOptions &options,
                                                    MultiFileOptions &file_options) {
	if (file_options.union_by_name) {
		return BindUnionReader(context, return_types, names, files, result, options, file_options);
	}
	auto reader = CreateReader(context, files.GetFirstFile(), options, file_options, *result.interface);
	for (auto &column : reader->columns) {
		return_types.push_back(column.type);
		names.push_back(column.name);
	}
	result.initial_reader = std::move(reader);
	MultiFileReaderBindData bind_data;
	BindOptions(file_options, files, return_types, names, bind_data);
	return bind_data;
}

MultiFileReaderBindData MultiFileReader::BindUnionReader(ClientContext &context, vector<LogicalType> &return_types,
                                                         vector<std::string> &names, MultiFileList &files,
                                                         MultiFileBindData &result, BaseFileReaderOptions &options,
                                                         MultiFileOptions &file_options) {
	auto all_files = files.GetAllFiles();
	vector<LogicalType> union_col_types;
	vector<std::string> union_col_names;
	auto union_readers = UnionByName::UnionCols(context, all_files, union_col_types, union_col_names, options,
	                                            file_options, *this, *result.interface);
	for (auto &union_reader : union_readers) {
		result.union_readers.push_back(std::move(union_reader));
	}
	MultiFileReaderBindData bind_data;
	BindOptions(file_options, files, union_col_types, union_col_names, bind_data);
	names = std::move(union_col_names);
	return_types = std::move(union_col_types);
	if (!result.union_readers.empty()) {
		result.initial_reader = std::move(result.union_readers[0]->reader);
	}
	return bind_data;
}

void MultiFileReader::FinalizeBind(MultiFileReaderData &reader_data, const MultiFileOptions &file_options,
                                   const MultiFileReaderBindData &options,
                                   const vector<MultiFileColumnDefinition> &global_columns,
                                   const vector<ColumnIndex> &global_column_ids, ClientContext &context,
                                   optional_ptr<MultiFileReaderGlobalState> global_state) {
	auto &reader = *reader_data.reader;
	case_insensitive_map_t<idx_t> name_map;
	if (file_options.union_by_name) {
		for (idx_t i = 0; i < reader.columns.size(); i++) {
			name_map.emplace(reader.columns[i].name, i);
		}
	}
	for (idx_t i = 0; i < global_column_ids.size(); i++) {
		auto column_id = global_column_ids[i].GetPrimaryIndex();
		if ((options.filename_idx != DConstants::INVALID_INDEX && column_id == options.filename_idx) ||
		    column_id == COLUMN_IDENTIFIER_FILENAME) {
			reader_data.constant_map.emplace_back(MultiFileGlobalIndex(i), Value(reader.GetFileName()));
			continue;
		}
		if (column_id == COLUMN_IDENTIFIER_FILE_INDEX) {
			reader_data.constant_map.emplace_back(MultiFileGlobalIndex(i),
			                                      Value::UBIGINT(reader.list_index.GetIndex()));
			continue;
		}
		if (IsVirtualColumn(column_id)) {
			continue;
		}
		if (!options.hive_partitioning_indexes.empty()) {
			auto partitions = HivePartitioning::Parse(reader.GetFileName());
			bool is_partition = false;
			for (auto &entry : options.hive_partitioning_indexes) {
				if (entry.index != column_id) {
					continue;
				}
				auto partition = partitions.find(entry.value);
				auto text = partition == partitions.end() ? std::string() : partition->second;
				reader_data.constant_map.emplace_back(MultiFileGlobalIndex(i),
				                                      file_options.GetHivePartitionValue(text, entry.value, context));
				is_partition = true;
				break;
			}
			if (is_partition) {
				continue;
			}
		}
		if (file_options.union_by_name) {
			auto &column = global_columns[column_id];
			if (name_map.find(column.name) == name_map.end()) {
				reader_data.constant_map.emplace_back(MultiFileGlobalIndex(i), Value(column.type));
			}
		}
	}
}

} // namespace vellum
