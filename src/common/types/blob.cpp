#include "vellum/common/types/blob.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

namespace {

constexpr const char *HEX_DIGITS = "0123456789ABCDEF";

//! The value of a hexadecimal digit of either case, -1 for any other character.
int HexValue(char c) {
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

bool IsPlainBlobByte(uint8_t byte) {
	return byte >= 32 && byte <= 126 && byte != '\\' && byte != '\'' && byte != '"';
}

} // namespace

std::string Blob::ToString(string_t blob) {
	auto data = reinterpret_cast<const uint8_t *>(blob.GetData());
	auto size = blob.GetSize();
	std::string result;
	result.reserve(size);
	for (idx_t i = 0; i < size; i++) {
		if (IsPlainBlobByte(data[i])) {
			result += static_cast<char>(data[i]);
		} else {
			result += "\\x";
			result += HEX_DIGITS[data[i] >> 4];
			result += HEX_DIGITS[data[i] & 0x0F];
		}
	}
	return result;
}

idx_t Blob::GetBlobSize(string_t text) {
	auto data = text.GetData();
	idx_t length = text.GetSize();
	const std::string whole(data, length);
	idx_t size = 0;
	for (idx_t i = 0; i < length; i++) {
		if (data[i] == '\\') {
			if (i + 3 >= length) {
				throw ConversionException("Invalid hex escape code encountered in string -> blob conversion of string "
				                          "\"%s\": unterminated escape code at end of blob",
				                          whole);
			}
			if (data[i + 1] != 'x' || HexValue(data[i + 2]) < 0 || HexValue(data[i + 3]) < 0) {
				throw ConversionException(
				    "Invalid hex escape code encountered in string -> blob conversion of string \"%s\": %s", whole,
				    std::string(data + i, 4));
			}
			size++;
			i += 3;
		} else if (static_cast<uint8_t>(data[i]) >= 128) {
			throw ConversionException("Invalid byte encountered in STRING -> BLOB conversion of string \"%s\". All "
			                          "non-ascii characters must be escaped with hex codes (e.g. \\xAA)",
			                          whole);
		} else {
			size++;
		}
	}
	return size;
}

std::string Blob::ToBlob(string_t text) {
	auto size = GetBlobSize(text);
	auto data = text.GetData();
	idx_t length = text.GetSize();
	std::string result;
	result.reserve(size);
	for (idx_t i = 0; i < length; i++) {
		if (data[i] == '\\') {
			// Validated by GetBlobSize: "\x" and two hexadecimal digits.
			result += static_cast<char>((HexValue(data[i + 2]) << 4) | HexValue(data[i + 3]));
			i += 3;
		} else {
			result += data[i];
		}
	}
	return result;
}

} // namespace vellum
