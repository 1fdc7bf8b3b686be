#include "vellum/planner/table_filter.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/dynamic_filter.hpp"
#include "vellum/planner/filter/expression_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/filter/optional_filter.hpp"
#include "vellum/planner/filter/struct_filter.hpp"

namespace vellum {

namespace {

const EnumNameEntry TABLE_FILTER_TYPE_NAMES[] = {
    {0, "CONSTANT_COMPARISON"}, {1, "IS_NULL"},          {2, "IS_NOT_NULL"},     {3, "CONJUNCTION_OR"},
    {4, "CONJUNCTION_AND"},     {5, "STRUCT_EXTRACT"},   {6, "OPTIONAL_FILTER"}, {7, "IN_FILTER"},
    {8, "DYNAMIC_FILTER"},      {9, "EXPRESSION_FILTER"}};

const EnumNameEntry FILTER_PROPAGATE_RESULT_NAMES[] = {{0, "NO_PRUNING_POSSIBLE"},
                                                       {1, "FILTER_ALWAYS_TRUE"},
                                                       {2, "FILTER_ALWAYS_FALSE"},
                                                       {3, "FILTER_TRUE_OR_NULL"},
                                                       {4, "FILTER_FALSE_OR_NULL"}};

} // namespace

template <>
const char *EnumUtil::ToChars<TableFilterType>(TableFilterType value) {
	return EnumNameLookup(TABLE_FILTER_TYPE_NAMES, "TableFilterType", static_cast<uint32_t>(value));
}

template <>
TableFilterType EnumUtil::FromString<TableFilterType>(const char *value) {
	return static_cast<TableFilterType>(EnumValueLookup(TABLE_FILTER_TYPE_NAMES, "TableFilterType", value));
}

template <>
const char *EnumUtil::ToChars<FilterPropagateResult>(FilterPropagateResult value) {
	return EnumNameLookup(FILTER_PROPAGATE_RESULT_NAMES, "FilterPropagateResult", static_cast<uint32_t>(value));
}

template <>
FilterPropagateResult EnumUtil::FromString<FilterPropagateResult>(const char *value) {
	return static_cast<FilterPropagateResult>(
	    EnumValueLookup(FILTER_PROPAGATE_RESULT_NAMES, "FilterPropagateResult", value));
}

bool TableFilter::Equals(const TableFilter &other) const {
	return filter_type == other.filter_type;
}

void TableFilter::ThrowCastMismatch() {
	throw InternalException("Failed to cast to type - table filter type mismatch");
}

void TableFilter::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "filter_type", filter_type);
}

unique_ptr<TableFilter> TableFilter::Deserialize(Deserializer &deserializer) {
	auto filter_type = deserializer.ReadProperty<TableFilterType>(100, "filter_type");
	switch (filter_type) {
	case TableFilterType::CONSTANT_COMPARISON:
		return ConstantFilter::Deserialize(deserializer);
	case TableFilterType::IS_NULL:
		return IsNullFilter::Deserialize(deserializer);
	case TableFilterType::IS_NOT_NULL:
		return IsNotNullFilter::Deserialize(deserializer);
	case TableFilterType::CONJUNCTION_OR:
		return ConjunctionOrFilter::Deserialize(deserializer);
	case TableFilterType::CONJUNCTION_AND:
		return ConjunctionAndFilter::Deserialize(deserializer);
	case TableFilterType::STRUCT_EXTRACT:
		return StructFilter::Deserialize(deserializer);
	case TableFilterType::OPTIONAL_FILTER:
		return OptionalFilter::Deserialize(deserializer);
	case TableFilterType::IN_FILTER:
		return InFilter::Deserialize(deserializer);
	case TableFilterType::DYNAMIC_FILTER:
		return DynamicFilter::Deserialize(deserializer);
	case TableFilterType::EXPRESSION_FILTER:
		return ExpressionFilter::Deserialize(deserializer);
	default:
		throw SerializationException("Unsupported type for deserialization of TableFilter!");
	}
}

} // namespace vellum
