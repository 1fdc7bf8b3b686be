// Pieces shared by the reader, the writer and the document code: the default
// allocator, character classes and UTF-8 validation.
#pragma once

#include "yyjson.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yyjson_impl {

// The allocator of a call: the caller's, or the C library's when null.
const yyjson_alc &ResolveAllocator(const yyjson_alc *alc);
// True when the allocator has all three functions.
bool AllocatorIsValid(const yyjson_alc &alc);

inline bool IsDigit(uint8_t c) {
	return static_cast<uint8_t>(c - '0') < 10;
}

// JSON's four whitespace bytes: space, tab, line feed, carriage return.
extern const bool WHITESPACE[256];

// Length of the valid UTF-8 sequence that starts at `p` (2 to 4 bytes), or 0
// when the bytes do not form one: a stray continuation byte, a lead byte that
// cannot start a sequence, a missing continuation, an overlong form, a
// surrogate or a code point above U+10FFFF. `p[0]` must be at least 0x80 and
// `end - p` bytes must be readable.
inline size_t Utf8SequenceLength(const uint8_t *p, const uint8_t *end) {
	uint8_t c = p[0];
	size_t avail = static_cast<size_t>(end - p);
	if (c >= 0xC2 && c <= 0xDF) {
		if (avail >= 2 && (p[1] & 0xC0) == 0x80) {
			return 2;
		}
		return 0;
	}
	if (c >= 0xE0 && c <= 0xEF) {
		if (avail < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) {
			return 0;
		}
		if (c == 0xE0 && p[1] < 0xA0) {
			return 0; // overlong
		}
		if (c == 0xED && p[1] >= 0xA0) {
			return 0; // surrogate
		}
		return 3;
	}
	if (c >= 0xF0 && c <= 0xF4) {
		if (avail < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) {
			return 0;
		}
		if (c == 0xF0 && p[1] < 0x90) {
			return 0; // overlong
		}
		if (c == 0xF4 && p[1] >= 0x90) {
			return 0; // above U+10FFFF
		}
		return 4;
	}
	return 0;
}

// The code point of a valid sequence of `len` bytes.
inline uint32_t Utf8Decode(const uint8_t *p, size_t len) {
	switch (len) {
	case 2:
		return (static_cast<uint32_t>(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
	case 3:
		return (static_cast<uint32_t>(p[0] & 0x0F) << 12) | (static_cast<uint32_t>(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
	default:
		return (static_cast<uint32_t>(p[0] & 0x07) << 18) | (static_cast<uint32_t>(p[1] & 0x3F) << 12) |
		       (static_cast<uint32_t>(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
	}
}

// Writes the UTF-8 form of a code point (at most U+10FFFF); returns the end.
inline uint8_t *Utf8Encode(uint8_t *out, uint32_t cp) {
	if (cp < 0x80) {
		*out++ = static_cast<uint8_t>(cp);
	} else if (cp < 0x800) {
		*out++ = static_cast<uint8_t>(0xC0 | (cp >> 6));
		*out++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
	} else if (cp < 0x10000) {
		*out++ = static_cast<uint8_t>(0xE0 | (cp >> 12));
		*out++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
		*out++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
	} else {
		*out++ = static_cast<uint8_t>(0xF0 | (cp >> 18));
		*out++ = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
		*out++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
		*out++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
	}
	return out;
}

// A stack for the iterative walks (copies, comparisons, writing): a few dozen
// levels live inline, deeper ones come from the call's allocator. Nesting
// depth is bounded only by memory, never by the thread's stack.
template <class T>
class ScratchStack {
	static_assert(std::is_trivially_copyable<T>::value, "scratch entries are copied bytewise");

public:
	explicit ScratchStack(const yyjson_alc &alc) : alc(alc), data(inline_items) {}
	~ScratchStack() {
		if (data != inline_items) {
			alc.free(alc.ctx, data);
		}
	}
	ScratchStack(const ScratchStack &) = delete;
	ScratchStack &operator=(const ScratchStack &) = delete;

	bool Push(const T &item) {
		if (yyjson_unlikely(size == capacity) && !Grow()) {
			return false;
		}
		data[size++] = item;
		return true;
	}
	bool Empty() const { return size == 0; }
	size_t Size() const { return size; }
	T &Back() { return data[size - 1]; }
	T Pop() { return data[--size]; }

private:
	bool Grow() {
		size_t new_capacity = capacity * 2;
		if (new_capacity > SIZE_MAX / sizeof(T)) {
			return false;
		}
		void *grown;
		if (data == inline_items) {
			grown = alc.malloc(alc.ctx, new_capacity * sizeof(T));
			if (grown) {
				memcpy(grown, inline_items, size * sizeof(T));
			}
		} else {
			grown = alc.realloc(alc.ctx, data, capacity * sizeof(T), new_capacity * sizeof(T));
		}
		if (!grown) {
			return false;
		}
		data = static_cast<T *>(grown);
		capacity = new_capacity;
		return true;
	}

	static constexpr size_t INLINE_CAPACITY = 32;
	const yyjson_alc &alc;
	T inline_items[INLINE_CAPACITY];
	T *data;
	size_t size = 0;
	size_t capacity = INLINE_CAPACITY;
};

} // namespace yyjson_impl
