#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/date_part_specifier.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace vellum {

namespace {

struct NameCase {
	const char *name;
	DatePartSpecifier specifier;
};

// Every accepted name, written in lower case.
const NameCase ACCEPTED_NAMES[] = {
    {"year", DatePartSpecifier::YEAR},
    {"yr", DatePartSpecifier::YEAR},
    {"y", DatePartSpecifier::YEAR},
    {"years", DatePartSpecifier::YEAR},
    {"yrs", DatePartSpecifier::YEAR},
    {"month", DatePartSpecifier::MONTH},
    {"mon", DatePartSpecifier::MONTH},
    {"months", DatePartSpecifier::MONTH},
    {"mons", DatePartSpecifier::MONTH},
    {"day", DatePartSpecifier::DAY},
    {"days", DatePartSpecifier::DAY},
    {"d", DatePartSpecifier::DAY},
    {"dayofmonth", DatePartSpecifier::DAY},
    {"decade", DatePartSpecifier::DECADE},
    {"dec", DatePartSpecifier::DECADE},
    {"decades", DatePartSpecifier::DECADE},
    {"decs", DatePartSpecifier::DECADE},
    {"century", DatePartSpecifier::CENTURY},
    {"cent", DatePartSpecifier::CENTURY},
    {"centuries", DatePartSpecifier::CENTURY},
    {"c", DatePartSpecifier::CENTURY},
    {"millennium", DatePartSpecifier::MILLENNIUM},
    {"mil", DatePartSpecifier::MILLENNIUM},
    {"millenniums", DatePartSpecifier::MILLENNIUM},
    {"millennia", DatePartSpecifier::MILLENNIUM},
    {"mils", DatePartSpecifier::MILLENNIUM},
    {"millenium", DatePartSpecifier::MILLENNIUM},
    {"microseconds", DatePartSpecifier::MICROSECONDS},
    {"microsecond", DatePartSpecifier::MICROSECONDS},
    {"us", DatePartSpecifier::MICROSECONDS},
    {"usec", DatePartSpecifier::MICROSECONDS},
    {"usecs", DatePartSpecifier::MICROSECONDS},
    {"usecond", DatePartSpecifier::MICROSECONDS},
    {"useconds", DatePartSpecifier::MICROSECONDS},
    {"milliseconds", DatePartSpecifier::MILLISECONDS},
    {"millisecond", DatePartSpecifier::MILLISECONDS},
    {"ms", DatePartSpecifier::MILLISECONDS},
    {"msec", DatePartSpecifier::MILLISECONDS},
    {"msecs", DatePartSpecifier::MILLISECONDS},
    {"msecond", DatePartSpecifier::MILLISECONDS},
    {"mseconds", DatePartSpecifier::MILLISECONDS},
    {"second", DatePartSpecifier::SECOND},
    {"sec", DatePartSpecifier::SECOND},
    {"seconds", DatePartSpecifier::SECOND},
    {"secs", DatePartSpecifier::SECOND},
    {"s", DatePartSpecifier::SECOND},
    {"minute", DatePartSpecifier::MINUTE},
    {"min", DatePartSpecifier::MINUTE},
    {"minutes", DatePartSpecifier::MINUTE},
    {"mins", DatePartSpecifier::MINUTE},
    {"m", DatePartSpecifier::MINUTE},
    {"hour", DatePartSpecifier::HOUR},
    {"hr", DatePartSpecifier::HOUR},
    {"hours", DatePartSpecifier::HOUR},
    {"hrs", DatePartSpecifier::HOUR},
    {"h", DatePartSpecifier::HOUR},
    {"epoch", DatePartSpecifier::EPOCH},
    {"dow", DatePartSpecifier::DOW},
    {"dayofweek", DatePartSpecifier::DOW},
    {"weekday", DatePartSpecifier::DOW},
    {"isodow", DatePartSpecifier::ISODOW},
    {"week", DatePartSpecifier::WEEK},
    {"weeks", DatePartSpecifier::WEEK},
    {"w", DatePartSpecifier::WEEK},
    {"weekofyear", DatePartSpecifier::WEEK},
    {"doy", DatePartSpecifier::DOY},
    {"dayofyear", DatePartSpecifier::DOY},
    {"quarter", DatePartSpecifier::QUARTER},
    {"quarters", DatePartSpecifier::QUARTER},
    {"yearweek", DatePartSpecifier::YEARWEEK},
    {"isoyear", DatePartSpecifier::ISOYEAR},
    {"era", DatePartSpecifier::ERA},
    {"timezone", DatePartSpecifier::TIMEZONE},
    {"timezone_hour", DatePartSpecifier::TIMEZONE_HOUR},
    {"timezone_minute", DatePartSpecifier::TIMEZONE_MINUTE},
    {"julian", DatePartSpecifier::JULIAN_DAY},
    {"jd", DatePartSpecifier::JULIAN_DAY},
};

// Capitalises every other letter, so that no name is tested only in one case.
std::string MixedCase(const std::string &name) {
	std::string result = name;
	for (size_t i = 0; i < result.size(); i += 2) {
		result[i] = StringUtil::CharacterToUpper(result[i]);
	}
	return result;
}

} // namespace

