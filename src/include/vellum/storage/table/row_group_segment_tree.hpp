#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/segment_tree.hpp"

namespace vellum {

class MetadataReader;
class PersistentTableData;
class RowGroupCollection;

//! The row groups of a collection. For a stored table it reads the stored row group pointers
//! one at a time, when a caller first needs a row group beyond those loaded, rather than all at
//! start-up; each read happens under the tree's node lock.
class RowGroupSegmentTree : public SegmentTree<RowGroup, true> {
public:
	explicit RowGroupSegmentTree(RowGroupCollection &collection);
	~RowGroupSegmentTree() override;

	//! Sets up lazy loading of the stored row group pointers of the table data.
	void Initialize(PersistentTableData &data);

protected:
	unique_ptr<RowGroup> LoadSegment() override;

private:
	RowGroupCollection &collection;
	idx_t loaded_count;
	idx_t stored_count;
	unique_ptr<MetadataReader> reader;
	MetaBlockPointer first_pointer;
};

} // namespace vellum
