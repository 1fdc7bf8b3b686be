#include "vellum/common/types/interval.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/temporal_text.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! Two's complement negation without the undefined behaviour of negating the minimum.
template <class T, class UNSIGNED>
T WrappingNegate(T value) {
	return static_cast<T>(UNSIGNED(0) - static_cast<UNSIGNED>(value));
}

int64_t CheckedMultiply(int64_t left, int64_t right, const char *message) {
	int64_t result;
	if (!TryMultiplyOperator::Operation(left, right, result)) {
		throw ConversionException(message);
	}
	return result;
}

int64_t CheckedAdd(int64_t left, int64_t right, const char *message) {
	int64_t result;
	if (!TryAddOperator::Operation(left, right, result)) {
		throw ConversionException(message);
	}
	return result;
}

[[noreturn]] void ThrowDateOutOfRange() {
	throw OutOfRangeException("Date out of range");
}

} // namespace

//===--------------------------------------------------------------------===//
// Flat durations
//===--------------------------------------------------------------------===//
int64_t Interval::GetMilli(const interval_t &val) {
	static const char *const message = "Could not convert Interval to Milliseconds";
	int64_t result = val.micros / MICROS_PER_MSEC;
	result = CheckedAdd(result, CheckedMultiply(val.months, MSECS_PER_MONTH, message), message);
	return CheckedAdd(result, CheckedMultiply(val.days, MSECS_PER_DAY, message), message);
}

bool Interval::TryGetMicro(const interval_t &val, int64_t &micros) {
	int64_t month_micros, day_micros, result;
	if (!TryMultiplyOperator::Operation(static_cast<int64_t>(val.months), MICROS_PER_MONTH, month_micros) ||
	    !TryMultiplyOperator::Operation(static_cast<int64_t>(val.days), MICROS_PER_DAY, day_micros) ||
	    !TryAddOperator::Operation(val.micros, month_micros, result) ||
	    !TryAddOperator::Operation(result, day_micros, result)) {
		return false;
	}
	micros = result;
	return true;
}

int64_t Interval::GetMicro(const interval_t &val) {
	const int64_t month_micros =
	    CheckedMultiply(val.months, MICROS_PER_MONTH, "Could not convert Month to Microseconds");
	const int64_t day_micros = CheckedMultiply(val.days, MICROS_PER_DAY, "Could not convert Day to Microseconds");
	static const char *const message = "Could not convert Interval to Microseconds";
	return CheckedAdd(CheckedAdd(val.micros, month_micros, message), day_micros, message);
}

int64_t Interval::GetNanoseconds(const interval_t &val) {
	return CheckedMultiply(GetMicro(val), NANOS_PER_MICRO, "Could not convert Interval to Nanoseconds");
}

interval_t Interval::FromMicro(int64_t micros) {
	interval_t result;
	result.months = 0;
	result.days = static_cast<int32_t>(micros / MICROS_PER_DAY);
	result.micros = micros % MICROS_PER_DAY;
	return result;
}

interval_t Interval::Invert(interval_t interval) {
	interval.months = WrappingNegate<int32_t, uint32_t>(interval.months);
	interval.days = WrappingNegate<int32_t, uint32_t>(interval.days);
	interval.micros = WrappingNegate<int64_t, uint64_t>(interval.micros);
	return interval;
}

//===--------------------------------------------------------------------===//
// Addition
//===--------------------------------------------------------------------===//
dtime_t Interval::Add(dtime_t left, interval_t right, date_t &date) {
	int64_t result = left.micros + right.micros % MICROS_PER_DAY;
	if (result >= MICROS_PER_DAY) {
		date.days++;
		result -= MICROS_PER_DAY;
	} else if (result < 0) {
		date.days--;
		result += MICROS_PER_DAY;
	}
	return dtime_t(result);
}

dtime_tz_t Interval::Add(dtime_tz_t left, interval_t right, date_t &date) {
	return dtime_tz_t(Add(left.time(), right, date), left.offset());
}

date_t Interval::Add(date_t left, interval_t right) {
	if (!Date::IsFinite(left)) {
		return left;
	}
	date_t result = left;
	if (right.months != 0) {
		int32_t year, month, day;
		Date::Convert(left, year, month, day);
		year += right.months / Interval::MONTHS_PER_YEAR;
		month += right.months % Interval::MONTHS_PER_YEAR;
		if (month > Interval::MONTHS_PER_YEAR) {
			year++;
			month -= Interval::MONTHS_PER_YEAR;
		} else if (month <= 0) {
			year--;
			month += Interval::MONTHS_PER_YEAR;
		}
		day = std::min(day, Date::MonthDays(year, month));
		result = Date::FromDate(year, month, day);
	}
	if (right.days != 0 && !TryAddOperator::Operation(result.days, right.days, result.days)) {
		ThrowDateOutOfRange();
	}
	if (right.micros != 0 &&
	    !TryAddOperator::Operation(result.days, static_cast<int32_t>(right.micros / MICROS_PER_DAY), result.days)) {
		ThrowDateOutOfRange();
	}
	// INT32_MIN is not a date either: it lies one day beyond negative infinity.
	if (result.days == date_t::infinity().days || result.days <= date_t::ninfinity().days) {
		ThrowDateOutOfRange();
	}
	return result;
}

timestamp_t Interval::Add(timestamp_t left, interval_t right) {
	if (!Timestamp::IsFinite(left)) {
		return left;
	}
	date_t date;
	dtime_t time;
	Timestamp::Convert(left, date, time);
	date = Add(date, right);
	time = Add(time, right, date);
	return Timestamp::FromDatetime(date, time);
}

