#include "vellum/common/types/date.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"

#include <cstring>

namespace vellum {

const DateSpecial Date::PINF = {"infinity", 3};
const DateSpecial Date::NINF = {"-infinity", 4};
const DateSpecial Date::EPOCH = {"epoch", 5};

const int32_t Date::NORMAL_DAYS[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int32_t Date::LEAP_DAYS[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int32_t Date::CUMULATIVE_DAYS[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
const int32_t Date::CUMULATIVE_LEAP_DAYS[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

const int8_t Date::MONTH_PER_DAY_OF_YEAR[] = {
    1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
    1,  1,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
    2,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
    3,  3,  3,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
    4,  4,  4,  4,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
    5,  5,  5,  5,  5,  5,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
    6,  6,  6,  6,  6,  6,  6,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
    7,  7,  7,  7,  7,  7,  7,  7,  7,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,
    9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
    11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
;

const int8_t Date::LEAP_MONTH_PER_DAY_OF_YEAR[] = {
    1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,
    1,  1,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
    2,  2,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
    3,  3,  3,  3,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
    4,  4,  4,  4,  4,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
    5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,
    6,  6,  6,  6,  6,  6,  6,  6,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
    7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,
    9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  9,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
    11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
;

const int32_t Date::CUMULATIVE_YEAR_DAYS[] = {
    0,      365,    730,    1096,   1461,   1826,   2191,   2557,   2922,   3287,   3652,   4018,   4383,   4748,
    5113,   5479,   5844,   6209,   6574,   6940,   7305,   7670,   8035,   8401,   8766,   9131,   9496,   9862,
    10227,  10592,  10957,  11323,  11688,  12053,  12418,  12784,  13149,  13514,  13879,  14245,  14610,  14975,
    15340,  15706,  16071,  16436,  16801,  17167,  17532,  17897,  18262,  18628,  18993,  19358,  19723,  20089,
    20454,  20819,  21184,  21550,  21915,  22280,  22645,  23011,  23376,  23741,  24106,  24472,  24837,  25202,
    25567,  25933,  26298,  26663,  27028,  27394,  27759,  28124,  28489,  28855,  29220,  29585,  29950,  30316,
    30681,  31046,  31411,  31777,  32142,  32507,  32872,  33238,  33603,  33968,  34333,  34699,  35064,  35429,
    35794,  36160,  36525,  36890,  37255,  37621,  37986,  38351,  38716,  39082,  39447,  39812,  40177,  40543,
    40908,  41273,  41638,  42004,  42369,  42734,  43099,  43465,  43830,  44195,  44560,  44926,  45291,  45656,
    46021,  46387,  46752,  47117,  47482,  47847,  48212,  48577,  48942,  49308,  49673,  50038,  50403,  50769,
    51134,  51499,  51864,  52230,  52595,  52960,  53325,  53691,  54056,  54421,  54786,  55152,  55517,  55882,
    56247,  56613,  56978,  57343,  57708,  58074,  58439,  58804,  59169,  59535,  59900,  60265,  60630,  60996,
    61361,  61726,  62091,  62457,  62822,  63187,  63552,  63918,  64283,  64648,  65013,  65379,  65744,  66109,
    66474,  66840,  67205,  67570,  67935,  68301,  68666,  69031,  69396,  69762,  70127,  70492,  70857,  71223,
    71588,  71953,  72318,  72684,  73049,  73414,  73779,  74145,  74510,  74875,  75240,  75606,  75971,  76336,
    76701,  77067,  77432,  77797,  78162,  78528,  78893,  79258,  79623,  79989,  80354,  80719,  81084,  81450,
    81815,  82180,  82545,  82911,  83276,  83641,  84006,  84371,  84736,  85101,  85466,  85832,  86197,  86562,
    86927,  87293,  87658,  88023,  88388,  88754,  89119,  89484,  89849,  90215,  90580,  90945,  91310,  91676,
    92041,  92406,  92771,  93137,  93502,  93867,  94232,  94598,  94963,  95328,  95693,  96059,  96424,  96789,
    97154,  97520,  97885,  98250,  98615,  98981,  99346,  99711,  100076, 100442, 100807, 101172, 101537, 101903,
    102268, 102633, 102998, 103364, 103729, 104094, 104459, 104825, 105190, 105555, 105920, 106286, 106651, 107016,
    107381, 107747, 108112, 108477, 108842, 109208, 109573, 109938, 110303, 110669, 111034, 111399, 111764, 112130,
    112495, 112860, 113225, 113591, 113956, 114321, 114686, 115052, 115417, 115782, 116147, 116513, 116878, 117243,
    117608, 117974, 118339, 118704, 119069, 119435, 119800, 120165, 120530, 120895, 121260, 121625, 121990, 122356,
    122721, 123086, 123451, 123817, 124182, 124547, 124912, 125278, 125643, 126008, 126373, 126739, 127104, 127469,
    127834, 128200, 128565, 128930, 129295, 129661, 130026, 130391, 130756, 131122, 131487, 131852, 132217, 132583,
    132948, 133313, 133678, 134044, 134409, 134774, 135139, 135505, 135870, 136235, 136600, 136966, 137331, 137696,
    138061, 138427, 138792, 139157, 139522, 139888, 140253, 140618, 140983, 141349, 141714, 142079, 142444, 142810,
    143175, 143540, 143905, 144271, 144636, 145001, 145366, 145732, 146097};
;

const string_t Date::MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
const string_t Date::MONTH_NAMES_ABBREVIATED[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const string_t Date::DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const string_t Date::DAY_NAMES_ABBREVIATED[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

namespace {

//! The day number of a valid calendar day, in 64 bits so that no step can overflow.
int64_t DayNumber(int32_t year, int32_t month, int32_t day) {
	const bool leap = Date::IsLeapYear(year);
	int64_t n = (leap ? Date::CUMULATIVE_LEAP_DAYS : Date::CUMULATIVE_DAYS)[month - 1] + day - 1;
	if (year < Date::EPOCH_YEAR) {
		const int64_t distance = static_cast<int64_t>(Date::EPOCH_YEAR) - year;
		n += Date::CUMULATIVE_YEAR_DAYS[Date::YEAR_INTERVAL - distance % Date::YEAR_INTERVAL];
		return n - (distance / Date::YEAR_INTERVAL) * Date::DAYS_PER_YEAR_INTERVAL - Date::DAYS_PER_YEAR_INTERVAL;
	}
	if (year < Date::EPOCH_YEAR + Date::YEAR_INTERVAL) {
		return n + Date::CUMULATIVE_YEAR_DAYS[year - Date::EPOCH_YEAR];
	}
	const int64_t distance = static_cast<int64_t>(year) - (Date::EPOCH_YEAR + Date::YEAR_INTERVAL);
	return n + Date::CUMULATIVE_YEAR_DAYS[distance % Date::YEAR_INTERVAL] +
	       (distance / Date::YEAR_INTERVAL) * Date::DAYS_PER_YEAR_INTERVAL + Date::DAYS_PER_YEAR_INTERVAL;
}

//! 1 = Monday ... 7 = Sunday for any day number, also just outside the date range.
int32_t IsoDayOfTheWeek(int64_t days) {
	// 1970-01-01 was a Thursday.
	if (days >= 0) {
		return static_cast<int32_t>((days + 3) % 7) + 1;
	}
	return static_cast<int32_t>(7 - ((3 - days) % 7));
}

//! The Monday that starts ISO week 1 of a year. Computed without the range check so
//! that the first and last supported years still have neighbours to compare with.
int64_t IsoYearStart(int32_t year) {
	const int64_t january_first = DayNumber(year, 1, 1);
	const int32_t offset = IsoDayOfTheWeek(january_first) - 1;
	return january_first - offset + (offset > 3 ? 7 : 0);
}

[[noreturn]] void ThrowEpochOverflow(date_t date, const char *unit) {
	throw ConversionException("Could not convert DATE (%s) to %s", Date::ToString(date), std::string(unit));
}

int64_t EpochMultiple(date_t date, int64_t factor, const char *unit) {
	int64_t result;
	if (!TryMultiplyOperator::Operation(static_cast<int64_t>(date.days), factor, result)) {
		ThrowEpochOverflow(date, unit);
	}
	return result;
}

} // namespace

//===--------------------------------------------------------------------===//
// Calendar
//===--------------------------------------------------------------------===//
bool Date::IsLeapYear(int32_t year) {
	return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t Date::MonthDays(int32_t year, int32_t month) {
	return IsLeapYear(year) ? LEAP_DAYS[month] : NORMAL_DAYS[month];
}

bool Date::IsValid(int32_t year, int32_t month, int32_t day) {
	if (month < 1 || month > 12 || day < 1) {
		return false;
	}
	if (year <= DATE_MIN_YEAR) {
		if (year < DATE_MIN_YEAR || month < DATE_MIN_MONTH || (month == DATE_MIN_MONTH && day < DATE_MIN_DAY)) {
			return false;
		}
	}
	if (year >= DATE_MAX_YEAR) {
		if (year > DATE_MAX_YEAR || month > DATE_MAX_MONTH || (month == DATE_MAX_MONTH && day > DATE_MAX_DAY)) {
			return false;
		}
	}
	return day <= MonthDays(year, month);
}

bool Date::TryFromDate(int32_t year, int32_t month, int32_t day, date_t &result) {
	if (!IsValid(year, month, day)) {
		return false;
	}
	result = date_t(static_cast<int32_t>(DayNumber(year, month, day)));
	return true;
}

date_t Date::FromDate(int32_t year, int32_t month, int32_t day) {
	date_t result;
	if (!TryFromDate(year, month, day, result)) {
		throw ConversionException("Date out of range: %d-%d-%d", year, month, day);
	}
	return result;
}

void Date::ExtractYearOffset(int32_t &n, int32_t &year, int32_t &year_offset) {
	year = EPOCH_YEAR;
	// One step per 400 years of distance: dates of the cycle starting 1970 need none.
	while (n < 0) {
		n += DAYS_PER_YEAR_INTERVAL;
		year -= YEAR_INTERVAL;
	}
	while (n >= DAYS_PER_YEAR_INTERVAL) {
		n -= DAYS_PER_YEAR_INTERVAL;
		year += YEAR_INTERVAL;
	}
	year_offset = n / 365;
	while (n < CUMULATIVE_YEAR_DAYS[year_offset]) {
		year_offset--;
	}
	year += year_offset;
}

void Date::Convert(date_t date, int32_t &year, int32_t &month, int32_t &day) {
	int32_t n = date.days;
	int32_t year_offset;
	ExtractYearOffset(n, year, year_offset);
	const int32_t day_of_year = n - CUMULATIVE_YEAR_DAYS[year_offset];
	const bool leap = CUMULATIVE_YEAR_DAYS[year_offset + 1] - CUMULATIVE_YEAR_DAYS[year_offset] == 366;
	if (leap) {
		month = LEAP_MONTH_PER_DAY_OF_YEAR[day_of_year];
		day = day_of_year - CUMULATIVE_LEAP_DAYS[month - 1] + 1;
	} else {
		month = MONTH_PER_DAY_OF_YEAR[day_of_year];
		day = day_of_year - CUMULATIVE_DAYS[month - 1] + 1;
	}
}

int32_t Date::ExtractYear(date_t date) {
	int32_t n = date.days;
	int32_t year, year_offset;
	ExtractYearOffset(n, year, year_offset);
	return year;
}

int32_t Date::ExtractMonth(date_t date) {
	int32_t year, month, day;
	Convert(date, year, month, day);
	return month;
}

int32_t Date::ExtractDay(date_t date) {
	int32_t year, month, day;
	Convert(date, year, month, day);
	return day;
}

int32_t Date::ExtractDayOfTheYear(date_t date) {
	int32_t n = date.days;
	int32_t year, year_offset;
	ExtractYearOffset(n, year, year_offset);
	return n - CUMULATIVE_YEAR_DAYS[year_offset] + 1;
}

int64_t Date::ExtractJulianDay(date_t date) {
	return static_cast<int64_t>(date.days) + JULIAN_DAY_OF_EPOCH;
}

int32_t Date::ExtractISODayOfTheWeek(date_t date) {
	return IsoDayOfTheWeek(date.days);
}

date_t Date::GetMondayOfCurrentWeek(date_t date) {
	return date_t(date.days - (ExtractISODayOfTheWeek(date) - 1));
}

int32_t Date::ExtractWeekNumberRegular(date_t date, bool monday_first) {
	int32_t year, month, day;
	Convert(date, year, month, day);
	const int32_t day_of_year = (IsLeapYear(year) ? CUMULATIVE_LEAP_DAYS : CUMULATIVE_DAYS)[month - 1] + day - 1;
	const int32_t january_first = IsoDayOfTheWeek(DayNumber(year, 1, 1));
	int32_t first_week_start;
	if (monday_first) {
		first_week_start = january_first == 1 ? 0 : 8 - january_first;
	} else {
		first_week_start = 7 - january_first;
	}
	if (day_of_year < first_week_start) {
		return 0;
	}
	return (day_of_year - first_week_start) / 7 + 1;
}

void Date::ExtractISOYearWeek(date_t date, int32_t &year, int32_t &week) {
	year = ExtractYear(date);
	const int64_t days = date.days;
	const int64_t difference = days - IsoYearStart(year);
	if (difference < 0) {
		year--;
		week = static_cast<int32_t>((days - IsoYearStart(year)) / 7 + 1);
		return;
	}
	if (difference > 363 && days >= IsoYearStart(year + 1)) {
		year++;
		week = 1;
		return;
	}
	week = static_cast<int32_t>(difference / 7 + 1);
}

int32_t Date::ExtractISOWeekNumber(date_t date) {
	int32_t year, week;
	ExtractISOYearWeek(date, year, week);
	return week;
}

int32_t Date::ExtractISOYearNumber(date_t date) {
	int32_t year, week;
	ExtractISOYearWeek(date, year, week);
	return year;
}

//===--------------------------------------------------------------------===//
// Epoch values
//===--------------------------------------------------------------------===//
int64_t Date::Epoch(date_t date) {
	return static_cast<int64_t>(date.days) * SECONDS_PER_DAY;
}

date_t Date::EpochToDate(int64_t epoch_seconds) {
	return date_t(static_cast<int32_t>(epoch_seconds / SECONDS_PER_DAY));
}

int32_t Date::EpochDays(date_t date) {
	return date.days;
}

date_t Date::EpochDaysToDate(int32_t days) {
	return date_t(days);
}

int64_t Date::EpochNanoseconds(date_t date) {
	return EpochMultiple(date, 86400000000000LL, "nanoseconds");
}

int64_t Date::EpochMicroseconds(date_t date) {
	return EpochMultiple(date, 86400000000LL, "microseconds");
}

int64_t Date::EpochMilliseconds(date_t date) {
	return EpochMultiple(date, 86400000LL, "milliseconds");
}

} // namespace vellum
