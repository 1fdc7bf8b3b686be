#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/function/table/table_scan.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"
#include "vellum/storage/table_io_manager.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

IndexDataTableInfo::IndexDataTableInfo(shared_ptr<DataTableInfo> info_p, const std::string &index_name)
    : info(std::move(info_p)), index_name(index_name) {}

IndexDataTableInfo::~IndexDataTableInfo() = default;

IndexStorageInfo GetIndexInfo(IndexConstraintType constraint_type, bool stored, const CreateInfo &info,
                              idx_t identifier) {
	auto &table_info = info.Cast<CreateTableInfo>();
	IndexStorageInfo result(EnumUtil::ToString(constraint_type) + "_" + table_info.table + "_" +
	                        std::to_string(identifier));
	if (!stored) {
		result.options.emplace("v1_0_0_storage", Value::BOOLEAN(false));
	}
	return result;
}

namespace {

void ThrowIfVariantColumn(const ColumnDefinition &column) {
	if (TypeVisitor::Contains(column.Type(), LogicalTypeId::VARIANT)) {
		throw NotImplementedException("A table cannot be created from a VARIANT column yet");
	}
}

} // namespace

VellTableEntry::VellTableEntry(Catalog &catalog, SchemaCatalogEntry &schema, BoundCreateTableInfo &info,
                               shared_ptr<DataTable> inherited_storage)
    : TableCatalogEntry(catalog, schema, info.Base()), storage(std::move(inherited_storage)),
      column_dependency_manager(std::move(info.column_dependency_manager)) {
	if (storage) {
		// The indexes of a shared storage exist already.
		if (!info.indexes.empty()) {
			storage->SetIndexStorageInfo(std::move(info.indexes));
		}
		return;
	}
	vector<ColumnDefinition> storage_columns;
	for (auto &column : columns.Physical()) {
		ThrowIfVariantColumn(column);
		storage_columns.push_back(column.Copy());
	}
	auto &attached = catalog.GetAttached();
	storage = make_shared_ptr<DataTable>(attached, attached.GetStorageManager().GetTableIOManager(&info), schema.name,
	                                     name, std::move(storage_columns), std::move(info.data));

	// The indexes that enforce the key constraints; a loaded table takes the
	// stored descriptions in order, naming those stored without a name.
	idx_t stored_index = 0;
	for (idx_t i = 0; i < constraints.size(); i++) {
		auto &constraint = constraints[i];
		IndexConstraintType constraint_type;
		vector<LogicalIndex> column_indexes;
		if (constraint->type == ConstraintType::UNIQUE) {
			auto &unique = constraint->Cast<UniqueConstraint>();
			constraint_type = unique.IsPrimaryKey() ? IndexConstraintType::PRIMARY : IndexConstraintType::UNIQUE;
			column_indexes = unique.GetLogicalIndexes(columns);
		} else if (constraint->type == ConstraintType::FOREIGN_KEY) {
			auto &foreign_key = constraint->Cast<ForeignKeyConstraint>();
			if (foreign_key.info.fk_type == ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE) {
				continue;
			}
			constraint_type = IndexConstraintType::FOREIGN;
			for (auto &physical : foreign_key.info.fk_keys) {
				column_indexes.push_back(columns.PhysicalToLogical(physical));
			}
		} else {
			continue;
		}
		if (info.indexes.empty()) {
			storage->AddIndex(columns, column_indexes, constraint_type,
			                  GetIndexInfo(constraint_type, false, info.Base(), i));
			continue;
		}
		if (stored_index >= info.indexes.size()) {
			throw InternalException("Table \"%s\" has more key constraints than stored index descriptions", name);
		}
		auto &index_info = info.indexes[stored_index];
		if (index_info.name.empty()) {
			index_info.name = GetIndexInfo(constraint_type, true, info.Base(), i).name;
		}
		storage->AddIndex(columns, column_indexes, constraint_type, index_info);
		stored_index++;
	}
	if (!info.indexes.empty()) {
		storage->SetIndexStorageInfo(std::move(info.indexes));
	}
}

VellTableEntry::~VellTableEntry() = default;

DataTable &VellTableEntry::GetStorage() {
	return *storage;
}

