#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstring>
#include <string>

namespace vellum {

class ReadStream;
struct SelectionVector;
class WriteStream;

//! One 64-row word of a validity bitmap.
using validity_t = uint64_t;

//! The owned bitmap behind one or more validity masks. Always held through a shared
//! pointer, so that masks can share a bitmap when they are copied, sliced at offset 0 or
//! combined into an all-valid mask; it is freed with the last mask that holds it.
template <class V>
struct TemplatedValidityData {
	static constexpr idx_t BITS_PER_VALUE = sizeof(V) * 8;
	static constexpr V MAX_ENTRY = V(~V(0));

	//! A bitmap for count rows with every row valid.
	explicit TemplatedValidityData(idx_t count) {
		auto entry_count = EntryCount(count);
		owned_data = unique_array<V>(new V[entry_count]);
		for (idx_t entry_idx = 0; entry_idx < entry_count; entry_idx++) {
			owned_data.get()[entry_idx] = MAX_ENTRY;
		}
	}
	//! A private copy of the first entries of another bitmap, enough for count rows.
	TemplatedValidityData(const V *validity_mask, idx_t count) {
		auto entry_count = EntryCount(count);
		owned_data = unique_array<V>(new V[entry_count]);
		if (entry_count > 0) {
			memcpy(owned_data.get(), validity_mask, sizeof(V) * entry_count);
		}
	}

	static inline idx_t EntryCount(idx_t count) {
		return (count + (BITS_PER_VALUE - 1)) / BITS_PER_VALUE;
	}

	unique_array<V> owned_data;
};

using ValidityData = TemplatedValidityData<validity_t>;

//! Says row by row whether a value is present (bit set) or NULL (bit clear).
//!
//! The bitmap is created lazily: a mask without one reports every row valid, so vectors
//! without NULLs never allocate. Copies of a mask share its bitmap (writes are seen by every
//! holder); code that must not disturb other holders makes a private copy with Copy first.
//! Row accesses are not bounds-tested: callers keep rows below the size the bitmap was made
//! for. Not synchronised; only the reference count of the shared bitmap is thread-safe.
template <class V>
struct TemplatedValidityMask {
public:
	using ValidityBuffer = TemplatedValidityData<V>;
	static constexpr idx_t BITS_PER_VALUE = ValidityBuffer::BITS_PER_VALUE;
	static constexpr V MAX_ENTRY = ValidityBuffer::MAX_ENTRY;
	static constexpr idx_t STANDARD_ENTRY_COUNT = (DEFAULT_VECTOR_CAPACITY + BITS_PER_VALUE - 1) / BITS_PER_VALUE;
	static constexpr idx_t STANDARD_MASK_SIZE = STANDARD_ENTRY_COUNT * sizeof(V);

	TemplatedValidityMask() : validity_mask(nullptr), capacity(DEFAULT_VECTOR_CAPACITY) {
	}
	//! No bitmap; one for target_count rows is made when a row first becomes NULL.
	explicit TemplatedValidityMask(idx_t target_count) : validity_mask(nullptr), capacity(target_count) {
	}
	//! A view of a bitmap that someone else keeps alive (no ownership), for capacity rows.
	TemplatedValidityMask(V *ptr, idx_t capacity_p) : validity_mask(ptr), capacity(capacity_p) {
	}

	static inline idx_t EntryCount(idx_t count) {
		return ValidityBuffer::EntryCount(count);
	}
	//! True when there is no bitmap; the bits of an existing bitmap are not inspected.
	inline bool AllValid() const {
		return !validity_mask;
	}
	inline V *GetData() const {
		return validity_mask;
	}
	//! Entry entry_idx of the bitmap; all ones when there is no bitmap.
	inline V GetValidityEntry(idx_t entry_idx) const {
		if (!validity_mask) {
			return MAX_ENTRY;
		}
		return validity_mask[entry_idx];
	}
	static inline bool AllValid(V entry) {
		return entry == MAX_ENTRY;
	}
	static inline bool NoneValid(V entry) {
		return entry == 0;
	}
	static inline bool RowIsValid(V entry, idx_t idx_in_entry) {
		return entry & (V(1) << V(idx_in_entry));
	}
	static inline void GetEntryIndex(idx_t row_idx, idx_t &entry_idx, idx_t &idx_in_entry) {
		entry_idx = row_idx / BITS_PER_VALUE;
		idx_in_entry = row_idx % BITS_PER_VALUE;
	}

