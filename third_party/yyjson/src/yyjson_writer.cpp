// The JSON writer: compact or pretty text from immutable or mutable values,
// without recursion, into one growing buffer from the caller's allocator.
#include "yyjson_internal.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

using namespace yyjson_impl;

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

constexpr char DIGIT_PAIRS[] = "00010203040506070809"
                               "10111213141516171819"
                               "20212223242526272829"
                               "30313233343536373839"
                               "40414243444546474849"
                               "50515253545556575859"
                               "60616263646566676869"
                               "70717273747576777879"
                               "80818283848586878889"
                               "90919293949596979899";

constexpr uint64_t POW10_U64[] = {1ULL,
                                  10ULL,
                                  100ULL,
                                  1000ULL,
                                  10000ULL,
                                  100000ULL,
                                  1000000ULL,
                                  10000000ULL,
                                  100000000ULL,
                                  1000000000ULL,
                                  10000000000ULL,
                                  100000000000ULL,
                                  1000000000000ULL,
                                  10000000000000ULL,
                                  100000000000000ULL,
                                  1000000000000000ULL,
                                  10000000000000000ULL,
                                  100000000000000000ULL,
                                  1000000000000000000ULL,
                                  10000000000000000000ULL};

inline int DecimalLength(uint64_t value) {
	// log10 from the bit length, corrected by one comparison
	int bits = 64 - __builtin_clzll(value | 1);
	int guess = (bits * 1233) >> 12;
	return guess + (value >= POW10_U64[guess]);
}

// Writes the decimal digits of `value`, two at a time from the end; returns
// the end. At most 20 bytes.
inline uint8_t *WriteU64(uint8_t *out, uint64_t value) {
	int len = value < 10 ? 1 : DecimalLength(value);
	uint8_t *end = out + len;
	uint8_t *p = end;
	while (value >= 100) {
		uint64_t pair = value % 100;
		value /= 100;
		p -= 2;
		memcpy(p, DIGIT_PAIRS + pair * 2, 2);
	}
	if (value >= 10) {
		memcpy(p - 2, DIGIT_PAIRS + value * 2, 2);
	} else {
		p[-1] = static_cast<uint8_t>('0' + value);
	}
	return end;
}

// Copies a short run inline: most keys and values are a few bytes long, and a
// call to the library's memcpy costs more than the copy. Overlapping moves
// read and write only inside [src, src + len).
inline void CopyBytes(uint8_t *dst, const uint8_t *src, size_t len) {
	if (len >= 8) {
		if (len > 16) {
			memcpy(dst, src, len);
			return;
		}
		uint64_t head, tail;
		memcpy(&head, src, 8);
		memcpy(&tail, src + len - 8, 8);
		memcpy(dst, &head, 8);
		memcpy(dst + len - 8, &tail, 8);
	} else if (len >= 4) {
		uint32_t head, tail;
		memcpy(&head, src, 4);
		memcpy(&tail, src + len - 4, 4);
		memcpy(dst, &head, 4);
		memcpy(dst + len - 4, &tail, 4);
	} else {
		for (size_t i = 0; i < len; i++) {
			dst[i] = src[i];
		}
	}
}

constexpr double POW10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The shortest decimal of a positive double with at most eight fractional
// digits, the common case in data, without the general algorithm. With k
// fractional digits (k = 8, or fewer for large values) let m be the integer
// nearest x * 10^k. While x * 10^k stays below 2^51, the product is rounded
// by less than a quarter, so m is the nearest k-digit decimal to x, and x's
// rounding interval (narrower than a quarter of 10^-k) holds at most that one.
// So x has a form with at most k fractional digits exactly when m / 10^k
// (exactly rounded: m and 10^k are exact) gives x back, and the shortest form
// is m without its trailing zeros. Returns false otherwise.
inline bool ShortDecimal(double value, uint64_t &digits, int &exponent) {
	constexpr double LIMIT = 2251799813685248.0; // 2^51
	int k = 8;
	while (value * POW10[k] >= LIMIT) {
		if (--k == 0) {
			return false;
		}
	}
	double nearest = std::nearbyint(value * POW10[k]);
	if (nearest == 0 || nearest / POW10[k] != value) {
		return false;
	}
	uint64_t m = static_cast<uint64_t>(nearest);
	while (m % 10 == 0) {
		m /= 10;
		k--;
	}
	digits = m;
	exponent = -k;
	return true;
}

