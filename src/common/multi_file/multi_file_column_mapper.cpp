#include "vellum/common/multi_file/multi_file_column_mapper.hpp"

#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/column_mapper.hpp"
#include "vellum/common/multi_file/multi_file_list.hpp"
#include "vellum/common/multi_file/multi_file_reader.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/function/scalar/variable_return_bind_data.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

// Mapping the bound schema onto the columns of one file.

ColumnMapResult::ColumnMapResult() = default;
ColumnMapResult::~ColumnMapResult() = default;
ColumnMapResult::ColumnMapResult(ColumnMapResult &&other) noexcept = default;
ColumnMapResult &ColumnMapResult::operator=(ColumnMapResult &&other) noexcept = default;

namespace {

ColumnMapResult MapColumn(ClientContext &context, const MultiFileColumnDefinition &global_column,
                          const ColumnIndex &global_index, const vector<MultiFileColumnDefinition> &local_columns,
                          const ColumnMapper &mapper, optional_idx top_level_position);

//! The fields of a STRUCT, a LIST element or a MAP key and value, mapped one by one; what the
//! three nested kinds share.
struct NestedChildren {
	vector<ColumnIndex> child_indexes;
	child_list_t<Value> mapping_values;
	vector<unique_ptr<Expression>> defaults;

	void Add(ColumnMapResult field_result, const std::string &field_name, idx_t global_position,
	         MultiFileIndexMapping &mapping) {
		if (field_result.column_index) {
			child_indexes.push_back(std::move(*field_result.column_index));
			mapping.child_mapping.emplace(global_position, std::move(field_result.mapping));
		}
		if (!field_result.mapping_value.IsNull()) {
			mapping_values.emplace_back(field_name, std::move(field_result.mapping_value));
		}
		if (field_result.default_value) {
			field_result.default_value->alias = field_name;
			defaults.push_back(std::move(field_result.default_value));
		}
	}

