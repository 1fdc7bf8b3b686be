#pragma once

// The bodies of BinaryExecutor's comparison selection members. Heavy: include this header only
// in the files that instantiate them (src/execution/comparison_select/), and use
// VELLUM_INSTANTIATE_COMPARISON_SELECT there once per value type.

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vellum {
namespace comparison_select {

// The loops take raw index arrays: a null input array is the identity (row i records i), and
// an output array is non-null exactly when that output was given. The index arrays are not
// marked __restrict: an output may be the input selection's own array. The value arrays are,
// so that stores of indexes do not force the values to be read again.

//! The index recorded for row: entry row of the input selection, or row itself.
template <bool HAS_SEL>
inline sel_t RecordedIndex(const sel_t *sel_data, idx_t row) {
	return HAS_SEL ? sel_data[row] : static_cast<sel_t>(row);
}

//! Writes the recorded indexes of rows [start, end) to target from entry offset on. Safe when
//! target is the input selection's own array, since offset never exceeds start.
inline void AppendRun(const sel_t *sel_data, idx_t start, idx_t end, sel_t *target, idx_t offset) {
	if (sel_data) {
		memmove(target + offset, sel_data + start, (end - start) * sizeof(sel_t));
		return;
	}
	for (idx_t row = start; row < end; row++) {
		target[offset + row - start] = static_cast<sel_t>(row);
	}
}

//! Whether comparing two values is plain arithmetic on their bytes: no pointer is followed and
//! nothing can fail, whatever the bytes. Strings follow pointers and are compared only when
//! valid.
template <class T>
struct ComparesInPlace : std::is_arithmetic<T> {};
template <>
struct ComparesInPlace<hugeint_t> : std::true_type {};
template <>
struct ComparesInPlace<uhugeint_t> : std::true_type {};
template <>
struct ComparesInPlace<interval_t> : std::true_type {};

//! The flat and generic kernels write into one of the outputs at least; a call with neither
//! is a bug of the caller (VectorOperations passes a scratch selection when it wants a count).
[[noreturn]] inline void ThrowMissingOutputSelection() {
	throw InternalException("Comparison selection requires a true or a false selection");
}

//! The rows [start, end) of one validity word in the flat kernel. Every shape stores the index
//! unconditionally and lets the 0-or-1 outcome advance the count, so there is no branch on
//! the comparison. With both outputs the false count is implied: every row before the current
//! one went to exactly one side, so it is row - true_count.
template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT, bool HAS_SEL,
          bool HAS_TRUE_SEL, bool HAS_FALSE_SEL, bool CHECK_VALIDITY>
inline void FlatRows(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata, const sel_t *sel_data,
                     idx_t start, idx_t end, validity_t validity_entry, sel_t *true_data, sel_t *false_data,
                     idx_t &true_count, idx_t &false_count) {
	for (idx_t row = start; row < end; row++) {
		auto result_idx = RecordedIndex<HAS_SEL>(sel_data, row);
		bool comparison_result;
		if (!CHECK_VALIDITY) {
			comparison_result = OP::Operation(ldata[LEFT_CONSTANT ? 0 : row], rdata[RIGHT_CONSTANT ? 0 : row]);
		} else if (ComparesInPlace<LEFT_TYPE>::value && ComparesInPlace<RIGHT_TYPE>::value) {
			// comparing whatever bytes a NULL row holds is harmless here and cheaper than a
			// branch on scattered NULLs; the validity bit discards the outcome
			comparison_result = ValidityMask::RowIsValid(validity_entry, row - start) &
			                    OP::Operation(ldata[LEFT_CONSTANT ? 0 : row], rdata[RIGHT_CONSTANT ? 0 : row]);
		} else {
			comparison_result = ValidityMask::RowIsValid(validity_entry, row - start) &&
			                    OP::Operation(ldata[LEFT_CONSTANT ? 0 : row], rdata[RIGHT_CONSTANT ? 0 : row]);
		}
		if (HAS_TRUE_SEL && HAS_FALSE_SEL) {
			true_data[true_count] = result_idx;
			false_data[row - true_count] = result_idx;
			true_count += comparison_result;
		} else if (HAS_TRUE_SEL) {
			true_data[true_count] = result_idx;
			true_count += comparison_result;
		} else {
			false_data[false_count] = result_idx;
			false_count += !comparison_result;
		}
	}
}

//! The flat kernel's walk over the validity words for one output shape.
template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT, bool HAS_SEL,
          bool HAS_TRUE_SEL, bool HAS_FALSE_SEL>
idx_t FlatLoop(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata, const sel_t *sel_data,
               idx_t count, const ValidityMask &mask, sel_t *true_data, sel_t *false_data) {
	idx_t true_count = 0;
	idx_t false_count = 0;
	if (mask.AllValid()) {
		FlatRows<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, HAS_SEL, HAS_TRUE_SEL, HAS_FALSE_SEL, false>(
		    ldata, rdata, sel_data, 0, count, 0, true_data, false_data, true_count, false_count);
	} else {
		auto entry_count = ValidityMask::EntryCount(count);
		for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
			auto validity_entry = mask.GetValidityEntry(entry_idx);
			idx_t start = entry_idx * ValidityMask::BITS_PER_VALUE;
			idx_t end = start + ValidityMask::BITS_PER_VALUE < count ? start + ValidityMask::BITS_PER_VALUE : count;
			if (ValidityMask::AllValid(validity_entry)) {
				FlatRows<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, HAS_SEL, HAS_TRUE_SEL, HAS_FALSE_SEL,
				         false>(ldata, rdata, sel_data, start, end, validity_entry, true_data, false_data, true_count,
				                false_count);
			} else if (ValidityMask::NoneValid(validity_entry)) {
				// a word of NULLs costs no comparison: one block copy to the false side, or nothing
				if (HAS_TRUE_SEL && HAS_FALSE_SEL) {
					AppendRun(sel_data, start, end, false_data, start - true_count);
				} else if (HAS_FALSE_SEL) {
					AppendRun(sel_data, start, end, false_data, false_count);
					false_count += end - start;
				}
			} else {
				FlatRows<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, HAS_SEL, HAS_TRUE_SEL, HAS_FALSE_SEL,
				         true>(ldata, rdata, sel_data, start, end, validity_entry, true_data, false_data, true_count,
				               false_count);
			}
		}
	}
	if (HAS_TRUE_SEL) {
		return true_count;
	}
	return count - false_count;
}

//! Picks the loop for the output shape and for an input selection with or without an array,
//! once per call.
template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT>
idx_t FlatLoopSwitch(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata, const sel_t *sel_data,
                     idx_t count, const ValidityMask &mask, sel_t *true_data, sel_t *false_data) {
	if (sel_data) {
		if (true_data && false_data) {
			return FlatLoop<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, true, true, true>(
			    ldata, rdata, sel_data, count, mask, true_data, false_data);
		} else if (true_data) {
			return FlatLoop<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, true, true, false>(
			    ldata, rdata, sel_data, count, mask, true_data, false_data);
		}
		return FlatLoop<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, true, false, true>(
		    ldata, rdata, sel_data, count, mask, true_data, false_data);
	}
	if (true_data && false_data) {
		return FlatLoop<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, false, true, true>(
		    ldata, rdata, sel_data, count, mask, true_data, false_data);
	} else if (true_data) {
		return FlatLoop<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, false, true, false>(
		    ldata, rdata, sel_data, count, mask, true_data, false_data);
	}
	return FlatLoop<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT, false, false, true>(
	    ldata, rdata, sel_data, count, mask, true_data, false_data);
}

//! Stores value at true_data[true_position] when outcome holds, else at
//! false_data[false_position]. Masks rather than a conditional pick the target: compilers turn
//! a conditional back into a branch, which mispredicts on every other row of random data.
inline void StoreOnSide(bool outcome, sel_t *true_data, idx_t true_position, sel_t *false_data, idx_t false_position,
                        sel_t value) {
	auto mask = static_cast<uintptr_t>(0) - static_cast<uintptr_t>(outcome);
	auto true_address = reinterpret_cast<uintptr_t>(true_data + true_position);
	auto false_address = reinterpret_cast<uintptr_t>(false_data + false_position);
	*reinterpret_cast<sel_t *>(false_address ^ ((true_address ^ false_address) & mask)) = value;
}

//! The generic kernel's row loop for one output shape, with or without validity tests. Each
//! row is stored once, into the side it belongs to: with both outputs the target array and
//! position are picked by the outcome rather than branched on, so a row costs no
//! misprediction whatever the data.
template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool NO_NULL, bool HAS_TRUE_SEL, bool HAS_FALSE_SEL>
idx_t GenericLoop(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata, const SelectionVector &lsel,
                  const SelectionVector &rsel, const SelectionVector &result_sel, idx_t count,
                  const ValidityMask &lvalidity, const ValidityMask &rvalidity, sel_t *true_data, sel_t *false_data) {
	idx_t true_count = 0;
	idx_t false_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto result_idx = static_cast<sel_t>(result_sel.GetIndex(i));
		auto lindex = lsel.GetIndex(i);
		auto rindex = rsel.GetIndex(i);
		bool comparison_result;
		if (NO_NULL) {
			comparison_result = OP::Operation(ldata[lindex], rdata[rindex]);
		} else if (HAS_TRUE_SEL && HAS_FALSE_SEL && ComparesInPlace<LEFT_TYPE>::value &&
		           ComparesInPlace<RIGHT_TYPE>::value) {
			// the store below is branch-free, so branching on NULLs here would be the only
			// misprediction left; the one-output loops branch on the outcome anyway
			comparison_result = (lvalidity.RowIsValid(lindex) & rvalidity.RowIsValid(rindex)) &
			                    OP::Operation(ldata[lindex], rdata[rindex]);
		} else {
			comparison_result = lvalidity.RowIsValid(lindex) && rvalidity.RowIsValid(rindex) &&
			                    OP::Operation(ldata[lindex], rdata[rindex]);
		}
		if (HAS_TRUE_SEL && HAS_FALSE_SEL) {
			// rows before i went to exactly one side, so the false count is i - true_count
			StoreOnSide(comparison_result, true_data, true_count, false_data, i - true_count, result_idx);
			true_count += comparison_result;
		} else if (HAS_TRUE_SEL) {
			if (comparison_result) {
				true_data[true_count++] = result_idx;
			}
		} else if (!comparison_result) {
			false_data[false_count++] = result_idx;
		}
	}
	if (HAS_TRUE_SEL) {
		return true_count;
	}
	return count - false_count;
}

