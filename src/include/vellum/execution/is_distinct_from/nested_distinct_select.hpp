#pragma once

// The pieces of the NULL-aware comparison of STRUCT, LIST and ARRAY values that the member
// walk (distinct_select_nested.cpp) and the position walks (distinct_select_list.cpp) share.
// Internal to the is_distinct_from unit.
//
// Conventions of the walks: a walk receives the rows left undecided by the top-level NULL
// pass as positions 0 to count - 1 of its inputs and reports position k under entry k of a
// row-index list. Decided rows are appended to a true and a false output window, which are
// then advanced, so that every stage appends behind the rows of the stages before it.
// Comparisons of members and elements go back through the `VectorOperations` entry points
// and receive a child mask of the walk's own (never the caller's null mask); its marks are
// carried into the null mask at the rows' row indexes after each comparison.

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"

namespace vellum {

class Vector;
struct UnifiedVectorFormat;
struct ValidityMask;

//! An output list that may be absent, written through a window that moves along it. The
//! window borrows the storage of the selection it was made from, starting at its first
//! entry. Without a selection every write is skipped, but the counts still advance.
struct OptionalSelection {
	explicit OptionalSelection(SelectionVector *target) {
		if (target) {
			window.Initialize(target->GetData());
			selection = &window;
		}
	}

	//! The window, or null without a selection.
	SelectionVector *Get() { return selection; }

	//! Stores the row index at position count of the window (when there is one) and moves
	//! count on in every case.
	inline void Append(idx_t &count, idx_t row_index) {
		if (selection) {
			selection->SetIndex(count, row_index);
		}
		count++;
	}

	//! Moves the start of the window completed entries further on.
	inline void Advance(idx_t completed) {
		if (selection) {
			window.Initialize(window.GetData() + completed);
		}
	}

private:
	SelectionVector *selection = nullptr;
	SelectionVector window;
};

//! Appends sel[slice_sel[i]] for i below count to the output window, then advances it by
//! count. Nothing happens without an output selection.
void ExtractNestedSelection(const SelectionVector &slice_sel, idx_t count, const SelectionVector &sel,
                            OptionalSelection &output);

//! Carries the child mask's marks of the rows slice_sel[i] (i below count) into the null
//! mask at row index sel[slice_sel[i]], then resets the child mask to all valid with the null
//! mask's capacity. Nothing happens without a child mask; a child mask without a null mask
//! is a broken invariant (InternalException).
void ExtractNestedMask(const SelectionVector &slice_sel, idx_t count, const SelectionVector &sel,
                       ValidityMask *child_mask, optional_ptr<ValidityMask> null_mask);

//! cursor[i] = offset of the list entry of row slice_sel[i] (through the format's selection)
//! + pos, for i below count. Requires a LIST format (else InternalException, also for count
//! 0) and pos below the length of every list it addresses.
void PositionListCursor(SelectionVector &cursor, UnifiedVectorFormat &list_format, idx_t pos,
                        const SelectionVector &slice_sel, idx_t count);

//! What an operator does below the top level: its decisive comparison (the rows it settles
//! true at once), its continuation comparison (NULL-aware equality: the rows that stay
//! undecided; the others are false) and its length rule, applied to two list lengths as
//! valid numbers. An operator without a decisive comparison decides rows true only at the
//! end (after the last member, or when the values run out together).
template <class OP>
struct NestedDistinctSteps;

template <>
struct NestedDistinctSteps<DistinctFrom> {
	static constexpr bool HAS_DECISIVE = true;
	static constexpr bool HAS_CONTINUATION = false;
	static idx_t Decisive(Vector &left, Vector &right, const SelectionVector &sel, idx_t count,
	                      SelectionVector &true_sel, SelectionVector &false_sel, ValidityMask *mask) {
		return VectorOperations::NestedNotEquals(left, right, &sel, count, &true_sel, &false_sel, mask);
	}
};

template <>
struct NestedDistinctSteps<NotDistinctFrom> {
	static constexpr bool HAS_DECISIVE = false;
	static constexpr bool HAS_CONTINUATION = true;
	static idx_t Decisive(Vector &, Vector &, const SelectionVector &, idx_t, SelectionVector &, SelectionVector &,
	                      ValidityMask *) {
		return 0;
	}
};

//! Members and elements order NULLs last under both orderings: the NULLS FIRST rule holds at
//! the top level only.
template <>
struct NestedDistinctSteps<DistinctGreaterThan> {
	static constexpr bool HAS_DECISIVE = true;
	static constexpr bool HAS_CONTINUATION = true;
	static idx_t Decisive(Vector &left, Vector &right, const SelectionVector &sel, idx_t count,
	                      SelectionVector &true_sel, SelectionVector &false_sel, ValidityMask *mask) {
		return VectorOperations::DistinctGreaterThan(left, right, &sel, count, &true_sel, &false_sel, mask);
	}
};

template <>
struct NestedDistinctSteps<DistinctGreaterThanNullsFirst> {
	static constexpr bool HAS_DECISIVE = true;
	static constexpr bool HAS_CONTINUATION = true;
	static idx_t Decisive(Vector &left, Vector &right, const SelectionVector &sel, idx_t count,
	                      SelectionVector &true_sel, SelectionVector &false_sel, ValidityMask *mask) {
		return VectorOperations::DistinctLessThan(right, left, &sel, count, &true_sel, &false_sel, mask);
	}
};

//! The continuation comparison of every operator that has one.
inline idx_t NestedContinuation(Vector &left, Vector &right, const SelectionVector &sel, idx_t count,
                                SelectionVector &true_sel, SelectionVector &false_sel, ValidityMask *mask) {
	return VectorOperations::NestedEquals(left, right, &sel, count, &true_sel, &false_sel, mask);
}

//! The operator's verdict on two values of which at least one is NULL, or on two lengths.
template <class OP>
inline bool NestedNullRule(bool left_null, bool right_null) {
	return OP::template Operation<int8_t>(0, 0, left_null, right_null);
}

template <class OP>
inline bool NestedLengthRule(uint64_t left_length, uint64_t right_length) {
	return OP::template Operation<uint64_t>(left_length, right_length, false, false);
}

//! The member walk of STRUCT values, the position walk of LIST values and that of ARRAY
//! values. Each appends the row indexes (entries of row_indexes) of all count rows, each to
//! exactly one window, advances the windows past them and returns how many went to the true
//! window. The inputs are valid at the top level in every row.
template <class OP>
idx_t DistinctSelectStruct(Vector &left, Vector &right, idx_t count, const SelectionVector &row_indexes,
                           OptionalSelection &true_output, OptionalSelection &false_output,
                           optional_ptr<ValidityMask> null_mask);
template <class OP>
idx_t DistinctSelectList(Vector &left, Vector &right, idx_t count, const SelectionVector &row_indexes,
                         OptionalSelection &true_output, OptionalSelection &false_output,
                         optional_ptr<ValidityMask> null_mask);
template <class OP>
idx_t DistinctSelectArray(Vector &left, Vector &right, idx_t count, const SelectionVector &row_indexes,
                          OptionalSelection &true_output, OptionalSelection &false_output,
                          optional_ptr<ValidityMask> null_mask);

} // namespace vellum
