#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/temporal_text.hpp"

namespace vellum {

//===--------------------------------------------------------------------===//
// Parsing
//===--------------------------------------------------------------------===//
bool Date::ParseDoubleDigit(const char *buf, size_t len, size_t &pos, int32_t &result) {
	if (pos >= len || !StringUtil::CharacterIsDigit(buf[pos])) {
		return false;
	}
	result = buf[pos++] - '0';
	if (pos < len && StringUtil::CharacterIsDigit(buf[pos])) {
		result = result * 10 + (buf[pos++] - '0');
	}
	return true;
}

bool Date::TryConvertDateSpecial(const char *buf, size_t len, size_t &pos, const DateSpecial &special) {
	const char *word = special.text;
	size_t matched = 0;
	size_t position = pos;
	for (; word[matched] != '\0'; matched++, position++) {
		if (position >= len) {
			// The input ended inside the word: only the one abbreviation counts.
			if (matched != special.abbreviation_length) {
				return false;
			}
			pos = position;
			return true;
		}
		char c = buf[position];
		if (c >= 'A' && c <= 'Z') {
			c = static_cast<char>(c - 'A' + 'a');
		}
		if (c != word[matched]) {
			return false;
		}
	}
	pos = position;
	return true;
}

DateCastResult Date::TryConvertDate(const char *buf, size_t len, size_t &pos, date_t &result, bool &special,
                                    bool strict) {
	special = false;
	pos = 0;
	if (len == 0) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	while (pos < len && StringUtil::CharacterIsSpace(buf[pos])) {
		pos++;
	}
	if (pos >= len) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	bool negative = false;
	if (buf[pos] == '-') {
		negative = true;
		pos++;
		if (pos >= len) {
			return DateCastResult::ERROR_INCORRECT_FORMAT;
		}
	}
	if (!StringUtil::CharacterIsDigit(buf[pos])) {
		if (TryConvertDateSpecial(buf, len, pos, PINF)) {
			result = negative ? date_t::ninfinity() : date_t::infinity();
		} else if (TryConvertDateSpecial(buf, len, pos, EPOCH)) {
			result = date_t::epoch();
		} else {
			return DateCastResult::ERROR_INCORRECT_FORMAT;
		}
		while (pos < len && StringUtil::CharacterIsSpace(buf[pos])) {
			pos++;
		}
		special = true;
		return pos == len ? DateCastResult::SUCCESS : DateCastResult::ERROR_INCORRECT_FORMAT;
	}

	int32_t year = 0;
	size_t year_digits = 0;
	while (pos < len && StringUtil::CharacterIsDigit(buf[pos])) {
		// Nine digits at most: a tenth would not fit the calendar, whatever its value.
		if (year > 99999999) {
			return DateCastResult::ERROR_RANGE;
		}
		year = year * 10 + (buf[pos++] - '0');
		year_digits++;
	}
	if (strict && year_digits == 1) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	if (negative) {
		year = -year;
	}

	if (pos >= len) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	const char separator = buf[pos];
	if (separator != ' ' && separator != '-' && separator != '/' && separator != '\\') {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	pos++;
	int32_t month;
	if (!ParseDoubleDigit(buf, len, pos, month)) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	if (pos >= len || buf[pos] != separator) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	pos++;
	int32_t day;
	if (!ParseDoubleDigit(buf, len, pos, day)) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}

	// The era suffix " (BC)": year n before Christ is astronomical year 1 - n.
	if (len - pos >= 5 && StringUtil::CharacterIsSpace(buf[pos]) && buf[pos + 1] == '(' &&
	    (buf[pos + 2] == 'B' || buf[pos + 2] == 'b') && (buf[pos + 3] == 'C' || buf[pos + 3] == 'c') &&
	    buf[pos + 4] == ')') {
		if (year <= 0) {
			return DateCastResult::ERROR_INCORRECT_FORMAT;
		}
		pos += 5;
		year = 1 - year;
	}

	if (strict) {
		while (pos < len && StringUtil::CharacterIsSpace(buf[pos])) {
			pos++;
		}
		if (pos < len) {
			return DateCastResult::ERROR_INCORRECT_FORMAT;
		}
	} else if (pos < len && StringUtil::CharacterIsDigit(buf[pos])) {
		return DateCastResult::ERROR_INCORRECT_FORMAT;
	}
	return TryFromDate(year, month, day, result) ? DateCastResult::SUCCESS : DateCastResult::ERROR_RANGE;
}

//===--------------------------------------------------------------------===//
// Text
//===--------------------------------------------------------------------===//
std::string Date::ToString(date_t date) {
	if (date == date_t::infinity()) {
		return PINF.text;
	}
	if (date == date_t::ninfinity()) {
		return NINF.text;
	}
	DateText text(date);
	std::string result(text.Length(), '\0');
	text.Write(&result[0]);
	return result;
}

std::string Date::Format(int32_t year, int32_t month, int32_t day) {
	return ToString(FromDate(year, month, day));
}

date_t Date::FromCString(const char *buf, size_t len, bool strict) {
	date_t result;
	size_t pos;
	bool special = false;
	switch (TryConvertDate(buf, len, pos, result, special, strict)) {
	case DateCastResult::ERROR_INCORRECT_FORMAT:
		throw ConversionException(FormatError(std::string(buf, len)));
	case DateCastResult::ERROR_RANGE:
		throw ConversionException(RangeError(std::string(buf, len)));
	case DateCastResult::SUCCESS:
		break;
	}
	return result;
}

date_t Date::FromString(const std::string &str, bool strict) {
	return FromCString(str.c_str(), str.size(), strict);
}

std::string Date::FormatError(const std::string &str) {
	return "invalid date field format: \"" + str + "\", expected format is (YYYY-MM-DD)";
}

std::string Date::FormatError(string_t str) {
	return FormatError(str.GetString());
}

std::string Date::RangeError(const std::string &str) {
	return "date field value out of range: \"" + str + "\"";
}

std::string Date::RangeError(string_t str) {
	return RangeError(str.GetString());
}

} // namespace vellum
