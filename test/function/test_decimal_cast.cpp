#include "../helpers/error_capture.hpp"
#include "cast_test_helpers.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/operator/decimal_cast_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/decimal.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/default_casts.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vellum {
namespace {

using cast_test::AllShapes;
using cast_test::FromText;
using cast_test::Render;
using cast_test::Reshape;
using cast_test::ShapeName;
using cast_test::VectorShape;

struct DecimalCase {
	LogicalType source_type;
	std::vector<const char *> source;
	LogicalType target_type;
	//! Rows under TRY semantics; "NULL" for failed rows.
	std::vector<std::string> expected;
	//! The first failing row's message; empty when every row converts.
	std::string error;
};

std::string OutOfRange(const char *value, const char *type) {
	return std::string("Casting value \"") + value + "\" to type " + type + " failed: value is out of range!";
}

void RunCases(const std::vector<DecimalCase> &cases) {
	for (auto &test_case : cases) {
		for (auto shape : AllShapes()) {
			SCOPED_TRACE(test_case.source_type.ToString() + " -> " + test_case.target_type.ToString() + " (" +
			             ShapeName(shape) + ")");
			bool constant = shape == VectorShape::CONSTANT;
			idx_t count = constant ? 1 : test_case.source.size();
			auto source = FromText(test_case.source_type, test_case.source);
			Reshape(source, test_case.source.size(), shape);
			Vector result(test_case.target_type);
			std::string error;
			bool converted = VectorOperations::DefaultTryCast(source, result, count, &error);
			std::vector<std::string> expected = test_case.expected;
			std::string expected_error = test_case.error;
			if (constant) {
				expected = {test_case.expected[0]};
				bool first_fails = test_case.expected[0] == "NULL" && test_case.source[0];
				expected_error = first_fails ? test_case.error : "";
			}
			EXPECT_EQ(converted, expected_error.empty());
			EXPECT_EQ(error, expected_error);
			EXPECT_EQ(Render(result, count), expected);
		}
		// Without an error slot the first failure raises.
		SCOPED_TRACE(test_case.source_type.ToString() + " -> " + test_case.target_type.ToString() + " (raising)");
		auto source = FromText(test_case.source_type, test_case.source);
		Vector result(test_case.target_type);
		auto message = ErrorMessage<ConversionException>(
		    [&]() { VectorOperations::DefaultCast(source, result, test_case.source.size()); });
		EXPECT_EQ(message, test_case.error.empty() ? "(no exception raised)" : test_case.error);
	}
}

//===--------------------------------------------------------------------===//
// DECIMAL to DECIMAL
//===--------------------------------------------------------------------===//
TEST(DecimalRescale, ScalesDownRoundingHalfAwayFromZero) {
	RunCases({
	    {LogicalType::DECIMAL(5, 3),
	     {"12.345", "-12.345", "12.344", "1.005", "-1.005", "0.004", "-0.004", "99.994", nullptr},
	     LogicalType::DECIMAL(4, 2),
	     {"12.35", "-12.35", "12.34", "1.01", "-1.01", "0.00", "0.00", "99.99", "NULL"},
	     ""},
	    {LogicalType::DECIMAL(5, 3),
	     {"99.995", "-99.995", "1.000"},
	     LogicalType::DECIMAL(4, 2),
	     {"NULL", "NULL", "1.00"},
	     OutOfRange("99.995", "DECIMAL(4,2)")},
	    {LogicalType::DECIMAL(4, 3),
	     {"0.005", "-0.005", "0.004"},
	     LogicalType::DECIMAL(3, 2),
	     {"0.01", "-0.01", "0.00"},
	     ""},
	    {LogicalType::DECIMAL(4, 2),
	     {"99.50", "99.94", "99.95"},
	     LogicalType::DECIMAL(3, 1),
	     {"99.5", "99.9", "NULL"},
	     OutOfRange("99.95", "DECIMAL(3,1)")},
	    {LogicalType::DECIMAL(4, 1),
	     {"-0.5", "0.4", "-0.4", "999.4", "999.5"},
	     LogicalType::DECIMAL(3, 0),
	     {"-1", "0", "0", "999", "NULL"},
	     OutOfRange("999.5", "DECIMAL(3,0)")},
	    // A failing value of a type without integer digits prints without one.
	    {LogicalType::DECIMAL(3, 3),
	     {"0.949", "0.999"},
	     LogicalType::DECIMAL(1, 1),
	     {".9", "NULL"},
	     OutOfRange(".999", "DECIMAL(1,1)")},
	    // Plain (untested) scale-down: 9 < 11.
	    {LogicalType::DECIMAL(9, 4), {"99999.9999", "-0.0050"}, LogicalType::DECIMAL(9, 2), {"100000.00", "-0.01"}, ""},
	    // 128-bit sources into every storage.
	    {LogicalType::DECIMAL(38, 37),
	     {"0.5", "-0.5", "9.4", "9.5"},
	     LogicalType::DECIMAL(1, 0),
	     {"1", "-1", "9", "NULL"},
	     OutOfRange("9.5000000000000000000000000000000000000", "DECIMAL(1,0)")},
	    {LogicalType::DECIMAL(20, 19),
	     {"9.9999999999999999999", "-9.5"},
	     LogicalType::DECIMAL(4, 0),
	     {"10", "-10"},
	     ""},
	    {LogicalType::DECIMAL(38, 10),
	     {"12345678901234567890.0123456789", "-1.00000000005"},
	     LogicalType::DECIMAL(30, 2),
	     {"12345678901234567890.01", "-1.00"},
	     ""},
	    {LogicalType::DECIMAL(38, 10), {"123456789.123456789"}, LogicalType::DECIMAL(18, 3), {"123456789.123"}, ""},
	});
}

TEST(DecimalRescale, ScalesUpWithRangeTestsOnlyWhereNeeded) {
	RunCases({
	    {LogicalType::DECIMAL(5, 1),
	     {"1234.5", "999.9"},
	     LogicalType::DECIMAL(5, 2),
	     {"NULL", "999.90"},
	     OutOfRange("1234.5", "DECIMAL(5,2)")},
	    // The scale does not change, the width shrinks: 100.00 no longer fits.
	    {LogicalType::DECIMAL(18, 2),
	     {"99.99", "100.00", "-100.00"},
	     LogicalType::DECIMAL(4, 2),
	     {"99.99", "NULL", "NULL"},
	     OutOfRange("100.00", "DECIMAL(4,2)")},
	    {LogicalType::DECIMAL(4, 1),
	     {"999.9", "-999.9", nullptr},
	     LogicalType::DECIMAL(9, 3),
	     {"999.900", "-999.900", "NULL"},
	     ""},
	    {LogicalType::DECIMAL(4, 0),
	     {"999", "-999", "1000"},
	     LogicalType::DECIMAL(4, 1),
	     {"999.0", "-999.0", "NULL"},
	     "Casting value \"1000\" to type DECIMAL(4,1) failed: value is out of range!"},
	    {LogicalType::DECIMAL(9, 0),
	     {"99999999", "100000000"},
	     LogicalType::DECIMAL(9, 1),
	     {"99999999.0", "NULL"},
	     OutOfRange("100000000", "DECIMAL(9,1)")},
	    {LogicalType::DECIMAL(18, 0),
	     {"99999999999999999", "100000000000000000"},
	     LogicalType::DECIMAL(18, 1),
	     {"99999999999999999.0", "NULL"},
	     OutOfRange("100000000000000000", "DECIMAL(18,1)")},
	    {LogicalType::DECIMAL(38, 0),
	     {"9999999999999999999999999999999999999", "10000000000000000000000000000000000000"},
	     LogicalType::DECIMAL(38, 1),
	     {"9999999999999999999999999999999999999.0", "NULL"},
	     OutOfRange("10000000000000000000000000000000000000", "DECIMAL(38,1)")},
	    // Into 128-bit storage from the small ones.
	    {LogicalType::DECIMAL(18, 0),
	     {"-999999999999999999"},
	     LogicalType::DECIMAL(38, 20),
	     {"-999999999999999999.00000000000000000000"},
	     ""},
	    {LogicalType::DECIMAL(4, 2), {"12.34"}, LogicalType::DECIMAL(20, 5), {"12.34000"}, ""},
	});
}

TEST(DecimalRescale, TryFormKeepsTheFirstMessageAndSourceValidity) {
	auto source = FromText(LogicalType::DECIMAL(5, 1), {"1.0", "1000.0", nullptr, "2000.0"});
	Vector result(LogicalType::DECIMAL(4, 1));
	std::string error;
	EXPECT_FALSE(VectorOperations::DefaultTryCast(source, result, 4, &error));
	EXPECT_EQ(error, OutOfRange("1000.0", "DECIMAL(4,1)"));
	EXPECT_EQ(Render(result, 4), std::vector<std::string>({"1.0", "NULL", "NULL", "NULL"}));
	// The failed row's slot holds the storage's minimum; the source keeps its own validity.
	EXPECT_EQ(FlatVector::GetData<int16_t>(result)[1], std::numeric_limits<int16_t>::min());
	EXPECT_FALSE(FlatVector::IsNull(source, 1));
	EXPECT_TRUE(FlatVector::IsNull(source, 2));
}

TEST(DecimalRescale, ConstantAndEmptyInputs) {
	CastFunctionSet set;
	GetCastFunctionInput input;
	auto cast = set.GetCastFunction(LogicalType::DECIMAL(5, 1), LogicalType::DECIMAL(4, 1), input);

	Vector null_source(LogicalType::DECIMAL(5, 1));
	null_source.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(null_source, true);
	Vector result(LogicalType::DECIMAL(4, 1));
	CastParameters parameters;
	EXPECT_TRUE(cast.function(null_source, result, 2048, parameters));
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(result));