template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool NO_NULL>
idx_t GenericLoopSwitch(const LEFT_TYPE *__restrict ldata, const RIGHT_TYPE *__restrict rdata,
                        const SelectionVector &lsel, const SelectionVector &rsel, const SelectionVector &result_sel,
                        idx_t count, const ValidityMask &lvalidity, const ValidityMask &rvalidity, sel_t *true_data,
                        sel_t *false_data) {
	if (true_data && false_data) {
		return GenericLoop<LEFT_TYPE, RIGHT_TYPE, OP, NO_NULL, true, true>(ldata, rdata, lsel, rsel, result_sel, count,
		                                                                   lvalidity, rvalidity, true_data, false_data);
	} else if (true_data) {
		return GenericLoop<LEFT_TYPE, RIGHT_TYPE, OP, NO_NULL, true, false>(
		    ldata, rdata, lsel, rsel, result_sel, count, lvalidity, rvalidity, true_data, false_data);
	}
	return GenericLoop<LEFT_TYPE, RIGHT_TYPE, OP, NO_NULL, false, true>(ldata, rdata, lsel, rsel, result_sel, count,
	                                                                    lvalidity, rvalidity, true_data, false_data);
}

inline sel_t *OutputData(SelectionVector *output) {
	return output ? output->GetData() : nullptr;
}

} // namespace comparison_select

