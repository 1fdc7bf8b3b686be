#pragma once

// The value-level casts of the byte-string types: BLOB and BIT to and from text and to each
// other, UUID to and from text and blobs, BIT to and from numbers. Results that are strings
// are allocated in the result vector's string heap. Instances exist for the pairs the cast
// dispatch uses (string_t sources and results; hugeint_t for UUIDs; the numeric types for
// BIT).

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/string_type.hpp"

namespace vellum {

class Vector;
struct CastParameters;

//! A BLOB as its escaped text: printable bytes as themselves, others as \xHH.
struct CastFromBlob {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};
//! A BLOB as a BIT of its bytes; an empty blob throws "Cannot cast empty BLOB to BIT".
struct CastFromBlobToBit {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};
//! A BIT as its text of '0' and '1'.
struct CastFromBitToString {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};
//! A BIT as a BLOB of its data bytes, the padding cleared.
struct CastFromBitToBlob {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};
//! A UUID as its 36-character lowercase text.
struct CastFromUUID {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};
//! A UUID as its 16 big-endian bytes.
struct CastFromUUIDToBlob {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

//! Escaped text into a BLOB; malformed escapes and non-ASCII bytes are reported through
//! the parameters.
struct TryCastToBlob {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, Vector &result_vector, CastParameters &parameters);
};
//! Text of '0' and '1' into a BIT; empty text and other characters are reported.
struct TryCastToBit {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, Vector &result_vector, CastParameters &parameters);
};
//! Text into a UUID: 32 hexadecimal digits, hyphens anywhere and optional braces; with the
//! strict flag exactly the 8-4-4-4-12 form. Reports nothing: the loop's message is used.
struct TryCastToUUID {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, Vector &result_vector, CastParameters &parameters);
};
//! A BLOB of exactly 16 bytes into a UUID.
struct TryCastBlobToUUID {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, bool strict = false);
	//! The same, reporting "BLOB must be exactly 16 bytes to convert to UUID".
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, Vector &result_vector, CastParameters &parameters);
};

//! The bits of a BIT as the bit pattern of a number (big-endian, zero-extended); a bit
//! string longer than the target throws "Bitstring doesn't fit inside of %s".
struct CastFromBitToNumeric {
	template <class SRC, class DST>
	static bool Operation(SRC input, DST &result, CastParameters &parameters);
};
//! A number as the BIT of its native bytes, most significant first.
struct NumericTryCastToBit {
	template <class SRC>
	static string_t Operation(SRC input, Vector &result);
};

template <>
string_t CastFromBlob::Operation(string_t input, Vector &result);
template <>
string_t CastFromBlobToBit::Operation(string_t input, Vector &result);
template <>
string_t CastFromBitToString::Operation(string_t input, Vector &result);
template <>
string_t CastFromBitToBlob::Operation(string_t input, Vector &result);
template <>
string_t CastFromUUID::Operation(hugeint_t input, Vector &result);
template <>
string_t CastFromUUIDToBlob::Operation(hugeint_t input, Vector &result);
template <>
bool TryCastToBlob::Operation(string_t input, string_t &result, Vector &result_vector, CastParameters &parameters);
template <>
bool TryCastToBit::Operation(string_t input, string_t &result, Vector &result_vector, CastParameters &parameters);
template <>
bool TryCastToUUID::Operation(string_t input, hugeint_t &result, Vector &result_vector, CastParameters &parameters);
template <>
bool TryCastBlobToUUID::Operation(string_t input, hugeint_t &result, bool strict);
template <>
bool TryCastBlobToUUID::Operation(string_t input, hugeint_t &result, Vector &result_vector, CastParameters &parameters);

} // namespace vellum