// Writes a finite double in its shortest form that reads back to the same
// value: plain decimal notation with at least one fractional digit ("1.0",
// "0.001", "100000000000000000000.0") while the decimal point falls within 21
// digits left of or 6 digits right of the first digit, otherwise scientific
// notation without a plus sign ("1e21", "1.5e-7"). At most 32 bytes.
uint8_t *WriteDouble(uint8_t *out, double value) {
	if (value == 0) {
		if (std::signbit(value)) {
			*out++ = '-';
		}
		memcpy(out, "0.0", 3);
		return out + 3;
	}
	if (value < 0) {
		*out++ = '-';
		value = -value;
	}
	constexpr double EXACT_LIMIT = 9007199254740992.0; // 2^53
	if (value < EXACT_LIMIT && value == std::trunc(value)) {
		// integers below 2^53 are exact, and their digits are their shortest form
		out = WriteU64(out, static_cast<uint64_t>(value));
		memcpy(out, ".0", 2);
		return out + 2;
	}
	// the significant digits and the decimal exponent of the first digit
	char digits[24];
	int count;
	int exponent;
	uint64_t short_digits;
	int short_exponent;
	if (ShortDecimal(value, short_digits, short_exponent)) {
		uint8_t *end = WriteU64(reinterpret_cast<uint8_t *>(digits), short_digits);
		count = static_cast<int>(end - reinterpret_cast<uint8_t *>(digits));
		exponent = short_exponent + count - 1;
	} else {
		char sci[40];
		auto result = std::to_chars(sci, sci + sizeof(sci), value, std::chars_format::scientific);
		const char *p = sci;
		count = 0;
		while (*p != 'e') {
			if (*p != '.') {
				digits[count++] = *p;
			}
			p++;
		}
		p++; // 'e'
		bool exponent_negative = *p == '-';
		p++; // the sign is always present
		exponent = 0;
		while (p < result.ptr) {
			exponent = exponent * 10 + (*p - '0');
			p++;
		}
		if (exponent_negative) {
			exponent = -exponent;
		}
	}
	while (count > 1 && digits[count - 1] == '0') {
		count--;
	}
	int dot = exponent + 1; // digits before the decimal point
	if (dot > -6 && dot <= 21) {
		if (dot <= 0) {
			*out++ = '0';
			*out++ = '.';
			for (int i = 0; i < -dot; i++) {
				*out++ = '0';
			}
			CopyBytes(out, reinterpret_cast<const uint8_t *>(digits), static_cast<size_t>(count));
			return out + count;
		}
		if (dot >= count) {
			CopyBytes(out, reinterpret_cast<const uint8_t *>(digits), static_cast<size_t>(count));
			out += count;
			for (int i = count; i < dot; i++) {
				*out++ = '0';
			}
			memcpy(out, ".0", 2);
			return out + 2;
		}
		CopyBytes(out, reinterpret_cast<const uint8_t *>(digits), static_cast<size_t>(dot));
		out += dot;
		*out++ = '.';
		CopyBytes(out, reinterpret_cast<const uint8_t *>(digits) + dot, static_cast<size_t>(count - dot));
		return out + (count - dot);
	}
	*out++ = static_cast<uint8_t>(digits[0]);
	if (count > 1) {
		*out++ = '.';
		CopyBytes(out, reinterpret_cast<const uint8_t *>(digits) + 1, static_cast<size_t>(count - 1));
		out += count - 1;
	}
	*out++ = 'e';
	if (exponent < 0) {
		*out++ = '-';
		exponent = -exponent;
	}
	return WriteU64(out, static_cast<uint64_t>(exponent));
}

