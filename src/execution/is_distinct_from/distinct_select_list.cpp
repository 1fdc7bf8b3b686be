// The position walks of the NULL-aware comparison of LIST and ARRAY values: position by
// position, the rows whose values ran out are settled by the operator's length rule, the
// others by comparing the elements at that position, until no row is left undecided.
//
// The elements of one position are seen through cursors: selections over the flattened child
// vectors whose entry k names the element of working row k. Moving to the next position or
// dropping decided rows only rewrites the cursors, never element values.

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/is_distinct_from/nested_distinct_select.hpp"

namespace vellum {

namespace {

void CopySelection(const SelectionVector &source, idx_t count, SelectionVector &target) {
	for (idx_t i = 0; i < count; i++) {
		target.SetIndex(i, source.GetIndex(i));
	}
}

//! The state one walk shares between its positions; nothing survives the walk.
struct PositionWalk {
	PositionWalk(idx_t count, optional_ptr<ValidityMask> null_mask_p)
	    : working(count), scratch_true(count), scratch_false(count), remaining(count), null_mask(null_mask_p) {
		for (idx_t i = 0; i < count; i++) {
			working.SetIndex(i, i);
		}
		if (null_mask) {
			child_mask.Reset(null_mask->Capacity());
			child_mask_ptr = &child_mask;
		}
	}

