#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

//! The statistics of LIST (and MAP) values: one child describing every element.
struct ListStats {
	static void Construct(BaseStatistics &stats);
	static BaseStatistics CreateUnknown(LogicalType type);
	static BaseStatistics CreateEmpty(LogicalType type);
	//! InternalException "ListStats::GetChildStats called on stats that is not a list".
	static const BaseStatistics &GetChildStats(const BaseStatistics &stats);
	static BaseStatistics &GetChildStats(BaseStatistics &stats);
	//! The child becomes a copy of new_stats, or unknown statistics when it is empty.
	static void SetChildStats(BaseStatistics &stats, unique_ptr<BaseStatistics> new_stats);
	static void Copy(BaseStatistics &stats, const BaseStatistics &other);
	static void Merge(BaseStatistics &stats, const BaseStatistics &other);
	static void Serialize(const BaseStatistics &stats, Serializer &serializer);
	static void Deserialize(Deserializer &deserializer, BaseStatistics &stats);
	static std::string ToString(const BaseStatistics &stats);
};

//! The statistics of fixed-size ARRAY values: one child describing every element.
struct ArrayStats {
	static void Construct(BaseStatistics &stats);
	static BaseStatistics CreateUnknown(LogicalType type);
	static BaseStatistics CreateEmpty(LogicalType type);
	//! InternalException "ArrayStats::GetChildStats called on stats that is not a array".
	static const BaseStatistics &GetChildStats(const BaseStatistics &stats);
	static BaseStatistics &GetChildStats(BaseStatistics &stats);
	static void SetChildStats(BaseStatistics &stats, unique_ptr<BaseStatistics> new_stats);
	static void Copy(BaseStatistics &stats, const BaseStatistics &other);
	static void Merge(BaseStatistics &stats, const BaseStatistics &other);
	static void Serialize(const BaseStatistics &stats, Serializer &serializer);
	static void Deserialize(Deserializer &deserializer, BaseStatistics &stats);
	static std::string ToString(const BaseStatistics &stats);
};

//! The statistics of STRUCT (and UNION) values: one child per field.
struct StructStats {
	static void Construct(BaseStatistics &stats);
	static BaseStatistics CreateUnknown(LogicalType type);
	static BaseStatistics CreateEmpty(LogicalType type);
	//! The whole child array; InternalException on statistics of another kind.
	static const BaseStatistics *GetChildStats(const BaseStatistics &stats);
	//! Child i; InternalException when i is not a field index.
	static const BaseStatistics &GetChildStats(const BaseStatistics &stats, idx_t i);
	static BaseStatistics &GetChildStats(BaseStatistics &stats, idx_t i);
	static void SetChildStats(BaseStatistics &stats, idx_t i, const BaseStatistics &new_stats);
	static void SetChildStats(BaseStatistics &stats, idx_t i, unique_ptr<BaseStatistics> new_stats);
	static void Copy(BaseStatistics &stats, const BaseStatistics &other);
	static void Merge(BaseStatistics &stats, const BaseStatistics &other);
	static void Serialize(const BaseStatistics &stats, Serializer &serializer);
	static void Deserialize(Deserializer &deserializer, BaseStatistics &stats);
	static std::string ToString(const BaseStatistics &stats);
};

} // namespace vellum
