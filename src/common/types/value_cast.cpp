#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_failure_messages.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/numeric_cast.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <cmath>
#include <type_traits>

// Value casting through the default cast functions needs the cast dispatch of the function
// layer, which does not exist yet. Until it does, these members convert what the engine's
// own code needs of them: a value to its own type, a NULL to any type, numbers between the
// numeric types, text to numbers and decimals to floating point. Every other pair raises NotImplementedException, so a missing cast is
// never mistaken for a failed one. Replace this file with the vector-based cast path.

namespace vellum {

namespace {

struct NumericCastResult {
	bool success = false;
	Value value;
	std::string error;
};

template <class SRC, class DST>
void StoreNumeric(SRC input, Value (*creator)(DST), NumericCastResult &result) {
	DST converted;
	bool success;
	if constexpr (std::is_same<SRC, string_t>::value) {
		success = TryCast::Operation<SRC, DST>(input, converted, false);
	} else {
		success = NumericTryCast::Operation<SRC, DST>(input, converted);
	}
	if (!success) {
		result.error = CastExceptionText<SRC, DST>(input);
		return;
	}
	result.value = creator(converted);
	result.success = true;
}

template <class SRC>
bool CastNumericTo(SRC input, const LogicalType &target, NumericCastResult &result) {
	switch (target.id()) {
	case LogicalTypeId::BOOLEAN:
		StoreNumeric<SRC, bool>(input, Value::BOOLEAN, result);
		return true;
	case LogicalTypeId::TINYINT:
		StoreNumeric<SRC, int8_t>(input, Value::TINYINT, result);
		return true;
	case LogicalTypeId::SMALLINT:
		StoreNumeric<SRC, int16_t>(input, Value::SMALLINT, result);
		return true;
	case LogicalTypeId::INTEGER:
		StoreNumeric<SRC, int32_t>(input, Value::INTEGER, result);
		return true;
	case LogicalTypeId::BIGINT:
		StoreNumeric<SRC, int64_t>(input, Value::BIGINT, result);
		return true;
	case LogicalTypeId::UTINYINT:
		StoreNumeric<SRC, uint8_t>(input, Value::UTINYINT, result);
		return true;
	case LogicalTypeId::USMALLINT:
		StoreNumeric<SRC, uint16_t>(input, Value::USMALLINT, result);
		return true;
	case LogicalTypeId::UINTEGER:
		StoreNumeric<SRC, uint32_t>(input, Value::UINTEGER, result);
		return true;
	case LogicalTypeId::UBIGINT:
		StoreNumeric<SRC, uint64_t>(input, Value::UBIGINT, result);
		return true;
	case LogicalTypeId::HUGEINT:
		StoreNumeric<SRC, hugeint_t>(input, Value::HUGEINT, result);
		return true;
	case LogicalTypeId::UHUGEINT:
		StoreNumeric<SRC, uhugeint_t>(input, Value::UHUGEINT, result);
		return true;
	case LogicalTypeId::FLOAT:
		StoreNumeric<SRC, float>(input, Value::FLOAT, result);
		return true;
	case LogicalTypeId::DOUBLE:
		StoreNumeric<SRC, double>(input, Value::DOUBLE, result);
		return true;
	default:
		return false;
	}
}

//! False when the pair of types is not a numeric pair this file can convert.
bool TryNumericCast(const Value &source, const LogicalType &target, NumericCastResult &result) {
	switch (source.type().id()) {
	case LogicalTypeId::BOOLEAN:
		return CastNumericTo(source.GetValueUnsafe<bool>(), target, result);
	case LogicalTypeId::TINYINT:
		return CastNumericTo(source.GetValueUnsafe<int8_t>(), target, result);
	case LogicalTypeId::SMALLINT:
		return CastNumericTo(source.GetValueUnsafe<int16_t>(), target, result);
	case LogicalTypeId::INTEGER:
		return CastNumericTo(source.GetValueUnsafe<int32_t>(), target, result);
	case LogicalTypeId::BIGINT:
		return CastNumericTo(source.GetValueUnsafe<int64_t>(), target, result);
	case LogicalTypeId::UTINYINT:
		return CastNumericTo(source.GetValueUnsafe<uint8_t>(), target, result);
	case LogicalTypeId::USMALLINT:
		return CastNumericTo(source.GetValueUnsafe<uint16_t>(), target, result);
	case LogicalTypeId::UINTEGER:
		return CastNumericTo(source.GetValueUnsafe<uint32_t>(), target, result);
	case LogicalTypeId::UBIGINT:
		return CastNumericTo(source.GetValueUnsafe<uint64_t>(), target, result);
	case LogicalTypeId::HUGEINT:
		return CastNumericTo(source.GetValueUnsafe<hugeint_t>(), target, result);
	case LogicalTypeId::UHUGEINT:
		return CastNumericTo(source.GetValueUnsafe<uhugeint_t>(), target, result);
	case LogicalTypeId::FLOAT:
		return CastNumericTo(source.GetValueUnsafe<float>(), target, result);
	case LogicalTypeId::DOUBLE:
		return CastNumericTo(source.GetValueUnsafe<double>(), target, result);
	case LogicalTypeId::VARCHAR:
		return CastNumericTo(source.GetValueUnsafe<string_t>(), target, result);
	default:
		return false;
	}
}

//! The unscaled number divided by ten to the power of the scale, nearest.
Value DecimalToFloating(const Value &source, const LogicalType &target) {
	uint8_t width;
	uint8_t scale;
	source.type().GetDecimalProperties(width, scale);
	double unscaled;
	switch (source.type().InternalType()) {
	case PhysicalType::INT16:
		unscaled = source.GetValueUnsafe<int16_t>();
		break;
	case PhysicalType::INT32:
		unscaled = source.GetValueUnsafe<int32_t>();
		break;
	case PhysicalType::INT64:
		unscaled = static_cast<double>(source.GetValueUnsafe<int64_t>());
		break;
	default: {
		double converted = 0;
		NumericTryCast::Operation<hugeint_t, double>(source.GetValueUnsafe<hugeint_t>(), converted);
		unscaled = converted;
		break;
	}
	}
	double result = unscaled / std::pow(10.0, scale);
	if (target.id() == LogicalTypeId::FLOAT) {
		return Value::FLOAT(static_cast<float>(result));
	}
	return Value::DOUBLE(result);
}

//! True when converted; false with the error text when the value does not fit.
bool TryDefaultCast(const Value &source, const LogicalType &target, Value &new_value, std::string &error) {
	if (source.IsNull()) {
		new_value = Value(target);
		return true;
	}
	if (source.type() == target) {
		new_value = source;
		return true;
	}
	NumericCastResult result;
	if (source.type().id() == LogicalTypeId::DECIMAL &&
	    (target.id() == LogicalTypeId::DOUBLE || target.id() == LogicalTypeId::FLOAT)) {
		new_value = DecimalToFloating(source, target);
		return true;
	}
	if (!TryNumericCast(source, target, result)) {
		throw NotImplementedException("Unimplemented type for cast (%s -> %s)", source.type(), target);
	}
	if (!result.success) {
		error = std::move(result.error);
		return false;
	}
	new_value = std::move(result.value);
	return true;
}

} // namespace

bool Value::DefaultTryCastAs(const LogicalType &target_type, bool strict) {
	Value new_value;
	std::string error;
	if (!TryDefaultCast(*this, target_type, new_value, error)) {
		return false;
	}
	*this = std::move(new_value);
	return true;
}

Value Value::DefaultCastAs(const LogicalType &target_type, bool strict) const {
	Value new_value;
	std::string error;
	if (!TryDefaultCast(*this, target_type, new_value, error)) {
		throw InvalidInputException("Failed to cast value: %s", error);
	}
	return new_value;
}

} // namespace vellum
