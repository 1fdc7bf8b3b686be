#pragma once

// The value-level cast operators. Each conversion is one member of an operator struct,
// a static `Operation` per source and target type, in three shapes:
// - `TryCast` returns false when the value does not convert and writes the result only
//   on success; it never throws (except for a pair of types that has no conversion at
//   all, and for the precision overflows of the temporal widenings);
// - `TryCastErrorMessage` also reports a message through the cast parameters;
// - `Cast` returns the value or throws.
// The vectorised cast loops call them once per row; `Value` conversions, the appender
// and the C API call them one value at a time.

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_failure_messages.hpp"
#include "vellum/common/operator/numeric_cast.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <string>
#include <type_traits>

namespace vellum {

struct CastParameters;

struct TryCast {
	//! Converts `input` to DST: true and `result` written on success, false otherwise.
	//! `strict` narrows the accepted text of string sources; numeric pairs ignore it.
	//! Throws `ConversionException` "Unimplemented type for cast (SRC -> DST)" for a pair
	//! of types that has no conversion.
	template <class SRC, class DST>
	static inline bool Operation(SRC input, DST &result, bool strict = false) {
		if constexpr (IsNumericCastType<SRC>::VALUE && IsNumericCastType<DST>::VALUE) {
			return NumericTryCast::Operation<SRC, DST>(input, result, strict);
		} else if constexpr (std::is_same<SRC, DST>::value) {
			// Every type converts to itself unchanged; text keeps referring to its bytes.
			result = input;
			return true;
		} else {
			throw UnimplementedErrorMessage(CastValueTypeId<SRC>(), CastValueTypeId<DST>(), nullptr);
		}
	}

	//! "Unimplemented type for cast (%s -> %s)" with the two SQL type names.
	static std::string UnimplementedCastMessage(const LogicalType &source, const LogicalType &target);
	//! The error for a pair of types without a conversion, at the parameters' query
	//! location. With parameters that know both the source and the target expression
	//! the message names their SQL types, otherwise the two physical types. The caller
	//! throws it.
	static ConversionException UnimplementedErrorMessage(PhysicalType source, PhysicalType target,
	                                                     optional_ptr<const CastParameters> parameters);
};

struct TryCastErrorMessage {
	//! As `TryCast`, but a failure also builds a message and hands it to
	//! `HandleCastError::AssignError` with `parameters`, which throws it or keeps it in
	//! the parameters' error slot. The result is unspecified after a false.
	template <class SRC, class DST>
	static inline bool Operation(SRC input, DST &result, CastParameters &parameters) {
		throw TryCast::UnimplementedErrorMessage(CastValueTypeId<SRC>(), CastValueTypeId<DST>(), &parameters);
	}
};

struct Cast {
	//! The converted value; throws `InvalidInputException` with `CastExceptionText` when
	//! `TryCast` (non-strict) refuses it.
	template <class SRC, class DST>
	static inline DST Operation(SRC input) {
		DST result;
		if (!TryCast::Operation<SRC, DST>(input, result, false)) {
			throw InvalidInputException(CastExceptionText<SRC, DST>(input));
		}
		return result;
	}
};

//! Text with ',' as the decimal separator to FLOAT or DOUBLE, for CSV files that write
//! numbers that way. Reports "Could not cast string to float: "..."" (or double)
//! through `HandleCastError::AssignError`.
struct TryCastErrorMessageCommaSeparated {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, CastParameters &parameters);
};

//===--------------------------------------------------------------------===//
// Text to numbers
//===--------------------------------------------------------------------===//
template <>
bool TryCast::Operation(string_t input, bool &result, bool strict);
template <>
bool TryCast::Operation(string_t input, int8_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, int16_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, int32_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, int64_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, uint8_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, uint16_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, uint32_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, uint64_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, hugeint_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, uhugeint_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, float &result, bool strict);
template <>
bool TryCast::Operation(string_t input, double &result, bool strict);

template <>
bool TryCastErrorMessageCommaSeparated::Operation(string_t input, float &result, CastParameters &parameters);
template <>
bool TryCastErrorMessageCommaSeparated::Operation(string_t input, double &result, CastParameters &parameters);

//===--------------------------------------------------------------------===//
// Between temporal types
//===--------------------------------------------------------------------===//
template <>
bool TryCast::Operation(date_t input, timestamp_t &result, bool strict);
template <>
bool TryCast::Operation(timestamp_t input, date_t &result, bool strict);
template <>
bool TryCast::Operation(timestamp_t input, dtime_t &result, bool strict);
template <>
bool TryCast::Operation(timestamp_t input, dtime_tz_t &result, bool strict);
template <>
bool TryCast::Operation(timestamp_t input, timestamp_tz_t &result, bool strict);
template <>
bool TryCast::Operation(dtime_t input, dtime_tz_t &result, bool strict);
template <>
bool TryCast::Operation(dtime_tz_t input, dtime_t &result, bool strict);
template <>
bool TryCast::Operation(dtime_ns_t input, dtime_t &result, bool strict);
template <>
bool TryCast::Operation(dtime_t input, dtime_ns_t &result, bool strict);
template <>
bool TryCast::Operation(timestamp_t input, timestamp_sec_t &result, bool strict);
template <>
bool TryCast::Operation(timestamp_t input, timestamp_ms_t &result, bool strict);
template <>
bool TryCast::Operation(timestamp_t input, timestamp_ns_t &result, bool strict);

//===--------------------------------------------------------------------===//
// Text to temporal types
//===--------------------------------------------------------------------===//
template <>
bool TryCast::Operation(string_t input, date_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, dtime_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, dtime_ns_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, dtime_tz_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, timestamp_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, timestamp_tz_t &result, bool strict);
template <>
bool TryCast::Operation(string_t input, timestamp_ns_t &result, bool strict);

template <>
bool TryCastErrorMessage::Operation(string_t input, date_t &result, CastParameters &parameters);
template <>
bool TryCastErrorMessage::Operation(string_t input, dtime_t &result, CastParameters &parameters);
template <>
bool TryCastErrorMessage::Operation(string_t input, dtime_ns_t &result, CastParameters &parameters);
template <>
bool TryCastErrorMessage::Operation(string_t input, dtime_tz_t &result, CastParameters &parameters);
template <>
bool TryCastErrorMessage::Operation(string_t input, timestamp_t &result, CastParameters &parameters);
template <>
bool TryCastErrorMessage::Operation(string_t input, timestamp_tz_t &result, CastParameters &parameters);
template <>
bool TryCastErrorMessage::Operation(string_t input, interval_t &result, CastParameters &parameters);

template <>
date_t Cast::Operation(string_t input);
template <>
dtime_t Cast::Operation(string_t input);
template <>
dtime_ns_t Cast::Operation(string_t input);
template <>
dtime_tz_t Cast::Operation(string_t input);
template <>
timestamp_t Cast::Operation(string_t input);
template <>
timestamp_tz_t Cast::Operation(string_t input);
template <>
timestamp_ns_t Cast::Operation(string_t input);

} // namespace vellum
