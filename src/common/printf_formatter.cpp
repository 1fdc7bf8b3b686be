#include "vellum/common/printf_formatter.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

#include <climits>
#include <cstdio>

namespace vellum {

namespace {

using uint128_t = unsigned __int128;
using int128_t = __int128;

constexpr int64_t MAX_FORMAT_NUMBER = INT_MAX;

enum class LengthModifier : uint8_t { NONE, CHAR, SHORT, LONG, LONG_DOUBLE };

struct ConversionSpec {
	bool left_align = false;
	bool plus_sign = false;
	bool space_sign = false;
	bool alternate = false;
	bool zero_pad = false;
	char group_separator = '\0';
	int64_t width = 0;
	int64_t precision = -1;
	LengthModifier length = LengthModifier::NONE;
	char conversion = '\0';
};

[[noreturn]] void ThrowFormatError(const std::string &message) {
	throw InvalidInputException(message);
}

const char *TypeNameOf(const ExceptionFormatValue &value) {
	switch (value.type) {
	case ExceptionFormatValueType::FORMAT_VALUE_TYPE_DOUBLE:
		return "float";
	case ExceptionFormatValueType::FORMAT_VALUE_TYPE_INTEGER:
		return "int";
	default:
		return "string";
	}
}

[[noreturn]] void ThrowInvalidSpecifier(char conversion, const ExceptionFormatValue &value) {
	ThrowFormatError(std::string("Invalid type specifier \"") + conversion + "\" for formatting a value of type " +
	                 TypeNameOf(value));
}

bool IsUtf8Continuation(char c) {
	return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

idx_t CountCodePoints(const std::string &text) {
	idx_t count = 0;
	for (char c : text) {
		count += IsUtf8Continuation(c) ? 0 : 1;
	}
	return count;
}

//! Pads an already formatted body to the width with blanks.
void AppendPadded(std::string &out, const std::string &body, idx_t body_width, const ConversionSpec &spec) {
	idx_t width = static_cast<idx_t>(spec.width);
	idx_t padding = body_width < width ? width - body_width : 0;
	if (!spec.left_align) {
		out.append(padding, ' ');
	}
	out += body;
	if (spec.left_align) {
		out.append(padding, ' ');
	}
}

class Formatter {
public:
	Formatter(const std::string &format_p, const std::vector<ExceptionFormatValue> &values_p)
	    : format(format_p), values(values_p) {}

	std::string Run() {
		std::string out;
		idx_t i = 0;
		while (i < format.size()) {
			char c = format[i];
			if (c != '%') {
				out += c;
				i++;
				continue;
			}
			i++;
			if (i >= format.size()) {
				ThrowFormatError("invalid format string");
			}
			if (format[i] == '%') {
				out += '%';
				i++;
				continue;
			}
			i = FormatConversion(i, out);
		}
		return out;
	}

private:
	//! Reads a run of digits; values above INT_MAX are reported as too big.
	int64_t ParseNumber(idx_t &i) {
		int64_t value = 0;
		bool too_big = false;
		while (i < format.size() && StringUtil::CharacterIsDigit(format[i])) {
			if (!too_big) {
				value = value * 10 + (format[i] - '0');
				too_big = value > MAX_FORMAT_NUMBER;
			}
			i++;
		}
		if (too_big) {
			ThrowFormatError("number is too big");
		}
		return value;
	}

	const ExceptionFormatValue &NextArgument() {
		if (manual_indexing) {
			ThrowFormatError("cannot switch from manual to automatic argument indexing");
		}
		automatic_indexing = true;
		return ArgumentAt(next_argument++);
	}

	const ExceptionFormatValue &PositionalArgument(int64_t position) {
		if (automatic_indexing) {
			ThrowFormatError("cannot switch from automatic to manual argument indexing");
		}
		manual_indexing = true;
		if (position == 0) {
			ThrowFormatError("argument index out of range");
		}
		return ArgumentAt(static_cast<idx_t>(position - 1));
	}

	const ExceptionFormatValue &ArgumentAt(idx_t index) {
		if (index >= values.size()) {
			ThrowFormatError("Argument index \"" + std::to_string(index) + "\" out of range");
		}
		return values[index];
	}

	int64_t StarArgument(const char *error_message) {
		auto &value = NextArgument();
		if (value.type != ExceptionFormatValueType::FORMAT_VALUE_TYPE_INTEGER) {
			ThrowFormatError(error_message);
		}
		if (value.int_val > MAX_FORMAT_NUMBER || value.int_val < -MAX_FORMAT_NUMBER) {
			ThrowFormatError("number is too big");
		}
		return static_cast<int64_t>(value.int_val);
	}

	void RequireMore(idx_t i) {
		if (i >= format.size()) {
			ThrowFormatError("invalid format string");
		}
	}

	//! Parses the conversion that starts at i (just after '%'), appends its
	//! output and returns the position after it.
	idx_t FormatConversion(idx_t i, std::string &out) {
		ConversionSpec spec;
		int64_t position = -1;
		if (StringUtil::CharacterIsDigit(format[i])) {
			// "N$" selects an argument; any other digits are flags and width, reparsed below
			idx_t j = i;
			int64_t value = ParseNumber(j);
			if (j < format.size() && format[j] == '$') {
				position = value;
				i = j + 1;
			}
		}
		// flags
		for (; i < format.size(); i++) {
			char c = format[i];
			if (c == '-') {
				spec.left_align = true;
			} else if (c == '+') {
				spec.plus_sign = true;
			} else if (c == ' ') {
				spec.space_sign = true;
			} else if (c == '#') {
				spec.alternate = true;
			} else if (c == '0') {
				spec.zero_pad = true;
			} else if (c == '\'' || c == ',' || c == '_') {
				spec.group_separator = c;
			} else {
				break;
			}
		}
		RequireMore(i);
		// width
		if (StringUtil::CharacterIsDigit(format[i])) {
			spec.width = ParseNumber(i);
		} else if (format[i] == '*') {
			i++;
			spec.width = StarArgument("width is not integer");
			if (spec.width < 0) {
				spec.left_align = true;
				spec.width = -spec.width;
			}
		}
		RequireMore(i);
		// precision
		if (format[i] == '.') {
			i++;
			RequireMore(i);
			if (StringUtil::CharacterIsDigit(format[i])) {
				spec.precision = ParseNumber(i);
			} else if (format[i] == '*') {
				i++;
				spec.precision = StarArgument("precision is not integer");
				if (spec.precision < 0) {
					// as in C, a negative precision counts as none
					spec.precision = -1;
				}
			} else {
				spec.precision = 0;
			}
		}
		RequireMore(i);
		// length modifier
		switch (format[i]) {
		case 'h':
			i++;
			spec.length = LengthModifier::SHORT;
			if (i < format.size() && format[i] == 'h') {
				i++;
				spec.length = LengthModifier::CHAR;
			}
			break;
		case 'l':
			i++;
			spec.length = LengthModifier::LONG;
			if (i < format.size() && format[i] == 'l') {
				i++;
			}
			break;
		case 'j':
		case 'z':
		case 't':
			i++;
			spec.length = LengthModifier::LONG;
			break;
		case 'L':
			i++;
			spec.length = LengthModifier::LONG_DOUBLE;
			break;
		default:
			break;
		}
		RequireMore(i);
		spec.conversion = format[i++];
		if (spec.conversion == '%') {
			out += '%';
			return i;
		}
		auto &value = position >= 0 ? PositionalArgument(position) : NextArgument();
		switch (value.type) {
		case ExceptionFormatValueType::FORMAT_VALUE_TYPE_INTEGER:
			FormatInteger(value, spec, out);
			break;
		case ExceptionFormatValueType::FORMAT_VALUE_TYPE_DOUBLE:
			FormatDouble(value, spec, out);
			break;
		default:
			FormatString(value, spec, out);
			break;
		}
		return i;
	}

	static void FormatString(const ExceptionFormatValue &value, const ConversionSpec &spec, std::string &out) {
		if (spec.conversion != 's') {
			ThrowInvalidSpecifier(spec.conversion, value);
		}
		const std::string &text = value.str_val;
		if (spec.precision < 0) {
			AppendPadded(out, text, CountCodePoints(text), spec);
			return;
		}
		// the precision counts code points, so a multi-byte character is never cut
		idx_t code_points = 0;
		idx_t end = 0;
		for (; end < text.size(); end++) {
			if (!IsUtf8Continuation(text[end])) {
				if (code_points == static_cast<idx_t>(spec.precision)) {
					break;
				}
				code_points++;
			}
		}
		AppendPadded(out, text.substr(0, end), code_points, spec);
	}

	static void FormatDouble(const ExceptionFormatValue &value, const ConversionSpec &spec, std::string &out) {
		switch (spec.conversion) {
		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
		case 'a':
		case 'A':
			break;
		default:
			ThrowInvalidSpecifier(spec.conversion, value);
		}
		std::string c_format = "%";
		if (spec.left_align) {
			c_format += '-';
		}
		if (spec.plus_sign) {
			c_format += '+';
		}
		if (spec.space_sign) {
			c_format += ' ';
		}
		if (spec.alternate) {
			c_format += '#';
		}
		if (spec.zero_pad) {
			c_format += '0';
		}
		if (spec.width > 0) {
			c_format += std::to_string(spec.width);
		}
		if (spec.precision >= 0) {
			c_format += '.' + std::to_string(spec.precision);
		}
		c_format += spec.conversion;
		int length = snprintf(nullptr, 0, c_format.c_str(), value.dbl_val);
		if (length < 0) {
			ThrowFormatError("invalid format string");
		}
		std::string buffer(static_cast<size_t>(length) + 1, '\0');
		snprintf(&buffer[0], buffer.size(), c_format.c_str(), value.dbl_val);
		buffer.resize(static_cast<size_t>(length));
		out += buffer;
	}

	static void FormatInteger(const ExceptionFormatValue &value, const ConversionSpec &spec, std::string &out) {
		unsigned base;
		bool is_signed = false;
		bool upper = false;
		switch (spec.conversion) {
		case 'd':
		case 'i':
			base = 10;
			is_signed = true;
			break;
		case 'u':
			base = 10;
			break;
		case 'x':
			base = 16;
			break;
		case 'X':
			base = 16;
			upper = true;
			break;
		case 'o':
			base = 8;
			break;
		case 'b':
		case 'B':
			base = 2;
			break;
		case 'c':
			FormatCharacter(value, spec, out);
			return;
		default:
			ThrowInvalidSpecifier(spec.conversion, value);
		}
		// a length modifier narrows the value first, signed for d and i
		int128_t narrowed = value.int_val;
		switch (spec.length) {
		case LengthModifier::CHAR:
			narrowed = is_signed ? int128_t(static_cast<int8_t>(narrowed)) : int128_t(static_cast<uint8_t>(narrowed));
			break;
		case LengthModifier::SHORT:
			narrowed = is_signed ? int128_t(static_cast<int16_t>(narrowed)) : int128_t(static_cast<uint16_t>(narrowed));
			break;
		case LengthModifier::LONG:
			narrowed = is_signed ? int128_t(static_cast<int64_t>(narrowed)) : int128_t(static_cast<uint64_t>(narrowed));
			break;
		default:
			break;
		}
		bool negative = is_signed && narrowed < 0;
		uint128_t magnitude = negative ? uint128_t(0) - uint128_t(narrowed) : uint128_t(narrowed);

		std::string digits;
		const char *digit_chars = upper ? "0123456789ABCDEF" : "0123456789abcdef";
		for (uint128_t rest = magnitude; rest != 0; rest /= base) {
			digits += digit_chars[static_cast<unsigned>(rest % base)];
		}
		if (magnitude == 0 && spec.precision != 0) {
			digits = "0";
		}
		while (spec.precision >= 0 && digits.size() < static_cast<idx_t>(spec.precision)) {
			digits += '0';
		}
		if (spec.alternate && base == 8 && (digits.empty() || digits.back() != '0')) {
			digits += '0';
		}
		if (spec.group_separator != '\0' && base == 10) {
			std::string grouped;
			for (idx_t k = 0; k < digits.size(); k++) {
				if (k > 0 && k % 3 == 0) {
					grouped += spec.group_separator;
				}
				grouped += digits[k];
			}
			digits = grouped;
		}
		std::string body(digits.rbegin(), digits.rend());

		std::string prefix;
		if (negative) {
			prefix = "-";
		} else if (is_signed && spec.plus_sign) {
			prefix = "+";
		} else if (is_signed && spec.space_sign) {
			prefix = " ";
		}
		if (spec.alternate && magnitude != 0) {
			if (base == 16) {
				prefix += upper ? "0X" : "0x";
			} else if (base == 2) {
				prefix += spec.conversion == 'B' ? "0B" : "0b";
			}
		}
		idx_t length = prefix.size() + body.size();
		if (spec.zero_pad && !spec.left_align && spec.precision < 0 && length < static_cast<idx_t>(spec.width)) {
			body.insert(0, static_cast<idx_t>(spec.width) - length, '0');
		}
		body = prefix + body;
		AppendPadded(out, body, body.size(), spec);
	}

	static void FormatCharacter(const ExceptionFormatValue &value, const ConversionSpec &spec, std::string &out) {
		std::string body(1, static_cast<char>(static_cast<uint8_t>(value.int_val)));
		AppendPadded(out, body, 1, spec);
	}

	const std::string &format;
	const std::vector<ExceptionFormatValue> &values;
	idx_t next_argument = 0;
	bool automatic_indexing = false;
	bool manual_indexing = false;
};

} // namespace

std::string PrintfFormat(const std::string &format, const std::vector<ExceptionFormatValue> &values) {
	return Formatter(format, values).Run();
}

} // namespace vellum
