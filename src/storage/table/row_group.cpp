#include "vellum/storage/table/row_group.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_reader.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_id_column_data.hpp"
#include "vellum/storage/table/row_version_manager.hpp"

namespace vellum {

namespace {

//! The first serialization version that stores the extra metadata blocks of row groups.
constexpr idx_t METADATA_BLOCKS_VERSION = 6;

[[noreturn]] void ThrowNullShared() {
	throw InternalException("Attempted to dereference shared_ptr that is NULL!");
}

} // namespace

RowGroup::RowGroup(RowGroupCollection &collection_p, idx_t start, idx_t count)
    : SegmentBase<RowGroup>(start, count), collection(&collection_p), version_info(nullptr), deletes_loaded(false),
      allocation_size(0), row_id_loaded(false), has_changes(false) {
}

RowGroup::RowGroup(RowGroupCollection &collection_p, RowGroupPointer pointer)
    : SegmentBase<RowGroup>(pointer.row_start, pointer.tuple_count), collection(&collection_p),
      version_info(nullptr), deletes_loaded(false), allocation_size(0), row_id_loaded(false), has_changes(false) {
	if (pointer.data_pointers.size() != collection_p.GetTypes().size()) {
		throw IOException("Row group column count is unaligned with table column count. Corrupt file?");
	}
	column_start_pointers = std::move(pointer.data_pointers);
	columns.resize(column_start_pointers.size());
	column_loaded = unsafe_unique_array<std::atomic<bool>>(new std::atomic<bool>[columns.size()]);
	for (idx_t c = 0; c < columns.size(); c++) {
		column_loaded[c] = false;
	}
	delete_pointers = std::move(pointer.delete_pointers);
	has_metadata_blocks = pointer.has_metadata_blocks;
	extra_metadata_blocks = std::move(pointer.extra_metadata_blocks);
}

RowGroup::RowGroup(RowGroupCollection &collection_p, PersistentRowGroupData &data)
    : SegmentBase<RowGroup>(data.start, data.count), collection(&collection_p), version_info(nullptr),
      deletes_loaded(false), allocation_size(0), row_id_loaded(false), has_changes(false) {
	auto &types = collection_p.GetTypes();
	auto &block_manager = GetBlockManager();
	auto &info = GetTableInfo();
	for (idx_t c = 0; c < types.size(); c++) {
		if (c >= data.column_data.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", c,
			                        data.column_data.size());
		}
		auto column = ColumnData::CreateColumn(block_manager, info, c, data.start, types[c], nullptr);
		column->InitializeColumn(data.column_data[c]);
		columns.push_back(std::move(column));
	}
}

RowGroup::~RowGroup() = default;

BlockManager &RowGroup::GetBlockManager() {
	return collection->GetBlockManager();
}

DataTableInfo &RowGroup::GetTableInfo() {
	return collection->GetTableInfo();
}

idx_t RowGroup::GetRowGroupSize() {
	return collection->GetRowGroupSize();
}

bool RowGroup::HasUnloadedDeletes() const {
	return !delete_pointers.empty() && !deletes_loaded;
}

void RowGroup::InitializeEmpty(const vector<LogicalType> &types) {
	auto &block_manager = GetBlockManager();
	auto &info = GetTableInfo();
	for (idx_t c = 0; c < types.size(); c++) {
		columns.push_back(ColumnData::CreateColumn(block_manager, info, c, start, types[c], nullptr));
	}
}

// ---- columns ----

shared_ptr<ColumnData> RowGroup::LoadColumn(idx_t c) {
	if (column_start_pointers.size() != columns.size()) {
		throw InternalException("Lazy loading a column but the pointer was not set");
	}
	auto &metadata_manager = collection->GetMetadataManager();
	auto &types = collection->GetTypes();
	MetadataReader column_data_reader(metadata_manager, column_start_pointers[c]);
	return ColumnData::Deserialize(GetBlockManager(), GetTableInfo(), c, start, column_data_reader, types[c]);
}

ColumnData &RowGroup::GetColumn(idx_t c) {
	if (c == COLUMN_IDENTIFIER_ROW_ID) {
		return GetRowIdColumnData();
	}
	if (c >= columns.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", c, columns.size());
	}
	if (!column_loaded || column_loaded[c]) {
		return *columns[c];
	}
	std::lock_guard<std::mutex> guard(group_lock);
	if (columns[c]) {
		// Another thread loaded it meanwhile.
		return *columns[c];
	}
	columns[c] = LoadColumn(c);
	column_loaded[c] = true;
	if (columns[c]->count != count) {
		throw InternalException("Corrupted database - loaded column with index %llu at row start %llu, count %llu "
		                        "did not match count of row group %llu",
		                        c, start, columns[c]->count.load(), count.load());
	}
	return *columns[c];
}

ColumnData &RowGroup::GetColumn(const StorageIndex &c) {
	return GetColumn(c.GetPrimaryIndex());
}

