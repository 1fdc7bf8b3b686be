#pragma once

#include "vellum/common/checked_access.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <type_traits>

namespace vellum {

//! A non-owning pointer that may be unset. Dereferencing an unset one raises
//! InternalException; get() returns the raw pointer without a test.
template <class T, bool SAFE = true>
class optional_ptr { // NOLINT: mirrors the standard naming of pointer types
public:
	optional_ptr() noexcept : ptr(nullptr) {}
	// NOLINTNEXTLINE: implicit on purpose, a raw pointer is the common source
	optional_ptr(T *ptr_p) : ptr(ptr_p) {}
	// NOLINTNEXTLINE
	optional_ptr(const std::unique_ptr<T> &other) : ptr(other.get()) {}
	// NOLINTNEXTLINE
	optional_ptr(const std::shared_ptr<T> &other) : ptr(other.get()) {}
	template <class U, bool OTHER_SAFE, typename std::enable_if<std::is_convertible<U *, T *>::value, int>::type = 0>
	// NOLINTNEXTLINE
	optional_ptr(const optional_ptr<U, OTHER_SAFE> &other) : ptr(other.get()) {}

	void CheckValid() const {
		if (MemorySafety<SAFE>::CHECKED && !ptr) {
			ThrowUnsetOptionalPointerDereference();
		}
	}

	operator bool() const { // NOLINT: tested like a pointer
		return ptr != nullptr;
	}
	T &operator*() const {
		CheckValid();
		return *ptr;
	}
	T *operator->() const {
		CheckValid();
		return ptr;
	}
	//! The pointer itself; may be null.
	T *get() const { // NOLINT: mirrors the standard name
		return ptr;
	}
	//! Converting to a reference is a dereference and checked like one.
	operator T &() const { // NOLINT
		CheckValid();
		return *ptr;
	}

	bool operator==(const optional_ptr &rhs) const { return ptr == rhs.ptr; }
	bool operator!=(const optional_ptr &rhs) const { return ptr != rhs.ptr; }

private:
	T *ptr;
};

template <class T>
using unsafe_optional_ptr = optional_ptr<T, false>;

} // namespace vellum
