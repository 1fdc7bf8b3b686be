#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

// The getters of the engine's own string functions. Each builds its record or set afresh on
// every call and keeps no state; records without a name get it from the static function list.

//! prefix(string, search_string): whether the string starts with the search string.
struct PrefixFun {
	static ScalarFunction GetFunction();
};

//! suffix(string, search_string), also ends_with: whether the string ends with it.
struct SuffixFun {
	static ScalarFunction GetFunction();
};

//! The VARCHAR overload of contains: whether the search string occurs in the string.
ScalarFunction GetStringContains();

//! contains: the string overload, then the list, map and struct overloads.
struct ContainsFun {
	static ScalarFunctionSet GetFunctions();
};

//! "~~" (LIKE), with a prepared matcher for constant patterns of literal text and '%'.
struct LikeFun {
	static ScalarFunction GetFunction();
};

//! "!~~" (NOT LIKE).
struct NotLikeFun {
	static ScalarFunction GetFunction();
};

//! "~~*" (ILIKE): Unicode lower-casing of both sides, or a byte-table kernel when statistics
//! prove the strings ASCII.
struct ILikeFun {
	static ScalarFunction GetFunction();
};

//! "!~~*" (NOT ILIKE).
struct NotILikeFun {
	static ScalarFunction GetFunction();
};

//! "~~~" (GLOB).
struct GlobPatternFun {
	static ScalarFunction GetFunction();
};

//! like_escape(string, pattern, escape) and its negated and case-insensitive forms.
struct LikeEscapeFun {
	static ScalarFunction GetFunction();
};

struct NotLikeEscapeFun {
	static ScalarFunction GetFunction();
};

struct IlikeEscapeFun {
	static ScalarFunction GetFunction();
};

struct NotIlikeEscapeFun {
	static ScalarFunction GetFunction();
};

//! lower (alias lcase): Unicode simple lower-case mapping; also the "nocase" collation.
struct LowerFun {
	static ScalarFunction GetFunction();
};

//! upper (alias ucase).
struct UpperFun {
	static ScalarFunction GetFunction();
};

//! substring (alias substr): a window of code points; (VARCHAR, BIGINT, BIGINT) and
//! (VARCHAR, BIGINT).
struct SubstringFun {
	static ScalarFunctionSet GetFunctions();
};

//! substring_grapheme: a window of grapheme clusters, with the same two overloads.
struct SubstringGraphemeFun {
	static ScalarFunctionSet GetFunctions();
};

//! concat(value, ...): strings or lists joined, NULL inputs skipped.
struct ConcatFun {
	static ScalarFunction GetFunction();
};

//! "||": two strings, blobs or lists joined; a NULL input gives NULL.
struct ConcatOperatorFun {
	static ScalarFunction GetFunction();
};

//! concat_ws(separator, value, ...): values joined with the separator, NULL values skipped.
struct ConcatWsFun {
	static ScalarFunction GetFunction();
};

//! list_concat (and its aliases, and the "+" of two lists): lists joined, NULL lists skipped.
//! No fixed arguments, varargs LIST(ANY), return type LIST(ANY), SPECIAL_HANDLING of NULLs.
struct ListConcatFun {
	static ScalarFunction GetFunction();
};

//! regexp_extract_all(string, regex[, group[, options]]): every non-overlapping match.
struct RegexpExtractAllFun {
	static ScalarFunctionSet GetFunctions();
};

//! strlen(string): the byte length.
struct StrlenFun {
	static ScalarFunction GetFunction();
};

//! length (aliases len, char_length, character_length): code points of a string, bits of a
//! bit string, elements of a list or array.
struct LengthFun {
	static ScalarFunctionSet GetFunctions();
};

//! length_grapheme(string): grapheme clusters.
struct LengthGraphemeFun {
	static ScalarFunctionSet GetFunctions();
};

//! bit_length: bits of a string's bytes or of a bit string.
struct BitLengthFun {
	static ScalarFunctionSet GetFunctions();
};

//! octet_length: bytes of a blob, or data bytes of a bit string.
struct OctetLengthFun {
	static ScalarFunctionSet GetFunctions();
};

//! array_length(value[, dimension]): elements of a list or array, or of a nested array level.
struct ArrayLengthFun {
	static ScalarFunctionSet GetFunctions();
};

} // namespace vellum
