#pragma once

// The body of the NULL-aware select kernel `DistinctSelect` (declared in distinct_select.hpp).
//
// Heavy templates: include this header only in the .cpp files that instantiate the kernel.
//
// Paths by the two vector forms: two constants are decided once; a constant against a flat
// input, a flat input against a constant and two flat inputs run direct loops over the data
// arrays; every other pairing reads both sides through their unified formats. The output
// mode (both selections, true only, false only) and the constant side's NULL flag are
// settled once per call, outside the row loops, and inputs without a validity bitmap take
// loops that read no bits.

#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"
#include "vellum/execution/is_distinct_from/distinct_select.hpp"

#include <type_traits>

namespace vellum {

namespace distinct_select {

//! Which of the two outputs a call writes; chosen once per call.
enum class OutputMode : uint8_t { BOTH, TRUE_ONLY, FALSE_ONLY };

inline OutputMode ChooseOutputMode(const SelectionVector *true_sel, const SelectionVector *false_sel) {
	if (true_sel && false_sel) {
		return OutputMode::BOTH;
	}
	// Without a true selection the caller has promised a false one.
	return true_sel ? OutputMode::TRUE_ONLY : OutputMode::FALSE_ONLY;
}

//! The direct loops. A constant side is read at index 0 with its NULL flag settled by the
//! caller; a flat side at index i with the bit of its own mask (none read with NO_NULLS).
//! Every position stores its row index at the current end of each given selection and only
//! the end of the side it belongs to moves: the entry just past an end may hold a row of
//! the other side, which is why only the reported leading entries mean anything. The row
//! index of position i is read before entry i of an output is stored, so an output may be
//! the input selection itself.
template <class T, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT, OutputMode MODE, bool NO_NULLS>
idx_t DirectLoop(const T *__restrict left_data, const T *__restrict right_data, const SelectionVector *sel, idx_t count,
                 const ValidityMask &left_mask, const ValidityMask &right_mask, bool constant_null,
                 SelectionVector *true_sel, SelectionVector *false_sel) {
	idx_t true_count = 0;
	idx_t false_count = 0;
	for (idx_t i = 0; i < count; i++) {
		const idx_t result_idx = sel->GetIndex(i);
		const idx_t left_idx = LEFT_CONSTANT ? 0 : i;
		const idx_t right_idx = RIGHT_CONSTANT ? 0 : i;
		bool left_null = false;
		bool right_null = false;
		if (!NO_NULLS) {
			left_null = LEFT_CONSTANT ? constant_null : !left_mask.RowIsValid(i);
			right_null = RIGHT_CONSTANT ? constant_null : !right_mask.RowIsValid(i);
		}
		const bool holds = OP::template Operation<T>(left_data[left_idx], right_data[right_idx], left_null, right_null);
		if (MODE != OutputMode::FALSE_ONLY) {
			true_sel->SetIndex(true_count, result_idx);
			true_count += holds;
		}
		if (MODE != OutputMode::TRUE_ONLY) {
			false_sel->SetIndex(false_count, result_idx);
			false_count += !holds;
		}
	}
	return MODE == OutputMode::FALSE_ONLY ? count - false_count : true_count;
}

template <class T, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT, bool NO_NULLS>
idx_t DirectLoopSwitch(const T *left_data, const T *right_data, const SelectionVector *sel, idx_t count,
                       const ValidityMask &left_mask, const ValidityMask &right_mask, bool constant_null,
                       SelectionVector *true_sel, SelectionVector *false_sel) {
	switch (ChooseOutputMode(true_sel, false_sel)) {
	case OutputMode::BOTH:
		return DirectLoop<T, OP, LEFT_CONSTANT, RIGHT_CONSTANT, OutputMode::BOTH, NO_NULLS>(
		    left_data, right_data, sel, count, left_mask, right_mask, constant_null, true_sel, false_sel);
	case OutputMode::TRUE_ONLY:
		return DirectLoop<T, OP, LEFT_CONSTANT, RIGHT_CONSTANT, OutputMode::TRUE_ONLY, NO_NULLS>(
		    left_data, right_data, sel, count, left_mask, right_mask, constant_null, true_sel, false_sel);
	default:
		return DirectLoop<T, OP, LEFT_CONSTANT, RIGHT_CONSTANT, OutputMode::FALSE_ONLY, NO_NULLS>(
		    left_data, right_data, sel, count, left_mask, right_mask, constant_null, true_sel, false_sel);
	}
}

//! A constant against a flat input, a flat input against a constant, or two flat inputs.
template <class T, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT>
idx_t DirectPath(Vector &left, Vector &right, const SelectionVector *sel, idx_t count, SelectionVector *true_sel,
                 SelectionVector *false_sel) {
	ConstantVector::VerifyVectorType<T>(left);
	ConstantVector::VerifyVectorType<T>(right);
	if (!LEFT_CONSTANT) {
		FlatVector::VerifyFlatVector(left);
	}
	if (!RIGHT_CONSTANT) {
		FlatVector::VerifyFlatVector(right);
	}
	auto left_data = reinterpret_cast<const T *>(ConstantVector::GetData(left));
	auto right_data = reinterpret_cast<const T *>(ConstantVector::GetData(right));
	auto &left_mask = ConstantVector::Validity(left);
	auto &right_mask = ConstantVector::Validity(right);
	// At most one side is constant here; its NULL flag holds for the whole call.
	bool constant_null = false;
	if (LEFT_CONSTANT) {
		constant_null = !left_mask.RowIsValid(0);
	} else if (RIGHT_CONSTANT) {
		constant_null = !right_mask.RowIsValid(0);
	}
	const bool flat_sides_valid = (LEFT_CONSTANT || left_mask.AllValid()) && (RIGHT_CONSTANT || right_mask.AllValid());
	if (flat_sides_valid && !constant_null) {
		return DirectLoopSwitch<T, OP, LEFT_CONSTANT, RIGHT_CONSTANT, true>(
		    left_data, right_data, sel, count, left_mask, right_mask, false, true_sel, false_sel);
	}
	return DirectLoopSwitch<T, OP, LEFT_CONSTANT, RIGHT_CONSTANT, false>(
	    left_data, right_data, sel, count, left_mask, right_mask, constant_null, true_sel, false_sel);
}

//! Two constants: the operator runs once and every position lands on its side.
template <class T, class OP>
idx_t ConstantPath(Vector &left, Vector &right, const SelectionVector *sel, idx_t count, SelectionVector *true_sel,
                   SelectionVector *false_sel) {
	auto left_data = ConstantVector::GetData<T>(left);
	auto right_data = ConstantVector::GetData<T>(right);
	const bool holds =
	    OP::template Operation<T>(*left_data, *right_data, ConstantVector::IsNull(left), ConstantVector::IsNull(right));
	SelectionVector *target = holds ? true_sel : false_sel;
	if (target) {
		for (idx_t i = 0; i < count; i++) {
			target->SetIndex(i, sel->GetIndex(i));
		}
	}
	return holds ? count : 0;
}

} // namespace distinct_select

//! The loop over two unified formats. With NO_NULL the NULL flags are false and the masks
//! are not read; the kernels take that form only when neither format has a bitmap. A row
//! index is written only into the selection it belongs to. Without a true selection the
//! false selection is written (and not tested) and count minus the false rows is returned.
template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool NO_NULL>
idx_t DistinctSelectGenericLoopSelSwitch(const LEFT_TYPE *__restrict left_data, const RIGHT_TYPE *__restrict right_data,
                                         const SelectionVector *left_sel, const SelectionVector *right_sel,
                                         const SelectionVector *result_sel, idx_t count, ValidityMask &left_validity,
                                         ValidityMask &right_validity, SelectionVector *true_sel,
                                         SelectionVector *false_sel) {
	idx_t true_count = 0;
	idx_t false_count = 0;
	const auto mode = distinct_select::ChooseOutputMode(true_sel, false_sel);
	for (idx_t i = 0; i < count; i++) {
		const idx_t result_idx = result_sel->GetIndex(i);
		const idx_t left_idx = left_sel->GetIndex(i);
		const idx_t right_idx = right_sel->GetIndex(i);
		const bool left_null = NO_NULL ? false : !left_validity.RowIsValid(left_idx);
		const bool right_null = NO_NULL ? false : !right_validity.RowIsValid(right_idx);
		if (OP::template Operation<LEFT_TYPE>(left_data[left_idx], right_data[right_idx], left_null, right_null)) {
			if (mode != distinct_select::OutputMode::FALSE_ONLY) {
				true_sel->SetIndex(true_count, result_idx);
			}
			true_count++;
		} else {
			if (mode != distinct_select::OutputMode::TRUE_ONLY) {
				false_sel->SetIndex(false_count, result_idx);
			}
			false_count++;
		}
	}
	return mode == distinct_select::OutputMode::FALSE_ONLY ? count - false_count : true_count;
}

//! The generic path: both sides through their unified formats, whatever their forms.
template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
idx_t DistinctSelectGeneric(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
                            SelectionVector *true_sel, SelectionVector *false_sel) {
	UnifiedVectorFormat left_format;
	UnifiedVectorFormat right_format;
	left.ToUnifiedFormat(count, left_format);
	right.ToUnifiedFormat(count, right_format);
	auto left_data = UnifiedVectorFormat::GetData<LEFT_TYPE>(left_format);
	auto right_data = UnifiedVectorFormat::GetData<RIGHT_TYPE>(right_format);
	if (left_format.validity.AllValid() && right_format.validity.AllValid()) {
		return DistinctSelectGenericLoopSelSwitch<LEFT_TYPE, RIGHT_TYPE, OP, true>(
		    left_data, right_data, left_format.sel, right_format.sel, sel, count, left_format.validity,
		    right_format.validity, true_sel, false_sel);
	}
	return DistinctSelectGenericLoopSelSwitch<LEFT_TYPE, RIGHT_TYPE, OP, false>(
	    left_data, right_data, left_format.sel, right_format.sel, sel, count, left_format.validity,
	    right_format.validity, true_sel, false_sel);
}

template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
idx_t DistinctSelect(Vector &left, Vector &right, const SelectionVector *sel, idx_t count, SelectionVector *true_sel,
                     SelectionVector *false_sel, optional_ptr<ValidityMask> null_mask) {
	static_assert(std::is_same<LEFT_TYPE, RIGHT_TYPE>::value, "the NULL-aware kernels compare one value type");
	if (!sel) {
		sel = FlatVector::IncrementalSelectionVector();
	}
	// Marks go in before the path is chosen, so every path reports NULL rows alike.
	if (null_mask) {
		UpdateNullMask(left, *sel, count, *null_mask);
		UpdateNullMask(right, *sel, count, *null_mask);
	}
	const auto left_form = left.GetVectorType();
	const auto right_form = right.GetVectorType();
	if (left_form == VectorType::CONSTANT_VECTOR && right_form == VectorType::CONSTANT_VECTOR) {
		return distinct_select::ConstantPath<LEFT_TYPE, OP>(left, right, sel, count, true_sel, false_sel);
	}
	if (left_form == VectorType::CONSTANT_VECTOR && right_form == VectorType::FLAT_VECTOR) {
		return distinct_select::DirectPath<LEFT_TYPE, OP, true, false>(left, right, sel, count, true_sel, false_sel);
	}
	if (left_form == VectorType::FLAT_VECTOR && right_form == VectorType::CONSTANT_VECTOR) {
		return distinct_select::DirectPath<LEFT_TYPE, OP, false, true>(left, right, sel, count, true_sel, false_sel);
	}
	if (left_form == VectorType::FLAT_VECTOR && right_form == VectorType::FLAT_VECTOR) {
		return distinct_select::DirectPath<LEFT_TYPE, OP, false, false>(left, right, sel, count, true_sel, false_sel);
	}
	return DistinctSelectGeneric<LEFT_TYPE, RIGHT_TYPE, OP>(left, right, sel, count, true_sel, false_sel);
}

//! Explicit instantiation of the kernel for one operator over every scalar value type.
#define VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, TYPE)                                                                   \
	template idx_t DistinctSelect<TYPE, TYPE, OP>(Vector &, Vector &, const SelectionVector *, idx_t,                  \
	                                              SelectionVector *, SelectionVector *, optional_ptr<ValidityMask>);

#define VELLUM_INSTANTIATE_DISTINCT_SELECT_ALL_TYPES(OP)                                                               \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, int8_t)                                                                     \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, uint8_t)                                                                    \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, int16_t)                                                                    \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, uint16_t)                                                                   \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, int32_t)                                                                    \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, uint32_t)                                                                   \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, int64_t)                                                                    \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, uint64_t)                                                                   \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, hugeint_t)                                                                  \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, uhugeint_t)                                                                 \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, float)                                                                      \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, double)                                                                     \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, interval_t)                                                                 \
	VELLUM_INSTANTIATE_DISTINCT_SELECT(OP, string_t)

} // namespace vellum
