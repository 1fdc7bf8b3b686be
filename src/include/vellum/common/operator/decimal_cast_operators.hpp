#pragma once

// The value-level conversions into and out of DECIMAL(width, scale). A decimal is its
// value times 10^scale held in the storage type of its width: int16_t up to width 4,
// int32_t up to 9, int64_t up to 18, hugeint_t up to 38. The fallible members report
// their own message through `HandleCastError::AssignError` (which throws without an error
// slot) before they return false.

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstdint>

namespace vellum {

class Vector;
struct CastParameters;

//! A number or text into the storage type DST of a DECIMAL(width, scale). Sources: bool,
//! the eight integers, hugeint_t, uhugeint_t, float, double and string_t (point separator).
//! Failures: "Could not cast value %d to DECIMAL(%d,%d)" (8- to 64-bit integers into 16- to
//! 64-bit storage), the same with %s (128-bit storage, HUGEINT and UHUGEINT sources),
//! "Could not cast value %f to DECIMAL(%d,%d)" (floating point), "Could not convert string
//! \"%s\" to DECIMAL(%d,%d)" (text).
struct TryCastToDecimal {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale);
};

//! Text with a comma as the decimal separator into a DECIMAL.
struct TryCastToDecimalCommaSeparated {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale);
};

//! The stored integer SRC of a DECIMAL(width, scale) into DST: bool (nonzero), the integers
//! (rounded half away from zero, range-tested: "Failed to cast decimal value %d to type %s",
//! with %s for 128-bit storage), float and double (never fail). The width is not used.
struct TryCastFromDecimal {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale);
};

//! The text of a DECIMAL value in the result vector; never fails.
struct StringCastFromDecimal {
	template <class SRC>
	static string_t Operation(SRC input, uint8_t width, uint8_t scale, Vector &result);
};

//! A 128-bit decimal to an integer type, rounded half away from zero.
template <class T>
bool TryCastHugeDecimalToNumeric(hugeint_t input, T &result, CastParameters &parameters, uint8_t scale);
//! A HUGEINT into a decimal of storage T.
template <class T>
bool HugeintToDecimalCast(hugeint_t input, T &result, CastParameters &parameters, uint8_t width, uint8_t scale);
//! An 8- to 64-bit integer into a decimal of 128-bit storage.
template <class SRC>
bool NumericToHugeDecimalCast(SRC input, hugeint_t &result, CastParameters &parameters, uint8_t width, uint8_t scale);
//! Parses decimal text (sign, digits with single underscores, one SEPARATOR, exponent,
//! surrounding whitespace) into storage T, rounding digits beyond the scale half away from
//! zero. Ignores the strict flag.
template <class T, char SEPARATOR = '.'>
bool TryDecimalStringCast(const char *string_ptr, idx_t string_size, T &result, CastParameters &parameters,
                          uint8_t width, uint8_t scale);

} // namespace vellum
