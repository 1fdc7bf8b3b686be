#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/vector.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace vellum {

class Deserializer;
class CastFunctionSet;
class ClientContext;
class ExtraValueInfo;
template <typename V>
class InsertionOrderPreservingMap;
struct GetCastFunctionInput;
class Serializer;

//! One SQL value held on its own rather than inside a vector: a literal, a folded constant,
//! a parameter, a setting, a statistics bound or a single cell moved in or out of a vector.
//!
//! Fixed-width values live entirely in the 16-byte payload next to the type, so building
//! and copying them never allocates. Text-like values (VARCHAR, BLOB, BIT, BIGNUM,
//! AGGREGATE_STATE) and nested values (STRUCT, LIST, MAP, ARRAY, UNION, VARIANT) carry a
//! shared, immutable extra-information object with their bytes or children; copies share
//! it, which is invisible because it is never changed once attached.
//!
//! Not synchronised: one Value must not be written while another thread reads it. Distinct
//! Values that share extra information may live on different threads (the reference count
//! is atomic).
class Value {
public:
	//! A NULL of the given type; without an argument the type is the SQL NULL type.
	Value(LogicalType type = LogicalType::SQLNULL); // NOLINT: a type converts to its NULL
	//! An INTEGER.
	Value(int32_t val); // NOLINT: numbers convert implicitly
	//! A BOOLEAN.
	Value(bool val); // NOLINT
	//! A BIGINT.
	Value(int64_t val); // NOLINT
	//! A FLOAT, stored unchanged (NaN and the infinities included).
	Value(float val); // NOLINT
	//! A DOUBLE, stored unchanged.
	Value(double val); // NOLINT
	//! A NULL VARCHAR.
	Value(std::nullptr_t val); // NOLINT
	//! A VARCHAR holding the string's bytes. Throws InvalidInputException when they are not
	//! valid UTF-8.
	Value(std::string val); // NOLINT
	//! A VARCHAR of the zero-terminated text; a null pointer gives the empty string, not NULL.
	Value(const char *val); // NOLINT
	//! A VARCHAR holding a copy of the referenced bytes (UTF-8 checked).
	Value(string_t val); // NOLINT
	//! Shares the other's extra information.
	Value(const Value &other);
	//! Takes the other's type and extra information; the source is left destructible.
	Value(Value &&other) noexcept;
	~Value();

	Value &operator=(const Value &other);
	Value &operator=(Value &&other) noexcept;

public:
	inline bool IsNull() const { return is_null; }
	inline const LogicalType &type() const { // NOLINT: the short form used throughout the engine
		return type_;
	}
	inline const LogicalType &GetType() const { return type_; }

	//! The payload member for T, read without checking the type or the null flag: the caller
	//! guarantees both. The text forms (string_t, std::string) go through StringValue::Get and
	//! raise its errors; a string_t refers to this Value's bytes and is valid only while its
	//! extra information lives.
	template <class T>
	T GetValueUnsafe() const;
	//! The Value converted to the native type T with the range and format tests of the cast
	//! operators: InternalException for a NULL value, InvalidInputException for a value that T
	//! cannot hold, ConversionException or NotImplementedException for a type without a
	//! conversion to T. For T = Value, a copy.
	template <class T>
	T GetValue() const;
	//! The conversion behind GetValue, without its shortcuts for stored payloads.
	template <class T>
	T GetValueInternal() const;
	//! The POINTER payload.
	uintptr_t GetPointer() const;
	//! Replaces the type; payload, null flag and extra information are kept unchecked.
	void Reinterpret(LogicalType new_type);

	//! Casts the value in place to the target type through the default casts; false (and the
	//! value unchanged) when the conversion fails.
	bool DefaultTryCastAs(const LogicalType &target_type, bool strict = false);
	//! The value cast to the target type through the default casts. Throws
	//! InvalidInputException "Failed to cast value: %s" when the conversion fails.
	Value DefaultCastAs(const LogicalType &target_type, bool strict = false) const;