vector<shared_ptr<ColumnData>> &RowGroup::GetColumns() {
	for (idx_t c = 0; c < columns.size(); c++) {
		GetColumn(c);
	}
	return columns;
}

RowIdColumnData &RowGroup::GetRowIdColumnData() {
	if (row_id_loaded) {
		return *row_id_column;
	}
	std::lock_guard<std::mutex> guard(group_lock);
	if (!row_id_column) {
		row_id_column = make_uniq<RowIdColumnData>(GetBlockManager(), GetTableInfo(), start);
		row_id_column->count = count.load();
		row_id_loaded = true;
	}
	return *row_id_column;
}

void RowGroup::SetCount(idx_t new_count) {
	count = new_count;
	if (row_id_loaded) {
		row_id_column->count = new_count;
		return;
	}
	// A row-id column created concurrently must see the new count.
	std::lock_guard<std::mutex> guard(group_lock);
	if (row_id_column) {
		row_id_column->count = new_count;
	}
}

// ---- version information ----

RowVersionManager *RowGroup::GetVersionInfo() {
	if (!HasUnloadedDeletes()) {
		return version_info;
	}
	std::lock_guard<std::mutex> guard(group_lock);
	if (HasUnloadedDeletes()) {
		auto &metadata_manager = GetBlockManager().GetMetadataManager();
		auto loaded = RowVersionManager::Deserialize(delete_pointers[0], metadata_manager, start);
		if (loaded) {
			version_owner = loaded;
			version_info = loaded.get();
		}
		deletes_loaded = true;
	}
	return version_info;
}

void RowGroup::SetVersionInfo(shared_ptr<RowVersionManager> version) {
	version_owner = std::move(version);
	version_info = version_owner.get();
}

shared_ptr<RowVersionManager> RowGroup::GetOrCreateVersionInfoInternal() {
	std::lock_guard<std::mutex> guard(group_lock);
	if (!version_owner) {
		SetVersionInfo(make_shared_ptr<RowVersionManager>(start));
	}
	return version_owner;
}

RowVersionManager &RowGroup::GetOrCreateVersionInfo() {
	auto info = GetVersionInfo();
	if (info) {
		return *info;
	}
	return *GetOrCreateVersionInfoInternal();
}

shared_ptr<RowVersionManager> RowGroup::GetOrCreateVersionInfoPtr() {
	if (GetVersionInfo()) {
		std::lock_guard<std::mutex> guard(group_lock);
		return version_owner;
	}
	return GetOrCreateVersionInfoInternal();
}

idx_t RowGroup::GetSelVector(TransactionData transaction, idx_t vector_idx, SelectionVector &sel_vector,
                             idx_t max_count) {
	auto info = GetVersionInfo();
	if (!info) {
		return max_count;
	}
	return info->GetSelVector(transaction, vector_idx, sel_vector, max_count);
}

idx_t RowGroup::GetCommittedSelVector(transaction_t start_time, transaction_t transaction_id, idx_t vector_idx,
                                      SelectionVector &sel_vector, idx_t max_count) {
	auto info = GetVersionInfo();
	if (!info) {
		return max_count;
	}
	return info->GetCommittedSelVector(start_time, transaction_id, vector_idx, sel_vector, max_count);
}

bool RowGroup::Fetch(TransactionData transaction, idx_t row) {
	auto info = GetVersionInfo();
	if (!info) {
		return true;
	}
	return info->Fetch(transaction, row);
}

idx_t RowGroup::GetCommittedRowCount() {
	auto info = GetVersionInfo();
	if (!info) {
		return count;
	}
	return count - info->GetCommittedDeletedCount(count);
}

bool RowGroup::HasChanges() const {
	if (has_changes) {
		return true;
	}
	auto info = const_cast<RowGroup *>(this)->version_info.load();
	if (info && info->HasUnserializedChanges()) {
		return true;
	}
	for (idx_t c = 0; c < columns.size(); c++) {
		// Columns never loaded cannot have changed.
		if (column_loaded && !column_loaded[c]) {
			continue;
		}
		if (columns[c] && columns[c]->HasAnyChanges()) {
			return true;
		}
	}
	return false;
}

// ---- statistics ----

unique_ptr<BaseStatistics> RowGroup::GetStatistics(idx_t column_idx) {
	return GetColumn(column_idx).GetStatistics();
}

void RowGroup::MergeStatistics(idx_t column_idx, const BaseStatistics &other) {
	GetColumn(column_idx).MergeStatistics(other);
}

void RowGroup::MergeIntoStatistics(idx_t column_idx, BaseStatistics &other) {
	GetColumn(column_idx).MergeIntoStatistics(other);
}

void RowGroup::MergeIntoStatistics(TableStatistics &other) {
	auto lock = other.GetLock();
	for (idx_t c = 0; c < columns.size(); c++) {
		GetColumn(c).MergeIntoStatistics(other.GetStats(*lock, c).Statistics());
	}
}