	//! Requires: the mask has a bitmap.
	inline bool RowIsValidUnsafe(idx_t row_idx) const {
		idx_t entry_idx;
		idx_t idx_in_entry;
		GetEntryIndex(row_idx, entry_idx, idx_in_entry);
		return RowIsValid(validity_mask[entry_idx], idx_in_entry);
	}
	inline bool RowIsValid(idx_t row_idx) const {
		if (!validity_mask) {
			return true;
		}
		return RowIsValidUnsafe(row_idx);
	}
	//! Requires: the mask has a bitmap.
	inline void SetValidUnsafe(idx_t row_idx) {
		idx_t entry_idx;
		idx_t idx_in_entry;
		GetEntryIndex(row_idx, entry_idx, idx_in_entry);
		validity_mask[entry_idx] |= (V(1) << V(idx_in_entry));
	}
	//! Without a bitmap the row is valid already and nothing happens.
	inline void SetValid(idx_t row_idx) {
		if (!validity_mask) {
			return;
		}
		SetValidUnsafe(row_idx);
	}
	//! Requires: the mask has a bitmap.
	inline void SetInvalidUnsafe(idx_t row_idx) {
		idx_t entry_idx;
		idx_t idx_in_entry;
		GetEntryIndex(row_idx, entry_idx, idx_in_entry);
		validity_mask[entry_idx] &= ~(V(1) << V(idx_in_entry));
	}
	//! Creates the bitmap (for capacity rows) when there is none.
	inline void SetInvalid(idx_t row_idx) {
		if (!validity_mask) {
			Initialize(capacity);
		}
		SetInvalidUnsafe(row_idx);
	}
	inline void Set(idx_t row_idx, bool valid) {
		if (valid) {
			SetValid(row_idx);
		} else {
			SetInvalid(row_idx);
		}
	}

	//! Drops the bitmap: every row is valid again, and a bitmap made later has target_count rows.
	inline void Reset(idx_t target_count = DEFAULT_VECTOR_CAPACITY) {
		validity_mask = nullptr;
		validity_data.reset();
		capacity = target_count;
	}

	//! A new all-valid bitmap of count rows replaces whatever the mask referenced.
	void Initialize(idx_t count) {
		capacity = count;
		validity_data = CreateValidityBuffer(count);
		validity_mask = validity_data->owned_data.get();
	}
	//! Shares the other mask's bitmap and takes its capacity.
	void Initialize(const TemplatedValidityMask &other) {
		validity_mask = other.validity_mask;
		validity_data = other.validity_data;
		capacity = other.capacity;
	}
	//! A private copy of the other mask's first count rows (or no bitmap when it has none).
	void Copy(const TemplatedValidityMask &other, idx_t count) {
		capacity = count;
		if (other.AllValid()) {
			validity_data.reset();
			validity_mask = nullptr;
		} else {
			validity_data = shared_ptr<ValidityBuffer>(std::make_shared<ValidityBuffer>(other.validity_mask, count));
			validity_mask = validity_data->owned_data.get();
		}
	}

