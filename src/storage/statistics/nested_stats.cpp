#include "vellum/storage/statistics/nested_stats.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

//! The list and array statistics share everything but the child type and the error text.
template <class TYPE_INFO>
struct SingleChildStats {
	static void Construct(BaseStatistics &stats, unsafe_unique_array<BaseStatistics> &children) {
		children = unsafe_unique_array<BaseStatistics>(new BaseStatistics[1]);
		children[0] = BaseStatistics(TYPE_INFO::GetChildType(stats.GetType()));
	}
};

struct ListTypeInfo {
	static const LogicalType &GetChildType(const LogicalType &type) {
		return ListType::GetChildType(type);
	}
};

struct ArrayTypeInfo {
	static const LogicalType &GetChildType(const LogicalType &type) {
		return ArrayType::GetChildType(type);
	}
};

void SerializeChild(const BaseStatistics &child, Serializer &serializer) {
	serializer.WriteObjectProperty(200, "child_stats", [&](Serializer &object) { child.Serialize(object); });
}

void DeserializeChild(Deserializer &deserializer, const LogicalType &child_type, BaseStatistics &child) {
	deserializer.PushContext(child_type);
	deserializer.ReadObjectProperty(200, "child_stats",
	                                [&](Deserializer &object) { child.Copy(BaseStatistics::Deserialize(object)); });
	deserializer.PopContext<const LogicalType &>();
}

} // namespace

// ---- ListStats ----

void ListStats::Construct(BaseStatistics &stats) {
	SingleChildStats<ListTypeInfo>::Construct(stats, stats.child_stats);
}

BaseStatistics ListStats::CreateUnknown(LogicalType type) {
	auto &child_type = ListType::GetChildType(type);
	BaseStatistics result(type);
	result.InitializeUnknown();
	result.child_stats[0].Copy(BaseStatistics::CreateUnknown(child_type));
	return result;
}

BaseStatistics ListStats::CreateEmpty(LogicalType type) {
	auto &child_type = ListType::GetChildType(type);
	BaseStatistics result(type);
	result.InitializeEmpty();
	result.child_stats[0].Copy(BaseStatistics::CreateEmpty(child_type));
	return result;
}

const BaseStatistics &ListStats::GetChildStats(const BaseStatistics &stats) {
	if (stats.GetStatsType() != StatisticsType::LIST_STATS) {
		throw InternalException("ListStats::GetChildStats called on stats that is not a list");
	}
	return stats.child_stats[0];
}

BaseStatistics &ListStats::GetChildStats(BaseStatistics &stats) {
	if (stats.GetStatsType() != StatisticsType::LIST_STATS) {
		throw InternalException("ListStats::GetChildStats called on stats that is not a list");
	}
	return stats.child_stats[0];
}

void ListStats::SetChildStats(BaseStatistics &stats, unique_ptr<BaseStatistics> new_stats) {
	auto &child = GetChildStats(stats);
	if (!new_stats) {
		child.Copy(BaseStatistics::CreateUnknown(ListType::GetChildType(stats.GetType())));
	} else {
		child.Copy(*new_stats);
	}
}

void ListStats::Copy(BaseStatistics &stats, const BaseStatistics &other) {
	GetChildStats(stats).Copy(GetChildStats(other));
}

void ListStats::Merge(BaseStatistics &stats, const BaseStatistics &other) {
	if (other.GetType().id() == LogicalTypeId::VALIDITY) {
		return;
	}
	GetChildStats(stats).Merge(GetChildStats(other));
}

void ListStats::Serialize(const BaseStatistics &stats, Serializer &serializer) {
	SerializeChild(GetChildStats(stats), serializer);
}

void ListStats::Deserialize(Deserializer &deserializer, BaseStatistics &stats) {
	DeserializeChild(deserializer, ListType::GetChildType(stats.GetType()), GetChildStats(stats));
}

std::string ListStats::ToString(const BaseStatistics &stats) {
	return StringUtil::Format("[%s]", GetChildStats(stats).ToString());
}

