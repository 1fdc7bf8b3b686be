#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/decimal.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/main/client_context.hpp"

#include <cstring>

// A value is cast by placing it in a one-row constant vector, running the cast bound for
// the pair of types over it and reading row 0 back, so that a value converts by exactly
// the rules of a column of its type.
//
// The placing and reading back below cover the values that are not nested. They stand in
// for the vector's own value access (a vector made from a value, and the value of a row),
// which replaces them once it exists; until then a non-NULL nested value has no vector
// form here and raises NotImplementedException.

namespace vellum {

namespace {

template <class T>
void WriteConstant(Vector &vector, T value) {
	ConstantVector::GetData<T>(vector)[0] = value;
}

void WriteStringConstant(Vector &vector, const std::string &bytes) {
	ConstantVector::GetData<string_t>(vector)[0] =
	    StringVector::AddStringOrBlob(vector, bytes.data(), static_cast<idx_t>(bytes.size()));
}

bool IsNestedType(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::STRUCT:
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
	case LogicalTypeId::UNION:
	case LogicalTypeId::ARRAY:
	case LogicalTypeId::VARIANT:
		return true;
	default:
		return false;
	}
}

[[noreturn]] void ThrowNoVectorForm(const LogicalType &source, const LogicalType &target) {
	throw NotImplementedException("Unimplemented type for cast (%s -> %s)", source, target);
}

//! Fills `vector`, a constant vector of the value's type, with the value.
void ValueToConstantVector(const Value &value, Vector &vector, const LogicalType &target) {
	vector.SetVectorType(VectorType::CONSTANT_VECTOR);
	if (value.IsNull()) {
		ConstantVector::SetNull(vector, true);
		return;
	}
	auto &type = value.type();
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
		WriteConstant<bool>(vector, value.GetValueUnsafe<bool>());
		break;
	case PhysicalType::INT8:
		WriteConstant<int8_t>(vector, value.GetValueUnsafe<int8_t>());
		break;
	case PhysicalType::INT16:
		WriteConstant<int16_t>(vector, value.GetValueUnsafe<int16_t>());
		break;
	case PhysicalType::INT32:
		WriteConstant<int32_t>(vector, value.GetValueUnsafe<int32_t>());
		break;
	case PhysicalType::INT64:
		WriteConstant<int64_t>(vector, value.GetValueUnsafe<int64_t>());
		break;
	case PhysicalType::UINT8:
		WriteConstant<uint8_t>(vector, value.GetValueUnsafe<uint8_t>());
		break;
	case PhysicalType::UINT16:
		WriteConstant<uint16_t>(vector, value.GetValueUnsafe<uint16_t>());
		break;
	case PhysicalType::UINT32:
		WriteConstant<uint32_t>(vector, value.GetValueUnsafe<uint32_t>());
		break;
	case PhysicalType::UINT64:
		WriteConstant<uint64_t>(vector, value.GetValueUnsafe<uint64_t>());
		break;
	case PhysicalType::INT128:
		WriteConstant<hugeint_t>(vector, value.GetValueUnsafe<hugeint_t>());
		break;
	case PhysicalType::UINT128:
		WriteConstant<uhugeint_t>(vector, value.GetValueUnsafe<uhugeint_t>());
		break;
	case PhysicalType::FLOAT:
		WriteConstant<float>(vector, value.GetValueUnsafe<float>());
		break;
	case PhysicalType::DOUBLE:
		WriteConstant<double>(vector, value.GetValueUnsafe<double>());
		break;
	case PhysicalType::INTERVAL:
		WriteConstant<interval_t>(vector, value.GetValueUnsafe<interval_t>());
		break;
	case PhysicalType::VARCHAR:
		WriteStringConstant(vector, StringValue::Get(value));
		break;
	default:
		ThrowNoVectorForm(type, target);
	}
}

template <class T>
T ReadRow(const UnifiedVectorFormat &format, idx_t index) {
	return reinterpret_cast<const T *>(format.data)[index];
}

