#include "vellum/common/operator/string_cast.hpp"
#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstdlib>
#include <cstring>

namespace vellum {

namespace {

constexpr const char *BC_SUFFIX = " (BC)";
constexpr idx_t BC_SUFFIX_LENGTH = 5;

//! Writes exactly `width` digits of `value` ending just before `end`, zero-padded on
//! the left; returns the position of the first.
char *WriteDigits(uint64_t value, idx_t width, char *end) {
	char *start = end - width;
	while (end - start >= 2) {
		auto pair = (value % 100) * 2;
		value /= 100;
		*--end = NumericHelper::DIGIT_PAIRS[pair + 1];
		*--end = NumericHelper::DIGIT_PAIRS[pair];
	}
	if (end > start) {
		*--end = static_cast<char>('0' + value % 10);
	}
	return start;
}

//! The date part: at least four year digits (more when the year needs them), month and
//! day; a year of 0 or before is written as 1 - year and marked " (BC)".
struct DateText {
	explicit DateText(date_t date) {
		Date::Convert(date, year, month, day);
		if (year <= 0) {
			year = 1 - year;
			before_christ = true;
		}
		year_digits = 4 + (year > 9999) + (year > 99999) + (year > 999999) + (year > 9999999);
	}

	//! YYYY-MM-DD without the era marker.
	idx_t DateLength() const { return year_digits + 6; }
	idx_t EraLength() const { return before_christ ? BC_SUFFIX_LENGTH : 0; }
	char *WriteDate(char *dst) const {
		WriteDigits(static_cast<uint64_t>(year), year_digits, dst + year_digits);
		dst += year_digits;
		*dst++ = '-';
		WriteDigits(static_cast<uint64_t>(month), 2, dst + 2);
		dst += 2;
		*dst++ = '-';
		WriteDigits(static_cast<uint64_t>(day), 2, dst + 2);
		return dst + 2;
	}
	char *WriteEra(char *dst) const {
		if (before_christ) {
			memcpy(dst, BC_SUFFIX, BC_SUFFIX_LENGTH);
			dst += BC_SUFFIX_LENGTH;
		}
		return dst;
	}

	int32_t year;
	int32_t month;
	int32_t day;
	bool before_christ = false;
	idx_t year_digits;
};

//! The time part: HH:MM:SS, then '.' and the fraction without its trailing zeros when
//! it is not zero. FRACTION_DIGITS is 6 for microseconds and 9 for nanoseconds.
template <idx_t FRACTION_DIGITS>
struct TimeText {
	TimeText(int32_t hour_p, int32_t minute_p, int32_t second_p, uint64_t fraction_p)
	    : hour(hour_p), minute(minute_p), second(second_p), fraction(fraction_p) {
		hour_digits =
		    hour < 100 ? 2 : static_cast<idx_t>(NumericHelper::UnsignedLength<uint64_t>(static_cast<uint64_t>(hour)));
		fraction_digits = 0;
		if (fraction != 0) {
			fraction_digits = FRACTION_DIGITS;
			while (fraction % 10 == 0) {
				fraction /= 10;
				fraction_digits--;
			}
		}
	}

	idx_t Length() const { return hour_digits + 6 + (fraction_digits > 0 ? 1 + fraction_digits : 0); }
	char *Write(char *dst) const {
		WriteDigits(static_cast<uint64_t>(hour), hour_digits, dst + hour_digits);
		dst += hour_digits;
		*dst++ = ':';
		WriteDigits(static_cast<uint64_t>(minute), 2, dst + 2);
		dst += 2;
		*dst++ = ':';
		WriteDigits(static_cast<uint64_t>(second), 2, dst + 2);
		dst += 2;
		if (fraction_digits > 0) {
			*dst++ = '.';
			WriteDigits(fraction, fraction_digits, dst + fraction_digits);
			dst += fraction_digits;
		}
		return dst;
	}