	//! Marks rows [0, count) valid, creating the bitmap when there is none; later rows keep their bits.
	void SetAllValid(idx_t count) {
		if (!validity_mask) {
			Initialize(capacity);
		}
		if (count == 0) {
			return;
		}
		auto last_entry_index = EntryCount(count) - 1;
		for (idx_t entry_idx = 0; entry_idx < last_entry_index; entry_idx++) {
			validity_mask[entry_idx] = MAX_ENTRY;
		}
		auto last_entry_bits = count % BITS_PER_VALUE;
		validity_mask[last_entry_index] |= last_entry_bits == 0 ? MAX_ENTRY : ~(MAX_ENTRY << last_entry_bits);
	}
	//! Marks the first count rows NULL.
	void SetAllInvalid(idx_t count) {
		SetRangeInvalid(count, 0, EntryCount(count));
	}
	//! Clears the entries [start_entry, end_entry) that lie within the first count rows; the
	//! last entry for count rows keeps the bits of rows at or past count.
	void SetRangeInvalid(idx_t count, idx_t start_entry, idx_t end_entry) {
		if (!validity_mask) {
			Initialize(capacity);
		}
		if (count == 0) {
			return;
		}
		auto last_entry_index = EntryCount(count) - 1;
		auto zero_end = last_entry_index < end_entry ? last_entry_index : end_entry;
		for (idx_t entry_idx = start_entry; entry_idx < zero_end; entry_idx++) {
			validity_mask[entry_idx] = 0;
		}
		if (last_entry_index >= end_entry) {
			return;
		}
		auto last_entry_bits = count % BITS_PER_VALUE;
		validity_mask[last_entry_index] = last_entry_bits == 0 ? V(0) : V(MAX_ENTRY << last_entry_bits);
	}
	//! The number of valid rows among the first count rows.
	idx_t CountValid(idx_t count) const {
		if (AllValid() || count == 0) {
			return count;
		}
		idx_t valid = 0;
		auto full_entries = count / BITS_PER_VALUE;
		for (idx_t entry_idx = 0; entry_idx < full_entries; entry_idx++) {
			valid += PopCount(validity_mask[entry_idx]);
		}
		auto remaining_bits = count % BITS_PER_VALUE;
		if (remaining_bits > 0) {
			valid += PopCount(V(validity_mask[full_entries] & ~(MAX_ENTRY << remaining_bits)));
		}
		return valid;
	}

protected:
	static shared_ptr<ValidityBuffer> CreateValidityBuffer(idx_t count) {
		return shared_ptr<ValidityBuffer>(std::make_shared<ValidityBuffer>(count));
	}
	static idx_t PopCount(V entry) {
		return static_cast<idx_t>(__builtin_popcountll(static_cast<unsigned long long>(entry)));
	}

	//! The first entry of the bitmap, or null for "every row valid".
	V *validity_mask;
	//! The shared storage validity_mask points into; null without a bitmap.
	shared_ptr<ValidityBuffer> validity_data;
	//! Rows of a bitmap created lazily by this mask.
	idx_t capacity;
};

//! The 64-bit validity mask of vectors, with the operations that copy, slice and combine masks.
struct ValidityMask : public TemplatedValidityMask<validity_t> {
public:
	ValidityMask() : TemplatedValidityMask<validity_t>() {
	}
	explicit ValidityMask(idx_t target_count) : TemplatedValidityMask<validity_t>(target_count) {
	}
	//! A view of a bitmap that someone else keeps alive (no ownership), for capacity rows.
	ValidityMask(validity_t *ptr, idx_t capacity_p) : TemplatedValidityMask<validity_t>(ptr, capacity_p) {
	}

	inline idx_t Capacity() const {
		return capacity;
	}
	static inline bool IsAligned(idx_t count) {
		return count % BITS_PER_VALUE == 0;
	}

	//! Grows the mask to new_capacity rows (never shrinks); rows past the old capacity are
	//! valid. Other holders of the old bitmap keep it unchanged.
	void Resize(idx_t new_capacity);
	//! this := this AND other over count rows; shares other's bitmap when this one has none.
	void Combine(const ValidityMask &other, idx_t count);
	//! Becomes rows [source_offset, source_offset + count) of other, renumbered from 0.
	void Slice(const ValidityMask &other, idx_t source_offset, idx_t count);
	//! Copies rows [source_offset, +count) of other onto rows [target_offset, +count) of this
	//! mask, whose bitmap must cover target_offset + count rows.
	void SliceInPlace(const ValidityMask &other, idx_t target_offset, idx_t source_offset, idx_t count);
	//! Row target_offset + i takes the validity of other's row sel[source_offset + i].
	void CopySel(const ValidityMask &other, const SelectionVector &sel, idx_t source_offset, idx_t target_offset,
	             idx_t count);

	//! Writes the first count rows in the smallest of three forms: a byte 1 and the valid
	//! rows listed, a byte 2 and the NULL rows listed (a u32 count, then 16-bit positions
	//! below 65535 rows, else 32-bit), or a byte 0 and the raw bitmap.
	void Write(WriteStream &writer, idx_t count);
	//! The inverse of Write: replaces the mask by a bitmap of count rows.
	void Read(ReadStream &reader, idx_t count);

	//! "Validity Mask (n) [..X.]": one character per row, '.' valid and 'X' NULL.
	std::string ToString(idx_t count) const;
	std::string ToString() const;
};

} // namespace vellum
