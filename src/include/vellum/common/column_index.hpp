#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! A column id of a scan, with the indexes of the nested fields read from it
//! (none: the whole column).
class ColumnIndex {
public:
	ColumnIndex() = default;
	explicit ColumnIndex(idx_t index) : index(index) {}
	ColumnIndex(idx_t index, vector<ColumnIndex> child_indexes)
	    : index(index), child_indexes(std::move(child_indexes)) {}

	idx_t GetPrimaryIndex() const { return index; }
	const vector<ColumnIndex> &GetChildIndexes() const { return child_indexes; }
	bool HasChildren() const { return !child_indexes.empty(); }

	void Serialize(Serializer &serializer) const;
	static ColumnIndex Deserialize(Deserializer &deserializer);

	bool operator==(const ColumnIndex &rhs) const { return index == rhs.index && child_indexes == rhs.child_indexes; }

private:
	idx_t index = 0;
	vector<ColumnIndex> child_indexes;
};

} // namespace vellum
