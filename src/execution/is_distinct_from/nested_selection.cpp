#include "vellum/common/exception.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/is_distinct_from/distinct_select.hpp"
#include "vellum/execution/is_distinct_from/nested_distinct_select.hpp"

namespace vellum {

void UpdateNullMask(Vector &vector, const SelectionVector &sel, idx_t count, ValidityMask &null_mask) {
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(count, format);
	if (format.validity.AllValid()) {
		return;
	}
	for (idx_t i = 0; i < count; i++) {
		if (!format.validity.RowIsValidUnsafe(format.sel->GetIndex(i))) {
			null_mask.SetInvalid(sel.GetIndex(i));
		}
	}
}

void ExtractNestedSelection(const SelectionVector &slice_sel, idx_t count, const SelectionVector &sel,
                            OptionalSelection &output) {
	auto target = output.Get();
	if (!target) {
		return;
	}
	for (idx_t i = 0; i < count; i++) {
		target->SetIndex(i, sel.GetIndex(slice_sel.GetIndex(i)));
	}
	output.Advance(count);
}

void ExtractNestedMask(const SelectionVector &slice_sel, idx_t count, const SelectionVector &sel,
                       ValidityMask *child_mask, optional_ptr<ValidityMask> null_mask) {
	if (!child_mask) {
		return;
	}
	if (!child_mask->AllValid()) {
		for (idx_t i = 0; i < count; i++) {
			auto slice_idx = slice_sel.GetIndex(i);
			if (!child_mask->RowIsValidUnsafe(slice_idx)) {
				null_mask->SetInvalid(sel.GetIndex(slice_idx));
			}
		}
	}
	// Ready for the next comparison of the walk.
	child_mask->Reset(null_mask->Capacity());
}

void PositionListCursor(SelectionVector &cursor, UnifiedVectorFormat &list_format, idx_t pos,
                        const SelectionVector &slice_sel, idx_t count) {
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(list_format);
	for (idx_t i = 0; i < count; i++) {
		auto &entry = entries[list_format.sel->GetIndex(slice_sel.GetIndex(i))];
		cursor.SetIndex(i, entry.offset + pos);
	}
}

} // namespace vellum