unique_ptr<BaseStatistics> VellTableEntry::GetStatistics(ClientContext &context, column_t column_id) {
	if (IsRowIdColumnId(column_id)) {
		return nullptr;
	}
	auto &column = columns.GetColumn(LogicalIndex(column_id));
	if (column.Generated()) {
		return nullptr;
	}
	return storage->GetStatistics(context, column.StorageOid());
}

unique_ptr<BlockingSample> VellTableEntry::GetSample() {
	return storage->GetSample();
}

TableFunction VellTableEntry::GetScanFunction(ClientContext &context, unique_ptr<FunctionData> &bind_data) {
	bind_data = make_uniq<TableScanBindData>(*this);
	return TableScanFunction::GetFunction();
}

vector<ColumnSegmentInfo> VellTableEntry::GetColumnSegmentInfo() {
	return storage->GetColumnSegmentInfo();
}

TableStorageInfo VellTableEntry::GetStorageInfo(ClientContext &context) {
	return storage->GetStorageInfo();
}

unique_ptr<CatalogEntry> VellTableEntry::Copy(ClientContext &context) const {
	auto create_info = make_uniq<CreateTableInfo>(schema, name);
	create_info->comment = comment;
	create_info->tags = tags;
	create_info->columns = columns.Copy();
	for (auto &constraint : constraints) {
		create_info->constraints.push_back(constraint->Copy());
	}
	auto binder = Binder::CreateBinder(context);
	auto bound_create_info = binder->BindCreateTableCheckpoint(std::move(create_info), schema);
	return make_uniq<VellTableEntry>(catalog, schema, *bound_create_info, storage);
}

void VellTableEntry::OnDrop() {
	storage->SetAsDropped();
}

void VellTableEntry::CommitDrop() {
	storage->CommitDropTable();
}

void VellTableEntry::CommitAlter(std::string &column_name) {
	optional_idx removed_index;
	for (auto &column : columns.Logical()) {
		if (column.Name() == column_name) {
			if (column.Generated()) {
				// a generated column has no stored data
				return;
			}
			removed_index = column.Oid();
			break;
		}
	}
	storage->CommitDropColumn(columns.LogicalToPhysical(LogicalIndex(removed_index.GetIndex())));
}

void VellTableEntry::UndoAlter(ClientContext &context, AlterInfo &info) {
	if (info.type != AlterType::ALTER_TABLE) {
		return;
	}
	if (info.Cast<AlterTableInfo>().alter_table_type == AlterTableType::RENAME_TABLE) {
		storage->SetTableName(name);
	}
}

void VellTableEntry::SetAsRoot() {
	storage->SetAsRoot();
	storage->SetTableName(name);
}

void VellTableEntry::Rollback(CatalogEntry &prev_entry) {
	if (prev_entry.type != CatalogType::TABLE_ENTRY) {
		return;
	}
	auto &restored = prev_entry.Cast<TableCatalogEntry>();
	auto &index_list = restored.GetStorage().GetDataTableInfo()->GetIndexes();
	// The primary keys the restored version already had keep their indexes.
	std::unordered_set<std::string> restored_keys;
	for (auto &constraint : restored.GetConstraints()) {
		if (constraint->type != ConstraintType::UNIQUE) {
			continue;
		}
		auto &unique = constraint->Cast<UniqueConstraint>();
		if (unique.IsPrimaryKey()) {
			restored_keys.insert(unique.GetName(restored.name));
		}
	}
	for (auto &constraint : constraints) {
		if (constraint->type != ConstraintType::UNIQUE) {
			continue;
		}
		auto &unique = constraint->Cast<UniqueConstraint>();
		if (!unique.IsPrimaryKey()) {
			continue;
		}
		auto key_name = unique.GetName(name);
		if (restored_keys.find(key_name) == restored_keys.end()) {
			index_list.RemoveIndex(key_name);
		}
	}
}

unique_ptr<CreateTableInfo> VellTableEntry::CopyDefinition(bool with_constraints) const {
	auto create_info = make_uniq<CreateTableInfo>(schema, name);
	create_info->temporary = temporary;
	create_info->comment = comment;
	create_info->tags = tags;
	create_info->columns = columns.Copy();
	if (with_constraints) {
		for (auto &constraint : constraints) {
			create_info->constraints.push_back(constraint->Copy());
		}
	}
	return create_info;
}

} // namespace vellum
