#include "vellum/storage/statistics/numeric_stats.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"

#include <limits>

namespace vellum {

namespace {

//! Calls OP::Operation<T> for the storage type of a numeric physical type.
template <class OP, class... ARGS>
void DispatchNumeric(PhysicalType physical_type, const char *error, ARGS &&...args) {
	switch (physical_type) {
	case PhysicalType::BOOL:
		return OP::template Operation<bool>(std::forward<ARGS>(args)...);
	case PhysicalType::INT8:
		return OP::template Operation<int8_t>(std::forward<ARGS>(args)...);
	case PhysicalType::INT16:
		return OP::template Operation<int16_t>(std::forward<ARGS>(args)...);
	case PhysicalType::INT32:
		return OP::template Operation<int32_t>(std::forward<ARGS>(args)...);
	case PhysicalType::INT64:
		return OP::template Operation<int64_t>(std::forward<ARGS>(args)...);
	case PhysicalType::UINT8:
		return OP::template Operation<uint8_t>(std::forward<ARGS>(args)...);
	case PhysicalType::UINT16:
		return OP::template Operation<uint16_t>(std::forward<ARGS>(args)...);
	case PhysicalType::UINT32:
		return OP::template Operation<uint32_t>(std::forward<ARGS>(args)...);
	case PhysicalType::UINT64:
		return OP::template Operation<uint64_t>(std::forward<ARGS>(args)...);
	case PhysicalType::INT128:
		return OP::template Operation<hugeint_t>(std::forward<ARGS>(args)...);
	case PhysicalType::UINT128:
		return OP::template Operation<uhugeint_t>(std::forward<ARGS>(args)...);
	case PhysicalType::FLOAT:
		return OP::template Operation<float>(std::forward<ARGS>(args)...);
	case PhysicalType::DOUBLE:
		return OP::template Operation<double>(std::forward<ARGS>(args)...);
	default:
		throw InternalException(error);
	}
}

template <class T>
T LargestValue() {
	if constexpr (std::is_same<T, hugeint_t>::value) {
		return hugeint_t(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max());
	} else if constexpr (std::is_same<T, uhugeint_t>::value) {
		return uhugeint_t(std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max());
	} else if constexpr (std::is_same<T, bool>::value) {
		return true;
	} else {
		return std::numeric_limits<T>::max();
	}
}

template <class T>
T SmallestValue() {
	if constexpr (std::is_same<T, hugeint_t>::value) {
		return hugeint_t(std::numeric_limits<int64_t>::min(), 0);
	} else if constexpr (std::is_same<T, uhugeint_t>::value) {
		return uhugeint_t(0, 0);
	} else if constexpr (std::is_same<T, bool>::value) {
		return false;
	} else {
		return std::numeric_limits<T>::lowest();
	}
}

struct SetEmptyBounds {
	template <class T>
	static void Operation(NumericStatsData &data) {
		data.min.GetReferenceUnsafe<T>() = LargestValue<T>();
		data.max.GetReferenceUnsafe<T>() = SmallestValue<T>();
	}
};

struct StoreValue {
	template <class T>
	static void Operation(const Value &input, NumericValueUnion &value_union) {
		value_union.GetReferenceUnsafe<T>() = input.GetValueUnsafe<T>();
	}
};

struct MakeValue {
	template <class T>
	static void Operation(const NumericValueUnion &value_union, Value &result) {
		auto value = value_union.GetReferenceUnsafe<T>();
		if constexpr (std::is_same<T, bool>::value) {
			result = Value::BOOLEAN(value);
		} else if constexpr (std::is_same<T, int8_t>::value) {
			result = Value::TINYINT(value);
		} else if constexpr (std::is_same<T, int16_t>::value) {
			result = Value::SMALLINT(value);
		} else if constexpr (std::is_same<T, int32_t>::value) {
			result = Value::INTEGER(value);
		} else if constexpr (std::is_same<T, int64_t>::value) {
			result = Value::BIGINT(value);
		} else if constexpr (std::is_same<T, uint8_t>::value) {
			result = Value::UTINYINT(value);
		} else if constexpr (std::is_same<T, uint16_t>::value) {
			result = Value::USMALLINT(value);
		} else if constexpr (std::is_same<T, uint32_t>::value) {
			result = Value::UINTEGER(value);
		} else if constexpr (std::is_same<T, uint64_t>::value) {
			result = Value::UBIGINT(value);
		} else if constexpr (std::is_same<T, hugeint_t>::value) {
			result = Value::HUGEINT(value);
		} else if constexpr (std::is_same<T, uhugeint_t>::value) {
			result = Value::UHUGEINT(value);
		} else if constexpr (std::is_same<T, float>::value) {
			result = Value::FLOAT(value);
		} else {
			result = Value::DOUBLE(value);
		}
	}
};

//! a < b in the order of T (NaN above every other float).
template <class T>
bool TypedLessThan(const T &left, const T &right) {
	return GreaterThan::Operation(right, left);
}

struct MergeBounds {
	template <class T>
	static void Operation(NumericStatsData &data, const NumericStatsData &other) {
		if (data.has_min && other.has_min) {
			auto &min = data.min.GetReferenceUnsafe<T>();
			auto other_min = other.min.GetReferenceUnsafe<T>();
			if (TypedLessThan(other_min, min)) {
				min = other_min;
			}
		} else {
			data.has_min = false;
		}
		if (data.has_max && other.has_max) {
			auto &max = data.max.GetReferenceUnsafe<T>();
			auto other_max = other.max.GetReferenceUnsafe<T>();
			if (TypedLessThan(max, other_max)) {
				max = other_max;
			}
		} else {
			data.has_max = false;
		}
	}
};

struct CompareBounds {
	//! result = min <= max in the order of T.
	template <class T>
	static void Operation(const NumericStatsData &data, bool &result) {
		auto min = data.min.GetReferenceUnsafe<T>();
		auto max = data.max.GetReferenceUnsafe<T>();
		result = !GreaterThan::Operation(min, max);
	}
};

struct WriteBound {
	template <class T>
	static void Operation(const NumericValueUnion &value_union, Serializer &serializer) {
		serializer.WriteProperty(101, "value", value_union.GetReferenceUnsafe<T>());
	}
};

struct ReadBound {
	template <class T>
	static void Operation(NumericValueUnion &value_union, Deserializer &deserializer) {
		value_union.GetReferenceUnsafe<T>() = deserializer.ReadProperty<T>(101, "value");
	}
};

bool IsNullType(const BaseStatistics &stats) {
	return stats.GetType().id() == LogicalTypeId::SQLNULL;
}

void SerializeNumericStatsValue(const LogicalType &type, const NumericValueUnion &value_union, bool has_value,
                                Serializer &serializer) {
	serializer.WriteProperty(100, "has_value", has_value);
	if (has_value) {
		DispatchNumeric<WriteBound>(type.InternalType(), "Unsupported type for serializing numeric statistics",
		                            value_union, serializer);
	}
}

void DeserializeNumericStatsValue(const LogicalType &type, NumericValueUnion &value_union, bool &has_value,
                                  Deserializer &deserializer) {
	has_value = deserializer.ReadProperty<bool>(100, "has_value");
	if (has_value) {
		DispatchNumeric<ReadBound>(type.InternalType(), "Unsupported type for serializing numeric statistics",
		                           value_union, deserializer);
	}
}

} // namespace

void SetNumericValueInternal(const Value &input, const LogicalType &type, NumericValueUnion &value_union,
                             bool &has_value) {
	if (input.IsNull()) {
		has_value = false;
		return;
	}
	if (input.type().InternalType() != type.InternalType()) {
		throw InternalException("SetMin or SetMax called with Value that does not match statistics' column value");
	}
	has_value = true;
	DispatchNumeric<StoreValue>(type.InternalType(), "Unsupported type for NumericStatistics::SetValueInternal",
	                            input, value_union);
}

Value NumericValueUnionToValueInternal(const LogicalType &type, const NumericValueUnion &value_union) {
	Value result;
	DispatchNumeric<MakeValue>(type.InternalType(), "Unsupported type for NumericValueUnionToValue", value_union,
	                           result);
	return result;
}

Value NumericValueUnionToValue(const LogicalType &type, const NumericValueUnion &value_union) {
	auto result = NumericValueUnionToValueInternal(type, value_union);
	result.Reinterpret(type);
	return result;
}

BaseStatistics NumericStats::CreateEmpty(LogicalType type) {
	// The physical type's own bounds: the first appended value replaces both.
	BaseStatistics result(std::move(type));
	result.InitializeEmpty();
	auto &data = GetDataUnsafe(result);
	data.has_min = true;
	data.has_max = true;
	DispatchNumeric<SetEmptyBounds>(result.GetType().InternalType(), "Unsupported type for NumericStats::CreateEmpty",
	                                data);
	return result;
}

BaseStatistics NumericStats::CreateUnknown(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeUnknown();
	auto &data = GetDataUnsafe(result);
	data.has_min = false;
	data.has_max = false;
	return result;
}

NumericStatsData &NumericStats::GetDataUnsafe(BaseStatistics &stats) {
	return stats.stats_union.numeric_data;
}

const NumericStatsData &NumericStats::GetDataUnsafe(const BaseStatistics &stats) {
	return stats.stats_union.numeric_data;
}

void NumericStats::SetMin(BaseStatistics &stats, const Value &value) {
	auto &data = GetDataUnsafe(stats);
	SetNumericValueInternal(value, stats.GetType(), data.min, data.has_min);
}

void NumericStats::SetMax(BaseStatistics &stats, const Value &value) {
	auto &data = GetDataUnsafe(stats);
	SetNumericValueInternal(value, stats.GetType(), data.max, data.has_max);
}

bool NumericStats::HasMin(const BaseStatistics &stats) {
	return !IsNullType(stats) && GetDataUnsafe(stats).has_min;
}

bool NumericStats::HasMax(const BaseStatistics &stats) {
	return !IsNullType(stats) && GetDataUnsafe(stats).has_max;
}

bool NumericStats::HasMinMax(const BaseStatistics &stats) {
	if (!HasMin(stats) || !HasMax(stats)) {
		return false;
	}
	bool result = false;
	DispatchNumeric<CompareBounds>(stats.GetType().InternalType(), "Unsupported type for NumericStats::HasMinMax",
	                               GetDataUnsafe(stats), result);
	return result;
}

void NumericStats::CheckHasMin(const BaseStatistics &stats) {
	if (!HasMin(stats)) {
		throw InternalException("Min() called on statistics that does not have min");
	}
}

void NumericStats::CheckHasMax(const BaseStatistics &stats) {
	if (!HasMax(stats)) {
		throw InternalException("Max() called on statistics that does not have max");
	}
}

Value NumericStats::Min(const BaseStatistics &stats) {
	CheckHasMin(stats);
	return NumericValueUnionToValue(stats.GetType(), GetDataUnsafe(stats).min);
}

Value NumericStats::Max(const BaseStatistics &stats) {
	CheckHasMax(stats);
	return NumericValueUnionToValue(stats.GetType(), GetDataUnsafe(stats).max);
}

Value NumericStats::MinOrNull(const BaseStatistics &stats) {
	if (!HasMin(stats)) {
		return Value(stats.GetType());
	}
	return Min(stats);
}

Value NumericStats::MaxOrNull(const BaseStatistics &stats) {
	if (!HasMax(stats)) {
		return Value(stats.GetType());
	}
	return Max(stats);
}

bool NumericStats::IsConstant(const BaseStatistics &stats) {
	CheckHasMin(stats);
	CheckHasMax(stats);
	// maximum <= minimum, compared in the storage type (the same order as the values').
	NumericStatsData swapped = GetDataUnsafe(stats);
	std::swap(swapped.min, swapped.max);
	bool max_le_min = false;
	DispatchNumeric<CompareBounds>(stats.GetType().InternalType(), "Unsupported type for NumericStats::IsConstant",
	                               swapped, max_le_min);
	return max_le_min;
}

void NumericStats::Merge(BaseStatistics &stats, const BaseStatistics &other) {
	if (other.GetType().id() == LogicalTypeId::VALIDITY) {
		return;
	}
	auto &data = GetDataUnsafe(stats);
	if (IsNullType(other)) {
		data.has_min = false;
		data.has_max = false;
		return;
	}
	DispatchNumeric<MergeBounds>(stats.GetType().InternalType(), "Unsupported type for NumericStats::Merge", data,
	                             GetDataUnsafe(other));
}

void NumericStats::Serialize(const BaseStatistics &stats, Serializer &serializer) {
	// The stored names are the reverse of their content: "max" holds the minimum.
	auto &data = GetDataUnsafe(stats);
	serializer.WriteObjectProperty(200, "max", [&](Serializer &object) {
		SerializeNumericStatsValue(stats.GetType(), data.min, data.has_min, object);
	});
	serializer.WriteObjectProperty(201, "min", [&](Serializer &object) {
		SerializeNumericStatsValue(stats.GetType(), data.max, data.has_max, object);
	});
}

void NumericStats::Deserialize(Deserializer &deserializer, BaseStatistics &stats) {
	auto &data = GetDataUnsafe(stats);
	deserializer.ReadObjectProperty(200, "max", [&](Deserializer &object) {
		DeserializeNumericStatsValue(stats.GetType(), data.min, data.has_min, object);
	});
	deserializer.ReadObjectProperty(201, "min", [&](Deserializer &object) {
		DeserializeNumericStatsValue(stats.GetType(), data.max, data.has_max, object);
	});
}

std::string NumericStats::ToString(const BaseStatistics &stats) {
	return StringUtil::Format("[Min: %s, Max: %s]", MinOrNull(stats).ToString(), MaxOrNull(stats).ToString());
}

} // namespace vellum
