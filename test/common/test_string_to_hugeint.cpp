#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/hugeint_cast_operator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vellum;

namespace {

struct HugeintCase {
	std::string text;
	bool strict;
	bool ok;
	//! The expected value as decimal text.
	std::string value;
};

void CheckHugeintCases(const std::vector<HugeintCase> &cases) {
	for (auto &test_case : cases) {
		SCOPED_TRACE("text '" + test_case.text + "'" + (test_case.strict ? " (strict)" : ""));
		hugeint_t result(12345);
		bool ok = TryCast::Operation<string_t, hugeint_t>(string_t(test_case.text), result, test_case.strict);
		ASSERT_EQ(ok, test_case.ok);
		if (ok) {
			EXPECT_EQ(Hugeint::ToString(result), test_case.value);
		} else {
			EXPECT_EQ(result, hugeint_t(12345));
		}
	}
}

void CheckUhugeintCases(const std::vector<HugeintCase> &cases) {
	for (auto &test_case : cases) {
		SCOPED_TRACE("text '" + test_case.text + "'" + (test_case.strict ? " (strict)" : ""));
		uhugeint_t result(12345);
		bool ok = TryCast::Operation<string_t, uhugeint_t>(string_t(test_case.text), result, test_case.strict);
		ASSERT_EQ(ok, test_case.ok);
		if (ok) {
			EXPECT_EQ(Uhugeint::ToString(result), test_case.value);
		}
	}
}

const std::string HUGEINT_MAX = "170141183460469231731687303715884105727";
const std::string HUGEINT_MIN = "-170141183460469231731687303715884105728";
const std::string UHUGEINT_MAX = "340282366920938463463374607431768211455";

} // namespace

TEST(StringToHugeint, LimitsOfTheRange) {
	CheckHugeintCases({
	    {HUGEINT_MAX, false, true, HUGEINT_MAX},
	    {HUGEINT_MIN, false, true, HUGEINT_MIN},
	    {"170141183460469231731687303715884105728", false, false, ""},
	    {"-170141183460469231731687303715884105729", false, false, ""},
	    {"1" + std::string(274, '0'), false, false, ""},
	    {"-1" + std::string(274, '0'), false, false, ""},
	    {"0000000000000000000000000000000000000000000000000042", false, true, "42"},
	    {"18446744073709551616", false, true, "18446744073709551616"},
	    {"-9223372036854775809", false, true, "-9223372036854775809"},
	    // A fold leaves a zero register behind; the zeros after it still count.
	    {"10000000000000000000" + std::string(300, '0'), false, false, ""},
	    {"10000000000000000000" + std::string(256, '0'), false, false, ""},
	});
	CheckUhugeintCases({
	    {UHUGEINT_MAX, false, true, UHUGEINT_MAX},
	    {"340282366920938463463374607431768211456", false, false, ""},
	    {"1" + std::string(274, '0'), false, false, ""},
	});
}

TEST(StringToHugeint, SignsPrefixesAndStrictMode) {
	CheckHugeintCases({
	    {"0x10", false, false, ""},
	    {"0b1", false, false, ""},
	    {"0x", false, false, ""},
	    {"-0", false, true, "0"},
	    {"- ", false, false, ""},
	    {"+ ", false, false, ""},
	    {"1_000", false, true, "1000"},
	    {"1_000", true, false, ""},
	    {"+7", false, true, "7"},
	    {"+7", true, false, ""},
	    {"007", true, false, ""},
	    {"1.5", true, false, ""},
	    {"1e3", true, false, ""},
	    {" 12 ", true, true, "12"},
	});
	CheckUhugeintCases({
	    {"0x10", false, false, ""},
	    {"-0", false, true, "0"},
	    {"-00", false, true, "0"},
	    {"-1", false, false, ""},
	});
}

