#pragma once

#include "vellum/common/checked_access.hpp"

#include <memory>
#include <type_traits>

namespace vellum {

//! The engine's owning pointer: std::unique_ptr whose dereference raises
//! InternalException instead of crashing when the pointer is empty. Instances
//! declared with SAFE = false skip the test.
template <class T, class DELETER = std::default_delete<T>, bool SAFE = true>
class unique_ptr : public std::unique_ptr<T, DELETER> { // NOLINT: mirrors the standard name
public:
	using original = std::unique_ptr<T, DELETER>;
	using original::original;
	using pointer = typename original::pointer;

	unique_ptr() = default;
	// NOLINTNEXTLINE: implicit, so that std::unique_ptr results convert
	unique_ptr(original &&other) noexcept : original(std::move(other)) {}

	static void AssertNotNull(const bool null) {
		if (MemorySafety<SAFE>::CHECKED && null) {
			ThrowNullUniquePointerDereference();
		}
	}

	typename std::add_lvalue_reference<T>::type operator*() const {
		const auto ptr = original::get();
		AssertNotNull(!ptr);
		return *ptr;
	}

	pointer operator->() const {
		const auto ptr = original::get();
		AssertNotNull(!ptr);
		return ptr;
	}
};

//! Arrays: indexing an empty array pointer is checked the same way.
template <class T, class DELETER, bool SAFE>
class unique_ptr<T[], DELETER, SAFE> : public std::unique_ptr<T[], DELETER> { // NOLINT
public:
	using original = std::unique_ptr<T[], DELETER>;
	using original::original;

	unique_ptr() = default;
	// NOLINTNEXTLINE: implicit, so that std::unique_ptr results convert
	unique_ptr(original &&other) noexcept : original(std::move(other)) {}

	static void AssertNotNull(const bool null) {
		if (MemorySafety<SAFE>::CHECKED && null) {
			ThrowNullUniquePointerDereference();
		}
	}

	typename std::add_lvalue_reference<T>::type operator[](size_t index) const {
		const auto ptr = original::get();
		AssertNotNull(!ptr);
		return ptr[index];
	}
};

template <class T>
using unique_array = unique_ptr<T[], std::default_delete<T[]>, true>;
template <class T>
using unsafe_unique_ptr = unique_ptr<T, std::default_delete<T>, false>;
template <class T>
using unsafe_unique_array = unique_ptr<T[], std::default_delete<T[]>, false>;

} // namespace vellum