template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
idx_t BinaryExecutor::SelectConstant(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
                                     SelectionVector *true_sel, SelectionVector *false_sel) {
	// the typed reads check the physical types, the left input's first
	auto ldata = ConstantVector::GetData<LEFT_TYPE>(left);
	auto rdata = ConstantVector::GetData<RIGHT_TYPE>(right);
	if (!ConstantVector::IsNull(left) && !ConstantVector::IsNull(right) && OP::Operation(*ldata, *rdata)) {
		return SelectConstant(sel, count, true_sel);
	}
	if (false_sel) {
		comparison_select::AppendRun(sel->GetData(), 0, count, false_sel->GetData(), 0);
	}
	return 0;
}

template <class LEFT_TYPE, class RIGHT_TYPE, class OP, bool LEFT_CONSTANT, bool RIGHT_CONSTANT>
idx_t BinaryExecutor::SelectFlat(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
                                 SelectionVector *true_sel, SelectionVector *false_sel) {
	static_assert(!(LEFT_CONSTANT && RIGHT_CONSTANT), "two constants are decided by SelectConstant");
	// the typed reads check the physical types, the left input's first
	auto ldata = ConstantVector::GetData<LEFT_TYPE>(left);
	auto rdata = ConstantVector::GetData<RIGHT_TYPE>(right);
	if ((LEFT_CONSTANT && ConstantVector::IsNull(left)) || (RIGHT_CONSTANT && ConstantVector::IsNull(right))) {
		// every row is NULL; the flat side is not looked at, so its layout is not checked either
		if (false_sel) {
			comparison_select::AppendRun(sel->GetData(), 0, count, false_sel->GetData(), 0);
		}
		return 0;
	}
	if (!true_sel && !false_sel) {
		comparison_select::ThrowMissingOutputSelection();
	}
	auto true_data = comparison_select::OutputData(true_sel);
	auto false_data = comparison_select::OutputData(false_sel);
	// FlatVector::Validity checks that the side it reads is flat
	if (LEFT_CONSTANT) {
		return comparison_select::FlatLoopSwitch<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT>(
		    ldata, rdata, sel->GetData(), count, FlatVector::Validity(right), true_data, false_data);
	}
	if (RIGHT_CONSTANT) {
		return comparison_select::FlatLoopSwitch<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT>(
		    ldata, rdata, sel->GetData(), count, FlatVector::Validity(left), true_data, false_data);
	}
	// a local copy shares the left bitmap; combining makes a new one only when both inputs have
	// distinct bitmaps, so neither input's mask changes
	ValidityMask combined_mask = FlatVector::Validity(left);
	combined_mask.Combine(FlatVector::Validity(right), count);
	return comparison_select::FlatLoopSwitch<LEFT_TYPE, RIGHT_TYPE, OP, LEFT_CONSTANT, RIGHT_CONSTANT>(
	    ldata, rdata, sel->GetData(), count, combined_mask, true_data, false_data);
}