	auto source = FromText(LogicalType::DECIMAL(5, 1), {"1000.0"});
	Vector empty_result(LogicalType::DECIMAL(4, 1));
	EXPECT_TRUE(cast.function(source, empty_result, 0, parameters));
}

TEST(DecimalRescale, BindErrorsForDecimalsWithoutWidth) {
	CastFunctionSet set;
	BindCastInput input(set, nullptr, nullptr);
	LogicalType bare(LogicalTypeId::DECIMAL);
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&]() { DefaultCasts::DecimalCastSwitch(input, bare, LogicalType::DECIMAL(4, 1)); }),
	          "Unimplemented internal type for decimal in decimal_decimal cast");
	EXPECT_EQ(
	    ErrorMessage<InternalException>([&]() { DefaultCasts::DecimalCastSwitch(input, bare, LogicalType::VARCHAR); }),
	    "Unimplemented internal decimal type");
	for (auto &target :
	     {LogicalType(LogicalType::TIMESTAMP), LogicalType(LogicalType::BLOB), LogicalType(LogicalTypeId::CHAR)}) {
		EXPECT_EQ(DefaultCasts::DecimalCastSwitch(input, LogicalType::DECIMAL(9, 2), target).function,
		          DefaultCasts::TryVectorNullCast);
	}
}