	//! The nested column's result: the index it reads with, and the mapping value and default
	//! that the fields added so far make up.
	ColumnMapResult Finish(const MultiFileColumnDefinition &local_column, unique_ptr<ColumnIndex> column_index,
	                       unique_ptr<MultiFileIndexMapping> mapping, bool is_root) {
		ColumnMapResult result;
		result.local_column = &local_column;
		result.column_index = std::move(column_index);
		result.mapping = std::move(mapping);
		if (!mapping_values.empty()) {
			auto value = Value::STRUCT(std::move(mapping_values));
			if (!is_root) {
				// below the top level the column's own file name travels with its fields
				child_list_t<Value> pair;
				pair.emplace_back(std::string(), Value(local_column.name));
				pair.emplace_back(std::string(), std::move(value));
				value = Value::STRUCT(std::move(pair));
			}
			result.mapping_value = std::move(value);
		}
		if (!defaults.empty()) {
			child_list_t<LogicalType> fields;
			for (auto &entry : defaults) {
				fields.emplace_back(entry->alias, entry->return_type);
			}
			auto type = LogicalType::STRUCT(std::move(fields));
			auto function = StructPackFun::GetFunction();
			function.return_type = type;
			result.default_value = make_uniq<BoundFunctionExpression>(
			    type, std::move(function), std::move(defaults), make_uniq<VariableReturnBindData>(type));
		}
		return result;
	}
};

//! Maps one field at global position `position` unless the projection leaves it out.
ColumnMapResult MapChild(ClientContext &context, const MultiFileColumnDefinition &field, idx_t position,
                         const ColumnIndex &global_index, const std::map<idx_t, const ColumnIndex *> &projected,
                         const vector<MultiFileColumnDefinition> &local_children, const ColumnMapper &child_mapper) {
	const ColumnIndex *field_index = &global_index;
	if (!projected.empty()) {
		auto entry = projected.find(position);
		if (entry == projected.end()) {
			ColumnMapResult result;
			result.default_value = make_uniq<BoundConstantExpression>(Value(field.type));
			return result;
		}
		field_index = entry->second;
	}
	return MapColumn(context, field, *field_index, local_children, child_mapper, optional_idx());
}

std::map<idx_t, const ColumnIndex *> ProjectedChildren(const ColumnIndex &global_index) {
	std::map<idx_t, const ColumnIndex *> result;
	for (auto &child : global_index.GetChildIndexes()) {
		result.emplace(child.GetPrimaryIndex(), &child);
	}
	return result;
}

ColumnMapResult MapColumnStruct(ClientContext &context, const MultiFileColumnDefinition &global_column,
                                const ColumnIndex &global_index, const MultiFileColumnDefinition &local_column,
                                idx_t local_id, const ColumnMapper &mapper,
                                unique_ptr<MultiFileIndexMapping> mapping, bool is_root) {
	if (global_column.children.size() != StructType::GetChildCount(global_column.type)) {
		throw InvalidInputException(
		    "Mismatch between field id children in global_column.children and struct children in type");
	}
	auto child_mapper = mapper.Create(local_column.children);
	auto projected = ProjectedChildren(global_index);
	NestedChildren nested;
	for (idx_t i = 0; i < global_column.children.size(); i++) {
		auto &field = global_column.children[i];
		nested.Add(MapChild(context, field, i, global_index, projected, local_column.children, *child_mapper),
		           field.name, i, *mapping);
	}
	auto column_index = make_uniq<ColumnIndex>(local_id, std::move(nested.child_indexes));
	return nested.Finish(local_column, std::move(column_index), std::move(mapping), is_root);
}

ColumnMapResult MapColumnList(ClientContext &context, const MultiFileColumnDefinition &global_column,
                              const ColumnIndex &global_index, const MultiFileColumnDefinition &local_column,
                              idx_t local_id, const ColumnMapper &mapper, unique_ptr<MultiFileIndexMapping> mapping,
                              bool is_root) {
	if (global_column.children.size() != 1) {
		throw InvalidInputException(
		    "Mismatch between field id children in global_column.children (%d) and list child in type",
		    global_column.children.size());
	}
	auto child_mapper = mapper.Create(local_column.children);
	auto projected = ProjectedChildren(global_index);
	NestedChildren nested;
	nested.Add(MapChild(context, global_column.children[0], 0, global_index, projected, local_column.children,
	                    *child_mapper),
	           "list", 0, *mapping);
	auto column_index = make_uniq<ColumnIndex>(local_id, std::move(nested.child_indexes));
	return nested.Finish(local_column, std::move(column_index), std::move(mapping), is_root);
}

ColumnMapResult MapColumnMap(ClientContext &context, const MultiFileColumnDefinition &global_column,
                             const ColumnIndex &global_index, const MultiFileColumnDefinition &local_column,
                             idx_t local_id, const ColumnMapper &mapper, unique_ptr<MultiFileIndexMapping> mapping,
                             bool is_root) {
	if (global_column.children.size() != 2) {
		throw InvalidInputException(
		    "Mismatch between field id children in global_column.children (%d) and map children in type",
		    global_column.children.size());
	}
	if (local_column.children.empty()) {
		throw InvalidInputException("MAP column \"%s\" of the file has no key-value entry", local_column.name);
	}
	// a file's MAP is a list of entries whose two fields are the key and the value
	auto &entry_children = local_column.children[0].children;
	auto child_mapper = mapper.Create(entry_children);
	auto projected = ProjectedChildren(global_index);
	NestedChildren nested;
	const char *names[] = {"key", "value"};
	for (idx_t i = 0; i < 2; i++) {
		nested.Add(MapChild(context, global_column.children[i], i, global_index, projected, entry_children,
		                    *child_mapper),
		           names[i], i, *mapping);
	}
	vector<ColumnIndex> entry_index;
	entry_index.emplace_back(0, std::move(nested.child_indexes));
	auto column_index = make_uniq<ColumnIndex>(local_id, std::move(entry_index));
	return nested.Finish(local_column, std::move(column_index), std::move(mapping), is_root);
}

ColumnMapResult MapColumn(ClientContext &context, const MultiFileColumnDefinition &global_column,
                          const ColumnIndex &global_index, const vector<MultiFileColumnDefinition> &local_columns,
                          const ColumnMapper &mapper, optional_idx top_level_position) {
	bool is_root = top_level_position.IsValid();
	ColumnMapResult result;
	auto found = mapper.Find(global_column);
	if (!found.IsValid()) {
		result.default_value = mapper.GetDefaultExpression(global_column, is_root);
		return result;
	}
	auto local_id = found.GetIndex();
	auto &local_column = local_columns[local_id];
	auto mapping = make_uniq<MultiFileIndexMapping>(is_root ? top_level_position.GetIndex() : local_id);
	if (global_column.children.empty()) {
		result.mapping_value = Value(local_column.name);
		result.column_index = make_uniq<ColumnIndex>(local_id);
		result.local_column = &local_column;
		result.mapping = std::move(mapping);
		return result;
	}
	switch (global_column.type.id()) {
	case LogicalTypeId::STRUCT:
		return MapColumnStruct(context, global_column, global_index, local_column, local_id, mapper,
		                       std::move(mapping), is_root);
	case LogicalTypeId::LIST:
		return MapColumnList(context, global_column, global_index, local_column, local_id, mapper,
		                     std::move(mapping), is_root);
	case LogicalTypeId::MAP:
		return MapColumnMap(context, global_column, global_index, local_column, local_id, mapper, std::move(mapping),
		                    is_root);
	case LogicalTypeId::ARRAY:
		throw NotImplementedException("Can't map an ARRAY with nested children!");
	default:
		throw NotImplementedException("MapColumn for children of type %s not implemented",
		                              global_column.type.ToString());
	}
}

bool IsTriviallyMappable(const MultiFileColumnDefinition &global_column,
                         const vector<MultiFileColumnDefinition> &local_columns, const ColumnMapper &mapper,
                         optional_idx expected_position) {
	auto found = mapper.Find(global_column);
	if (!found.IsValid()) {
		return false;
	}
	if (expected_position.IsValid() && expected_position.GetIndex() != found.GetIndex()) {
		return false;
	}
	auto &local_column = local_columns[found.GetIndex()];
	if (local_column.type != global_column.type || local_column.children.size() != global_column.children.size()) {
		return false;
	}
	if (global_column.children.empty()) {
		return true;
	}
	auto child_mapper = mapper.Create(local_column.children);
	for (idx_t i = 0; i < global_column.children.size(); i++) {
		if (!IsTriviallyMappable(global_column.children[i], local_column.children, *child_mapper, optional_idx(i))) {
			return false;
		}
	}
	return true;
}

unique_ptr<Expression> ConstructMapExpression(ClientContext &context, MultiFileLocalIndex local_index,
                                              ColumnMapResult &mapping, const MultiFileColumnDefinition &global_column,
                                              bool is_trivial) {
	auto &local_column = *mapping.local_column;
	unique_ptr<Expression> expression = make_uniq<BoundReferenceExpression>(local_column.type, local_index.index);
	auto physical = global_column.type.InternalType();
	bool nested = physical == PhysicalType::LIST || physical == PhysicalType::STRUCT || physical == PhysicalType::ARRAY;
	auto mapping_kind = mapping.mapping_value.type().id();
	bool remappable = mapping.mapping_value.IsNull() || mapping_kind == LogicalTypeId::STRUCT;
	if (!nested || !remappable || is_trivial) {
		if (local_column.type == global_column.type) {
			return expression;
		}
		return BoundCastExpression::AddCastToType(context, std::move(expression), global_column.type);
	}
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(std::move(expression));
	arguments.push_back(make_uniq<BoundConstantExpression>(Value(global_column.type)));
	arguments.push_back(make_uniq<BoundConstantExpression>(std::move(mapping.mapping_value)));
	if (mapping.default_value) {
		arguments.push_back(std::move(mapping.default_value));
	} else {
		arguments.push_back(make_uniq<BoundConstantExpression>(Value()));
	}
	auto function = RemapStructFun::GetFunction();
	auto bind_data = function.bind(context, function, arguments);
	arguments[0] = BoundCastExpression::AddCastToType(context, std::move(arguments[0]), function.arguments[0]);
	return make_uniq<BoundFunctionExpression>(global_column.type, std::move(function), std::move(arguments),
	                                          std::move(bind_data));
}

} // namespace

