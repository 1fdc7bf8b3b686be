#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/temporal_text.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

namespace vellum {

namespace {

bool IsTimeZoneCharacter(char c) {
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || StringUtil::CharacterIsDigit(c) || c == '/' ||
	       c == '_' || c == '+' || c == '-';
}

bool IsUTC(string_t name) {
	if (name.GetSize() != 3) {
		return false;
	}
	const char *data = name.GetData();
	return (data[0] == 'u' || data[0] == 'U') && (data[1] == 't' || data[1] == 'T') &&
	       (data[2] == 'c' || data[2] == 'C');
}

TimestampCastResult FinishTrailingText(const char *str, size_t len, size_t pos) {
	while (pos < len && StringUtil::CharacterIsSpace(str[pos])) {
		pos++;
	}
	return pos < len ? TimestampCastResult::ERROR_INCORRECT_FORMAT : TimestampCastResult::SUCCESS;
}

} // namespace

//===--------------------------------------------------------------------===//
// Parsing
//===--------------------------------------------------------------------===//
bool Timestamp::TryParseUTCOffset(const char *str, size_t &pos, size_t len, int &hour_offset, int &minute_offset,
                                  int &second_offset) {
	minute_offset = 0;
	second_offset = 0;
	size_t position = pos;
	if (position + 3 > len) {
		return false;
	}
	const char sign_character = str[position];
	if (sign_character != '+' && sign_character != '-') {
		return false;
	}
	if (!StringUtil::CharacterIsDigit(str[position + 1]) || !StringUtil::CharacterIsDigit(str[position + 2])) {
		return false;
	}
	const int sign = sign_character == '-' ? -1 : 1;
	hour_offset = sign * ((str[position + 1] - '0') * 10 + (str[position + 2] - '0'));
	position += 3;
	pos = position;
	if (position >= len) {
		return true;
	}

	const bool minute_colon = str[position] == ':';
	if (minute_colon) {
		position++;
		pos = position;
	}
	if (position + 2 > len || !StringUtil::CharacterIsDigit(str[position]) ||
	    !StringUtil::CharacterIsDigit(str[position + 1])) {
		return true;
	}
	minute_offset = sign * ((str[position] - '0') * 10 + (str[position + 1] - '0'));
	position += 2;
	pos = position;
	if (position >= len || !minute_colon || str[position] != ':') {
		return true;
	}

	position++;
	pos = position;
	if (position + 2 <= len && StringUtil::CharacterIsDigit(str[position]) &&
	    StringUtil::CharacterIsDigit(str[position + 1])) {
		second_offset = sign * ((str[position] - '0') * 10 + (str[position + 1] - '0'));
		pos = position + 2;
	}
	return true;
}

TimestampCastResult Timestamp::TryConvertTimestampTZ(const char *str, size_t len, timestamp_t &result, bool use_offset,
                                                     bool &has_offset, string_t &tz, int32_t *nanos) {
	has_offset = false;
	if (nanos) {
		*nanos = 0;
	}
	size_t pos;
	date_t date;
	// The special words (infinity, epoch) count as carrying their own offset.
	switch (Date::TryConvertDate(str, len, pos, date, has_offset, false)) {
	case DateCastResult::ERROR_INCORRECT_FORMAT:
		return TimestampCastResult::ERROR_INCORRECT_FORMAT;
	case DateCastResult::ERROR_RANGE:
		return TimestampCastResult::ERROR_RANGE;
	case DateCastResult::SUCCESS:
		break;
	}
	if (pos == len) {
		if (date == date_t::infinity()) {
			result = timestamp_t::infinity();
			return TimestampCastResult::SUCCESS;
		}
		if (date == date_t::ninfinity()) {
			result = timestamp_t::ninfinity();
			return TimestampCastResult::SUCCESS;
		}
		return TryFromDatetime(date, dtime_t(0), result) ? TimestampCastResult::SUCCESS
		                                                 : TimestampCastResult::ERROR_RANGE;
	}

	if (str[pos] == ' ' || str[pos] == 'T') {
		pos++;
	}
	size_t time_pos = 0;
	dtime_t time;
	if (!Time::TryConvertInternal(str + pos, len - pos, time_pos, time, false, nanos)) {
		return TimestampCastResult::ERROR_INCORRECT_FORMAT;
	}
	pos += time_pos;
	if (time.micros > Interval::MICROS_PER_DAY || !TryFromDatetime(date, time, result)) {
		return TimestampCastResult::ERROR_RANGE;
	}
	if (pos == len) {
		return TimestampCastResult::SUCCESS;
	}

	if (str[pos] == 'Z') {
		has_offset = true;
		return FinishTrailingText(str, len, pos + 1);
	}
	int hour_offset, minute_offset, second_offset;
	if (TryParseUTCOffset(str, pos, len, hour_offset, minute_offset, second_offset)) {
		if (use_offset) {
			const int64_t delta = hour_offset * Interval::MICROS_PER_HOUR +
			                      minute_offset * Interval::MICROS_PER_MINUTE +
			                      second_offset * Interval::MICROS_PER_SEC;
			int64_t shifted;
			// A shifted value landing on an infinity would silently turn a finite text
			// into infinity, so it is out of range like any other overflow.
			if (!TrySubtractOperator::Operation(result.value, delta, shifted) ||
			    !Timestamp::IsFinite(timestamp_t(shifted))) {
				return TimestampCastResult::ERROR_RANGE;
			}
			result = timestamp_t(shifted);
		}
		has_offset = true;
		return FinishTrailingText(str, len, pos);
	}

	if (str[pos] != ' ') {
		return TimestampCastResult::ERROR_NON_UTC_TIMEZONE;
	}
	pos++;
	const size_t name_start = pos;
	while (pos < len && IsTimeZoneCharacter(str[pos])) {
		pos++;
	}
	if (pos > name_start) {
		tz = string_t(str + name_start, static_cast<uint32_t>(pos - name_start));
	}
	return FinishTrailingText(str, len, pos);
}

TimestampCastResult Timestamp::TryConvertTimestamp(const char *str, size_t len, timestamp_t &result, bool use_offset,
                                                   int32_t *nanos, bool report_offset) {
	string_t tz(uint32_t(0));
	bool has_offset = false;
	const TimestampCastResult parsed = TryConvertTimestampTZ(str, len, result, use_offset, has_offset, tz, nanos);
	if (parsed != TimestampCastResult::SUCCESS) {
		return parsed;
	}
	if (!tz.Empty() && !IsUTC(tz)) {
		return TimestampCastResult::ERROR_NON_UTC_TIMEZONE;
	}
	if (report_offset && has_offset) {
		return TimestampCastResult::STRICT_UTC;
	}
	return TimestampCastResult::SUCCESS;
}

TimestampCastResult Timestamp::TryConvertTimestamp(const char *str, size_t len, timestamp_ns_t &result) {
	timestamp_t micros;
	int32_t nanos;
	const TimestampCastResult parsed = TryConvertTimestamp(str, len, micros, true, &nanos, false);
	if (parsed != TimestampCastResult::SUCCESS) {
		return parsed;
	}
	if (!TryFromTimestampNanos(micros, nanos, result)) {
		return TimestampCastResult::ERROR_RANGE;
	}
	return TimestampCastResult::SUCCESS;
}

timestamp_t Timestamp::FromCString(const char *str, size_t len, bool use_offset, int32_t *nanos) {
	timestamp_t result;
	switch (TryConvertTimestamp(str, len, result, use_offset, nanos, false)) {
	case TimestampCastResult::SUCCESS:
	case TimestampCastResult::STRICT_UTC:
		return result;
	case TimestampCastResult::ERROR_INCORRECT_FORMAT:
		throw ConversionException(FormatError(std::string(str, len)));
	case TimestampCastResult::ERROR_NON_UTC_TIMEZONE:
		throw ConversionException(UnsupportedTimezoneError(std::string(str, len)));
	case TimestampCastResult::ERROR_RANGE:
		break;
	}
	throw ConversionException(RangeError(std::string(str, len)));
}

timestamp_t Timestamp::FromString(const std::string &str, bool use_offset) {
	return FromCString(str.c_str(), str.size(), use_offset);
}

std::string Timestamp::FormatError(const std::string &str) {
	return "invalid timestamp field format: \"" + str +
	       "\", expected format is (YYYY-MM-DD HH:MM:SS[.US][±HH[:MM[:SS]]| ZONE])";
}

std::string Timestamp::FormatError(string_t str) {
	return FormatError(str.GetString());
}

std::string Timestamp::RangeError(const std::string &str) {
	return "timestamp field value out of range: \"" + str + "\"";
}

std::string Timestamp::RangeError(string_t str) {
	return RangeError(str.GetString());
}

std::string Timestamp::UnsupportedTimezoneError(const std::string &str) {
	return "timestamp field value \"" + str +
	       "\" has a timestamp that is not UTC.\nUse the TIMESTAMPTZ type with the ICU extension loaded to handle "
	       "non-UTC timestamps.";
}

std::string Timestamp::UnsupportedTimezoneError(string_t str) {
	return UnsupportedTimezoneError(str.GetString());
}

//===--------------------------------------------------------------------===//
// Text
//===--------------------------------------------------------------------===//
std::string Timestamp::ToString(timestamp_t timestamp) {
	if (timestamp == timestamp_t::infinity()) {
		return Date::PINF.text;
	}
	if (timestamp == timestamp_t::ninfinity()) {
		return Date::NINF.text;
	}
	date_t date;
	dtime_t time;
	Convert(timestamp, date, time);
	TimestampText text(date, TimeText(time));
	std::string result(text.Length(), '\0');
	text.Write(&result[0]);
	return result;
}

std::string Timestamp::ToString(timestamp_ns_t timestamp) {
	if (!IsFinite(timestamp)) {
		return ToString(timestamp_t(timestamp.value));
	}
	date_t date;
	dtime_t time;
	int32_t nanos;
	Convert(timestamp, date, time, nanos);
	TimestampText text(date, TimeText(time, nanos));
	std::string result(text.Length(), '\0');
	text.Write(&result[0]);
	return result;
}

} // namespace vellum
