#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! The number of rows a vector, validity mask or data chunk holds by default.
constexpr idx_t DEFAULT_VECTOR_CAPACITY = 2048;
static_assert((DEFAULT_VECTOR_CAPACITY & (DEFAULT_VECTOR_CAPACITY - 1)) == 0,
              "the vector capacity must be a power of two");

//! Engine-wide marker values.
struct DConstants {
	//! All bits set: an absent index or position.
	static constexpr idx_t INVALID_INDEX = ~idx_t(0);
};

} // namespace vellum
