// IS [NOT] DISTINCT FROM into a BOOLEAN vector.
//
// Known compromise: every type goes through the NULL-aware selection and turns its true and
// false selections into booleans; the typed one-pass loops over scalar values replace this
// behind the same entry points.

#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

template <bool DISTINCT>
idx_t SelectDistinct(Vector &left, Vector &right, idx_t count, SelectionVector *true_sel, SelectionVector *false_sel) {
	if (DISTINCT) {
		return VectorOperations::NestedNotEquals(left, right, nullptr, count, true_sel, false_sel);
	}
	return VectorOperations::NestedEquals(left, right, nullptr, count, true_sel, false_sel);
}

template <bool DISTINCT>
void DistinctBoolean(Vector &left, Vector &right, Vector &result, idx_t count) {
	if (left.GetVectorType() == VectorType::CONSTANT_VECTOR && right.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		SelectionVector true_sel(1);
		auto true_count = SelectDistinct<DISTINCT>(left, right, 1, &true_sel, nullptr);
		ConstantVector::GetData<bool>(result)[0] = true_count > 0;
		return;
	}
	SelectionVector true_sel(count);
	SelectionVector false_sel(count);
	auto true_count = SelectDistinct<DISTINCT>(left, right, count, &true_sel, &false_sel);
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto result_data = FlatVector::GetData<bool>(result);
	for (idx_t i = 0; i < true_count; i++) {
		result_data[true_sel.GetIndex(i)] = true;
	}
	for (idx_t i = 0; i < count - true_count; i++) {
		result_data[false_sel.GetIndex(i)] = false;
	}
}

} // namespace

void VectorOperations::DistinctFrom(Vector &left, Vector &right, Vector &result, idx_t count) {
	DistinctBoolean<true>(left, right, result, count);
}

void VectorOperations::NotDistinctFrom(Vector &left, Vector &right, Vector &result, idx_t count) {
	DistinctBoolean<false>(left, right, result, count);
}

} // namespace vellum
