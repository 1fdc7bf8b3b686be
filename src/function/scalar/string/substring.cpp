#include "vellum/function/scalar/string/substring.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

constexpr int64_t SUPPORTED_UPPER_BOUND = 4294967295LL;
constexpr int64_t SUPPORTED_LOWER_BOUND = -4294967296LL;

[[noreturn]] void ThrowOutOfSupportedRange(const char *message, int64_t bound) {
	throw OutOfRangeException(message, bound);
}

inline bool IsCharacterStart(char byte) {
	return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

string_t EmptySubstring(Vector &result) {
	auto target = StringVector::EmptyString(result, 0);
	target.Finalize();
	return target;
}

string_t CopySlice(Vector &result, const char *data, idx_t start, idx_t end) {
	auto target = StringVector::EmptyString(result, end - start);
	memcpy(target.GetDataWriteable(), data + start, end - start);
	target.Finalize();
	return target;
}

//! The window [start, end) that offset and length give over `size` units, the start pulled
//! into the units first; false when it is empty. Requires: length is not 0.
bool ByteWindow(int64_t size, int64_t offset, int64_t length, int64_t &start, int64_t &end) {
	if (offset > 0) {
		start = std::min<int64_t>(offset - 1, size);
	} else if (offset < 0) {
		start = std::max<int64_t>(size + offset, 0);
	} else {
		// offset 0 is the position before the first unit, which counts against the length
		start = 0;
		length--;
		if (length <= 0) {
			return false;
		}
	}
	if (length > 0) {
		end = std::min<int64_t>(size, start + length);
	} else {
		end = start;
		start = std::max<int64_t>(0, start + length);
	}
	return start != end;
}

bool AllBelow0x80(const char *data, idx_t count) {
	for (idx_t i = 0; i < count; i++) {
		if (static_cast<unsigned char>(data[i]) >= 0x80) {
			return false;
		}
	}
	return true;
}

string_t SubstringUnicodeForward(Vector &result, const char *data, idx_t size, int64_t offset, int64_t length) {
	const int64_t before = offset - 1;
	int64_t first;
	int64_t last;
	if (length > 0) {
		first = std::max<int64_t>(0, before);
		last = before + length;
	} else {
		first = std::max<int64_t>(0, before + length);
		last = before;
	}
	if (first >= last) {
		return EmptySubstring(result);
	}
	int64_t codepoint = 0;
	idx_t start = 0;
	idx_t end = size;
	bool found_start = false;
	for (idx_t i = 0; i < size; i++) {
		if (!IsCharacterStart(data[i])) {
			continue;
		}
		if (codepoint == first) {
			start = i;
			found_start = true;
		} else if (codepoint == last) {
			end = i;
			break;
		}
		codepoint++;
	}
	if (!found_start) {
		return EmptySubstring(result);
	}
	return CopySlice(result, data, start, end);
}

string_t SubstringUnicodeBackward(Vector &result, const char *data, idx_t size, int64_t offset, int64_t length) {
	const int64_t before = offset - 1;
	int64_t start_count;
	int64_t end_count;
	if (length < 0) {
		start_count = -before - length;
		end_count = -before;
	} else {
		start_count = -before;
		end_count = -before - length;
	}
	idx_t start = 0;
	idx_t end = 0;
	bool has_end = end_count <= 0;
	if (has_end) {
		end = size;
	}
	int64_t codepoint = 0;
	for (idx_t i = size; i > 0; i--) {
		if (!IsCharacterStart(data[i - 1])) {
			continue;
		}
		codepoint++;
		if (codepoint == start_count) {
			start = i;
			break;
		}
		if (codepoint == end_count) {
			end = i;
			has_end = true;
		}
	}
	// positions just after a code point's first byte move on to the next code point
	while (start < size && !IsCharacterStart(data[start])) {
		start++;
	}
	while (end < size && !IsCharacterStart(data[end])) {
		end++;
	}
	if (!has_end || start >= end) {
		return EmptySubstring(result);
	}
	return CopySlice(result, data, start, end);
}

} // namespace