	// Value casts run the cast of a one-row vector, so that a value converts by exactly the
	// rules of a column of its type. The forms differ in the casts they bind through: an
	// explicit set and input, the database of a client context (registered casts included),
	// or the built-in default casts.
	//! True and `new_value` set when converted. A failure stores its message in
	//! `error_message` when given, and raises the cast's ConversionException otherwise.
	bool TryCastAs(CastFunctionSet &set, GetCastFunctionInput &get_input, const LogicalType &target_type,
	               Value &new_value, std::string *error_message, bool strict = false) const;
	bool TryCastAs(ClientContext &context, const LogicalType &target_type, Value &new_value,
	               std::string *error_message, bool strict = false) const;
	bool DefaultTryCastAs(const LogicalType &target_type, Value &new_value, std::string *error_message,
	                      bool strict = false) const;
	//! The converted value; InvalidInputException "Failed to cast value: %s" on failure. A
	//! target of type ANY returns the value unchanged.
	Value CastAs(CastFunctionSet &set, GetCastFunctionInput &get_input, const LogicalType &target_type,
	             bool strict = false) const;
	Value CastAs(ClientContext &context, const LogicalType &target_type, bool strict = false) const;
	//! In place: false (and the value unchanged) when the conversion fails.
	bool TryCastAs(CastFunctionSet &set, GetCastFunctionInput &get_input, const LogicalType &target_type,
	               bool strict = false);
	bool TryCastAs(ClientContext &context, const LogicalType &target_type, bool strict = false);

	//! Ordering of two non-NULL values; a NULL on either side raises InternalException
	//! "Comparison on NULL values". Code that may meet NULLs uses NotDistinctFrom.
	bool operator==(const Value &rhs) const;
	bool operator!=(const Value &rhs) const;
	bool operator<(const Value &rhs) const;
	bool operator>(const Value &rhs) const;
	bool operator<=(const Value &rhs) const;
	bool operator>=(const Value &rhs) const;
	//! Two NULLs are equal, a NULL and a non-NULL are not, otherwise the typed equality.
	static bool NotDistinctFrom(const Value &lvalue, const Value &rvalue);

public:
	//! True unless the bytes are invalid UTF-8.
	static bool StringIsValid(const char *str, idx_t length);
	static bool StringIsValid(const std::string &str) { return StringIsValid(str.c_str(), str.size()); }
	//! Not NaN and at most the largest finite value of the type in magnitude.
	static bool FloatIsFinite(float value);
	static bool DoubleIsFinite(double value);
	template <class T>
	static bool IsNan(T value);
	//! False for NaN, the infinities of floating point, and the infinity markers of dates and
	//! timestamps.
	template <class T>
	static bool IsFinite(T value);

public:
	// Typed creators: each makes a non-NULL value of the named SQL type.
	static Value BOOLEAN(bool value);
	static Value TINYINT(int8_t value);
	static Value SMALLINT(int16_t value);
	static Value INTEGER(int32_t value);
	static Value BIGINT(int64_t value);
	static Value UTINYINT(uint8_t value);
	static Value USMALLINT(uint16_t value);
	static Value UINTEGER(uint32_t value);
	static Value UBIGINT(uint64_t value);
	static Value HUGEINT(hugeint_t value);
	static Value UHUGEINT(uhugeint_t value);
	//! A UBIGINT holding the hash.
	static Value HASH(hash_t value);
	static Value POINTER(uintptr_t value);
	static Value FLOAT(float value);
	static Value DOUBLE(double value);
	//! The caller passes the stored UUID form (top bit of the number flipped).
	static Value UUID(hugeint_t value);
	static Value DATE(date_t value);
	//! Throws ConversionException "Date out of range: %d-%d-%d" for an unsupported date.
	static Value DATE(int32_t year, int32_t month, int32_t day);
	static Value TIME(dtime_t value);
	//! ((hour * 60 + min) * 60 + sec) * 1000000 + micros, unchecked.
	static Value TIME(int32_t hour, int32_t min, int32_t sec, int32_t micros);
	static Value TIME_NS(dtime_ns_t value);
	static Value TIMETZ(dtime_tz_t value);
	static Value TIMESTAMP(timestamp_t value);
	//! Throws ConversionException "Date and time not in timestamp range" when the pair does
	//! not fit.
	static Value TIMESTAMP(date_t date, dtime_t time);
	static Value TIMESTAMP(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t min, int32_t sec,
	                       int32_t micros);
	static Value TIMESTAMPSEC(timestamp_sec_t value);
	static Value TIMESTAMPMS(timestamp_ms_t value);
	static Value TIMESTAMPNS(timestamp_ns_t value);
	static Value TIMESTAMPTZ(timestamp_tz_t value);
	//! The three fields, unnormalised.
	static Value INTERVAL(int32_t months, int32_t days, int64_t micros);
	static Value INTERVAL(interval_t interval);
	//! The unscaled number in the storage of the width. Throws InternalException when the
	//! number does not fit that storage.
	static Value DECIMAL(int16_t value, uint8_t width, uint8_t scale);
	static Value DECIMAL(int32_t value, uint8_t width, uint8_t scale);
	static Value DECIMAL(int64_t value, uint8_t width, uint8_t scale);
	//! For widths 19 to 38, whose storage is 128-bit; the width is not consulted.
	static Value DECIMAL(hugeint_t value, uint8_t width, uint8_t scale);
	//! The dictionary index in the enum's storage. Throws InternalException when it does not
	//! fit that storage.
	static Value ENUM(uint64_t value, const LogicalType &original_type);
	//! The bytes, unchanged and not UTF-8 checked.
	static Value BLOB(const_data_ptr_t data, idx_t len);
	//! The bytes, taken to be a stored bit string.
	static Value BIT(const_data_ptr_t data, idx_t len);
	//! The bytes, taken to be the stored big-number form.
	static Value BIGNUM(const std::string &data);
	static Value BIGNUM(const_data_ptr_t data, idx_t len);
	static Value AGGREGATE_STATE(const LogicalType &type, const_data_ptr_t data, idx_t len);

