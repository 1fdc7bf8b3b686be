#include "vellum/storage/table/column_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/compression/compression_function.hpp"
#include "vellum/storage/table/array_column_data.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/list_column_data.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"
#include "vellum/storage/table/standard_column_data.hpp"
#include "vellum/storage/table/struct_column_data.hpp"
#include "vellum/storage/table/update_segment.hpp"
#include "vellum/storage/table/validity_column_data.hpp"
#include "vellum/storage/table_storage_info.hpp"

namespace vellum {

ColumnData::ColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t column_index, idx_t start_row,
                       LogicalType type_p, optional_ptr<ColumnData> parent)
    : start(start_row), count(0), block_manager(block_manager), info(info), column_index(column_index),
      type(std::move(type_p)), parent(parent), allocation_size(0), compression(nullptr) {
	if (!parent) {
		stats = make_uniq<SegmentStatistics>(type);
	}
}

ColumnData::~ColumnData() = default;

shared_ptr<ColumnData> ColumnData::CreateColumn(BlockManager &block_manager, DataTableInfo &info, idx_t column_index,
                                                idx_t start_row, const LogicalType &type,
                                                optional_ptr<ColumnData> parent) {
	return shared_ptr<ColumnData>(CreateColumnUnique(block_manager, info, column_index, start_row, type, parent));
}

unique_ptr<ColumnData> ColumnData::CreateColumnUnique(BlockManager &block_manager, DataTableInfo &info,
                                                      idx_t column_index, idx_t start_row, const LogicalType &type,
                                                      optional_ptr<ColumnData> parent) {
	switch (type.InternalType()) {
	case PhysicalType::STRUCT:
		return make_uniq<StructColumnData>(block_manager, info, column_index, start_row, type, parent);
	case PhysicalType::LIST:
		return make_uniq<ListColumnData>(block_manager, info, column_index, start_row, type, parent);
	case PhysicalType::ARRAY:
		return make_uniq<ArrayColumnData>(block_manager, info, column_index, start_row, type, parent);
	default:
		break;
	}
	if (type.id() == LogicalTypeId::VALIDITY) {
		if (!parent) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		return make_uniq<ValidityColumnData>(block_manager, info, column_index, start_row, *parent);
	}
	return make_uniq<StandardColumnData>(block_manager, info, column_index, start_row, type, parent);
}

DatabaseInstance &ColumnData::GetDatabase() const {
	return info.GetDB().GetDatabase();
}

StorageManager &ColumnData::GetStorageManager() const {
	return info.GetDB().GetStorageManager();
}

const LogicalType &ColumnData::RootType() const {
	if (parent) {
		return parent->RootType();
	}
	return type;
}

bool ColumnData::HasUpdates() const {
	std::lock_guard<std::mutex> guard(update_lock);
	return updates != nullptr;
}

idx_t ColumnData::GetVectorCount(idx_t vector_index) const {
	idx_t current_row = vector_index * DEFAULT_VECTOR_CAPACITY;
	auto total = count.load();
	if (current_row >= total) {
		return 0;
	}
	auto remaining = total - current_row;
	return remaining < DEFAULT_VECTOR_CAPACITY ? remaining : DEFAULT_VECTOR_CAPACITY;
}

idx_t ColumnData::GetMaxEntry() {
	return count;
}

void ColumnData::SetStart(idx_t new_start) {
	start = new_start;
	auto lock = data.Lock();
	idx_t offset = 0;
	for (auto segment = data.GetRootSegment(lock); segment; segment = segment->Next()) {
		segment->start = start + offset;
		offset += segment->count;
	}
	// The nodes carry the row starts as well: renumber them in the same walk order.
	auto &nodes = data.ReferenceLoadedSegments(lock);
	idx_t node_offset = nodes.empty() ? 0 : nodes[0].node->start;
	for (auto &node : nodes) {
		if (node.node->start != node_offset) {
			throw InternalException("In SegmentTree::Reinitialize - gap found between nodes!");
		}
		node.row_start = node_offset;
		node_offset += node.node->count;
	}
}

bool ColumnData::HasAnyChanges() {
	auto lock = data.Lock();
	for (auto segment = data.GetRootSegment(lock); segment; segment = segment->Next()) {
		if (segment->GetSegmentType() == ColumnSegmentType::TRANSIENT) {
			return true;
		}
	}
	// Persistent segments change only through updates.
	return HasUpdates();
}