// Bytes that a string cannot copy as they are: the quote, the backslash,
// control bytes, and bytes of 0x80 and above (checked as UTF-8).
struct EscapeTable {
	bool special[256];
	constexpr EscapeTable() : special() {
		for (int c = 0; c < 256; c++) {
			special[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
		}
	}
};
constexpr EscapeTable ESCAPE;

struct ImmutableWalk {
	using Val = yyjson_val;
	static Val *FirstChild(Val *ctn) { return ctn + 1; }
	static Val *MemberValue(Val *key) { return key + 1; }
	static Val *NextSibling(Val *val) { return unsafe_yyjson_get_next(val); }
	static size_t EstimateSize(Val *val) {
		size_t count = unsafe_yyjson_is_ctn(val) ? val->uni.ofs / sizeof(yyjson_val) : 1;
		return count * 12 + 64;
	}
};

struct MutableWalk {
	using Val = yyjson_mut_val;
	static Val *FirstChild(Val *ctn) {
		Val *last = static_cast<Val *>(ctn->uni.ptr);
		return unsafe_yyjson_is_obj(ctn) ? last->next->next : last->next;
	}
	static Val *MemberValue(Val *key) { return key->next; }
	static Val *NextSibling(Val *val) { return val->next; }
	static size_t EstimateSize(Val *) { return 256; }
};

class Writer {
public:
	Writer(const yyjson_alc &alc, yyjson_write_flag flags) : alc(alc), flags(flags) {}
	~Writer() {
		if (buf) {
			alc.free(alc.ctx, buf);
		}
	}

	template <class Walk>
	char *Write(typename Walk::Val *root, size_t *len);

	yyjson_write_code error_code = YYJSON_WRITE_SUCCESS;
	const char *error_msg = nullptr;

private:
	bool Fail(yyjson_write_code code, const char *msg) {
		error_code = code;
		error_msg = msg;
		return false;
	}
	bool Reserve(size_t bytes) {
		if (yyjson_likely(static_cast<size_t>(end - cur) >= bytes)) {
			return true;
		}
		return Grow(bytes);
	}
	bool Grow(size_t bytes);
	bool WriteString(const uint8_t *str, size_t len, bool no_escape);
	bool WriteEscapedString(const uint8_t *str, size_t len);
	bool WriteNumber(uint8_t tag, const yyjson_val_uni &uni);
	template <class Val>
	bool WriteScalar(Val *val);
	template <class Walk, bool PRETTY>
	char *WriteTree(typename Walk::Val *root, size_t *len);
	bool WriteIndent(size_t level) {
		size_t spaces = level * indent;
		if (!Reserve(spaces + 1)) {
			return false;
		}
		*cur++ = '\n';
		memset(cur, ' ', spaces);
		cur += spaces;
		return true;
	}

