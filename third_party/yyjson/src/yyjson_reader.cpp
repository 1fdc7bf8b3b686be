// The JSON reader: one pass over the input, no recursion, values appended to
// one array in document order.
//
// The input is always followed by zero bytes (a copy with padding, or the
// caller's padding for in-place reads), so scanning loops stop at a zero byte
// and only then ask whether the end was reached. Strings are unescaped where
// they stand and terminated with a zero byte, which is why the reader works on
// a copy unless the caller allows in-place reading.
#include "yyjson_internal.hpp"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace yyjson_impl;

// Zero bytes after a copied input: vector loads may then run up to the end.
constexpr size_t COPY_PADDING = 64;
// Bytes of the value buffer taken by the document header, kept a multiple of
// the value size so that values stay aligned.
constexpr size_t DOC_HEADER_SIZE =
    (sizeof(yyjson_doc) + sizeof(yyjson_val) - 1) / sizeof(yyjson_val) * sizeof(yyjson_val);

// Bytes that end a run of plain string content: the quote, the backslash,
// control characters and every byte of a multi-byte UTF-8 sequence.
struct StringStopTable {
	bool stop[256];
	constexpr StringStopTable() : stop() {
		for (int c = 0; c < 256; c++) {
			stop[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
		}
	}
};
constexpr StringStopTable STRING_STOP;

constexpr double POW10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline int HexValue(uint8_t c) {
	if (IsDigit(c)) {
		return c - '0';
	}
	uint8_t lower = c | 0x20;
	if (lower >= 'a' && lower <= 'f') {
		return lower - 'a' + 10;
	}
	return -1;
}

// Whether `p` starts the case-insensitive word `word` (lower case).
inline bool MatchWordNoCase(const uint8_t *p, const uint8_t *end, const char *word, size_t len) {
	if (static_cast<size_t>(end - p) < len) {
		return false;
	}
	for (size_t i = 0; i < len; i++) {
		if ((p[i] | 0x20) != static_cast<uint8_t>(word[i])) {
			return false;
		}
	}
	return true;
}

class Reader {
public:
	Reader(uint8_t *hdr, size_t len, size_t padding, yyjson_read_flag flags, const yyjson_alc &alc)
	    : hdr(hdr), end(hdr + len), read_end(hdr + len + padding), flags(flags), alc(alc) {}

	// Parses the whole input; returns the value buffer (document header first)
	// or null with the error filled in.
	uint8_t *Parse(yyjson_doc *&doc_out);

	yyjson_read_code error_code = YYJSON_READ_SUCCESS;
	const char *error_msg = nullptr;
	size_t error_pos = 0;

private:
	// Records the error and returns null, the failure value of every step.
	uint8_t *Fail(yyjson_read_code code, const char *msg, const uint8_t *pos) {
		if (pos >= end) {
			code = YYJSON_READ_ERROR_UNEXPECTED_END;
			msg = "unexpected end of data";
			pos = end;
		}
		error_code = code;
		error_msg = msg;
		error_pos = static_cast<size_t>(pos - hdr);
		return nullptr;
	}
	uint8_t *FailUnexpected(const uint8_t *pos) {
		return Fail(YYJSON_READ_ERROR_UNEXPECTED_CHARACTER, "unexpected character", pos);
	}

	bool Has(yyjson_read_flag flag) const { return (flags & flag) != 0; }

	// Each step takes the read position and returns the position after what
	// it read, or null after recording an error.
	uint8_t *SkipSpace(uint8_t *cur);
	uint8_t *SkipComments(uint8_t *cur);
	uint8_t *ReadString(uint8_t *cur, yyjson_val *val);
	uint8_t *ReadEscapedString(uint8_t *start, uint8_t *src, yyjson_val *val);
	uint8_t *ReadNumber(uint8_t *cur, yyjson_val *val);
	uint8_t *ReadNumberAsRaw(uint8_t *cur, yyjson_val *val);
	uint8_t *ReadInfOrNan(uint8_t *cur, yyjson_val *val);
	uint8_t *ReadLiteral(uint8_t *cur, yyjson_val *val);
	uint8_t *ReadScalar(uint8_t *cur, yyjson_val *val);
	bool Grow(yyjson_val *&val, yyjson_val *&ctn, yyjson_val *&val_end, size_t need);

