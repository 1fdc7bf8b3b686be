#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/types/string_type.hpp"

namespace vellum {

//! The byte offset of the first occurrence of the needle in the haystack, or
//! DConstants::INVALID_INDEX. Byte-wise: no case folding, no collation.
//! Requires: the needle is at least one byte long.
idx_t FindStrInStr(const unsigned char *haystack, idx_t haystack_size, const unsigned char *needle, idx_t needle_size);
//! The same over strings; an empty needle is found at 0.
idx_t FindStrInStr(const string_t &haystack, const string_t &needle);

//! Whether the string starts with the prefix's bytes. Most mismatches are decided from the
//! four bytes every string_t keeps beside its length, without following a pointer.
bool PrefixFunction(const string_t &str, const string_t &prefix);

//! The per-row operations of prefix, suffix and contains, for the binary executor.
struct PrefixOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE prefix) {
		return PrefixFunction(str, prefix);
	}
};

struct SuffixOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE suffix) {
		auto str_size = str.GetSize();
		auto suffix_size = suffix.GetSize();
		if (suffix_size > str_size) {
			return false;
		}
		auto str_data = str.GetData() + (str_size - suffix_size);
		auto suffix_data = suffix.GetData();
		for (idx_t i = suffix_size; i > 0; i--) {
			if (str_data[i - 1] != suffix_data[i - 1]) {
				return false;
			}
		}
		return true;
	}
};

struct ContainsOperator {
	template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE>
	static inline RESULT_TYPE Operation(LEFT_TYPE str, RIGHT_TYPE needle) {
		return FindStrInStr(str, needle) != DConstants::INVALID_INDEX;
	}
};

} // namespace vellum
