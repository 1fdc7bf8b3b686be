#pragma once

#include "vellum/common/checked_access.hpp"

#include <memory>
#include <type_traits>

namespace vellum {

//! The engine's shared owning pointer: std::shared_ptr whose dereference
//! raises InternalException instead of crashing when the pointer is empty.
template <class T, bool SAFE = true>
class shared_ptr : public std::shared_ptr<T> { // NOLINT: mirrors the standard name
public:
	using original = std::shared_ptr<T>;
	using original::original;

	shared_ptr() = default;
	// NOLINTNEXTLINE: implicit, so that std::make_shared and shared_from_this results convert
	shared_ptr(const original &other) : original(other) {}
	// NOLINTNEXTLINE
	shared_ptr(original &&other) noexcept : original(std::move(other)) {}

	static void AssertNotNull(const bool null) {
		if (MemorySafety<SAFE>::CHECKED && null) {
			ThrowNullSharedPointerDereference();
		}
	}

	typename std::add_lvalue_reference<T>::type operator*() const {
		const auto ptr = original::get();
		AssertNotNull(!ptr);
		return *ptr;
	}

	T *operator->() const {
		const auto ptr = original::get();
		AssertNotNull(!ptr);
		return ptr;
	}
};

template <class T>
using weak_ptr = std::weak_ptr<T>;
template <class T>
using enable_shared_from_this = std::enable_shared_from_this<T>;

} // namespace vellum