	uint8_t *const hdr;
	uint8_t *const end;
	// Last byte + 1 that may be read: the end plus the zero padding.
	uint8_t *const read_end;
	const yyjson_read_flag flags;
	const yyjson_alc &alc;

	uint8_t *val_buf = nullptr;
	size_t val_cap = 0;
};

uint8_t *Reader::SkipComments(uint8_t *cur) {
	if (!Has(YYJSON_READ_ALLOW_COMMENTS)) {
		return cur;
	}
	for (;;) {
		if (cur[0] != '/') {
			return cur;
		}
		if (cur[1] == '/') {
			cur += 2;
			while (cur < end && *cur != '\n') {
				cur++;
			}
		} else if (cur[1] == '*') {
			uint8_t *start = cur;
			cur += 2;
			for (;;) {
				if (cur + 1 >= end) {
					return Fail(YYJSON_READ_ERROR_INVALID_COMMENT, "unclosed multiline comment", start);
				}
				if (cur[0] == '*' && cur[1] == '/') {
					cur += 2;
					break;
				}
				cur++;
			}
		} else {
			return cur;
		}
		while (WHITESPACE[*cur]) {
			cur++;
		}
	}
}

__attribute__((always_inline)) inline uint8_t *Reader::SkipSpace(uint8_t *cur) {
	if (yyjson_likely(*cur > ' ')) {
		return yyjson_likely(*cur != '/') ? cur : SkipComments(cur);
	}
	while (WHITESPACE[*cur]) {
		cur++;
	}
	if (yyjson_unlikely(*cur == '/')) {
		return SkipComments(cur);
	}
	return cur;
}

// `cur` is at the opening quote. The common case, a string without escapes,
// is a scan to the closing quote, which becomes the string's terminator.
__attribute__((always_inline)) inline uint8_t *Reader::ReadString(uint8_t *cur, yyjson_val *val) {
	uint8_t *start = cur + 1;
	uint8_t *src = start;
	bool valid_utf8 = true;
	for (;;) {
#if defined(__SSE2__)
		const __m128i quote = _mm_set1_epi8('"');
		const __m128i backslash = _mm_set1_epi8('\\');
		const __m128i space = _mm_set1_epi8(0x20);
		while (src + 16 <= read_end) {
			__m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
			// signed comparison: control bytes and bytes of 0x80 and above both
			// compare below the space
			__m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)),
			                               _mm_cmplt_epi8(chunk, space));
			int mask = _mm_movemask_epi8(special);
			if (mask != 0) {
				src += __builtin_ctz(static_cast<unsigned>(mask));
				goto stop;
			}
			src += 16;
		}
#endif
		while (!STRING_STOP.stop[*src]) {
			src++;
		}
#if defined(__SSE2__)
	stop:
#endif
		uint8_t c = *src;
		if (yyjson_likely(c == '"')) {
			*src = 0;
			size_t len = static_cast<size_t>(src - start);
			val->tag = (static_cast<uint64_t>(len) << YYJSON_TAG_BIT) | YYJSON_TYPE_STR |
			           (valid_utf8 ? YYJSON_SUBTYPE_NOESC : YYJSON_SUBTYPE_NONE);
			val->uni.str = reinterpret_cast<const char *>(start);
			return src + 1;
		}
		if (c >= 0x80) {
			size_t n = Utf8SequenceLength(src, end);
			if (yyjson_likely(n != 0)) {
				src += n;
				continue;
			}
			if (!Has(YYJSON_READ_ALLOW_INVALID_UNICODE)) {
				return Fail(YYJSON_READ_ERROR_INVALID_STRING, "invalid UTF-8 encoding in string", src);
			}
			valid_utf8 = false;
			src++;
			continue;
		}
		if (c == '\\') {
			return ReadEscapedString(start, src, val);
		}
		return Fail(YYJSON_READ_ERROR_INVALID_STRING, "unexpected control character in string", src);
	}
}

