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

template <bool IS_NULL>
void TemplatedIsNull(Vector &input, Vector &result, idx_t count) {
	if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		auto result_data = ConstantVector::GetData<bool>(result);
		result_data[0] = ConstantVector::IsNull(input) == IS_NULL;
		return;
	}
	UnifiedVectorFormat format;
	input.ToUnifiedFormat(count, format);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<bool>(result);
	if (format.validity.AllValid()) {
		for (idx_t i = 0; i < count; i++) {
			result_data[i] = !IS_NULL;
		}
		return;
	}
	for (idx_t i = 0; i < count; i++) {
		auto index = format.sel->GetIndex(i);
		result_data[i] = format.validity.RowIsValid(index) != IS_NULL;
	}
}

} // namespace

void VectorOperations::IsNull(Vector &input, Vector &result, idx_t count) {
	TemplatedIsNull<true>(input, result, count);
}

void VectorOperations::IsNotNull(Vector &input, Vector &result, idx_t count) {
	TemplatedIsNull<false>(input, result, count);
}

bool VectorOperations::HasNull(Vector &input, idx_t count) {
	return HasRowWithValidity(input, count, false);
}

bool VectorOperations::HasNotNull(Vector &input, idx_t count) {
	return HasRowWithValidity(input, count, true);
}

} // namespace vellum
