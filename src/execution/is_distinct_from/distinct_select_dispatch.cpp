// The dispatch of the NULL-aware selections by physical type, and their `VectorOperations`
// entry points. IS NOT DISTINCT FROM, the equality of nested values and the or-equal
// orderings are complements: the inner call's outputs exchanged and its count subtracted.

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"
#include "vellum/execution/is_distinct_from/distinct_select.hpp"

namespace vellum {

template <class OP>
idx_t TemplatedDistinctSelectOperation(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                       idx_t count, optional_ptr<SelectionVector> true_sel,
                                       optional_ptr<SelectionVector> false_sel, optional_ptr<ValidityMask> null_mask) {
	auto input_sel = sel.get();
	auto true_target = true_sel.get();
	auto false_target = false_sel.get();
	switch (left.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return DistinctSelect<int8_t, int8_t, OP>(left, right, input_sel, count, true_target, false_target, null_mask);
	case PhysicalType::UINT8:
		return DistinctSelect<uint8_t, uint8_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                            null_mask);
	case PhysicalType::INT16:
		return DistinctSelect<int16_t, int16_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                            null_mask);
	case PhysicalType::UINT16:
		return DistinctSelect<uint16_t, uint16_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                              null_mask);
	case PhysicalType::INT32:
		return DistinctSelect<int32_t, int32_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                            null_mask);
	case PhysicalType::UINT32:
		return DistinctSelect<uint32_t, uint32_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                              null_mask);
	case PhysicalType::INT64:
		return DistinctSelect<int64_t, int64_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                            null_mask);
	case PhysicalType::UINT64:
		return DistinctSelect<uint64_t, uint64_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                              null_mask);
	case PhysicalType::INT128:
		return DistinctSelect<hugeint_t, hugeint_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                                null_mask);
	case PhysicalType::UINT128:
		return DistinctSelect<uhugeint_t, uhugeint_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                                  null_mask);
	case PhysicalType::FLOAT:
		return DistinctSelect<float, float, OP>(left, right, input_sel, count, true_target, false_target, null_mask);
	case PhysicalType::DOUBLE:
		return DistinctSelect<double, double, OP>(left, right, input_sel, count, true_target, false_target, null_mask);
	case PhysicalType::INTERVAL:
		return DistinctSelect<interval_t, interval_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                                  null_mask);
	case PhysicalType::VARCHAR:
		return DistinctSelect<string_t, string_t, OP>(left, right, input_sel, count, true_target, false_target,
		                                              null_mask);
	case PhysicalType::STRUCT:
	case PhysicalType::LIST:
	case PhysicalType::ARRAY:
		return DistinctSelectNested<OP>(left, right, sel, count, true_sel, false_sel, null_mask);
	default:
		throw InternalException("Invalid type for distinct selection");
	}
}

template idx_t TemplatedDistinctSelectOperation<DistinctFrom>(Vector &, Vector &, optional_ptr<const SelectionVector>,
                                                              idx_t, optional_ptr<SelectionVector>,
                                                              optional_ptr<SelectionVector>,
                                                              optional_ptr<ValidityMask>);
template idx_t TemplatedDistinctSelectOperation<NotDistinctFrom>(Vector &, Vector &,
                                                                 optional_ptr<const SelectionVector>, idx_t,
                                                                 optional_ptr<SelectionVector>,
                                                                 optional_ptr<SelectionVector>,
                                                                 optional_ptr<ValidityMask>);
template idx_t TemplatedDistinctSelectOperation<DistinctGreaterThan>(Vector &, Vector &,
                                                                     optional_ptr<const SelectionVector>, idx_t,
                                                                     optional_ptr<SelectionVector>,
                                                                     optional_ptr<SelectionVector>,
                                                                     optional_ptr<ValidityMask>);
template idx_t TemplatedDistinctSelectOperation<DistinctGreaterThanNullsFirst>(Vector &, Vector &,
                                                                               optional_ptr<const SelectionVector>,
                                                                               idx_t, optional_ptr<SelectionVector>,
                                                                               optional_ptr<SelectionVector>,
                                                                               optional_ptr<ValidityMask>);