// The slow path from the first backslash on: decoded bytes are written over
// the input behind the read position (a decoded form is never longer).
uint8_t *Reader::ReadEscapedString(uint8_t *start, uint8_t *src, yyjson_val *val) {
	uint8_t *dst = src;
	for (;;) {
		uint8_t c = *src;
		if (c == '\\') {
			uint8_t kind = src[1];
			switch (kind) {
			case '"':
			case '\\':
			case '/':
				*dst++ = kind;
				src += 2;
				continue;
			case 'b':
				*dst++ = '\b';
				src += 2;
				continue;
			case 'f':
				*dst++ = '\f';
				src += 2;
				continue;
			case 'n':
				*dst++ = '\n';
				src += 2;
				continue;
			case 'r':
				*dst++ = '\r';
				src += 2;
				continue;
			case 't':
				*dst++ = '\t';
				src += 2;
				continue;
			case 'u': {
				uint32_t cp = 0;
				for (int i = 2; i < 6; i++) {
					int digit = HexValue(src[i]);
					if (digit < 0) {
						return Fail(YYJSON_READ_ERROR_INVALID_STRING, "invalid escaped sequence in string", src + i);
					}
					cp = (cp << 4) | static_cast<uint32_t>(digit);
				}
				if (cp >= 0xD800 && cp <= 0xDBFF) {
					if (src[6] != '\\' || src[7] != 'u') {
						return Fail(YYJSON_READ_ERROR_INVALID_STRING, "no low surrogate in string", src + 6);
					}
					uint32_t low = 0;
					for (int i = 8; i < 12; i++) {
						int digit = HexValue(src[i]);
						if (digit < 0) {
							return Fail(YYJSON_READ_ERROR_INVALID_STRING, "invalid escaped sequence in string",
							            src + i);
						}
						low = (low << 4) | static_cast<uint32_t>(digit);
					}
					if (low < 0xDC00 || low > 0xDFFF) {
						return Fail(YYJSON_READ_ERROR_INVALID_STRING, "invalid low surrogate in string", src + 6);
					}
					cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
					src += 12;
				} else if (cp >= 0xDC00 && cp <= 0xDFFF) {
					return Fail(YYJSON_READ_ERROR_INVALID_STRING, "invalid high surrogate in string", src);
				} else {
					src += 6;
				}
				dst = Utf8Encode(dst, cp);
				continue;
			}
			default:
				return Fail(YYJSON_READ_ERROR_INVALID_STRING, "invalid escaped character in string", src + 1);
			}
		}
		if (c == '"') {
			*dst = 0;
			size_t len = static_cast<size_t>(dst - start);
			val->tag = (static_cast<uint64_t>(len) << YYJSON_TAG_BIT) | YYJSON_TYPE_STR;
			val->uni.str = reinterpret_cast<const char *>(start);
			return src + 1;
		}
		if (c >= 0x80) {
			size_t n = Utf8SequenceLength(src, end);
			if (n == 0) {
				if (!Has(YYJSON_READ_ALLOW_INVALID_UNICODE)) {
					return Fail(YYJSON_READ_ERROR_INVALID_STRING, "invalid UTF-8 encoding in string", src);
				}
				n = 1;
			}
			for (size_t i = 0; i < n; i++) {
				dst[i] = src[i];
			}
			dst += n;
			src += n;
			continue;
		}
		if (c < 0x20) {
			return Fail(YYJSON_READ_ERROR_INVALID_STRING, "unexpected control character in string", src);
		}
		// a run of plain bytes
		uint8_t *run = src;
#if defined(__SSE2__)
		const __m128i quote = _mm_set1_epi8('"');
		const __m128i backslash = _mm_set1_epi8('\\');
		const __m128i space = _mm_set1_epi8(0x20);
		while (src + 16 <= read_end) {
			__m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
			__m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)),
			                               _mm_cmplt_epi8(chunk, space));
			int mask = _mm_movemask_epi8(special);
			if (mask != 0) {
				src += __builtin_ctz(static_cast<unsigned>(mask));
				goto copy_run;
			}
			src += 16;
		}
#endif
		while (!STRING_STOP.stop[*src]) {
			src++;
		}
#if defined(__SSE2__)
	copy_run:
#endif
		memmove(dst, run, static_cast<size_t>(src - run));
		dst += src - run;
	}
}

