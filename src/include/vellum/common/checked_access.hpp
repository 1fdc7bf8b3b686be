#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

// The throwing halves of the engine's checked containers and pointers. They are
// out of line so that an inlined access stays one comparison and a call on a
// cold path; each raises InternalException with its fixed message.

[[noreturn]] void ThrowNullUniquePointerDereference();
[[noreturn]] void ThrowNullSharedPointerDereference();
[[noreturn]] void ThrowUnsetOptionalPointerDereference();
[[noreturn]] void ThrowVectorIndexOutOfBounds(idx_t index, idx_t size);
[[noreturn]] void ThrowBackOnEmptyVector();

//! Whether a checked container instance tests its accesses.
template <bool ENABLED>
struct MemorySafety {
	static constexpr bool CHECKED = ENABLED;
};

} // namespace vellum