	const yyjson_alc &alc;
	const yyjson_write_flag flags;
	size_t indent = 0;
	uint8_t *buf = nullptr;
	uint8_t *cur = nullptr;
	uint8_t *end = nullptr;
};

bool Writer::Grow(size_t bytes) {
	size_t used = static_cast<size_t>(cur - buf);
	// `end` stops one byte short of the block, for the terminator
	size_t capacity = buf ? static_cast<size_t>(end - buf) + 1 : 0;
	size_t needed = used + bytes + 1; // room for the final terminator
	if (needed < used) {
		return Fail(YYJSON_WRITE_ERROR_MEMORY_ALLOCATION, "memory allocation failed");
	}
	size_t new_capacity = capacity + capacity / 2;
	if (new_capacity < needed || new_capacity < capacity) {
		new_capacity = needed;
	}
	void *grown = buf ? alc.realloc(alc.ctx, buf, capacity, new_capacity) : alc.malloc(alc.ctx, new_capacity);
	if (!grown) {
		return Fail(YYJSON_WRITE_ERROR_MEMORY_ALLOCATION, "memory allocation failed");
	}
	buf = static_cast<uint8_t *>(grown);
	cur = buf + used;
	// keep one byte back for the terminator
	end = buf + new_capacity - 1;
	return true;
}

bool Writer::WriteNumber(uint8_t tag, const yyjson_val_uni &uni) {
	if (!Reserve(40)) {
		return false;
	}
	switch (tag & YYJSON_SUBTYPE_MASK) {
	case YYJSON_SUBTYPE_UINT:
		cur = WriteU64(cur, uni.u64);
		return true;
	case YYJSON_SUBTYPE_SINT:
		if (uni.i64 < 0) {
			*cur++ = '-';
			cur = WriteU64(cur, 0 - uni.u64);
		} else {
			cur = WriteU64(cur, uni.u64);
		}
		return true;
	case YYJSON_SUBTYPE_REAL: {
		double value = uni.f64;
		if (yyjson_likely(std::isfinite(value))) {
			cur = WriteDouble(cur, value);
			return true;
		}
		if (flags & YYJSON_WRITE_INF_AND_NAN_AS_NULL) {
			memcpy(cur, "null", 4);
			cur += 4;
			return true;
		}
		if (flags & YYJSON_WRITE_ALLOW_INF_AND_NAN) {
			const char *text = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
			size_t text_len = strlen(text);
			memcpy(cur, text, text_len);
			cur += text_len;
			return true;
		}
		return Fail(YYJSON_WRITE_ERROR_NAN_OR_INF, "nan or inf number is not allowed");
	}
	default:
		return Fail(YYJSON_WRITE_ERROR_INVALID_VALUE_TYPE, "invalid JSON value type");
	}
}

inline bool Writer::WriteString(const uint8_t *str, size_t len, bool no_escape) {
	if (no_escape && !(flags & (YYJSON_WRITE_ESCAPE_UNICODE | YYJSON_WRITE_ESCAPE_SLASHES))) {
		if (!Reserve(len + 2)) {
			return false;
		}
		*cur++ = '"';
		CopyBytes(cur, str, len);
		cur += len;
		*cur++ = '"';
		return true;
	}
	return WriteEscapedString(str, len);
}

bool Writer::WriteEscapedString(const uint8_t *str, size_t len) {
	const bool escape_unicode = flags & YYJSON_WRITE_ESCAPE_UNICODE;
	const bool escape_slashes = flags & YYJSON_WRITE_ESCAPE_SLASHES;
	const bool allow_invalid = flags & YYJSON_WRITE_ALLOW_INVALID_UNICODE;
	const uint8_t *src = str;
	const uint8_t *src_end = str + len;
	if (!Reserve(1)) {
		return false;
	}
	*cur++ = '"';
	while (src < src_end) {
		// copy the run of bytes that need nothing
		const uint8_t *run = src;
#if defined(__SSE2__)
		const __m128i quote = _mm_set1_epi8('"');
		const __m128i backslash = _mm_set1_epi8('\\');
		const __m128i space = _mm_set1_epi8(0x20);
		const __m128i slash = _mm_set1_epi8(escape_slashes ? '/' : '"');
		while (src + 16 <= src_end) {
			__m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
			__m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)),
			                               _mm_or_si128(_mm_cmplt_epi8(chunk, space), _mm_cmpeq_epi8(chunk, slash)));
			int mask = _mm_movemask_epi8(special);
			if (mask != 0) {
				src += __builtin_ctz(static_cast<unsigned>(mask));
				goto run_done;
			}
			src += 16;
		}
#endif
		while (src < src_end && !ESCAPE.special[*src] && !(escape_slashes && *src == '/')) {
			src++;
		}
#if defined(__SSE2__)
	run_done:
#endif
		if (src != run) {
			size_t run_len = static_cast<size_t>(src - run);
			if (!Reserve(run_len)) {
				return false;
			}
			CopyBytes(cur, run, run_len);
			cur += run_len;
			continue;
		}
		// one byte or sequence that needs attention; 12 bytes cover any escape
		if (!Reserve(12)) {
			return false;
		}
		uint8_t c = *src;
		if (c >= 0x80) {
			size_t n = Utf8SequenceLength(src, src_end);
			if (n == 0) {
				if (!allow_invalid) {
					return Fail(YYJSON_WRITE_ERROR_INVALID_STRING, "invalid utf-8 encoding in string");
				}
				if (escape_unicode) {
					memcpy(cur, "\\uFFFD", 6);
					cur += 6;
				} else {
					*cur++ = c;
				}
				src++;
				continue;
			}
			if (!escape_unicode) {
				memcpy(cur, src, n);
				cur += n;
				src += n;
				continue;
			}
			uint32_t cp = Utf8Decode(src, n);
			src += n;
			uint32_t units[2];
			int unit_count = 1;
			if (cp >= 0x10000) {
				cp -= 0x10000;
				units[0] = 0xD800 + (cp >> 10);
				units[1] = 0xDC00 + (cp & 0x3FF);
				unit_count = 2;
			} else {
				units[0] = cp;
			}
			for (int i = 0; i < unit_count; i++) {
				cur[0] = '\\';
				cur[1] = 'u';
				cur[2] = static_cast<uint8_t>(HEX_DIGITS[(units[i] >> 12) & 0xF]);
				cur[3] = static_cast<uint8_t>(HEX_DIGITS[(units[i] >> 8) & 0xF]);
				cur[4] = static_cast<uint8_t>(HEX_DIGITS[(units[i] >> 4) & 0xF]);
				cur[5] = static_cast<uint8_t>(HEX_DIGITS[units[i] & 0xF]);
				cur += 6;
			}
			continue;
		}
		src++;
		*cur++ = '\\';
		switch (c) {
		case '"':
			*cur++ = '"';
			break;
		case '\\':
			*cur++ = '\\';
			break;
		case '/':
			*cur++ = '/';
			break;
		case '\b':
			*cur++ = 'b';
			break;
		case '\f':
			*cur++ = 'f';
			break;
		case '\n':
			*cur++ = 'n';
			break;
		case '\r':
			*cur++ = 'r';
			break;
		case '\t':
			*cur++ = 't';
			break;
		default:
			cur[0] = 'u';
			cur[1] = '0';
			cur[2] = '0';
			cur[3] = static_cast<uint8_t>(HEX_DIGITS[c >> 4]);
			cur[4] = static_cast<uint8_t>(HEX_DIGITS[c & 0xF]);
			cur += 5;
			break;
		}
	}
	if (!Reserve(1)) {
		return false;
	}
	*cur++ = '"';
	return true;
}

