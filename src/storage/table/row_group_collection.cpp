#include "vellum/storage/table/row_group_collection.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"
#include "vellum/storage/table_io_manager.hpp"

namespace vellum {

// ---- RowGroupSegmentTree ----

RowGroupSegmentTree::RowGroupSegmentTree(RowGroupCollection &collection)
    : collection(collection), loaded_count(0), stored_count(0) {
}

RowGroupSegmentTree::~RowGroupSegmentTree() = default;

void RowGroupSegmentTree::Initialize(PersistentTableData &data) {
	loaded_count = 0;
	stored_count = data.row_group_count;
	loading_done = false;
	reader = make_uniq<MetadataReader>(collection.GetMetadataManager(), data.row_groups_pointer);
	first_pointer = data.row_groups_pointer;
}

unique_ptr<RowGroup> RowGroupSegmentTree::LoadSegment() {
	if (loaded_count == stored_count) {
		reader.reset();
		loading_done = true;
		return nullptr;
	}
	BinaryDeserializer deserializer(*reader);
	deserializer.OnObjectBegin();
	auto pointer = RowGroup::Deserialize(deserializer);
	deserializer.OnObjectEnd();
	loaded_count++;
	// Columns and deletions are read only when first needed.
	return make_uniq<RowGroup>(collection, std::move(pointer));
}

// ---- RowGroupCollection ----

RowGroupCollection::RowGroupCollection(shared_ptr<DataTableInfo> info_p, BlockManager &block_manager,
                                       vector<LogicalType> types_p, idx_t row_start, idx_t total_rows,
                                       idx_t row_group_size)
    : block_manager(block_manager), row_group_size(row_group_size), total_rows(total_rows), info(std::move(info_p)),
      types(std::move(types_p)), row_start(row_start), allocation_size(0), append_requires_new_row_group(false) {
	row_groups = make_shared_ptr<RowGroupSegmentTree>(*this);
}

RowGroupCollection::RowGroupCollection(shared_ptr<DataTableInfo> info_p, TableIOManager &io_manager,
                                       vector<LogicalType> types_p, idx_t row_start, idx_t total_rows)
    : RowGroupCollection(std::move(info_p), io_manager.GetBlockManagerForRowData(), std::move(types_p), row_start,
                         total_rows, io_manager.GetRowGroupSize()) {
}

RowGroupCollection::~RowGroupCollection() = default;

void RowGroupCollection::Initialize(PersistentTableData &data) {
	auto lock = row_groups->Lock();
	total_rows = data.total_rows;
	row_groups->Initialize(data);
	stats.Initialize(types, data);
	stored_pointer = data.table_pointer;
}

void RowGroupCollection::Initialize(PersistentCollectionData &data) {
	stats.InitializeEmpty(types);
	auto lock = row_groups->Lock();
	for (auto &row_group_data : data.row_group_data) {
		auto row_group = make_uniq<RowGroup>(*this, row_group_data);
		row_group->MergeIntoStatistics(stats);
		total_rows += row_group->count;
		row_groups->AppendSegment(lock, std::move(row_group));
	}
}

void RowGroupCollection::InitializeEmpty() {
	stats.InitializeEmpty(types);
}

DataTableInfo &RowGroupCollection::GetTableInfo() {
	if (!info) {
		throw InternalException("Attempted to dereference shared_ptr that is NULL!");
	}
	return *info;
}

Allocator &RowGroupCollection::GetAllocator() {
	return Allocator::Get(GetAttached());
}

AttachedDatabase &RowGroupCollection::GetAttached() {
	return GetTableInfo().GetDB();
}

MetadataManager &RowGroupCollection::GetMetadataManager() {
	return block_manager.GetMetadataManager();
}

RowGroup *RowGroupCollection::GetRowGroup(int64_t index) {
	auto lock = row_groups->Lock();
	return row_groups->GetSegmentByIndex(lock, index);
}

idx_t RowGroupCollection::RowGroupCount() {
	auto lock = row_groups->Lock();
	return row_groups->GetSegmentCount(lock);
}

bool RowGroupCollection::IsEmpty() const {
	auto lock = row_groups->Lock();
	return IsEmpty(lock);
}

bool RowGroupCollection::IsEmpty(SegmentLock &lock) const {
	return row_groups->IsEmpty(lock);
}

unique_ptr<BlockingSample> RowGroupCollection::GetSample() {
	return nullptr;
}

void RowGroupCollection::CopyStats(TableStatistics &other_stats) {
	stats.CopyStats(other_stats);
}

unique_ptr<BaseStatistics> RowGroupCollection::CopyStats(column_t column_id) {
	return stats.CopyStats(column_id);
}

void RowGroupCollection::InitializeCreateIndexScan(CreateIndexScanState &state) {
	// Replacing the held lock releases the previous one.
	state.segment_lock = row_groups->Lock();
}

unique_ptr<Task> RowGroupCollection::GetCheckpointTask(CollectionCheckpointState &, idx_t) {
	throw NotImplementedException("Checkpointing row groups is not supported yet");
}

void RowGroupCollection::Verify() {
}

} // namespace vellum
