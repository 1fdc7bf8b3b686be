#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"

namespace vellum {

namespace {

bool IsUnreserved(char c) {
	return StringUtil::CharacterIsAlpha(c) || StringUtil::CharacterIsDigit(c) || c == '-' || c == '.' || c == '_' ||
	       c == '~';
}

bool KeepsUnencoded(char c, bool encode_slash) {
	return IsUnreserved(c) || (c == '/' && !encode_slash);
}

int HexDigitValue(char c) {
	if (c >= '0' && c <= '9') {
		return c - '0';
	}
	if (c >= 'a' && c <= 'f') {
		return c - 'a' + 10;
	}
	if (c >= 'A' && c <= 'F') {
		return c - 'A' + 10;
	}
	return -1;
}

//! The one decoding loop; the writer receives every output byte, so that sizing and writing
//! cannot disagree.
template <class WRITER>
void URLDecodeInternal(const char *input, idx_t input_size, bool plus_to_space, WRITER &&write) {
	idx_t i = 0;
	while (i < input_size) {
		auto c = input[i];
		if (plus_to_space && c == '+') {
			write(' ');
			i++;
			continue;
		}
		// a '%' needs two more bytes that are both hex digits; otherwise it is literal
		if (c == '%' && i + 2 < input_size) {
			auto high = HexDigitValue(input[i + 1]);
			auto low = HexDigitValue(input[i + 2]);
			if (high >= 0 && low >= 0) {
				write(static_cast<char>(high * 16 + low));
				i += 3;
				continue;
			}
		}
		write(c);
		i++;
	}
}

} // namespace

idx_t StringUtil::URLEncodeSize(const char *input, idx_t input_size, bool encode_slash) {
	idx_t size = 0;
	for (idx_t i = 0; i < input_size; i++) {
		size += KeepsUnencoded(input[i], encode_slash) ? 1 : 3;
	}
	return size;
}

void StringUtil::URLEncodeBuffer(const char *input, idx_t input_size, char *output, bool encode_slash) {
	static constexpr const char *HEX_DIGITS = "0123456789ABCDEF";
	idx_t position = 0;
	for (idx_t i = 0; i < input_size; i++) {
		auto c = input[i];
		if (KeepsUnencoded(c, encode_slash)) {
			output[position++] = c;
			continue;
		}
		auto byte = static_cast<uint8_t>(c);
		output[position++] = '%';
		output[position++] = HEX_DIGITS[byte >> 4];
		output[position++] = HEX_DIGITS[byte & 15];
	}
}

std::string StringUtil::URLEncode(const std::string &input, bool encode_slash) {
	std::string result(URLEncodeSize(input.data(), input.size(), encode_slash), '\0');
	URLEncodeBuffer(input.data(), input.size(), &result[0], encode_slash);
	return result;
}

idx_t StringUtil::URLDecodeSize(const char *input, idx_t input_size, bool plus_to_space) {
	idx_t size = 0;
	URLDecodeInternal(input, input_size, plus_to_space, [&](char) { size++; });
	return size;
}

void StringUtil::URLDecodeBuffer(const char *input, idx_t input_size, char *output, bool plus_to_space) {
	idx_t position = 0;
	URLDecodeInternal(input, input_size, plus_to_space, [&](char c) { output[position++] = c; });
	if (!Utf8Proc::IsValid(output, position)) {
		throw InvalidInputException("Failed to decode string \"%s\" using URL decoding - decoded value is invalid UTF8",
		                            std::string(input, input_size));
	}
}

std::string StringUtil::URLDecode(const std::string &input, bool plus_to_space) {
	std::string result(URLDecodeSize(input.data(), input.size(), plus_to_space), '\0');
	URLDecodeBuffer(input.data(), input.size(), &result[0], plus_to_space);
	return result;
}

} // namespace vellum