// ---- ArrayStats ----

void ArrayStats::Construct(BaseStatistics &stats) {
	SingleChildStats<ArrayTypeInfo>::Construct(stats, stats.child_stats);
}

BaseStatistics ArrayStats::CreateUnknown(LogicalType type) {
	auto &child_type = ArrayType::GetChildType(type);
	BaseStatistics result(type);
	result.InitializeUnknown();
	result.child_stats[0].Copy(BaseStatistics::CreateUnknown(child_type));
	return result;
}

BaseStatistics ArrayStats::CreateEmpty(LogicalType type) {
	auto &child_type = ArrayType::GetChildType(type);
	BaseStatistics result(type);
	result.InitializeEmpty();
	result.child_stats[0].Copy(BaseStatistics::CreateEmpty(child_type));
	return result;
}

const BaseStatistics &ArrayStats::GetChildStats(const BaseStatistics &stats) {
	if (stats.GetStatsType() != StatisticsType::ARRAY_STATS) {
		throw InternalException("ArrayStats::GetChildStats called on stats that is not a array");
	}
	return stats.child_stats[0];
}

BaseStatistics &ArrayStats::GetChildStats(BaseStatistics &stats) {
	if (stats.GetStatsType() != StatisticsType::ARRAY_STATS) {
		throw InternalException("ArrayStats::GetChildStats called on stats that is not a array");
	}
	return stats.child_stats[0];
}

void ArrayStats::SetChildStats(BaseStatistics &stats, unique_ptr<BaseStatistics> new_stats) {
	auto &child = GetChildStats(stats);
	if (!new_stats) {
		child.Copy(BaseStatistics::CreateUnknown(ArrayType::GetChildType(stats.GetType())));
	} else {
		child.Copy(*new_stats);
	}
}

void ArrayStats::Copy(BaseStatistics &stats, const BaseStatistics &other) {
	GetChildStats(stats).Copy(GetChildStats(other));
}

void ArrayStats::Merge(BaseStatistics &stats, const BaseStatistics &other) {
	if (other.GetType().id() == LogicalTypeId::VALIDITY) {
		return;
	}
	GetChildStats(stats).Merge(GetChildStats(other));
}

void ArrayStats::Serialize(const BaseStatistics &stats, Serializer &serializer) {
	SerializeChild(GetChildStats(stats), serializer);
}

void ArrayStats::Deserialize(Deserializer &deserializer, BaseStatistics &stats) {
	DeserializeChild(deserializer, ArrayType::GetChildType(stats.GetType()), GetChildStats(stats));
}

std::string ArrayStats::ToString(const BaseStatistics &stats) {
	return StringUtil::Format("[%s]", GetChildStats(stats).ToString());
}

// ---- StructStats ----

void StructStats::Construct(BaseStatistics &stats) {
	auto &fields = StructType::GetChildTypes(stats.GetType());
	stats.child_stats = unsafe_unique_array<BaseStatistics>(new BaseStatistics[fields.size()]);
	for (idx_t i = 0; i < fields.size(); i++) {
		stats.child_stats[i] = BaseStatistics(fields[i].second);
	}
}

BaseStatistics StructStats::CreateUnknown(LogicalType type) {
	auto &fields = StructType::GetChildTypes(type);
	BaseStatistics result(type);
	result.InitializeUnknown();
	for (idx_t i = 0; i < fields.size(); i++) {
		result.child_stats[i].Copy(BaseStatistics::CreateUnknown(fields[i].second));
	}
	return result;
}

BaseStatistics StructStats::CreateEmpty(LogicalType type) {
	auto &fields = StructType::GetChildTypes(type);
	BaseStatistics result(type);
	result.InitializeEmpty();
	for (idx_t i = 0; i < fields.size(); i++) {
		result.child_stats[i].Copy(BaseStatistics::CreateEmpty(fields[i].second));
	}
	return result;
}

