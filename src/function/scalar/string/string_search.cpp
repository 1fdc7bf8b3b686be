#include "vellum/function/scalar/string/string_search.hpp"

#include <cstring>

namespace vellum {

namespace {

template <class T>
inline T LoadUnaligned(const unsigned char *pointer) {
	T value;
	memcpy(&value, pointer, sizeof(T));
	return value;
}

//! Whether the NEEDLE_SIZE bytes at candidate equal the needle: one or two word compares and
//! at most three single bytes, so that no per-candidate loop runs.
template <idx_t NEEDLE_SIZE>
inline bool MatchesShortNeedle(const unsigned char *candidate, const unsigned char *needle) {
	static_assert(NEEDLE_SIZE >= 2 && NEEDLE_SIZE <= 8, "short needles have 2 to 8 bytes");
	if constexpr (NEEDLE_SIZE == 8) {
		return LoadUnaligned<uint64_t>(candidate) == LoadUnaligned<uint64_t>(needle);
	} else if constexpr (NEEDLE_SIZE >= 4) {
		if (LoadUnaligned<uint32_t>(candidate) != LoadUnaligned<uint32_t>(needle)) {
			return false;
		}
		for (idx_t i = 4; i < NEEDLE_SIZE; i++) {
			if (candidate[i] != needle[i]) {
				return false;
			}
		}
		return true;
	} else {
		if (LoadUnaligned<uint16_t>(candidate) != LoadUnaligned<uint16_t>(needle)) {
			return false;
		}
		return NEEDLE_SIZE == 2 || candidate[2] == needle[2];
	}
}

//! Walks the candidate starts [0, window) from start with memchr on the needle's first byte.
//! MATCHES tells whether the needle lies at a candidate.
template <class MATCHES>
inline idx_t SearchCandidates(const unsigned char *start, idx_t window, unsigned char first, MATCHES matches) {
	idx_t offset = 0;
	while (offset < window) {
		auto found = static_cast<const unsigned char *>(memchr(start + offset, first, window - offset));
		if (!found) {
			return DConstants::INVALID_INDEX;
		}
		auto candidate = static_cast<idx_t>(found - start);
		if (matches(found)) {
			return candidate;
		}
		offset = candidate + 1;
	}
	return DConstants::INVALID_INDEX;
}

template <idx_t NEEDLE_SIZE>
inline idx_t SearchShortNeedle(const unsigned char *start, idx_t remaining, const unsigned char *needle) {
	if (remaining <= NEEDLE_SIZE - 1) {
		return DConstants::INVALID_INDEX;
	}
	return SearchCandidates(start, remaining - (NEEDLE_SIZE - 1), needle[0], [needle](const unsigned char *candidate) {
		return MatchesShortNeedle<NEEDLE_SIZE>(candidate, needle);
	});
}

idx_t SearchLongNeedle(const unsigned char *start, idx_t remaining, const unsigned char *needle, idx_t needle_size) {
	if (remaining < needle_size) {
		return DConstants::INVALID_INDEX;
	}
	const auto head = LoadUnaligned<uint64_t>(needle);
	return SearchCandidates(start, remaining - needle_size + 1, needle[0], [&](const unsigned char *candidate) {
		return LoadUnaligned<uint64_t>(candidate) == head && memcmp(candidate + 8, needle + 8, needle_size - 8) == 0;
	});
}

} // namespace

idx_t FindStrInStr(const unsigned char *haystack, idx_t haystack_size, const unsigned char *needle, idx_t needle_size) {
	auto first = static_cast<const unsigned char *>(memchr(haystack, needle[0], haystack_size));
	if (!first) {
		return DConstants::INVALID_INDEX;
	}
	const auto base = static_cast<idx_t>(first - haystack);
	const auto remaining = haystack_size - base;
	idx_t offset;
	switch (needle_size) {
	case 1:
		return base;
	case 2:
		offset = SearchShortNeedle<2>(first, remaining, needle);
		break;
	case 3:
		offset = SearchShortNeedle<3>(first, remaining, needle);
		break;
	case 4:
		offset = SearchShortNeedle<4>(first, remaining, needle);
		break;
	case 5:
		offset = SearchShortNeedle<5>(first, remaining, needle);
		break;
	case 6:
		offset = SearchShortNeedle<6>(first, remaining, needle);
		break;
	case 7:
		offset = SearchShortNeedle<7>(first, remaining, needle);
		break;
	case 8:
		offset = SearchShortNeedle<8>(first, remaining, needle);
		break;
	default:
		offset = SearchLongNeedle(first, remaining, needle, needle_size);
		break;
	}
	return offset == DConstants::INVALID_INDEX ? offset : base + offset;
}

idx_t FindStrInStr(const string_t &haystack, const string_t &needle) {
	auto needle_size = needle.GetSize();
	if (needle_size == 0) {
		return 0;
	}
	return FindStrInStr(reinterpret_cast<const unsigned char *>(haystack.GetData()), haystack.GetSize(),
	                    reinterpret_cast<const unsigned char *>(needle.GetData()), needle_size);
}

bool PrefixFunction(const string_t &str, const string_t &prefix) {
	auto str_size = str.GetSize();
	auto prefix_size = prefix.GetSize();
	if (prefix_size > str_size) {
		return false;
	}
	auto str_head = str.GetPrefix();
	auto prefix_head = prefix.GetPrefix();
	if (prefix_size <= string_t::PREFIX_BYTES) {
		for (idx_t i = 0; i < prefix_size; i++) {
			if (str_head[i] != prefix_head[i]) {
				return false;
			}
		}
		return true;
	}
	for (idx_t i = 0; i < string_t::PREFIX_BYTES; i++) {
		if (str_head[i] != prefix_head[i]) {
			return false;
		}
	}
	auto str_data = str.GetData();
	auto prefix_data = prefix.GetData();
	for (idx_t i = string_t::PREFIX_BYTES; i < prefix_size; i++) {
		if (str_data[i] != prefix_data[i]) {
			return false;
		}
	}
	return true;
}

} // namespace vellum
