#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

// Reading text against a parsed format. The success path allocates nothing but a time-zone
// name: numbers are read digit by digit in place, names are matched against the static
// tables, and messages are only built on failure.

namespace vellum {

namespace {

//! The setting of the AM/PM mark.
enum class HalfDay : uint8_t { NONE, AM, PM };

//! What the date is assembled from besides year, month and day; also what Parse remembers
//! between specifiers to reject contradicting ones.
struct DateAssembly {
	//! The specifier that decides how the date is assembled; WEEKDAY_DECIMAL: none yet.
	StrTimeSpecifier offset_specifier = StrTimeSpecifier::WEEKDAY_DECIMAL;
	int32_t week_number = 0;
	int32_t weekday = 0;
	bool has_weekday = false;
	int32_t day_of_year = 0;
	int32_t iso_year = UNSET_ISO_YEAR;
	int32_t iso_week = UNSET_ISO_WEEK;
	int32_t iso_weekday = UNSET_ISO_WEEKDAY;
	HalfDay half_day = HalfDay::NONE;

	static constexpr int32_t UNSET_ISO_YEAR = 10000;
	static constexpr int32_t UNSET_ISO_WEEK = 54;
	static constexpr int32_t UNSET_ISO_WEEKDAY = 8;
};

bool IsSpace(char c) {
	return StringUtil::CharacterIsSpace(c);
}

bool IsYearSpecifier(StrTimeSpecifier specifier) {
	return specifier == StrTimeSpecifier::YEAR_WITHOUT_CENTURY_PADDED ||
	       specifier == StrTimeSpecifier::YEAR_WITHOUT_CENTURY || specifier == StrTimeSpecifier::YEAR_DECIMAL;
}

bool IsDayOrMonthSpecifier(StrTimeSpecifier specifier) {
	return specifier == StrTimeSpecifier::DAY_OF_MONTH_PADDED || specifier == StrTimeSpecifier::DAY_OF_MONTH ||
	       specifier == StrTimeSpecifier::MONTH_DECIMAL_PADDED || specifier == StrTimeSpecifier::MONTH_DECIMAL;
}

bool IsIsoSpecifier(StrTimeSpecifier specifier) {
	return specifier == StrTimeSpecifier::YEAR_ISO || specifier == StrTimeSpecifier::WEEK_NUMBER_ISO;
}

//! Whether a character may appear in a time-zone name.
bool IsTimeZoneCharacter(char c) {
	return StringUtil::CharacterIsAlpha(c) || StringUtil::CharacterIsDigit(c) || c == '/' || c == '_' || c == '+' ||
	       c == '-';
}

//! A failure of Parse: its message and position, and false to return.
bool Fail(StrpTimeFormat::ParseResult &result, std::string message, idx_t position) {
	result.error_message = std::move(message);
	result.error_position = optional_idx(position);
	return false;
}

//! The date the assembly decides, from the parsed year for the week and day-of-year forms.
date_t AssembleDate(const DateAssembly &assembly, const int32_t data[]) {
	switch (assembly.offset_specifier) {
	case StrTimeSpecifier::WEEK_NUMBER_PADDED_SUN_FIRST:
	case StrTimeSpecifier::WEEK_NUMBER_PADDED_MON_FIRST: {
		const bool monday_first = assembly.offset_specifier == StrTimeSpecifier::WEEK_NUMBER_PADDED_MON_FIRST;
		int32_t weekday = assembly.weekday;
		if (assembly.has_weekday && monday_first) {
			// "%w" counts from Sunday; in Monday-first weeks Monday is day 0
			weekday = (weekday + 6) % 7;
		}
		auto january_first = Date::FromDate(data[0], 1, 1);
		auto week_start = Date::GetMondayOfCurrentWeek(january_first);
		if (!monday_first) {
			week_start -= 1;
		}
		if (week_start >= january_first) {
			// January 1 begins week 1: week 0 is the week before
			week_start -= 7;
		}
		return week_start + (7 * assembly.week_number + weekday);
	}
	case StrTimeSpecifier::DAY_OF_YEAR_PADDED:
	case StrTimeSpecifier::DAY_OF_YEAR_DECIMAL:
		return Date::FromDate(data[0], 1, 1) + (assembly.day_of_year - 1);
	case StrTimeSpecifier::YEAR_ISO:
	case StrTimeSpecifier::WEEK_NUMBER_ISO: {
		auto iso_year = assembly.iso_year == DateAssembly::UNSET_ISO_YEAR ? 1900 : assembly.iso_year;
		auto iso_week = assembly.iso_week == DateAssembly::UNSET_ISO_WEEK ? 1 : assembly.iso_week;
		auto iso_weekday = assembly.iso_weekday == DateAssembly::UNSET_ISO_WEEKDAY ? 1 : assembly.iso_weekday;
		// week 1 is the week that holds January 4
		auto week_one = Date::GetMondayOfCurrentWeek(Date::FromDate(iso_year, 1, 4));
		return week_one + (7 * iso_week + iso_weekday - 8);
	}
	default:
		throw InternalException("Date assembly without an offset specifier");
	}
}

} // namespace

int32_t StrpTimeFormat::TryParseCollection(const char *data, idx_t &pos, idx_t size, const string_t *collection,
                                           idx_t count) {
	for (idx_t entry = 0; entry < count; entry++) {
		auto &name = collection[entry];
		auto length = name.GetSize();
		if (pos + length > size) {
			continue;
		}
		auto name_data = name.GetData();
		idx_t matched = 0;
		while (matched < length &&
		       StringUtil::CharacterToLower(name_data[matched]) == StringUtil::CharacterToLower(data[pos + matched])) {
			matched++;
		}
		if (matched == length) {
			pos += length;
			return static_cast<int32_t>(entry);
		}
	}
	return -1;
}

bool StrpTimeFormat::Parse(string_t text, ParseResult &result, bool strict) const {
	return Parse(text.GetData(), text.GetSize(), result, strict);
}

bool StrpTimeFormat::Parse(const char *data, size_t size, ParseResult &result, bool strict) const {
	auto &parts = result.data;
	parts[0] = 1900;
	parts[1] = 1;
	parts[2] = 1;
	for (idx_t i = 3; i < 8; i++) {
		parts[i] = 0;
	}
	result.is_special = false;

	// positions count from the first character that is not leading whitespace
	idx_t start = 0;
	while (start < size && IsSpace(data[start])) {
		start++;
	}
	data += start;
	size -= start;
	idx_t pos = 0;

	if (size >= 5) {
		bool matched = false;
		if (StringUtil::CharacterIsAlpha(data[0])) {
			if (Date::TryConvertDateSpecial(data, size, pos, Date::PINF)) {
				result.special = date_t::infinity();
				matched = true;
			} else if (Date::TryConvertDateSpecial(data, size, pos, Date::EPOCH)) {
				result.special = date_t::epoch();
				matched = true;
			}
		} else if (data[0] == '-' && Date::TryConvertDateSpecial(data, size, pos, Date::NINF)) {
			result.special = date_t::ninfinity();
			matched = true;
		}
		if (matched) {
			result.is_special = true;
			while (pos < size && IsSpace(data[pos])) {
				pos++;
			}
			if (pos == size) {
				return true;
			}
			// a text that begins with a special word never falls back to the format
			return Fail(result, "Special timestamp did not match: trailing characters", pos);
		}
	}

	DateAssembly assembly;
	for (idx_t index = 0;; index++) {
		auto &literal = literals[index];
		for (idx_t l = 0; l < literal.size();) {
			if (IsSpace(literal[l])) {
				// one or more blanks of the format match one or more blanks of the text
				if (pos >= size || !IsSpace(data[pos])) {
					return Fail(result, "Space does not match, expected " + literal, pos);
				}
				while (pos < size && IsSpace(data[pos])) {
					pos++;
				}
				while (l < literal.size() && IsSpace(literal[l])) {
					l++;
				}
				continue;
			}
			if (pos >= size || data[pos] != literal[l]) {
				return Fail(result, "Literal does not match, expected " + literal, pos + 1);
			}
			pos++;
			l++;
		}
		if (index == specifiers.size()) {
			break;
		}
		const auto specifier = specifiers[index];
		const idx_t specifier_start = pos;
		if (numeric_width[index] < 1) {
			switch (specifier) {
			case StrTimeSpecifier::ABBREVIATED_WEEKDAY_NAME:
				if (TryParseCollection(data, pos, size, Date::DAY_NAMES_ABBREVIATED, 7) < 0) {
					return Fail(result, "Expected an abbreviated day name (Mon, Tue, Wed, Thu, Fri, Sat, Sun)",
					            specifier_start);
				}
				break;
			case StrTimeSpecifier::FULL_WEEKDAY_NAME:
				if (TryParseCollection(data, pos, size, Date::DAY_NAMES, 7) < 0) {
					return Fail(result, "Expected a full day name (Monday, Tuesday, etc...)", specifier_start);
				}
				break;
			case StrTimeSpecifier::ABBREVIATED_MONTH_NAME: {
				auto month = TryParseCollection(data, pos, size, Date::MONTH_NAMES_ABBREVIATED, 12);
				if (month < 0) {
					return Fail(result, "Expected an abbreviated month name (Jan, Feb, Mar, etc..)", specifier_start);
				}
				parts[1] = month + 1;
				break;
			}
			case StrTimeSpecifier::FULL_MONTH_NAME: {
				auto month = TryParseCollection(data, pos, size, Date::MONTH_NAMES, 12);
				if (month < 0) {
					return Fail(result, "Expected a full month name (January, February, etc...)", specifier_start);
				}
				parts[1] = month + 1;
				break;
			}
			case StrTimeSpecifier::AM_PM: {
				if (pos + 2 > size) {
					return Fail(result, "Expected AM/PM", specifier_start);
				}
				auto first = StringUtil::CharacterToLower(data[pos]);
				auto second = StringUtil::CharacterToLower(data[pos + 1]);
				if ((first != 'a' && first != 'p') || second != 'm') {
					return Fail(result, "Expected AM/PM", specifier_start);
				}
				assembly.half_day = first == 'a' ? HalfDay::AM : HalfDay::PM;
				pos += 2;
				break;
			}
			case StrTimeSpecifier::UTC_OFFSET: {
				int hours;
				int minutes;
				int seconds;
				if (!Timestamp::TryParseUTCOffset(data, pos, size, hours, minutes, seconds)) {
					return Fail(result, "Expected ±HH[MM] or -HH[:MM[:SS]]", specifier_start);
				}
				parts[7] = (hours * 60 + minutes) * 60 + seconds;
				break;
			}
			case StrTimeSpecifier::TZ_NAME: {
				while (pos < size && IsSpace(data[pos])) {
					pos++;
				}
				const idx_t name_start = pos;
				while (pos < size && IsTimeZoneCharacter(data[pos])) {
					pos++;
				}
				if (pos == name_start) {
					return Fail(result, "Empty Time Zone name", name_start);
				}
				result.tz.assign(data + name_start, pos - name_start);
				break;
			}
			default:
				throw NotImplementedException("Unsupported specifier for strptime");
			}
			continue;
		}

		// a number of at most numeric_width digits; no sign
		int32_t number = 0;
		idx_t digits = 0;
		const idx_t max_digits = static_cast<idx_t>(numeric_width[index]);
		while (pos < size && digits < max_digits && StringUtil::CharacterIsDigit(data[pos])) {
			number = number * 10 + (data[pos] - '0');
			pos++;
			digits++;
		}
		if (digits == 0) {
			return Fail(result, "Expected a number", specifier_start);
		}
		auto &offset = assembly.offset_specifier;
		switch (specifier) {
		case StrTimeSpecifier::WEEKDAY_DECIMAL:
			if (number > 6) {
				return Fail(result, "Weekday out of range, expected a value between 0 and 6", specifier_start);
			}
			assembly.weekday = number;
			assembly.has_weekday = true;
			break;
		case StrTimeSpecifier::DAY_OF_MONTH_PADDED:
		case StrTimeSpecifier::DAY_OF_MONTH:
			if (number < 1 || number > 31) {
				return Fail(result, "Day out of range, expected a value between 1 and 31", specifier_start);
			}
			parts[2] = number;
			offset = specifier;
			break;
		case StrTimeSpecifier::MONTH_DECIMAL_PADDED:
		case StrTimeSpecifier::MONTH_DECIMAL:
			if (number < 1 || number > 12) {
				return Fail(result, "Month out of range, expected a value between 1 and 12", specifier_start);
			}
			parts[1] = number;
			offset = specifier;
			break;
		case StrTimeSpecifier::YEAR_WITHOUT_CENTURY_PADDED:
		case StrTimeSpecifier::YEAR_WITHOUT_CENTURY:
		case StrTimeSpecifier::YEAR_DECIMAL:
			if (offset == StrTimeSpecifier::WEEKDAY_DECIMAL || IsIsoSpecifier(offset)) {
				offset = specifier;
			}
			if (strict && digits <= 1) {
				// format detection: a one-digit year is no evidence for this format
				return false;
			}
			if (specifier == StrTimeSpecifier::YEAR_DECIMAL) {
				parts[0] = number;
				break;
			}
			if (number > 99) {
				return Fail(result, "Year without century out of range, expected a value between 0 and 99",
				            specifier_start);
			}
			parts[0] = number <= 68 ? 2000 + number : 1900 + number;
			break;
		case StrTimeSpecifier::HOUR_24_PADDED:
		case StrTimeSpecifier::HOUR_24_DECIMAL:
			if (number > 23) {
				return Fail(result, "Hour out of range, expected a value between 0 and 23", specifier_start);
			}
			parts[3] = number;
			break;
		case StrTimeSpecifier::HOUR_12_PADDED:
		case StrTimeSpecifier::HOUR_12_DECIMAL:
			if (number < 1 || number > 12) {
				return Fail(result, "Hour12 out of range, expected a value between 1 and 12", specifier_start);
			}
			parts[3] = number;
			break;
		case StrTimeSpecifier::MINUTE_PADDED:
		case StrTimeSpecifier::MINUTE_DECIMAL:
			if (number > 59) {
				return Fail(result, "Minutes out of range, expected a value between 0 and 59", specifier_start);
			}
			parts[4] = number;
			break;
		case StrTimeSpecifier::SECOND_PADDED:
		case StrTimeSpecifier::SECOND_DECIMAL:
			if (number > 59) {
				return Fail(result, "Seconds out of range, expected a value between 0 and 59", specifier_start);
			}
			parts[5] = number;
			break;
		case StrTimeSpecifier::MICROSECOND_PADDED:
		case StrTimeSpecifier::MILLISECOND_PADDED:
		case StrTimeSpecifier::NANOSECOND_PADDED: {
			// a short fraction is a fraction: ".5" is half a second
			for (idx_t missing = digits; missing < max_digits; missing++) {
				number *= 10;
			}
			auto scale = specifier == StrTimeSpecifier::MICROSECOND_PADDED
			                 ? 1000
			                 : (specifier == StrTimeSpecifier::MILLISECOND_PADDED ? 1000000 : 1);
			parts[6] = number * scale;
			break;
		}
		case StrTimeSpecifier::DAY_OF_YEAR_PADDED:
		case StrTimeSpecifier::DAY_OF_YEAR_DECIMAL:
		case StrTimeSpecifier::WEEK_NUMBER_PADDED_SUN_FIRST:
		case StrTimeSpecifier::WEEK_NUMBER_PADDED_MON_FIRST: {
			const bool day_of_year =
			    specifier == StrTimeSpecifier::DAY_OF_YEAR_PADDED || specifier == StrTimeSpecifier::DAY_OF_YEAR_DECIMAL;
			if (offset == StrTimeSpecifier::WEEKDAY_DECIMAL || IsYearSpecifier(offset)) {
				offset = specifier;
			} else if (!IsDayOrMonthSpecifier(offset)) {
				return Fail(result, day_of_year ? "Multiple year offsets specified" : "Multiple week offsets specified",
				            specifier_start);
			}
			if (day_of_year) {
				if (number < 1 || number > 366) {
					return Fail(result, "Year day out of range, expected a value between 1 and 366", specifier_start);
				}
				assembly.day_of_year = number;
			} else {
				if (number > 53) {
					return Fail(result, "Week out of range, expected a value between 0 and 53", specifier_start);
				}
				assembly.week_number = number;
			}
			break;
		}
		case StrTimeSpecifier::YEAR_ISO:
			if (offset == StrTimeSpecifier::WEEKDAY_DECIMAL) {
				offset = StrTimeSpecifier::YEAR_ISO;
			} else if (IsIsoSpecifier(offset)) {
				if (assembly.iso_year != DateAssembly::UNSET_ISO_YEAR) {
					return Fail(result, "Multiple ISO year offsets specified", specifier_start);
				}
			} else if (!IsDayOrMonthSpecifier(offset) && !IsYearSpecifier(offset)) {
				return Fail(result, "Incompatible ISO year offset specified", specifier_start);
			}
			if (number > 9999) {
				return Fail(result, "ISO Year out of range, expected a value between 0000 and 9999", specifier_start);
			}
			assembly.iso_year = number;
			break;
		case StrTimeSpecifier::WEEKDAY_ISO:
			if (assembly.iso_weekday != DateAssembly::UNSET_ISO_WEEKDAY) {
				return Fail(result, "Multiple ISO weekday offsets specified", specifier_start);
			}
			if (number < 1 || number > 7) {
				return Fail(result, "ISO weekday offset out of range, expected a value between 1 and 7",
				            specifier_start);
			}
			assembly.iso_weekday = number;
			break;
		case StrTimeSpecifier::WEEK_NUMBER_ISO:
			if (offset == StrTimeSpecifier::WEEKDAY_DECIMAL) {
				offset = StrTimeSpecifier::WEEK_NUMBER_ISO;
			} else if (IsYearSpecifier(offset)) {
				return Fail(result, "ISO week offsets are incompatible with non-ISO year specifiers. Use '%G' instead",
				            specifier_start);
			} else if (IsIsoSpecifier(offset)) {
				if (assembly.iso_week != DateAssembly::UNSET_ISO_WEEK) {
					return Fail(result, "Multiple ISO week offsets specified", specifier_start);
				}
			} else if (!IsDayOrMonthSpecifier(offset)) {
				return Fail(result, "Incompatible ISO week offset specified", specifier_start);
			}
			if (number < 1 || number > 53) {
				return Fail(result, "ISO week offset out of range, expected a value between 1 and 53", specifier_start);
			}
			assembly.iso_week = number;
			break;
		default:
			throw NotImplementedException("Unsupported specifier for strptime");
		}
	}

	while (pos < size && IsSpace(data[pos])) {
		pos++;
	}
	if (pos < size) {
		return Fail(result, "Full specifier did not match: trailing characters", pos);
	}

	if (assembly.half_day != HalfDay::NONE) {
		if (parts[3] > 12) {
			result.error_message =
			    "Invalid hour: " + std::to_string(parts[3]) + " AM/PM, expected an hour within the range [0..12]";
			return false;
		}
		if (assembly.half_day == HalfDay::AM && parts[3] == 12) {
			parts[3] = 0;
		} else if (assembly.half_day == HalfDay::PM && parts[3] != 12) {
			parts[3] += 12;
		}
	}

	switch (assembly.offset_specifier) {
	case StrTimeSpecifier::WEEK_NUMBER_PADDED_SUN_FIRST:
	case StrTimeSpecifier::WEEK_NUMBER_PADDED_MON_FIRST:
	case StrTimeSpecifier::DAY_OF_YEAR_PADDED:
	case StrTimeSpecifier::DAY_OF_YEAR_DECIMAL:
	case StrTimeSpecifier::YEAR_ISO:
	case StrTimeSpecifier::WEEK_NUMBER_ISO: {
		auto date = AssembleDate(assembly, parts);
		Date::Convert(date, parts[0], parts[1], parts[2]);
		break;
	}
	default:
		break;
	}
	return true;
}

bool StrpTimeFormat::TryParseDate(const char *data, size_t size, date_t &result) const {
	ParseResult parse_result;
	if (!Parse(data, size, parse_result)) {
		return false;
	}
	return parse_result.TryToDate(result);
}

bool StrpTimeFormat::TryParseTimestamp(const char *data, size_t size, timestamp_t &result) const {
	ParseResult parse_result;
	if (!Parse(data, size, parse_result)) {
		return false;
	}
	return parse_result.TryToTimestamp(result);
}

bool StrpTimeFormat::TryParseTimestampNS(const char *data, size_t size, timestamp_ns_t &result) const {
	ParseResult parse_result;
	if (!Parse(data, size, parse_result)) {
		return false;
	}
	return parse_result.TryToTimestampNS(result);
}

bool StrpTimeFormat::TryParseDate(string_t text, date_t &result, std::string &error_message) const {
	ParseResult parse_result;
	if (!Parse(text, parse_result)) {
		error_message = parse_result.FormatError(text, format_specifier);
		return false;
	}
	return parse_result.TryToDate(result);
}

bool StrpTimeFormat::TryParseTime(string_t text, dtime_t &result, std::string &error_message) const {
	ParseResult parse_result;
	if (!Parse(text, parse_result)) {
		error_message = parse_result.FormatError(text, format_specifier);
		return false;
	}
	return parse_result.TryToTime(result);
}

bool StrpTimeFormat::TryParseTimestamp(string_t text, timestamp_t &result, std::string &error_message) const {
	ParseResult parse_result;
	if (!Parse(text, parse_result)) {
		error_message = parse_result.FormatError(text, format_specifier);
		return false;
	}
	return parse_result.TryToTimestamp(result);
}

bool StrpTimeFormat::TryParseTimestampNS(string_t text, timestamp_ns_t &result, std::string &error_message) const {
	ParseResult parse_result;
	if (!Parse(text, parse_result)) {
		error_message = parse_result.FormatError(text, format_specifier);
		return false;
	}
	return parse_result.TryToTimestampNS(result);
}

} // namespace vellum
