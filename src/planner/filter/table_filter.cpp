#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/table_filter_state.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

namespace vellum {

unique_ptr<TableFilterState> TableFilterState::Initialize(ClientContext &, const TableFilter &filter) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON:
	case TableFilterType::IS_NULL:
	case TableFilterType::IS_NOT_NULL:
	case TableFilterType::OPTIONAL_FILTER:
		return make_uniq<TableFilterState>();
	case TableFilterType::CONJUNCTION_OR:
	case TableFilterType::CONJUNCTION_AND:
	case TableFilterType::STRUCT_EXTRACT:
	case TableFilterType::EXPRESSION_FILTER:
		throw NotImplementedException("Filters of type %d are not supported by table scans yet",
		                              static_cast<int32_t>(filter.filter_type));
	default:
		throw InternalException("Unsupported filter type for TableFilterState::Initialize");
	}
}

ConstantFilter::ConstantFilter(ExpressionType comparison_type, Value constant_p)
    : TableFilter(TableFilterType::CONSTANT_COMPARISON), comparison_type(comparison_type),
      constant(std::move(constant_p)) {
	if (constant.IsNull()) {
		throw InternalException("ConstantFilter constant cannot be NULL - use IsNullFilter instead");
	}
}

FilterPropagateResult ConstantFilter::CheckStatistics(BaseStatistics &stats) const {
	if (!stats.CanHaveNoNull()) {
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	}
	FilterPropagateResult result;
	vector<Value> constants {constant};
	switch (constant.type().InternalType()) {
	case PhysicalType::UINT8:
	case PhysicalType::INT8:
	case PhysicalType::UINT16:
	case PhysicalType::INT16:
	case PhysicalType::UINT32:
	case PhysicalType::INT32:
	case PhysicalType::UINT64:
	case PhysicalType::INT64:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
	case PhysicalType::UINT128:
	case PhysicalType::INT128:
		result = NumericStats::CheckZonemap(stats, comparison_type, constants);
		break;
	case PhysicalType::VARCHAR:
		result = StringStats::CheckZonemap(stats, comparison_type, constants);
		break;
	default:
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	if (result == FilterPropagateResult::FILTER_ALWAYS_TRUE && stats.CanHaveNull()) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	return result;
}

} // namespace vellum