TEST(DatePartSpecifier, AcceptsEveryNameInAnyCase) {
	std::set<std::string> distinct;
	for (const auto &c : ACCEPTED_NAMES) {
		SCOPED_TRACE(c.name);
		distinct.insert(c.name);
		for (const std::string &spelling : {std::string(c.name), StringUtil::Upper(c.name), MixedCase(c.name)}) {
			SCOPED_TRACE(spelling);
			DatePartSpecifier result = DatePartSpecifier::INVALID;
			EXPECT_TRUE(TryGetDatePartSpecifier(spelling, result));
			EXPECT_EQ(result, c.specifier);
			EXPECT_EQ(GetDatePartSpecifier(spelling), c.specifier);
		}
	}
	EXPECT_EQ(distinct.size(), 77u);
}

TEST(DatePartSpecifier, ShortNamesDoNotCollide) {
	EXPECT_EQ(GetDatePartSpecifier("m"), DatePartSpecifier::MINUTE);
	EXPECT_EQ(GetDatePartSpecifier("mon"), DatePartSpecifier::MONTH);
	EXPECT_EQ(GetDatePartSpecifier("MONTHS"), DatePartSpecifier::MONTH);
	EXPECT_EQ(GetDatePartSpecifier("ms"), DatePartSpecifier::MILLISECONDS);
	EXPECT_EQ(GetDatePartSpecifier("us"), DatePartSpecifier::MICROSECONDS);
	EXPECT_EQ(GetDatePartSpecifier("dec"), DatePartSpecifier::DECADE);
	EXPECT_EQ(GetDatePartSpecifier("mil"), DatePartSpecifier::MILLENNIUM);
	EXPECT_EQ(GetDatePartSpecifier("weekday"), DatePartSpecifier::DOW);
}

TEST(DatePartSpecifier, RejectsOtherNamesAndKeepsTheOutput) {
	const char *const rejected[] = {"",           " year",    "year ",         "nanoseconds", "ns",
	                                "invalid",    "yearss",   "minute_",       "mo",          "week of year",
	                                "julian_day", "millenia", "timezone hour", "daysofweek",  "ye"};
	for (const char *name : rejected) {
		SCOPED_TRACE(name);
		DatePartSpecifier result = DatePartSpecifier::QUARTER;
		EXPECT_FALSE(TryGetDatePartSpecifier(name, result));
		EXPECT_EQ(result, DatePartSpecifier::QUARTER);
	}
}

TEST(DatePartSpecifier, GetReportsTheNameAsGiven) {
	EXPECT_EQ(
	    ErrorOf([] { GetDatePartSpecifier("NanoSeconds"); }),
	    std::make_pair(ExceptionType::CONVERSION, std::string("extract specifier \"NanoSeconds\" not recognized")));
	EXPECT_EQ(ErrorOf([] { GetDatePartSpecifier(""); }),
	          std::make_pair(ExceptionType::CONVERSION, std::string("extract specifier \"\" not recognized")));
	EXPECT_EQ(ErrorOf([] { GetDatePartSpecifier(" day"); }),
	          std::make_pair(ExceptionType::CONVERSION, std::string("extract specifier \" day\" not recognized")));
}

TEST(DatePartSpecifier, EnumeratorNamesConvertBothWays) {
	const char *const names[] = {
	    "YEAR",         "MONTH",        "DAY",           "DECADE",          "CENTURY", "MILLENNIUM",
	    "MICROSECONDS", "MILLISECONDS", "SECOND",        "MINUTE",          "HOUR",    "DOW",
	    "ISODOW",       "WEEK",         "ISOYEAR",       "QUARTER",         "DOY",     "YEARWEEK",
	    "ERA",          "TIMEZONE",     "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "EPOCH",   "JULIAN_DAY",
	    "INVALID"};
	for (uint8_t value = 0; value < 25; value++) {
		SCOPED_TRACE(names[value]);
		const auto specifier = static_cast<DatePartSpecifier>(value);
		EXPECT_STREQ(EnumUtil::ToChars(specifier), names[value]);
		EXPECT_EQ(EnumUtil::FromString<DatePartSpecifier>(StringUtil::Lower(names[value])), specifier);
	}
	EXPECT_EQ(ErrorOf([] { EnumUtil::ToChars(static_cast<DatePartSpecifier>(25)); }),
	          std::make_pair(ExceptionType::NOT_IMPLEMENTED,
	                         std::string("Enum value: unrecognized enum value \"25\" for enum \"DatePartSpecifier\"")));
	// The SQL abbreviations are not enumerator names.
	EXPECT_EQ(ErrorOf([] { EnumUtil::FromString<DatePartSpecifier>("yr"); }).first, ExceptionType::NOT_IMPLEMENTED);
}

} // namespace vellum
