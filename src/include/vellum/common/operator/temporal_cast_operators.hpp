#pragma once

// Single-purpose temporal cast operators that the cast dispatch picks for one pair of
// types. The vectorised casts between timestamp precisions use these; `TryCast`
// (cast_operators.hpp) serves `Value` conversions and other callers, and truncates where
// these round.
//
// The precision operators return the converted value or throw `ConversionException`
// when a widening overflows. Unless noted, the two infinities pass through unchanged.

#include "vellum/common/types/date.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"

namespace vellum {

//! Microseconds to the nearest millisecond, halves away from zero.
struct CastTimestampUsToMs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! Microseconds to the nearest second, halves away from zero.
struct CastTimestampUsToSec {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! Microseconds to nanoseconds; throws "Could not convert Timestamp(US) to Timestamp(NS)".
struct CastTimestampUsToNs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! Milliseconds to microseconds; throws "Could not convert Timestamp(MS) to Timestamp(US)".
struct CastTimestampMsToUs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! Seconds to microseconds; throws "Could not convert Timestamp(S) to Timestamp(US)".
struct CastTimestampSecToUs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! Nanoseconds to microseconds, truncated toward zero.
struct CastTimestampNsToUs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
struct CastTimestampMsToNs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
struct CastTimestampSecToMs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
struct CastTimestampSecToNs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! The date of a millisecond, second or nanosecond timestamp; the infinities become the
//! date infinities.
struct CastTimestampMsToDate {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
struct CastTimestampSecToDate {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
struct CastTimestampNsToDate {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! The time of day of a millisecond, second or nanosecond timestamp; throws "Can't get
//! TIME of infinite TIMESTAMP" for the infinities.
struct CastTimestampMsToTime {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
struct CastTimestampSecToTime {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
struct CastTimestampNsToTime {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};
//! The nanoseconds since the midnight of a nanosecond timestamp.
struct CastTimestampNsToTimeNs {
	template <class SRC, class DST>
	static DST Operation(SRC input);
};

template <>
timestamp_t CastTimestampUsToMs::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampUsToSec::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampUsToNs::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampMsToUs::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampSecToUs::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampNsToUs::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampMsToNs::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampSecToMs::Operation(timestamp_t input);
template <>
timestamp_t CastTimestampSecToNs::Operation(timestamp_t input);
template <>
date_t CastTimestampMsToDate::Operation(timestamp_t input);
template <>
date_t CastTimestampSecToDate::Operation(timestamp_t input);
template <>
date_t CastTimestampNsToDate::Operation(timestamp_t input);
template <>
dtime_t CastTimestampMsToTime::Operation(timestamp_t input);
template <>
dtime_t CastTimestampSecToTime::Operation(timestamp_t input);
template <>
dtime_t CastTimestampNsToTime::Operation(timestamp_t input);
template <>
dtime_ns_t CastTimestampNsToTimeNs::Operation(timestamp_t input);

//! DATE or text to TIMESTAMP_NS: false when the value does not convert; the overflow
//! of a date's nanoseconds is a false too.
struct TryCastToTimestampNS {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, bool strict = false);
};
//! DATE or text to TIMESTAMP_MS. A date is truncated to milliseconds, a text rounded
//! to the nearest one.
struct TryCastToTimestampMS {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, bool strict = false);
};
//! DATE or text to TIMESTAMP_S, as for milliseconds.
struct TryCastToTimestampSec {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, bool strict = false);
};

template <>
bool TryCastToTimestampNS::Operation(date_t input, timestamp_t &result, bool strict);
template <>
bool TryCastToTimestampNS::Operation(string_t input, timestamp_t &result, bool strict);
template <>
bool TryCastToTimestampMS::Operation(date_t input, timestamp_t &result, bool strict);
template <>
bool TryCastToTimestampMS::Operation(string_t input, timestamp_t &result, bool strict);
template <>
bool TryCastToTimestampSec::Operation(date_t input, timestamp_t &result, bool strict);
template <>
bool TryCastToTimestampSec::Operation(string_t input, timestamp_t &result, bool strict);

} // namespace vellum