MultiFileColumnMapper::MultiFileColumnMapper(ClientContext &context, MultiFileReader &multi_file_reader,
                                             MultiFileList &multi_file_list, MultiFileReaderData &reader_data,
                                             const vector<MultiFileColumnDefinition> &global_columns,
                                             const vector<ColumnIndex> &global_column_ids,
                                             optional_ptr<TableFilterSet> global_filters,
                                             const virtual_column_map_t &virtual_columns)
    : context(context), multi_file_reader(multi_file_reader), multi_file_list(multi_file_list),
      reader_data(reader_data), global_columns(global_columns), global_column_ids(global_column_ids),
      global_filters(global_filters), virtual_columns(virtual_columns) {
}

void MultiFileColumnMapper::ThrowColumnNotFoundError(const std::string &global_column_name) const {
	auto &reader = *reader_data.reader;
	vector<std::string> candidates;
	for (auto &column : reader.columns) {
		candidates.push_back(column.name);
	}
	auto &file_name = reader.GetFileName();
	throw InvalidInputException("Failed to read file \"%s\": schema mismatch in glob: column \"%s\" was read from "
	                            "the original file \"%s\", but could not be found in file \"%s\".\nCandidate names: "
	                            "%s\nIf you are trying to read files with different schemas, try setting "
	                            "union_by_name=True",
	                            file_name, global_column_name, multi_file_list.GetFirstFile().path, file_name,
	                            StringUtil::Join(candidates, ", "));
}

