#pragma once

#include <cstdint>
#include <string>

namespace vellum {

struct string_t;

//! A TIME: microseconds since midnight, 0 to 86400000000 (24:00:00 is the end of the day).
struct dtime_t {
	int64_t micros;

	dtime_t() = default;
	explicit constexpr dtime_t(int64_t micros_p) : micros(micros_p) {}

	explicit operator int64_t() const { return micros; }
	explicit operator double() const { return static_cast<double>(micros); }

	bool operator==(const dtime_t &rhs) const { return micros == rhs.micros; }
	bool operator!=(const dtime_t &rhs) const { return micros != rhs.micros; }
	bool operator<(const dtime_t &rhs) const { return micros < rhs.micros; }
	bool operator<=(const dtime_t &rhs) const { return micros <= rhs.micros; }
	bool operator>(const dtime_t &rhs) const { return micros > rhs.micros; }
	bool operator>=(const dtime_t &rhs) const { return micros >= rhs.micros; }

	//! Unchecked; a time of day never comes near the 64-bit limits.
	dtime_t operator+(const int64_t &delta) const { return dtime_t(micros + delta); }
	dtime_t operator-(const int64_t &delta) const { return dtime_t(micros - delta); }
	dtime_t &operator+=(const int64_t &delta) {
		micros += delta;
		return *this;
	}
	dtime_t &operator-=(const int64_t &delta) {
		micros -= delta;
		return *this;
	}

	static constexpr dtime_t allballs() { // NOLINT: midnight
		return dtime_t(0);
	}
};

//! A TIME_NS: nanoseconds since midnight, kept in the same 64-bit field.
struct dtime_ns_t : public dtime_t {
	dtime_ns_t() = default;
	explicit constexpr dtime_ns_t(int64_t nanos) : dtime_t(nanos) {}
};

//! A TIMETZ: the time of day in microseconds in the upper 40 bits and 57599 minus the
//! UTC offset in seconds (east positive) in the lower 24 bits. The offset is stored
//! inverted so that, for equal times, the word orders like the corresponding instants.
struct dtime_tz_t {
	static constexpr int TIME_BITS = 40;
	static constexpr int OFFSET_BITS = 24;
	static constexpr uint64_t OFFSET_MASK = ~uint64_t(0) >> TIME_BITS;
	//! ±15:59:59.
	static constexpr int32_t MAX_OFFSET = 16 * 60 * 60 - 1;
	static constexpr int32_t MIN_OFFSET = -MAX_OFFSET;

	uint64_t bits;

	dtime_tz_t() = default;
	explicit constexpr dtime_tz_t(uint64_t bits_p) : bits(bits_p) {}
	constexpr dtime_tz_t(dtime_t time, int32_t offset)
	    : bits((static_cast<uint64_t>(time.micros) << OFFSET_BITS) | static_cast<uint64_t>(MAX_OFFSET - offset)) {}

	dtime_t time() const { // NOLINT
		return dtime_t(static_cast<int64_t>(bits >> OFFSET_BITS));
	}
	//! UTC offset in seconds, east positive.
	int32_t offset() const { // NOLINT
		return MAX_OFFSET - static_cast<int32_t>(bits & OFFSET_MASK);
	}

	bool operator==(const dtime_tz_t &rhs) const { return bits == rhs.bits; }
	bool operator!=(const dtime_tz_t &rhs) const { return bits != rhs.bits; }
	bool operator<(const dtime_tz_t &rhs) const { return bits < rhs.bits; }
	bool operator<=(const dtime_tz_t &rhs) const { return bits <= rhs.bits; }
	bool operator>(const dtime_tz_t &rhs) const { return bits > rhs.bits; }
	bool operator>=(const dtime_tz_t &rhs) const { return bits >= rhs.bits; }
};

static_assert(sizeof(dtime_t) == 8 && sizeof(dtime_ns_t) == 8 && sizeof(dtime_tz_t) == 8,
              "time values are stored as exactly 64 bits");

//! Building, splitting and parsing of times of day. Pure functions; the parsers never
//! throw and never allocate.
class Time {
public:
	//! ((hour * 60 + minute) * 60 + second) * 1000000 + microseconds, unvalidated.
	static dtime_t FromTime(int32_t hour, int32_t minute, int32_t second, int32_t microseconds = 0);
	//! The same in nanoseconds.
	static dtime_ns_t ToNanoTime(int32_t hour, int32_t minute, int32_t second, int32_t nanoseconds = 0);
	//! Hours 0 to 23, minutes 0 to 59, seconds 0 to 60 (a leap second) and microseconds 0 to
	//! 1000000; or exactly 24:00:00.
	static bool IsValidTime(int32_t hour, int32_t minute, int32_t second, int32_t microseconds);
	static void Convert(dtime_t time, int32_t &hour, int32_t &minute, int32_t &second, int32_t &microseconds);
	//! Milliseconds to microseconds; throws `ConversionException` on overflow.
	static dtime_t FromTimeMs(int64_t time_ms);
	//! Nanoseconds to microseconds, truncated toward zero.
	static dtime_t FromTimeNs(int64_t time_ns);
	//! The UTC time of day of a TIMETZ, wrapped into one day.
	static dtime_t NormalizeTimeTZ(dtime_tz_t timetz);
	//! "+05", "-03:30": sign, two-digit hours and, when not zero, ":" and minutes.
	static std::string ToUTCOffset(int hour_offset, int minute_offset);

	//! The time-of-day grammar H...H:MM[:SS[.F...]]; the hour is not limited.
	static bool TryConvertInternal(const char *buf, size_t len, size_t &pos, dtime_t &result, bool strict,
	                               int32_t *nanos = nullptr);
	//! The same grammar, under the name that interval parsing uses.
	static bool TryConvertInterval(const char *buf, size_t len, size_t &pos, dtime_t &result, bool strict = false,
	                               int32_t *nanos = nullptr);
	//! TIME parser: at most 24:00:00; non-strict mode falls back to a timestamp text.
	static bool TryConvertTime(const char *buf, size_t len, size_t &pos, dtime_t &result, bool strict = false,
	                           int32_t *nanos = nullptr);
	//! TIMETZ parser: a time optionally followed by a UTC offset.
	static bool TryConvertTimeTZ(const char *buf, size_t len, size_t &pos, dtime_tz_t &result, bool &has_offset,
	                             bool strict = false, int32_t *nanos = nullptr);

	//! HH:MM:SS with a fraction of up to six digits, trailing zeros removed.
	static std::string ToString(dtime_t time);
	//! The nanosecond form: a fraction of up to nine digits.
	static std::string ToString(dtime_ns_t time);
	//! Throws `ConversionException` with ConversionError for a text that is not a time.
	static dtime_t FromCString(const char *buf, size_t len, bool strict = false, int32_t *nanos = nullptr);
	static dtime_t FromString(const std::string &str, bool strict = false, int32_t *nanos = nullptr);
	static std::string ConversionError(const std::string &str);
	static std::string ConversionError(string_t str);
};

} // namespace vellum
