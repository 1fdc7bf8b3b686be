#include "vellum/common/box_renderer.hpp"

#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

//! The letter of the escapes that have one; NUL for the others, which are written in decimal.
char EscapeLetter(unsigned char byte) {
	switch (byte) {
	case 7:
		return 'a';
	case 8:
		return 'b';
	case 9:
		return 't';
	case 10:
		return 'n';
	case 11:
		return 'v';
	case 12:
		return 'f';
	case 13:
		return 'r';
	case 27:
		return 'e';
	default:
		return '\0';
	}
}

struct LargeNumberUnit {
	//! The smallest value shown in this unit: the one that rounds to 1.00 of it.
	uint64_t threshold;
	uint64_t unit;
	const char *word;
};

// Largest unit first, so that the first unit whose threshold the value reaches is taken.
const LargeNumberUnit LARGE_NUMBER_UNITS[] = {
    {995000000000000000ULL, 1000000000000000000ULL, "quintillion"},
    {995000000000000ULL, 1000000000000000ULL, "quadrillion"},
    {995000000000ULL, 1000000000000ULL, "trillion"},
    {995000000ULL, 1000000000ULL, "billion"},
    {995000ULL, 1000000ULL, "million"},
};

} // namespace

std::string BoxRenderer::ConvertRenderValue(const std::string &input) {
	std::string result;
	result.reserve(input.size());
	for (auto c : input) {
		auto byte = static_cast<unsigned char>(c);
		if (byte >= 32) {
			result += c;
			continue;
		}
		result += '\\';
		auto letter = EscapeLetter(byte);
		if (letter != '\0') {
			result += letter;
		} else {
			result += std::to_string(static_cast<unsigned>(byte));
		}
	}
	return result;
}

std::string BoxRenderer::ConvertRenderValue(const std::string &input, const LogicalType &type) {
	if (type.IsNumeric()) {
		return FormatNumber(input);
	}
	return ConvertRenderValue(input);
}

std::string BoxRenderer::FormatNumber(const std::string &input) {
	if (config.large_number_rendering == LargeNumberRendering::ALL) {
		auto summary = TryFormatLargeNumber(input);
		if (!summary.empty()) {
			return summary;
		}
	}
	if (config.decimal_separator == '\0' && config.thousand_separator == '\0') {
		return input;
	}
	// Only a leading run of digits is grouped: a minus sign in front stops grouping, so
	// negative numbers keep their digits together.
	idx_t digit_count = 0;
	while (digit_count < input.size() && StringUtil::CharacterIsDigit(input[digit_count])) {
		digit_count++;
	}
	std::string result;
	result.reserve(input.size() + digit_count / 3);
	idx_t group_size = digit_count % 3 == 0 ? 3 : digit_count % 3;
	idx_t position = 0;
	while (position < digit_count) {
		result.append(input, position, group_size);
		position += group_size;
		if (position < digit_count && config.thousand_separator != '\0') {
			result += config.thousand_separator;
		}
		group_size = 3;
	}
	for (; position < input.size(); position++) {
		if (input[position] == '.' && config.decimal_separator != '\0') {
			result += config.decimal_separator;
		} else {
			result += input[position];
		}
	}
	return result;
}

std::string BoxRenderer::TryFormatLargeNumber(const std::string &input) {
	if (input.size() < 6) {
		return std::string();
	}
	idx_t position = 0;
	bool negative = false;
	if (input[0] == '-') {
		negative = true;
		position++;
	}
	uint64_t value = 0;
	for (; position < input.size() && input[position] != '.'; position++) {
		if (!StringUtil::CharacterIsDigit(input[position])) {
			return std::string();
		}
		// At most 19 integer digits, which keeps the accumulation inside 64 bits.
		if (value > 999999999999999999ULL) {
			return std::string();
		}
		value = value * 10 + static_cast<uint64_t>(input[position] - '0');
	}
	for (auto &unit : LARGE_NUMBER_UNITS) {
		if (value < unit.threshold) {
			continue;
		}
		// The value in hundredths of the unit, rounded half up.
		auto hundredths = (value + unit.unit / 200) / (unit.unit / 100);
		auto digits = std::to_string(hundredths);
		std::string result;
		if (negative) {
			result += '-';
		}
		result += digits.substr(0, digits.size() - 2);
		result += config.decimal_separator == '\0' ? '.' : config.decimal_separator;
		result += digits.substr(digits.size() - 2);
		result += ' ';
		result += unit.word;
		return result;
	}
	return std::string();
}

ValueRenderAlignment BoxRenderer::TypeAlignment(const LogicalType &type) {
	return type.IsNumeric() ? ValueRenderAlignment::RIGHT : ValueRenderAlignment::LEFT;
}

std::string BoxRenderer::RenderType(const LogicalType &type) {
	if (type.HasAlias()) {
		return StringUtil::Lower(type.ToString());
	}
	switch (type.id()) {
	case LogicalTypeId::TINYINT:
		return "int8";
	case LogicalTypeId::SMALLINT:
		return "int16";
	case LogicalTypeId::INTEGER:
		return "int32";
	case LogicalTypeId::BIGINT:
		return "int64";
	case LogicalTypeId::HUGEINT:
		return "int128";
	case LogicalTypeId::UTINYINT:
		return "uint8";
	case LogicalTypeId::USMALLINT:
		return "uint16";
	case LogicalTypeId::UINTEGER:
		return "uint32";
	case LogicalTypeId::UBIGINT:
		return "uint64";
	case LogicalTypeId::UHUGEINT:
		return "uint128";
	case LogicalTypeId::LIST:
		return RenderType(ListType::GetChildType(type)) + "[]";
	default:
		return StringUtil::Lower(type.ToString());
	}
}

} // namespace vellum