//===--------------------------------------------------------------------===//
// IS [NOT] DISTINCT FROM and the equality of nested values
//===--------------------------------------------------------------------===//
idx_t VectorOperations::DistinctFrom(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                                     optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel) {
	return TemplatedDistinctSelectOperation<vellum::DistinctFrom>(left, right, sel, count, true_sel, false_sel,
	                                                              nullptr);
}

idx_t VectorOperations::NotDistinctFrom(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                        idx_t count, optional_ptr<SelectionVector> true_sel,
                                        optional_ptr<SelectionVector> false_sel) {
	return count - TemplatedDistinctSelectOperation<vellum::DistinctFrom>(left, right, sel, count, false_sel, true_sel,
	                                                                      nullptr);
}

idx_t VectorOperations::NestedNotEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                        idx_t count, optional_ptr<SelectionVector> true_sel,
                                        optional_ptr<SelectionVector> false_sel, optional_ptr<ValidityMask> null_mask) {
	return TemplatedDistinctSelectOperation<vellum::DistinctFrom>(left, right, sel, count, true_sel, false_sel,
	                                                              null_mask);
}

idx_t VectorOperations::NestedEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                                     optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                                     optional_ptr<ValidityMask> null_mask) {
	return count - TemplatedDistinctSelectOperation<vellum::DistinctFrom>(left, right, sel, count, false_sel, true_sel,
	                                                                      null_mask);
}

//===--------------------------------------------------------------------===//
// The NULL-aware orderings
//===--------------------------------------------------------------------===//
idx_t VectorOperations::DistinctGreaterThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                            idx_t count, optional_ptr<SelectionVector> true_sel,
                                            optional_ptr<SelectionVector> false_sel,
                                            optional_ptr<ValidityMask> null_mask) {
	return TemplatedDistinctSelectOperation<vellum::DistinctGreaterThan>(left, right, sel, count, true_sel, false_sel,
	                                                                     null_mask);
}

idx_t VectorOperations::DistinctLessThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                         idx_t count, optional_ptr<SelectionVector> true_sel,
                                         optional_ptr<SelectionVector> false_sel,
                                         optional_ptr<ValidityMask> null_mask) {
	return TemplatedDistinctSelectOperation<vellum::DistinctGreaterThan>(right, left, sel, count, true_sel, false_sel,
	                                                                     null_mask);
}

idx_t VectorOperations::DistinctGreaterThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                                  idx_t count, optional_ptr<SelectionVector> true_sel,
                                                  optional_ptr<SelectionVector> false_sel,
                                                  optional_ptr<ValidityMask> null_mask) {
	return count - TemplatedDistinctSelectOperation<vellum::DistinctGreaterThan>(right, left, sel, count, false_sel,
	                                                                             true_sel, null_mask);
}

idx_t VectorOperations::DistinctLessThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                               idx_t count, optional_ptr<SelectionVector> true_sel,
                                               optional_ptr<SelectionVector> false_sel,
                                               optional_ptr<ValidityMask> null_mask) {
	return count - TemplatedDistinctSelectOperation<vellum::DistinctGreaterThan>(left, right, sel, count, false_sel,
	                                                                             true_sel, null_mask);
}

idx_t VectorOperations::DistinctGreaterThanNullsFirst(Vector &left, Vector &right,
                                                      optional_ptr<const SelectionVector> sel, idx_t count,
                                                      optional_ptr<SelectionVector> true_sel,
                                                      optional_ptr<SelectionVector> false_sel,
                                                      optional_ptr<ValidityMask> null_mask) {
	return TemplatedDistinctSelectOperation<vellum::DistinctGreaterThanNullsFirst>(left, right, sel, count, true_sel,
	                                                                               false_sel, null_mask);
}

idx_t VectorOperations::DistinctLessThanNullsFirst(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                                   idx_t count, optional_ptr<SelectionVector> true_sel,
                                                   optional_ptr<SelectionVector> false_sel,
                                                   optional_ptr<ValidityMask> null_mask) {
	// Recording NULL rows here too keeps all six orderings alike for a caller that passes a
	// mask; the one caller of this form passes none.
	return TemplatedDistinctSelectOperation<vellum::DistinctGreaterThanNullsFirst>(right, left, sel, count, true_sel,
	                                                                               false_sel, null_mask);
}

} // namespace vellum
