// Text into DATE, TIME, TIME_NS, TIME WITH TIME ZONE, the timestamps and INTERVAL. The error
// loops keep the parsers' own messages (the expected format, the range, a time zone that is
// not UTC, an unknown interval unit); the timestamps of other precisions report the standard
// text ending "INT64".

#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

namespace vellum {

BoundCastInfo StringToTemporalCast(const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::DATE:
		return VectorCastHelpers::TryCastErrorLoop<string_t, date_t, TryCastErrorMessage>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TryCastErrorLoop<string_t, dtime_t, TryCastErrorMessage>;
	case LogicalTypeId::TIME_NS:
		return VectorCastHelpers::TryCastErrorLoop<string_t, dtime_ns_t, TryCastErrorMessage>;
	case LogicalTypeId::TIME_TZ:
		return VectorCastHelpers::TryCastErrorLoop<string_t, dtime_tz_t, TryCastErrorMessage>;
	case LogicalTypeId::TIMESTAMP:
		return VectorCastHelpers::TryCastErrorLoop<string_t, timestamp_t, TryCastErrorMessage>;
	case LogicalTypeId::TIMESTAMP_TZ:
		return VectorCastHelpers::TryCastErrorLoop<string_t, timestamp_tz_t, TryCastErrorMessage>;
	case LogicalTypeId::INTERVAL:
		return VectorCastHelpers::TryCastErrorLoop<string_t, interval_t, TryCastErrorMessage>;
	case LogicalTypeId::TIMESTAMP_S:
		return VectorCastHelpers::TryCastStrictLoop<string_t, timestamp_t, TryCastToTimestampSec>;
	case LogicalTypeId::TIMESTAMP_MS:
		return VectorCastHelpers::TryCastStrictLoop<string_t, timestamp_t, TryCastToTimestampMS>;
	case LogicalTypeId::TIMESTAMP_NS:
		return VectorCastHelpers::TryCastStrictLoop<string_t, timestamp_t, TryCastToTimestampNS>;
	default:
		return BoundCastInfo();
	}
}

} // namespace vellum