//===--------------------------------------------------------------------===//
// DECIMAL to numbers and text
//===--------------------------------------------------------------------===//
TEST(DecimalToNumbers, RoundsAndRangeChecks) {
	RunCases({
	    {LogicalType::DECIMAL(4, 1),
	     {"12.5", "-12.5", "12.4", "-12.4", "0.5", "-0.5"},
	     LogicalType::INTEGER,
	     {"13", "-13", "12", "-12", "1", "-1"},
	     ""},
	    {LogicalType::DECIMAL(4, 1),
	     {"127.4", "-128.4", "127.5"},
	     LogicalType::TINYINT,
	     {"127", "-128", "NULL"},
	     "Failed to cast decimal value 128 to type INT8"},
	    {LogicalType::DECIMAL(3, 1),
	     {"-0.4", "-0.5"},
	     LogicalType::UTINYINT,
	     {"0", "NULL"},
	     "Failed to cast decimal value -1 to type UINT8"},
	    {LogicalType::DECIMAL(38, 0),
	     {"100000000000000000000", "7"},
	     LogicalType::BIGINT,
	     {"NULL", "7"},
	     "Failed to cast decimal value 100000000000000000000 to type INT64"},
	    {LogicalType::DECIMAL(38, 0),
	     {"-1"},
	     LogicalType::UHUGEINT,
	     {"NULL"},
	     "Failed to cast decimal value -1 to type UINT128"},
	    {LogicalType::DECIMAL(38, 2), {"2.50", "-2.50", "2.49"}, LogicalType::HUGEINT, {"3", "-3", "2"}, ""},
	    {LogicalType::DECIMAL(4, 2), {"0.01", "-0.01", "0.00"}, LogicalType::BOOLEAN, {"true", "true", "false"}, ""},
	    {LogicalType::DECIMAL(4, 2), {"-0.05", "12.5"}, LogicalType::DOUBLE, {"-0.05", "12.5"}, ""},
	    {LogicalType::DECIMAL(18, 3), {"123456789012345.678"}, LogicalType::DOUBLE, {"123456789012345.67"}, ""},
	    {LogicalType::DECIMAL(9, 2), {"167772.17"}, LogicalType::FLOAT, {"167772.17"}, ""},
	});
}

TEST(DecimalToNumbers, SplitsLargeValuesForFloatingPoint) {
	// 167772.17 is stored as 16777217, above 2^24: the parts are converted apart.
	auto source = FromText(LogicalType::DECIMAL(9, 2), {"167772.17"});
	Vector result(LogicalType::FLOAT);
	VectorOperations::DefaultCast(source, result, 1);
	EXPECT_EQ(FlatVector::GetData<float>(result)[0], 0.17f + 167772.0f);
}