template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
idx_t BinaryExecutor::SelectGeneric(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
                                    SelectionVector *true_sel, SelectionVector *false_sel) {
	UnifiedVectorFormat ldata;
	UnifiedVectorFormat rdata;
	left.ToUnifiedFormat(count, ldata);
	right.ToUnifiedFormat(count, rdata);
	// the right view is checked first, so a pair of wrong types reports the right one
	auto rvalues = UnifiedVectorFormat::GetData<RIGHT_TYPE>(rdata);
	auto lvalues = UnifiedVectorFormat::GetData<LEFT_TYPE>(ldata);
	if (!true_sel && !false_sel) {
		comparison_select::ThrowMissingOutputSelection();
	}
	auto true_data = comparison_select::OutputData(true_sel);
	auto false_data = comparison_select::OutputData(false_sel);
	// only the presence of a bitmap decides; an all-ones bitmap takes the same loop as NULLs do
	if (!ldata.validity.AllValid() || !rdata.validity.AllValid()) {
		return comparison_select::GenericLoopSwitch<LEFT_TYPE, RIGHT_TYPE, OP, false>(
		    lvalues, rvalues, *ldata.sel, *rdata.sel, *sel, count, ldata.validity, rdata.validity, true_data,
		    false_data);
	}
	return comparison_select::GenericLoopSwitch<LEFT_TYPE, RIGHT_TYPE, OP, true>(
	    lvalues, rvalues, *ldata.sel, *rdata.sel, *sel, count, ldata.validity, rdata.validity, true_data, false_data);
}

