#pragma once

#include "vellum/common/types/date.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Vector;

//! The text form of one scalar value, written into the string heap of `result`, a
//! VARCHAR vector. The exact length is computed first and the string is filled in
//! place, so a row costs at most one heap allocation and none when the text fits the
//! 12 inline bytes. Never fails for a representable value. Instances exist for bool,
//! the eight integer types, hugeint_t, uhugeint_t, float, double, date_t, dtime_t,
//! dtime_ns_t, dtime_tz_t, timestamp_t, timestamp_ns_t, interval_t and string_t (copied
//! as is).
struct StringCast {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

//! The text of the time-zone-aware types: a TIMETZ with its offset, a TIMESTAMPTZ
//! (its UTC value) followed by "+00".
struct StringCastTZ {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

//! The text of a TIMESTAMP_NS value.
struct CastFromTimestampNS {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

//! The text of a TIMESTAMP_MS value held in a timestamp_t: converted to microseconds
//! (which throws when it leaves the microsecond range), then written as a TIMESTAMP.
struct CastFromTimestampMS {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

//! The text of a TIMESTAMP_S value held in a timestamp_t, as for milliseconds.
struct CastFromTimestampSec {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

//! A POINTER value as "0x" and lowercase hexadecimal digits without leading zeros.
struct CastFromPointer {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

//! The same text as `StringCast` as a standard string, for messages, value accessors
//! and the appender. A string_t gives its bytes unchanged.
struct ConvertToString {
	template <class SRC>
	static std::string Operation(SRC input);
};

template <>
string_t StringCast::Operation(bool input, Vector &result);
template <>
string_t StringCast::Operation(int8_t input, Vector &result);
template <>
string_t StringCast::Operation(int16_t input, Vector &result);
template <>
string_t StringCast::Operation(int32_t input, Vector &result);
template <>
string_t StringCast::Operation(int64_t input, Vector &result);
template <>
string_t StringCast::Operation(uint8_t input, Vector &result);
template <>
string_t StringCast::Operation(uint16_t input, Vector &result);
template <>
string_t StringCast::Operation(uint32_t input, Vector &result);
template <>
string_t StringCast::Operation(uint64_t input, Vector &result);
template <>
string_t StringCast::Operation(hugeint_t input, Vector &result);
template <>
string_t StringCast::Operation(uhugeint_t input, Vector &result);
template <>
string_t StringCast::Operation(float input, Vector &result);
template <>
string_t StringCast::Operation(double input, Vector &result);
template <>
string_t StringCast::Operation(date_t input, Vector &result);
template <>
string_t StringCast::Operation(dtime_t input, Vector &result);
template <>
string_t StringCast::Operation(dtime_ns_t input, Vector &result);
//! A TIMETZ with its offset, as `StringCastTZ` writes it.
template <>
string_t StringCast::Operation(dtime_tz_t input, Vector &result);
template <>
string_t StringCast::Operation(timestamp_t input, Vector &result);
template <>
string_t StringCast::Operation(timestamp_ns_t input, Vector &result);
template <>
string_t StringCast::Operation(interval_t input, Vector &result);
template <>
string_t StringCast::Operation(string_t input, Vector &result);

template <>
string_t StringCastTZ::Operation(dtime_tz_t input, Vector &result);
template <>
string_t StringCastTZ::Operation(timestamp_t input, Vector &result);

template <>
string_t CastFromTimestampNS::Operation(timestamp_ns_t input, Vector &result);
template <>
string_t CastFromTimestampNS::Operation(timestamp_t input, Vector &result);
template <>
string_t CastFromTimestampMS::Operation(timestamp_t input, Vector &result);
template <>
string_t CastFromTimestampSec::Operation(timestamp_t input, Vector &result);

template <>
string_t CastFromPointer::Operation(uint64_t input, Vector &result);

template <>
std::string ConvertToString::Operation(bool input);
template <>
std::string ConvertToString::Operation(int8_t input);
template <>
std::string ConvertToString::Operation(int16_t input);
template <>
std::string ConvertToString::Operation(int32_t input);
template <>
std::string ConvertToString::Operation(int64_t input);
template <>
std::string ConvertToString::Operation(uint8_t input);
template <>
std::string ConvertToString::Operation(uint16_t input);
template <>
std::string ConvertToString::Operation(uint32_t input);
template <>
std::string ConvertToString::Operation(uint64_t input);
template <>
std::string ConvertToString::Operation(hugeint_t input);
template <>
std::string ConvertToString::Operation(uhugeint_t input);
template <>
std::string ConvertToString::Operation(float input);
template <>
std::string ConvertToString::Operation(double input);
template <>
std::string ConvertToString::Operation(date_t input);
template <>
std::string ConvertToString::Operation(dtime_t input);
template <>
std::string ConvertToString::Operation(dtime_ns_t input);
template <>
std::string ConvertToString::Operation(dtime_tz_t input);
template <>
std::string ConvertToString::Operation(timestamp_t input);
template <>
std::string ConvertToString::Operation(interval_t input);
template <>
std::string ConvertToString::Operation(string_t input);

} // namespace vellum
