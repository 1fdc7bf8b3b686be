#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/string_type.hpp"

#include <string>

namespace vellum {

//! Conversions between the bytes of a BLOB and its escaped text form. In the
//! text form every byte 32 to 126 other than the backslash and the two quote
//! characters stands for itself, and every other byte is written as a
//! backslash, "x" and two hexadecimal digits.
struct Blob {
	//! The digits of the escapes, by value.
	static constexpr const char *HEX_TABLE = "0123456789ABCDEF";
	//! The value of a hexadecimal digit character of either case, indexed by the
	//! character's byte; -1 for every other byte.
	static const int32_t HEX_MAP[256];

	//! The escaped text of the bytes; the digits are upper case.
	static std::string ToString(string_t blob);

	//! The number of bytes the escaped text stands for. Throws
	//! ConversionException for an unterminated or malformed escape and for a
	//! character of 128 or above.
	static idx_t GetBlobSize(string_t text);
	//! The bytes the escaped text stands for; throws as GetBlobSize.
	static std::string ToBlob(string_t text);

	//! The number of bytes a Base64 text decodes to. ConversionException when its length is not
	//! a multiple of 4.
	static idx_t FromBase64Size(const std::string &text);
	//! Decodes a Base64 text into output, whose size the caller took from FromBase64Size.
	//! ConversionException for a character outside the alphabet.
	static void FromBase64(const std::string &text, data_ptr_t output, idx_t output_size);
	static std::string FromBase64(const std::string &text);
};

} // namespace vellum
