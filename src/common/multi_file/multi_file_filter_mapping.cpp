#include "vellum/common/enum_util.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/base_file_reader.hpp"
#include "vellum/common/multi_file/multi_file_column_mapper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/dynamic_filter.hpp"
#include "vellum/planner/filter/expression_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"
#include "vellum/planner/filter/struct_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

// The scan's filters for one file: decided once against the file's constant columns, or moved
// onto the file's own columns and types.

namespace {

unique_ptr<TableFilter> TryCastTableFilter(const TableFilter &filter, const MultiFileIndexMapping &index_mapping,
                                           const LogicalType &local_type);

unique_ptr<TableFilter> TryCastConstantFilter(const ConstantFilter &filter, const LogicalType &local_type) {
	if (!StatisticsPropagator::CanPropagateCast(filter.constant.type(), local_type)) {
		return nullptr;
	}
	Value cast_constant = filter.constant;
	if (!cast_constant.DefaultTryCastAs(local_type)) {
		return nullptr;
	}
	return make_uniq<ConstantFilter>(filter.comparison_type, std::move(cast_constant));
}

template <class CONJUNCTION>
unique_ptr<TableFilter> TryCastConjunction(const TableFilter &filter, const MultiFileIndexMapping &index_mapping,
                                           const LogicalType &local_type) {
	auto result = make_uniq<CONJUNCTION>();
	for (auto &child : filter.Cast<CONJUNCTION>().child_filters) {
		auto cast_child = TryCastTableFilter(*child, index_mapping, local_type);
		if (!cast_child) {
			return nullptr;
		}
		result->child_filters.push_back(std::move(cast_child));
	}
	return std::move(result);
}

unique_ptr<TableFilter> TryCastStructFilter(const StructFilter &filter, const MultiFileIndexMapping &index_mapping,
                                            const LogicalType &local_type) {
	auto entry = index_mapping.child_mapping.find(filter.child_idx);
	if (entry == index_mapping.child_mapping.end() || local_type.id() != LogicalTypeId::STRUCT) {
		return nullptr;
	}
	auto &child_mapping = *entry->second;
	auto local_position = child_mapping.index;
	if (local_position >= StructType::GetChildCount(local_type)) {
		return nullptr;
	}
	auto &field_type = StructType::GetChildType(local_type, local_position);
	auto child_filter = TryCastTableFilter(*filter.child_filter, child_mapping, field_type);
	if (!child_filter) {
		return nullptr;
	}
	return make_uniq<StructFilter>(local_position, StructType::GetChildName(local_type, local_position),
	                               std::move(child_filter));
}

unique_ptr<TableFilter> TryCastInFilter(const InFilter &filter, const LogicalType &local_type) {
	if (filter.values.empty()) {
		return make_uniq<InFilter>(vector<Value>());
	}
	if (!StatisticsPropagator::CanPropagateCast(filter.values[0].type(), local_type)) {
		return nullptr;
	}
	vector<Value> values;
	for (auto &value : filter.values) {
		Value cast_value = value;
		if (!cast_value.DefaultTryCastAs(local_type)) {
			return nullptr;
		}
		values.push_back(std::move(cast_value));
	}
	return make_uniq<InFilter>(std::move(values));
}

unique_ptr<TableFilter> TryCastTableFilter(const TableFilter &filter, const MultiFileIndexMapping &index_mapping,
                                           const LogicalType &local_type) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON:
		return TryCastConstantFilter(filter.Cast<ConstantFilter>(), local_type);
	case TableFilterType::IS_NULL:
	case TableFilterType::IS_NOT_NULL:
		return filter.Copy();
	case TableFilterType::CONJUNCTION_OR:
		return TryCastConjunction<ConjunctionOrFilter>(filter, index_mapping, local_type);
	case TableFilterType::CONJUNCTION_AND:
		return TryCastConjunction<ConjunctionAndFilter>(filter, index_mapping, local_type);
	case TableFilterType::STRUCT_EXTRACT:
		return TryCastStructFilter(filter.Cast<StructFilter>(), index_mapping, local_type);
	case TableFilterType::OPTIONAL_FILTER: {
		auto &child = filter.Cast<OptionalFilter>().child_filter;
		if (!child) {
			return nullptr;
		}
		auto cast_child = TryCastTableFilter(*child, index_mapping, local_type);
		if (!cast_child) {
			return nullptr;
		}
		return make_uniq<OptionalFilter>(std::move(cast_child));
	}
	case TableFilterType::IN_FILTER:
		return TryCastInFilter(filter.Cast<InFilter>(), local_type);
	case TableFilterType::DYNAMIC_FILTER: {
		auto &data = filter.Cast<DynamicFilter>().filter_data;
		if (!data) {
			return nullptr;
		}
		std::lock_guard<std::mutex> guard(data->lock);
		if (!data->initialized || !data->filter) {
			return nullptr;
		}
		// a snapshot: the rewritten filter no longer follows the dynamic value
		return TryCastTableFilter(*data->filter, index_mapping, local_type);
	}
	case TableFilterType::EXPRESSION_FILTER:
		return nullptr;
	default:
		throw NotImplementedException("Can't convert TableFilterType (%s) from global to local indexes",
		                              EnumUtil::ToString(filter.filter_type));
	}
}