const BaseStatistics *StructStats::GetChildStats(const BaseStatistics &stats) {
	if (stats.GetStatsType() != StatisticsType::STRUCT_STATS) {
		throw InternalException("Calling StructStats::GetChildStats on stats that is not a struct");
	}
	return stats.child_stats.get();
}

const BaseStatistics &StructStats::GetChildStats(const BaseStatistics &stats, idx_t i) {
	if (stats.GetStatsType() != StatisticsType::STRUCT_STATS) {
		throw InternalException("Calling StructStats::GetChildStats on stats that is not a struct");
	}
	if (i >= StructType::GetChildCount(stats.GetType())) {
		throw InternalException("Calling StructStats::GetChildStats but there are no stats for this index");
	}
	return stats.child_stats[i];
}

BaseStatistics &StructStats::GetChildStats(BaseStatistics &stats, idx_t i) {
	if (stats.GetStatsType() != StatisticsType::STRUCT_STATS) {
		throw InternalException("Calling StructStats::GetChildStats on stats that is not a struct");
	}
	if (i >= StructType::GetChildCount(stats.GetType())) {
		throw InternalException("Calling StructStats::GetChildStats but there are no stats for this index");
	}
	return stats.child_stats[i];
}

void StructStats::SetChildStats(BaseStatistics &stats, idx_t i, const BaseStatistics &new_stats) {
	GetChildStats(stats, i).Copy(new_stats);
}

void StructStats::SetChildStats(BaseStatistics &stats, idx_t i, unique_ptr<BaseStatistics> new_stats) {
	if (!new_stats) {
		GetChildStats(stats, i).Copy(BaseStatistics::CreateUnknown(StructType::GetChildType(stats.GetType(), i)));
	} else {
		GetChildStats(stats, i).Copy(*new_stats);
	}
}

void StructStats::Copy(BaseStatistics &stats, const BaseStatistics &other) {
	auto field_count = StructType::GetChildCount(stats.GetType());
	for (idx_t i = 0; i < field_count; i++) {
		stats.child_stats[i].Copy(other.child_stats[i]);
	}
}

void StructStats::Merge(BaseStatistics &stats, const BaseStatistics &other) {
	if (other.GetType().id() == LogicalTypeId::VALIDITY) {
		return;
	}
	auto field_count = StructType::GetChildCount(stats.GetType());
	for (idx_t i = 0; i < field_count; i++) {
		stats.child_stats[i].Merge(GetChildStats(other, i));
	}
}

void StructStats::Serialize(const BaseStatistics &stats, Serializer &serializer) {
	auto field_count = StructType::GetChildCount(stats.GetType());
	serializer.WriteListProperty(200, "child_stats", field_count, [&](Serializer::List &list, idx_t i) {
		list.WriteObjectElement([&](Serializer &object) { stats.child_stats[i].Serialize(object); });
	});
}

void StructStats::Deserialize(Deserializer &deserializer, BaseStatistics &stats) {
	auto &type = stats.GetType();
	auto &fields = StructType::GetChildTypes(type);
	deserializer.ReadListProperty(200, "child_stats", [&](Deserializer::ListReader &list, idx_t i) {
		if (i >= fields.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", i, fields.size());
		}
		deserializer.PushContext(fields[i].second);
		list.ReadObjectElement([&](Deserializer &object) {
			stats.child_stats[i].Copy(BaseStatistics::Deserialize(object));
			return 0;
		});
		deserializer.PopContext<const LogicalType &>();
	});
}

std::string StructStats::ToString(const BaseStatistics &stats) {
	auto &type = stats.GetType();
	std::string result = " {";
	auto field_count = StructType::GetChildCount(type);
	for (idx_t i = 0; i < field_count; i++) {
		if (i > 0) {
			result += ", ";
		}
		result += StructType::GetChildName(type, i) + ": " + stats.child_stats[i].ToString();
	}
	result += "}";
	return result;
}

} // namespace vellum