TEST(StringToHugeint, FractionsAndExponents) {
	CheckHugeintCases({
	    {"1.5", false, true, "2"},
	    {"-1.5", false, true, "-2"},
	    {"1.49", false, true, "1"},
	    {".5", false, true, "1"},
	    {"0.05", false, true, "0"},
	    {"15e-1", false, true, "2"},
	    {"-15e-1", false, true, "-2"},
	    {"55e-3", false, true, "0"},
	    {"550e-3", false, true, "1"},
	    {"1e-39", false, true, "0"},
	    {"1.25e1", false, true, "13"},
	    {"1.05e1", false, true, "11"},
	    {"-1.25e1", false, true, "-13"},
	    {"0e100", false, true, "0"},
	    {"1e38", false, true, "100000000000000000000000000000000000000"},
	    {"1e39", false, false, ""},
	    {"1.5e3", false, true, "1500"},
	    {"1." + std::string(40, '0') + "5e1", false, false, ""},
	    {"1." + std::string(30, '0') + "5", false, true, "1"},
	    {"1." + std::string(100, '0'), false, true, "1"},
	    {"0.5" + std::string(30, '0'), false, true, "1"},
	    {"0.5" + std::string(50, '0'), false, false, ""},
	    {"2." + std::string(20, '9'), false, true, "3"},
	    {"0.1" + std::string(40, '0'), false, false, ""},
	    {"1e40000", false, false, ""},
	    {"1e", false, false, ""},
	});
	CheckUhugeintCases({
	    {"2.5", false, true, "3"},
	    {"1.8e19", false, true, "18000000000000000000"},
	    {"3.4e38", false, true, "340000000000000000000000000000000000000"},
	    {"3.5e38", false, false, ""},
	});
}

TEST(StringToHugeint, TextConversionOfTheHugeintClasses) {
	hugeint_t value;
	EXPECT_TRUE(Hugeint::TryConvert<const char *>("-42", value));
	EXPECT_EQ(value, hugeint_t(-42));
	// The text conversions parse strictly.
	EXPECT_FALSE(Hugeint::TryConvert<const char *>("+42", value));
	uhugeint_t unsigned_value;
	EXPECT_TRUE(Uhugeint::TryConvert<const char *>(UHUGEINT_MAX.c_str(), unsigned_value));
	EXPECT_EQ(Uhugeint::ToString(unsigned_value), UHUGEINT_MAX);
}

TEST(StringToHugeint, FlushFoldsPendingDigits) {
	HugeintCastData state{};
	state.value = hugeint_t(5);
	state.intermediate = 42;
	state.intermediate_digits = 3;
	ASSERT_TRUE(state.Flush());
	EXPECT_EQ(state.value, hugeint_t(5042));
	EXPECT_EQ(state.intermediate, 0);
	EXPECT_EQ(state.intermediate_digits, 0u);

	state = HugeintCastData{};
	state.intermediate = 42;
	state.intermediate_digits = 2;
	ASSERT_TRUE(state.Flush());
	EXPECT_EQ(state.value, hugeint_t(42));
	ASSERT_TRUE(state.Flush());
	EXPECT_EQ(state.value, hugeint_t(42));

	state.value = hugeint_t(1);
	state.intermediate_digits = 39;
	EXPECT_FALSE(state.Flush());

	UhugeintCastData fraction_state{};
	fraction_state.fraction_intermediate = uhugeint_t(7);
	fraction_state.fraction_intermediate_digits = 3;
	ASSERT_TRUE(fraction_state.FlushDecimal());
	EXPECT_EQ(fraction_state.fraction, uhugeint_t(7));
	EXPECT_EQ(fraction_state.fraction_digits, 3);
	fraction_state.fraction_intermediate = uhugeint_t(25);
	fraction_state.fraction_intermediate_digits = 2;
	ASSERT_TRUE(fraction_state.FlushDecimal());
	EXPECT_EQ(fraction_state.fraction, uhugeint_t(725));
	EXPECT_EQ(fraction_state.fraction_digits, 5);
}
