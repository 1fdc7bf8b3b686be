#pragma once

#include "vellum/common/types/date.hpp"
#include "vellum/common/types/time.hpp"

#include <cstdint>
#include <ctime>
#include <string>

namespace vellum {

struct string_t;

//! A TIMESTAMP: microseconds since 1970-01-01 00:00:00 (UTC for TIMESTAMPTZ). INT64_MAX
//! and -INT64_MAX are +infinity and -infinity and no finite timestamp equals either.
//! The arithmetic operators are overflow-checked and throw `OutOfRangeException`.
struct timestamp_t {
	int64_t value;

	timestamp_t() = default;
	explicit constexpr timestamp_t(int64_t value_p) : value(value_p) {}

	explicit operator int64_t() const { return value; }

	bool operator==(const timestamp_t &rhs) const { return value == rhs.value; }
	bool operator!=(const timestamp_t &rhs) const { return value != rhs.value; }
	bool operator<(const timestamp_t &rhs) const { return value < rhs.value; }
	bool operator<=(const timestamp_t &rhs) const { return value <= rhs.value; }
	bool operator>(const timestamp_t &rhs) const { return value > rhs.value; }
	bool operator>=(const timestamp_t &rhs) const { return value >= rhs.value; }

	//! Adds the double truncated toward zero.
	timestamp_t operator+(const double &delta) const;
	//! The difference in the timestamps' unit.
	int64_t operator-(const timestamp_t &other) const;
	timestamp_t &operator+=(const int64_t &delta);
	timestamp_t &operator-=(const int64_t &delta);

	static constexpr timestamp_t infinity() { // NOLINT
		return timestamp_t(INT64_MAX);
	}
	static constexpr timestamp_t ninfinity() { // NOLINT
		return timestamp_t(-INT64_MAX);
	}
	static constexpr timestamp_t epoch() { // NOLINT
		return timestamp_t(0);
	}
};

//! TIMESTAMPTZ: the instant in UTC microseconds.
struct timestamp_tz_t : public timestamp_t {
	timestamp_tz_t() = default;
	explicit constexpr timestamp_tz_t(int64_t value_p) : timestamp_t(value_p) {}
	explicit constexpr timestamp_tz_t(timestamp_t ts) : timestamp_t(ts) {}
};
//! TIMESTAMP_NS: nanoseconds since the epoch.
struct timestamp_ns_t : public timestamp_t {
	timestamp_ns_t() = default;
	explicit constexpr timestamp_ns_t(int64_t value_p) : timestamp_t(value_p) {}
};
//! TIMESTAMP_MS: milliseconds since the epoch.
struct timestamp_ms_t : public timestamp_t {
	timestamp_ms_t() = default;
	explicit constexpr timestamp_ms_t(int64_t value_p) : timestamp_t(value_p) {}
};
//! TIMESTAMP_S: seconds since the epoch.
struct timestamp_sec_t : public timestamp_t {
	timestamp_sec_t() = default;
	explicit constexpr timestamp_sec_t(int64_t value_p) : timestamp_t(value_p) {}
};

static_assert(sizeof(timestamp_t) == 8 && sizeof(timestamp_tz_t) == 8 && sizeof(timestamp_ns_t) == 8 &&
                  sizeof(timestamp_ms_t) == 8 && sizeof(timestamp_sec_t) == 8,
              "timestamps are stored as exactly 64 bits");

//! Result of the timestamp parsers.
enum class TimestampCastResult : uint8_t {
	SUCCESS = 0,
	ERROR_INCORRECT_FORMAT = 1,
	ERROR_NON_UTC_TIMEZONE = 2,
	ERROR_RANGE = 3,
	//! Parsed, but with an explicit offset or a special word (reported on request only).
	STRICT_UTC = 4
};

//! A timestamp split into calendar and clock fields.
struct TimestampComponents {
	int32_t year;
	int32_t month;
	int32_t day;
	int32_t hour;
	int32_t minute;
	int32_t second;
	int32_t microsecond;
};

//! Splitting, building, unit conversion and parsing of timestamps. Conversions throw
//! `ConversionException`; parsers return a result code and never throw or allocate.
class Timestamp {
public:
	//! False for the two infinities.
	static bool IsFinite(timestamp_t timestamp) {
		return timestamp != timestamp_t::infinity() && timestamp != timestamp_t::ninfinity();
	}
	//! The date of a timestamp (rounded toward -infinity); infinities map to the date ones.
	static date_t GetDate(timestamp_t timestamp);
	//! Throws `ConversionException` for an infinite timestamp.
	static dtime_t GetTime(timestamp_t timestamp);
	//! Nanoseconds since midnight; throws for an infinite timestamp.
	static dtime_ns_t GetTimeNs(timestamp_ns_t timestamp);
	//! False on overflow or when the result would be an infinity.
	static bool TryFromDatetime(date_t date, dtime_t time, timestamp_t &result);
	static bool TryFromDatetime(date_t date, dtime_tz_t timetz, timestamp_t &result);
	//! Throws `ConversionException` "Date and time not in timestamp range".
	static timestamp_t FromDatetime(date_t date, dtime_t time);
	//! Splits into date and time of day; throws for days outside the timestamp range.
	static void Convert(timestamp_t timestamp, date_t &out_date, dtime_t &out_time);
	static void Convert(timestamp_ns_t timestamp, date_t &out_date, dtime_t &out_time, int32_t &out_nanos);
	static TimestampComponents GetComponents(timestamp_t timestamp);
	//! Reads the timestamp as local wall-clock time of the process's time zone.
	static time_t ToTimeT(timestamp_t timestamp);
	//! Seconds since the epoch read through the process's local time zone.
	static timestamp_t FromTimeT(time_t value);

