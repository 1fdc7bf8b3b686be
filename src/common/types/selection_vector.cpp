#include "vellum/common/types/selection_vector.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/printer.hpp"

#include <algorithm>

namespace vellum {

SelectionData::SelectionData(idx_t count) {
	// a block of at least one index, so that an empty selection still has an address
	auto entries = count > 0 ? count : 1;
	auto &allocator = Allocator::DefaultAllocator();
	auto size = entries * sizeof(sel_t);
	owned_data = AllocatedData(allocator, allocator.AllocateData(size), size);
}

void SelectionVector::Initialize(idx_t count) {
	auto new_data = make_shared_ptr<SelectionData>(count);
	sel_vector = reinterpret_cast<sel_t *>(new_data->owned_data.get());
	selection_data = std::move(new_data);
}

void SelectionVector::Initialize(shared_ptr<SelectionData> data) {
	selection_data = std::move(data);
	sel_vector = reinterpret_cast<sel_t *>(selection_data->owned_data.get());
}

shared_ptr<SelectionData> SelectionVector::Slice(const SelectionVector &sel, idx_t count) const {
	auto data = make_shared_ptr<SelectionData>(count);
	auto result_ptr = reinterpret_cast<sel_t *>(data->owned_data.get());
	if (sel_vector && sel.sel_vector) {
		for (idx_t i = 0; i < count; i++) {
			result_ptr[i] = sel_vector[sel.sel_vector[i]];
		}
	} else if (sel.sel_vector) {
		std::copy(sel.sel_vector, sel.sel_vector + count, result_ptr);
	} else if (sel_vector) {
		std::copy(sel_vector, sel_vector + count, result_ptr);
	} else {
		for (idx_t i = 0; i < count; i++) {
			result_ptr[i] = static_cast<sel_t>(i);
		}
	}
	return data;
}

std::string SelectionVector::ToString(idx_t count) const {
	std::string result = "Selection Vector (" + std::to_string(count) + ") [";
	for (idx_t i = 0; i < count; i++) {
		if (i > 0) {
			result += ", ";
		}
		result += std::to_string(GetIndex(i));
	}
	result += "]";
	return result;
}

void SelectionVector::Print(idx_t count) const {
	Printer::Print(ToString(count));
}

void SelectionVector::Sort(idx_t count) {
	D_ASSERT(sel_vector);
	std::sort(sel_vector, sel_vector + count);
}

} // namespace vellum
