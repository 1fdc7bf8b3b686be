#include "vellum/storage/statistics/base_statistics.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"
#include "vellum/storage/statistics/struct_stats.hpp"

#include <cstring>

namespace vellum {

BaseStatistics::BaseStatistics(LogicalType type_p)
    : type(std::move(type_p)), has_null(false), has_no_null(false), has_min(false), has_max(false), min(type),
      max(type), has_unicode(true) {
	memset(string_min, 0, MAX_STRING_MINMAX_SIZE);
	memset(string_max, 0, MAX_STRING_MINMAX_SIZE);
	if (GetStatsType() == StatisticsType::STRUCT_STATS) {
		for (auto &child : StructType::GetChildTypes(type)) {
			child_stats.emplace_back(child.second);
		}
	}
}

BaseStatistics::BaseStatistics(BaseStatistics &&other) noexcept = default;
BaseStatistics &BaseStatistics::operator=(BaseStatistics &&other) noexcept = default;
BaseStatistics::~BaseStatistics() = default;

StatisticsType BaseStatistics::GetStatsType() const {
	return GetStatsType(type);
}

StatisticsType BaseStatistics::GetStatsType(const LogicalType &type) {
	if (type.id() == LogicalTypeId::SQLNULL) {
		return StatisticsType::BASE_STATS;
	}
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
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
		return StatisticsType::NUMERIC_STATS;
	case PhysicalType::VARCHAR:
		return StatisticsType::STRING_STATS;
	case PhysicalType::LIST:
		return StatisticsType::LIST_STATS;
	case PhysicalType::STRUCT:
		return StatisticsType::STRUCT_STATS;
	case PhysicalType::ARRAY:
		return StatisticsType::ARRAY_STATS;
	default:
		return StatisticsType::BASE_STATS;
	}
}

BaseStatistics BaseStatistics::CreateEmpty(LogicalType type) {
	switch (GetStatsType(type)) {
	case StatisticsType::NUMERIC_STATS:
		return NumericStats::CreateEmpty(std::move(type));
	case StatisticsType::STRING_STATS:
		return StringStats::CreateEmpty(std::move(type));
	case StatisticsType::STRUCT_STATS:
		return StructStats::CreateEmpty(std::move(type));
	default: {
		BaseStatistics result(std::move(type));
		result.InitializeEmpty();
		return result;
	}
	}
}

BaseStatistics BaseStatistics::CreateUnknown(LogicalType type) {
	switch (GetStatsType(type)) {
	case StatisticsType::NUMERIC_STATS:
		return NumericStats::CreateUnknown(std::move(type));
	case StatisticsType::STRING_STATS:
		return StringStats::CreateUnknown(std::move(type));
	case StatisticsType::STRUCT_STATS:
		return StructStats::CreateUnknown(std::move(type));
	default: {
		BaseStatistics result(std::move(type));
		result.InitializeUnknown();
		return result;
	}
	}
}

void BaseStatistics::SetHasNull() {
	has_null = true;
	for (auto &child : child_stats) {
		child.SetHasNull();
	}
}

void BaseStatistics::SetHasNoNull() {
	has_no_null = true;
	for (auto &child : child_stats) {
		child.SetHasNoNull();
	}
}

void BaseStatistics::Set(StatsInfo info) {
	switch (info) {
	case StatsInfo::CAN_HAVE_NULL_VALUES:
		SetHasNull();
		break;
	case StatsInfo::CANNOT_HAVE_NULL_VALUES:
		has_null = false;
		break;
	case StatsInfo::CAN_HAVE_VALID_VALUES:
		SetHasNoNull();
		break;
	case StatsInfo::CANNOT_HAVE_VALID_VALUES:
		has_no_null = false;
		break;
	case StatsInfo::CAN_HAVE_NULL_AND_VALID_VALUES:
		SetHasNull();
		SetHasNoNull();
		break;
	default:
		throw InternalException("Unrecognized StatsInfo for BaseStatistics::Set");
	}
}

void BaseStatistics::InitializeUnknown() {
	has_null = true;
	has_no_null = true;
}

void BaseStatistics::InitializeEmpty() {
	has_null = false;
	has_no_null = true;
}

BaseStatistics BaseStatistics::Copy() const {
	BaseStatistics result(type);
	result.has_null = has_null;
	result.has_no_null = has_no_null;
	result.has_min = has_min;
	result.has_max = has_max;
	result.min = min;
	result.max = max;
	memcpy(result.string_min, string_min, MAX_STRING_MINMAX_SIZE);
	memcpy(result.string_max, string_max, MAX_STRING_MINMAX_SIZE);
	result.has_unicode = has_unicode;
	result.child_stats.clear();
	for (auto &child : child_stats) {
		result.child_stats.push_back(child.Copy());
	}
	return result;
}

unique_ptr<BaseStatistics> BaseStatistics::ToUnique() const {
	return make_uniq<BaseStatistics>(Copy());
}

void BaseStatistics::Merge(const BaseStatistics &other) {
	has_null = has_null || other.has_null;
	has_no_null = has_no_null || other.has_no_null;
	switch (GetStatsType()) {
	case StatisticsType::NUMERIC_STATS:
		// a side without a bound leaves the merged statistics without it
		if (has_min && other.has_min) {
			if (other.min < min) {
				min = other.min;
			}
		} else {
			has_min = false;
		}
		if (has_max && other.has_max) {
			if (other.max > max) {
				max = other.max;
			}
		} else {
			has_max = false;
		}
		break;
	case StatisticsType::STRING_STATS:
		if (memcmp(other.string_min, string_min, MAX_STRING_MINMAX_SIZE) < 0) {
			memcpy(string_min, other.string_min, MAX_STRING_MINMAX_SIZE);
		}
		if (memcmp(other.string_max, string_max, MAX_STRING_MINMAX_SIZE) > 0) {
			memcpy(string_max, other.string_max, MAX_STRING_MINMAX_SIZE);
		}
		has_unicode = has_unicode || other.has_unicode;
		break;
	case StatisticsType::STRUCT_STATS:
		if (child_stats.size() != other.child_stats.size()) {
			throw InternalException("Cannot merge statistics of structs with different fields");
		}
		for (idx_t i = 0; i < child_stats.size(); i++) {
			child_stats[i].Merge(other.child_stats[i]);
		}
		break;
	default:
		break;
	}
}

void BaseStatistics::CopyValidity(const BaseStatistics &other) {
	has_null = other.has_null;
	has_no_null = other.has_no_null;
}

void BaseStatistics::CombineValidity(const BaseStatistics &left, const BaseStatistics &right) {
	has_null = left.has_null || right.has_null;
	has_no_null = left.has_no_null || right.has_no_null;
}

} // namespace vellum
