#include "vellum/storage/data_table.hpp"

#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/storage/table_io_manager.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/storage/table/row_group.hpp"

namespace vellum {

DataTable::DataTable(AttachedDatabase &db, shared_ptr<TableIOManager> table_io_manager, const std::string &schema,
                     const std::string &table, vector<ColumnDefinition> column_definitions_p,
                     unique_ptr<PersistentTableData> data)
    : column_definitions(std::move(column_definitions_p)), db(db),
      info(make_shared_ptr<DataTableInfo>(db, std::move(table_io_manager), schema, table)), state(DataTableState::ROOT) {
	row_groups = make_shared_ptr<RowGroupCollection>(info, info->GetIOManager(), GetTypes(), 0);
	if (data && data->row_group_count > 0) {
		// stored row groups load when first needed
		row_groups->Initialize(*data);
		if (!HasIndexes()) {
			// the first append after loading starts a fresh row group instead of filling the last
			// stored one
			row_groups->SetAppendRequiresNewRowGroup();
		}
	} else {
		row_groups->InitializeEmpty();
	}
}

idx_t DataTable::GetTotalRows() const {
	return row_groups->GetTotalRows();
}

bool DataTable::HasIndexes() {
	return !info->GetIndexes().Empty();
}

DataTable::~DataTable() = default;

std::string DataTable::GetTableName() const {
	return info->GetTableName();
}

void DataTable::SetTableName(std::string new_name) {
	info->SetTableName(std::move(new_name));
}

vector<LogicalType> DataTable::GetTypes() const {
	vector<LogicalType> types;
	for (auto &column : column_definitions) {
		types.push_back(column.Type());
	}
	return types;
}

std::string DataTable::TableModification() const {
	switch (state.load()) {
	case DataTableState::ROOT:
		return "no changes";
	case DataTableState::ALTERED:
		return "altered";
	case DataTableState::DROPPED:
		return "dropped";
	default:
		throw InternalException("Unrecognized table version");
	}
}

void DataTable::AddIndex(const ColumnList &columns, const vector<LogicalIndex> &column_indexes,
                         IndexConstraintType constraint_type, const IndexStorageInfo &index_info) {
	if (!IsRoot()) {
		throw TransactionException(
		    "Transaction conflict: attempting to add an index to table \"%s\" but it has been %s by a different "
		    "transaction",
		    GetTableName(), TableModification());
	}
	vector<column_t> physical_ids;
	for (auto &logical_index : column_indexes) {
		physical_ids.push_back(columns.GetColumn(logical_index).Physical().index);
	}
	info->GetIndexes().AddIndex(
	    make_uniq<Index>(index_info.name, "ART", constraint_type, std::move(physical_ids), index_info));
}

void DataTable::SetIndexStorageInfo(vector<IndexStorageInfo> index_storage_info) {
	info->SetIndexStorageInfo(std::move(index_storage_info));
}

bool DataTable::IndexNameIsUnique(const std::string &name) {
	return info->GetIndexes().NameIsUnique(name);
}

unique_ptr<BaseStatistics> DataTable::GetStatistics(ClientContext &context, column_t column_id) {
	if (IsRowIdColumnId(column_id)) {
		return nullptr;
	}
	return row_groups->CopyStats(column_id);
}

idx_t DataTable::GetRowGroupSize() const {
	return row_groups->GetRowGroupSize();
}

idx_t DataTable::MaxThreads(ClientContext &context) const {
	idx_t unit = row_groups->GetRowGroupSize() / DEFAULT_VECTOR_CAPACITY * DEFAULT_VECTOR_CAPACITY;
	if (ClientConfig::GetConfig(context).verify_parallelism || unit == 0) {
		unit = DEFAULT_VECTOR_CAPACITY;
	}
	return GetTotalRows() / unit + 1;
}

vector<PartitionStatistics> DataTable::GetPartitionStats(ClientContext &context) {
	vector<PartitionStatistics> result;
	for (idx_t i = 0; i < row_groups->RowGroupCount(); i++) {
		result.push_back(row_groups->GetRowGroup(int64_t(i))->GetPartitionStats());
	}
	auto &local_storage = LocalStorage::Get(context, db);
	auto local_stats = local_storage.GetPartitionStats(*this);
	result.insert(result.end(), local_stats.begin(), local_stats.end());
	return result;
}

bool DataTable::HasForeignKeyIndex(const vector<PhysicalIndex> &keys, ForeignKeyType fk_type) {
	return info->GetIndexes().FindForeignKeyIndex(keys, fk_type) != nullptr;
}

void DataTable::BindIndexes(ClientContext &context) {
	info->BindIndexes(context);
}

bool DataTable::HasUniqueIndexes() {
	bool result = false;
	info->GetIndexes().Scan([&](Index &index) {
		result = index.IsUnique();
		return result;
	});
	return result;
}

unique_ptr<BlockingSample> DataTable::GetSample() {
	return nullptr;
}

TableStorageInfo DataTable::GetStorageInfo() {
	TableStorageInfo result;
	result.cardinality = GetTotalRows();
	info->GetIndexes().Scan([&](Index &index) {
		IndexInfo index_info;
		index_info.is_unique = index.IsUnique();
		index_info.is_primary = index.IsPrimary();
		index_info.is_foreign = index.IsForeign();
		index_info.column_set = index.GetColumnIdSet();
		result.index_info.push_back(std::move(index_info));
		return false;
	});
	return result;
}

vector<ColumnSegmentInfo> DataTable::GetColumnSegmentInfo() {
	auto checkpoint_lock = GetSharedCheckpointLock();
	return row_groups->GetColumnSegmentInfo();
}

void DataTable::CommitDropTable() {
	// the rows' blocks go back to the file, and the indexes give up their storage
	row_groups->CommitDropTable();
	info->GetIndexes().Scan([](Index &index) {
		index.CommitDrop();
		return false;
	});
}

void DataTable::CommitDropColumn(PhysicalIndex index) {
	if (index.index >= column_definitions.size()) {
		throw InternalException("Physical column index %lld out of range", static_cast<int64_t>(index.index));
	}
	row_groups->CommitDropColumn(index.index);
}

} // namespace vellum
