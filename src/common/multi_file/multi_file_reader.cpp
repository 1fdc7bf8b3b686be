#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/logical_type_from_text.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_options.hpp"
#include "vellum/common/multi_file/multi_file_pushdown_info.hpp"
#include "vellum/common/multi_file/multi_file_reader_interface.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

// Creation, copying, the common named parameters and their parsing.

MultiFileReader::~MultiFileReader() = default;

unique_ptr<MultiFileReader> MultiFileReader::Create(const TableFunction &table_function) {
	unique_ptr<MultiFileReader> result;
	if (table_function.get_multi_file_reader) {
		result = table_function.get_multi_file_reader(table_function);
		if (!result) {
			throw InternalException("The multi-file reader factory of table function \"%s\" returned nothing",
			                        table_function.name);
		}
	} else {
		result = make_uniq<MultiFileReader>();
	}
	result->function_name = table_function.name;
	return result;
}

unique_ptr<MultiFileReader> MultiFileReader::CreateDefault(const std::string &function_name) {
	auto result = make_uniq<MultiFileReader>();
	result->function_name = function_name;
	return result;
}

unique_ptr<MultiFileReader> MultiFileReader::Copy() const {
	return CreateDefault(function_name);
}

FileGlobInput MultiFileReader::GetGlobInput(MultiFileReaderInterface &interface) {
	return interface.GetGlobInput();
}

TableFunctionSet MultiFileReader::CreateFunctionSet(TableFunction table_function) {
	if (table_function.arguments.empty()) {
		throw InternalException("A multi-file table function needs a path argument");
	}
	TableFunctionSet function_set(table_function.name);
	function_set.AddFunction(table_function);
	table_function.arguments[0] = LogicalType::LIST(LogicalType::VARCHAR);
	function_set.AddFunction(std::move(table_function));
	return function_set;
}

void MultiFileReader::AddParameters(TableFunction &table_function) {
	table_function.named_parameters["filename"] = LogicalType::ANY;
	table_function.named_parameters["hive_partitioning"] = LogicalType::BOOLEAN;
	table_function.named_parameters["union_by_name"] = LogicalType::BOOLEAN;
	table_function.named_parameters["hive_types"] = LogicalType::ANY;
	table_function.named_parameters["hive_types_autocast"] = LogicalType::BOOLEAN;
}

Value MultiFileReader::CreateValueFromFileList(const vector<std::string> &files) {
	vector<Value> children;
	for (auto &file : files) {
		children.emplace_back(file);
	}
	return Value::LIST(LogicalType::VARCHAR, std::move(children));
}

namespace {

void ThrowIfNull(const std::string &key, const Value &value) {
	if (value.IsNull()) {
		throw InvalidInputException("Cannot use NULL as argument for \"%s\"", key);
	}
}

} // namespace

bool MultiFileReader::ParseOption(const std::string &key_p, const Value &value, MultiFileOptions &options,
                                  ClientContext &context) {
	auto key = StringUtil::Lower(key_p);
	if (key == "filename") {
		ThrowIfNull(key_p, value);
		if (value.type().id() == LogicalTypeId::VARCHAR) {
			// a VARCHAR is always a column name, even "true"
			options.filename = true;
			options.filename_column = StringValue::Get(value);
			return true;
		}
		Value boolean_value;
		if (value.DefaultTryCastAs(LogicalType::BOOLEAN, boolean_value, nullptr, false)) {
			options.filename = BooleanValue::Get(boolean_value);
		}
		return true;
	}
	if (key == "hive_partitioning") {
		ThrowIfNull(key_p, value);
		options.hive_partitioning = BooleanValue::Get(value);
		options.auto_detect_hive_partitioning = false;
		return true;
	}
	if (key == "union_by_name") {
		ThrowIfNull(key_p, value);
		options.union_by_name = BooleanValue::Get(value);
		return true;
	}
	if (key == "hive_types_autocast" || key == "hive_type_autocast") {
		ThrowIfNull(key_p, value);
		options.hive_types_autocast = BooleanValue::Get(value);
		return true;
	}
	if (key == "hive_types" || key == "hive_type") {
		ThrowIfNull(key_p, value);
		if (value.type().id() != LogicalTypeId::STRUCT) {
			throw InvalidInputException(
			    "'hive_types' only accepts a STRUCT('name':VARCHAR, ...), but '%s' was provided",
			    value.type().ToString());
		}
		auto &children = StructValue::GetChildren(value);
		for (idx_t i = 0; i < children.size(); i++) {
			auto &child = children[i];
			auto &name = StructType::GetChildName(value.type(), i);
			if (child.type().id() != LogicalTypeId::VARCHAR) {
				throw InvalidInputException("hive_types: '%s' must be a VARCHAR, instead: '%s' was provided", name,
				                            child.type().ToString());
			}
			options.hive_types_schema[name] = TransformStringToLogicalType(StringValue::Get(child), context);
		}
		return true;
	}
	return false;
}

unique_ptr<MultiFileList> MultiFileReader::ComplexFilterPushdown(ClientContext &context, MultiFileList &files,
                                                                 const MultiFileOptions &options,
                                                                 MultiFilePushdownInfo &info,
                                                                 vector<unique_ptr<Expression>> &filters) {
	return files.ComplexFilterPushdown(context, options, info, filters);
}

unique_ptr<MultiFileList> MultiFileReader::DynamicFilterPushdown(ClientContext &context, const MultiFileList &files,
                                                                 const MultiFileOptions &options,
                                                                 const vector<std::string> &names,
                                                                 const vector<LogicalType> &types,
                                                                 const vector<column_t> &column_ids,
                                                                 TableFilterSet &filters) {
	return files.DynamicFilterPushdown(context, options, names, types, column_ids, filters);
}

} // namespace vellum