void SetIndexToZero(unique_ptr<Expression> &expression) {
	ExpressionIterator::VisitExpressionClassMutable(expression, ExpressionClass::BOUND_REF,
	                                                [](unique_ptr<Expression> &child) {
		                                                child->Cast<BoundReferenceExpression>().index = 0;
	                                                });
}

} // namespace

FileMappingOutcome
MultiFileColumnMapper::EvaluateConstantFilters(ResultColumnMapping &mapping,
                                               std::map<idx_t, std::reference_wrapper<TableFilter>> &remaining_filters) {
	if (!global_filters) {
		return FileMappingOutcome::READ_FILE;
	}
	for (auto &entry : global_filters->filters) {
		auto global_index = entry.first;
		if (mapping.global_to_local.find(global_index) != mapping.global_to_local.end()) {
			remaining_filters.emplace(global_index, std::ref(*entry.second));
			continue;
		}
		auto constant = GetConstantValue(global_index);
		if (!EvaluateFilterAgainstConstant(*entry.second, constant)) {
			return FileMappingOutcome::SKIP_FILE;
		}
	}
	return FileMappingOutcome::READ_FILE;
}

bool MultiFileColumnMapper::EvaluateFilterAgainstConstant(TableFilter &filter, const Value &constant) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON:
		return !constant.IsNull() && filter.Cast<ConstantFilter>().Compare(constant);
	case TableFilterType::IS_NULL:
		return constant.IsNull();
	case TableFilterType::IS_NOT_NULL:
		return !constant.IsNull();
	case TableFilterType::CONJUNCTION_OR: {
		for (auto &child : filter.Cast<ConjunctionOrFilter>().child_filters) {
			if (EvaluateFilterAgainstConstant(*child, constant)) {
				return true;
			}
		}
		return false;
	}
	case TableFilterType::CONJUNCTION_AND: {
		for (auto &child : filter.Cast<ConjunctionAndFilter>().child_filters) {
			if (!EvaluateFilterAgainstConstant(*child, constant)) {
				return false;
			}
		}
		return true;
	}
	case TableFilterType::STRUCT_EXTRACT: {
		auto &struct_filter = filter.Cast<StructFilter>();
		auto &type = constant.type();
		if (type.id() != LogicalTypeId::STRUCT) {
			throw InternalException(
			    "Constant for this column is not of type struct, but used in a STRUCT_EXTRACT TableFilter");
		}
		auto field_count = StructType::GetChildCount(type);
		if (struct_filter.child_idx >= field_count) {
			throw InternalException("STRUCT_EXTRACT looks for child_idx %d, but constant only has %d children",
			                        struct_filter.child_idx, field_count);
		}
		auto &field_name = StructType::GetChildName(type, struct_filter.child_idx);
		if (!StringUtil::CIEquals(field_name, struct_filter.child_name)) {
			throw InternalException("STRUCT_EXTRACT looks for a child with name '%s' at index %d, but constant has a "
			                        "field with '%s' as the name for that index",
			                        struct_filter.child_name, struct_filter.child_idx, field_name);
		}
		// a NULL struct has NULL fields
		Value field = constant.IsNull() ? Value(StructType::GetChildType(type, struct_filter.child_idx))
		                                : StructValue::GetChildren(constant)[struct_filter.child_idx];
		return EvaluateFilterAgainstConstant(*struct_filter.child_filter, field);
	}
	case TableFilterType::OPTIONAL_FILTER: {
		auto &child = filter.Cast<OptionalFilter>().child_filter;
		return !child || EvaluateFilterAgainstConstant(*child, constant);
	}
	case TableFilterType::IN_FILTER: {
		auto &values = filter.Cast<InFilter>().values;
		if (values.empty() || constant.IsNull()) {
			return false;
		}
		for (auto &value : values) {
			if (value == constant) {
				return true;
			}
		}
		return false;
	}
	case TableFilterType::DYNAMIC_FILTER: {
		auto &data = filter.Cast<DynamicFilter>().filter_data;
		if (!data) {
			return true;
		}
		std::lock_guard<std::mutex> guard(data->lock);
		if (!data->initialized || !data->filter) {
			return true;
		}
		return EvaluateFilterAgainstConstant(*data->filter, constant);
	}
	case TableFilterType::EXPRESSION_FILTER:
		return filter.Cast<ExpressionFilter>().EvaluateWithConstant(context, constant);
	default:
		throw NotImplementedException("Can't evaluate TableFilterType (%s) against a constant",
		                              EnumUtil::ToString(filter.filter_type));
	}
}