	static timestamp_t FromEpochSeconds(int64_t seconds);
	static timestamp_t FromEpochSecondsPossiblyInfinite(int64_t seconds);
	static timestamp_t FromEpochMs(int64_t ms);
	static timestamp_t FromEpochMsPossiblyInfinite(int64_t ms);
	static timestamp_t FromEpochMicroSeconds(int64_t micros);
	static timestamp_t FromEpochNanoSeconds(int64_t nanos);
	static timestamp_t FromEpochNanoSecondsPossiblyInfinite(int64_t nanos);
	static timestamp_ns_t TimestampNsFromEpochMillis(int64_t millis);
	static timestamp_ns_t TimestampNsFromEpochMicros(int64_t micros);
	//! Infinities pass unchanged; otherwise micros * 1000 + nanos, checked and finite.
	static bool TryFromTimestampNanos(timestamp_t timestamp, int32_t nanos, timestamp_ns_t &result);

	//! The system clock.
	static timestamp_t GetCurrentTimestamp();

	static int64_t GetEpochSeconds(timestamp_t timestamp);
	static int64_t GetEpochMs(timestamp_t timestamp);
	static int64_t GetEpochMicroSeconds(timestamp_t timestamp);
	static bool TryGetEpochNanoSeconds(timestamp_t timestamp, int64_t &result);
	static int64_t GetEpochNanoSeconds(timestamp_t timestamp);
	static int64_t GetEpochNanoSeconds(timestamp_ns_t timestamp);
	//! timestamp / power rounded half away from zero.
	static int64_t GetEpochRounded(timestamp_t timestamp, int64_t power);
	static double GetJulianDay(timestamp_t timestamp);

	//! "+HH[[:]MM[:SS]]" or "-..."; leaves pos behind what it read. Ranges are not checked.
	static bool TryParseUTCOffset(const char *str, size_t &pos, size_t len, int &hour_offset, int &minute_offset,
	                              int &second_offset);
	//! The timestamp grammar. A time-zone name, when present, points into the input.
	static TimestampCastResult TryConvertTimestampTZ(const char *str, size_t len, timestamp_t &result, bool use_offset,
	                                                 bool &has_offset, string_t &tz, int32_t *nanos = nullptr);
	//! The grammar with the zone name restricted to UTC.
	static TimestampCastResult TryConvertTimestamp(const char *str, size_t len, timestamp_t &result,
	                                               bool use_offset = false, int32_t *nanos = nullptr,
	                                               bool report_offset = false);
	//! TIMESTAMP_NS parser.
	static TimestampCastResult TryConvertTimestamp(const char *str, size_t len, timestamp_ns_t &result);

	//! "infinity", "-infinity", or the date text, a blank and the time text.
	static std::string ToString(timestamp_t timestamp);
	//! The nanosecond form: the fraction has up to nine digits.
	static std::string ToString(timestamp_ns_t timestamp);
	//! Parse entry point: throws `ConversionException` with the matching error text.
	static timestamp_t FromCString(const char *str, size_t len, bool use_offset = false, int32_t *nanos = nullptr);
	static timestamp_t FromString(const std::string &str, bool use_offset = false);
	static std::string FormatError(const std::string &str);
	static std::string FormatError(string_t str);
	static std::string RangeError(const std::string &str);
	static std::string RangeError(string_t str);
	static std::string UnsupportedTimezoneError(const std::string &str);
	static std::string UnsupportedTimezoneError(string_t str);
};

} // namespace vellum