	//! A STRUCT of the given type; each value is cast to its field's type.
	static Value STRUCT(const LogicalType &type, vector<Value> struct_values);
	//! A STRUCT of the names and the values' own types.
	static Value STRUCT(child_list_t<Value> values);
	//! A LIST of the child type; each element is cast to it. May be empty.
	static Value LIST(const LogicalType &child_type, vector<Value> values);
	//! A LIST of the first element's type. Throws InternalException for an empty list.
	static Value LIST(vector<Value> values);
	//! An ARRAY of the child type sized by the element count.
	static Value ARRAY(const LogicalType &child_type, vector<Value> values);
	//! A MAP of the entry STRUCT type's two field types from entry STRUCT values (key first).
	//! Throws InvalidInputException for a NULL or repeated key.
	static Value MAP(const LogicalType &child_type, vector<Value> values);
	//! A MAP from keys and values of equal length, each cast to its type; keys are checked
	//! after the cast.
	static Value MAP(const LogicalType &key_type, const LogicalType &value_type, vector<Value> keys,
	                 vector<Value> values);
	//! A MAP(VARCHAR, VARCHAR) in the map's insertion order.
	static Value MAP(const InsertionOrderPreservingMap<std::string> &kv_pairs);
	//! A UNION of the members whose member `tag` holds the value (uncast); the other members
	//! hold NULLs of their types.
	static Value UNION(child_list_t<LogicalType> members, uint8_t tag, Value value);
	//! A VARIANT from its four parts, each cast to its field of the VARIANT type.
	static Value VARIANT(vector<Value> children);