bool ColumnData::IsPersistent() {
	auto lock = data.Lock();
	for (auto segment = data.GetRootSegment(lock); segment; segment = segment->Next()) {
		if (segment->GetSegmentType() != ColumnSegmentType::PERSISTENT) {
			return false;
		}
	}
	return true;
}

void ColumnData::CommitDropColumn() {
	auto lock = data.Lock();
	for (auto segment = data.GetRootSegment(lock); segment; segment = segment->Next()) {
		segment->CommitDropSegment();
	}
}

void ColumnData::Verify(RowGroup &) {
}

// ---- statistics and zone maps ----

unique_ptr<BaseStatistics> ColumnData::GetStatistics() {
	if (!stats) {
		throw InternalException("ColumnData::GetStatistics called on a column without stats");
	}
	std::lock_guard<std::mutex> guard(stats_lock);
	return stats->statistics.ToUnique();
}

void ColumnData::MergeStatistics(const BaseStatistics &other) {
	if (!stats) {
		throw InternalException("ColumnData::MergeStatistics called on a column without stats");
	}
	std::lock_guard<std::mutex> guard(stats_lock);
	stats->statistics.Merge(other);
}

void ColumnData::MergeIntoStatistics(BaseStatistics &other) {
	if (!stats) {
		throw InternalException("ColumnData::MergeIntoStatistics called on a column without stats");
	}
	std::lock_guard<std::mutex> guard(stats_lock);
	other.Merge(stats->statistics);
}

FilterPropagateResult ColumnData::CheckZonemap(TableFilter &filter) {
	if (!stats) {
		throw InternalException("ColumnData::CheckZonemap called on a column without stats");
	}
	std::lock_guard<std::mutex> guard(stats_lock);
	return filter.CheckStatistics(stats->statistics);
}

FilterPropagateResult ColumnData::CheckZonemap(ColumnScanState &state, TableFilter &filter) {
	if (state.segment_checked || !state.current) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	// A dynamic filter's value may change between calls: it is tested again every time.
	if (filter.filter_type != TableFilterType::DYNAMIC_FILTER) {
		state.segment_checked = true;
	}
	FilterPropagateResult segment_result;
	{
		std::lock_guard<std::mutex> guard(stats_lock);
		segment_result = filter.CheckStatistics(state.current->Stats().statistics);
		if (segment_result == FilterPropagateResult::NO_PRUNING_POSSIBLE) {
			return segment_result;
		}
	}
	std::lock_guard<std::mutex> guard(update_lock);
	if (!updates) {
		return segment_result;
	}
	auto update_stats = updates->GetStatistics();
	auto update_result = filter.CheckStatistics(*update_stats);
	if (update_result != segment_result) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	return segment_result;
}

unique_ptr<BaseStatistics> ColumnData::GetUpdateStatistics() {
	std::lock_guard<std::mutex> guard(update_lock);
	return updates ? updates->GetStatistics() : nullptr;
}

// ---- segments ----

void ColumnData::UpdateCompressionFunction(SegmentLock &lock, const CompressionFunction &function) {
	auto current = compression.load();
	if (current) {
		if (current->type != function.type) {
			// Mixed methods: select and filter can no longer be pushed into the segments.
			compression = nullptr;
		}
		return;
	}
	if (data.IsEmpty(lock)) {
		compression = const_cast<CompressionFunction *>(&function);
	}
}

void ColumnData::AppendSegment(SegmentLock &lock, unique_ptr<ColumnSegment> segment) {
	UpdateCompressionFunction(lock, segment->GetCompressionFunction());
	data.AppendSegment(lock, std::move(segment));
}

void ColumnData::AppendTransientSegment(SegmentLock &lock, idx_t start_row) {
	auto segment_size = block_manager.GetBlockSize();
	if (start_row == idx_t(MAX_ROW_ID)) {
		// Transaction-local storage: a first segment of one vector's worth, not a whole block.
		auto vector_size = GetTypeIdSize(type.InternalType()) * DEFAULT_VECTOR_CAPACITY;
		if (vector_size < segment_size) {
			segment_size = vector_size;
		}
	}
	allocation_size += segment_size;
	auto &db = GetDatabase();
	auto function = CompressionFunctionSet::GetCompressionFunction(CompressionType::COMPRESSION_UNCOMPRESSED,
	                                                               type.InternalType());
	if (!function) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	auto segment = ColumnSegment::CreateTransientSegment(db, *function, type, start_row, segment_size, block_manager);
	AppendSegment(lock, std::move(segment));
}

