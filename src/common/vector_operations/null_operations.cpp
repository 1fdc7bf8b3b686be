#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

//! Scans for the first row whose validity equals `find_valid`.
bool HasRowWithValidity(Vector &input, idx_t count, bool find_valid) {
	if (count == 0) {
		return false;
	}
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		return ConstantVector::IsNull(input) != find_valid;
	}
	UnifiedVectorFormat format;
	input.ToUnifiedFormat(count, format);
	if (format.validity.AllValid()) {
		return find_valid;
	}
	for (idx_t i = 0; i < count; i++) {
		if (format.validity.RowIsValid(format.sel->GetIndex(i)) == find_valid) {
			return true;
		}
	}
	return false;
}

} // namespace

bool VectorOperations::HasNull(Vector &input, idx_t count) {
	return HasRowWithValidity(input, count, false);
}

bool VectorOperations::HasNotNull(Vector &input, idx_t count) {
	return HasRowWithValidity(input, count, true);
}

} // namespace vellum
