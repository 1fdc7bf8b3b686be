#include "vellum/common/box_renderer.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

BoxRendererConfig Separators(char decimal_separator, char thousand_separator) {
	BoxRendererConfig config;
	config.decimal_separator = decimal_separator;
	config.thousand_separator = thousand_separator;
	return config;
}

} // namespace

TEST(BoxRendererValueText, FormatNumberInsertsConfiguredSeparators) {
	struct Case {
		char decimal_separator;
		char thousand_separator;
		const char *input;
		const char *expected;
	};
	const Case cases[] = {
	    {'\0', '\0', "1234567.891", "1234567.891"},
	    {'\0', ',', "1234567", "1,234,567"},
	    {'\0', ',', "123", "123"},
	    {'\0', ',', "1234", "1,234"},
	    {'\0', ',', "123456", "123,456"},
	    {'\0', ',', "", ""},
	    {',', '.', "1234567.891", "1.234.567,891"},
	    // A sign in front stops grouping.
	    {'\0', ',', "-1234567", "-1234567"},
	    {',', '\0', "1234.5", "1234,5"},
	    // Fraction digits are never grouped.
	    {'\0', ',', "1234.56789", "1,234.56789"},
	    {'\0', ',', "inf", "inf"},
	    {',', '.', "-1234.5", "-1234,5"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.input);
		BoxRenderer renderer(Separators(test_case.decimal_separator, test_case.thousand_separator));
		EXPECT_EQ(renderer.FormatNumber(test_case.input), test_case.expected);
	}
}

TEST(BoxRendererValueText, LargeNumbersAreSummarizedInWords) {
	struct Case {
		const char *input;
		const char *expected;
	};
	const Case cases[] = {
	    {"994999", ""},
	    {"995000", "1.00 million"},
	    {"999999", "1.00 million"},
	    {"1234567", "1.23 million"},
	    {"1235000", "1.24 million"},
	    {"-2147483648", "-2.15 billion"},
	    {"1500000.75", "1.50 million"},
	    {"994999999", "995.00 million"},
	    {"995000000", "1.00 billion"},
	    {"2500000000000", "2.50 trillion"},
	    {"1000000000000000", "1.00 quadrillion"},
	    {"9223372036854775807", "9.22 quintillion"},
	    {"9999999999999999999", "10.00 quintillion"},
	    // Too short, not a number, or more than 19 integer digits.
	    {"12345", ""},
	    {"12345e78", ""},
	    {"abcdefgh", ""},
	    {"10000000000000000000", ""},
	    {"-1234", ""},
	    {"1234567.8e3", "1.23 million"},
	};
	BoxRenderer renderer(BoxRendererConfig{});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.input);
		EXPECT_EQ(renderer.TryFormatLargeNumber(test_case.input), test_case.expected);
	}
}

TEST(BoxRendererValueText, SummaryUsesTheDecimalSeparatorButNoThousandSeparator) {
	BoxRenderer renderer(Separators(',', '.'));
	EXPECT_EQ(renderer.TryFormatLargeNumber("1234567"), "1,23 million");
	EXPECT_EQ(renderer.TryFormatLargeNumber("1234567890123"), "1,23 trillion");
}

TEST(BoxRendererValueText, AllModeSummarizesLargeNumbersOnly) {
	auto config = Separators('\0', ',');
	config.large_number_rendering = LargeNumberRendering::ALL;
	BoxRenderer renderer(config);
	EXPECT_EQ(renderer.FormatNumber("1234567"), "1.23 million");
	EXPECT_EQ(renderer.FormatNumber("12345"), "12,345");
	// Numbers reach FormatNumber through the typed conversion; other texts do not.
	EXPECT_EQ(renderer.ConvertRenderValue("1234567", LogicalType::BIGINT), "1.23 million");
	EXPECT_EQ(renderer.ConvertRenderValue("1234567", LogicalType::VARCHAR), "1234567");

	// FOOTER and DEFAULT leave the values alone.
	for (auto mode : {LargeNumberRendering::FOOTER, LargeNumberRendering::DEFAULT, LargeNumberRendering::NONE}) {
		config.large_number_rendering = mode;
		BoxRenderer other(config);
		EXPECT_EQ(other.FormatNumber("1234567"), "1,234,567");
	}
}

TEST(BoxRendererValueText, ControlCharactersAreEscaped) {
	struct Case {
		std::string input;
		const char *expected;
	};
	const Case cases[] = {
	    {"plain", "plain"},
	    {"a\tb", "a\\tb"},
	    {"line\nbreak", "line\\nbreak"},
	    {"\a\b\v\f\r", "\\a\\b\\v\\f\\r"},
	    {"\x1b[1m", "\\e[1m"},
	    {"\x01", "\\1"},
	    {std::string("\0", 1), "\\0"},
	    {"\x1f", "\\31"},
	    {"\x7f", "\x7f"},
	    {"é", "é"},
	    {"日本", "日本"},
	};
	BoxRenderer renderer(BoxRendererConfig{});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.expected);
		EXPECT_EQ(renderer.ConvertRenderValue(test_case.input), test_case.expected);
		EXPECT_EQ(renderer.ConvertRenderValue(test_case.input, LogicalType::VARCHAR), test_case.expected);
	}
}

