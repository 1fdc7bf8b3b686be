#pragma once

#include <cstdint>
#include <string>

// BIGNUM values as bytes, for tests: a 3-byte header (the data byte count OR 0x800000,
// complemented when negative) followed by the magnitude, complemented when negative.

namespace vellum {
namespace bignum_test {

//! The stored form of a sign and a big-endian magnitude.
inline std::string Encode(bool negative, const std::string &magnitude) {
	const uint32_t header = static_cast<uint32_t>(magnitude.size()) | 0x800000;
	const uint32_t stored = negative ? ~header : header;
	std::string result;
	result.push_back(char((stored >> 16) & 0xFF));
	result.push_back(char((stored >> 8) & 0xFF));
	result.push_back(char(stored & 0xFF));
	for (auto byte : magnitude) {
		result.push_back(negative ? char(~byte) : byte);
	}
	return result;
}

//! The stored form of a 64-bit integer, without leading zero bytes.
inline std::string Encode(int64_t value) {
	const bool negative = value < 0;
	uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
	std::string bytes;
	do {
		bytes.insert(bytes.begin(), char(magnitude & 0xFF));
		magnitude >>= 8;
	} while (magnitude > 0);
	return Encode(negative, bytes);
}

} // namespace bignum_test
} // namespace vellum
