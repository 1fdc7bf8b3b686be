#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

//! A pointer to an object together with its ownership, held uniquely, shared, or not at all (the
//! object belongs to someone who keeps it alive longer). Moving moves all three; destruction
//! releases whatever is owned. Not copyable: a copy would have to decide about ownership.
template <class T>
class optionally_owned_ptr { // NOLINT: named like the standard smart pointers
public:
	optionally_owned_ptr() = default;
	//! Borrowed: nothing is owned.
	optionally_owned_ptr(T *ptr_p) : ptr(ptr_p) {} // NOLINT: implicit like a plain pointer
	optionally_owned_ptr(T &ref) : ptr(&ref) {}    // NOLINT
	optionally_owned_ptr(unique_ptr<T> &&owned_p) : owned(std::move(owned_p)), ptr(owned.get()) {} // NOLINT
	optionally_owned_ptr(shared_ptr<T> shared_p) : shared(std::move(shared_p)), ptr(shared.get()) {} // NOLINT
	optionally_owned_ptr(optionally_owned_ptr &&other) noexcept
	    : owned(std::move(other.owned)), shared(std::move(other.shared)), ptr(other.ptr) {
		other.ptr = nullptr;
	}
	optionally_owned_ptr &operator=(optionally_owned_ptr &&other) noexcept {
		owned = std::move(other.owned);
		shared = std::move(other.shared);
		ptr = other.ptr;
		other.ptr = nullptr;
		return *this;
	}
	optionally_owned_ptr(const optionally_owned_ptr &) = delete;
	optionally_owned_ptr &operator=(const optionally_owned_ptr &) = delete;

	T *get() const { return ptr; }
	bool is_owned() const { return owned != nullptr; } // NOLINT
	bool is_shared() const { return shared != nullptr; } // NOLINT
	const shared_ptr<T> &get_shared() const { return shared; } // NOLINT
	explicit operator bool() const { return ptr != nullptr; }

	//! InternalException "Attempting to dereference an optional pointer that is not set" when
	//! empty.
	T &operator*() const {
		CheckValid();
		return *ptr;
	}
	T *operator->() const {
		CheckValid();
		return ptr;
	}

private:
	void CheckValid() const {
		if (!ptr) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
	}

	unique_ptr<T> owned;
	shared_ptr<T> shared;
	T *ptr = nullptr;
};

} // namespace vellum
