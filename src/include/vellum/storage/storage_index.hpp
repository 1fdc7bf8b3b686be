#pragma once

#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

//! A column a storage scan reads: its physical position in the table (or the row-id column),
//! with the nested fields read from it (none: the whole column).
class StorageIndex {
public:
	StorageIndex() : index(COLUMN_IDENTIFIER_ROW_ID) {
	}
	explicit StorageIndex(idx_t index) : index(index) {
	}
	StorageIndex(idx_t index, vector<StorageIndex> child_indexes)
	    : index(index), child_indexes(std::move(child_indexes)) {
	}

	idx_t GetPrimaryIndex() const {
		return index;
	}
	bool IsRowIdColumn() const {
		return index == COLUMN_IDENTIFIER_ROW_ID;
	}
	bool HasChildren() const {
		return !child_indexes.empty();
	}
	const vector<StorageIndex> &GetChildIndexes() const {
		return child_indexes;
	}
	bool operator==(const StorageIndex &rhs) const {
		return index == rhs.index && child_indexes == rhs.child_indexes;
	}

private:
	idx_t index;
	vector<StorageIndex> child_indexes;
};

} // namespace vellum
