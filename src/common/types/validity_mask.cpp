#include "vellum/common/types/validity_mask.hpp"

#include "vellum/common/types/selection_vector.hpp"

#include <cstring>

namespace vellum {

void ValidityMask::Resize(idx_t new_capacity) {
	if (new_capacity <= capacity) {
		return;
	}
	auto old_capacity = capacity;
	capacity = new_capacity;
	if (!validity_mask) {
		// a bitmap made later gets the new size
		return;
	}
	auto new_data = CreateValidityBuffer(new_capacity);
	auto old_entry_count = EntryCount(old_capacity);
	memcpy(new_data->owned_data.get(), validity_mask, sizeof(validity_t) * old_entry_count);
	// the entries behind the copied ones are all ones already: rows past the old capacity are valid
	validity_data = std::move(new_data);
	validity_mask = validity_data->owned_data.get();
}

void ValidityMask::Combine(const ValidityMask &other, idx_t count) {
	if (other.AllValid()) {
		return;
	}
	if (AllValid()) {
		// nothing to AND with: share the other bitmap instead of copying it
		Initialize(other);
		return;
	}
	if (validity_mask == other.validity_mask) {
		return;
	}
	// the old bitmap is only read, so other masks sharing it are not affected
	auto old_data = std::move(validity_data);
	auto old_mask = validity_mask;
	auto other_mask = other.validity_mask;
	Initialize(count);
	auto entry_count = EntryCount(count);
	for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
		validity_mask[entry_idx] = old_mask[entry_idx] & other_mask[entry_idx];
	}
}

void ValidityMask::Slice(const ValidityMask &other, idx_t source_offset, idx_t count) {
	if (other.AllValid()) {
		validity_mask = nullptr;
		validity_data.reset();
		return;
	}
	if (source_offset == 0) {
		Initialize(other);
		return;
	}
	ValidityMask new_mask(count);
	new_mask.SliceInPlace(other, 0, source_offset, count);
	Initialize(new_mask);
}

void ValidityMask::SliceInPlace(const ValidityMask &other, idx_t target_offset, idx_t source_offset, idx_t count) {
	if (AllValid()) {
		if (other.AllValid()) {
			return;
		}
		Initialize(capacity);
	}
	const idx_t full_entries = count / BITS_PER_VALUE;
	const idx_t ragged = count % BITS_PER_VALUE;
	// the low `ragged` bits of the last target entry come from the source, the rest stay
	const validity_t ragged_mask = ragged == 0 ? 0 : ~(MAX_ENTRY << ragged);

	if (IsAligned(source_offset) && IsAligned(target_offset)) {
		auto target = validity_mask + EntryCount(target_offset);
		auto source = other.validity_mask ? other.validity_mask + EntryCount(source_offset) : nullptr;
		if (source) {
			memcpy(target, source, sizeof(validity_t) * full_entries);
		} else {
			for (idx_t entry_idx = 0; entry_idx < full_entries; entry_idx++) {
				target[entry_idx] = MAX_ENTRY;
			}
		}
		if (ragged > 0) {
			auto source_entry = source ? source[full_entries] : MAX_ENTRY;
			target[full_entries] = (source_entry & ragged_mask) | (target[full_entries] & ~ragged_mask);
		}
		return;
	}

	if (IsAligned(target_offset)) {
		// assemble each target entry from two neighbouring source entries
		const idx_t tail = source_offset % BITS_PER_VALUE;
		const idx_t head = BITS_PER_VALUE - tail;
		auto source_entry_index = source_offset / BITS_PER_VALUE;
		auto target = validity_mask + target_offset / BITS_PER_VALUE;
		auto read_entry = [&](idx_t entry_idx) -> validity_t {
			return other.validity_mask ? other.validity_mask[entry_idx] : MAX_ENTRY;
		};
		validity_t current = read_entry(source_entry_index++);
		for (idx_t i = 0; i < full_entries; i++) {
			validity_t next = read_entry(source_entry_index++);
			target[i] = (current >> tail) | (next << head);
			current = next;
		}
		if (ragged > 0) {
			validity_t result = current >> tail;
			if (head < ragged) {
				// the range reaches into the next source entry
				result |= read_entry(source_entry_index) << head;
			}
			target[full_entries] = (result & ragged_mask) | (target[full_entries] & ~ragged_mask);
		}
		return;
	}

	for (idx_t i = 0; i < count; i++) {
		Set(target_offset + i, other.RowIsValid(source_offset + i));
	}
}

void ValidityMask::CopySel(const ValidityMask &other, const SelectionVector &sel, idx_t source_offset,
                           idx_t target_offset, idx_t count) {
	if (AllValid() && other.AllValid()) {
		return;
	}
	if (!sel.IsSet() && IsAligned(source_offset) && IsAligned(target_offset)) {
		SliceInPlace(other, target_offset, source_offset, count);
		return;
	}
	for (idx_t i = 0; i < count; i++) {
		auto source_idx = sel.GetIndex(source_offset + i);
		if (other.RowIsValid(source_idx)) {
			SetValid(target_offset + i);
		} else {
			SetInvalid(target_offset + i);
		}
	}
}

std::string ValidityMask::ToString(idx_t count) const {
	std::string result = "Validity Mask (" + std::to_string(count) + ") [";
	for (idx_t row = 0; row < count; row++) {
		result += RowIsValid(row) ? "." : "X";
	}
	result += "]";
	return result;
}

std::string ValidityMask::ToString() const {
	return ToString(capacity);
}

} // namespace vellum
