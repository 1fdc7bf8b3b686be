#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

//! The owned, shareable block of row indexes behind selections and dictionary buffers.
//! Taken from the process-wide default allocator; freed with its last holder.
struct SelectionData {
	//! Room for max(count, 1) row indexes; the contents are not initialised.
	explicit SelectionData(idx_t count);

	AllocatedData owned_data;
};

//! Names, for each position i of a result, the row of a source that it takes.
//!
//! A selection owns its indexes through shared SelectionData, borrows indexes that someone
//! else keeps alive, or has no index array at all, which is the identity (position i is
//! row i). Copies share the index array. Positions are not tested against the array's
//! length: they stay below the count the selection was made for.
struct SelectionVector {
public:
	//! The identity selection.
	SelectionVector() : sel_vector(nullptr) {
	}
	//! Borrows the indexes; the caller keeps them alive.
	explicit SelectionVector(sel_t *sel) : sel_vector(sel) {
	}
	//! Owns a new, uninitialised array of count indexes.
	explicit SelectionVector(idx_t count) : sel_vector(nullptr) {
		Initialize(count);
	}
	//! Shares the given block of indexes.
	explicit SelectionVector(shared_ptr<SelectionData> data) : sel_vector(nullptr) {
		Initialize(std::move(data));
	}

	void Initialize(sel_t *sel) {
		selection_data.reset();
		sel_vector = sel;
	}
	//! A new SelectionData for count indexes replaces what this selection referenced.
	void Initialize(idx_t count = DEFAULT_VECTOR_CAPACITY);
	void Initialize(shared_ptr<SelectionData> data);
	//! Shares whatever the other selection holds or borrows.
	void Initialize(const SelectionVector &other) {
		selection_data = other.selection_data;
		sel_vector = other.sel_vector;
	}

	//! False for the identity selection.
	inline bool IsSet() const {
		return sel_vector != nullptr;
	}
	inline idx_t GetIndex(idx_t idx) const {
		return sel_vector ? sel_vector[idx] : idx;
	}
	//! Requires: the selection has an index array that it may write (not the identity or the
	//! process-wide zero selection).
	inline void SetIndex(idx_t idx, idx_t row) {
		sel_vector[idx] = static_cast<sel_t>(row);
	}
	//! The index array, null for the identity selection.
	inline sel_t *GetData() const {
		return sel_vector;
	}
	inline const shared_ptr<SelectionData> &GetSelectionData() const {
		return selection_data;
	}

	//! The composition "this after sel": entry i of the result is GetIndex(sel.GetIndex(i)).
	//! Returns new storage that shares nothing with either selection.
	shared_ptr<SelectionData> Slice(const SelectionVector &sel, idx_t count) const;

	//! "Selection Vector (n) [a, b, ...]" of the first count entries.
	std::string ToString(idx_t count = 0) const;
	void Print(idx_t count = 0) const;
	//! Sorts the first count entries ascending. Requires: an index array.
	void Sort(idx_t count);
	//! A debug hook that checks nothing.
	void Verify(idx_t /*count*/, idx_t /*vector_size*/) const {
	}

private:
	sel_t *sel_vector;
	shared_ptr<SelectionData> selection_data;
};

} // namespace vellum
