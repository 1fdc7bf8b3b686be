#pragma once

#include "vellum/common/checked_access.hpp"
#include "vellum/common/typedefs.hpp"

#include <vector>

namespace vellum {

//! The engine's growable array: std::vector whose indexed access ([], get,
//! front, back) raises InternalException for an index outside the vector.
//! Instances declared with SAFE = false skip the test.
template <class DATA_TYPE, bool SAFE = true>
class vector : public std::vector<DATA_TYPE, std::allocator<DATA_TYPE>> { // NOLINT: mirrors the standard name
public:
	using original = std::vector<DATA_TYPE, std::allocator<DATA_TYPE>>;
	using original::original;
	using size_type = typename original::size_type;
	using const_reference = typename original::const_reference;
	using reference = typename original::reference;

	vector() = default;
	// NOLINTNEXTLINE: implicit, so that std::vector results convert
	vector(original &&other) noexcept : original(std::move(other)) {}
	// NOLINTNEXTLINE
	vector(const original &other) : original(other) {}

	static inline void AssertIndexInBounds(idx_t index, idx_t size) {
		if (MemorySafety<SAFE>::CHECKED && index >= size) {
			ThrowVectorIndexOutOfBounds(index, size);
		}
	}

	template <bool CHECKED = SAFE>
	reference get(size_type index) { // NOLINT: mirrors the standard naming
		if (CHECKED) {
			AssertIndexInBounds(index, original::size());
		}
		return original::operator[](index);
	}
	template <bool CHECKED = SAFE>
	const_reference get(size_type index) const { // NOLINT
		if (CHECKED) {
			AssertIndexInBounds(index, original::size());
		}
		return original::operator[](index);
	}

	reference operator[](size_type index) { return get<SAFE>(index); }
	const_reference operator[](size_type index) const { return get<SAFE>(index); }

	reference front() { // NOLINT
		return get<SAFE>(0);
	}
	const_reference front() const { // NOLINT
		return get<SAFE>(0);
	}
	reference back() { // NOLINT
		AssertNotEmpty();
		return original::back();
	}
	const_reference back() const { // NOLINT
		AssertNotEmpty();
		return original::back();
	}

private:
	inline void AssertNotEmpty() const {
		if (MemorySafety<SAFE>::CHECKED && original::empty()) {
			ThrowBackOnEmptyVector();
		}
	}
};

template <typename T>
using unsafe_vector = vector<T, false>;

} // namespace vellum
