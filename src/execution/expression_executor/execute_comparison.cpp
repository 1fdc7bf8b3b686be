// The selection form of the six comparisons: rows split into true and false selections, with
// the rows whose comparison was NULL recorded in an optional mask. Filters, range and mark
// joins, table updates and the BOOLEAN form of nested comparisons run through here.

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

namespace {

//! Writes into an optional output selection through a view of its own, so that a stage can
//! append its rows and then move the view behind them for the next stage. Without a target
//! every write is skipped but the running counts still advance.
struct OptionalSelection {
	explicit OptionalSelection(SelectionVector *target) {
		if (!target) {
			selection = nullptr;
			return;
		}
		view.Initialize(target->GetData());
		selection = &view;
	}

	operator SelectionVector *() { // NOLINT: handed on where a selection pointer is expected
		return selection;
	}

	inline void Append(idx_t &count, idx_t row_index) {
		if (selection) {
			selection->SetIndex(count, row_index);
		}
		count++;
	}

	inline void Advance(idx_t completed) {
		if (selection) {
			selection->Initialize(selection->GetData() + completed);
		}
	}

private:
	SelectionVector *selection;
	SelectionVector view;
};

//! The nested comparison kernel for each comparison operator; every argument passes through.
template <class OP>
struct NestedSelector {
	static idx_t Select(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
	                    optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
	                    optional_ptr<ValidityMask> null_mask);
};

template <>
idx_t NestedSelector<vellum::Equals>::Select(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                             idx_t count, optional_ptr<SelectionVector> true_sel,
                                             optional_ptr<SelectionVector> false_sel,
                                             optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::NestedEquals(left, right, sel, count, true_sel, false_sel, null_mask);
}

template <>
idx_t NestedSelector<vellum::NotEquals>::Select(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                                idx_t count, optional_ptr<SelectionVector> true_sel,
                                                optional_ptr<SelectionVector> false_sel,
                                                optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::NestedNotEquals(left, right, sel, count, true_sel, false_sel, null_mask);
}

template <>
idx_t NestedSelector<vellum::GreaterThan>::Select(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                                  idx_t count, optional_ptr<SelectionVector> true_sel,
                                                  optional_ptr<SelectionVector> false_sel,
                                                  optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::DistinctGreaterThan(left, right, sel, count, true_sel, false_sel, null_mask);
}

template <>
idx_t NestedSelector<vellum::GreaterThanEquals>::Select(Vector &left, Vector &right,
                                                        optional_ptr<const SelectionVector> sel, idx_t count,
                                                        optional_ptr<SelectionVector> true_sel,
                                                        optional_ptr<SelectionVector> false_sel,
                                                        optional_ptr<ValidityMask> null_mask) {
	return VectorOperations::DistinctGreaterThanEquals(left, right, sel, count, true_sel, false_sel, null_mask);
}

//! Copies the first count entries of a dense selection into the target, when it is given.
void ScatterSelection(optional_ptr<SelectionVector> target, idx_t count, const SelectionVector &dense) {
	if (target && count > 0) {
		for (idx_t i = 0; i < count; i++) {
			target->SetIndex(i, dense.GetIndex(i));
		}
	}
}

//! Marks in the mask the result index of every position whose value is NULL.
void UpdateNullMask(Vector &vector, optional_ptr<const SelectionVector> sel, idx_t count, ValidityMask &null_mask) {
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(count, format);
	if (format.validity.AllValid()) {
		return;
	}
	const SelectionVector *result_sel = sel ? sel.get() : FlatVector::IncrementalSelectionVector();
	for (idx_t i = 0; i < count; i++) {
		if (!format.validity.RowIsValid(format.sel->GetIndex(i))) {
			null_mask.SetInvalid(result_sel->GetIndex(i));
		}
	}
}

//! Sends the positions with a NULL on either side to the false writer (marking them in the
//! mask) and lists the others as candidates; slices the operands down to the candidates when
//! some but not all remain. Returns the number of candidates.
idx_t SelectNotNull(Vector &left, Vector &right, idx_t count, const SelectionVector &sel, SelectionVector &candidates,
                    OptionalSelection &false_writer, optional_ptr<ValidityMask> null_mask) {
	UnifiedVectorFormat left_format;
	UnifiedVectorFormat right_format;
	left.ToUnifiedFormat(count, left_format);
	right.ToUnifiedFormat(count, right_format);
	if (left_format.validity.AllValid() && right_format.validity.AllValid()) {
		for (idx_t i = 0; i < count; i++) {
			candidates.SetIndex(i, sel.GetIndex(i));
		}
		return count;
	}
	SelectionVector slicer(count);
	idx_t candidate_count = 0;
	idx_t false_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto result_idx = sel.GetIndex(i);
		auto left_idx = left_format.sel->GetIndex(i);
		auto right_idx = right_format.sel->GetIndex(i);
		if (!left_format.validity.RowIsValid(left_idx) || !right_format.validity.RowIsValid(right_idx)) {
			if (null_mask) {
				null_mask->SetInvalid(result_idx);
			}
			false_writer.Append(false_count, result_idx);
		} else {
			slicer.SetIndex(candidate_count, i);
			candidates.SetIndex(candidate_count, result_idx);
			candidate_count++;
		}
	}
	false_writer.Advance(false_count);
	if (candidate_count > 0 && candidate_count < count) {
		left.Slice(slicer, candidate_count);
		right.Slice(slicer, candidate_count);
	}
	return candidate_count;
}

