#pragma once

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

//! A non-owning reference that can live in containers.
template <class T>
using reference = std::reference_wrapper<T>;

//! Hash and equality of references by the identity (address) of the object.
template <class T>
struct ReferenceHashFunction {
	size_t operator()(const reference<T> &ref) const { return std::hash<void *>()((void *)&ref.get()); }
};

template <class T>
struct ReferenceEquality {
	bool operator()(const reference<T> &a, const reference<T> &b) const { return &a.get() == &b.get(); }
};

template <class T, class V>
using reference_map_t = std::unordered_map<reference<T>, V, ReferenceHashFunction<T>, ReferenceEquality<T>>;

template <class T>
using reference_set_t = std::unordered_set<reference<T>, ReferenceHashFunction<T>, ReferenceEquality<T>>;

} // namespace vellum