	//! A value of the numeric (or temporal, or ENUM) type holding the number. Throws
	//! InternalException when the number cannot be stored losslessly where the type demands
	//! a check, InvalidTypeException for a type that holds no numbers.
	static Value Numeric(const LogicalType &type, int64_t value);
	//! Numbers outside the target's 64-bit range become 0 (no error).
	static Value Numeric(const LogicalType &type, hugeint_t value);
	static Value Numeric(const LogicalType &type, uhugeint_t value);

	//! The creator that matches the native type of the argument.
	template <class T>
	static Value CreateValue(T value);

public:
	//! Writes the value as the properties of the object the caller opened: its type, whether it
	//! is NULL and its payload. Throws InternalException for BIT values and
	//! NotImplementedException for a type without a persisted payload.
	void Serialize(Serializer &serializer) const;
	//! As Serialize; `serialize_type` false leaves the type out for targets that allow it, for
	//! children whose type their parent declares.
	void SerializeInternal(Serializer &serializer, bool serialize_type) const;
	//! Writes property 102 of a LIST, STRUCT or ARRAY value: its children, each checked against
	//! the child type the parent declares.
	static void SerializeChildren(Serializer &serializer, const vector<Value> &children,
	                              const LogicalType &parent_type);
	//! Reads a value written by Serialize. A value written without its type takes the type on
	//! top of the deserializer's type stack.
	static Value Deserialize(Deserializer &deserializer);

public:
	//! The display text: "NULL" for a NULL, else the value's default cast to VARCHAR.
	std::string ToString() const;
	//! A SQL literal that reads back as the same typed value.
	std::string ToSQLString() const;
	//! Writes the display text through the engine's printer.
	void Print() const;
	//! 0 for a NULL; otherwise the hash the value has as a row of a vector.
	hash_t Hash() const;

private:
	void SetExtraInfo(shared_ptr<ExtraValueInfo> info);

private:
	LogicalType type_; // NOLINT
	bool is_null;
	//! Exactly one member is meaningful, chosen by the type's physical storage; unset for NULL.
	union Val {
		int8_t boolean;
		int8_t tinyint;
		int16_t smallint;
		int32_t integer;
		int64_t bigint;
		uint8_t utinyint;
		uint16_t usmallint;
		uint32_t uinteger;
		uint64_t ubigint;
		hugeint_t hugeint;
		uhugeint_t uhugeint;
		float float_;   // NOLINT
		double double_; // NOLINT
		uintptr_t pointer;
		uint64_t hash;
		date_t date;
		dtime_t time;
		dtime_ns_t time_ns;
		dtime_tz_t timetz;
		timestamp_t timestamp;
		timestamp_sec_t timestamp_s;
		timestamp_ms_t timestamp_ms;
		timestamp_ns_t timestamp_ns;
		timestamp_tz_t timestamp_tz;
		interval_t interval;
	} value_; // NOLINT
	//! Bytes of text-like values or children of nested values; empty otherwise.
	shared_ptr<ExtraValueInfo> value_info_; // NOLINT

	friend struct StringValue;
	friend struct StructValue;
	friend struct ListValue;
	friend struct MapValue;
	friend struct ArrayValue;
};

// Unchecked payload accessors: the caller guarantees the type and that the value is not NULL.
struct BooleanValue {
	static bool Get(const Value &value);
};
struct TinyIntValue {
	static int8_t Get(const Value &value);
};
struct SmallIntValue {
	static int16_t Get(const Value &value);
};
struct IntegerValue {
	static int32_t Get(const Value &value);
};
struct BigIntValue {
	static int64_t Get(const Value &value);
};
struct HugeIntValue {
	static hugeint_t Get(const Value &value);
};
struct UTinyIntValue {
	static uint8_t Get(const Value &value);
};
struct USmallIntValue {
	static uint16_t Get(const Value &value);
};
struct UIntegerValue {
	static uint32_t Get(const Value &value);
};
struct UBigIntValue {
	static uint64_t Get(const Value &value);
};
struct UhugeIntValue {
	static uhugeint_t Get(const Value &value);
};
struct FloatValue {
	static float Get(const Value &value);
};
struct DoubleValue {
	static double Get(const Value &value);
};
struct DateValue {
	static date_t Get(const Value &value);
};
struct TimeValue {
	static dtime_t Get(const Value &value);
};
struct TimestampValue {
	static timestamp_t Get(const Value &value);
};
struct TimestampSValue {
	static timestamp_sec_t Get(const Value &value);
};
struct TimestampMSValue {
	static timestamp_ms_t Get(const Value &value);
};
struct TimestampNSValue {
	static timestamp_ns_t Get(const Value &value);
};
struct TimestampTZValue {
	static timestamp_tz_t Get(const Value &value);
};
struct IntervalValue {
	static interval_t Get(const Value &value);
};