TEST(DecimalToText, WritesEveryStorage) {
	RunCases({
	    {LogicalType::DECIMAL(4, 2), {"0", "-0.05", "1.5"}, LogicalType::VARCHAR, {"0.00", "-0.05", "1.50"}, ""},
	    {LogicalType::DECIMAL(2, 2), {"0.05", "-0.05"}, LogicalType::VARCHAR, {".05", "-.05"}, ""},
	    {LogicalType::DECIMAL(5, 0), {"-12"}, LogicalType::VARCHAR, {"-12"}, ""},
	    {LogicalType::DECIMAL(18, 6), {"-123456789012.345678"}, LogicalType::VARCHAR, {"-123456789012.345678"}, ""},
	    {LogicalType::DECIMAL(38, 10),
	     {"-9999999999999999999999999999.9999999999"},
	     LogicalType::VARCHAR,
	     {"-9999999999999999999999999999.9999999999"},
	     ""},
	});
}

TEST(DecimalToText, DecimalToStringMatchesTheVectorText) {
	EXPECT_EQ(Decimal::ToString(int16_t(-5), 4, 2), "-0.05");
	EXPECT_EQ(Decimal::ToString(int16_t(5), 2, 2), ".05");
	EXPECT_EQ(Decimal::ToString(int32_t(125), 5, 2), "1.25");
	EXPECT_EQ(Decimal::ToString(int64_t(-7), 18, 0), "-7");
	EXPECT_EQ(Decimal::ToString(hugeint_t(0), 38, 10), "0.0000000000");
	// The smallest value of a 16-bit storage still has a magnitude.
	EXPECT_EQ(Decimal::ToString(std::numeric_limits<int16_t>::min(), 4, 1), "-3276.8");
}

//===--------------------------------------------------------------------===//
// Text and numbers into DECIMAL
//===--------------------------------------------------------------------===//
struct TextCase {
	const char *text;
	uint8_t width;
	uint8_t scale;
	//! The decimal's text, or nullptr when the text must fail.
	const char *expected;
};

TEST(DecimalFromText, ParsesTheDecimalGrammar) {
	std::vector<TextCase> cases = {
	    {"", 4, 1, nullptr},
	    {"   ", 4, 1, nullptr},
	    {" 12.5 ", 4, 1, "12.5"},
	    {"1 2", 4, 1, nullptr},
	    {"-", 4, 1, nullptr},
	    {"+", 4, 1, nullptr},
	    {"- ", 4, 1, "0.0"},
	    {".", 4, 1, nullptr},
	    {"5.", 4, 1, "5.0"},
	    {".5", 4, 1, "0.5"},
	    {"-.5", 4, 1, "-0.5"},
	    {"1_000.000_1", 8, 4, "1000.0001"},
	    {"1__0", 8, 4, nullptr},
	    {"_1", 8, 4, nullptr},
	    {"1_", 8, 4, nullptr},
	    {"1_.5", 8, 4, nullptr},
	    {"1._5", 8, 4, nullptr},
	    {"0x1A", 8, 0, nullptr},
	    {"0B1", 8, 0, nullptr},
	    {"-0x1", 8, 0, nullptr},
	    {"00012.5", 4, 2, "12.50"},
	    {"1,5", 4, 1, nullptr},
	    {"123", 4, 2, nullptr},
	    {"99.994", 4, 2, "99.99"},
	    {"99.995", 4, 2, nullptr},
	    {"1.25", 3, 1, "1.3"},
	    {"-1.25", 3, 1, "-1.3"},
	    {"1.249", 3, 1, "1.2"},
	    {"0.05", 2, 1, "0.1"},
	    {"0.5", 1, 1, ".5"},
	    {"1.5", 1, 1, nullptr},
	    {"1e3", 5, 0, "1000"},
	    {"1.5E+2", 5, 0, "150"},
	    {"5.e2", 5, 0, "500"},
	    {"1e", 5, 0, nullptr},
	    {"e5", 5, 0, nullptr},
	    {"-e5", 5, 0, nullptr},
	    {"1e3.5", 5, 0, nullptr},
	    {"1 e3", 5, 0, nullptr},
	    {"1e40000", 5, 0, nullptr},
	    {"1e3.", 5, 0, "1000"},
	    {"12345e-3", 4, 2, nullptr},
	    {"5e-1", 4, 0, "1"},
	    {"-5e-1", 4, 0, "-1"},
	    {"4e-1", 4, 0, "0"},
	    {"5e-2", 4, 0, "0"},
	    {"0e30000", 4, 0, "0"},
	    {"1.2345e1", 4, 1, "12.3"},
	    {"1.2345e1", 4, 2, "12.34"},
	    {"12.345", 4, 2, "12.35"},
	    {"0.1234e2", 4, 3, nullptr},
	    {"-99999999999999999999999999999999999999", 38, 0, "-99999999999999999999999999999999999999"},
	    {"100000000000000000000000000000000000000", 38, 0, nullptr},
	    {"-9223372036854775808", 19, 0, "-9223372036854775808"},
	    {"123456789.987654321", 18, 9, "123456789.987654321"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::string("'") + test_case.text + "' as DECIMAL(" + std::to_string(test_case.width) + "," +
		             std::to_string(test_case.scale) + ")");
		auto type = LogicalType::DECIMAL(test_case.width, test_case.scale);
		auto source = FromText(LogicalType::VARCHAR, {test_case.text});
		Vector result(type);
		std::string error;
		bool converted = VectorOperations::DefaultTryCast(source, result, 1, &error);
		if (test_case.expected) {
			EXPECT_TRUE(converted) << error;
			EXPECT_EQ(Render(result, 1)[0], test_case.expected);
		} else {
			EXPECT_FALSE(converted);
			EXPECT_EQ(error, std::string("Could not convert string \"") + test_case.text + "\" to DECIMAL(" +
			                     std::to_string(test_case.width) + "," + std::to_string(test_case.scale) + ")");
		}
	}
}