// ---- persistence ----

bool RowGroup::IsPersistent() const {
	for (auto &column : columns) {
		if (!column) {
			ThrowNullShared();
		}
		if (!column->IsPersistent()) {
			return false;
		}
	}
	return true;
}

PartitionStatistics RowGroup::GetPartitionStats() const {
	PartitionStatistics result;
	result.row_start = start;
	result.count = count;
	bool approximate = HasUnloadedDeletes() || version_info.load() != nullptr;
	result.count_type = approximate ? CountType::COUNT_APPROXIMATE : CountType::COUNT_EXACT;
	return result;
}

PersistentRowGroupData RowGroup::SerializeRowGroupInfo() const {
	PersistentRowGroupData result;
	for (auto &column : columns) {
		if (!column) {
			ThrowNullShared();
		}
		result.column_data.push_back(column->Serialize());
	}
	result.start = start;
	result.count = count;
	return result;
}

FilterPropagateResult RowGroup::CheckRowIdFilter(const TableFilter &filter, idx_t beg_row, idx_t end_row) {
	auto stats = NumericStats::CreateUnknown(LogicalType(LogicalTypeId::BIGINT));
	auto &data = NumericStats::GetDataUnsafe(stats);
	data.has_min = true;
	data.has_max = true;
	data.min.GetReferenceUnsafe<int64_t>() = int64_t(beg_row);
	data.max.GetReferenceUnsafe<int64_t>() = int64_t(end_row);
	return filter.CheckStatistics(stats);
}

void RowGroup::Serialize(RowGroupPointer &pointer, Serializer &serializer) {
	serializer.WriteProperty(100, "row_start", pointer.row_start);
	serializer.WriteProperty(101, "tuple_count", pointer.tuple_count);
	serializer.WriteProperty(102, "data_pointers", pointer.data_pointers);
	serializer.WriteProperty(103, "delete_pointers", pointer.delete_pointers);
	if (!serializer.ShouldSerialize(METADATA_BLOCKS_VERSION)) {
		return;
	}
	serializer.WriteProperty(104, "has_metadata_blocks", pointer.has_metadata_blocks);
	serializer.WritePropertyWithDefault(105, "extra_metadata_blocks", pointer.extra_metadata_blocks);
}

RowGroupPointer RowGroup::Deserialize(Deserializer &deserializer) {
	RowGroupPointer result;
	result.row_start = deserializer.ReadProperty<idx_t>(100, "row_start");
	result.tuple_count = deserializer.ReadProperty<idx_t>(101, "tuple_count");
	result.data_pointers = deserializer.ReadProperty<vector<MetaBlockPointer>>(102, "data_pointers");
	result.delete_pointers = deserializer.ReadProperty<vector<MetaBlockPointer>>(103, "delete_pointers");
	result.has_metadata_blocks = deserializer.ReadPropertyWithExplicitDefault<bool>(104, "has_metadata_blocks", false);
	result.extra_metadata_blocks = deserializer.ReadPropertyWithDefault<vector<idx_t>>(105, "extra_metadata_blocks");
	return result;
}

void RowGroup::Verify() {
}

// ---- persisted descriptions ----

PersistentRowGroupData::PersistentRowGroupData(vector<LogicalType> types_p) : types(std::move(types_p)) {
}

bool PersistentRowGroupData::HasUpdates() const {
	for (auto &column : column_data) {
		if (column.HasUpdates()) {
			return true;
		}
	}
	return false;
}

void PersistentRowGroupData::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "types", types);
	serializer.WriteProperty(101, "columns", column_data);
	serializer.WriteProperty(102, "start", start);
	serializer.WriteProperty(103, "count", count);
}

PersistentRowGroupData PersistentRowGroupData::Deserialize(Deserializer &deserializer) {
	PersistentRowGroupData result;
	result.types = deserializer.ReadProperty<vector<LogicalType>>(100, "types");
	deserializer.ReadListProperty(101, "columns", [&](Deserializer::ListReader &list, idx_t i) {
		if (i >= result.types.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", i, result.types.size());
		}
		deserializer.PushContext(result.types[i]);
		result.column_data.push_back(list.ReadElement<PersistentColumnData>());
		deserializer.PopContext<const LogicalType &>();
	});
	result.start = deserializer.ReadProperty<idx_t>(102, "start");
	result.count = deserializer.ReadProperty<idx_t>(103, "count");
	return result;
}

bool PersistentCollectionData::HasUpdates() const {
	for (auto &row_group : row_group_data) {
		if (row_group.HasUpdates()) {
			return true;
		}
	}
	return false;
}

void PersistentCollectionData::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "row_groups", row_group_data);
}

PersistentCollectionData PersistentCollectionData::Deserialize(Deserializer &deserializer) {
	PersistentCollectionData result;
	result.row_group_data = deserializer.ReadProperty<vector<PersistentRowGroupData>>(100, "row_groups");
	return result;
}

} // namespace vellum
