#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <cstring>

namespace vellum {

namespace {

//! column OP constant against the bounds min..max (min not above max), in the order of T.
template <class T>
FilterPropagateResult CheckOneConstant(ExpressionType comparison_type, const T &min, const T &max,
                                       const T &constant) {
	auto less = [](const T &a, const T &b) { return GreaterThan::Operation(b, a); };
	auto less_equal = [](const T &a, const T &b) { return !GreaterThan::Operation(a, b); };
	auto greater_equal = [](const T &a, const T &b) { return GreaterThanEquals::Operation(a, b); };
	auto equal = [](const T &a, const T &b) { return Equals::Operation(a, b); };
	switch (comparison_type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		if (equal(constant, min) && equal(constant, max)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (less_equal(min, constant) && less_equal(constant, max)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_DISTINCT_FROM:
		if (less(constant, min) || GreaterThan::Operation(constant, max)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (!(equal(constant, min) && equal(constant, max))) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_LESSTHAN:
		if (less(max, constant)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (less(min, constant)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_GREATERTHAN:
		if (GreaterThan::Operation(min, constant)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (GreaterThan::Operation(max, constant)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		if (less_equal(max, constant)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (less_equal(min, constant)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		if (greater_equal(min, constant)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (greater_equal(max, constant)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	default:
		throw InternalException("Expression type in zonemap check not implemented");
	}
}

template <class T>
FilterPropagateResult CheckZonemapTemplated(const BaseStatistics &stats, ExpressionType comparison_type,
                                            const vector<Value> &constants) {
	auto &data = NumericStats::GetDataUnsafe(stats);
	auto min = data.min.GetReferenceUnsafe<T>();
	auto max = data.max.GetReferenceUnsafe<T>();
	// Any one constant that leaves room decides; all constants must be out for always false.
	for (auto &constant : constants) {
		auto result = CheckOneConstant<T>(comparison_type, min, max, constant.GetValueUnsafe<T>());
		if (result != FilterPropagateResult::FILTER_ALWAYS_FALSE) {
			return result;
		}
	}
	return FilterPropagateResult::FILTER_ALWAYS_FALSE;
}

int CompareBytes(const_data_ptr_t left, idx_t left_len, const_data_ptr_t right, idx_t right_len) {
	auto length = left_len < right_len ? left_len : right_len;
	for (idx_t i = 0; i < length; i++) {
		if (left[i] != right[i]) {
			return left[i] < right[i] ? -1 : 1;
		}
	}
	return 0;
}

} // namespace

FilterPropagateResult NumericStats::CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
                                                 const vector<Value> &constants) {
	if (!HasMinMax(stats)) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	switch (stats.GetType().InternalType()) {
	case PhysicalType::INT8:
		return CheckZonemapTemplated<int8_t>(stats, comparison_type, constants);
	case PhysicalType::INT16:
		return CheckZonemapTemplated<int16_t>(stats, comparison_type, constants);
	case PhysicalType::INT32:
		return CheckZonemapTemplated<int32_t>(stats, comparison_type, constants);
	case PhysicalType::INT64:
		return CheckZonemapTemplated<int64_t>(stats, comparison_type, constants);
	case PhysicalType::UINT8:
		return CheckZonemapTemplated<uint8_t>(stats, comparison_type, constants);
	case PhysicalType::UINT16:
		return CheckZonemapTemplated<uint16_t>(stats, comparison_type, constants);
	case PhysicalType::UINT32:
		return CheckZonemapTemplated<uint32_t>(stats, comparison_type, constants);
	case PhysicalType::UINT64:
		return CheckZonemapTemplated<uint64_t>(stats, comparison_type, constants);
	case PhysicalType::INT128:
		return CheckZonemapTemplated<hugeint_t>(stats, comparison_type, constants);
	case PhysicalType::UINT128:
		return CheckZonemapTemplated<uhugeint_t>(stats, comparison_type, constants);
	case PhysicalType::FLOAT:
		return CheckZonemapTemplated<float>(stats, comparison_type, constants);
	case PhysicalType::DOUBLE:
		return CheckZonemapTemplated<double>(stats, comparison_type, constants);
	default:
		throw InternalException("Unsupported type for NumericStats::CheckZonemap");
	}
}

FilterPropagateResult StringStats::CheckZonemap(const_data_ptr_t min_data, idx_t min_len, const_data_ptr_t max_data,
                                                idx_t max_len, ExpressionType comparison_type,
                                                const std::string &value) {
	auto data = const_data_ptr_cast(value.c_str());
	auto min_comp = CompareBytes(data, value.size(), min_data, min_len);
	auto max_comp = CompareBytes(data, value.size(), max_data, max_len);
	switch (comparison_type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		if (min_comp < 0 || max_comp > 0) {
			return FilterPropagateResult::FILTER_ALWAYS_FALSE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_DISTINCT_FROM:
		if (min_comp < 0 || max_comp > 0) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		if (min_comp < 0) {
			return FilterPropagateResult::FILTER_ALWAYS_FALSE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		if (max_comp > 0) {
			return FilterPropagateResult::FILTER_ALWAYS_FALSE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	default:
		throw InternalException("Expression type not implemented for string statistics zone map");
	}
}

FilterPropagateResult StringStats::CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
                                                const vector<Value> &constants) {
	auto &data = GetDataUnsafe(stats);
	for (auto &constant : constants) {
		auto result = CheckZonemap(data.min, MAX_STRING_MINMAX_SIZE, data.max, MAX_STRING_MINMAX_SIZE,
		                           comparison_type, StringValue::Get(constant));
		if (result != FilterPropagateResult::FILTER_ALWAYS_FALSE) {
			return result;
		}
	}
	return FilterPropagateResult::FILTER_ALWAYS_FALSE;
}

} // namespace vellum
