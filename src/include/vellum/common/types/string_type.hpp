#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstring>
#include <string>

namespace vellum {

//! The 16-byte form in which every VARCHAR, BLOB and other byte-string row lives in a vector.
//!
//! Bytes 0-3 hold the length. Strings of up to 12 bytes are stored in place behind it and the
//! rest of the 16 bytes is zero, so equal short strings are bitwise equal. Longer strings keep
//! a copy of their first 4 bytes (the prefix) and a pointer to bytes that someone else owns:
//! a string heap, a pinned block or a buffer that the vector's string buffer keeps alive.
//! Comparisons can therefore decide most unequal strings from the first 8 bytes alone.
//! There is no terminating zero byte in either form.
struct string_t { // NOLINT: the engine's name for this POD
public:
	static constexpr idx_t PREFIX_BYTES = 4;
	static constexpr idx_t INLINE_BYTES = 12;
	static constexpr idx_t HEADER_SIZE = sizeof(uint32_t) + PREFIX_BYTES;
	//! The longest string a 32-bit length can describe.
	static constexpr idx_t MAX_STRING_SIZE = 4294967295ULL;

	string_t() = default;
	//! An inline string of that length with every byte zero; callers fill it through
	//! GetDataWriteable and then call Finalize.
	explicit string_t(uint32_t len) {
		value.inlined.length = len;
		memset(value.inlined.inlined, 0, INLINE_BYTES);
	}
	//! Short strings are copied in place; longer ones are referenced, not copied.
	string_t(const char *data, uint32_t len) { // NOLINT: implicit by design
		value.inlined.length = len;
		if (IsInlined()) {
			memset(value.inlined.inlined, 0, INLINE_BYTES);
			if (len > 0) {
				memcpy(value.inlined.inlined, data, len);
			}
		} else {
			memcpy(value.pointer.prefix, data, PREFIX_BYTES);
			value.pointer.ptr = const_cast<char *>(data); // NOLINT: the pointer form is read-only by convention
		}
	}
	string_t(const char *data) // NOLINT: implicit by design
	    : string_t(data, static_cast<uint32_t>(strlen(data))) {
	}
	//! References the bytes of the std::string (for long strings), which must outlive this.
	string_t(const std::string &str) // NOLINT: implicit by design
	    : string_t(str.data(), static_cast<uint32_t>(str.size())) {
	}

	bool IsInlined() const {
		return GetSize() <= INLINE_BYTES;
	}
	//! The string's bytes: the inline area for short strings, else the pointer.
	const char *GetData() const {
		return IsInlined() ? value.inlined.inlined : value.pointer.ptr;
	}
	char *GetDataWriteable() const {
		return IsInlined() ? const_cast<char *>(value.inlined.inlined) : value.pointer.ptr; // NOLINT
	}
	const char *GetPrefix() const {
		return value.inlined.inlined;
	}
	char *GetPrefixWriteable() {
		return value.inlined.inlined;
	}
	//! Requires: the string is not inlined.
	char *GetPointer() const {
		return value.pointer.ptr;
	}
	//! Requires: the string is not inlined.
	void SetPointer(char *new_ptr) {
		value.pointer.ptr = new_ptr;
	}
	idx_t GetSize() const {
		return value.inlined.length;
	}
	bool Empty() const {
		return value.inlined.length == 0;
	}
	std::string GetString() const {
		return std::string(GetData(), GetSize());
	}
	explicit operator std::string() const {
		return GetString();
	}

	//! Makes a string written through GetDataWriteable canonical: zeroes the bytes behind a
	//! short string and copies the prefix of a long one.
	void Finalize() {
		auto length = GetSize();
		if (length <= INLINE_BYTES) {
			memset(value.inlined.inlined + length, 0, INLINE_BYTES - length);
		} else {
			memcpy(value.pointer.prefix, value.pointer.ptr, PREFIX_BYTES);
		}
	}

	//! Debug hooks that currently check nothing.
	void Verify() const {
	}
	void VerifyCharacters() const {
	}
	//! Runs the UTF-8 check over the bytes and ignores the outcome: a hook for debugging.
	void VerifyUTF8() const;

	//! Byte-wise equality and unsigned lexicographic order, in which a proper prefix sorts
	//! first. Both look at the length and prefix first, so that most unequal strings are
	//! decided without following a pointer.
	struct StringComparisonOperators {
		static inline bool Equals(const string_t &left, const string_t &right) {
			uint64_t left_head;
			uint64_t right_head;
			memcpy(&left_head, &left, sizeof(uint64_t));
			memcpy(&right_head, &right, sizeof(uint64_t));
			if (left_head != right_head) {
				// length or prefix differ
				return false;
			}
			uint64_t left_tail;
			uint64_t right_tail;
			memcpy(&left_tail, reinterpret_cast<const char *>(&left) + sizeof(uint64_t), sizeof(uint64_t));
			memcpy(&right_tail, reinterpret_cast<const char *>(&right) + sizeof(uint64_t), sizeof(uint64_t));
			if (left_tail == right_tail) {
				// the same inline bytes, or the same pointer
				return true;
			}
			if (left.IsInlined()) {
				return false;
			}
			return memcmp(left.value.pointer.ptr, right.value.pointer.ptr, left.GetSize()) == 0;
		}

		static inline bool GreaterThan(const string_t &left, const string_t &right) {
			uint32_t left_prefix;
			uint32_t right_prefix;
			memcpy(&left_prefix, left.GetPrefix(), sizeof(uint32_t));
			memcpy(&right_prefix, right.GetPrefix(), sizeof(uint32_t));
			if (left_prefix != right_prefix) {
				// the first differing byte decides: read the prefixes as big-endian numbers
				return __builtin_bswap32(left_prefix) > __builtin_bswap32(right_prefix);
			}
			auto left_length = left.GetSize();
			auto right_length = right.GetSize();
			auto min_length = left_length < right_length ? left_length : right_length;
			auto result = memcmp(left.GetData(), right.GetData(), min_length);
			return result > 0 || (result == 0 && left_length > right_length);
		}
	};

	bool operator==(const string_t &other) const {
		return StringComparisonOperators::Equals(*this, other);
	}
	bool operator!=(const string_t &other) const {
		return !(*this == other);
	}
	bool operator>(const string_t &other) const {
		return StringComparisonOperators::GreaterThan(*this, other);
	}
	bool operator<(const string_t &other) const {
		return StringComparisonOperators::GreaterThan(other, *this);
	}
	bool operator>=(const string_t &other) const {
		return !(other > *this);
	}
	bool operator<=(const string_t &other) const {
		return !(*this > other);
	}

private:
	union {
		struct {
			uint32_t length;
			char prefix[PREFIX_BYTES];
			char *ptr;
		} pointer;
		struct {
			uint32_t length;
			char inlined[INLINE_BYTES];
		} inlined;
	} value;
};

static_assert(sizeof(string_t) == 16, "string_t must stay 16 bytes: vectors and storage rely on it");

} // namespace vellum
