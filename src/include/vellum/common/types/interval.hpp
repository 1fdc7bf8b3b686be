#pragma once

#include <cstdint>
#include <string>

namespace vellum {

class Serializer;
class Deserializer;
struct date_t;
struct dtime_t;
struct dtime_tz_t;
struct timestamp_t;
struct TimestampComponents;

//! An INTERVAL of three independent parts, each with its own sign; none is carried into
//! another when stored or printed. Comparisons normalise first (a day is 86400000000
//! microseconds, a month 30 days), so 1 month equals 30 days.
struct interval_t {
	int32_t months;
	int32_t days;
	int64_t micros;

	//! The normalised parts: whole days of micros carried into days, whole 30-day months
	//! into months; each remainder keeps the sign of its dividend. Cannot overflow.
	void Normalize(int64_t &normalized_months, int64_t &normalized_days, int64_t &normalized_micros) const {
		constexpr int64_t micros_per_day = 86400000000LL;
		constexpr int64_t days_per_month = 30;
		int64_t extra_days = micros / micros_per_day;
		normalized_micros = micros - extra_days * micros_per_day;
		int64_t total_days = static_cast<int64_t>(days) + extra_days;
		int64_t extra_months = total_days / days_per_month;
		normalized_days = total_days - extra_months * days_per_month;
		normalized_months = static_cast<int64_t>(months) + extra_months;
	}

	bool operator==(const interval_t &rhs) const {
		if (months == rhs.months && days == rhs.days && micros == rhs.micros) {
			return true;
		}
		int64_t lmonths, ldays, lmicros, rmonths, rdays, rmicros;
		Normalize(lmonths, ldays, lmicros);
		rhs.Normalize(rmonths, rdays, rmicros);
		return lmonths == rmonths && ldays == rdays && lmicros == rmicros;
	}
	bool operator!=(const interval_t &rhs) const { return !(*this == rhs); }
	bool operator>(const interval_t &rhs) const {
		int64_t lmonths, ldays, lmicros, rmonths, rdays, rmicros;
		Normalize(lmonths, ldays, lmicros);
		rhs.Normalize(rmonths, rdays, rmicros);
		if (lmonths != rmonths) {
			return lmonths > rmonths;
		}
		if (ldays != rdays) {
			return ldays > rdays;
		}
		return lmicros > rmicros;
	}
	bool operator<(const interval_t &rhs) const { return rhs > *this; }
	bool operator>=(const interval_t &rhs) const { return !(rhs > *this); }
	bool operator<=(const interval_t &rhs) const { return !(*this > rhs); }

	//! Properties 1 "months", 2 "days", 3 "micros"; defined with the serialization code.
	void Serialize(Serializer &serializer) const;
	static interval_t Deserialize(Deserializer &source);
};

static_assert(sizeof(interval_t) == 16, "interval_t is stored as exactly 128 bits");

//! Flat durations, differences, ages and calendar addition of intervals. Conversions to
//! flat durations throw `ConversionException` on overflow (or return false in the Try
//! form); the rest cannot fail unless stated.
class Interval {
public:
	static constexpr int32_t MONTHS_PER_YEAR = 12;
	static constexpr int32_t DAYS_PER_MONTH = 30;
	static constexpr int64_t MSECS_PER_SEC = 1000;
	static constexpr int64_t MICROS_PER_MSEC = 1000;
	static constexpr int64_t MICROS_PER_SEC = 1000000;
	static constexpr int64_t MICROS_PER_MINUTE = 60000000;
	static constexpr int64_t MICROS_PER_HOUR = 3600000000LL;
	static constexpr int64_t MICROS_PER_DAY = 86400000000LL;
	static constexpr int64_t MICROS_PER_MONTH = 2592000000000LL;
	static constexpr int64_t MSECS_PER_DAY = 86400000;
	static constexpr int64_t MSECS_PER_MONTH = 2592000000LL;
	static constexpr int64_t NANOS_PER_MICRO = 1000;
	static constexpr int64_t NANOS_PER_DAY = 86400000000000LL;

	static int64_t GetMilli(const interval_t &val);
	static bool TryGetMicro(const interval_t &val, int64_t &micros);
	static int64_t GetMicro(const interval_t &val);
	static int64_t GetNanoseconds(const interval_t &val);
	//! Whole days and the microsecond rest, both truncated toward zero; no months.
	static interval_t FromMicro(int64_t micros);
	//! Each part negated, wrapping.
	static interval_t Invert(interval_t interval);

	//! Adds the interval's micros to a time of day, wrapping into one day; `date` moves by
	//! at most one day. Months and days are ignored.
	static dtime_t Add(dtime_t left, interval_t right, date_t &date);
	static dtime_tz_t Add(dtime_tz_t left, interval_t right, date_t &date);
	//! Calendar addition: months with the day clamped to the new month, then days and whole
	//! days of micros. Infinities pass unchanged. Throws `OutOfRangeException` "Date out of
	//! range" or `ConversionException` "Date out of range: %d-%d-%d".
	static date_t Add(date_t left, interval_t right);
	//! Calendar addition to a timestamp; the time of day carries into the date.
	static timestamp_t Add(timestamp_t left, interval_t right);

	//! ts1 - ts2 in days and microseconds; throws for infinite input or overflow.
	static interval_t GetDifference(timestamp_t timestamp_1, timestamp_t timestamp_2);
	//! Calendar-aware ts1 - ts2, borrowing from the earlier timestamp's month.
	static interval_t GetAge(timestamp_t timestamp_1, timestamp_t timestamp_2);
	static interval_t GetAge(TimestampComponents ts1, TimestampComponents ts2, bool is_negative);

	//! The text form, e.g. "1 year 2 months 3 days 04:05:06.789".
	static std::string ToString(const interval_t &val);

	//! Parses interval text ("1 year 2 mons", "@ 3 days ago", "1.5 hours", "-01:02:03",
	//! a bare number of seconds) into `result`, which starts at zero and must not be used
	//! after a false. Returns false for text that is not an interval; an unknown unit or
	//! one without interval meaning also gets its message through
	//! `HandleCastError::AssignError` (so a null `error_message` throws
	//! `ConversionException`, a non-empty one is kept). Throws `OutOfRangeException` when
	//! a count leaves its field and `InvalidInputException` for a number beyond 64 bits or
	//! beyond the 32 bits of months and days. `strict` is accepted for the cast's sake and
	//! changes nothing.
	static bool FromCString(const char *str, uint64_t len, interval_t &result, std::string *error_message,
	                        bool strict);
	//! `FromCString` that discards the message of an unknown unit.
	static bool FromString(const std::string &str, interval_t &result);
};

//! The accumulation step of interval parsing: target += input * multiplier +
//! multiplier * fraction / 1000000, where `fraction` is in millionths (truncated toward
//! zero). Instantiated for int32_t (months, days) and int64_t (micros). Throws
//! `OutOfRangeException` "interval value is out of range" when the product or the sum
//! overflows, "interval fraction is out of range" when adding the fraction does, and
//! `InvalidInputException` when a product does not narrow to the target's width.
template <class T>
void IntervalTryAddition(T &target, int64_t input, int64_t multiplier, int64_t fraction = 0);

//! Writes the text form of an interval into a buffer of at least 70 characters.
struct IntervalToStringCast {
	//! Returns the length written; no terminator.
	static uint64_t Format(interval_t interval, char *buffer);
};

} // namespace vellum
