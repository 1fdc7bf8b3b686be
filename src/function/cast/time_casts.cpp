#include "vellum/common/operator/string_cast.hpp"
#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/function/cast/vector_cast_helpers.hpp"

// The casts out of DATE use fallible loops (a date may not fit a timestamp); the casts out
// of the time and timestamp types cannot fail for a row. TIMESTAMP_TZ has no default cast
// to DATE, TIME or the other timestamps: those need a time zone, which an extension's
// registered casts supply.

namespace vellum {

BoundCastInfo DefaultCasts::DateCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<date_t, vellum::StringCast>;
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_TZ:
		return VectorCastHelpers::TryCastLoop<date_t, timestamp_t, TryCast>;
	case LogicalTypeId::TIMESTAMP_NS:
		return VectorCastHelpers::TryCastLoop<date_t, timestamp_t, TryCastToTimestampNS>;
	case LogicalTypeId::TIMESTAMP_S:
		return VectorCastHelpers::TryCastLoop<date_t, timestamp_t, TryCastToTimestampSec>;
	case LogicalTypeId::TIMESTAMP_MS:
		return VectorCastHelpers::TryCastLoop<date_t, timestamp_t, TryCastToTimestampMS>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimeCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<dtime_t, vellum::StringCast>;
	case LogicalTypeId::TIME_TZ:
		return VectorCastHelpers::TemplatedCastLoop<dtime_t, dtime_tz_t, Cast>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimeNsCastSwitch(BindCastInput &input, const LogicalType &source,
                                             const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<dtime_ns_t, vellum::StringCast>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TemplatedCastLoop<dtime_ns_t, dtime_t, Cast>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimeTzCastSwitch(BindCastInput &input, const LogicalType &source,
                                             const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<dtime_tz_t, StringCastTZ>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TemplatedCastLoop<dtime_tz_t, dtime_t, Cast>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimestampCastSwitch(BindCastInput &input, const LogicalType &source,
                                                const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<timestamp_t, vellum::StringCast>;
	case LogicalTypeId::DATE:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, date_t, Cast>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, dtime_t, Cast>;
	case LogicalTypeId::TIME_TZ:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, dtime_tz_t, Cast>;
	case LogicalTypeId::TIMESTAMP_TZ:
		// The same microseconds, read as UTC: no time-zone shift.
		return ReinterpretCast;
	case LogicalTypeId::TIMESTAMP_NS:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampUsToNs>;
	case LogicalTypeId::TIMESTAMP_MS:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampUsToMs>;
	case LogicalTypeId::TIMESTAMP_S:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampUsToSec>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimestampTzCastSwitch(BindCastInput &input, const LogicalType &source,
                                                  const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<timestamp_t, StringCastTZ>;
	case LogicalTypeId::TIME_TZ:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, dtime_tz_t, Cast>;
	case LogicalTypeId::TIMESTAMP:
		return ReinterpretCast;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimestampNsCastSwitch(BindCastInput &input, const LogicalType &source,
                                                  const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<timestamp_ns_t, vellum::StringCast>;
	case LogicalTypeId::DATE:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, date_t, CastTimestampNsToDate>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, dtime_t, CastTimestampNsToTime>;
	case LogicalTypeId::TIME_NS:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, dtime_ns_t, CastTimestampNsToTimeNs>;
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_TZ:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampNsToUs>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimestampMsCastSwitch(BindCastInput &input, const LogicalType &source,
                                                  const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<timestamp_t, CastFromTimestampMS>;
	case LogicalTypeId::DATE:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, date_t, CastTimestampMsToDate>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, dtime_t, CastTimestampMsToTime>;
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_TZ:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampMsToUs>;
	case LogicalTypeId::TIMESTAMP_NS:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampMsToNs>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::TimestampSecCastSwitch(BindCastInput &input, const LogicalType &source,
                                                   const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<timestamp_t, CastFromTimestampSec>;
	case LogicalTypeId::DATE:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, date_t, CastTimestampSecToDate>;
	case LogicalTypeId::TIME:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, dtime_t, CastTimestampSecToTime>;
	case LogicalTypeId::TIMESTAMP_MS:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampSecToMs>;
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_TZ:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampSecToUs>;
	case LogicalTypeId::TIMESTAMP_NS:
		return VectorCastHelpers::TemplatedCastLoop<timestamp_t, timestamp_t, CastTimestampSecToNs>;
	default:
		return TryVectorNullCast;
	}
}

BoundCastInfo DefaultCasts::IntervalCastSwitch(BindCastInput &input, const LogicalType &source,
                                               const LogicalType &target) {
	switch (target.id()) {
	case LogicalTypeId::VARCHAR:
		return VectorCastHelpers::StringCast<interval_t, vellum::StringCast>;
	default:
		return TryVectorNullCast;
	}
}

} // namespace vellum