// ---- persistence ----

void ColumnData::ClearUpdates() {
	std::lock_guard<std::mutex> guard(update_lock);
	updates.reset();
}

vector<DataPointer> ColumnData::GetDataPointers() {
	vector<DataPointer> pointers;
	auto lock = data.Lock();
	for (auto segment = data.GetRootSegment(lock); segment; segment = segment->Next()) {
		pointers.push_back(segment->GetDataPointer());
	}
	return pointers;
}

PersistentColumnData ColumnData::Serialize() {
	PersistentColumnData result(type.InternalType());
	if (count > 0) {
		result.pointers = GetDataPointers();
	}
	result.has_updates = HasUpdates();
	return result;
}

void ColumnData::InitializeColumn(PersistentColumnData &column_data) {
	if (!stats) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	InitializeColumn(column_data, stats->statistics);
}

void ColumnData::InitializeColumn(PersistentColumnData &column_data, BaseStatistics &target_stats) {
	count = 0;
	auto &db = GetDatabase();
	for (auto &pointer : column_data.pointers) {
		count += pointer.tuple_count;
		target_stats.Merge(pointer.statistics);
		auto segment = ColumnSegment::CreatePersistentSegment(
		    db, block_manager, pointer.block_pointer.block_id, pointer.block_pointer.offset, type, pointer.row_start,
		    pointer.tuple_count, pointer.compression_type, std::move(pointer.statistics),
		    std::move(pointer.segment_state));
		auto lock = data.Lock();
		AppendSegment(lock, std::move(segment));
	}
}

shared_ptr<ColumnData> ColumnData::Deserialize(BlockManager &block_manager, DataTableInfo &info, idx_t column_index,
                                               idx_t start_row, ReadStream &source, const LogicalType &type) {
	auto entry = ColumnData::CreateColumn(block_manager, info, column_index, start_row, type, nullptr);
	BinaryDeserializer deserializer(source);
	deserializer.OnObjectBegin();
	auto &db = info.GetDB().GetDatabase();
	CompressionInfo compression_info(block_manager);
	deserializer.PushContext(db);
	deserializer.PushContext(compression_info);
	deserializer.PushContext(type);
	auto persistent = PersistentColumnData::Deserialize(deserializer);
	deserializer.PopContext<const LogicalType &>();
	deserializer.PopContext<const CompressionInfo &>();
	deserializer.PopContext<DatabaseInstance &>();
	deserializer.OnObjectEnd();
	RealignColumnData(persistent, start_row);
	entry->InitializeColumn(persistent, entry->stats->statistics);
	return entry;
}

// ---- operations of later parts of the storage ----

void ColumnData::Update(TransactionData transaction, DataTable &data_table, idx_t column_index, Vector &update_vector,
                        row_t *row_ids, idx_t update_count) {
	Vector base_vector(type, DEFAULT_VECTOR_CAPACITY);
	ColumnScanState state;
	Fetch(state, row_ids[0], base_vector);
	UpdateInternal(transaction, data_table, column_index, update_vector, row_ids, update_count, base_vector);
}

void ColumnData::UpdateInternal(TransactionData transaction, DataTable &data_table, idx_t column_index,
                                Vector &update_vector, row_t *row_ids, idx_t update_count, Vector &base_vector) {
	std::lock_guard<std::mutex> guard(update_lock);
	if (!updates) {
		updates = make_uniq<UpdateSegment>(*this);
	}
	updates->Update(transaction, data_table, column_index, update_vector, row_ids, update_count, base_vector);
}

void ColumnData::UpdateColumn(TransactionData transaction, DataTable &data_table, const vector<column_t> &column_path,
                              Vector &update_vector, row_t *row_ids, idx_t update_count, idx_t) {
	if (column_path.empty()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", 0, 0);
	}
	Update(transaction, data_table, column_path[0], update_vector, row_ids, update_count);
}

} // namespace vellum