template <class Val>
inline bool Writer::WriteScalar(Val *val) {
	uint8_t tag = unsafe_yyjson_get_tag(val);
	switch (tag & YYJSON_TYPE_MASK) {
	case YYJSON_TYPE_STR:
		return WriteString(reinterpret_cast<const uint8_t *>(val->uni.str), unsafe_yyjson_get_len(val),
		                   (tag & YYJSON_SUBTYPE_MASK) == YYJSON_SUBTYPE_NOESC);
	case YYJSON_TYPE_NUM:
		return WriteNumber(tag, val->uni);
	case YYJSON_TYPE_NULL:
		if (!Reserve(4)) {
			return false;
		}
		memcpy(cur, "null", 4);
		cur += 4;
		return true;
	case YYJSON_TYPE_BOOL:
		if (!Reserve(5)) {
			return false;
		}
		if (tag & YYJSON_SUBTYPE_TRUE) {
			memcpy(cur, "true", 4);
			cur += 4;
		} else {
			memcpy(cur, "false", 5);
			cur += 5;
		}
		return true;
	case YYJSON_TYPE_RAW: {
		size_t len = unsafe_yyjson_get_len(val);
		if (!Reserve(len)) {
			return false;
		}
		if (len) {
			memcpy(cur, val->uni.str, len);
		}
		cur += len;
		return true;
	}
	default:
		return Fail(YYJSON_WRITE_ERROR_INVALID_VALUE_TYPE, "invalid JSON value type");
	}
}

// Containers are written with a stack of open ones; each frame remembers the
// next child to write and how many remain. PRETTY is a template argument so
// that the compact loop carries no layout tests.
template <class Walk, bool PRETTY>
char *Writer::WriteTree(typename Walk::Val *root, size_t *len) {
	using Val = typename Walk::Val;
	struct Frame {
		Val *next;
		size_t remaining;
		bool is_obj;
		bool first;
	};
	if (!Grow(Walk::EstimateSize(root))) {
		return nullptr;
	}
	ScratchStack<Frame> stack(alc);
	Val *val = root;
	for (;;) {
		// write `val`: a scalar, an empty container, or the opening of one
		if (unsafe_yyjson_is_ctn(val)) {
			bool is_obj = unsafe_yyjson_is_obj(val);
			size_t count = unsafe_yyjson_get_len(val);
			if (!Reserve(2)) {
				return nullptr;
			}
			*cur++ = is_obj ? '{' : '[';
			if (count == 0) {
				*cur++ = is_obj ? '}' : ']';
			} else if (!stack.Push({Walk::FirstChild(val), count, is_obj, true})) {
				Fail(YYJSON_WRITE_ERROR_MEMORY_ALLOCATION, "memory allocation failed");
				return nullptr;
			}
		} else if (!WriteScalar(val)) {
			return nullptr;
		}
		// find the next value to write, closing finished containers
		for (;;) {
			if (stack.Empty()) {
				goto done;
			}
			Frame &frame = stack.Back();
			if (frame.remaining == 0) {
				bool is_obj = frame.is_obj;
				stack.Pop();
				if (PRETTY && !WriteIndent(stack.Size())) {
					return nullptr;
				}
				if (!Reserve(1)) {
					return nullptr;
				}
				*cur++ = is_obj ? '}' : ']';
				continue;
			}
			if (!Reserve(1)) {
				return nullptr;
			}
			*cur = ',';
			cur += !frame.first;
			frame.first = false;
			Val *item = frame.next;
			frame.remaining--;
			if (PRETTY && !WriteIndent(stack.Size())) {
				return nullptr;
			}
			if (frame.is_obj) {
				uint8_t tag = unsafe_yyjson_get_tag(item);
				if (yyjson_unlikely((tag & YYJSON_TYPE_MASK) != YYJSON_TYPE_STR)) {
					Fail(YYJSON_WRITE_ERROR_INVALID_VALUE_TYPE, "invalid JSON value type");
					return nullptr;
				}
				if (!WriteString(reinterpret_cast<const uint8_t *>(item->uni.str), unsafe_yyjson_get_len(item),
				                 (tag & YYJSON_SUBTYPE_MASK) == YYJSON_SUBTYPE_NOESC) ||
				    !Reserve(2)) {
					return nullptr;
				}
				*cur++ = ':';
				if (PRETTY) {
					*cur++ = ' ';
				}
				item = Walk::MemberValue(item);
			}
			frame.next = Walk::NextSibling(item);
			val = item;
			break;
		}
	}
done:
	*cur = 0; // Grow always keeps a byte back for this
	if (len) {
		*len = static_cast<size_t>(cur - buf);
	}
	char *result = reinterpret_cast<char *>(buf);
	buf = nullptr;
	return result;
}

