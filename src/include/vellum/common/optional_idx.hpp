#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! An index that may be absent. The all-ones value marks "not set", so the
//! type costs no more than the index itself; query positions travel this way.
class optional_idx {
	static constexpr idx_t INVALID_INDEX = ~idx_t(0);

public:
	optional_idx() : index(INVALID_INDEX) {}
	// NOLINTNEXTLINE: implicit so that a plain index converts where a position is expected
	optional_idx(idx_t index_p) : index(index_p) {
		// An all-ones index would silently read as "not set": that is always a bug
		// of the caller, who should have used the default constructor.
		if (index == INVALID_INDEX) {
			ThrowInvalidInitialization();
		}
	}

	static optional_idx Invalid() { return optional_idx(); }

	bool IsValid() const { return index != INVALID_INDEX; }
	void Invalidate() { index = INVALID_INDEX; }
	//! Returns the index. Throws InternalException when it is not set.
	idx_t GetIndex() const {
		if (index == INVALID_INDEX) {
			ThrowIndexNotSet();
		}
		return index;
	}

	bool operator==(const optional_idx &other) const { return index == other.index; }
	bool operator!=(const optional_idx &other) const { return index != other.index; }

private:
	[[noreturn]] static void ThrowIndexNotSet();
	[[noreturn]] static void ThrowInvalidInitialization();

	idx_t index;
};

} // namespace vellum