Value MultiFileColumnMapper::GetConstantValue(idx_t global_index) {
	auto &expression = reader_data.expressions[global_index];
	if (expression && expression->GetExpressionType() == ExpressionType::VALUE_CONSTANT) {
		return expression->Cast<BoundConstantExpression>().value;
	}
	for (auto &entry : reader_data.constant_map) {
		if (entry.column.index == global_index) {
			return entry.value;
		}
	}
	auto &column_id = global_column_ids[global_index];
	auto primary = column_id.GetPrimaryIndex();
	std::string name;
	if (IsVirtualColumn(primary)) {
		auto entry = virtual_columns.find(primary);
		name = entry == virtual_columns.end() ? std::to_string(primary) : entry->second.name;
	} else {
		name = global_columns[primary].name;
	}
	throw InternalException("Column '%s' is not present in the file, but no constant_map entry exists for it!", name);
}

FileMappingOutcome MultiFileColumnMapper::CreateMapping(MultiFileColumnMappingMode mapping_mode) {
	auto mapping = CreateColumnMapping(mapping_mode);
	std::map<idx_t, std::reference_wrapper<TableFilter>> remaining_filters;
	if (EvaluateConstantFilters(mapping, remaining_filters) == FileMappingOutcome::SKIP_FILE) {
		return FileMappingOutcome::SKIP_FILE;
	}
	reader_data.reader->filters = CreateFilters(remaining_filters, mapping);
	return FileMappingOutcome::READ_FILE;
}

ResultColumnMapping MultiFileColumnMapper::CreateColumnMapping(MultiFileColumnMappingMode mapping_mode) {
	auto &local_columns = reader_data.reader->columns;
	switch (mapping_mode) {
	case MultiFileColumnMappingMode::BY_NAME: {
		NameMapper mapper(*this, local_columns);
		return CreateColumnMappingByMapper(mapper);
	}
	case MultiFileColumnMappingMode::BY_FIELD_ID: {
		FieldIdMapper mapper(local_columns);
		return CreateColumnMappingByMapper(mapper);
	}
	default:
		throw InternalException("Unsupported MultiFileColumnMappingMode type");
	}
}

