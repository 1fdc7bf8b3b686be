#include "vellum/common/types/blob.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

namespace {

int32_t HexDigitValue(char c) {
	return Blob::HEX_MAP[static_cast<uint8_t>(c)];
}

bool IsPlainBlobByte(uint8_t byte) {
	return byte >= 32 && byte <= 126 && byte != '\\' && byte != '\'' && byte != '"';
}

} // namespace

// Rows of 16 bytes: '0' to '9' are 0x30 to 0x39, 'A' to 'F' 0x41 to 0x46, 'a' to 'f' 0x61 to 0x66.
// clang-format off
const int32_t Blob::HEX_MAP[256] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x00
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x10
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x20
     0,  1,  2,  3,  4,  5,  6,  7,  8,  9, -1, -1, -1, -1, -1, -1, // 0x30
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x40
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x50
    -1, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x60
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x70
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x80
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0x90
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xA0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xB0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xC0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xD0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // 0xE0
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1  // 0xF0
};
// clang-format on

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
			result += HEX_TABLE[data[i] >> 4];
			result += HEX_TABLE[data[i] & 0x0F];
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
			if (data[i + 1] != 'x' || HexDigitValue(data[i + 2]) < 0 || HexDigitValue(data[i + 3]) < 0) {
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
			result += static_cast<char>((HexDigitValue(data[i + 2]) << 4) | HexDigitValue(data[i + 3]));
			i += 3;
		} else {
			result += data[i];
		}
	}
	return result;
}

} // namespace vellum
