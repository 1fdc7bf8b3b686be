#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

// The format-text grammar and what each side records per specifier.

namespace vellum {

namespace {

//! Per specifier: its output width when formatting writes a fixed number of characters (0:
//! the width depends on the value), the digits that parsing reads (-1: not a number) and
//! whether formatting writes it from the date value itself. Indexed by the enum value.
struct SpecifierProperties {
	uint8_t fixed_width;
	int8_t digits;
	bool date_specifier;
};

constexpr SpecifierProperties SPECIFIER_PROPERTIES[] = {
    {3, -1, true},  // ABBREVIATED_WEEKDAY_NAME
    {0, -1, true},  // FULL_WEEKDAY_NAME
    {1, 1, true},   // WEEKDAY_DECIMAL
    {2, 2, false},  // DAY_OF_MONTH_PADDED
    {0, 2, false},  // DAY_OF_MONTH
    {3, -1, false}, // ABBREVIATED_MONTH_NAME
    {0, -1, false}, // FULL_MONTH_NAME
    {2, 2, false},  // MONTH_DECIMAL_PADDED
    {0, 2, false},  // MONTH_DECIMAL
    {2, 2, false},  // YEAR_WITHOUT_CENTURY_PADDED
    {0, 2, false},  // YEAR_WITHOUT_CENTURY
    {0, 4, false},  // YEAR_DECIMAL
    {2, 2, false},  // HOUR_24_PADDED
    {0, 2, false},  // HOUR_24_DECIMAL
    {2, 2, false},  // HOUR_12_PADDED
    {0, 2, false},  // HOUR_12_DECIMAL
    {2, -1, false}, // AM_PM
    {2, 2, false},  // MINUTE_PADDED
    {0, 2, false},  // MINUTE_DECIMAL
    {2, 2, false},  // SECOND_PADDED
    {0, 2, false},  // SECOND_DECIMAL
    {6, 6, false},  // MICROSECOND_PADDED
    {3, 3, false},  // MILLISECOND_PADDED
    {0, -1, false}, // UTC_OFFSET
    {0, -1, false}, // TZ_NAME
    {3, 3, true},   // DAY_OF_YEAR_PADDED
    {0, 3, true},   // DAY_OF_YEAR_DECIMAL
    {2, 2, true},   // WEEK_NUMBER_PADDED_SUN_FIRST
    {2, 2, true},   // WEEK_NUMBER_PADDED_MON_FIRST
    {0, -1, false}, // LOCALE_APPROPRIATE_DATE_AND_TIME
    {0, -1, false}, // LOCALE_APPROPRIATE_DATE
    {0, -1, false}, // LOCALE_APPROPRIATE_TIME
    {9, 9, false},  // NANOSECOND_PADDED
    {4, 4, true},   // YEAR_ISO
    {1, 1, true},   // WEEKDAY_ISO
    {2, 2, true},   // WEEK_NUMBER_ISO
};

constexpr idx_t SPECIFIER_COUNT = sizeof(SPECIFIER_PROPERTIES) / sizeof(SPECIFIER_PROPERTIES[0]);
static_assert(SPECIFIER_COUNT == 36, "one row per StrTimeSpecifier");

//! The properties of a specifier; a value outside the enumeration has no width, no digits and
//! is no date specifier.
SpecifierProperties PropertiesOf(StrTimeSpecifier specifier) {
	auto index = static_cast<idx_t>(specifier);
	if (index >= SPECIFIER_COUNT) {
		return {0, -1, false};
	}
	return SPECIFIER_PROPERTIES[index];
}

//! The specifier of a letter after "%", false for a letter that is none.
bool SpecifierOfLetter(char letter, StrTimeSpecifier &specifier) {
	switch (letter) {
	case 'a':
		specifier = StrTimeSpecifier::ABBREVIATED_WEEKDAY_NAME;
		return true;
	case 'A':
		specifier = StrTimeSpecifier::FULL_WEEKDAY_NAME;
		return true;
	case 'w':
		specifier = StrTimeSpecifier::WEEKDAY_DECIMAL;
		return true;
	case 'd':
		specifier = StrTimeSpecifier::DAY_OF_MONTH_PADDED;
		return true;
	case 'b':
	case 'h':
		specifier = StrTimeSpecifier::ABBREVIATED_MONTH_NAME;
		return true;
	case 'B':
		specifier = StrTimeSpecifier::FULL_MONTH_NAME;
		return true;
	case 'm':
		specifier = StrTimeSpecifier::MONTH_DECIMAL_PADDED;
		return true;
	case 'y':
		specifier = StrTimeSpecifier::YEAR_WITHOUT_CENTURY_PADDED;
		return true;
	case 'Y':
		specifier = StrTimeSpecifier::YEAR_DECIMAL;
		return true;
	case 'H':
		specifier = StrTimeSpecifier::HOUR_24_PADDED;
		return true;
	case 'I':
		specifier = StrTimeSpecifier::HOUR_12_PADDED;
		return true;
	case 'p':
		specifier = StrTimeSpecifier::AM_PM;
		return true;
	case 'M':
		specifier = StrTimeSpecifier::MINUTE_PADDED;
		return true;
	case 'S':
		specifier = StrTimeSpecifier::SECOND_PADDED;
		return true;
	case 'f':
		specifier = StrTimeSpecifier::MICROSECOND_PADDED;
		return true;
	case 'g':
		specifier = StrTimeSpecifier::MILLISECOND_PADDED;
		return true;
	case 'z':
		specifier = StrTimeSpecifier::UTC_OFFSET;
		return true;
	case 'Z':
		specifier = StrTimeSpecifier::TZ_NAME;
		return true;
	case 'j':
		specifier = StrTimeSpecifier::DAY_OF_YEAR_PADDED;
		return true;
	case 'U':
		specifier = StrTimeSpecifier::WEEK_NUMBER_PADDED_SUN_FIRST;
		return true;
	case 'W':
		specifier = StrTimeSpecifier::WEEK_NUMBER_PADDED_MON_FIRST;
		return true;
	case 'n':
		specifier = StrTimeSpecifier::NANOSECOND_PADDED;
		return true;
	case 'G':
		specifier = StrTimeSpecifier::YEAR_ISO;
		return true;
	case 'u':
		specifier = StrTimeSpecifier::WEEKDAY_ISO;
		return true;
	case 'V':
		specifier = StrTimeSpecifier::WEEK_NUMBER_ISO;
		return true;
	default:
		return false;
	}
}

//! The unpadded specifier of a letter after "%-", false for a letter that has none.
bool UnpaddedSpecifierOfLetter(char letter, StrTimeSpecifier &specifier) {
	switch (letter) {
	case 'd':
		specifier = StrTimeSpecifier::DAY_OF_MONTH;
		return true;
	case 'm':
		specifier = StrTimeSpecifier::MONTH_DECIMAL;
		return true;
	case 'y':
		specifier = StrTimeSpecifier::YEAR_WITHOUT_CENTURY;
		return true;
	case 'H':
		specifier = StrTimeSpecifier::HOUR_24_DECIMAL;
		return true;
	case 'I':
		specifier = StrTimeSpecifier::HOUR_12_DECIMAL;
		return true;
	case 'M':
		specifier = StrTimeSpecifier::MINUTE_DECIMAL;
		return true;
	case 'S':
		specifier = StrTimeSpecifier::SECOND_DECIMAL;
		return true;
	case 'j':
		specifier = StrTimeSpecifier::DAY_OF_YEAR_DECIMAL;
		return true;
	default:
		return false;
	}
}

//! The text that "%c", "%x", "%X" and "%T" stand for; null for any other letter.
const char *SubFormatOfLetter(char letter) {
	switch (letter) {
	case 'c':
		return "%Y-%m-%d %H:%M:%S";
	case 'x':
		return "%Y-%m-%d";
	case 'X':
	case 'T':
		return "%H:%M:%S";
	default:
		return nullptr;
	}
}

} // namespace

void StrTimeFormat::AddLiteral(std::string literal) {
	constant_size += literal.size();
	literals.push_back(std::move(literal));
}

void StrTimeFormat::AddFormatSpecifier(std::string preceding_literal, StrTimeSpecifier specifier) {
	AddLiteral(std::move(preceding_literal));
	specifiers.push_back(specifier);
}

std::string StrTimeFormat::ParseFormatSpecifier(const std::string &format_string, StrTimeFormat &format) {
	if (format_string.empty()) {
		return "Empty format string";
	}
	format.format_specifier = format_string;
	format.specifiers.clear();
	format.literals.clear();
	format.numeric_width.clear();
	format.constant_size = 0;

	std::string pending_literal;
	idx_t run_start = 0;
	const idx_t length = format_string.size();
	idx_t position = 0;
	while (position < length) {
		if (format_string[position] != '%') {
			position++;
			continue;
		}
		if (position + 1 == length) {
			return "Trailing format character %";
		}
		pending_literal += format_string.substr(run_start, position - run_start);
		const char letter = format_string[position + 1];
		StrTimeSpecifier specifier;
		if (letter == '%') {
			// the second "%" starts the next run of literal text
			run_start = position + 1;
			position += 2;
			continue;
		}
		if (letter == '-') {
			if (position + 2 >= length) {
				return "Unrecognized format for strftime/strptime: %-";
			}
			const char modified = format_string[position + 2];
			if (!UnpaddedSpecifierOfLetter(modified, specifier)) {
				return std::string("Unrecognized format for strftime/strptime: %-") + modified;
			}
			format.AddFormatSpecifier(std::move(pending_literal), specifier);
			pending_literal.clear();
			run_start = position + 3;
			position += 3;
			continue;
		}
		auto sub_format = SubFormatOfLetter(letter);
		if (sub_format) {
			StrfTimeFormat expanded;
			auto error = ParseFormatSpecifier(sub_format, expanded);
			if (!error.empty()) {
				throw InternalException("Failed to bind sub-format specifier \"%s\": %s", sub_format, error);
			}
			// the text before "%c" joins the expansion's first literal; its last (empty)
			// literal is dropped so that the text after "%c" continues the format
			expanded.literals[0] = pending_literal + expanded.literals[0];
			pending_literal.clear();
			for (idx_t i = 0; i < expanded.specifiers.size(); i++) {
				format.AddFormatSpecifier(expanded.literals[i], expanded.specifiers[i]);
			}
			run_start = position + 2;
			position += 2;
			continue;
		}
		if (!SpecifierOfLetter(letter, specifier)) {
			return std::string("Unrecognized format for strftime/strptime: %") + letter;
		}
		format.AddFormatSpecifier(std::move(pending_literal), specifier);
		pending_literal.clear();
		run_start = position + 2;
		position += 2;
	}
	pending_literal += format_string.substr(run_start);
	format.AddLiteral(std::move(pending_literal));
	return std::string();
}

bool StrfTimeFormat::IsDateSpecifier(StrTimeSpecifier specifier) {
	return PropertiesOf(specifier).date_specifier;
}

void StrfTimeFormat::AddFormatSpecifier(std::string preceding_literal, StrTimeSpecifier specifier) {
	is_date_specifier.push_back(IsDateSpecifier(specifier));
	auto fixed_width = PropertiesOf(specifier).fixed_width;
	if (fixed_width > 0) {
		constant_size += fixed_width;
	} else {
		var_length_specifiers.push_back(specifier);
	}
	StrTimeFormat::AddFormatSpecifier(std::move(preceding_literal), specifier);
}

int32_t StrpTimeFormat::NumericSpecifierWidth(StrTimeSpecifier specifier) {
	return PropertiesOf(specifier).digits;
}

void StrpTimeFormat::AddFormatSpecifier(std::string preceding_literal, StrTimeSpecifier specifier) {
	numeric_width.push_back(NumericSpecifierWidth(specifier));
	StrTimeFormat::AddFormatSpecifier(std::move(preceding_literal), specifier);
}

StrpTimeFormat::StrpTimeFormat() = default;

StrpTimeFormat::StrpTimeFormat(const std::string &format_string) {
	if (!format_string.empty()) {
		// a stored format was valid when it was stored; what parses is kept either way
		ParseFormatSpecifier(format_string, *this);
	}
}

void StrpTimeFormat::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<std::string>(100, "format_specifier", format_specifier);
}

StrpTimeFormat StrpTimeFormat::Deserialize(Deserializer &deserializer) {
	auto format_text = deserializer.ReadPropertyWithDefault<std::string>(100, "format_specifier");
	return StrpTimeFormat(format_text);
}

} // namespace vellum