// nan, inf or infinity (any letter case) after an optional minus sign;
// null, with no error recorded, when there is none.
uint8_t *Reader::ReadInfOrNan(uint8_t *cur, yyjson_val *val) {
	uint8_t *p = cur;
	bool negative = *p == '-';
	p += negative;
	double value;
	if (MatchWordNoCase(p, end, "nan", 3)) {
		p += 3;
		value = std::numeric_limits<double>::quiet_NaN();
	} else if (MatchWordNoCase(p, end, "inf", 3)) {
		p += MatchWordNoCase(p, end, "infinity", 8) ? 8 : 3;
		value = std::numeric_limits<double>::infinity();
	} else {
		return nullptr;
	}
	if (Has(YYJSON_READ_NUMBER_AS_RAW)) {
		val->tag = (static_cast<uint64_t>(p - cur) << YYJSON_TAG_BIT) | YYJSON_TYPE_RAW;
		val->uni.str = reinterpret_cast<const char *>(cur);
	} else {
		val->tag = YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL;
		val->uni.f64 = negative ? -value : value;
	}
	return p;
}

// Checks the number grammar only and keeps the text.
uint8_t *Reader::ReadNumberAsRaw(uint8_t *cur, yyjson_val *val) {
	uint8_t *p = cur;
	p += *p == '-';
	if (!IsDigit(*p)) {
		uint8_t *after = Has(YYJSON_READ_ALLOW_INF_AND_NAN) ? ReadInfOrNan(cur, val) : nullptr;
		if (after) {
			return after;
		}
		return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "no digit after minus sign", p);
	}
	if (*p == '0' && IsDigit(p[1])) {
		return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "number with leading zero is not allowed", p + 1);
	}
	while (IsDigit(*p)) {
		p++;
	}
	if (*p == '.') {
		p++;
		if (!IsDigit(*p)) {
			return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "no digit after decimal point", p);
		}
		while (IsDigit(*p)) {
			p++;
		}
	}
	if ((*p | 0x20) == 'e') {
		p++;
		p += *p == '+' || *p == '-';
		if (!IsDigit(*p)) {
			return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "no digit after exponent sign", p);
		}
		while (IsDigit(*p)) {
			p++;
		}
	}
	val->tag = (static_cast<uint64_t>(p - cur) << YYJSON_TAG_BIT) | YYJSON_TYPE_RAW;
	val->uni.str = reinterpret_cast<const char *>(cur);
	return p;
}

