#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/integer_cast_operator.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace vellum;

namespace {

template <class T>
struct IntegerCase {
	std::string text;
	bool strict;
	//! Whether the text parses; when it does, to `value`.
	bool ok;
	T value;
};

//! Runs each case through TryCast and checks that a failure leaves the output alone.
template <class T>
void CheckCases(const std::vector<IntegerCase<T>> &cases) {
	const T untouched = std::numeric_limits<T>::max() - 1;
	for (auto &test_case : cases) {
		SCOPED_TRACE("text '" + test_case.text + "'" + (test_case.strict ? " (strict)" : ""));
		T result = untouched;
		string_t input(test_case.text.data(), static_cast<uint32_t>(test_case.text.size()));
		bool ok = TryCast::Operation<string_t, T>(input, result, test_case.strict);
		EXPECT_EQ(ok, test_case.ok);
		if (test_case.ok) {
			EXPECT_EQ(result, test_case.value);
		} else {
			EXPECT_EQ(result, untouched);
		}
	}
}

} // namespace

TEST(StringToInteger, AcceptsWhitespaceAroundTheNumberOnly) {
	CheckCases<int32_t>({
	    {"", false, false, 0},
	    {"   ", false, false, 0},
	    {" 12 ", false, true, 12},
	    {"\t\n12\r\f\v", false, true, 12},
	    {"1 2", false, false, 0},
	    {"12abc", false, false, 0},
	    {"abc", false, false, 0},
	    {"+", false, false, 0},
	    {"-", false, false, 0},
	    {"+ ", false, false, 0},
	    {"- ", false, false, 0},
	    {" -7", false, true, -7},
	});
}

TEST(StringToInteger, StrictModeNarrowsTheGrammar) {
	CheckCases<int32_t>({
	    {"+5", false, true, 5},
	    {"+5", true, false, 0},
	    {"1_000", false, true, 1000},
	    {"1_000", true, false, 0},
	    {"007", false, true, 7},
	    {"007", true, false, 0},
	    {"-007", false, true, -7},
	    {"-007", true, true, -7},
	    {"0", true, true, 0},
	    {"5.0", false, true, 5},
	    {"5.0", true, false, 0},
	    {"5.", true, false, 0},
	    {"1e3", true, false, 0},
	    {" 12 ", true, true, 12},
	});
}

TEST(StringToInteger, UnderscoresOnlyBetweenDigits) {
	CheckCases<int32_t>({
	    {"1_2_3", false, true, 123},
	    {"1__000", false, false, 0},
	    {"_1", false, false, 0},
	    {"1_", false, false, 0},
	    {"1_.5", false, false, 0},
	    {"1._5", false, false, 0},
	    {"1.5_5", false, true, 2},
	});
}

TEST(StringToInteger, MinusZeroIsZeroForEveryType) {
	uint8_t u8 = 1;
	uint16_t u16 = 1;
	uint32_t u32 = 1;
	uint64_t u64 = 1;
	int8_t i8 = 1;
	int16_t i16 = 1;
	int32_t i32 = 1;
	int64_t i64 = 1;
	EXPECT_TRUE((TryCast::Operation<string_t, uint8_t>(string_t("-0"), u8)));
	EXPECT_TRUE((TryCast::Operation<string_t, uint16_t>(string_t("-0"), u16)));
	EXPECT_TRUE((TryCast::Operation<string_t, uint32_t>(string_t("-000"), u32)));
	EXPECT_TRUE((TryCast::Operation<string_t, uint64_t>(string_t("-0"), u64)));
	EXPECT_TRUE((TryCast::Operation<string_t, int8_t>(string_t("-0"), i8)));
	EXPECT_TRUE((TryCast::Operation<string_t, int16_t>(string_t("-0"), i16)));
	EXPECT_TRUE((TryCast::Operation<string_t, int32_t>(string_t("-0"), i32)));
	EXPECT_TRUE((TryCast::Operation<string_t, int64_t>(string_t("-0"), i64)));
	EXPECT_EQ(u8 + u16 + u32 + u64, 0u);
	EXPECT_EQ(i8 + i16 + i32 + i64, 0);
}

TEST(StringToInteger, UnsignedTargetsRefuseNegativeNumbers) {
	CheckCases<uint32_t>({
	    {"-1", false, false, 0},
	    {"-0 ", false, false, 0},
	    {"-0.0", false, false, 0},
	    {" -0", false, true, 0},
	    {"-00", false, true, 0},
	    {"-0.4", false, false, 0},
	    {"4294967295", false, true, 4294967295u},
	    {"4294967296", false, false, 0},
	});
}