//! The bytes of any text-like value. Throws InternalException for a NULL value, a value
//! without extra information, or one whose information holds children.
struct StringValue {
	static const std::string &Get(const Value &value);
};

//! Any integer payload widened to 128 bits. Throws InternalException for a UBIGINT above the
//! signed 64-bit range and for non-integer physical types.
struct IntegralValue {
	static hugeint_t Get(const Value &value);
};

//! The child values of nested values. None of them looks at the logical type; each throws
//! InternalException for a NULL value or one whose information holds bytes.
struct StructValue {
	static const vector<Value> &GetChildren(const Value &value);
};
struct ListValue {
	static const vector<Value> &GetChildren(const Value &value);
};
//! The entry STRUCT values of a MAP.
struct MapValue {
	static const vector<Value> &GetChildren(const Value &value);
};
struct ArrayValue {
	static const vector<Value> &GetChildren(const Value &value);
};
//! The selected member of a UNION value; errors as StructValue::GetChildren, and the index
//! check of the child list.
struct UnionValue {
	static uint8_t GetTag(const Value &value);
	static const Value &GetValue(const Value &value);
	static const LogicalType &GetType(const Value &value);
};

//! The child type of a nested type at a position: the element type of LIST and ARRAY (the
//! index is ignored), the field type of STRUCT. Throws InternalException otherwise.
const LogicalType &GetChildType(const LogicalType &parent_type, idx_t index);

// Inline payload reads, the one per native type.
template <>
inline bool Value::GetValueUnsafe() const {
	return value_.boolean != 0;
}
template <>
inline int8_t Value::GetValueUnsafe() const {
	return value_.tinyint;
}
template <>
inline int16_t Value::GetValueUnsafe() const {
	return value_.smallint;
}
template <>
inline int32_t Value::GetValueUnsafe() const {
	return value_.integer;
}
template <>
inline int64_t Value::GetValueUnsafe() const {
	return value_.bigint;
}
template <>
inline uint8_t Value::GetValueUnsafe() const {
	return value_.utinyint;
}
template <>
inline uint16_t Value::GetValueUnsafe() const {
	return value_.usmallint;
}
template <>
inline uint32_t Value::GetValueUnsafe() const {
	return value_.uinteger;
}
template <>
inline uint64_t Value::GetValueUnsafe() const {
	return value_.ubigint;
}
template <>
inline hugeint_t Value::GetValueUnsafe() const {
	return value_.hugeint;
}
template <>
inline uhugeint_t Value::GetValueUnsafe() const {
	return value_.uhugeint;
}
template <>
inline float Value::GetValueUnsafe() const {
	return value_.float_;
}
template <>
inline double Value::GetValueUnsafe() const {
	return value_.double_;
}
template <>
inline date_t Value::GetValueUnsafe() const {
	return value_.date;
}
template <>
inline dtime_t Value::GetValueUnsafe() const {
	return value_.time;
}
template <>
inline dtime_ns_t Value::GetValueUnsafe() const {
	return value_.time_ns;
}
template <>
inline dtime_tz_t Value::GetValueUnsafe() const {
	return value_.timetz;
}
template <>
inline timestamp_t Value::GetValueUnsafe() const {
	return value_.timestamp;
}
template <>
inline timestamp_sec_t Value::GetValueUnsafe() const {
	return value_.timestamp_s;
}
template <>
inline timestamp_ms_t Value::GetValueUnsafe() const {
	return value_.timestamp_ms;
}
template <>
inline timestamp_ns_t Value::GetValueUnsafe() const {
	return value_.timestamp_ns;
}
template <>
inline timestamp_tz_t Value::GetValueUnsafe() const {
	return value_.timestamp_tz;
}
template <>
inline interval_t Value::GetValueUnsafe() const {
	return value_.interval;
}
template <>
string_t Value::GetValueUnsafe() const;
template <>
std::string Value::GetValueUnsafe() const;