// Integers that fit become uint (no sign) or sint (with a minus sign); every
// other number is a real, correctly rounded, or raw text when asked.
__attribute__((always_inline)) inline uint8_t *Reader::ReadNumber(uint8_t *cur, yyjson_val *val) {
	if (yyjson_unlikely(Has(YYJSON_READ_NUMBER_AS_RAW))) {
		return ReadNumberAsRaw(cur, val);
	}
	uint8_t *start = cur;
	bool negative = *cur == '-';
	uint8_t *p = cur + negative;
	if (yyjson_unlikely(!IsDigit(*p))) {
		uint8_t *after = Has(YYJSON_READ_ALLOW_INF_AND_NAN) ? ReadInfOrNan(cur, val) : nullptr;
		if (after) {
			return after;
		}
		return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "no digit after minus sign", p);
	}

	uint64_t sig = 0;
	int sig_digits = 0; // significant digits held in sig (at most 19)
	bool big = false;   // integer part does not fit 64 bits
	if (*p == '0') {
		p++;
		if (yyjson_unlikely(IsDigit(*p))) {
			return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "number with leading zero is not allowed", p);
		}
	} else {
		while (IsDigit(*p) && sig_digits < 19) {
			sig = sig * 10 + static_cast<uint64_t>(*p - '0');
			sig_digits++;
			p++;
		}
		if (IsDigit(*p)) {
			// a twentieth digit fits only below 18446744073709551616
			uint64_t digit = static_cast<uint64_t>(*p - '0');
			constexpr uint64_t LIMIT = 1844674407370955161ULL;
			if (!IsDigit(p[1]) && (sig < LIMIT || (sig == LIMIT && digit <= 5))) {
				sig = sig * 10 + digit;
				p++;
				sig_digits = 20;
			} else {
				big = true;
				while (IsDigit(*p)) {
					p++;
				}
			}
		}
	}

	uint8_t next = *p;
	if (yyjson_likely(next != '.' && (next | 0x20) != 'e')) {
		if (yyjson_likely(!big)) {
			if (!negative) {
				val->tag = YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT;
				val->uni.u64 = sig;
				return p;
			}
			if (sig <= (static_cast<uint64_t>(1) << 63)) {
				val->tag = YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT;
				val->uni.u64 = 0 - sig;
				return p;
			}
		}
		if (Has(YYJSON_READ_BIGNUM_AS_RAW)) {
			val->tag = (static_cast<uint64_t>(p - start) << YYJSON_TAG_BIT) | YYJSON_TYPE_RAW;
			val->uni.str = reinterpret_cast<const char *>(start);
			return p;
		}
		double value = 0;
		fast_float::from_chars(reinterpret_cast<const char *>(start), reinterpret_cast<const char *>(p), value);
		val->tag = YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL;
		val->uni.f64 = value;
		return p;
	}

	// A real. Gather up to 19 significant digits and a decimal exponent for
	// the exact fast path; anything else goes to the full conversion.
	bool exact = !big && sig_digits <= 19;
	int exponent = 0;
	if (next == '.') {
		p++;
		if (yyjson_unlikely(!IsDigit(*p))) {
			return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "no digit after decimal point", p);
		}
		while (IsDigit(*p)) {
			if (sig_digits < 19) {
				sig = sig * 10 + static_cast<uint64_t>(*p - '0');
				exponent--;
				if (sig != 0) {
					sig_digits++;
				}
			} else {
				exact = false;
			}
			p++;
		}
	}
	if ((*p | 0x20) == 'e') {
		p++;
		bool exponent_negative = *p == '-';
		p += *p == '+' || *p == '-';
		if (yyjson_unlikely(!IsDigit(*p))) {
			return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "no digit after exponent sign", p);
		}
		int written = 0;
		while (IsDigit(*p)) {
			if (written < 100000) {
				written = written * 10 + (*p - '0');
			}
			p++;
		}
		exponent += exponent_negative ? -written : written;
	}

	double value;
	if (exact && sig <= (static_cast<uint64_t>(1) << 53) && exponent >= -22 && exponent <= 22) {
		value = static_cast<double>(sig);
		value = exponent < 0 ? value / POW10[-exponent] : value * POW10[exponent];
		value = negative ? -value : value;
	} else {
		value = 0;
		fast_float::from_chars(reinterpret_cast<const char *>(start), reinterpret_cast<const char *>(p), value);
		if (yyjson_unlikely(std::isinf(value))) {
			if (Has(YYJSON_READ_BIGNUM_AS_RAW)) {
				val->tag = (static_cast<uint64_t>(p - start) << YYJSON_TAG_BIT) | YYJSON_TYPE_RAW;
				val->uni.str = reinterpret_cast<const char *>(start);
				return p;
			}
			if (!Has(YYJSON_READ_ALLOW_INF_AND_NAN)) {
				return Fail(YYJSON_READ_ERROR_INVALID_NUMBER, "number is infinity when parsed as double", start);
			}
		}
	}
	val->tag = YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL;
	val->uni.f64 = value;
	return p;
}

uint8_t *Reader::ReadLiteral(uint8_t *cur, yyjson_val *val) {
	// the zero padding makes the five bytes readable whenever cur < end
	const char *word;
	size_t len;
	uint8_t tag;
	switch (*cur) {
	case 't':
		word = "true";
		len = 4;
		tag = YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_TRUE;
		break;
	case 'f':
		word = "false";
		len = 5;
		tag = YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_FALSE;
		break;
	default:
		word = "null";
		len = 4;
		tag = YYJSON_TYPE_NULL;
		break;
	}
	if (yyjson_likely(memcmp(cur, word, len) == 0)) {
		val->tag = tag;
		val->uni.u64 = 0;
		return cur + len;
	}
	if (*cur == 'n' && Has(YYJSON_READ_ALLOW_INF_AND_NAN)) {
		uint8_t *after = ReadInfOrNan(cur, val);
		if (after) {
			return after;
		}
	}
	// a literal cut short by the end of the input
	size_t avail = static_cast<size_t>(end - cur);
	if (avail < len && memcmp(cur, word, avail) == 0) {
		return Fail(YYJSON_READ_ERROR_UNEXPECTED_END, "unexpected end of data", end);
	}
	return Fail(YYJSON_READ_ERROR_LITERAL, "invalid literal", cur);
}