template <class Walk>
char *Writer::Write(typename Walk::Val *root, size_t *len) {
	indent = flags & YYJSON_WRITE_PRETTY_TWO_SPACES ? 2 : 4;
	if (flags & (YYJSON_WRITE_PRETTY | YYJSON_WRITE_PRETTY_TWO_SPACES)) {
		return WriteTree<Walk, true>(root, len);
	}
	return WriteTree<Walk, false>(root, len);
}

void SetError(yyjson_write_err *err, yyjson_write_code code, const char *msg) {
	if (err) {
		err->code = code;
		err->msg = msg;
	}
}

template <class Walk>
char *WriteValue(typename Walk::Val *val, yyjson_write_flag flg, const yyjson_alc *alc_in, size_t *len,
                 yyjson_write_err *err) {
	if (len) {
		*len = 0;
	}
	if (!val) {
		SetError(err, YYJSON_WRITE_ERROR_INVALID_PARAMETER, "input JSON is NULL");
		return nullptr;
	}
	const yyjson_alc &alc = ResolveAllocator(alc_in);
	if (!AllocatorIsValid(alc)) {
		SetError(err, YYJSON_WRITE_ERROR_INVALID_PARAMETER, "memory allocator is invalid");
		return nullptr;
	}
	Writer writer(alc, flg);
	char *text = writer.Write<Walk>(val, len);
	if (!text) {
		SetError(err, writer.error_code, writer.error_msg);
		return nullptr;
	}
	SetError(err, YYJSON_WRITE_SUCCESS, nullptr);
	return text;
}

} // namespace

extern "C" char *yyjson_val_write_opts(const yyjson_val *val, yyjson_write_flag flg, const yyjson_alc *alc, size_t *len,
                                       yyjson_write_err *err) {
	return WriteValue<ImmutableWalk>(const_cast<yyjson_val *>(val), flg, alc, len, err);
}

extern "C" char *yyjson_write_opts(const yyjson_doc *doc, yyjson_write_flag flg, const yyjson_alc *alc, size_t *len,
                                   yyjson_write_err *err) {
	return yyjson_val_write_opts(doc ? doc->root : nullptr, flg, alc, len, err);
}

extern "C" char *yyjson_mut_val_write_opts(const yyjson_mut_val *val, yyjson_write_flag flg, const yyjson_alc *alc,
                                           size_t *len, yyjson_write_err *err) {
	return WriteValue<MutableWalk>(const_cast<yyjson_mut_val *>(val), flg, alc, len, err);
}

extern "C" char *yyjson_mut_write_opts(const yyjson_mut_doc *doc, yyjson_write_flag flg, const yyjson_alc *alc,
                                       size_t *len, yyjson_write_err *err) {
	return yyjson_mut_val_write_opts(doc ? doc->root : nullptr, flg, alc, len, err);
}
