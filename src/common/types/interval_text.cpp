// Parsing of interval text. The three counts of an interval stay apart while parsing:
// "36 months" stays 36 months and "48 hours" stays 48 hours of microseconds; only the
// fraction of a unit spills into the next smaller field.

#include "vellum/common/enums/date_part_specifier.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/operator/cast_failure_messages.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"

namespace vellum {

namespace {

//! Fractions are carried in millionths of their unit.
constexpr int64_t FRACTION_SCALE = 1000000;

[[noreturn]] void ThrowValueOutOfRange() {
	throw OutOfRangeException("interval value is out of range");
}

[[noreturn]] void ThrowFractionOutOfRange() {
	throw OutOfRangeException("interval fraction is out of range");
}

} // namespace

template <class T>
void IntervalTryAddition(T &target, int64_t input, int64_t multiplier, int64_t fraction) {
	int64_t product;
	if (!TryMultiplyOperator::Operation(input, multiplier, product)) {
		ThrowValueOutOfRange();
	}
	// Narrowing into months or days reports the plain integer cast error, so that a count
	// that is merely too large for 32 bits reads differently from a true overflow.
	const T addition = Cast::Operation<int64_t, T>(product);
	if (!TryAddOperator::Operation(target, addition, target)) {
		ThrowValueOutOfRange();
	}
	if (fraction == 0) {
		return;
	}
	int64_t scaled_fraction;
	if (!TryMultiplyOperator::Operation(multiplier, fraction, scaled_fraction)) {
		ThrowFractionOutOfRange();
	}
	const T extra = Cast::Operation<int64_t, T>(scaled_fraction / FRACTION_SCALE);
	if (!TryAddOperator::Operation(target, extra, target)) {
		ThrowFractionOutOfRange();
	}
}

template void IntervalTryAddition<int32_t>(int32_t &target, int64_t input, int64_t multiplier, int64_t fraction);
template void IntervalTryAddition<int64_t>(int64_t &target, int64_t input, int64_t multiplier, int64_t fraction);

namespace {

// Interval text knows exactly three blanks; a carriage return is not one of them.
bool IsIntervalBlank(char c) {
	return c == ' ' || c == '\t' || c == '\n';
}

void SkipBlanks(const char *str, idx_t len, idx_t &pos) {
	while (pos < len && IsIntervalBlank(str[pos])) {
		pos++;
	}
}

bool OnlyBlanksFollow(const char *str, idx_t len, idx_t pos) {
	SkipBlanks(str, len, pos);
	return pos >= len;
}

bool StartsWithAgo(const char *str, idx_t len, idx_t pos) {
	return len - pos >= 3 && StringUtil::CharacterToLower(str[pos]) == 'a' &&
	       StringUtil::CharacterToLower(str[pos + 1]) == 'g' && StringUtil::CharacterToLower(str[pos + 2]) == 'o';
}

int32_t NegateCount(int32_t value) {
	int32_t result;
	if (__builtin_sub_overflow(int32_t(0), value, &result)) {
		ThrowValueOutOfRange();
	}
	return result;
}

int64_t NegateCount(int64_t value) {
	int64_t result;
	if (__builtin_sub_overflow(int64_t(0), value, &result)) {
		ThrowValueOutOfRange();
	}
	return result;
}

//! Adds `number` (with `fraction` millionths) of the unit `specifier` to `result`. Returns
//! false for a part that is not a length of time (a day of the week, a time zone, ...).
bool AddUnit(interval_t &result, DatePartSpecifier specifier, int64_t number, int64_t fraction) {
	switch (specifier) {
	case DatePartSpecifier::MILLENNIUM:
		IntervalTryAddition<int32_t>(result.months, number, 12000, fraction);
		return true;
	case DatePartSpecifier::CENTURY:
		IntervalTryAddition<int32_t>(result.months, number, 1200, fraction);
		return true;
	case DatePartSpecifier::DECADE:
		IntervalTryAddition<int32_t>(result.months, number, 120, fraction);
		return true;
	case DatePartSpecifier::YEAR:
		IntervalTryAddition<int32_t>(result.months, number, Interval::MONTHS_PER_YEAR, fraction);
		return true;
	case DatePartSpecifier::QUARTER:
		// Whole months first; what is left of the last month is spread as 30-day months.
		IntervalTryAddition<int32_t>(result.months, number, 3, fraction);
		IntervalTryAddition<int32_t>(result.days, 0, Interval::DAYS_PER_MONTH, (3 * fraction) % FRACTION_SCALE);
		return true;
	case DatePartSpecifier::MONTH:
		IntervalTryAddition<int32_t>(result.months, number, 1);
		IntervalTryAddition<int32_t>(result.days, 0, Interval::DAYS_PER_MONTH, fraction);
		return true;
	case DatePartSpecifier::WEEK:
		IntervalTryAddition<int32_t>(result.days, number, 7, fraction);
		IntervalTryAddition<int64_t>(result.micros, 0, Interval::MICROS_PER_DAY, (7 * fraction) % FRACTION_SCALE);
		return true;
	case DatePartSpecifier::DAY:
		IntervalTryAddition<int32_t>(result.days, number, 1);
		IntervalTryAddition<int64_t>(result.micros, 0, Interval::MICROS_PER_DAY, fraction);
		return true;
	case DatePartSpecifier::HOUR:
		IntervalTryAddition<int64_t>(result.micros, number, Interval::MICROS_PER_HOUR, fraction);
		return true;
	case DatePartSpecifier::MINUTE:
		IntervalTryAddition<int64_t>(result.micros, number, Interval::MICROS_PER_MINUTE, fraction);
		return true;
	case DatePartSpecifier::SECOND:
		IntervalTryAddition<int64_t>(result.micros, number, Interval::MICROS_PER_SEC, fraction);
		return true;
	case DatePartSpecifier::MILLISECONDS:
		IntervalTryAddition<int64_t>(result.micros, number, Interval::MICROS_PER_MSEC, fraction);
		return true;
	case DatePartSpecifier::MICROSECONDS: {
		// The only unit without a smaller one to spill into: its fraction rounds half away
		// from zero.
		int64_t rounded;
		if (!TryAddOperator::Operation(number, fraction / (FRACTION_SCALE / 2), rounded)) {
			ThrowValueOutOfRange();
		}
		IntervalTryAddition<int64_t>(result.micros, rounded, 1);
		return true;
	}
	default:
		return false;
	}
}

//! Reads the fraction digits behind a '.', in millionths; digits past the sixth are
//! consumed and dropped.
int64_t ParseFraction(const char *str, idx_t len, idx_t &pos) {
	int64_t fraction = 0;
	int64_t weight = FRACTION_SCALE / 10;
	while (pos < len && StringUtil::CharacterIsDigit(str[pos])) {
		fraction += (str[pos] - '0') * weight;
		weight /= 10;
		pos++;
	}
	return fraction;
}

} // namespace

bool Interval::FromCString(const char *str, idx_t len, interval_t &result, std::string *error_message, bool strict) {
	(void)strict;
	result.months = 0;
	result.days = 0;
	result.micros = 0;

	// ISO 8601 durations ("P1D") are not interval text.
	if (len == 0 || str[0] == 'P' || str[0] == 'p') {
		return false;
	}
	idx_t pos = 0;
	if (str[0] == '@') {
		if (len == 1) {
			return false;
		}
		pos = 1;
	}

	bool found = false;
	while (true) {
		SkipBlanks(str, len, pos);
		if (pos >= len) {
			return found;
		}

		bool negative = false;
		if (str[pos] == '-') {
			negative = true;
			pos++;
		} else if (!StringUtil::CharacterIsDigit(str[pos])) {
			if (!StartsWithAgo(str, len, pos) || !OnlyBlanksFollow(str, len, pos + 3)) {
				return false;
			}
			result.months = NegateCount(result.months);
			result.days = NegateCount(result.days);
			result.micros = NegateCount(result.micros);
			return found;
		}

		const idx_t number_start = pos;
		while (pos < len && StringUtil::CharacterIsDigit(str[pos])) {
			pos++;
		}
		if (pos == number_start) {
			return false;
		}

		if (pos < len && str[pos] == ':') {
			// A time of day is always the last component: what follows it is not read.
			idx_t time_end;
			dtime_t time;
			if (!Time::TryConvertInterval(str + number_start, len - number_start, time_end, time, false)) {
				return false;
			}
			const int64_t time_micros = negative ? -time.micros : time.micros;
			if (!TryAddOperator::Operation(result.micros, time_micros, result.micros)) {
				ThrowValueOutOfRange();
			}
			return true;
		}

		const string_t digits(str + number_start, NumericCast<uint32_t>(pos - number_start));
		int64_t number;
		if (!TryCast::Operation<string_t, int64_t>(digits, number, false)) {
			throw InvalidInputException(CastExceptionText<string_t, int64_t>(digits));
		}
		int64_t fraction = 0;
		if (pos < len && str[pos] == '.') {
			pos++;
			fraction = ParseFraction(str, len, pos);
		}
		if (negative) {
			number = -number;
			fraction = -fraction;
		}

		SkipBlanks(str, len, pos);
		const idx_t unit_start = pos;
		while (pos < len && StringUtil::CharacterIsAlpha(str[pos])) {
			pos++;
		}
		if (pos == unit_start && !found) {
			// A number without a unit is a number of seconds, and must stand alone.
			IntervalTryAddition<int64_t>(result.micros, number, MICROS_PER_SEC);
			IntervalTryAddition<int64_t>(result.micros, fraction, 1);
			return OnlyBlanksFollow(str, len, pos);
		}

		const std::string unit(str + unit_start, pos - unit_start);
		DatePartSpecifier specifier;
		if (!TryGetDatePartSpecifier(unit, specifier)) {
			HandleCastError::AssignError(StringUtil::Format("extract specifier \"%s\" not recognized", unit),
			                             error_message, nullptr, optional_idx());
			return false;
		}
		if (!AddUnit(result, specifier, number, fraction)) {
			HandleCastError::AssignError(
			    StringUtil::Format("extract specifier \"%s\" not supported for interval", unit), error_message, nullptr,
			    optional_idx());
			return false;
		}
		found = true;
	}
}

bool Interval::FromString(const std::string &str, interval_t &result) {
	std::string error_message;
	return FromCString(str.c_str(), str.size(), result, &error_message, false);
}

} // namespace vellum
