#pragma once

#include "vellum/common/operator/numeric_cast.hpp"
#include "vellum/common/operator/string_cast.hpp"
#include "vellum/common/types.hpp"

#include <string>
#include <type_traits>

namespace vellum {

//! The physical type that names a value type in cast messages. A DATE is stored as an
//! INT32 and every time and timestamp type as an INT64, so that is what users read.
template <class T>
PhysicalType CastValueTypeId() {
	if constexpr (std::is_same<T, date_t>::value) {
		return PhysicalType::INT32;
	} else if constexpr (std::is_base_of<timestamp_t, T>::value || std::is_base_of<dtime_t, T>::value ||
	                     std::is_same<T, dtime_tz_t>::value) {
		return PhysicalType::INT64;
	} else {
		return GetTypeId<T>();
	}
}

//! The message for one value of type SRC that did not convert to DST. Three forms,
//! chosen by the two types alone:
//! - text source: "Could not convert string 'abc' to INT32";
//! - numeric to numeric: "Type INT64 with value 3000000000 can't be cast because the
//!   value is out of range for the destination type INT32";
//! - any other pair: "Type INT32 with value 2020-01-01 can't be cast to the
//!   destination type INT64".
//! The value is written as its cast to VARCHAR writes it, unquoted beyond the two
//! apostrophes of the text form, never escaped or shortened. Build it only on the
//! failure path: it allocates.
template <class SRC, class DST>
std::string CastExceptionText(SRC input) {
	if constexpr (std::is_same<SRC, string_t>::value) {
		return "Could not convert string '" + ConvertToString::Operation<string_t>(input) + "' to " +
		       TypeIdToString(CastValueTypeId<DST>());
	} else if constexpr (IsNumericCastType<SRC>::VALUE && IsNumericCastType<DST>::VALUE) {
		return "Type " + TypeIdToString(CastValueTypeId<SRC>()) + " with value " +
		       ConvertToString::Operation<SRC>(input) +
		       " can't be cast because the value is out of range for the destination type " +
		       TypeIdToString(CastValueTypeId<DST>());
	} else {
		return "Type " + TypeIdToString(CastValueTypeId<SRC>()) + " with value " +
		       ConvertToString::Operation<SRC>(input) + " can't be cast to the destination type " +
		       TypeIdToString(CastValueTypeId<DST>());
	}
}

} // namespace vellum
