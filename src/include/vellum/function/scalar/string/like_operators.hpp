#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/string_type.hpp"

namespace vellum {

// The matching engines of LIKE, ILIKE and GLOB and the per-row operator structs that the
// vector kernels call. Everything here is a pure function of its arguments; nothing allocates
// while matching, apart from the lower-cased copies of ILIKE on text that may hold non-ASCII
// characters (which stay on the stack for short strings).

//! Compares bytes as they are; '_' consumes one whole UTF-8 character.
struct StandardCharacterReader {
	static inline char ReadByte(const char *data, idx_t position) { return data[position]; }
	static inline void AdvanceCharacter(const char *data, idx_t length, idx_t &position) {
		position++;
		while (position < length && (static_cast<unsigned char>(data[position]) & 0xC0) == 0x80) {
			position++;
		}
	}
};

//! Compares both sides through the ASCII lower-case table; '_' consumes one byte.
struct ASCIILCaseReader {
	static inline char ReadByte(const char *data, idx_t position) {
		return static_cast<char>(StringUtil::ASCII_TO_LOWER_MAP[static_cast<unsigned char>(data[position])]);
	}
	static inline void AdvanceCharacter(const char *data, idx_t length, idx_t &position) { position++; }
};

[[noreturn]] void ThrowLikePatternEndsWithEscape();

//! Whether the whole string matches the whole pattern. MULTI_WILDCARD matches any run of
//! characters, SINGLE_WILDCARD one character as READER counts them; with HAS_ESCAPE a pattern
//! byte equal to `escape` makes the next pattern byte a literal. Backtracks recursively at each
//! run of MULTI_WILDCARD, as deep as the pattern has such runs. Throws SyntaxException "Like
//! pattern must not end with escape character!" when it reaches an escape that ends the
//! pattern while the string still has bytes.
template <char MULTI_WILDCARD, char SINGLE_WILDCARD, bool HAS_ESCAPE, class READER>
bool TemplatedLikeOperator(const char *sdata, idx_t slen, const char *pdata, idx_t plen, char escape) {
	idx_t pidx = 0;
	idx_t sidx = 0;
	for (; pidx < plen && sidx < slen; pidx++) {
		char pchar = READER::ReadByte(pdata, pidx);
		if (HAS_ESCAPE && pchar == escape) {
			pidx++;
			if (pidx == plen) {
				ThrowLikePatternEndsWithEscape();
			}
			// the escaped byte is taken raw and has no wildcard meaning
			if (pdata[pidx] != READER::ReadByte(sdata, sidx)) {
				return false;
			}
			sidx++;
		} else if (pchar == SINGLE_WILDCARD) {
			READER::AdvanceCharacter(sdata, slen, sidx);
		} else if (pchar == MULTI_WILDCARD) {
			while (pidx < plen && pdata[pidx] == MULTI_WILDCARD) {
				pidx++;
			}
			if (pidx == plen) {
				return true;
			}
			// a literal after the run must match the first byte of any continuation: positions
			// where it does not are skipped without a call that would fail at once
			const char next = READER::ReadByte(pdata, pidx);
			const bool literal_next = next != SINGLE_WILDCARD && !(HAS_ESCAPE && next == escape);
			for (; sidx < slen; sidx++) {
				if (literal_next && READER::ReadByte(sdata, sidx) != next) {
					continue;
				}
				if (TemplatedLikeOperator<MULTI_WILDCARD, SINGLE_WILDCARD, HAS_ESCAPE, READER>(
				        sdata + sidx, slen - sidx, pdata + pidx, plen - pidx, escape)) {
					return true;
				}
			}
			return false;
		} else if (pchar == READER::ReadByte(sdata, sidx)) {
			sidx++;
		} else {
			return false;
		}
	}
	while (pidx < plen && pdata[pidx] == MULTI_WILDCARD) {
		pidx++;
	}
	return pidx == plen && sidx == slen;
}

//! Case-sensitive LIKE without an escape character.
bool LikeOperatorFunction(const char *sdata, idx_t slen, const char *pdata, idx_t plen);
bool LikeOperatorFunction(const string_t &str, const string_t &pattern);
//! LIKE with an escape character (the NUL byte when the caller has none).
bool LikeEscapeOperatorFunction(const string_t &str, const string_t &pattern, char escape);
//! ILIKE: string and pattern lower-cased by Unicode rules, then matched with the escape rule;
//! the escape character itself is not lower-cased. With the default a NUL byte in the pattern
//! escapes the byte after it.
bool ILikeOperatorFunction(const string_t &str, const string_t &pattern, char escape = '\0');
//! ILIKE on ASCII strings: bytes compared through the ASCII lower-case table, no escape.
bool ILikeOperatorASCIIFunction(const string_t &str, const string_t &pattern);
//! GLOB over raw bytes: '*', '?' (when allowed), bracket sets with ranges and '!', and
//! backslash escapes. Never throws; malformed patterns simply do not match.
bool Glob(const char *sdata, idx_t slen, const char *pdata, idx_t plen, bool allow_question_mark = true);
//! The escape character of an escape string: NUL for the empty string, else its one byte.
//! SyntaxException "Invalid escape string. Escape string must be empty or one character."
//! for two or more bytes.
char GetEscapeChar(const string_t &escape);

struct LikeOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE pattern) {
		return LikeOperatorFunction(str, pattern);
	}
};

struct NotLikeOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE pattern) {
		return !LikeOperatorFunction(str, pattern);
	}
};

struct ILikeOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE pattern) {
		return ILikeOperatorFunction(str, pattern);
	}
};

struct NotILikeOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE pattern) {
		return !ILikeOperatorFunction(str, pattern);
	}
};

struct ILikeOperatorASCII {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE pattern) {
		return ILikeOperatorASCIIFunction(str, pattern);
	}
};

struct NotILikeOperatorASCII {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE pattern) {
		return !ILikeOperatorASCIIFunction(str, pattern);
	}
};

struct GlobOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE pattern) {
		return Glob(str.GetData(), str.GetSize(), pattern.GetData(), pattern.GetSize());
	}
};

// The escape forms check the escape string on every row they compute, before matching.

struct LikeEscapeOperator {
	template <class A_TYPE, class B_TYPE, class C_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(A_TYPE str, B_TYPE pattern, C_TYPE escape) {
		return LikeEscapeOperatorFunction(str, pattern, GetEscapeChar(escape));
	}
};

struct NotLikeEscapeOperator {
	template <class A_TYPE, class B_TYPE, class C_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(A_TYPE str, B_TYPE pattern, C_TYPE escape) {
		return !LikeEscapeOperatorFunction(str, pattern, GetEscapeChar(escape));
	}
};

struct ILikeEscapeOperator {
	template <class A_TYPE, class B_TYPE, class C_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(A_TYPE str, B_TYPE pattern, C_TYPE escape) {
		return ILikeOperatorFunction(str, pattern, GetEscapeChar(escape));
	}
};

struct NotILikeEscapeOperator {
	template <class A_TYPE, class B_TYPE, class C_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(A_TYPE str, B_TYPE pattern, C_TYPE escape) {
		return !ILikeOperatorFunction(str, pattern, GetEscapeChar(escape));
	}
};

} // namespace vellum