unique_ptr<TableFilterSet>
MultiFileColumnMapper::CreateFilters(std::map<idx_t, std::reference_wrapper<TableFilter>> &remaining_filters,
                                     ResultColumnMapping &mapping) {
	if (remaining_filters.empty()) {
		return nullptr;
	}
	auto &reader = *reader_data.reader;
	auto result = make_uniq<TableFilterSet>();
	for (auto &entry : remaining_filters) {
		auto global_index = entry.first;
		auto &filter = entry.second.get();
		auto map_entry = mapping.global_to_local.find(global_index);
		if (map_entry == mapping.global_to_local.end()) {
			throw InternalException("Error in 'EvaluateConstantFilters', this filter should not end up in CreateFilters!");
		}
		auto &column_map = map_entry->second;
		auto local_index = column_map.mapping.index;
		auto local_column_id = reader.column_indexes[local_index].GetPrimaryIndex();
		unique_ptr<TableFilter> local_filter;
		if (column_map.kind == MultiFileColumnMapKind::DIRECT) {
			local_filter = filter.Copy();
		} else if (column_map.kind == MultiFileColumnMapKind::CONVERTED) {
			local_filter = TryCastTableFilter(filter, column_map.mapping, column_map.local_type);
		}
		if (local_filter) {
			result->filters[local_index] = std::move(local_filter);
			continue;
		}
		// no rewrite into the file's type: the reader converts the column itself and filters the
		// converted values, and the scan's own conversion becomes a plain reference
		result->filters[local_index] = filter.Copy();
		auto &expression = reader_data.expressions[global_index];
		SetIndexToZero(expression);
		reader.expression_map[local_column_id] = std::move(expression);
		expression = make_uniq<BoundReferenceExpression>(column_map.global_type, local_index);
	}
	return result;
}

} // namespace vellum
