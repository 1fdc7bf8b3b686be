#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

// The format-text grammar: specifiers, literals and the errors of bad texts.

namespace vellum {
namespace {

using S = StrTimeSpecifier;

std::string Names(const vector<StrTimeSpecifier> &specifiers) {
	std::string result;
	for (auto specifier : specifiers) {
		result += std::string(result.empty() ? "" : " ") + EnumUtil::ToChars(specifier);
	}
	return result;
}

std::string Literals(const vector<std::string> &literals) {
	std::string result;
	for (auto &literal : literals) {
		result += "[" + literal + "]";
	}
	return result;
}

TEST(StrTimeFormat, TextsParseIntoSpecifiersAndLiterals) {
	struct Case {
		const char *text;
		std::string specifiers;
		std::string literals;
	};
	const Case cases[] = {
	    {"%Y-%m-%d", "YEAR_DECIMAL MONTH_DECIMAL_PADDED DAY_OF_MONTH_PADDED", "[][-][-][]"},
	    {"100%%", "", "[100%]"},
	    {"%%Y", "", "[%Y]"},
	    {"a%%%Y%%b", "YEAR_DECIMAL", "[a%][%b]"},
	    {"%c", "YEAR_DECIMAL MONTH_DECIMAL_PADDED DAY_OF_MONTH_PADDED HOUR_24_PADDED MINUTE_PADDED SECOND_PADDED",
	     "[][-][-][ ][:][:][]"},
	    {"at %T!", "HOUR_24_PADDED MINUTE_PADDED SECOND_PADDED", "[at ][:][:][!]"},
	    {"%x|%X", "YEAR_DECIMAL MONTH_DECIMAL_PADDED DAY_OF_MONTH_PADDED HOUR_24_PADDED MINUTE_PADDED SECOND_PADDED",
	     "[][-][-][|][:][:][]"},
	    {"%-d/%-m", "DAY_OF_MONTH MONTH_DECIMAL", "[][/][]"},
	    {"%-y%-H%-I%-M%-S%-j",
	     "YEAR_WITHOUT_CENTURY HOUR_24_DECIMAL HOUR_12_DECIMAL MINUTE_DECIMAL SECOND_DECIMAL "
	     "DAY_OF_YEAR_DECIMAL",
	     "[][][][][][][]"},
	    {"%h %b", "ABBREVIATED_MONTH_NAME ABBREVIATED_MONTH_NAME", "[][ ][]"},
	    {"%a%A%w%B%y%I%p%f%g%z%Z%j%U%W%n%G%u%V",
	     "ABBREVIATED_WEEKDAY_NAME FULL_WEEKDAY_NAME WEEKDAY_DECIMAL FULL_MONTH_NAME YEAR_WITHOUT_CENTURY_PADDED "
	     "HOUR_12_PADDED AM_PM MICROSECOND_PADDED MILLISECOND_PADDED UTC_OFFSET TZ_NAME DAY_OF_YEAR_PADDED "
	     "WEEK_NUMBER_PADDED_SUN_FIRST WEEK_NUMBER_PADDED_MON_FIRST NANOSECOND_PADDED YEAR_ISO WEEKDAY_ISO "
	     "WEEK_NUMBER_ISO",
	     "[][][][][][][][][][][][][][][][][][][]"},
	    {"no specifiers at all", "", "[no specifiers at all]"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		StrpTimeFormat format;
		EXPECT_EQ(StrTimeFormat::ParseFormatSpecifier(entry.text, format), "");
		EXPECT_EQ(Names(format.specifiers), entry.specifiers);
		EXPECT_EQ(Literals(format.literals), entry.literals);
		EXPECT_EQ(format.literals.size(), format.specifiers.size() + 1);
		EXPECT_EQ(format.numeric_width.size(), format.specifiers.size());
		EXPECT_EQ(format.format_specifier, entry.text);
	}
}

TEST(StrTimeFormat, BadTextsReturnTheirError) {
	struct Case {
		const char *text;
		const char *error;
	};
	const Case cases[] = {
	    {"", "Empty format string"},
	    {"abc%", "Trailing format character %"},
	    {"%Q", "Unrecognized format for strftime/strptime: %Q"},
	    {"%Y %E", "Unrecognized format for strftime/strptime: %E"},
	    {"%-", "Unrecognized format for strftime/strptime: %-"},
	    {"%-e", "Unrecognized format for strftime/strptime: %-e"},
	    {"%-Y", "Unrecognized format for strftime/strptime: %-Y"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		StrfTimeFormat format;
		EXPECT_EQ(StrTimeFormat::ParseFormatSpecifier(entry.text, format), entry.error);
	}
	// what was parsed before the error stays
	StrpTimeFormat partial;
	EXPECT_NE(StrTimeFormat::ParseFormatSpecifier("%Y-%Q", partial), "");
	EXPECT_EQ(Names(partial.specifiers), "YEAR_DECIMAL");
}

TEST(StrTimeFormat, EachSideRecordsWhatItNeeds) {
	StrfTimeFormat formatting;
	ASSERT_EQ(StrTimeFormat::ParseFormatSpecifier("%Y-%m-%d", formatting), "");
	EXPECT_EQ(formatting.constant_size, 6u);
	EXPECT_EQ(Names(formatting.var_length_specifiers), "YEAR_DECIMAL");
	EXPECT_EQ(formatting.is_date_specifier, (vector<bool>{false, false, false}));
	EXPECT_TRUE(formatting.numeric_width.empty());

	StrfTimeFormat dated;
	ASSERT_EQ(StrTimeFormat::ParseFormatSpecifier("%a %j %G-%V-%u %A %n", dated), "");
	EXPECT_EQ(dated.is_date_specifier, (vector<bool>{true, true, true, true, true, true, false}));
	// six literal characters and the widths of %a, %j, %G, %V, %u and %n
	EXPECT_EQ(dated.constant_size, 6u + 3 + 3 + 4 + 2 + 1 + 9);
	EXPECT_EQ(Names(dated.var_length_specifiers), "FULL_WEEKDAY_NAME");

	StrpTimeFormat parsing;
	ASSERT_EQ(StrTimeFormat::ParseFormatSpecifier("%Y%m%d %p %f %-j %z", parsing), "");
	EXPECT_EQ(parsing.numeric_width, (vector<int32_t>{4, 2, 2, -1, 6, 3, -1}));
	EXPECT_EQ(parsing.constant_size, 4u);

	EXPECT_EQ(StrpTimeFormat::NumericSpecifierWidth(S::LOCALE_APPROPRIATE_DATE), -1);
	EXPECT_EQ(StrpTimeFormat::NumericSpecifierWidth(static_cast<S>(200)), -1);
	EXPECT_FALSE(StrfTimeFormat::IsDateSpecifier(static_cast<S>(200)));
}

TEST(StrTimeFormat, SpecifierNames) {
	EXPECT_STREQ(EnumUtil::ToChars(S::WEEK_NUMBER_ISO), "WEEK_NUMBER_ISO");
	EXPECT_EQ(EnumUtil::FromString<S>("year_decimal"), S::YEAR_DECIMAL);
	EXPECT_EQ(EnumUtil::FromString<S>("LOCALE_APPROPRIATE_TIME"), S::LOCALE_APPROPRIATE_TIME);
	auto error = CaptureExpectedError([] { EnumUtil::FromString<S>("NOT_A_SPECIFIER"); });
	EXPECT_EQ(error.Type(), ExceptionType::NOT_IMPLEMENTED);
}

TEST(StrTimeFormat, EmptyUntilATextIsSet) {
	EXPECT_TRUE(StrpTimeFormat().Empty());
	EXPECT_TRUE(StrpTimeFormat("").Empty());
	StrpTimeFormat format("%d/%m/%Y");
	EXPECT_FALSE(format.Empty());
	EXPECT_EQ(Names(format.specifiers), "DAY_OF_MONTH_PADDED MONTH_DECIMAL_PADDED YEAR_DECIMAL");
	// the constructor keeps what parses and ignores the error
	StrpTimeFormat broken("%Y %Q");
	EXPECT_EQ(Names(broken.specifiers), "YEAR_DECIMAL");
}

TEST(StrTimeFormat, StrpTimeFormatSerializesAsItsText) {
	for (auto text : {"%Y-%m-%d %H:%M:%S.%f %z", "%c", ""}) {
		SCOPED_TRACE(text);
		StrpTimeFormat written(text);
		MemoryStream stream;
		BinarySerializer serializer(stream);
		serializer.OnObjectBegin();
		written.Serialize(serializer);
		serializer.OnObjectEnd();
		stream.Rewind();
		BinaryDeserializer deserializer(stream);
		deserializer.OnObjectBegin();
		auto read = StrpTimeFormat::Deserialize(deserializer);
		deserializer.OnObjectEnd();
		EXPECT_EQ(read.format_specifier, written.format_specifier);
		EXPECT_EQ(read.specifiers, written.specifiers);
		EXPECT_EQ(read.literals, written.literals);
		EXPECT_EQ(read.numeric_width, written.numeric_width);
		EXPECT_EQ(read.constant_size, written.constant_size);
	}
}

} // namespace
} // namespace vellum
