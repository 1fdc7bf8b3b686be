#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/unary_executor.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

#include <cstdlib>
#include <cstring>

// Formatting with a parsed format: the exact length first, then the bytes straight into their
// final place. Digits are written two at a time from a table of the pairs 00 to 99.

namespace vellum {

namespace {

struct DigitPairs {
	char text[200];
	constexpr DigitPairs() : text() {
		for (int value = 0; value < 100; value++) {
			text[2 * value] = static_cast<char>('0' + value / 10);
			text[2 * value + 1] = static_cast<char>('0' + value % 10);
		}
	}
};

constexpr DigitPairs DIGIT_PAIRS;

//! The number of decimal digits of a value.
idx_t DigitCount(uint64_t value) {
	idx_t digits = 1;
	while (value >= 10) {
		value /= 10;
		digits++;
	}
	return digits;
}

uint64_t AbsoluteValue(int64_t value) {
	return value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

//! Writes the decimal digits of a value and returns the position after them.
char *WriteUnpadded(char *target, uint64_t value) {
	auto digits = DigitCount(value);
	auto end = target + digits;
	auto position = end;
	do {
		*--position = static_cast<char>('0' + value % 10);
		value /= 10;
	} while (value > 0);
	return end;
}

//! The weekday index of the name tables: Sunday 0 to Saturday 6.
idx_t WeekdayIndex(date_t date) {
	return static_cast<idx_t>(Date::ExtractISODayOfTheWeek(date) % 7);
}

//! The parts of a date and a time of day; parts[6] is microseconds.
void SplitDateTime(date_t date, dtime_t time, int32_t parts[]) {
	Date::Convert(date, parts[0], parts[1], parts[2]);
	Time::Convert(time, parts[3], parts[4], parts[5], parts[6]);
}

} // namespace

idx_t StrfTimeFormat::GetSpecifierLength(StrTimeSpecifier specifier, date_t date, int32_t parts[],
                                         const char *tz_name) {
	switch (specifier) {
	case StrTimeSpecifier::FULL_WEEKDAY_NAME:
		return Date::DAY_NAMES[WeekdayIndex(date)].GetSize();
	case StrTimeSpecifier::FULL_MONTH_NAME:
		return Date::MONTH_NAMES[parts[1] - 1].GetSize();
	case StrTimeSpecifier::YEAR_DECIMAL: {
		auto year = parts[0];
		if (year >= 0 && year <= 9999) {
			return 4;
		}
		return DigitCount(AbsoluteValue(year)) + (year < 0 ? 1 : 0);
	}
	case StrTimeSpecifier::MONTH_DECIMAL:
	case StrTimeSpecifier::DAY_OF_MONTH:
	case StrTimeSpecifier::HOUR_24_DECIMAL:
	case StrTimeSpecifier::MINUTE_DECIMAL:
	case StrTimeSpecifier::SECOND_DECIMAL: {
		int32_t part;
		switch (specifier) {
		case StrTimeSpecifier::MONTH_DECIMAL:
			part = parts[1];
			break;
		case StrTimeSpecifier::DAY_OF_MONTH:
			part = parts[2];
			break;
		case StrTimeSpecifier::HOUR_24_DECIMAL:
			part = parts[3];
			break;
		case StrTimeSpecifier::MINUTE_DECIMAL:
			part = parts[4];
			break;
		case StrTimeSpecifier::SECOND_DECIMAL:
			part = parts[5];
			break;
		default:
			throw InternalException("Time specifier mismatch");
		}
		return part >= 0 && part <= 9 ? 1 : 2;
	}
	case StrTimeSpecifier::HOUR_12_DECIMAL: {
		auto hour = parts[3] % 12;
		return hour == 0 ? 2 : (hour <= 9 ? 1 : 2);
	}
	case StrTimeSpecifier::YEAR_WITHOUT_CENTURY:
		return DigitCount(AbsoluteValue(parts[0]) % 100);
	case StrTimeSpecifier::UTC_OFFSET: {
		auto remainder = parts[7] % 3600;
		if (remainder % 60 != 0) {
			return 9;
		}
		return remainder == 0 ? 3 : 6;
	}
	case StrTimeSpecifier::TZ_NAME:
		return tz_name ? strlen(tz_name) : 0;
	case StrTimeSpecifier::DAY_OF_YEAR_DECIMAL:
		return DigitCount(static_cast<uint64_t>(Date::ExtractDayOfTheYear(date)));
	default:
		throw InternalException("Unimplemented specifier for GetSpecifierLength");
	}
}

idx_t StrfTimeFormat::GetLength(date_t date, int32_t parts[], const char *tz_name) const {
	idx_t length = constant_size;
	for (auto specifier : var_length_specifiers) {
		length += GetSpecifierLength(specifier, date, parts, tz_name);
	}
	return length;
}

idx_t StrfTimeFormat::GetLength(date_t date, dtime_t time, int32_t utc_offset, const char *tz_name) const {
	if (var_length_specifiers.empty()) {
		return constant_size;
	}
	int32_t parts[8];
	SplitDateTime(date, time, parts);
	parts[6] *= 1000;
	parts[7] = utc_offset;
	return GetLength(date, parts, tz_name);
}

char *StrfTimeFormat::WriteString(char *target, const string_t &text) const {
	auto size = text.GetSize();
	memcpy(target, text.GetData(), size);
	return target + size;
}

char *StrfTimeFormat::Write2(char *target, uint8_t value) const {
	if (value <= 9) {
		*target = static_cast<char>('0' + value);
		return target + 1;
	}
	return WritePadded2(target, value);
}

char *StrfTimeFormat::WritePadded2(char *target, uint32_t value) const {
	memcpy(target, DIGIT_PAIRS.text + 2 * value, 2);
	return target + 2;
}

char *StrfTimeFormat::WritePadded3(char *target, uint32_t value) const {
	if (value >= 100) {
		*target = static_cast<char>('0' + value / 100);
		return WritePadded2(target + 1, value % 100);
	}
	*target = '0';
	return WritePadded2(target + 1, value);
}

char *StrfTimeFormat::WritePadded(char *target, uint32_t value, size_t width) const {
	size_t remaining = width;
	if (width % 2 == 1) {
		WritePadded3(target + width - 3, value % 1000);
		value /= 1000;
		remaining = width - 3;
	}
	// the even number of positions left, filled from the right two at a time
	while (remaining > 0) {
		WritePadded2(target + remaining - 2, value % 100);
		value /= 100;
		remaining -= 2;
	}
	return target + width;
}

char *StrfTimeFormat::WriteDateSpecifier(StrTimeSpecifier specifier, date_t date, char *target) const {
	switch (specifier) {
	case StrTimeSpecifier::ABBREVIATED_WEEKDAY_NAME:
		return WriteString(target, Date::DAY_NAMES_ABBREVIATED[WeekdayIndex(date)]);
	case StrTimeSpecifier::FULL_WEEKDAY_NAME:
		return WriteString(target, Date::DAY_NAMES[WeekdayIndex(date)]);
	case StrTimeSpecifier::WEEKDAY_DECIMAL:
		*target = static_cast<char>('0' + WeekdayIndex(date));
		return target + 1;
	case StrTimeSpecifier::DAY_OF_YEAR_PADDED:
		return WritePadded3(target, static_cast<uint32_t>(Date::ExtractDayOfTheYear(date)));
	case StrTimeSpecifier::DAY_OF_YEAR_DECIMAL:
		return WriteUnpadded(target, static_cast<uint64_t>(Date::ExtractDayOfTheYear(date)));
	case StrTimeSpecifier::WEEK_NUMBER_PADDED_SUN_FIRST:
		return WritePadded2(target, static_cast<uint32_t>(Date::ExtractWeekNumberRegular(date, false)));
	case StrTimeSpecifier::WEEK_NUMBER_PADDED_MON_FIRST:
		return WritePadded2(target, static_cast<uint32_t>(Date::ExtractWeekNumberRegular(date, true)));
	case StrTimeSpecifier::YEAR_ISO:
		return WritePadded(target, static_cast<uint32_t>(Date::ExtractISOYearNumber(date)), 4);
	case StrTimeSpecifier::WEEKDAY_ISO:
		*target = static_cast<char>('0' + Date::ExtractISODayOfTheWeek(date));
		return target + 1;
	case StrTimeSpecifier::WEEK_NUMBER_ISO:
		return WritePadded2(target, static_cast<uint32_t>(Date::ExtractISOWeekNumber(date)));
	default:
		throw InternalException("Unimplemented date specifier for strftime");
	}
}

char *StrfTimeFormat::WriteStandardSpecifier(StrTimeSpecifier specifier, int32_t parts[], const char *tz_name,
                                             size_t tz_name_length, char *target) const {
	// the hour on the 12-hour clock: 0 and 12 are both written as 12
	auto hour_12 = parts[3] % 12;
	if (hour_12 == 0) {
		hour_12 = 12;
	}
	switch (specifier) {
	case StrTimeSpecifier::DAY_OF_MONTH_PADDED:
		return WritePadded2(target, static_cast<uint32_t>(parts[2]));
	case StrTimeSpecifier::DAY_OF_MONTH:
		return Write2(target, static_cast<uint8_t>(parts[2]));
	case StrTimeSpecifier::ABBREVIATED_MONTH_NAME:
		return WriteString(target, Date::MONTH_NAMES_ABBREVIATED[parts[1] - 1]);
	case StrTimeSpecifier::FULL_MONTH_NAME:
		return WriteString(target, Date::MONTH_NAMES[parts[1] - 1]);
	case StrTimeSpecifier::MONTH_DECIMAL_PADDED:
		return WritePadded2(target, static_cast<uint32_t>(parts[1]));
	case StrTimeSpecifier::MONTH_DECIMAL:
		return Write2(target, static_cast<uint8_t>(parts[1]));
	case StrTimeSpecifier::YEAR_WITHOUT_CENTURY_PADDED:
		return WritePadded2(target, static_cast<uint32_t>(AbsoluteValue(parts[0]) % 100));
	case StrTimeSpecifier::YEAR_WITHOUT_CENTURY:
		return Write2(target, static_cast<uint8_t>(AbsoluteValue(parts[0]) % 100));
	case StrTimeSpecifier::YEAR_DECIMAL: {
		auto year = parts[0];
		if (year >= 0 && year <= 9999) {
			return WritePadded(target, static_cast<uint32_t>(year), 4);
		}
		if (year < 0) {
			*target++ = '-';
		}
		return WriteUnpadded(target, AbsoluteValue(year));
	}
	case StrTimeSpecifier::HOUR_24_PADDED:
		return WritePadded2(target, static_cast<uint32_t>(parts[3]));
	case StrTimeSpecifier::HOUR_24_DECIMAL:
		return Write2(target, static_cast<uint8_t>(parts[3]));
	case StrTimeSpecifier::HOUR_12_PADDED:
		return WritePadded2(target, static_cast<uint32_t>(hour_12));
	case StrTimeSpecifier::HOUR_12_DECIMAL:
		return Write2(target, static_cast<uint8_t>(hour_12));
	case StrTimeSpecifier::AM_PM:
		*target++ = parts[3] >= 12 ? 'P' : 'A';
		*target++ = 'M';
		return target;
	case StrTimeSpecifier::MINUTE_PADDED:
		return WritePadded2(target, static_cast<uint32_t>(parts[4]));
	case StrTimeSpecifier::MINUTE_DECIMAL:
		return Write2(target, static_cast<uint8_t>(parts[4]));
	case StrTimeSpecifier::SECOND_PADDED:
		return WritePadded2(target, static_cast<uint32_t>(parts[5]));
	case StrTimeSpecifier::SECOND_DECIMAL:
		return Write2(target, static_cast<uint8_t>(parts[5]));
	case StrTimeSpecifier::MICROSECOND_PADDED:
		return WritePadded(target, static_cast<uint32_t>(parts[6] / 1000), 6);
	case StrTimeSpecifier::MILLISECOND_PADDED:
		return WritePadded3(target, static_cast<uint32_t>(parts[6] / 1000000));
	case StrTimeSpecifier::NANOSECOND_PADDED:
		return WritePadded(target, static_cast<uint32_t>(parts[6]), 9);
	case StrTimeSpecifier::UTC_OFFSET: {
		*target++ = parts[7] >= 0 ? '+' : '-';
		auto offset = static_cast<uint32_t>(AbsoluteValue(parts[7]));
		target = WritePadded2(target, offset / 3600);
		auto minutes = (offset % 3600) / 60;
		auto seconds = offset % 60;
		if (minutes != 0 || seconds != 0) {
			*target++ = ':';
			target = WritePadded2(target, minutes);
			if (seconds != 0) {
				*target++ = ':';
				target = WritePadded2(target, seconds);
			}
		}
		return target;
	}
	case StrTimeSpecifier::TZ_NAME:
		if (tz_name) {
			memcpy(target, tz_name, tz_name_length);
			target += tz_name_length;
		}
		return target;
	default:
		throw InternalException("Unimplemented specifier for WriteStandardSpecifier in strftime");
	}
}

void StrfTimeFormat::FormatStringNS(date_t date, int32_t parts[], const char *tz_name, char *target) const {
	const size_t tz_name_length = tz_name ? strlen(tz_name) : 0;
	for (idx_t i = 0; i < specifiers.size(); i++) {
		auto &literal = literals[i];
		memcpy(target, literal.data(), literal.size());
		target += literal.size();
		if (is_date_specifier[i]) {
			target = WriteDateSpecifier(specifiers[i], date, target);
		} else {
			target = WriteStandardSpecifier(specifiers[i], parts, tz_name, tz_name_length, target);
		}
	}
	auto &last = literals.back();
	memcpy(target, last.data(), last.size());
}

void StrfTimeFormat::FormatString(date_t date, int32_t parts[], const char *tz_name, char *target) const {
	parts[6] *= 1000;
	FormatStringNS(date, parts, tz_name, target);
	parts[6] /= 1000;
}

void StrfTimeFormat::FormatString(date_t date, dtime_t time, char *target) const {
	int32_t parts[8];
	SplitDateTime(date, time, parts);
	parts[7] = 0;
	FormatString(date, parts, nullptr, target);
}

string_t StrfTimeFormat::ConvertTimestampValue(const timestamp_t &value, Vector &result) const {
	if (!Timestamp::IsFinite(value)) {
		return StringVector::AddString(result, Timestamp::ToString(value));
	}
	date_t date;
	dtime_t time;
	Timestamp::Convert(value, date, time);
	int32_t parts[8];
	SplitDateTime(date, time, parts);
	parts[6] *= 1000;
	parts[7] = 0;
	auto text = StringVector::EmptyString(result, GetLength(date, parts, nullptr));
	FormatStringNS(date, parts, nullptr, text.GetDataWriteable());
	text.Finalize();
	return text;
}

string_t StrfTimeFormat::ConvertTimestampValue(const timestamp_ns_t &value, Vector &result) const {
	if (!Timestamp::IsFinite(value)) {
		return StringVector::AddString(result, Timestamp::ToString(timestamp_t(value.value)));
	}
	date_t date;
	dtime_t time;
	int32_t nanos;
	Timestamp::Convert(value, date, time, nanos);
	int32_t parts[8];
	SplitDateTime(date, time, parts);
	parts[6] = parts[6] * 1000 + nanos;
	parts[7] = 0;
	auto text = StringVector::EmptyString(result, GetLength(date, parts, nullptr));
	FormatStringNS(date, parts, nullptr, text.GetDataWriteable());
	text.Finalize();
	return text;
}

void StrfTimeFormat::ConvertDateVector(Vector &input, Vector &result, idx_t count) const {
	UnaryExecutor::Execute<date_t, string_t>(input, result, count, [&](date_t date) {
		if (!Date::IsFinite(date)) {
			return StringVector::AddString(result, Date::ToString(date));
		}
		// a date is formatted at midnight: "%H" gives "00", "%z" "+00" and "%Z" nothing
		const dtime_t midnight(0);
		auto text = StringVector::EmptyString(result, GetLength(date, midnight, 0, nullptr));
		FormatString(date, midnight, text.GetDataWriteable());
		text.Finalize();
		return text;
	});
}

void StrfTimeFormat::ConvertTimestampVector(Vector &input, Vector &result, idx_t count) const {
	UnaryExecutor::Execute<timestamp_t, string_t>(
	    input, result, count, [&](timestamp_t value) { return ConvertTimestampValue(value, result); });
}

void StrfTimeFormat::ConvertTimestampNSVector(Vector &input, Vector &result, idx_t count) const {
	UnaryExecutor::Execute<timestamp_ns_t, string_t>(
	    input, result, count, [&](timestamp_ns_t value) { return ConvertTimestampValue(value, result); });
}

std::string StrfTimeFormat::Format(timestamp_t timestamp, const std::string &format_text) {
	StrfTimeFormat format;
	auto error = ParseFormatSpecifier(format_text, format);
	if (!error.empty()) {
		throw InvalidInputException("Failed to parse format specifier %s: %s", format_text, error);
	}
	auto date = Timestamp::GetDate(timestamp);
	auto time = Timestamp::GetTime(timestamp);
	auto length = format.GetLength(date, time, 0, nullptr);
	std::string result(length, '\0');
	format.FormatString(date, time, &result[0]);
	return result;
}

} // namespace vellum
