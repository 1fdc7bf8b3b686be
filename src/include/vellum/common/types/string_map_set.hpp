#pragma once

#include "vellum/common/types/hash.hpp"
#include "vellum/common/types/string_type.hpp"

namespace vellum {

//! Hash and equality of maps and sets keyed by string_t: the hash of the bytes and
//! byte-wise equality, so that equal strings in different storage find each other.
struct StringHash {
	hash_t operator()(const string_t &key) const {
		return Hash(key);
	}
};

struct StringEquality {
	bool operator()(const string_t &left, const string_t &right) const {
		return left == right;
	}
};

} // namespace vellum