// A value that is not a container, at `cur`.
__attribute__((always_inline)) inline uint8_t *Reader::ReadScalar(uint8_t *cur, yyjson_val *val) {
	uint8_t c = *cur;
	if (c == '"') {
		return ReadString(cur, val);
	}
	if (IsDigit(c) || c == '-') {
		return ReadNumber(cur, val);
	}
	if (c == 't' || c == 'f' || c == 'n') {
		return ReadLiteral(cur, val);
	}
	if (Has(YYJSON_READ_ALLOW_INF_AND_NAN) && (c == 'N' || c == 'I' || c == 'i')) {
		uint8_t *after = ReadInfOrNan(cur, val);
		if (after) {
			return after;
		}
	}
	return FailUnexpected(cur);
}

bool Reader::Grow(yyjson_val *&val, yyjson_val *&ctn, yyjson_val *&val_end, size_t need) {
	yyjson_val *base = reinterpret_cast<yyjson_val *>(val_buf + DOC_HEADER_SIZE);
	size_t used = static_cast<size_t>(val - base);
	size_t ctn_index = static_cast<size_t>(ctn - base);
	size_t new_cap = val_cap + val_cap / 2 + 64;
	if (new_cap < used + need) {
		new_cap = used + need;
	}
	size_t old_size = DOC_HEADER_SIZE + val_cap * sizeof(yyjson_val);
	size_t new_size = DOC_HEADER_SIZE + new_cap * sizeof(yyjson_val);
	void *grown = nullptr;
	if (new_cap <= (SIZE_MAX - DOC_HEADER_SIZE) / sizeof(yyjson_val)) {
		grown = alc.realloc(alc.ctx, val_buf, old_size, new_size);
	}
	if (!grown) {
		error_code = YYJSON_READ_ERROR_MEMORY_ALLOCATION;
		error_msg = "memory allocation failed";
		error_pos = 0;
		return false;
	}
	val_buf = static_cast<uint8_t *>(grown);
	val_cap = new_cap;
	base = reinterpret_cast<yyjson_val *>(val_buf + DOC_HEADER_SIZE);
	val = base + used;
	ctn = base + ctn_index;
	val_end = base + new_cap;
	return true;
}

