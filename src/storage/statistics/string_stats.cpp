#include "vellum/storage/statistics/string_stats.hpp"

#include "vellum/common/exception.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

constexpr idx_t PREFIX_SIZE = 8;

void MakeKey(const std::string &value, uint8_t target[]) {
	memset(target, 0, PREFIX_SIZE);
	memcpy(target, value.data(), std::min<idx_t>(value.size(), PREFIX_SIZE));
}

int CompareBytes(const uint8_t *left, const uint8_t *right, idx_t count) {
	for (idx_t i = 0; i < count; i++) {
		if (left[i] != right[i]) {
			return left[i] < right[i] ? -1 : 1;
		}
	}
	return 0;
}

std::string PrefixToString(const uint8_t prefix[]) {
	idx_t length = 0;
	while (length < PREFIX_SIZE && prefix[length] != 0) {
		length++;
	}
	return std::string(reinterpret_cast<const char *>(prefix), length);
}

} // namespace

BaseStatistics StringStats::CreateEmpty(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeEmpty();
	memset(result.string_min, 0xFF, PREFIX_SIZE);
	memset(result.string_max, 0, PREFIX_SIZE);
	result.has_unicode = false;
	return result;
}

BaseStatistics StringStats::CreateUnknown(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeUnknown();
	memset(result.string_min, 0, PREFIX_SIZE);
	memset(result.string_max, 0xFF, PREFIX_SIZE);
	result.has_unicode = true;
	return result;
}

void StringStats::Update(BaseStatistics &stats, const std::string &value) {
	uint8_t key[PREFIX_SIZE];
	MakeKey(value, key);
	if (CompareBytes(key, stats.string_min, PREFIX_SIZE) < 0) {
		memcpy(stats.string_min, key, PREFIX_SIZE);
	}
	if (CompareBytes(key, stats.string_max, PREFIX_SIZE) > 0) {
		memcpy(stats.string_max, key, PREFIX_SIZE);
	}
	for (auto byte : value) {
		if (static_cast<unsigned char>(byte) >= 0x80) {
			stats.has_unicode = true;
			break;
		}
	}
}

bool StringStats::CanContainUnicode(const BaseStatistics &stats) {
	if (stats.GetType().id() == LogicalTypeId::SQLNULL) {
		return true;
	}
	return stats.has_unicode;
}

void StringStats::SetContainsUnicode(BaseStatistics &stats) {
	stats.has_unicode = true;
}

void StringStats::SetMin(BaseStatistics &stats, const std::string &value) {
	MakeKey(value, stats.string_min);
}

void StringStats::SetMax(BaseStatistics &stats, const std::string &value) {
	MakeKey(value, stats.string_max);
}

std::string StringStats::Min(const BaseStatistics &stats) {
	return PrefixToString(stats.string_min);
}

std::string StringStats::Max(const BaseStatistics &stats) {
	return PrefixToString(stats.string_max);
}

FilterPropagateResult StringStats::CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
                                                const vector<Value> &constants) {
	for (auto &constant : constants) {
		auto result = CheckZonemap(stats.string_min, PREFIX_SIZE, stats.string_max, PREFIX_SIZE, comparison_type,
		                           StringValue::Get(constant));
		if (result != FilterPropagateResult::FILTER_ALWAYS_FALSE) {
			return result;
		}
	}
	return FilterPropagateResult::FILTER_ALWAYS_FALSE;
}

FilterPropagateResult StringStats::CheckZonemap(const uint8_t *min_data, idx_t min_len, const uint8_t *max_data,
                                                idx_t max_len, ExpressionType comparison_type,
                                                const std::string &constant) {
	auto data = reinterpret_cast<const uint8_t *>(constant.data());
	auto min_comparison = CompareBytes(data, min_data, std::min<idx_t>(constant.size(), min_len));
	auto max_comparison = CompareBytes(data, max_data, std::min<idx_t>(constant.size(), max_len));
	switch (comparison_type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		if (min_comparison < 0 || max_comparison > 0) {
			return FilterPropagateResult::FILTER_ALWAYS_FALSE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_DISTINCT_FROM:
		if (min_comparison < 0 || max_comparison > 0) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		if (min_comparison < 0) {
			return FilterPropagateResult::FILTER_ALWAYS_FALSE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		if (max_comparison > 0) {
			return FilterPropagateResult::FILTER_ALWAYS_FALSE;
		}
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	default:
		throw InternalException("Expression type not implemented for string statistics zone map");
	}
}

} // namespace vellum
