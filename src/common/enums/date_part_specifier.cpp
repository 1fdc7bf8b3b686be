#include "vellum/common/enums/date_part_specifier.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

const EnumNameEntry DATE_PART_SPECIFIER_NAMES[] = {{0, "YEAR"},
                                                   {1, "MONTH"},
                                                   {2, "DAY"},
                                                   {3, "DECADE"},
                                                   {4, "CENTURY"},
                                                   {5, "MILLENNIUM"},
                                                   {6, "MICROSECONDS"},
                                                   {7, "MILLISECONDS"},
                                                   {8, "SECOND"},
                                                   {9, "MINUTE"},
                                                   {10, "HOUR"},
                                                   {11, "DOW"},
                                                   {12, "ISODOW"},
                                                   {13, "WEEK"},
                                                   {14, "ISOYEAR"},
                                                   {15, "QUARTER"},
                                                   {16, "DOY"},
                                                   {17, "YEARWEEK"},
                                                   {18, "ERA"},
                                                   {19, "TIMEZONE"},
                                                   {20, "TIMEZONE_HOUR"},
                                                   {21, "TIMEZONE_MINUTE"},
                                                   {22, "EPOCH"},
                                                   {23, "JULIAN_DAY"},
                                                   {24, "INVALID"}};

struct DatePartName {
	const char *name;
	DatePartSpecifier specifier;
};

// Every SQL user of date parts (date_part, date_trunc, date_diff, interval text, the
// optimizer's rewrites) resolves names here, so all of them accept the same spellings.
// All names are lower case and distinct.
const DatePartName DATE_PART_NAMES[] = {{"year", DatePartSpecifier::YEAR},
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
                                        {"jd", DatePartSpecifier::JULIAN_DAY}};

} // namespace

bool TryGetDatePartSpecifier(const std::string &name, DatePartSpecifier &result) {
	const std::string lowered = StringUtil::Lower(name);
	for (auto &entry : DATE_PART_NAMES) {
		if (lowered == entry.name) {
			result = entry.specifier;
			return true;
		}
	}
	return false;
}

DatePartSpecifier GetDatePartSpecifier(const std::string &name) {
	DatePartSpecifier result;
	if (!TryGetDatePartSpecifier(name, result)) {
		throw ConversionException("extract specifier \"%s\" not recognized", name);
	}
	return result;
}

template <>
const char *EnumUtil::ToChars<DatePartSpecifier>(DatePartSpecifier value) {
	return EnumNameLookup(DATE_PART_SPECIFIER_NAMES, "DatePartSpecifier", static_cast<uint32_t>(value));
}

template <>
DatePartSpecifier EnumUtil::FromString<DatePartSpecifier>(const char *value) {
	return static_cast<DatePartSpecifier>(EnumValueLookup(DATE_PART_SPECIFIER_NAMES, "DatePartSpecifier", value));
}

} // namespace vellum