//! Row 0 of `vector` as a value of `type`.
Value VectorRowToValue(Vector &vector, const LogicalType &type, const LogicalType &source_type) {
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(1, format);
	auto index = format.sel->GetIndex(0);
	if (!format.validity.RowIsValid(index)) {
		return Value(type);
	}
	Value result;
	switch (type.id()) {
	case LogicalTypeId::BOOLEAN:
		result = Value::BOOLEAN(ReadRow<bool>(format, index));
		break;
	case LogicalTypeId::TINYINT:
		result = Value::TINYINT(ReadRow<int8_t>(format, index));
		break;
	case LogicalTypeId::SMALLINT:
		result = Value::SMALLINT(ReadRow<int16_t>(format, index));
		break;
	case LogicalTypeId::INTEGER:
		result = Value::INTEGER(ReadRow<int32_t>(format, index));
		break;
	case LogicalTypeId::BIGINT:
		result = Value::BIGINT(ReadRow<int64_t>(format, index));
		break;
	case LogicalTypeId::UTINYINT:
		result = Value::UTINYINT(ReadRow<uint8_t>(format, index));
		break;
	case LogicalTypeId::USMALLINT:
		result = Value::USMALLINT(ReadRow<uint16_t>(format, index));
		break;
	case LogicalTypeId::UINTEGER:
		result = Value::UINTEGER(ReadRow<uint32_t>(format, index));
		break;
	case LogicalTypeId::UBIGINT:
		result = Value::UBIGINT(ReadRow<uint64_t>(format, index));
		break;
	case LogicalTypeId::HUGEINT:
		result = Value::HUGEINT(ReadRow<hugeint_t>(format, index));
		break;
	case LogicalTypeId::UHUGEINT:
		result = Value::UHUGEINT(ReadRow<uhugeint_t>(format, index));
		break;
	case LogicalTypeId::FLOAT:
		result = Value::FLOAT(ReadRow<float>(format, index));
		break;
	case LogicalTypeId::DOUBLE:
		result = Value::DOUBLE(ReadRow<double>(format, index));
		break;
	case LogicalTypeId::DECIMAL: {
		auto width = DecimalType::GetWidth(type);
		auto scale = DecimalType::GetScale(type);
		switch (type.InternalType()) {
		case PhysicalType::INT16:
			result = Value::DECIMAL(ReadRow<int16_t>(format, index), width, scale);
			break;
		case PhysicalType::INT32:
			result = Value::DECIMAL(ReadRow<int32_t>(format, index), width, scale);
			break;
		case PhysicalType::INT64:
			result = Value::DECIMAL(ReadRow<int64_t>(format, index), width, scale);
			break;
		default:
			result = Value::DECIMAL(ReadRow<hugeint_t>(format, index), width, scale);
			break;
		}
		break;
	}
	case LogicalTypeId::DATE:
		result = Value::DATE(ReadRow<date_t>(format, index));
		break;
	case LogicalTypeId::TIME:
		result = Value::TIME(ReadRow<dtime_t>(format, index));
		break;
	case LogicalTypeId::TIME_NS:
		result = Value::TIME_NS(ReadRow<dtime_ns_t>(format, index));
		break;
	case LogicalTypeId::TIME_TZ:
		result = Value::TIMETZ(ReadRow<dtime_tz_t>(format, index));
		break;
	case LogicalTypeId::TIMESTAMP:
		result = Value::TIMESTAMP(ReadRow<timestamp_t>(format, index));
		break;
	case LogicalTypeId::TIMESTAMP_S:
		result = Value::TIMESTAMPSEC(timestamp_sec_t(ReadRow<timestamp_t>(format, index).value));
		break;
	case LogicalTypeId::TIMESTAMP_MS:
		result = Value::TIMESTAMPMS(timestamp_ms_t(ReadRow<timestamp_t>(format, index).value));
		break;
	case LogicalTypeId::TIMESTAMP_NS:
		result = Value::TIMESTAMPNS(timestamp_ns_t(ReadRow<timestamp_t>(format, index).value));
		break;
	case LogicalTypeId::TIMESTAMP_TZ:
		result = Value::TIMESTAMPTZ(timestamp_tz_t(ReadRow<timestamp_t>(format, index).value));
		break;
	case LogicalTypeId::INTERVAL:
		result = Value::INTERVAL(ReadRow<interval_t>(format, index));
		break;
	case LogicalTypeId::UUID:
		result = Value::UUID(ReadRow<hugeint_t>(format, index));
		break;
	case LogicalTypeId::POINTER:
		result = Value::POINTER(static_cast<uintptr_t>(ReadRow<uint64_t>(format, index)));
		break;
	case LogicalTypeId::ENUM:
		switch (type.InternalType()) {
		case PhysicalType::UINT8:
			result = Value::ENUM(ReadRow<uint8_t>(format, index), type);
			break;
		case PhysicalType::UINT16:
			result = Value::ENUM(ReadRow<uint16_t>(format, index), type);
			break;
		default:
			result = Value::ENUM(ReadRow<uint32_t>(format, index), type);
			break;
		}
		break;
	case LogicalTypeId::VARCHAR:
		result = Value(ReadRow<string_t>(format, index));
		break;
	case LogicalTypeId::BLOB: {
		auto bytes = ReadRow<string_t>(format, index);
		result = Value::BLOB(const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
		break;
	}
	case LogicalTypeId::BIT: {
		auto bytes = ReadRow<string_t>(format, index);
		result = Value::BIT(const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
		break;
	}
	case LogicalTypeId::BIGNUM: {
		auto bytes = ReadRow<string_t>(format, index);
		result = Value::BIGNUM(const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
		break;
	}
	case LogicalTypeId::AGGREGATE_STATE: {
		auto bytes = ReadRow<string_t>(format, index);
		result = Value::AGGREGATE_STATE(type, const_data_ptr_cast(bytes.GetData()), bytes.GetSize());
		break;
	}
	default:
		ThrowNoVectorForm(source_type, type);
	}
	// The target's own type: its alias, collation or enum dictionary included.
	result.Reinterpret(type);
	return result;
}

} // namespace

bool Value::TryCastAs(CastFunctionSet &set, GetCastFunctionInput &get_input, const LogicalType &target_type,
                      Value &new_value, std::string *error_message, bool strict) const {
	if (type_ == target_type) {
		new_value = *this;
		return true;
	}
	if (!IsNull() && IsNestedType(type_)) {
		ThrowNoVectorForm(type_, target_type);
	}
	Vector source(type_, idx_t(1));
	ValueToConstantVector(*this, source, target_type);
	Vector result(target_type);
	if (!VectorOperations::TryCast(set, get_input, source, result, 1, error_message, strict)) {
		return false;
	}
	new_value = VectorRowToValue(result, target_type, type_);
	return true;
}

bool Value::TryCastAs(ClientContext &context, const LogicalType &target_type, Value &new_value,
                      std::string *error_message, bool strict) const {
	GetCastFunctionInput get_input(context);
	return TryCastAs(CastFunctionSet::Get(context), get_input, target_type, new_value, error_message, strict);
}

bool Value::DefaultTryCastAs(const LogicalType &target_type, Value &new_value, std::string *error_message,
                             bool strict) const {
	CastFunctionSet set;
	GetCastFunctionInput get_input;
	return TryCastAs(set, get_input, target_type, new_value, error_message, strict);
}

Value Value::CastAs(CastFunctionSet &set, GetCastFunctionInput &get_input, const LogicalType &target_type,
                    bool strict) const {
	if (target_type.id() == LogicalTypeId::ANY) {
		return *this;
	}
	Value new_value;
	std::string error_message;
	if (!TryCastAs(set, get_input, target_type, new_value, &error_message, strict)) {
		throw InvalidInputException("Failed to cast value: %s", error_message);
	}
	return new_value;
}

Value Value::CastAs(ClientContext &context, const LogicalType &target_type, bool strict) const {
	GetCastFunctionInput get_input(context);
	return CastAs(CastFunctionSet::Get(context), get_input, target_type, strict);
}

Value Value::DefaultCastAs(const LogicalType &target_type, bool strict) const {
	CastFunctionSet set;
	GetCastFunctionInput get_input;
	return CastAs(set, get_input, target_type, strict);
}

bool Value::TryCastAs(CastFunctionSet &set, GetCastFunctionInput &get_input, const LogicalType &target_type,
                      bool strict) {
	Value new_value;
	std::string error_message;
	if (!TryCastAs(set, get_input, target_type, new_value, &error_message, strict)) {
		return false;
	}
	*this = std::move(new_value);
	return true;
}

bool Value::TryCastAs(ClientContext &context, const LogicalType &target_type, bool strict) {
	GetCastFunctionInput get_input(context);
	return TryCastAs(CastFunctionSet::Get(context), get_input, target_type, strict);
}

bool Value::DefaultTryCastAs(const LogicalType &target_type, bool strict) {
	CastFunctionSet set;
	GetCastFunctionInput get_input;
	return TryCastAs(set, get_input, target_type, strict);
}

} // namespace vellum
