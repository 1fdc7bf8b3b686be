#include "vellum/common/types/blob.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

TEST(BlobHexMap, GivesTheValueOfEveryHexDigitOfEitherCase) {
	for (int byte = 0; byte < 256; byte++) {
		int32_t expected = -1;
		if (byte >= '0' && byte <= '9') {
			expected = byte - '0';
		} else if (byte >= 'a' && byte <= 'f') {
			expected = byte - 'a' + 10;
		} else if (byte >= 'A' && byte <= 'F') {
			expected = byte - 'A' + 10;
		}
		EXPECT_EQ(Blob::HEX_MAP[byte], expected) << "byte " << byte;
	}
	for (int32_t value = 0; value < 16; value++) {
		EXPECT_EQ(Blob::HEX_MAP[static_cast<uint8_t>(Blob::HEX_TABLE[value])], value);
	}
}

TEST(BlobText, ReadsEscapesOfEitherCaseAndWritesUpperCase) {
	const std::string text = "a\\xfF\\x0a\\xC3";
	auto bytes = Blob::ToBlob(string_t(text.data(), static_cast<uint32_t>(text.size())));
	EXPECT_EQ(bytes, std::string("a\xFF\x0A\xC3"));
	EXPECT_EQ(Blob::ToString(string_t(bytes.data(), static_cast<uint32_t>(bytes.size()))), "a\\xFF\\x0A\\xC3");
}

} // namespace vellum
