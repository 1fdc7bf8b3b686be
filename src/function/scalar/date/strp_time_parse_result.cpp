#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

// What a parse result turns into, the error texts of failed parses, and the one-shot parses
// with a format text.

namespace vellum {

namespace {

constexpr int64_t NANOS_PER_DAY = 86400000000000LL;

} // namespace

date_t StrpTimeFormat::ParseResult::ToDate() {
	if (is_special) {
		return special;
	}
	return Date::FromDate(data[0], data[1], data[2]);
}

bool StrpTimeFormat::ParseResult::TryToDate(date_t &result) {
	if (is_special) {
		result = special;
		return true;
	}
	return Date::TryFromDate(data[0], data[1], data[2], result);
}

int64_t StrpTimeFormat::ParseResult::GetMicros() const {
	return (int64_t(data[6]) + 500) / 1000;
}

dtime_t StrpTimeFormat::ParseResult::ToTime() {
	// subtracting the offset turns the local time of day into UTC; the parts are not
	// normalised, so the result may lie outside one day
	const int32_t offset = data[7];
	const int32_t hour_offset = offset / 3600;
	const int32_t minute_offset = (offset % 3600) / 60;
	const int32_t second_offset = (offset % 3600) % 60;
	return Time::FromTime(data[3] - hour_offset, data[4] - minute_offset, data[5] - second_offset,
	                      static_cast<int32_t>(GetMicros()));
}

int64_t StrpTimeFormat::ParseResult::ToTimeNS() {
	const int32_t offset = data[7];
	const int32_t hour_offset = offset / 3600;
	const int32_t minute_offset = (offset % 3600) / 60;
	const int32_t second_offset = (offset % 3600) % 60;
	return Time::ToNanoTime(data[3] - hour_offset, data[4] - minute_offset, data[5] - second_offset, data[6]).micros;
}

bool StrpTimeFormat::ParseResult::TryToTime(dtime_t &result) {
	if (data[7] != 0) {
		return false;
	}
	result = Time::FromTime(data[3], data[4], data[5], static_cast<int32_t>(GetMicros()));
	return true;
}

timestamp_t StrpTimeFormat::ParseResult::ToTimestamp() {
	if (is_special) {
		if (special == date_t::infinity()) {
			return timestamp_t::infinity();
		}
		if (special == date_t::ninfinity()) {
			return timestamp_t::ninfinity();
		}
		return Timestamp::FromDatetime(special, dtime_t(0));
	}
	return Timestamp::FromDatetime(ToDate(), ToTime());
}

bool StrpTimeFormat::ParseResult::TryToTimestamp(timestamp_t &result) {
	if (is_special) {
		result = ToTimestamp();
		return true;
	}
	date_t date;
	if (!TryToDate(date)) {
		return false;
	}
	return Timestamp::TryFromDatetime(date, ToTime(), result);
}

timestamp_ns_t StrpTimeFormat::ParseResult::ToTimestampNS() {
	if (is_special) {
		if (special == date_t::infinity()) {
			return timestamp_ns_t(timestamp_t::infinity().value);
		}
		if (special == date_t::ninfinity()) {
			return timestamp_ns_t(timestamp_t::ninfinity().value);
		}
		return timestamp_ns_t(int64_t(special.days) * NANOS_PER_DAY);
	}
	auto date = ToDate();
	int64_t nanos;
	if (!TryMultiplyOperator::Operation<int64_t, int64_t, int64_t>(date.days, NANOS_PER_DAY, nanos)) {
		throw ConversionException("Date out of nanosecond range: %d-%d-%d", data[0], data[1], data[2]);
	}
	if (!TryAddOperator::Operation<int64_t, int64_t, int64_t>(nanos, ToTimeNS(), nanos)) {
		throw ConversionException("Overflow exception in date/time -> timestamp_ns conversion");
	}
	return timestamp_ns_t(nanos);
}

bool StrpTimeFormat::ParseResult::TryToTimestampNS(timestamp_ns_t &result) {
	if (is_special) {
		result = ToTimestampNS();
		return true;
	}
	date_t date;
	if (!TryToDate(date)) {
		return false;
	}
	int64_t nanos;
	if (!TryMultiplyOperator::Operation<int64_t, int64_t, int64_t>(date.days, NANOS_PER_DAY, nanos) ||
	    !TryAddOperator::Operation<int64_t, int64_t, int64_t>(nanos, ToTimeNS(), nanos)) {
		return false;
	}
	// the infinities are not finite instants
	if (nanos == timestamp_t::infinity().value || nanos == timestamp_t::ninfinity().value) {
		return false;
	}
	result = timestamp_ns_t(nanos);
	return true;
}

std::string StrpTimeFormat::FormatStrpTimeError(const std::string &input, optional_idx position) {
	if (!position.IsValid()) {
		return std::string();
	}
	return input + "\n" + std::string(position.GetIndex(), ' ') + "^";
}

std::string StrpTimeFormat::ParseResult::FormatError(string_t input, const std::string &format_specifier) {
	return StringUtil::Format("Could not parse string \"%s\" according to format specifier \"%s\"\n%s\nError: %s",
	                          input.GetString(), format_specifier,
	                          FormatStrpTimeError(input.GetString(), error_position), error_message);
}

namespace {

//! A format parsed from its text, or InvalidInputException naming the text and the error.
StrpTimeFormat ParseFormatText(const std::string &format_text) {
	StrpTimeFormat format;
	format.format_specifier = format_text;
	auto error = StrTimeFormat::ParseFormatSpecifier(format_text, format);
	if (!error.empty()) {
		throw InvalidInputException("Failed to parse format specifier %s: %s", format_text, error);
	}
	return format;
}

} // namespace

StrpTimeFormat::ParseResult StrpTimeFormat::Parse(const std::string &format_text, const std::string &text) {
	auto format = ParseFormatText(format_text);
	ParseResult result;
	if (!format.Parse(text.c_str(), text.size(), result)) {
		throw InvalidInputException("Failed to parse string \"%s\" with format specifier \"%s\"", text, format_text);
	}
	return result;
}

bool StrpTimeFormat::TryParse(const std::string &format_text, const std::string &text, ParseResult &result) {
	auto format = ParseFormatText(format_text);
	return format.Parse(text.c_str(), text.size(), result, false);
}

} // namespace vellum