TEST(StringToInteger, HexadecimalAndBinaryPrefixes) {
	CheckCases<int32_t>({
	    {"0x1F", false, true, 31},
	    {"0X1f", false, true, 31},
	    {"0x1_F", false, true, 31},
	    {"0x1F", true, true, 31},
	    {"0x1_F", true, true, 31},
	    {"0x", false, false, 0},
	    {"0x_1", false, false, 0},
	    {"0x1_", false, false, 0},
	    {"0x1 ", false, false, 0},
	    {"0xG", false, false, 0},
	    {"-0x1", false, false, 0},
	    {"+0x1", false, false, 0},
	    {"0b101", false, true, 5},
	    {"0B1_1", false, true, 3},
	    {"0b2", false, false, 0},
	    {"0b", false, false, 0},
	    {"0x7FFFFFFF", false, true, 2147483647},
	    {"0x80000000", false, false, 0},
	});
	CheckCases<int8_t>({
	    {"0x7f", false, true, 127},
	    {"0x80", false, false, 0},
	});
	CheckCases<uint8_t>({
	    {"0xFF", false, true, 255},
	    {"0x100", false, false, 0},
	    {"0b11111111", false, true, 255},
	});
}

TEST(StringToInteger, FractionsRoundHalfAwayFromZeroOnTheFirstDigit) {
	CheckCases<int32_t>({
	    {"5.", false, true, 5},
	    {".5", false, true, 1},
	    {".", false, false, 0},
	    {"-.", false, false, 0},
	    {"2.5", false, true, 3},
	    {"-2.5", false, true, -3},
	    {"2.49", false, true, 2},
	    {"2.4999", false, true, 2},
	    {"0.05", false, true, 0},
	    {"-0.5", false, true, -1},
	    {"0.10", false, true, 0},
	    {"0.50", false, true, 1},
	    {"1.5 ", false, true, 2},
	    {"1.5x", false, false, 0},
	    {"1.2.3", false, false, 0},
	    // More fraction digits than the store holds: the extra ones are dropped.
	    {"7.99999999999999999999999999999999", false, true, 8},
	});
	CheckCases<int8_t>({
	    {"127.4", false, true, 127},
	    {"127.5", false, false, 0},
	    {"-128.4", false, true, -128},
	    {"-128.5", false, false, 0},
	});
}

TEST(StringToInteger, ExponentsMoveDigitsBetweenIntegerAndFraction) {
	CheckCases<int32_t>({
	    {"1e3", false, true, 1000},   {"1E3", false, true, 1000},
	    {"1e+3", false, true, 1000},  {"1.e3", false, true, 1000},
	    {".5e1", false, true, 5},     {"1e", false, false, 0},
	    {"e3", false, false, 0},      {"-e3", false, false, 0},
	    {".e3", false, false, 0},     {"1e 3", false, false, 0},
	    {"1e-", false, false, 0},     {"1e- ", false, false, 0},
	    {"1e+1_0", false, false, 0},  {"1e+0_9", false, true, 1000000000},
	    {"1e2.", false, true, 100},   {"1e2 ", false, true, 100},
	    {"1e2.5", false, false, 0},   {"15e-1", false, true, 2},
	    {"14e-1", false, true, 1},    {"-15e-1", false, true, -2},
	    {"55e-3", false, true, 0},    {"550e-3", false, true, 1},
	    {"5e-1", false, true, 1},     {"0.5e-1", false, true, 0},
	    {"1e-32768", false, true, 0}, {"0e30000", false, true, 0},
	    {"0e40000", false, false, 0}, {"1.25e1", false, true, 13},
	    {"1.5e1", false, true, 15},   {"1.05e1", false, true, 11},
	    {"1.005e1", false, true, 10}, {"-1.25e1", false, true, -13},
	    {"1.5e3", false, true, 1500}, {"1e10", false, false, 0},
	});
}

TEST(StringToInteger, RangeLimitsOfEveryWidth) {
	CheckCases<int8_t>({
	    {"127", false, true, 127},
	    {"-128", false, true, -128},
	    {"128", false, false, 0},
	    {"-129", false, false, 0},
	});
	CheckCases<int16_t>({
	    {"32767", false, true, 32767},
	    {"-32768", false, true, -32768},
	    {"32768", false, false, 0},
	});
	CheckCases<uint16_t>({
	    {"65535", false, true, 65535},
	    {"65536", false, false, 0},
	});
	CheckCases<int64_t>({
	    {"9223372036854775807", false, true, std::numeric_limits<int64_t>::max()},
	    {"-9223372036854775808", false, true, std::numeric_limits<int64_t>::min()},
	    {"9223372036854775808", false, false, 0},
	    {"-9223372036854775809", false, false, 0},
	    {"1e18", false, true, 1000000000000000000LL},
	    {"1e19", false, false, 0},
	    {"9223372036854775807.4", false, true, std::numeric_limits<int64_t>::max()},
	    {"9223372036854775807.5", false, false, 0},
	});
	CheckCases<uint64_t>({
	    {"18446744073709551615", false, true, std::numeric_limits<uint64_t>::max()},
	    {"18446744073709551616", false, false, 0},
	    {"1e19", false, true, 10000000000000000000ULL},
	    {"1.8e19", false, true, 18000000000000000000ULL},
	    {"18446744073709551615.4", false, true, std::numeric_limits<uint64_t>::max()},
	    {"18446744073709551615.5", false, false, 0},
	});
}

