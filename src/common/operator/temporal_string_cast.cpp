#include "vellum/common/operator/string_cast.hpp"
#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/temporal_text.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstdlib>
#include <cstring>

namespace vellum {

namespace {

//! Writes a text layout into a new string of the vector, allocated at its exact length.
template <class TEXT>
string_t WriteText(const TEXT &text, Vector &vector) {
	auto result = StringVector::EmptyString(vector, text.Length());
	text.Write(result.GetDataWriteable());
	result.Finalize();
	return result;
}

string_t InfinityText(timestamp_t timestamp, Vector &vector) {
	return StringVector::AddString(vector, Timestamp::ToString(timestamp));
}

//! The timestamp text followed by `suffix`.
string_t FormatTimestamp(const TimestampText &text, const char *suffix, idx_t suffix_length, Vector &vector) {
	auto result = StringVector::EmptyString(vector, text.Length() + suffix_length);
	auto target = text.Write(result.GetDataWriteable());
	if (suffix_length > 0) {
		memcpy(target, suffix, suffix_length);
	}
	result.Finalize();
	return result;
}

string_t FormatMicrosecondTimestamp(timestamp_t input, const char *suffix, idx_t suffix_length, Vector &vector) {
	if (!Timestamp::IsFinite(input)) {
		return InfinityText(input, vector);
	}
	date_t date;
	dtime_t time;
	Timestamp::Convert(input, date, time);
	return FormatTimestamp(TimestampText(date, TimeText(time)), suffix, suffix_length, vector);
}

} // namespace

template <>
string_t StringCast::Operation(date_t input, Vector &result) {
	if (!Date::IsFinite(input)) {
		return StringVector::AddString(result, Date::ToString(input));
	}
	return WriteText(DateText(input), result);
}

template <>
string_t StringCast::Operation(dtime_t input, Vector &result) {
	return WriteText(TimeText(input), result);
}

template <>
string_t StringCast::Operation(dtime_ns_t input, Vector &result) {
	return WriteText(TimeText(dtime_t(input.micros / 1000), static_cast<int32_t>(input.micros % 1000)), result);
}

template <>
string_t StringCast::Operation(timestamp_t input, Vector &result) {
	return FormatMicrosecondTimestamp(input, nullptr, 0, result);
}

template <>
string_t StringCast::Operation(timestamp_ns_t input, Vector &result) {
	if (!Timestamp::IsFinite(input)) {
		return InfinityText(input, result);
	}
	date_t date;
	dtime_t time;
	int32_t nanos;
	Timestamp::Convert(input, date, time, nanos);
	return FormatTimestamp(TimestampText(date, TimeText(time, nanos)), nullptr, 0, result);
}

template <>
string_t StringCastTZ::Operation(timestamp_t input, Vector &result) {
	// The value is UTC.
	return FormatMicrosecondTimestamp(input, "+00", 3, result);
}

template <>
string_t StringCastTZ::Operation(dtime_tz_t input, Vector &result) {
	TimeText time(input.time());
	int32_t offset = input.offset();
	char sign = offset < 0 ? '-' : '+';
	uint64_t magnitude = static_cast<uint64_t>(std::abs(static_cast<int64_t>(offset)));
	uint64_t hours = magnitude / 3600;
	uint64_t minutes = (magnitude % 3600) / 60;
	uint64_t seconds = magnitude % 60;
	// Seconds are always preceded by the minutes group, also when the minutes are zero:
	// "+05:00:15", because the offset reader takes the group after the hours as minutes.
	bool write_minutes = minutes != 0 || seconds != 0;
	bool write_seconds = seconds != 0;
	int hour_digits = hours < 100 ? 2 : NumericHelper::UnsignedLength<uint64_t>(hours);
	idx_t offset_length = 1 + static_cast<idx_t>(hour_digits) + (write_minutes ? 3 : 0) + (write_seconds ? 3 : 0);

	auto text = StringVector::EmptyString(result, time.Length() + offset_length);
	auto dst = time.Write(text.GetDataWriteable());
	*dst++ = sign;
	NumericHelper::FormatUnsignedPadded<uint64_t>(hours, hour_digits, dst + hour_digits);
	dst += hour_digits;
	if (write_minutes) {
		*dst++ = ':';
		NumericHelper::FormatUnsignedPadded<uint64_t>(minutes, 2, dst + 2);
		dst += 2;
	}
	if (write_seconds) {
		*dst++ = ':';
		NumericHelper::FormatUnsignedPadded<uint64_t>(seconds, 2, dst + 2);
	}
	text.Finalize();
	return text;
}

template <>
string_t StringCast::Operation(dtime_tz_t input, Vector &result) {
	return StringCastTZ::Operation<dtime_tz_t>(input, result);
}

template <>
string_t CastFromTimestampNS::Operation(timestamp_ns_t input, Vector &result) {
	return StringCast::Operation<timestamp_ns_t>(input, result);
}

template <>
string_t CastFromTimestampNS::Operation(timestamp_t input, Vector &result) {
	return StringCast::Operation<timestamp_ns_t>(timestamp_ns_t(input.value), result);
}

template <>
string_t CastFromTimestampMS::Operation(timestamp_t input, Vector &result) {
	return StringCast::Operation<timestamp_t>(CastTimestampMsToUs::Operation<timestamp_t, timestamp_t>(input), result);
}

template <>
string_t CastFromTimestampSec::Operation(timestamp_t input, Vector &result) {
	return StringCast::Operation<timestamp_t>(CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>(input), result);
}

} // namespace vellum
