#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"

#include <fast_float/fast_float.h>

#include <cctype>
#include <cstring>
#include <string>

namespace vellum {

namespace {

//! Removes every '_' that stands between two digits; any other '_' stays and makes the
//! number parser stop there, so that it fails the cast (or, inside 'nan(...)', is part
//! of the word). Only text that contains an underscore pays for the copy.
std::string RemoveDigitSeparators(const char *buf, idx_t len) {
	std::string cleaned;
	cleaned.reserve(len);
	for (idx_t i = 0; i < len; i++) {
		if (buf[i] == '_' && i > 0 && i + 1 < len && StringUtil::CharacterIsDigit(buf[i - 1]) &&
		    StringUtil::CharacterIsDigit(buf[i + 1])) {
			continue;
		}
		cleaned.push_back(buf[i]);
	}
	return cleaned;
}

//! The number grammar around fast_float: decimal numbers (general format, no
//! hexadecimal floats) and the words nan, inf and infinity, each with an optional '-'.
//! Returns the number of bytes read, or 0 when no number starts here. The value is the
//! nearest representable one; out-of-range magnitudes become infinity or zero.
template <class T, char DECIMAL_SEPARATOR>
idx_t ParseNumber(const char *buf, idx_t len, T &result) {
	if (len == 0) {
		return 0;
	}
	fast_float::parse_options options(fast_float::chars_format::general, DECIMAL_SEPARATOR);
	auto parsed = fast_float::from_chars_advanced(buf, buf + len, result, options);
	if (parsed.ec != std::errc()) {
		return 0;
	}
	return static_cast<idx_t>(parsed.ptr - buf);
}

//! Parses `buf[0, len)` as a number followed (when `skip_trailing`) by whitespace only.
template <class T, char DECIMAL_SEPARATOR>
bool ParseExactNumber(const char *buf, idx_t len, T &result, bool skip_trailing) {
	T value;
	idx_t pos = ParseNumber<T, DECIMAL_SEPARATOR>(buf, len, value);
	if (pos == 0) {
		return false;
	}
	if (skip_trailing) {
		while (pos < len && StringUtil::CharacterIsSpace(buf[pos])) {
			pos++;
		}
	}
	if (pos != len) {
		return false;
	}
	result = value;
	return true;
}

//! Parses `buf[0, len)` as a whole number: the number, then (unless `skip_trailing` is
//! off) trailing whitespace, and nothing else.
template <class T, char DECIMAL_SEPARATOR>
bool ParseWholeNumber(const char *buf, idx_t len, T &result, bool allow_underscores, bool skip_trailing) {
	if (ParseExactNumber<T, DECIMAL_SEPARATOR>(buf, len, result, skip_trailing)) {
		// The number parser never reads past a '_' (only inside 'nan(...)', whose value
		// does not change without it), so text that parses as it is needs no cleaning.
		return true;
	}
	if (!allow_underscores || memchr(buf, '_', len) == nullptr) {
		return false;
	}
	auto cleaned = RemoveDigitSeparators(buf, len);
	return ParseExactNumber<T, DECIMAL_SEPARATOR>(cleaned.data(), cleaned.size(), result, skip_trailing);
}

template <class T, char DECIMAL_SEPARATOR>
bool TryFloatingPointCast(const char *buf, idx_t len, T &result, bool strict) {
	// Leading whitespace is skipped in both modes.
	while (len > 0 && StringUtil::CharacterIsSpace(*buf)) {
		buf++;
		len--;
	}
	if (len == 0) {
		return false;
	}
	if (*buf == '+') {
		if (strict) {
			return false;
		}
		buf++;
		len--;
		// One sign only: '+-1' is no number.
		if (len > 0 && *buf == '-') {
			return false;
		}
		return ParseWholeNumber<T, DECIMAL_SEPARATOR>(buf, len, result, true, true);
	}
	if (strict && len > 1) {
		// No leading zeros, no underscores and no trailing whitespace in strict mode.
		if (buf[0] == '0' && StringUtil::CharacterIsDigit(buf[1])) {
			return false;
		}
		return ParseWholeNumber<T, DECIMAL_SEPARATOR>(buf, len, result, false, false);
	}
	return ParseWholeNumber<T, DECIMAL_SEPARATOR>(buf, len, result, !strict, !strict);
}

template <class T>
bool TryCommaSeparatedCast(string_t input, T &result, CastParameters &parameters, const char *type_name) {
	if (TryFloatingPointCast<T, ','>(input.GetData(), input.GetSize(), result, parameters.strict)) {
		return true;
	}
	HandleCastError::AssignError(
	    std::string("Could not cast string to ") + type_name + ": \"" + input.GetString() + "\"", parameters);
	return false;
}

//! Whether the text equals `word`, ignoring the case of its letters.
bool EqualsLowered(const char *buf, const char *word, idx_t len) {
	for (idx_t i = 0; i < len; i++) {
		if (std::tolower(static_cast<unsigned char>(buf[i])) != word[i]) {
			return false;
		}
	}
	return true;
}

} // namespace

template <>
bool TryCast::Operation(string_t input, float &result, bool strict) {
	return TryFloatingPointCast<float, '.'>(input.GetData(), input.GetSize(), result, strict);
}

template <>
bool TryCast::Operation(string_t input, double &result, bool strict) {
	return TryFloatingPointCast<double, '.'>(input.GetData(), input.GetSize(), result, strict);
}

template <>
bool TryCastErrorMessageCommaSeparated::Operation(string_t input, float &result, CastParameters &parameters) {
	return TryCommaSeparatedCast<float>(input, result, parameters, "float");
}

template <>
bool TryCastErrorMessageCommaSeparated::Operation(string_t input, double &result, CastParameters &parameters) {
	return TryCommaSeparatedCast<double>(input, result, parameters, "double");
}

template <>
bool TryCast::Operation(string_t input, bool &result, bool strict) {
	auto buf = input.GetData();
	auto len = input.GetSize();
	// Nothing longer than "false" is a boolean; the bound keeps the test cheap.
	if (len > 12) {
		return false;
	}
	switch (len) {
	case 1:
		switch (std::tolower(static_cast<unsigned char>(buf[0]))) {
		case 't':
			result = true;
			return true;
		case 'f':
			result = false;
			return true;
		case 'y':
		case '1':
			// The one-character forms other than 't' and 'f' are refused in strict mode.
			if (strict) {
				return false;
			}
			result = true;
			return true;
		case 'n':
		case '0':
			if (strict) {
				return false;
			}
			result = false;
			return true;
		default:
			return false;
		}
	case 2:
		if (EqualsLowered(buf, "no", 2)) {
			result = false;
			return true;
		}
		return false;
	case 3:
		if (EqualsLowered(buf, "yes", 3)) {
			result = true;
			return true;
		}
		return false;
	case 4:
		if (EqualsLowered(buf, "true", 4)) {
			result = true;
			return true;
		}
		return false;
	case 5:
		if (EqualsLowered(buf, "false", 5)) {
			result = false;
			return true;
		}
		return false;
	default:
		return false;
	}
}

} // namespace vellum