void AssertInSupportedRange(idx_t input_size, int64_t offset, int64_t length) {
	if (offset < SUPPORTED_LOWER_BOUND) {
		ThrowOutOfSupportedRange("Substring offset outside of supported range (< %d)", SUPPORTED_LOWER_BOUND);
	}
	if (offset > SUPPORTED_UPPER_BOUND) {
		ThrowOutOfSupportedRange("Substring offset outside of supported range (> %d)", SUPPORTED_UPPER_BOUND);
	}
	if (length < SUPPORTED_LOWER_BOUND) {
		ThrowOutOfSupportedRange("Substring length outside of supported range (< %d)", SUPPORTED_LOWER_BOUND);
	}
	if (length > SUPPORTED_UPPER_BOUND) {
		ThrowOutOfSupportedRange("Substring length outside of supported range (> %d)", SUPPORTED_UPPER_BOUND);
	}
}

string_t SubstringASCII(Vector &result, string_t input, int64_t offset, int64_t length) {
	auto size = input.GetSize();
	AssertInSupportedRange(size, offset, length);
	if (length == 0) {
		return EmptySubstring(result);
	}
	int64_t start;
	int64_t end;
	if (!ByteWindow(static_cast<int64_t>(size), offset, length, start, end)) {
		return EmptySubstring(result);
	}
	return CopySlice(result, input.GetData(), static_cast<idx_t>(start), static_cast<idx_t>(end));
}

string_t SubstringUnicode(Vector &result, string_t input, int64_t offset, int64_t length) {
	auto size = input.GetSize();
	AssertInSupportedRange(size, offset, length);
	if (length == 0) {
		return EmptySubstring(result);
	}
	if (offset >= 0) {
		return SubstringUnicodeForward(result, input.GetData(), size, offset, length);
	}
	return SubstringUnicodeBackward(result, input.GetData(), size, offset, length);
}

string_t SubstringGrapheme(Vector &result, string_t input, int64_t offset, int64_t length) {
	auto size = input.GetSize();
	AssertInSupportedRange(size, offset, length);
	if (length == 0) {
		return EmptySubstring(result);
	}
	auto data = input.GetData();
	int64_t start;
	int64_t end;
	if (!ByteWindow(static_cast<int64_t>(size), offset, length, start, end)) {
		return EmptySubstring(result);
	}
	// a combining mark right after the window would extend its last cluster, so the byte after
	// the window decides too; a negative offset counts from the end, which every byte decides
	auto decisive = offset < 0 ? size : std::min<idx_t>(static_cast<idx_t>(end) + 1, size);
	if (AllBelow0x80(data, decisive)) {
		return CopySlice(result, data, static_cast<idx_t>(start), static_cast<idx_t>(end));
	}
	if (offset < 0) {
		auto clusters = static_cast<int64_t>(Utf8Proc::GraphemeCount(data, size));
		start = std::max<int64_t>(0, clusters + offset);
		if (length > 0) {
			end = std::min<int64_t>(clusters, start + length);
		} else {
			end = start;
			start = std::max<int64_t>(0, start + length);
		}
		if (start == end) {
			return EmptySubstring(result);
		}
	}
	int64_t cluster_number = 0;
	idx_t start_byte = 0;
	idx_t end_byte = size;
	bool found_start = false;
	for (auto cluster : Utf8Proc::GraphemeClusters(data, size)) {
		if (cluster_number == start) {
			start_byte = cluster.start;
			found_start = true;
		} else if (cluster_number == end) {
			end_byte = cluster.start;
			break;
		}
		cluster_number++;
	}
	if (!found_start) {
		return EmptySubstring(result);
	}
	return CopySlice(result, data, start_byte, end_byte);
}

} // namespace vellum
