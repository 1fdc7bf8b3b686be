#include "vellum/common/error_data.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/function/cast/cast_parameters.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vellum;

namespace {

struct FloatCase {
	std::string text;
	bool strict;
	bool ok;
	double value;
};

void CheckDoubleCases(const std::vector<FloatCase> &cases) {
	for (auto &test_case : cases) {
		SCOPED_TRACE("text '" + test_case.text + "'" + (test_case.strict ? " (strict)" : ""));
		double result = 12345.0;
		bool ok = TryCast::Operation<string_t, double>(string_t(test_case.text), result, test_case.strict);
		ASSERT_EQ(ok, test_case.ok);
		if (!ok) {
			EXPECT_EQ(result, 12345.0);
		} else if (std::isnan(test_case.value)) {
			EXPECT_TRUE(std::isnan(result));
			EXPECT_EQ(std::signbit(result), std::signbit(test_case.value));
		} else {
			EXPECT_EQ(result, test_case.value);
			EXPECT_EQ(std::signbit(result), std::signbit(test_case.value));
		}
	}
}

const double INF = std::numeric_limits<double>::infinity();
const double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(StringToFloat, WhitespaceSignsAndLeadingZeros) {
	CheckDoubleCases({
	    {"", false, false, 0},     {"  ", false, false, 0},    {" 1.5 ", false, true, 1.5}, {" 1.5", true, true, 1.5},
	    {"1.5 ", true, false, 0},  {"+1.5", false, true, 1.5}, {"+1.5", true, false, 0},    {"+inf", false, true, INF},
	    {"+ 1", false, false, 0},  {"+-1", false, false, 0},   {"-1.5", true, true, -1.5},  {"007.5", false, true, 7.5},
	    {"007.5", true, false, 0}, {"00", true, false, 0},     {"0.5", true, true, 0.5},    {"0", true, true, 0},
	    {"-01", true, true, -1},   {"-0", false, true, -0.0},  {"1 2", false, false, 0},
	});
}

TEST(StringToFloat, UnderscoresBetweenDigits) {
	CheckDoubleCases({
	    {"1_000.5", false, true, 1000.5},
	    {"1_000.5", true, false, 0},
	    {"1.0_5", false, true, 1.05},
	    {"1e1_0", false, true, 1e10},
	    {"_1", false, false, 0},
	    {"1_", false, false, 0},
	    {"1__0", false, false, 0},
	    {"_1", true, false, 0},
	    {"1_.5", false, false, 0},
	    {"+1_0", false, true, 10},
	});
}

TEST(StringToFloat, NumberGrammar) {
	CheckDoubleCases({
	    {"1e3", false, true, 1000},
	    {"1E3", false, true, 1000},
	    {"1e+3", false, true, 1000},
	    {".5e1", false, true, 5},
	    {"5.", false, true, 5},
	    {".5", false, true, 0.5},
	    {".", false, false, 0},
	    {"-", false, false, 0},
	    {"1e", false, false, 0},
	    {"1e+", false, false, 0},
	    {"e3", false, false, 0},
	    {"1e 3", false, false, 0},
	    {"1.5e3.5", false, false, 0},
	    {"0x1p3", false, false, 0},
	    {"1,5", false, false, 0},
	    {"1e400", false, true, INF},
	    {"-1e400", false, true, -INF},
	    {"1e-400", false, true, 0.0},
	    {"-1e-400", false, true, -0.0},
	    {"0.1", false, true, 0.1},
	    {"123456789012345678901234567890", false, true, 123456789012345678901234567890.0},
	});
}

TEST(StringToFloat, SpecialWords) {
	CheckDoubleCases({
	    {"NaN", false, true, NAN_VALUE},
	    {"-nan", false, true, -NAN_VALUE},
	    {"Inf", false, true, INF},
	    {"-INFINITY", false, true, -INF},
	    {"infinity", true, true, INF},
	    {"nan(x_1)", false, true, NAN_VALUE},
	    {"nan()", false, true, NAN_VALUE},
	    {"nan(", false, false, 0},
	    {"nan(a b)", false, false, 0},
	    {"infin", false, false, 0},
	    {" inf ", false, true, INF},
	});
}

TEST(StringToFloat, SinglePrecision) {
	float result;
	ASSERT_TRUE(TryCast::Operation(string_t("0.1"), result));
	EXPECT_EQ(result, 0.1f);
	ASSERT_TRUE(TryCast::Operation(string_t("1e39"), result));
	EXPECT_TRUE(std::isinf(result) && result > 0);
	ASSERT_TRUE(TryCast::Operation(string_t("16777217"), result));
	EXPECT_EQ(result, 16777216.0f);
	EXPECT_FALSE(TryCast::Operation(string_t("1.5 "), result, true));
}

TEST(StringToFloat, CommaSeparatedNumbersReportTheirOwnMessage) {
	std::string slot;
	CastParameters parameters(false, &slot);
	double result;
	ASSERT_TRUE(TryCastErrorMessageCommaSeparated::Operation(string_t("1,5"), result, parameters));
	EXPECT_EQ(result, 1.5);
	ASSERT_TRUE(TryCastErrorMessageCommaSeparated::Operation(string_t(" -1_000,25 "), result, parameters));
	EXPECT_EQ(result, -1000.25);
	EXPECT_FALSE(TryCastErrorMessageCommaSeparated::Operation(string_t("1.5"), result, parameters));
	EXPECT_EQ(slot, "Could not cast string to double: \"1.5\"");

	float single;
	slot.clear();
	EXPECT_FALSE(TryCastErrorMessageCommaSeparated::Operation(string_t("abc"), single, parameters));
	EXPECT_EQ(slot, "Could not cast string to float: \"abc\"");

	CastParameters strict_parameters(true, nullptr);
	try {
		TryCastErrorMessageCommaSeparated::Operation(string_t("+1,5"), single, strict_parameters);
		FAIL() << "expected a conversion error";
	} catch (std::exception &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
		EXPECT_EQ(error.RawMessage(), "Could not cast string to float: \"+1,5\"");
	}
}

TEST(StringToBoolean, WordTable) {
	struct BooleanCase {
		const char *text;
		bool strict;
		bool ok;
		bool value;
	};
	std::vector<BooleanCase> cases = {
	    {"T", true, true, true},        {"TRUE", true, true, true},     {"Yes", true, true, true},
	    {"no", true, true, false},      {"False", true, true, false},   {"f", true, true, false},
	    {"Y", false, true, true},       {"Y", true, false, false},      {"1", false, true, true},
	    {"1", true, false, false},      {"N", false, true, false},      {"N", true, false, false},
	    {"0", false, true, false},      {"0", true, false, false},      {" true", false, false, false},
	    {"true ", false, false, false}, {"on", false, false, false},    {"off", false, false, false},
	    {"", false, false, false},      {"truee", false, false, false}, {"a very long text", false, false, false},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::string("text '") + test_case.text + "'" + (test_case.strict ? " (strict)" : ""));
		bool result = !test_case.value;
		bool ok = TryCast::Operation(string_t(test_case.text), result, test_case.strict);
		EXPECT_EQ(ok, test_case.ok);
		if (ok) {
			EXPECT_EQ(result, test_case.value);
		}
	}
}
