#include "vellum/storage/statistics/base_statistics.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <cstring>

namespace vellum {

// Calls op with a value of the statistics class that handles the kind, so that each operation
// below names its per-kind function once; false for kinds without type-specific statistics.
template <class OP>
static bool VisitStatsKind(StatisticsType stats_type, OP &&op) {
	switch (stats_type) {
	case StatisticsType::NUMERIC_STATS:
		op(NumericStats());
		return true;
	case StatisticsType::STRING_STATS:
		op(StringStats());
		return true;
	case StatisticsType::LIST_STATS:
		op(ListStats());
		return true;
	case StatisticsType::STRUCT_STATS:
		op(StructStats());
		return true;
	case StatisticsType::ARRAY_STATS:
		op(ArrayStats());
		return true;
	default:
		return false;
	}
}

BaseStatistics::BaseStatistics() : type(LogicalType::INVALID) {
	has_null = false;
	has_no_null = false;
	distinct_count = 0;
	memset(&stats_union, 0, sizeof(stats_union));
}

BaseStatistics::BaseStatistics(LogicalType type) {
	Construct(std::move(type));
}

BaseStatistics::~BaseStatistics() = default;

BaseStatistics::BaseStatistics(BaseStatistics &&other) noexcept {
	std::swap(type, other.type);
	has_null = other.has_null;
	has_no_null = other.has_no_null;
	distinct_count = other.distinct_count;
	stats_union = other.stats_union;
	std::swap(child_stats, other.child_stats);
}

BaseStatistics &BaseStatistics::operator=(BaseStatistics &&other) noexcept {
	std::swap(type, other.type);
	has_null = other.has_null;
	has_no_null = other.has_no_null;
	distinct_count = other.distinct_count;
	stats_union = other.stats_union;
	std::swap(child_stats, other.child_stats);
	return *this;
}

void BaseStatistics::Construct(LogicalType type_p) {
	type = std::move(type_p);
	has_null = false;
	has_no_null = false;
	distinct_count = 0;
	memset(&stats_union, 0, sizeof(stats_union));
	switch (GetStatsType()) {
	case StatisticsType::LIST_STATS:
		ListStats::Construct(*this);
		break;
	case StatisticsType::STRUCT_STATS:
		StructStats::Construct(*this);
		break;
	case StatisticsType::ARRAY_STATS:
		ArrayStats::Construct(*this);
		break;
	default:
		break;
	}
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

StatisticsType BaseStatistics::GetStatsType() const {
	return GetStatsType(type);
}

BaseStatistics BaseStatistics::CreateEmptyType(LogicalType type) {
	BaseStatistics result;
	if (!VisitStatsKind(GetStatsType(type),
	                    [&](auto kind) { result = decltype(kind)::CreateEmpty(std::move(type)); })) {
		return BaseStatistics(std::move(type));
	}
	return result;
}

BaseStatistics BaseStatistics::CreateUnknownType(LogicalType type) {
	BaseStatistics result;
	if (!VisitStatsKind(GetStatsType(type),
	                    [&](auto kind) { result = decltype(kind)::CreateUnknown(std::move(type)); })) {
		return BaseStatistics(std::move(type));
	}
	return result;
}

BaseStatistics BaseStatistics::CreateEmpty(LogicalType type) {
	if (type.InternalType() == PhysicalType::BIT) {
		// The validity column: nothing appended yet means neither NULL nor valid rows.
		BaseStatistics result(std::move(type));
		result.Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
		result.Set(StatsInfo::CANNOT_HAVE_VALID_VALUES);
		return result;
	}
	auto result = CreateEmptyType(std::move(type));
	result.InitializeEmpty();
	return result;
}

BaseStatistics BaseStatistics::CreateUnknown(LogicalType type) {
	auto result = CreateUnknownType(std::move(type));
	result.InitializeUnknown();
	return result;
}

BaseStatistics BaseStatistics::FromConstant(const Value &value) {
	auto &type = value.type();
	BaseStatistics result(type);
	switch (GetStatsType(type)) {
	case StatisticsType::NUMERIC_STATS:
		result = NumericStats::CreateEmpty(type);
		NumericStats::SetMin(result, value);
		NumericStats::SetMax(result, value);
		break;
	case StatisticsType::STRING_STATS:
		result = StringStats::CreateEmpty(type);
		if (!value.IsNull()) {
			auto &text = StringValue::Get(value);
			StringStats::Update(result, string_t(text.c_str(), static_cast<uint32_t>(text.size())));
		}
		break;
	case StatisticsType::LIST_STATS:
		result = ListStats::CreateEmpty(type);
		if (!value.IsNull()) {
			auto &child_stats = ListStats::GetChildStats(result);
			for (auto &child : ListValue::GetChildren(value)) {
				child_stats.Merge(FromConstant(child));
			}
		}
		break;
	case StatisticsType::ARRAY_STATS:
		result = ArrayStats::CreateEmpty(type);
		if (!value.IsNull()) {
			auto &child_stats = ArrayStats::GetChildStats(result);
			for (auto &child : ArrayValue::GetChildren(value)) {
				child_stats.Merge(FromConstant(child));
			}
		}
		break;
	case StatisticsType::STRUCT_STATS: {
		result = StructStats::CreateEmpty(type);
		auto field_count = StructType::GetChildCount(type);
		for (idx_t i = 0; i < field_count; i++) {
			if (value.IsNull()) {
				StructStats::SetChildStats(result, i, FromConstant(Value(StructType::GetChildType(type, i))));
			} else {
				StructStats::SetChildStats(result, i, FromConstant(StructValue::GetChildren(value)[i]));
			}
		}
		break;
	}
	default:
		break;
	}
	result.distinct_count = 1;
	if (value.IsNull()) {
		result.Set(StatsInfo::CAN_HAVE_NULL_VALUES);
		result.Set(StatsInfo::CANNOT_HAVE_VALID_VALUES);
	} else {
		result.Set(StatsInfo::CANNOT_HAVE_NULL_VALUES);
		result.Set(StatsInfo::CAN_HAVE_VALID_VALUES);
	}
	return result;
}

BaseStatistics BaseStatistics::Copy() const {
	BaseStatistics result(type);
	result.Copy(*this);
	return result;
}

unique_ptr<BaseStatistics> BaseStatistics::ToUnique() const {
	auto result = make_uniq<BaseStatistics>(type);
	result->Copy(*this);
	return result;
}

void BaseStatistics::Copy(const BaseStatistics &other) {
	CopyBase(other);
	stats_union = other.stats_union;
	switch (GetStatsType()) {
	case StatisticsType::LIST_STATS:
		ListStats::Copy(*this, other);
		break;
	case StatisticsType::STRUCT_STATS:
		StructStats::Copy(*this, other);
		break;
	case StatisticsType::ARRAY_STATS:
		ArrayStats::Copy(*this, other);
		break;
	default:
		break;
	}
}

void BaseStatistics::CopyBase(const BaseStatistics &other) {
	has_null = other.has_null;
	has_no_null = other.has_no_null;
	distinct_count = other.distinct_count;
}

void BaseStatistics::CopyValidity(const BaseStatistics &other) {
	has_null = other.has_null;
	has_no_null = other.has_no_null;
}

void BaseStatistics::CombineValidity(const BaseStatistics &left, const BaseStatistics &right) {
	has_null = left.has_null || right.has_null;
	has_no_null = left.has_no_null || right.has_no_null;
}

void BaseStatistics::Merge(const BaseStatistics &other) {
	has_null = has_null || other.has_null;
	has_no_null = has_no_null || other.has_no_null;
	VisitStatsKind(GetStatsType(), [&](auto kind) { decltype(kind)::Merge(*this, other); });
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

void BaseStatistics::SetHasNull() {
	has_null = true;
	if (type.InternalType() == PhysicalType::STRUCT) {
		auto field_count = StructType::GetChildCount(type);
		for (idx_t i = 0; i < field_count; i++) {
			child_stats[i].SetHasNull();
		}
	}
}

void BaseStatistics::SetHasNoNull() {
	has_no_null = true;
	if (type.InternalType() == PhysicalType::STRUCT) {
		auto field_count = StructType::GetChildCount(type);
		for (idx_t i = 0; i < field_count; i++) {
			child_stats[i].SetHasNoNull();
		}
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

bool BaseStatistics::IsConstant() const {
	if (type.id() == LogicalTypeId::VALIDITY) {
		return has_null != has_no_null;
	}
	if (GetStatsType() == StatisticsType::NUMERIC_STATS) {
		return NumericStats::IsConstant(*this);
	}
	return false;
}

void BaseStatistics::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "has_null", has_null);
	serializer.WriteProperty(101, "has_no_null", has_no_null);
	serializer.WriteProperty(102, "distinct_count", distinct_count);
	serializer.WriteObjectProperty(103, "type_stats", [&](Serializer &object) {
		VisitStatsKind(GetStatsType(), [&](auto kind) { decltype(kind)::Serialize(*this, object); });
	});
}

BaseStatistics BaseStatistics::Deserialize(Deserializer &deserializer) {
	auto has_null = deserializer.ReadProperty<bool>(100, "has_null");
	auto has_no_null = deserializer.ReadProperty<bool>(101, "has_no_null");
	auto distinct_count = deserializer.ReadProperty<idx_t>(102, "distinct_count");
	auto &type = deserializer.GetContext<const LogicalType &>();
	BaseStatistics result(type);
	result.has_null = has_null;
	result.has_no_null = has_no_null;
	result.distinct_count = distinct_count;
	deserializer.ReadObjectProperty(103, "type_stats", [&](Deserializer &object) {
		VisitStatsKind(result.GetStatsType(), [&](auto kind) { decltype(kind)::Deserialize(object, result); });
	});
	return result;
}

std::string BaseStatistics::ToString() const {
	auto null_part = StringUtil::Format("[Has Null: %s, Has No Null: %s]", has_null ? "true" : "false",
	                                    has_no_null ? "true" : "false");
	std::string distinct_part;
	if (distinct_count > 0) {
		distinct_part = StringUtil::Format("[Approx Unique: %lld]", distinct_count);
	}
	auto result = StringUtil::Format("%s%s", null_part, distinct_part);
	VisitStatsKind(GetStatsType(), [&](auto kind) { result += decltype(kind)::ToString(*this); });
	return result;
}

} // namespace vellum
