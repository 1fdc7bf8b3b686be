#include "vellum/common/enums/str_time_specifier.hpp"

#include "vellum/common/enums/enum_name_table.hpp"

namespace vellum {

namespace {

const EnumNameEntry STR_TIME_SPECIFIER_NAMES[] = {{0, "ABBREVIATED_WEEKDAY_NAME"},
                                                  {1, "FULL_WEEKDAY_NAME"},
                                                  {2, "WEEKDAY_DECIMAL"},
                                                  {3, "DAY_OF_MONTH_PADDED"},
                                                  {4, "DAY_OF_MONTH"},
                                                  {5, "ABBREVIATED_MONTH_NAME"},
                                                  {6, "FULL_MONTH_NAME"},
                                                  {7, "MONTH_DECIMAL_PADDED"},
                                                  {8, "MONTH_DECIMAL"},
                                                  {9, "YEAR_WITHOUT_CENTURY_PADDED"},
                                                  {10, "YEAR_WITHOUT_CENTURY"},
                                                  {11, "YEAR_DECIMAL"},
                                                  {12, "HOUR_24_PADDED"},
                                                  {13, "HOUR_24_DECIMAL"},
                                                  {14, "HOUR_12_PADDED"},
                                                  {15, "HOUR_12_DECIMAL"},
                                                  {16, "AM_PM"},
                                                  {17, "MINUTE_PADDED"},
                                                  {18, "MINUTE_DECIMAL"},
                                                  {19, "SECOND_PADDED"},
                                                  {20, "SECOND_DECIMAL"},
                                                  {21, "MICROSECOND_PADDED"},
                                                  {22, "MILLISECOND_PADDED"},
                                                  {23, "UTC_OFFSET"},
                                                  {24, "TZ_NAME"},
                                                  {25, "DAY_OF_YEAR_PADDED"},
                                                  {26, "DAY_OF_YEAR_DECIMAL"},
                                                  {27, "WEEK_NUMBER_PADDED_SUN_FIRST"},
                                                  {28, "WEEK_NUMBER_PADDED_MON_FIRST"},
                                                  {29, "LOCALE_APPROPRIATE_DATE_AND_TIME"},
                                                  {30, "LOCALE_APPROPRIATE_DATE"},
                                                  {31, "LOCALE_APPROPRIATE_TIME"},
                                                  {32, "NANOSECOND_PADDED"},
                                                  {33, "YEAR_ISO"},
                                                  {34, "WEEKDAY_ISO"},
                                                  {35, "WEEK_NUMBER_ISO"}};

} // namespace

template <>
const char *EnumUtil::ToChars<StrTimeSpecifier>(StrTimeSpecifier value) {
	return EnumNameLookup(STR_TIME_SPECIFIER_NAMES, "StrTimeSpecifier", static_cast<uint32_t>(value));
}

template <>
StrTimeSpecifier EnumUtil::FromString<StrTimeSpecifier>(const char *value) {
	return static_cast<StrTimeSpecifier>(EnumValueLookup(STR_TIME_SPECIFIER_NAMES, "StrTimeSpecifier", value));
}

} // namespace vellum
