#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace vellum {

class ComplexJSON;

//! Byte-string functions of the whole engine. Only the 26 ASCII letters have a
//! case; bytes 0x80-0xFF pass every case operation unchanged, so UTF-8 text is
//! safe. Stateless: every function is static and pure (trimming changes only
//! the string it is given).
class StringUtil {
public:
	static bool CharacterIsSpace(char c) {
		return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
	}
	static bool CharacterIsDigit(char c) { return c >= '0' && c <= '9'; }
	static bool CharacterIsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
	static char CharacterToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
	static char CharacterToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }
	//! 256-entry tables indexed by an unsigned byte: each entry is the byte itself, except that
	//! 'A'-'Z' map to 'a'-'z' (lower) or 'a'-'z' to 'A'-'Z' (upper).
	static const uint8_t ASCII_TO_LOWER_MAP[256];
	static const uint8_t ASCII_TO_UPPER_MAP[256];

	//! Copies with 'A'-'Z' lowered, or 'a'-'z' raised.
	static std::string Lower(const std::string &str);
	static std::string Upper(const std::string &str);
	static bool IsLower(const std::string &str);
	static bool IsUpper(const std::string &str);
	//! The first letter of every word raised, the other letters lowered; any
	//! byte that is not an ASCII letter starts a new word.
	static std::string Title(const std::string &str);

	//! Equal lengths and equal bytes after ASCII lowering.
	static bool CIEquals(const std::string &l1, const std::string &l2);
	static bool CIEquals(const char *l1, idx_t l1_size, const char *l2, idx_t l2_size);
	//! Jenkins' one-at-a-time hash of the lowered bytes; equal for CIEquals strings.
	static uint64_t CIHash(const std::string &str);
	//! Strict weak ordering on the ASCII upper-cased bytes.
	static bool CILessThan(const std::string &l1, const std::string &l2);
	//! Index of the first element that CIEquals the text, else DConstants::INVALID_INDEX.
	static idx_t CIFind(const vector<std::string> &vec, const std::string &str);

	static void LTrim(std::string &str);
	static void RTrim(std::string &str);
	//! Removes trailing bytes that occur in chars_to_trim.
	static void RTrim(std::string &str, const std::string &chars_to_trim);
	static void Trim(std::string &str);

	static bool StartsWith(const std::string &str, const std::string &prefix);
	static bool EndsWith(const std::string &str, const std::string &suffix);
	static bool Contains(const std::string &haystack, char needle);
	static bool Contains(const std::string &haystack, const std::string &needle);
	//! Position of the first occurrence, else DConstants::INVALID_INDEX.
	static idx_t Find(const std::string &haystack, const std::string &needle);

	//! Pieces read like lines ending in the delimiter: a trailing delimiter adds
	//! no empty piece, and the empty text gives no piece.
	static vector<std::string> Split(const std::string &str, char delimiter);
	//! The non-empty pieces between delimiters; the whole input when there are none.
	static vector<std::string> Split(const std::string &str, const std::string &delimiter);
	//! Entries of a delimited list whose entries may be quoted. Throws
	//! ParserException for an unterminated quote or a missing delimiter.
	static vector<std::string> SplitWithQuote(const std::string &str, char delimiter = ',', char quote = '"');
	//! Pieces split only outside brackets. Throws InvalidInputException for
	//! unbalanced brackets.
	static vector<std::string> SplitWithParentheses(const std::string &str, char delimiter = ',', char par_open = '(',
	                                                char par_close = ')');

	static std::string Join(const vector<std::string> &input, const std::string &separator);
	static std::string Join(const std::set<std::string> &input, const std::string &separator);
	//! Replaces every occurrence; inserted text is not searched again. Throws
	//! InternalException for an empty search text.
	static std::string Replace(std::string source, const std::string &from, const std::string &to);
	static std::string Repeat(const std::string &str, idx_t n);

	//! The standard conversion of decimal text to an unsigned 64-bit value;
	//! throws std::invalid_argument / std::out_of_range ("stoull").
	static uint64_t ToUnsigned(const std::string &str);
	//! '1.5 KiB' for multiplier 1024, '1.5 kB' for 1000; small counts in bytes.
	static std::string BytesToHumanReadableString(idx_t bytes, idx_t multiplier = 1024);

	//! Path parts; both '/' and '\' separate components.
	static std::string GetFileName(const std::string &file_path);
	static std::string GetFileExtension(const std::string &file_name);
	static std::string GetFileStem(const std::string &file_name);
	static std::string GetFilePath(const std::string &file_path);

	//! Advances pos past a UTF-8 byte-order mark at the start of the buffer.
	static void SkipBOM(const char *buffer_ptr, const idx_t &buffer_size, idx_t &buffer_pos);
	//! Random lower-case hexadecimal text of the given length.
	static std::string GenerateRandomName(idx_t length = 16);

	//! The engine's general text formatter: printf-style templates filled from
	//! typed arguments (see Exception::ConstructMessage).
	template <typename... ARGS>
	static std::string Format(const std::string &fmt_str, ARGS... params) {
		return Exception::ConstructMessage(fmt_str, params...);
	}

	//! The JSON error text: "exception_type", "exception_message", then one
	//! string member per extra-information entry.
	static std::string ExceptionToJSONMap(ExceptionType type, const std::string &message,
	                                      const std::unordered_map<std::string, std::string> &map);
	//! A JSON object with one string member per entry; "{}" for none.
	static std::string ToJSONMap(const std::unordered_map<std::string, std::string> &map);
	//! Parses a JSON object into a tree. A text that is not a JSON object throws
	//! SerializationException unless ignore_errors is set, in which case the
	//! whole text comes back as a value node.
	static unique_ptr<ComplexJSON> ParseJSONMap(const std::string &json, bool ignore_errors = false);
	static std::string ToComplexJSONMap(const ComplexJSON &complex_json);
	//! The empty text for valid JSON, else a message naming the failing byte.
	static std::string ValidateJSON(const char *data, const idx_t &len);

	// Similarity of names, for the suggestions of "not found" errors.
	//! The edit distance of the lower-cased strings, with the given cost of a
	//! substitution (insertions and deletions cost 1).
	static idx_t LevenshteinDistance(const std::string &s1, const std::string &s2, idx_t not_equal_penalty = 1);
	//! The edit score: LevenshteinDistance with substitution cost 3, lower is closer.
	static idx_t SimilarityScore(const std::string &s1, const std::string &s2);
	//! The Jaro-Winkler similarity of the byte strings, 0 to 1, higher is closer.
	static double SimilarityRating(const std::string &s1, const std::string &s2);
	//! The best strings, best first: always the best one, then up to n in all
	//! while their score reaches the threshold.
	static vector<std::string> TopNStrings(vector<std::pair<std::string, double>> scores, idx_t n = 5,
	                                       double threshold = 0.5);
	//! The closest strings by distance: always the closest one, then up to n in
	//! all while their distance stays within the threshold.
	static vector<std::string> TopNStrings(const vector<std::pair<std::string, idx_t>> &scores, idx_t n = 5,
	                                       idx_t threshold = 5);
	static vector<std::string> TopNLevenshtein(const vector<std::string> &strings, const std::string &target,
	                                           idx_t n = 5, idx_t threshold = 5);
	static vector<std::string> TopNJaroWinkler(const vector<std::string> &strings, const std::string &target,
	                                           idx_t n = 5, double threshold = 0.5);
	//! A line break, the candidate type, ": " and the candidates in double
	//! quotes separated by ", "; empty without candidates.
	static std::string CandidatesMessage(const vector<std::string> &candidates,
	                                     const std::string &candidate_type = "Candidates");
	static std::string CandidatesErrorMessage(const vector<std::string> &strings, const std::string &target,
	                                          const std::string &message_prefix, idx_t n = 5);
};

//! Hash and equality of the engine's case-insensitive unordered maps and sets.
struct CaseInsensitiveStringHashFunction {
	uint64_t operator()(const std::string &str) const { return StringUtil::CIHash(str); }
};

struct CaseInsensitiveStringEquality {
	bool operator()(const std::string &a, const std::string &b) const { return StringUtil::CIEquals(a, b); }
};

//! Ordering of the engine's case-insensitive ordered maps.
struct CaseInsensitiveStringCompare {
	bool operator()(const std::string &s1, const std::string &s2) const { return StringUtil::CILessThan(s1, s2); }
};

} // namespace vellum
