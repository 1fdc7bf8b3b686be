#pragma once

#include "vellum/common/types/value.hpp"

#include <cstddef>
#include <unordered_set>

namespace vellum {

//! Hashes a Value as Value::Hash does: like the same value in a vector row.
struct ValueHashFunction {
	std::size_t operator()(const Value &value) const {
		return static_cast<std::size_t>(value.Hash());
	}
};

//! NULL-safe equality: two NULLs are equal, a NULL and a non-NULL are not.
struct ValueEquality {
	bool operator()(const Value &left, const Value &right) const {
		return Value::NotDistinctFrom(left, right);
	}
};

//! A set of distinct values (NULL counts as one value).
using value_set_t = std::unordered_set<Value, ValueHashFunction, ValueEquality>;

//! Records a MAP key in the set of the keys seen so far. Throws InvalidInputException
//! "Map keys can not be NULL." for a NULL key and "Map keys must be unique." for a key
//! already in the set.
void MapKeyCheck(value_set_t &unique_keys, const Value &key);

} // namespace vellum
