#include "vellum/common/exception.hpp"
#include "vellum/common/printf_formatter.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vellum {

namespace {

std::string FormatError(const std::string &format, const std::vector<ExceptionFormatValue> &values) {
	return ErrorTextOf([&]() { PrintfFormat(format, values); });
}

std::string InvalidInputText(const std::string &message) {
	return "{\"exception_type\":\"Invalid Input\",\"exception_message\":\"" + message + "\"}";
}

} // namespace

TEST(ExceptionFormatValue, ArgumentsBecomeTheirKinds) {
	auto integer = ExceptionFormatValue::CreateFormatValue<int32_t>(-5);
	EXPECT_EQ(integer.type, ExceptionFormatValueType::FORMAT_VALUE_TYPE_INTEGER);
	EXPECT_TRUE(integer.int_val == -5);
	auto unsigned_max = ExceptionFormatValue::CreateFormatValue<uint64_t>(UINT64_MAX);
	EXPECT_TRUE(unsigned_max.int_val > 0);
	auto character = ExceptionFormatValue::CreateFormatValue<char>('A');
	EXPECT_TRUE(character.int_val == 65);
	auto boolean = ExceptionFormatValue::CreateFormatValue<bool>(true);
	EXPECT_TRUE(boolean.int_val == 1);
	enum class Color : uint8_t { RED = 3 };
	EXPECT_TRUE(ExceptionFormatValue::CreateFormatValue(Color::RED).int_val == 3);
	EXPECT_EQ(ExceptionFormatValue::CreateFormatValue<float>(1.5f).type,
	          ExceptionFormatValueType::FORMAT_VALUE_TYPE_DOUBLE);
	EXPECT_EQ(ExceptionFormatValue::CreateFormatValue<const char *>("x").str_val, "x");
	EXPECT_EQ(ExceptionFormatValue::CreateFormatValue(std::string("y")).type,
	          ExceptionFormatValueType::FORMAT_VALUE_TYPE_STRING);
}

TEST(ExceptionFormatValue, SQLStringsAndIdentifiers) {
	EXPECT_EQ(StringUtil::Format("%s", SQLString("it's")), "'it''s'");
	EXPECT_EQ(StringUtil::Format("%s", SQLIdentifier("my table")), "\"my table\"");
	EXPECT_EQ(StringUtil::Format("%s", SQLIdentifier("my_table_1")), "my_table_1");
	EXPECT_EQ(StringUtil::Format("%s", SQLIdentifier("MyTable")), "MyTable");
	EXPECT_EQ(StringUtil::Format("%s", SQLIdentifier("select")), "\"select\"");
	EXPECT_EQ(StringUtil::Format("%s", SQLIdentifier("a\"b")), "\"a\"\"b\"");
}