TEST(DecimalFromText, CommaSeparatorForm) {
	std::string error;
	CastParameters parameters(false, &error);
	int16_t value = 0;
	bool converted =
	    TryCastToDecimalCommaSeparated::Operation<string_t, int16_t>(string_t("1,5"), value, parameters, 4, 1);
	EXPECT_TRUE(converted);
	EXPECT_EQ(value, 15);
	converted = TryCastToDecimalCommaSeparated::Operation<string_t, int16_t>(string_t("1.5"), value, parameters, 4, 1);
	EXPECT_FALSE(converted);
	EXPECT_EQ(error, "Could not convert string \"1.5\" to DECIMAL(4,1)");
}

TEST(DecimalFromNumbers, RangeTestsAndMessages) {
	RunCases({
	    {LogicalType::INTEGER,
	     {"9999", "-9999", "10000"},
	     LogicalType::DECIMAL(4, 0),
	     {"9999", "-9999", "NULL"},
	     "Could not cast value 10000 to DECIMAL(4,0)"},
	    {LogicalType::INTEGER,
	     {"0", "1"},
	     LogicalType::DECIMAL(3, 3),
	     {".000", "NULL"},
	     "Could not cast value 1 to DECIMAL(3,3)"},
	    {LogicalType::HUGEINT,
	     {"999", "1000"},
	     LogicalType::DECIMAL(5, 2),
	     {"999.00", "NULL"},
	     "Could not cast value 1000 to DECIMAL(5,2)"},
	    {LogicalType::HUGEINT,
	     {"10000000000000000000000000000"},
	     LogicalType::DECIMAL(38, 10),
	     {"NULL"},
	     "Could not cast value 10000000000000000000000000000 to DECIMAL(38,10)"},
	    {LogicalType::UBIGINT, {"18446744073709551615"}, LogicalType::DECIMAL(20, 0), {"18446744073709551615"}, ""},
	    {LogicalType::UBIGINT,
	     {"18446744073709551615"},
	     LogicalType::DECIMAL(19, 0),
	     {"NULL"},
	     "Could not cast value 18446744073709551615 to DECIMAL(19,0)"},
	    {LogicalType::UHUGEINT,
	     {"12", "1000"},
	     LogicalType::DECIMAL(5, 2),
	     {"12.00", "NULL"},
	     "Could not cast value 1000 to DECIMAL(5,2)"},
	    {LogicalType::DOUBLE,
	     {"999.4", "999.5"},
	     LogicalType::DECIMAL(3, 0),
	     {"999", "NULL"},
	     "Could not cast value 999.500000 to DECIMAL(3,0)"},
	    {LogicalType::DOUBLE, {"1.005", "1.5"}, LogicalType::DECIMAL(18, 10), {"1.0050000000", "1.5000000000"}, ""},
	    {LogicalType::FLOAT, {"1.5"}, LogicalType::DECIMAL(18, 10), {"1.5000000512"}, ""},
	    {LogicalType::DOUBLE,
	     {"nan"},
	     LogicalType::DECIMAL(9, 2),
	     {"NULL"},
	     "Could not cast value nan to DECIMAL(9,2)"},
	});
}

} // namespace
} // namespace vellum
