#include "vellum/common/types/numeric_helper.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

using uint128 = unsigned __int128;

hugeint_t H(uint128 value) {
	return hugeint_t(static_cast<int64_t>(static_cast<uint64_t>(value >> 64)), static_cast<uint64_t>(value));
}

std::string Format(hugeint_t value) {
	char buffer[40];
	char *end = buffer + sizeof(buffer);
	char *start = NumericHelper::FormatUnsigned(value, end);
	EXPECT_EQ(end - start, NumericHelper::UnsignedLength(value));
	return std::string(start, end);
}

} // namespace

TEST(NumericHelper, CountsDigitsAtEveryPowerOfTen) {
	EXPECT_EQ(NumericHelper::UnsignedLength<uint8_t>(0), 1);
	EXPECT_EQ(NumericHelper::UnsignedLength<uint8_t>(99), 2);
	EXPECT_EQ(NumericHelper::UnsignedLength<uint8_t>(255), 3);
	EXPECT_EQ(NumericHelper::UnsignedLength<uint16_t>(65535), 5);
	EXPECT_EQ(NumericHelper::UnsignedLength<uint16_t>(9999), 4);
	EXPECT_EQ(NumericHelper::UnsignedLength<uint32_t>(4294967295U), 10);
	EXPECT_EQ(NumericHelper::UnsignedLength<uint64_t>(0), 1);
	EXPECT_EQ(NumericHelper::UnsignedLength<uint64_t>(~uint64_t(0)), 20);
	uint64_t power = 1;
	for (int digits = 1; digits <= 19; digits++) {
		SCOPED_TRACE(digits);
		EXPECT_EQ(NumericHelper::UnsignedLength<uint64_t>(power), digits);
		EXPECT_EQ(NumericHelper::UnsignedLength<uint64_t>(power * 10 - 1), digits);
		if (digits <= 9) {
			EXPECT_EQ(NumericHelper::UnsignedLength<uint32_t>(static_cast<uint32_t>(power)), digits);
			EXPECT_EQ(NumericHelper::UnsignedLength<uint32_t>(static_cast<uint32_t>(power * 10 - 1)), digits);
		}
		EXPECT_EQ(NumericHelper::POWERS_OF_TEN[digits - 1], static_cast<int64_t>(power));
		power *= 10;
	}
	for (int digits = 20; digits <= 39; digits++) {
		SCOPED_TRACE(digits);
		EXPECT_EQ(NumericHelper::UnsignedLength(Hugeint::POWERS_OF_TEN[digits - 1]), digits);
		EXPECT_EQ(NumericHelper::UnsignedLength(Hugeint::POWERS_OF_TEN[digits - 1] - hugeint_t(int64_t(1))),
		          digits - 1);
	}
	EXPECT_EQ(NumericHelper::UnsignedLength(H(static_cast<uint128>(1) << 64)), 20);
	EXPECT_EQ(NumericHelper::UnsignedLength(H((static_cast<uint128>(1) << 127) - 1)), 39);
}

TEST(NumericHelper, WritesDigitsRightAligned) {
	EXPECT_EQ(Format(hugeint_t(int64_t(0))), "0");
	EXPECT_EQ(Format(H(static_cast<uint128>(1) << 64)), "18446744073709551616");
	EXPECT_EQ(Format(H(static_cast<uint128>(200000000000000005ULL))), "200000000000000005");
	// A chunk with a small remainder keeps its leading zeros.
	const uint128 padded = (static_cast<uint128>(1) << 64) * 100000000000000000ULL + 7;
	EXPECT_EQ(Format(H(padded)), "1844674407370955161600000000000000007");
	EXPECT_EQ(Format(H((static_cast<uint128>(1) << 127) - 1)), "170141183460469231731687303715884105727");
	char buffer[8];
	char *start = NumericHelper::FormatUnsigned<uint32_t>(1234567, buffer + 8);
	EXPECT_EQ(std::string(start, buffer + 8), "1234567");
	EXPECT_EQ(NumericHelper::ToString(hugeint_t(int64_t(-42))), "-42");
	EXPECT_EQ(NumericHelper::ToString(uhugeint_t(42)), "42");
	EXPECT_EQ(NumericHelper::ToString(int64_t(-7)), "-7");
}

} // namespace vellum