TEST(StringToInteger, ReadsStringsBeyondTheInlineBytes) {
	// Longer than the 12 inline bytes of a string_t, so the bytes come through a pointer.
	CheckCases<int64_t>({
	    {"      123456789012    ", false, true, 123456789012LL},
	    {"00000000000000000000000042", false, true, 42},
	});
}

TEST(StringToInteger, ExponentLoopWithCommaSeparator) {
	// The decimal casts read exponents of numbers written with a ',' separator.
	IntegerCastData<int16_t> exponent{0};
	std::string text = "12,";
	EXPECT_TRUE((IntegerCastLoop<IntegerCastData<int16_t>, false, false, IntegerCastOperation, ','>(
	    text.data(), text.size(), exponent, false)));
	EXPECT_EQ(exponent.result, 12);

	exponent = {0};
	text = "-1_2";
	EXPECT_TRUE((IntegerCastLoop<IntegerCastData<int16_t>, true, false, IntegerCastOperation, ','>(
	    text.data(), text.size(), exponent, false)));
	EXPECT_EQ(exponent.result, -12);

	exponent = {0};
	text = "1.5";
	EXPECT_FALSE((IntegerCastLoop<IntegerCastData<int16_t>, false, false, IntegerCastOperation, ','>(
	    text.data(), text.size(), exponent, false)));

	exponent = {0};
	text = "32768";
	EXPECT_FALSE((IntegerCastLoop<IntegerCastData<int16_t>, false, false, IntegerCastOperation, ','>(
	    text.data(), text.size(), exponent, false)));
}

namespace {

//! The two-pass parse on its own, without the shortcut for plain digits.
template <class T, bool IS_SIGNED>
bool GeneralParse(const std::string &text, T &result, bool strict) {
	IntegerCastData<T> simple_data;
	if (TryIntegerStringCast<IntegerCastData<T>, IS_SIGNED, false, IntegerCastOperation>(text.data(), text.size(),
	                                                                                     simple_data, strict)) {
		result = simple_data.result;
		return true;
	}
	IntegerDecimalCastData<T> decimal_data;
	if (TryIntegerStringCast<IntegerDecimalCastData<T>, IS_SIGNED, true, IntegerDecimalCastOperation>(
	        text.data(), text.size(), decimal_data, strict)) {
		result = static_cast<T>(decimal_data.result);
		return true;
	}
	return false;
}

//! Digit strings around every width's limits, with signs, leading zeros and a stray byte now
//! and then: the shortcut and the general parse must agree on each.
template <class T, bool IS_SIGNED>
void CheckShortcutAgainstGeneralParse() {
	std::mt19937_64 generator(11);
	const char stray[] = {' ', '+', '_', '.', 'x', 'e'};
	for (idx_t iteration = 0; iteration < 20000; iteration++) {
		std::string text;
		if (generator() % 3 == 0) {
			text += '-';
		}
		auto digits = generator() % 21;
		for (idx_t i = 0; i < digits; i++) {
			// Leading zeros and nines often, to reach the limits of each width.
			auto kind = generator() % 4;
			text += kind == 0 ? '0' : (kind == 1 ? '9' : char('0' + generator() % 10));
		}
		if (generator() % 10 == 0 && !text.empty()) {
			text[generator() % text.size()] = stray[generator() % sizeof(stray)];
		}
		for (bool strict : {false, true}) {
			SCOPED_TRACE("'" + text + "'" + (strict ? " strict" : ""));
			T expected = 0;
			T actual = 0;
			bool expected_ok = GeneralParse<T, IS_SIGNED>(text, expected, strict);
			bool actual_ok = TrySimpleIntegerCast<T, IS_SIGNED>(text.data(), text.size(), actual, strict);
			ASSERT_EQ(actual_ok, expected_ok);
			if (expected_ok) {
				ASSERT_EQ(actual, expected);
			}
		}
	}
}

} // namespace

TEST(StringToInteger, PlainDigitsShortcutAgreesWithTheGeneralParse) {
	CheckShortcutAgainstGeneralParse<int8_t, true>();
	CheckShortcutAgainstGeneralParse<int16_t, true>();
	CheckShortcutAgainstGeneralParse<int32_t, true>();
	CheckShortcutAgainstGeneralParse<int64_t, true>();
	CheckShortcutAgainstGeneralParse<uint8_t, false>();
	CheckShortcutAgainstGeneralParse<uint16_t, false>();
	CheckShortcutAgainstGeneralParse<uint32_t, false>();
	CheckShortcutAgainstGeneralParse<uint64_t, false>();
}
