#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/function.hpp"

namespace vellum {

//! How one target member of remap_struct is filled: from the input member at `index`
//! (remapped member by member when `child_remaps` is set), or from the defaults member at
//! `default_index`. At least one of the two is set.
struct RemapColumnInfo {
	optional_idx index;
	optional_idx default_index;
	//! One per member of this target member, in the target's order; empty when the member is
	//! taken whole or filled by a scalar default.
	vector<RemapColumnInfo> child_remaps;

	bool operator==(const RemapColumnInfo &other) const;
};

//! The bind data of remap_struct: one description per member of the target type (for a LIST
//! the element, for a MAP the key and the value). Decided once at bind time, read-only after.
struct RemapStructBindData : public FunctionData {
	explicit RemapStructBindData(vector<RemapColumnInfo> remaps) : remaps(std::move(remaps)) {
	}

	vector<RemapColumnInfo> remaps;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

} // namespace vellum
