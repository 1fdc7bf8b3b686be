// The NULL-aware comparison of STRUCT, LIST and ARRAY values: the top-level NULL pass and the
// member walk of STRUCT values. The position walks of LIST and ARRAY values are in
// distinct_select_list.cpp.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/is_distinct_from/distinct_select.hpp"
#include "vellum/execution/is_distinct_from/nested_distinct_select.hpp"

namespace vellum {

namespace {

//! Copies the first count entries of one selection into another.
void CopySelection(const SelectionVector &source, idx_t count, SelectionVector &target) {
	for (idx_t i = 0; i < count; i++) {
		target.SetIndex(i, source.GetIndex(i));
	}
}

//! Copies the first count entries of a scratch list into an optional caller selection.
void CopyToOutput(const SelectionVector &source, idx_t count, optional_ptr<SelectionVector> target) {
	if (target && count > 0) {
		CopySelection(source, count, *target);
	}
}

} // namespace

template <class OP>
idx_t DistinctSelectStruct(Vector &left, Vector &right, idx_t count, const SelectionVector &row_indexes,
                           OptionalSelection &true_output, OptionalSelection &false_output,
                           optional_ptr<ValidityMask> null_mask) {
	using STEPS = NestedDistinctSteps<OP>;
	auto &left_members = StructVector::GetEntries(left);
	auto &right_members = StructVector::GetEntries(right);

	// The rows still undecided, as positions 0 .. count - 1 of the inputs; rewritten in place
	// as rows are decided, which re-targets the member views sliced by it.
	SelectionVector working(count);
	for (idx_t i = 0; i < count; i++) {
		working.SetIndex(i, i);
	}
	idx_t remaining = count;
	SelectionVector scratch_true(count);
	SelectionVector scratch_false(count);
	ValidityMask child_mask;
	ValidityMask *child_mask_ptr = nullptr;
	if (null_mask) {
		child_mask.Reset(null_mask->Capacity());
		child_mask_ptr = &child_mask;
	}

	idx_t match_count = 0;
	const idx_t member_count = left_members.size();
	for (idx_t member_idx = 0; member_idx < member_count; member_idx++) {
		const bool last_member = member_idx + 1 == member_count;
		Vector left_member(*left_members[member_idx]);
		Vector right_member(*right_members[member_idx]);
		left_member.Flatten(count);
		right_member.Flatten(count);
		left_member.Slice(working, remaining);
		right_member.Slice(working, remaining);

		if (STEPS::HAS_DECISIVE) {
			auto decided = STEPS::Decisive(left_member, right_member, working, remaining, scratch_true, scratch_false,
			                               child_mask_ptr);
			ExtractNestedMask(working, remaining, row_indexes, child_mask_ptr, null_mask);
			if (decided > 0) {
				if (decided < remaining) {
					ExtractNestedSelection(scratch_true, decided, row_indexes, true_output);
					CopySelection(scratch_false, remaining - decided, working);
				} else {
					ExtractNestedSelection(working, decided, row_indexes, true_output);
				}
				match_count += decided;
				remaining -= decided;
			}
			if (last_member) {
				// Running the decisive comparison again on its own false rows, as the last member's
				// comparison, could find nothing more: every row left is false.
				ExtractNestedSelection(working, remaining, row_indexes, false_output);
				remaining = 0;
				continue;
			}
		}
		if (!STEPS::HAS_CONTINUATION) {
			continue;
		}
		auto equal = NestedContinuation(left_member, right_member, working, remaining, scratch_true, scratch_false,
		                                child_mask_ptr);
		ExtractNestedMask(working, remaining, row_indexes, child_mask_ptr, null_mask);
		if (last_member) {
			// Without a decisive comparison the equal rows of the last member are the true rows.
			if (equal == remaining) {
				ExtractNestedSelection(working, equal, row_indexes, true_output);
			} else {
				ExtractNestedSelection(scratch_true, equal, row_indexes, true_output);
			}
			match_count += equal;
		}
		if (equal == 0) {
			ExtractNestedSelection(working, remaining, row_indexes, false_output);
		} else if (equal < remaining) {
			ExtractNestedSelection(scratch_false, remaining - equal, row_indexes, false_output);
			CopySelection(scratch_true, equal, working);
		}
		remaining = last_member ? 0 : equal;
	}
	if (remaining > 0) {
		// A STRUCT without members: no member tells the two values apart, so they are equal.
		if (NestedNullRule<OP>(true, true)) {
			ExtractNestedSelection(working, remaining, row_indexes, true_output);
			match_count += remaining;
		} else {
			ExtractNestedSelection(working, remaining, row_indexes, false_output);
		}
	}
	return match_count;
}

template <class OP>
idx_t DistinctSelectNested(Vector &left, Vector &right, optional_ptr<const SelectionVector> sel, idx_t count,
                           optional_ptr<SelectionVector> true_sel, optional_ptr<SelectionVector> false_sel,
                           optional_ptr<ValidityMask> null_mask) {
	if (!sel) {
		sel = FlatVector::IncrementalSelectionVector();
	}
	SelectionVector true_list(count);
	SelectionVector false_list(count);
	OptionalSelection true_output(&true_list);
	OptionalSelection false_output(&false_list);
	// The row indexes of the rows the NULL pass leaves undecided, in input order.
	SelectionVector undecided(count);
	// References: only these are sliced, never the caller's vectors.
	Vector left_reference(left);
	Vector right_reference(right);

	UnifiedVectorFormat left_format;
	UnifiedVectorFormat right_format;
	left_reference.ToUnifiedFormat(count, left_format);
	right_reference.ToUnifiedFormat(count, right_format);
	idx_t undecided_count = 0;
	idx_t true_count = 0;
	if (left_format.validity.AllValid() && right_format.validity.AllValid()) {
		for (idx_t i = 0; i < count; i++) {
			undecided.SetIndex(i, sel->GetIndex(i));
		}
		undecided_count = count;
	} else {
		SelectionVector row_picker(count);
		idx_t false_count = 0;
		for (idx_t i = 0; i < count; i++) {
			const auto row_index = sel->GetIndex(i);
			const bool left_valid = left_format.validity.RowIsValid(left_format.sel->GetIndex(i));
			const bool right_valid = right_format.validity.RowIsValid(right_format.sel->GetIndex(i));
			if (left_valid && right_valid) {
				row_picker.SetIndex(undecided_count, i);
				undecided.SetIndex(undecided_count, row_index);
				undecided_count++;
				continue;
			}
			if (null_mask) {
				null_mask->SetInvalid(row_index);
			}
			if (NestedNullRule<OP>(!left_valid, !right_valid)) {
				true_output.Append(true_count, row_index);
			} else {
				false_output.Append(false_count, row_index);
			}
		}
		true_output.Advance(true_count);
		false_output.Advance(false_count);
		if (undecided_count > 0 && undecided_count < count) {
			left_reference.Slice(row_picker, undecided_count);
			right_reference.Slice(row_picker, undecided_count);
		}
	}

	switch (left.GetType().InternalType()) {
	case PhysicalType::STRUCT:
		if (undecided_count > 0) {
			true_count += DistinctSelectStruct<OP>(left_reference, right_reference, undecided_count, undecided,
			                                       true_output, false_output, null_mask);
		}
		break;
	case PhysicalType::LIST:
		true_count += DistinctSelectList<OP>(left_reference, right_reference, undecided_count, undecided, true_output,
		                                     false_output, null_mask);
		break;
	case PhysicalType::ARRAY:
		if (undecided_count > 0) {
			true_count += DistinctSelectArray<OP>(left_reference, right_reference, undecided_count, undecided,
			                                      true_output, false_output, null_mask);
		}
		break;
	default:
		throw NotImplementedException("Unimplemented type for DISTINCT");
	}

	CopyToOutput(true_list, true_count, true_sel);
	CopyToOutput(false_list, count - true_count, false_sel);
	return true_count;
}

#define VELLUM_INSTANTIATE_NESTED_DISTINCT(OP)                                                                         \
	template idx_t DistinctSelectStruct<OP>(Vector &, Vector &, idx_t, const SelectionVector &, OptionalSelection &,   \
	                                        OptionalSelection &, optional_ptr<ValidityMask>);                          \
	template idx_t DistinctSelectNested<OP>(Vector &, Vector &, optional_ptr<const SelectionVector>, idx_t,            \
	                                        optional_ptr<SelectionVector>, optional_ptr<SelectionVector>,              \
	                                        optional_ptr<ValidityMask>);

VELLUM_INSTANTIATE_NESTED_DISTINCT(DistinctFrom)
VELLUM_INSTANTIATE_NESTED_DISTINCT(NotDistinctFrom)
VELLUM_INSTANTIATE_NESTED_DISTINCT(DistinctGreaterThan)
VELLUM_INSTANTIATE_NESTED_DISTINCT(DistinctGreaterThanNullsFirst)

#undef VELLUM_INSTANTIATE_NESTED_DISTINCT

} // namespace vellum