	int32_t hour;
	int32_t minute;
	int32_t second;
	//! The fraction with its trailing zeros removed.
	uint64_t fraction;
	idx_t hour_digits;
	idx_t fraction_digits;
};

TimeText<6> MicrosecondTime(dtime_t time) {
	int32_t hour, minute, second, micros;
	Time::Convert(time, hour, minute, second, micros);
	return TimeText<6>(hour, minute, second, static_cast<uint64_t>(micros));
}

TimeText<9> NanosecondTime(dtime_t time, int32_t nanos) {
	int32_t hour, minute, second, micros;
	Time::Convert(time, hour, minute, second, micros);
	return TimeText<9>(hour, minute, second, static_cast<uint64_t>(micros) * 1000 + static_cast<uint64_t>(nanos));
}

bool IsInfinite(timestamp_t timestamp) {
	return timestamp == timestamp_t::infinity() || timestamp == timestamp_t::ninfinity();
}

string_t InfinityText(timestamp_t timestamp, Vector &vector) {
	return timestamp == timestamp_t::infinity() ? StringVector::AddString(vector, "infinity", 8)
	                                            : StringVector::AddString(vector, "-infinity", 9);
}

//! Date part, the era marker, one blank and the time part, then `suffix`.
template <class TIME_TEXT>
string_t FormatTimestamp(const DateText &date, const TIME_TEXT &time, const char *suffix, idx_t suffix_length,
                         Vector &vector) {
	idx_t length = date.DateLength() + date.EraLength() + 1 + time.Length() + suffix_length;
	auto result = StringVector::EmptyString(vector, length);
	auto dst = result.GetDataWriteable();
	dst = date.WriteDate(dst);
	dst = date.WriteEra(dst);
	*dst++ = ' ';
	dst = time.Write(dst);
	if (suffix_length > 0) {
		memcpy(dst, suffix, suffix_length);
	}
	result.Finalize();
	return result;
}

string_t FormatMicrosecondTimestamp(timestamp_t input, const char *suffix, idx_t suffix_length, Vector &vector) {
	if (IsInfinite(input)) {
		return InfinityText(input, vector);
	}
	date_t date;
	dtime_t time;
	Timestamp::Convert(input, date, time);
	return FormatTimestamp(DateText(date), MicrosecondTime(time), suffix, suffix_length, vector);
}

} // namespace

template <>
string_t StringCast::Operation(date_t input, Vector &result) {
	if (input == date_t::infinity()) {
		return StringVector::AddString(result, "infinity", 8);
	}
	if (input == date_t::ninfinity()) {
		return StringVector::AddString(result, "-infinity", 9);
	}
	DateText date(input);
	auto text = StringVector::EmptyString(result, date.DateLength() + date.EraLength());
	auto dst = text.GetDataWriteable();
	dst = date.WriteDate(dst);
	date.WriteEra(dst);
	text.Finalize();
	return text;
}

template <>
string_t StringCast::Operation(dtime_t input, Vector &result) {
	auto time = MicrosecondTime(input);
	auto text = StringVector::EmptyString(result, time.Length());
	time.Write(text.GetDataWriteable());
	text.Finalize();
	return text;
}

template <>
string_t StringCast::Operation(dtime_ns_t input, Vector &result) {
	auto time = NanosecondTime(dtime_t(input.micros / 1000), static_cast<int32_t>(input.micros % 1000));
	auto text = StringVector::EmptyString(result, time.Length());
	time.Write(text.GetDataWriteable());
	text.Finalize();
	return text;
}

template <>
string_t StringCast::Operation(timestamp_t input, Vector &result) {
	return FormatMicrosecondTimestamp(input, nullptr, 0, result);
}

template <>
string_t StringCast::Operation(timestamp_ns_t input, Vector &result) {
	if (IsInfinite(input)) {
		return InfinityText(input, result);
	}
	date_t date;
	dtime_t time;
	int32_t nanos;
	Timestamp::Convert(input, date, time, nanos);
	return FormatTimestamp(DateText(date), NanosecondTime(time, nanos), nullptr, 0, result);
}

template <>
string_t StringCastTZ::Operation(timestamp_t input, Vector &result) {
	// The value is UTC.
	return FormatMicrosecondTimestamp(input, "+00", 3, result);
}

template <>
string_t StringCastTZ::Operation(dtime_tz_t input, Vector &result) {
	auto time = MicrosecondTime(input.time());
	int32_t offset = input.offset();
	char sign = offset < 0 ? '-' : '+';
	uint64_t magnitude = static_cast<uint64_t>(std::abs(static_cast<int64_t>(offset)));
	uint64_t hours = magnitude / 3600;
	uint64_t minutes = (magnitude % 3600) / 60;
	uint64_t seconds = magnitude % 60;
	// Seconds are always preceded by the minutes group, also when the minutes are zero:
	// "+05:00:15", because the offset reader takes the group after the hours as minutes.
	bool write_minutes = minutes != 0 || seconds != 0;
	bool write_seconds = seconds != 0;
	idx_t hour_digits = hours < 100 ? 2 : static_cast<idx_t>(NumericHelper::UnsignedLength<uint64_t>(hours));
	idx_t offset_length = 1 + hour_digits + (write_minutes ? 3 : 0) + (write_seconds ? 3 : 0);

	auto text = StringVector::EmptyString(result, time.Length() + offset_length);
	auto dst = time.Write(text.GetDataWriteable());
	*dst++ = sign;
	WriteDigits(hours, hour_digits, dst + hour_digits);
	dst += hour_digits;
	if (write_minutes) {
		*dst++ = ':';
		WriteDigits(minutes, 2, dst + 2);
		dst += 2;
	}
	if (write_seconds) {
		*dst++ = ':';
		WriteDigits(seconds, 2, dst + 2);
	}
	text.Finalize();
	return text;
}

template <>
string_t StringCast::Operation(dtime_tz_t input, Vector &result) {
	return StringCastTZ::Operation<dtime_tz_t>(input, result);
}

template <>
string_t CastFromTimestampNS::Operation(timestamp_ns_t input, Vector &result) {
	return StringCast::Operation<timestamp_ns_t>(input, result);
}

template <>
string_t CastFromTimestampNS::Operation(timestamp_t input, Vector &result) {
	return StringCast::Operation<timestamp_ns_t>(timestamp_ns_t(input.value), result);
}

template <>
string_t CastFromTimestampMS::Operation(timestamp_t input, Vector &result) {
	return StringCast::Operation<timestamp_t>(CastTimestampMsToUs::Operation<timestamp_t, timestamp_t>(input), result);
}

template <>
string_t CastFromTimestampSec::Operation(timestamp_t input, Vector &result) {
	return StringCast::Operation<timestamp_t>(CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>(input), result);
}

} // namespace vellum
