#include "vellum/function/scalar/string/like_operators.hpp"

#include "vellum/common/unique_ptr.hpp"
#include "vellum/function/scalar/string/case_conversion.hpp"

namespace vellum {

namespace {

//! Scratch space for one lower-cased operand: on the stack for short strings, so that ILIKE
//! on typical values allocates nothing per row; on the heap (freed with the buffer, also when
//! the matcher throws) for longer ones.
class LowerCasedText {
public:
	LowerCasedText(const char *data, idx_t length) {
		size = LowerLength(data, length);
		char *target = inline_bytes;
		if (size > sizeof(inline_bytes)) {
			heap_bytes = unique_ptr<char[]>(new char[size]);
			target = heap_bytes.get();
		}
		LowerCase(data, length, target);
		text = target;
	}

	const char *text;
	idx_t size;

private:
	char inline_bytes[256];
	unique_ptr<char[]> heap_bytes;
};

} // namespace

void ThrowLikePatternEndsWithEscape() {
	throw SyntaxException("Like pattern must not end with escape character!");
}

bool LikeOperatorFunction(const char *sdata, idx_t slen, const char *pdata, idx_t plen) {
	return TemplatedLikeOperator<'%', '_', false, StandardCharacterReader>(sdata, slen, pdata, plen, '\0');
}

bool LikeOperatorFunction(const string_t &str, const string_t &pattern) {
	return LikeOperatorFunction(str.GetData(), str.GetSize(), pattern.GetData(), pattern.GetSize());
}

bool LikeEscapeOperatorFunction(const string_t &str, const string_t &pattern, char escape) {
	return TemplatedLikeOperator<'%', '_', true, StandardCharacterReader>(str.GetData(), str.GetSize(),
	                                                                      pattern.GetData(), pattern.GetSize(), escape);
}

bool ILikeOperatorFunction(const string_t &str, const string_t &pattern, char escape) {
	LowerCasedText lower_str(str.GetData(), str.GetSize());
	LowerCasedText lower_pattern(pattern.GetData(), pattern.GetSize());
	return TemplatedLikeOperator<'%', '_', true, StandardCharacterReader>(
	    lower_str.text, lower_str.size, lower_pattern.text, lower_pattern.size, escape);
}

bool ILikeOperatorASCIIFunction(const string_t &str, const string_t &pattern) {
	return TemplatedLikeOperator<'%', '_', false, ASCIILCaseReader>(str.GetData(), str.GetSize(), pattern.GetData(),
	                                                                pattern.GetSize(), '\0');
}

char GetEscapeChar(const string_t &escape) {
	auto size = escape.GetSize();
	if (size > 1) {
		throw SyntaxException("Invalid escape string. Escape string must be empty or one character.");
	}
	return size == 0 ? '\0' : escape.GetData()[0];
}

bool Glob(const char *sdata, idx_t slen, const char *pdata, idx_t plen, bool allow_question_mark) {
	idx_t sidx = 0;
	idx_t pidx = 0;
	while (sidx < slen && pidx < plen) {
		const char pchar = pdata[pidx];
		const char schar = sdata[sidx];
		if (pchar == '*') {
			while (pidx < plen && pdata[pidx] == '*') {
				pidx++;
			}
			if (pidx == plen) {
				return true;
			}
			for (; sidx < slen; sidx++) {
				if (Glob(sdata + sidx, slen - sidx, pdata + pidx, plen - pidx, true)) {
					return true;
				}
			}
			return false;
		}
		if (pchar == '?' && allow_question_mark) {
			// any single byte
		} else if (pchar == '[' || pchar == '?') {
			// a bracket set (a '?' opens one too when it is not a wildcard)
			pidx++;
			if (pidx == plen) {
				return false;
			}
			bool negated = false;
			if (pdata[pidx] == '!') {
				negated = true;
				pidx++;
			}
			const idx_t set_start = pidx;
			bool found = negated;
			bool closed = false;
			const auto byte = static_cast<signed char>(schar);
			while (pidx < plen) {
				if (pdata[pidx] == ']' && pidx > set_start) {
					closed = true;
					break;
				}
				if (pidx + 1 == plen) {
					return false;
				}
				bool matches;
				if (pdata[pidx + 1] == '-') {
					if (pidx + 2 == plen) {
						return false;
					}
					// range bounds compare as signed bytes
					matches = static_cast<signed char>(pdata[pidx]) <= byte &&
					          byte <= static_cast<signed char>(pdata[pidx + 2]);
					pidx += 3;
				} else {
					matches = pdata[pidx] == schar;
					pidx++;
				}
				// the first matching element decides
				if (found == negated && matches) {
					found = !negated;
				}
			}
			if (!closed || !found) {
				return false;
			}
		} else if (pchar == '\\') {
			pidx++;
			if (pidx == plen) {
				return false;
			}
			if (pdata[pidx] != schar) {
				return false;
			}
		} else if (pchar != schar) {
			return false;
		}
		pidx++;
		sidx++;
	}
	while (pidx < plen && pdata[pidx] == '*') {
		pidx++;
	}
	return pidx == plen && sidx == slen;
}

} // namespace vellum