//===--------------------------------------------------------------------===//
// Differences
//===--------------------------------------------------------------------===//
interval_t Interval::GetDifference(timestamp_t timestamp_1, timestamp_t timestamp_2) {
	if (!Timestamp::IsFinite(timestamp_1) || !Timestamp::IsFinite(timestamp_2)) {
		throw InvalidInputException("Cannot subtract infinite timestamps");
	}
	int64_t difference;
	if (!TrySubtractOperator::Operation(timestamp_1.value, timestamp_2.value, difference)) {
		throw ConversionException("Timestamp difference is out of bounds");
	}
	return FromMicro(difference);
}

interval_t Interval::GetAge(timestamp_t timestamp_1, timestamp_t timestamp_2) {
	const TimestampComponents components_1 = Timestamp::GetComponents(timestamp_1);
	const TimestampComponents components_2 = Timestamp::GetComponents(timestamp_2);
	return GetAge(components_1, components_2, timestamp_1 < timestamp_2);
}

interval_t Interval::GetAge(TimestampComponents ts1, TimestampComponents ts2, bool is_negative) {
	// Always subtract the earlier timestamp from the later one, then give the sign.
	const TimestampComponents &later = is_negative ? ts2 : ts1;
	const TimestampComponents &earlier = is_negative ? ts1 : ts2;

	int64_t microseconds = later.microsecond - earlier.microsecond;
	int64_t seconds = later.second - earlier.second;
	while (microseconds < 0) {
		microseconds += MICROS_PER_SEC;
		seconds--;
	}
	int64_t minutes = later.minute - earlier.minute;
	while (seconds < 0) {
		seconds += 60;
		minutes--;
	}
	int64_t hours = later.hour - earlier.hour;
	while (minutes < 0) {
		minutes += 60;
		hours--;
	}
	int64_t days = later.day - earlier.day;
	while (hours < 0) {
		hours += 24;
		days--;
	}
	int64_t months = later.month - earlier.month;
	// Borrowed days come from the earlier timestamp's month, the same month every round.
	const int32_t borrowed_month_days = Date::MonthDays(earlier.year, earlier.month);
	while (days < 0) {
		days += borrowed_month_days;
		months--;
	}
	int64_t years = static_cast<int64_t>(later.year) - earlier.year;
	while (months < 0) {
		months += MONTHS_PER_YEAR;
		years--;
	}

	const int64_t sign = is_negative ? -1 : 1;
	interval_t result;
	result.months = static_cast<int32_t>(sign * (years * MONTHS_PER_YEAR + months));
	result.days = static_cast<int32_t>(sign * days);
	result.micros = sign * Time::FromTime(static_cast<int32_t>(hours), static_cast<int32_t>(minutes),
	                                      static_cast<int32_t>(seconds), static_cast<int32_t>(microseconds))
	                           .micros;
	return result;
}

//===--------------------------------------------------------------------===//
// Text
//===--------------------------------------------------------------------===//
namespace {

char *WriteNumber(char *position, int64_t value) {
	uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
	if (value < 0) {
		*position++ = '-';
	}
	auto digits = NumericHelper::UnsignedLength<uint64_t>(magnitude);
	NumericHelper::FormatUnsigned<uint64_t>(magnitude, position + digits);
	return position + digits;
}

char *WritePart(char *position, char *start, int64_t count, const char *unit) {
	if (position != start) {
		*position++ = ' ';
	}
	position = WriteNumber(position, count);
	for (const char *c = unit; *c; c++) {
		*position++ = *c;
	}
	if (count != 1 && count != -1) {
		*position++ = 's';
	}
	return position;
}

} // namespace

uint64_t IntervalToStringCast::Format(interval_t interval, char *buffer) {
	char *position = buffer;
	if (interval.months != 0) {
		const int32_t years = interval.months / Interval::MONTHS_PER_YEAR;
		const int32_t months = interval.months % Interval::MONTHS_PER_YEAR;
		if (years != 0) {
			position = WritePart(position, buffer, years, " year");
		}
		if (months != 0) {
			position = WritePart(position, buffer, months, " month");
		}
	}
	if (interval.days != 0) {
		position = WritePart(position, buffer, interval.days, " day");
	}
	if (interval.micros != 0) {
		if (position != buffer) {
			*position++ = ' ';
		}
		// The magnitude in unsigned arithmetic, so that the minimum prints correctly.
		uint64_t magnitude = static_cast<uint64_t>(interval.micros);
		if (interval.micros < 0) {
			*position++ = '-';
			magnitude = 0 - magnitude;
		}
		const uint64_t hours = magnitude / static_cast<uint64_t>(Interval::MICROS_PER_HOUR);
		magnitude %= static_cast<uint64_t>(Interval::MICROS_PER_HOUR);
		const uint64_t minutes = magnitude / static_cast<uint64_t>(Interval::MICROS_PER_MINUTE);
		magnitude %= static_cast<uint64_t>(Interval::MICROS_PER_MINUTE);
		const uint64_t seconds = magnitude / static_cast<uint64_t>(Interval::MICROS_PER_SEC);
		const uint64_t fraction = magnitude % static_cast<uint64_t>(Interval::MICROS_PER_SEC);
		position = TimeText(hours, minutes, seconds, fraction, 6).Write(position);
	}
	if (position == buffer) {
		static const char zero[] = "00:00:00";
		for (const char *c = zero; *c; c++) {
			*position++ = *c;
		}
	}
	return static_cast<uint64_t>(position - buffer);
}

std::string Interval::ToString(const interval_t &val) {
	char buffer[70];
	const uint64_t length = IntervalToStringCast::Format(val, buffer);
	return std::string(buffer, length);
}

} // namespace vellum