ResultColumnMapping MultiFileColumnMapper::CreateColumnMappingByMapper(const ColumnMapper &mapper) {
	auto &reader = *reader_data.reader;
	ResultColumnMapping result;
	for (idx_t k = 0; k < global_column_ids.size(); k++) {
		MultiFileLocalIndex local_index(reader.column_ids.size());
		auto &global_id = global_column_ids[k];

		optional_ptr<const MultiFileConstantEntry> constant;
		for (auto &entry : reader_data.constant_map) {
			if (entry.column.index == k) {
				constant = &entry;
				break;
			}
		}
		if (constant) {
			reader_data.expressions.push_back(make_uniq<BoundConstantExpression>(constant->value));
			continue;
		}

		auto column_id = global_id.GetPrimaryIndex();
		optional_ptr<const MultiFileColumnDefinition> global_column_reference;
		if (IsVirtualColumn(column_id)) {
			auto entry = virtual_columns.find(column_id);
			if (entry == virtual_columns.end()) {
				throw InternalException("Virtual column id %d not found in virtual columns map", column_id);
			}
			auto &virtual_column = entry->second;
			auto constant_expression =
			    multi_file_reader.GetConstantVirtualColumn(reader_data, column_id, virtual_column.type);
			if (constant_expression) {
				reader_data.expressions.push_back(std::move(constant_expression));
				continue;
			}
			auto expression = multi_file_reader.GetVirtualColumnExpression(
			    context, reader_data, reader.columns, column_id, virtual_column.type, local_index,
			    global_column_reference);
			if (expression->GetExpressionType() == ExpressionType::VALUE_CONSTANT) {
				reader_data.expressions.push_back(std::move(expression));
				continue;
			}
			if (!global_column_reference) {
				auto kind = expression->GetExpressionType() == ExpressionType::BOUND_REF
				                ? MultiFileColumnMapKind::DIRECT
				                : MultiFileColumnMapKind::EXPRESSION;
				reader_data.expressions.push_back(std::move(expression));
				reader.columns.emplace_back(virtual_column.name, virtual_column.type);
				reader.AddVirtualColumn(column_id);
				result.global_to_local.emplace(k, MultiFileColumnMap(MultiFileIndexMapping(local_index.index),
				                                                     virtual_column.type, virtual_column.type, kind));
				auto position = reader.columns.size() - 1;
				reader.column_ids.emplace_back(position);
				reader.column_indexes.emplace_back(position);
				continue;
			}
			// the reader maps this virtual column onto a column of the file instead
		}
		auto &global_column = global_column_reference ? *global_column_reference : global_columns[column_id];

		if (reader.UseCastMap()) {
			auto found = mapper.Find(global_column);
			if (!found.IsValid()) {
				ThrowColumnNotFoundError(global_column.name);
			}
			auto local_id = found.GetIndex();
			auto &local_column = reader.columns[local_id];
			reader_data.expressions.push_back(make_uniq<BoundReferenceExpression>(global_column.type, local_index.index));
			bool same_type = local_column.type == global_column.type;
			ColumnIndex reader_index(local_id);
			if (same_type) {
				reader_index = ColumnIndex(local_id, global_id.GetChildIndexes());
			} else {
				reader.cast_map[local_id] = global_column.type;
			}
			result.global_to_local.emplace(
			    k, MultiFileColumnMap(MultiFileIndexMapping(local_index.index), local_column.type, global_column.type,
			                          same_type ? MultiFileColumnMapKind::DIRECT : MultiFileColumnMapKind::CONVERTED));
			reader.column_ids.emplace_back(local_id);
			reader.column_indexes.push_back(std::move(reader_index));
			continue;
		}

		auto map_result = MapColumn(context, global_column, global_id, reader.columns, mapper,
		                            optional_idx(local_index.index));
		if (!map_result.column_index) {
			reader_data.expressions.push_back(std::move(map_result.default_value));
			continue;
		}
		bool is_trivial = IsTriviallyMappable(global_column, reader.columns, mapper, optional_idx());
		auto local_id = map_result.column_index->GetPrimaryIndex();
		// the type is copied: a later virtual column may grow the reader's column list
		auto local_type = map_result.local_column->type;
		reader_data.expressions.push_back(
		    ConstructMapExpression(context, local_index, map_result, global_column, is_trivial));
		result.global_to_local.emplace(
		    k, MultiFileColumnMap(std::move(*map_result.mapping), std::move(local_type), global_column.type,
		                          is_trivial ? MultiFileColumnMapKind::DIRECT : MultiFileColumnMapKind::CONVERTED));
		reader.column_ids.emplace_back(local_id);
		reader.column_indexes.push_back(std::move(*map_result.column_index));
	}
	return result;
}

FileMappingOutcome MultiFileReader::CreateMapping(ClientContext &context, MultiFileReaderData &reader_data,
                                                  const vector<MultiFileColumnDefinition> &global_columns,
                                                  const vector<ColumnIndex> &global_column_ids,
                                                  optional_ptr<TableFilterSet> filters, MultiFileList &multi_file_list,
                                                  const MultiFileReaderBindData &bind_data,
                                                  const virtual_column_map_t &virtual_columns,
                                                  MultiFileColumnMappingMode mapping_mode) {
	MultiFileColumnMapper mapper(context, *this, multi_file_list, reader_data, global_columns, global_column_ids,
	                             filters, virtual_columns);
	return mapper.CreateMapping(mapping_mode);
}

FileMappingOutcome MultiFileReader::CreateMapping(ClientContext &context, MultiFileReaderData &reader_data,
                                                  const vector<MultiFileColumnDefinition> &global_columns,
                                                  const vector<ColumnIndex> &global_column_ids,
                                                  optional_ptr<TableFilterSet> filters, MultiFileList &multi_file_list,
                                                  const MultiFileReaderBindData &bind_data,
                                                  const virtual_column_map_t &virtual_columns) {
	return CreateMapping(context, reader_data, global_columns, global_column_ids, filters, multi_file_list, bind_data,
	                     virtual_columns, bind_data.mapping);
}

} // namespace vellum