uint8_t *Reader::Parse(yyjson_doc *&doc_out) {
	size_t len = static_cast<size_t>(end - hdr);
	// Minified JSON averages well above eight bytes per value; growth covers
	// denser input.
	val_cap = len / 8 + 8;
	val_buf = static_cast<uint8_t *>(alc.malloc(alc.ctx, DOC_HEADER_SIZE + val_cap * sizeof(yyjson_val)));
	if (!val_buf) {
		error_code = YYJSON_READ_ERROR_MEMORY_ALLOCATION;
		error_msg = "memory allocation failed";
		error_pos = 0;
		return nullptr;
	}
	yyjson_val *base = reinterpret_cast<yyjson_val *>(val_buf + DOC_HEADER_SIZE);
	yyjson_val *val = base;
	yyjson_val *val_end = base + val_cap;
	yyjson_val *ctn = base;
	const bool trailing_commas = Has(YYJSON_READ_ALLOW_TRAILING_COMMAS);

	uint8_t *cur = hdr;
	cur = SkipSpace(cur);
	if (!cur) {
		goto fail;
	}
	if (cur >= end) {
		error_code = YYJSON_READ_ERROR_EMPTY_CONTENT;
		error_msg = "input data is empty";
		error_pos = len;
		goto fail;
	}
	if (*cur == '[') {
		cur++;
		val->tag = YYJSON_TYPE_ARR;
		val->uni.ofs = 0; // the root has no parent
		ctn = val++;
		goto arr_begin;
	}
	if (*cur == '{') {
		cur++;
		val->tag = YYJSON_TYPE_OBJ;
		val->uni.ofs = 0;
		ctn = val++;
		goto obj_begin;
	}
	cur = ReadScalar(cur, val);
	if (!cur) {
		goto fail;
	}
	val++;
	goto doc_end;

	// While a container is open its `uni.ofs` holds the byte distance back to
	// its parent (0 for the root); closing it stores the distance to its next
	// sibling instead. Its length counts the members read so far.
arr_begin:
	cur = SkipSpace(cur);
	if (!cur) {
		goto fail;
	}
	if (*cur == ']') {
		cur++;
		goto ctn_end;
	}
arr_value:
	if (yyjson_unlikely(val + 1 > val_end) && !Grow(val, ctn, val_end, 1)) {
		goto fail;
	}
	ctn->tag += static_cast<uint64_t>(1) << YYJSON_TAG_BIT;
	if (*cur == '{') {
		cur++;
		val->tag = YYJSON_TYPE_OBJ;
		val->uni.ofs = static_cast<size_t>(reinterpret_cast<uint8_t *>(val) - reinterpret_cast<uint8_t *>(ctn));
		ctn = val++;
		goto obj_begin;
	}
	if (*cur == '[') {
		cur++;
		val->tag = YYJSON_TYPE_ARR;
		val->uni.ofs = static_cast<size_t>(reinterpret_cast<uint8_t *>(val) - reinterpret_cast<uint8_t *>(ctn));
		ctn = val++;
		goto arr_begin;
	}
	cur = ReadScalar(cur, val);
	if (!cur) {
		goto fail;
	}
	val++;
arr_value_end:
	cur = SkipSpace(cur);
	if (!cur) {
		goto fail;
	}
	if (*cur == ',') {
		cur++;
		cur = SkipSpace(cur);
		if (!cur) {
			goto fail;
		}
		if (trailing_commas && *cur == ']') {
			cur++;
			goto ctn_end;
		}
		goto arr_value;
	}
	if (*cur == ']') {
		cur++;
		goto ctn_end;
	}
	FailUnexpected(cur);
	goto fail;

obj_begin:
	cur = SkipSpace(cur);
	if (!cur) {
		goto fail;
	}
	if (*cur == '}') {
		cur++;
		goto ctn_end;
	}
obj_key:
	if (yyjson_unlikely(val + 2 > val_end) && !Grow(val, ctn, val_end, 2)) {
		goto fail;
	}
	if (yyjson_unlikely(*cur != '"')) {
		FailUnexpected(cur);
		goto fail;
	}
	ctn->tag += static_cast<uint64_t>(1) << YYJSON_TAG_BIT;
	cur = ReadString(cur, val);
	if (!cur) {
		goto fail;
	}
	val++;
	if (yyjson_unlikely(*cur != ':')) {
		cur = SkipSpace(cur);
		if (!cur) {
			goto fail;
		}
		if (*cur != ':') {
			FailUnexpected(cur);
			goto fail;
		}
	}
	cur++;
	cur = SkipSpace(cur);
	if (!cur) {
		goto fail;
	}
	if (*cur == '{') {
		cur++;
		val->tag = YYJSON_TYPE_OBJ;
		val->uni.ofs = static_cast<size_t>(reinterpret_cast<uint8_t *>(val) - reinterpret_cast<uint8_t *>(ctn));
		ctn = val++;
		goto obj_begin;
	}
	if (*cur == '[') {
		cur++;
		val->tag = YYJSON_TYPE_ARR;
		val->uni.ofs = static_cast<size_t>(reinterpret_cast<uint8_t *>(val) - reinterpret_cast<uint8_t *>(ctn));
		ctn = val++;
		goto arr_begin;
	}
	cur = ReadScalar(cur, val);
	if (!cur) {
		goto fail;
	}
	val++;
obj_value_end:
	cur = SkipSpace(cur);
	if (!cur) {
		goto fail;
	}
	if (*cur == ',') {
		cur++;
		cur = SkipSpace(cur);
		if (!cur) {
			goto fail;
		}
		if (trailing_commas && *cur == '}') {
			cur++;
			goto ctn_end;
		}
		goto obj_key;
	}
	if (*cur == '}') {
		cur++;
		goto ctn_end;
	}
	FailUnexpected(cur);
	goto fail;

ctn_end : {
	size_t parent_ofs = ctn->uni.ofs;
	ctn->uni.ofs = static_cast<size_t>(reinterpret_cast<uint8_t *>(val) - reinterpret_cast<uint8_t *>(ctn));
	if (parent_ofs == 0) {
		goto doc_end;
	}
	ctn = reinterpret_cast<yyjson_val *>(reinterpret_cast<uint8_t *>(ctn) - parent_ofs);
	if (unsafe_yyjson_is_obj(ctn)) {
		goto obj_value_end;
	}
	goto arr_value_end;
}

doc_end : {
	size_t read = static_cast<size_t>(cur - hdr);
	if (!Has(YYJSON_READ_STOP_WHEN_DONE)) {
		cur = SkipSpace(cur);
		if (!cur) {
			goto fail;
		}
		if (cur < end) {
			Fail(YYJSON_READ_ERROR_UNEXPECTED_CONTENT, "unexpected content after document", cur);
			goto fail;
		}
		read = len;
	}
	yyjson_doc *doc = reinterpret_cast<yyjson_doc *>(val_buf);
	memset(doc, 0, sizeof(yyjson_doc));
	doc->root = reinterpret_cast<yyjson_val *>(val_buf + DOC_HEADER_SIZE);
	doc->alc = alc;
	doc->dat_read = read;
	doc->val_read = static_cast<size_t>(val - doc->root);
	doc_out = doc;
	return val_buf;
}

fail:
	alc.free(alc.ctx, val_buf);
	val_buf = nullptr;
	return nullptr;
}