template <class LEFT_TYPE, class RIGHT_TYPE, class OP>
idx_t BinaryExecutor::Select(Vector &left, Vector &right, const SelectionVector *sel, idx_t count,
                             SelectionVector *true_sel, SelectionVector *false_sel) {
	if (!sel) {
		sel = FlatVector::IncrementalSelectionVector();
	}
	auto left_vector_type = left.GetVectorType();
	auto right_vector_type = right.GetVectorType();
	if (left_vector_type == VectorType::CONSTANT_VECTOR && right_vector_type == VectorType::CONSTANT_VECTOR) {
		return SelectConstant<LEFT_TYPE, RIGHT_TYPE, OP>(left, right, sel, count, true_sel, false_sel);
	} else if (left_vector_type == VectorType::CONSTANT_VECTOR && right_vector_type == VectorType::FLAT_VECTOR) {
		return SelectFlat<LEFT_TYPE, RIGHT_TYPE, OP, true, false>(left, right, sel, count, true_sel, false_sel);
	} else if (left_vector_type == VectorType::FLAT_VECTOR && right_vector_type == VectorType::CONSTANT_VECTOR) {
		return SelectFlat<LEFT_TYPE, RIGHT_TYPE, OP, false, true>(left, right, sel, count, true_sel, false_sel);
	} else if (left_vector_type == VectorType::FLAT_VECTOR && right_vector_type == VectorType::FLAT_VECTOR) {
		return SelectFlat<LEFT_TYPE, RIGHT_TYPE, OP, false, false>(left, right, sel, count, true_sel, false_sel);
	}
	return SelectGeneric<LEFT_TYPE, RIGHT_TYPE, OP>(left, right, sel, count, true_sel, false_sel);
}

// Every member of the family for one value type under the four operators.
#define VELLUM_INSTANTIATE_COMPARISON_SELECT_OPERATOR(TYPE, OP)                                                        \
	template idx_t BinaryExecutor::Select<TYPE, TYPE, OP>(Vector &, Vector &, const SelectionVector *, idx_t,          \
	                                                      SelectionVector *, SelectionVector *);                       \
	template idx_t BinaryExecutor::SelectConstant<TYPE, TYPE, OP>(Vector &, Vector &, const SelectionVector *, idx_t,  \
	                                                              SelectionVector *, SelectionVector *);               \
	template idx_t BinaryExecutor::SelectFlat<TYPE, TYPE, OP, true, false>(                                            \
	    Vector &, Vector &, const SelectionVector *, idx_t, SelectionVector *, SelectionVector *);                     \
	template idx_t BinaryExecutor::SelectFlat<TYPE, TYPE, OP, false, true>(                                            \
	    Vector &, Vector &, const SelectionVector *, idx_t, SelectionVector *, SelectionVector *);                     \
	template idx_t BinaryExecutor::SelectFlat<TYPE, TYPE, OP, false, false>(                                           \
	    Vector &, Vector &, const SelectionVector *, idx_t, SelectionVector *, SelectionVector *);                     \
	template idx_t BinaryExecutor::SelectGeneric<TYPE, TYPE, OP>(Vector &, Vector &, const SelectionVector *, idx_t,   \
	                                                             SelectionVector *, SelectionVector *)

#define VELLUM_INSTANTIATE_COMPARISON_SELECT(TYPE)                                                                     \
	VELLUM_INSTANTIATE_COMPARISON_SELECT_OPERATOR(TYPE, Equals);                                                       \
	VELLUM_INSTANTIATE_COMPARISON_SELECT_OPERATOR(TYPE, NotEquals);                                                    \
	VELLUM_INSTANTIATE_COMPARISON_SELECT_OPERATOR(TYPE, GreaterThan);                                                  \
	VELLUM_INSTANTIATE_COMPARISON_SELECT_OPERATOR(TYPE, GreaterThanEquals)

} // namespace vellum