TEST(MessageFormat, FillsTemplates) {
	struct Row {
		std::string result;
		std::string expected;
	};
	const Row rows[] = {
	    {StringUtil::Format("Column index %d is out of range, table only has %d columns", 5, 3),
	     "Column index 5 is out of range, table only has 3 columns"},
	    {StringUtil::Format("%s", std::string("text"), 42), "text"},
	    {StringUtil::Format("%d", UINT64_MAX), "18446744073709551615"},
	    {StringUtil::Format("%lld", UINT64_MAX), "-1"},
	    {StringUtil::Format("%llu", UINT64_MAX), "18446744073709551615"},
	    {StringUtil::Format("%u", int64_t(-1)), "340282366920938463463374607431768211455"},
	    {StringUtil::Format("%hhd", 300), "44"},
	    {StringUtil::Format("%hhu", -1), "255"},
	    {StringUtil::Format("%hd", 70000), "4464"},
	    {StringUtil::Format("%zu|%ld|%i", idx_t(7), int64_t(-7), 0), "7|-7|0"},
	    {StringUtil::Format("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
	    {StringUtil::Format("%+d|% d|%+d", 5, 5, -5), "+5| 5|-5"},
	    {StringUtil::Format("%x|%X|%#x|%o|%#o|%b|%#b", 255, 255, 255, 8, 8, 5, 5), "ff|FF|0xff|10|010|101|0b101"},
	    {StringUtil::Format("%#06x", 255), "0x00ff"},
	    {StringUtil::Format("%.3d|%.0d|", 7, 0), "007||"},
	    {StringUtil::Format("%c%c", 'o', 'k'), "ok"},
	    {StringUtil::Format("%*d|%-*d|%*d", 4, 1, 3, 2, -3, 3), "   1|2  |3  "},
	    {StringUtil::Format("%'d|%,d|%_d", 1234567, 1234567, -1000), "1'234'567|1,234,567|-1_000"},
	    {StringUtil::Format("%f|%.2f|%e|%g", 1.5, 2.345, 1000.0, 0.0001), "1.500000|2.35|1.000000e+03|0.0001"},
	    {StringUtil::Format("%8.3f|%-8.1f|", 3.14159, 2.0), "   3.142|2.0     |"},
	    {StringUtil::Format("%f", 1e20), "100000000000000000000.000000"},
	    {StringUtil::Format("[%5s][%-5s][%.2s]", "ab", "ab", "abcdef"), "[   ab][ab   ][ab]"},
	    {StringUtil::Format("%.2s|%4s", "éàü", "é"), "éà|   é"},
	    {StringUtil::Format("%2$s %1$s", "world", "hello"), "hello world"},
	    {StringUtil::Format("%%%s%%", "abc"), "%abc%"},
	    {StringUtil::Format("no conversions"), "no conversions"},
	    {StringUtil::Format("%s", std::string("a\0b", 3)), std::string("a\0b", 3)},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.expected);
		EXPECT_EQ(row.result, row.expected);
	}
}

TEST(MessageFormat, FormatterErrors) {
	std::vector<ExceptionFormatValue> one_text{ExceptionFormatValue(std::string("a"))};
	std::vector<ExceptionFormatValue> one_int{ExceptionFormatValue(int64_t(1))};
	std::vector<ExceptionFormatValue> one_double{ExceptionFormatValue(1.5)};
	std::vector<ExceptionFormatValue> none;
	struct Row {
		std::string format;
		std::vector<ExceptionFormatValue> values;
		std::string message;
	};
	const Row rows[] = {
	    {"%s and %s", one_text, "Argument index \\\"1\\\" out of range"},
	    {"%d", none, "Argument index \\\"0\\\" out of range"},
	    {"%0$d", one_int, "argument index out of range"},
	    {"50%", none, "invalid format string"},
	    {"%5", one_int, "invalid format string"},
	    {"%99999999999d", one_int, "number is too big"},
	    {"%.3000000000f", one_double, "number is too big"},
	    {"%*d", one_text, "width is not integer"},
	    {"%.*f", one_double, "precision is not integer"},
	    {"%1$s %s", one_text, "cannot switch from manual to automatic argument indexing"},
	    {"%s %1$s", one_text, "cannot switch from automatic to manual argument indexing"},
	    {"%s", one_int, "Invalid type specifier \\\"s\\\" for formatting a value of type int"},
	    {"%d", one_text, "Invalid type specifier \\\"d\\\" for formatting a value of type string"},
	    {"%d", one_double, "Invalid type specifier \\\"d\\\" for formatting a value of type float"},
	    {"%y", one_int, "Invalid type specifier \\\"y\\\" for formatting a value of type int"},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.format);
		EXPECT_EQ(FormatError(row.format, row.values), InvalidInputText(row.message));
	}
}

TEST(MessageFormat, MismatchesBecomeInternalErrorsNamingTheTemplate) {
	auto text = ErrorTextOf([]() { throw BinderException("table %s and %s", "t"); });
	EXPECT_EQ(text.rfind("{\"exception_type\":\"INTERNAL\",\"exception_message\":\"Primary exception: table %s and "
	                     "%s\\nSecondary exception in ExceptionFormatValue: {\\\"exception_type\\\":\\\"Invalid "
	                     "Input\\\",\\\"exception_message\\\":\\\"Argument index \\\\\\\"1\\\\\\\" out of range\\\"}\"",
	                     0),
	          0u)
	    << text;
	EXPECT_NE(ErrorTextOf([]() { StringUtil::Format("%d", "text"); }).find("Invalid type specifier"),
	          std::string::npos);
	EXPECT_NE(ErrorTextOf([]() { StringUtil::Format("%s", 42); }).find("Primary exception: %s"), std::string::npos);
}

TEST(MessageFormat, WideIntegersAreTexts) {
	// 2^100 has 31 decimal digits
	hugeint_t two_to_the_100(int64_t(1) << 36, 0);
	EXPECT_EQ(StringUtil::Format("%s", two_to_the_100), "1267650600228229401496703205376");
	EXPECT_EQ(StringUtil::Format("%s", hugeint_t(-5)), "-5");
	EXPECT_EQ(StringUtil::Format("%s", uhugeint_t(UINT64_MAX, UINT64_MAX)), "340282366920938463463374607431768211455");
	EXPECT_NE(
	    ErrorTextOf([&]() { StringUtil::Format("%d", two_to_the_100); }).find("for formatting a value of type string"),
	    std::string::npos);
}

TEST(MessageFormat, NullCStringIsALogicError) {
	const char *null_text = nullptr;
	EXPECT_THROW(StringUtil::Format("%s", null_text), std::logic_error);
}

} // namespace vellum