TEST(BoxRendererValueText, NumbersAreFormattedNotEscaped) {
	BoxRenderer renderer(Separators('\0', ','));
	EXPECT_EQ(renderer.ConvertRenderValue("1234", LogicalType::INTEGER), "1,234");
	EXPECT_EQ(renderer.ConvertRenderValue("1234", LogicalType::DATE), "1234");
	EXPECT_EQ(renderer.ConvertRenderValue("1234.5", LogicalType::DECIMAL(10, 1)), "1,234.5");
	EXPECT_EQ(renderer.ConvertRenderValue("1234.5", LogicalType::DOUBLE), "1,234.5");
}

TEST(BoxRendererValueText, TypeNamesAndAlignment) {
	struct Case {
		LogicalType type;
		const char *name;
		ValueRenderAlignment alignment;
	};
	const Case cases[] = {
	    {LogicalType::TINYINT, "int8", ValueRenderAlignment::RIGHT},
	    {LogicalType::SMALLINT, "int16", ValueRenderAlignment::RIGHT},
	    {LogicalType::INTEGER, "int32", ValueRenderAlignment::RIGHT},
	    {LogicalType::BIGINT, "int64", ValueRenderAlignment::RIGHT},
	    {LogicalType::HUGEINT, "int128", ValueRenderAlignment::RIGHT},
	    {LogicalType::UTINYINT, "uint8", ValueRenderAlignment::RIGHT},
	    {LogicalType::USMALLINT, "uint16", ValueRenderAlignment::RIGHT},
	    {LogicalType::UINTEGER, "uint32", ValueRenderAlignment::RIGHT},
	    {LogicalType::UBIGINT, "uint64", ValueRenderAlignment::RIGHT},
	    {LogicalType::UHUGEINT, "uint128", ValueRenderAlignment::RIGHT},
	    {LogicalType::DOUBLE, "double", ValueRenderAlignment::RIGHT},
	    {LogicalType::FLOAT, "float", ValueRenderAlignment::RIGHT},
	    {LogicalType::DECIMAL(18, 3), "decimal(18,3)", ValueRenderAlignment::RIGHT},
	    {LogicalType::VARCHAR, "varchar", ValueRenderAlignment::LEFT},
	    {LogicalType::BOOLEAN, "boolean", ValueRenderAlignment::LEFT},
	    {LogicalType::DATE, "date", ValueRenderAlignment::LEFT},
	    {LogicalType::TIMESTAMP, "timestamp", ValueRenderAlignment::LEFT},
	    {LogicalType::LIST(LogicalType::INTEGER), "int32[]", ValueRenderAlignment::LEFT},
	    {LogicalType::LIST(LogicalType::LIST(LogicalType::INTEGER)), "int32[][]", ValueRenderAlignment::LEFT},
	    {LogicalType::LIST(LogicalType::VARCHAR), "varchar[]", ValueRenderAlignment::LEFT},
	};
	BoxRenderer renderer(BoxRendererConfig{});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		EXPECT_EQ(renderer.RenderType(test_case.type), test_case.name);
		EXPECT_EQ(renderer.TypeAlignment(test_case.type), test_case.alignment);
	}
}

TEST(BoxRendererValueText, AliasedTypesShowTheirAlias) {
	LogicalType type(LogicalTypeId::INTEGER);
	type.SetAlias("My_Int");
	BoxRenderer renderer(BoxRendererConfig{});
	EXPECT_EQ(renderer.RenderType(type), "my_int");
	// The alias changes the name, not the alignment of a number.
	EXPECT_EQ(renderer.TypeAlignment(type), ValueRenderAlignment::RIGHT);
}

TEST(BoxRendererConfigDefaults, DefaultsAndRenderModeNames) {
	BoxRendererConfig config;
	EXPECT_EQ(config.max_width, 0u);
	EXPECT_EQ(config.max_rows, 20u);
	EXPECT_EQ(config.limit, 0u);
	EXPECT_EQ(config.max_col_width, 20u);
	EXPECT_EQ(config.null_value, "NULL");
	EXPECT_EQ(config.decimal_separator, '\0');
	EXPECT_EQ(config.thousand_separator, '\0');
	EXPECT_EQ(config.render_mode, RenderMode::ROWS);
	EXPECT_EQ(config.large_number_rendering, LargeNumberRendering::NONE);
	EXPECT_STREQ(config.ellipsis, "…");
	EXPECT_EQ(config.ellipsis_width, 1u);

	EXPECT_STREQ(EnumUtil::ToChars(RenderMode::ROWS), "ROWS");
	EXPECT_STREQ(EnumUtil::ToChars(RenderMode::COLUMNS), "COLUMNS");
	EXPECT_EQ(EnumUtil::FromString<RenderMode>("columns"), RenderMode::COLUMNS);
	try {
		EnumUtil::FromString<RenderMode>("diagonal");
		FAIL() << "expected an exception";
	} catch (std::exception &ex) {
		EXPECT_EQ(ErrorData(ex).Type(), ExceptionType::NOT_IMPLEMENTED);
	}
}

} // namespace vellum