void SetError(yyjson_read_err *err, yyjson_read_code code, const char *msg, size_t pos) {
	if (err) {
		err->code = code;
		err->msg = msg;
		err->pos = pos;
	}
}

} // namespace

extern "C" yyjson_doc *yyjson_read_opts(char *dat, size_t len, yyjson_read_flag flg, const yyjson_alc *alc_in,
                                        yyjson_read_err *err) {
	if (!dat) {
		SetError(err, YYJSON_READ_ERROR_INVALID_PARAMETER, "input data is NULL", 0);
		return nullptr;
	}
	if (len == 0) {
		SetError(err, YYJSON_READ_ERROR_INVALID_PARAMETER, "input length is 0", 0);
		return nullptr;
	}
	const yyjson_alc &alc = ResolveAllocator(alc_in);
	if (!AllocatorIsValid(alc)) {
		SetError(err, YYJSON_READ_ERROR_INVALID_PARAMETER, "memory allocator is invalid", 0);
		return nullptr;
	}
	if (len >= SIZE_MAX - COPY_PADDING) {
		SetError(err, YYJSON_READ_ERROR_MEMORY_ALLOCATION, "memory allocation failed", 0);
		return nullptr;
	}

	uint8_t *input;
	char *str_pool = nullptr;
	size_t padding;
	if (flg & YYJSON_READ_INSITU) {
		input = reinterpret_cast<uint8_t *>(dat);
		padding = YYJSON_PADDING_SIZE;
		memset(input + len, 0, YYJSON_PADDING_SIZE);
	} else {
		str_pool = static_cast<char *>(alc.malloc(alc.ctx, len + COPY_PADDING));
		if (!str_pool) {
			SetError(err, YYJSON_READ_ERROR_MEMORY_ALLOCATION, "memory allocation failed", 0);
			return nullptr;
		}
		memcpy(str_pool, dat, len);
		memset(str_pool + len, 0, COPY_PADDING);
		input = reinterpret_cast<uint8_t *>(str_pool);
		padding = COPY_PADDING;
	}

	Reader reader(input, len, padding, flg, alc);
	yyjson_doc *doc = nullptr;
	if (!reader.Parse(doc)) {
		if (str_pool) {
			alc.free(alc.ctx, str_pool);
		}
		SetError(err, reader.error_code, reader.error_msg, reader.error_pos);
		return nullptr;
	}
	doc->str_pool = str_pool;
	SetError(err, YYJSON_READ_SUCCESS, nullptr, 0);
	return doc;
}

extern "C" void yyjson_doc_free(yyjson_doc *doc) {
	if (!doc) {
		return;
	}
	yyjson_alc alc = doc->alc;
	if (doc->str_pool) {
		alc.free(alc.ctx, doc->str_pool);
	}
	alc.free(alc.ctx, doc);
}