//! STRUCT, LIST and ARRAY operands: top-level NULLs are decided here, the remaining rows by the
//! nested comparators, whose outputs are sorted into ascending result index by the caller.
template <class OP>
idx_t NestedSelectOperation(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                            optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                            optional_ptr<ValidityMask> null_mask) {
	const SelectionVector *result_sel = sel ? sel.get() : FlatVector::IncrementalSelectionVector();
	SelectionVector true_buffer(count);
	SelectionVector false_buffer(count);
	SelectionVector candidates(count);
	OptionalSelection true_writer(&true_buffer);
	OptionalSelection false_writer(&false_buffer);

	// reference copies: slicing them leaves the caller's vectors as they were
	Vector left_copy(left);
	Vector right_copy(right);
	auto candidate_count =
	    SelectNotNull(left_copy, right_copy, count, *result_sel, candidates, false_writer, null_mask);
	auto match_count = NestedSelector<OP>::Select(left_copy, right_copy, &candidates, candidate_count,
	                                              static_cast<SelectionVector *>(true_writer),
	                                              static_cast<SelectionVector *>(false_writer), null_mask);
	ScatterSelection(true_sel, match_count, true_buffer);
	ScatterSelection(false_sel, count - match_count, false_buffer);
	return match_count;
}

template <class OP>
idx_t TemplatedSelectOperation(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                               optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                               optional_ptr<ValidityMask> null_mask) {
	if (null_mask) {
		UpdateNullMask(left, sel, count, *null_mask);
		UpdateNullMask(right, sel, count, *null_mask);
	}
	auto physical_type = left.GetType().InternalType();
	if (physical_type == PhysicalType::LIST || physical_type == PhysicalType::STRUCT ||
	    physical_type == PhysicalType::ARRAY) {
		auto match_count = NestedSelectOperation<OP>(left, right, sel, count, true_sel, false_sel, null_mask);
		if (true_sel && match_count > 0) {
			true_sel->Sort(match_count);
		}
		if (false_sel && count - match_count > 0) {
			false_sel->Sort(count - match_count);
		}
		return match_count;
	}

	// the primitive kernels always write one of the outputs; a caller that wants only the
	// count gets a scratch selection rather than a write through a null pointer
	SelectionVector scratch;
	SelectionVector *false_target = false_sel.get();
	if (!true_sel && !false_sel) {
		scratch.Initialize(count);
		false_target = &scratch;
	}
	const SelectionVector *input_sel = sel.get();
	SelectionVector *true_target = true_sel.get();
	switch (physical_type) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return BinaryExecutor::Select<int8_t, int8_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::UINT8:
		return BinaryExecutor::Select<uint8_t, uint8_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::INT16:
		return BinaryExecutor::Select<int16_t, int16_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::UINT16:
		return BinaryExecutor::Select<uint16_t, uint16_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::INT32:
		return BinaryExecutor::Select<int32_t, int32_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::UINT32:
		return BinaryExecutor::Select<uint32_t, uint32_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::INT64:
		return BinaryExecutor::Select<int64_t, int64_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::UINT64:
		return BinaryExecutor::Select<uint64_t, uint64_t, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::INT128:
		return BinaryExecutor::Select<hugeint_t, hugeint_t, OP>(left, right, input_sel, count, true_target,
		                                                        false_target);
	case PhysicalType::UINT128:
		return BinaryExecutor::Select<uhugeint_t, uhugeint_t, OP>(left, right, input_sel, count, true_target,
		                                                          false_target);
	case PhysicalType::FLOAT:
		return BinaryExecutor::Select<float, float, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::DOUBLE:
		return BinaryExecutor::Select<double, double, OP>(left, right, input_sel, count, true_target, false_target);
	case PhysicalType::INTERVAL:
		return BinaryExecutor::Select<interval_t, interval_t, OP>(left, right, input_sel, count, true_target,
		                                                          false_target);
	case PhysicalType::VARCHAR:
		return BinaryExecutor::Select<string_t, string_t, OP>(left, right, input_sel, count, true_target, false_target);
	default:
		throw InternalException("Invalid type for comparison");
	}
}

} // namespace

idx_t VectorOperations::Equals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                               optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                               optional_ptr<ValidityMask> null_mask) {
	return TemplatedSelectOperation<vellum::Equals>(left, right, sel, count, true_sel, false_sel, null_mask);
}

idx_t VectorOperations::NotEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                                  optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                                  optional_ptr<ValidityMask> null_mask) {
	return TemplatedSelectOperation<vellum::NotEquals>(left, right, sel, count, true_sel, false_sel, null_mask);
}

idx_t VectorOperations::GreaterThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                                    optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                                    optional_ptr<ValidityMask> null_mask) {
	return TemplatedSelectOperation<vellum::GreaterThan>(left, right, sel, count, true_sel, false_sel, null_mask);
}

idx_t VectorOperations::GreaterThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                          idx_t count, optional_ptr<SelectionVector> true_sel,
                                          optional_ptr<SelectionVector> false_sel,
                                          optional_ptr<ValidityMask> null_mask) {
	return TemplatedSelectOperation<vellum::GreaterThanEquals>(left, right, sel, count, true_sel, false_sel, null_mask);
}

idx_t VectorOperations::LessThan(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                                 optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                                 optional_ptr<ValidityMask> null_mask) {
	return TemplatedSelectOperation<vellum::GreaterThan>(right, left, sel, count, true_sel, false_sel, null_mask);
}

idx_t VectorOperations::LessThanEquals(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel,
                                       idx_t count, optional_ptr<SelectionVector> true_sel,
                                       optional_ptr<SelectionVector> false_sel, optional_ptr<ValidityMask> null_mask) {
	return TemplatedSelectOperation<vellum::GreaterThanEquals>(right, left, sel, count, true_sel, false_sel, null_mask);
}

} // namespace vellum
