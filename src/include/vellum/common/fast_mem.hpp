#pragma once

#include "vellum/common/typedefs.hpp"

#include <array>
#include <cstring>

namespace vellum {

//! The largest size served by the size-specialised copies and fills; larger requests go to
//! the C library.
static constexpr idx_t FAST_MEM_MAX_SPECIALISED_SIZE = 256;

using fast_memcpy_function_t = void (*)(void *dest, const void *src);
using fast_memset_function_t = void (*)(void *dest, unsigned char value);

//! One straight-line copy (fill) per size 0 to 256, indexed by size.
extern const std::array<fast_memcpy_function_t, FAST_MEM_MAX_SPECIALISED_SIZE + 1> FAST_MEMCPY_TABLE;
extern const std::array<fast_memset_function_t, FAST_MEM_MAX_SPECIALISED_SIZE + 1> FAST_MEMSET_TABLE;

//! Copies size bytes from src to dest, touching nothing outside either range; no alignment is
//! needed. The ranges must not overlap. Copies of run-time length are mostly short (string
//! bodies, rows, sort keys), so sizes up to 256 take one jump into a copy of that constant
//! size instead of a general-purpose memcpy with its own size dispatch.
inline void FastMemcpy(void *dest, const void *src, const idx_t size) {
	if (size > FAST_MEM_MAX_SPECIALISED_SIZE) {
		memcpy(dest, src, size);
		return;
	}
	FAST_MEMCPY_TABLE[size](dest, src);
}

//! Sets size bytes at dest to value, by the same size dispatch as FastMemcpy.
inline void FastMemset(void *dest, int value, const idx_t size) {
	if (size > FAST_MEM_MAX_SPECIALISED_SIZE) {
		memset(dest, value, size);
		return;
	}
	FAST_MEMSET_TABLE[size](dest, static_cast<unsigned char>(value));
}

} // namespace vellum
