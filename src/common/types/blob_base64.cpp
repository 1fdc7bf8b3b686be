#include "vellum/common/exception.hpp"
#include "vellum/common/types/blob.hpp"

namespace vellum {

namespace {

//! The value of a character of the standard Base64 alphabet; -1 for any other character.
int32_t Base64Value(uint8_t character) {
	if (character >= 'A' && character <= 'Z') {
		return character - 'A';
	}
	if (character >= 'a' && character <= 'z') {
		return character - 'a' + 26;
	}
	if (character >= '0' && character <= '9') {
		return character - '0' + 52;
	}
	if (character == '+') {
		return 62;
	}
	if (character == '/') {
		return 63;
	}
	return -1;
}

[[noreturn]] void ThrowInvalidByte(const std::string &text, idx_t position) {
	throw ConversionException("Could not decode string \"%s\" as base64: invalid byte value '%d' at position %d", text,
	                          int32_t(uint8_t(text[position])), int32_t(position));
}

//! The 24 bits of the group of four characters at base; with allow_padding the last two may be
//! '=' (counted as 0).
uint32_t DecodeGroup(const std::string &text, idx_t base, bool allow_padding) {
	uint32_t result = 0;
	for (idx_t i = 0; i < 4; i++) {
		auto character = uint8_t(text[base + i]);
		int32_t value;
		if (allow_padding && i >= 2 && character == '=') {
			value = 0;
		} else {
			value = Base64Value(character);
			if (value < 0) {
				ThrowInvalidByte(text, base + i);
			}
		}
		result = (result << 6) | uint32_t(value);
	}
	return result;
}

} // namespace

idx_t Blob::FromBase64Size(const std::string &text) {
	auto length = text.size();
	if (length % 4 != 0) {
		throw ConversionException("Could not decode string \"%s\" as base64: length must be a multiple of 4", text);
	}
	if (length == 0) {
		return 0;
	}
	auto size = length / 4 * 3;
	if (text[length - 2] == '=') {
		size -= 2;
	} else if (text[length - 1] == '=') {
		size -= 1;
	}
	return size;
}

void Blob::FromBase64(const std::string &text, data_ptr_t output, idx_t output_size) {
	auto length = text.size();
	if (length == 0) {
		return;
	}
	idx_t out_index = 0;
	for (idx_t base = 0; base + 4 < length; base += 4) {
		auto bits = DecodeGroup(text, base, false);
		output[out_index++] = data_t((bits >> 16) & 0xFF);
		output[out_index++] = data_t((bits >> 8) & 0xFF);
		output[out_index++] = data_t(bits & 0xFF);
	}
	auto bits = DecodeGroup(text, length - 4, true);
	output[out_index++] = data_t((bits >> 16) & 0xFF);
	if (out_index < output_size) {
		output[out_index++] = data_t((bits >> 8) & 0xFF);
	}
	if (out_index < output_size) {
		output[out_index++] = data_t(bits & 0xFF);
	}
}

std::string Blob::FromBase64(const std::string &text) {
	std::string result(FromBase64Size(text), '\0');
	FromBase64(text, data_ptr_cast(&result[0]), result.size());
	return result;
}

} // namespace vellum