template <>
Value Value::GetValue() const;
template <>
bool Value::GetValue() const;
template <>
int8_t Value::GetValue() const;
template <>
int16_t Value::GetValue() const;
template <>
int32_t Value::GetValue() const;
template <>
int64_t Value::GetValue() const;
template <>
hugeint_t Value::GetValue() const;
template <>
uint8_t Value::GetValue() const;
template <>
uint16_t Value::GetValue() const;
template <>
uint32_t Value::GetValue() const;
template <>
uint64_t Value::GetValue() const;
template <>
uhugeint_t Value::GetValue() const;
template <>
float Value::GetValue() const;
template <>
double Value::GetValue() const;
template <>
date_t Value::GetValue() const;
template <>
dtime_t Value::GetValue() const;
template <>
dtime_ns_t Value::GetValue() const;
template <>
dtime_tz_t Value::GetValue() const;
template <>
timestamp_t Value::GetValue() const;
template <>
timestamp_sec_t Value::GetValue() const;
template <>
timestamp_ms_t Value::GetValue() const;
template <>
timestamp_ns_t Value::GetValue() const;
template <>
timestamp_tz_t Value::GetValue() const;
template <>
interval_t Value::GetValue() const;

template <>
bool Value::IsNan(float value);
template <>
bool Value::IsNan(double value);

template <>
bool Value::IsFinite(float value);
template <>
bool Value::IsFinite(double value);
template <>
bool Value::IsFinite(date_t value);
template <>
bool Value::IsFinite(timestamp_t value);
template <>
bool Value::IsFinite(timestamp_sec_t value);
template <>
bool Value::IsFinite(timestamp_ms_t value);
template <>
bool Value::IsFinite(timestamp_ns_t value);
template <>
bool Value::IsFinite(timestamp_tz_t value);

template <>
Value Value::CreateValue(bool value);
template <>
Value Value::CreateValue(int8_t value);
template <>
Value Value::CreateValue(int16_t value);
template <>
Value Value::CreateValue(int32_t value);
template <>
Value Value::CreateValue(int64_t value);
template <>
Value Value::CreateValue(uint8_t value);
template <>
Value Value::CreateValue(uint16_t value);
template <>
Value Value::CreateValue(uint32_t value);
template <>
Value Value::CreateValue(uint64_t value);
template <>
Value Value::CreateValue(hugeint_t value);
template <>
Value Value::CreateValue(uhugeint_t value);
template <>
Value Value::CreateValue(float value);
template <>
Value Value::CreateValue(double value);
template <>
Value Value::CreateValue(date_t value);
template <>
Value Value::CreateValue(dtime_t value);
template <>
Value Value::CreateValue(dtime_ns_t value);
template <>
Value Value::CreateValue(dtime_tz_t value);
template <>
Value Value::CreateValue(timestamp_t value);
template <>
Value Value::CreateValue(timestamp_sec_t value);
template <>
Value Value::CreateValue(timestamp_ms_t value);
template <>
Value Value::CreateValue(timestamp_ns_t value);
template <>
Value Value::CreateValue(timestamp_tz_t value);
template <>
Value Value::CreateValue(interval_t value);
template <>
Value Value::CreateValue(Value value);
template <>
Value Value::CreateValue(string_t value);
template <>
Value Value::CreateValue(const char *value);

} // namespace vellum