	//! The positions (in the walk's inputs) of the rows still undecided, ascending.
	SelectionVector working;
	SelectionVector scratch_true;
	SelectionVector scratch_false;
	idx_t remaining;
	ValidityMask child_mask;
	ValidityMask *child_mask_ptr = nullptr;
	optional_ptr<ValidityMask> null_mask;
	idx_t match_count = 0;
};

//! The element comparisons of one position, after the length rule: the decisive comparison
//! settles rows true, the continuation comparison sends the rows whose elements differ to
//! the false window. reposition points the cursors at the working rows again after the
//! decisive comparison has removed some of them.
template <class OP, class REPOSITION>
void CompareElements(PositionWalk &walk, Vector &left_elements, Vector &right_elements,
                     const SelectionVector &row_indexes, OptionalSelection &true_output,
                     OptionalSelection &false_output, REPOSITION &&reposition) {
	using STEPS = NestedDistinctSteps<OP>;
	if (STEPS::HAS_DECISIVE) {
		auto decided = STEPS::Decisive(left_elements, right_elements, walk.working, walk.remaining, walk.scratch_true,
		                               walk.scratch_false, walk.child_mask_ptr);
		ExtractNestedMask(walk.working, walk.remaining, row_indexes, walk.child_mask_ptr, walk.null_mask);
		if (decided > 0) {
			if (decided < walk.remaining) {
				ExtractNestedSelection(walk.scratch_true, decided, row_indexes, true_output);
				CopySelection(walk.scratch_false, walk.remaining - decided, walk.working);
			} else {
				ExtractNestedSelection(walk.working, decided, row_indexes, true_output);
			}
			walk.match_count += decided;
			walk.remaining -= decided;
			reposition();
		}
	}
	if (!STEPS::HAS_CONTINUATION) {
		return;
	}
	auto equal = NestedContinuation(left_elements, right_elements, walk.working, walk.remaining, walk.scratch_true,
	                                walk.scratch_false, walk.child_mask_ptr);
	ExtractNestedMask(walk.working, walk.remaining, row_indexes, walk.child_mask_ptr, walk.null_mask);
	if (equal == 0) {
		ExtractNestedSelection(walk.working, walk.remaining, row_indexes, false_output);
	} else if (equal < walk.remaining) {
		ExtractNestedSelection(walk.scratch_false, walk.remaining - equal, row_indexes, false_output);
		CopySelection(walk.scratch_true, equal, walk.working);
	}
	walk.remaining = equal;
}

} // namespace

template <class OP>
idx_t DistinctSelectList(Vector &left, Vector &right, idx_t count, const SelectionVector &row_indexes,
                         OptionalSelection &true_output, OptionalSelection &false_output,
                         optional_ptr<ValidityMask> null_mask) {
	if (count == 0) {
		return 0;
	}
	SelectionVector left_cursor(count);
	SelectionVector right_cursor(count);
	Vector left_child(ListVector::GetEntry(left));
	Vector right_child(ListVector::GetEntry(right));
	left_child.Flatten(ListVector::GetListSize(left));
	right_child.Flatten(ListVector::GetListSize(right));
	Vector left_elements(left_child, left_cursor, count);
	Vector right_elements(right_child, right_cursor, count);

	UnifiedVectorFormat left_format;
	UnifiedVectorFormat right_format;
	left.ToUnifiedFormat(count, left_format);
	right.ToUnifiedFormat(count, right_format);
	auto left_entries = UnifiedVectorFormat::GetData<list_entry_t>(left_format);
	auto right_entries = UnifiedVectorFormat::GetData<list_entry_t>(right_format);

	PositionWalk walk(count, null_mask);
	for (idx_t position = 0; walk.remaining > 0; position++) {
		auto reposition = [&]() {
			PositionListCursor(left_cursor, left_format, position, walk.working, walk.remaining);
			PositionListCursor(right_cursor, right_format, position, walk.working, walk.remaining);
		};
		// The length rule settles the rows of which a value has no element at this position.
		idx_t kept = 0;
		idx_t true_count = 0;
		idx_t false_count = 0;
		for (idx_t k = 0; k < walk.remaining; k++) {
			auto row = walk.working.GetIndex(k);
			auto left_length = left_entries[left_format.sel->GetIndex(row)].length;
			auto right_length = right_entries[right_format.sel->GetIndex(row)].length;
			if (position == left_length || position == right_length) {
				if (NestedLengthRule<OP>(left_length, right_length)) {
					true_output.Append(true_count, row_indexes.GetIndex(row));
				} else {
					false_output.Append(false_count, row_indexes.GetIndex(row));
				}
			} else {
				walk.scratch_true.SetIndex(kept++, row);
			}
		}
		true_output.Advance(true_count);
		false_output.Advance(false_count);
		walk.match_count += true_count;
		if (kept < walk.remaining) {
			CopySelection(walk.scratch_true, kept, walk.working);
			walk.remaining = kept;
			if (kept == 0) {
				break;
			}
		}
		reposition();
		CompareElements<OP>(walk, left_elements, right_elements, row_indexes, true_output, false_output, reposition);
	}
	return walk.match_count;
}

template <class OP>
idx_t DistinctSelectArray(Vector &left, Vector &right, idx_t count, const SelectionVector &row_indexes,
                          OptionalSelection &true_output, OptionalSelection &false_output,
                          optional_ptr<ValidityMask> null_mask) {
	if (count == 0) {
		return 0;
	}
	const idx_t array_size = ArrayType::GetSize(left.GetType());
	SelectionVector left_cursor(count);
	SelectionVector right_cursor(count);
	Vector left_child(ArrayVector::GetEntry(left));
	Vector right_child(ArrayVector::GetEntry(right));
	left_child.Flatten(ArrayVector::GetTotalSize(left));
	right_child.Flatten(ArrayVector::GetTotalSize(right));
	Vector left_elements(left_child, left_cursor, count);
	Vector right_elements(right_child, right_cursor, count);

	UnifiedVectorFormat left_format;
	UnifiedVectorFormat right_format;
	left.ToUnifiedFormat(count, left_format);
	right.ToUnifiedFormat(count, right_format);

	PositionWalk walk(count, null_mask);
	for (idx_t position = 0; walk.remaining > 0; position++) {
		if (position == array_size) {
			// Both values ran out together: the length rule for two equal lengths.
			if (NestedLengthRule<OP>(array_size, array_size)) {
				ExtractNestedSelection(walk.working, walk.remaining, row_indexes, true_output);
				walk.match_count += walk.remaining;
			} else {
				ExtractNestedSelection(walk.working, walk.remaining, row_indexes, false_output);
			}
			break;
		}
		auto reposition = [&]() {
			for (idx_t k = 0; k < walk.remaining; k++) {
				auto row = walk.working.GetIndex(k);
				left_cursor.SetIndex(k, left_format.sel->GetIndex(row) * array_size + position);
				right_cursor.SetIndex(k, right_format.sel->GetIndex(row) * array_size + position);
			}
		};
		reposition();
		CompareElements<OP>(walk, left_elements, right_elements, row_indexes, true_output, false_output, reposition);
	}
	return walk.match_count;
}

#define VELLUM_INSTANTIATE_POSITION_WALKS(OP)                                                                          \
	template idx_t DistinctSelectList<OP>(Vector &, Vector &, idx_t, const SelectionVector &, OptionalSelection &,     \
	                                      OptionalSelection &, optional_ptr<ValidityMask>);                            \
	template idx_t DistinctSelectArray<OP>(Vector &, Vector &, idx_t, const SelectionVector &, OptionalSelection &,    \
	                                       OptionalSelection &, optional_ptr<ValidityMask>);

VELLUM_INSTANTIATE_POSITION_WALKS(DistinctFrom)
VELLUM_INSTANTIATE_POSITION_WALKS(NotDistinctFrom)
VELLUM_INSTANTIATE_POSITION_WALKS(DistinctGreaterThan)
VELLUM_INSTANTIATE_POSITION_WALKS(DistinctGreaterThanNullsFirst)

#undef VELLUM_INSTANTIATE_POSITION_WALKS

} // namespace vellum
