#include "vellum/common/checked_access.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/optional_idx.hpp"

namespace vellum {

void ThrowNullUniquePointerDereference() {
	throw InternalException("Attempted to dereference unique_ptr that is NULL!");
}

void ThrowNullSharedPointerDereference() {
	throw InternalException("Attempted to dereference shared_ptr that is NULL!");
}

void ThrowUnsetOptionalPointerDereference() {
	throw InternalException("Attempting to dereference an optional pointer that is not set");
}

void ThrowVectorIndexOutOfBounds(idx_t index, idx_t size) {
	throw InternalException("Attempted to access index %ld within vector of size %ld", index, size);
}

void ThrowBackOnEmptyVector() {
	throw InternalException("'back' called on an empty vector!");
}

void optional_idx::ThrowInvalidInitialization() {
	throw InternalException("optional_idx cannot be initialized with an invalid index");
}

void optional_idx::ThrowIndexNotSet() {
	throw InternalException("Attempting to get the index of an optional_idx that is not set");
}

void ThrowNumericCastError(int64_t value, int64_t minimum, uint64_t maximum) {
	throw InternalException("Information loss on integer cast: value %d outside of target range [%d, %d]", value,
	                        minimum, maximum);
}

void ThrowNumericCastError(uint64_t value, int64_t minimum, uint64_t maximum) {
	throw InternalException("Information loss on integer cast: value %d outside of target range [%d, %d]", value,
	                        minimum, maximum);
}

} // namespace vellum
