#include "vellum/catalog/catalog_entry/vell_index_entry.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

VellIndexEntry::VellIndexEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateIndexInfo &create_info,
                               TableCatalogEntry &table)
    : IndexCatalogEntry(catalog, schema, create_info), initial_index_size(0) {
	auto &storage = table.GetStorage();
	info = make_shared_ptr<IndexDataTableInfo>(storage.GetDataTableInfo(), name);
}

VellIndexEntry::VellIndexEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateIndexInfo &create_info,
                               shared_ptr<IndexDataTableInfo> storage_info)
    : IndexCatalogEntry(catalog, schema, create_info), info(std::move(storage_info)), initial_index_size(0) {}

VellIndexEntry::~VellIndexEntry() = default;

unique_ptr<CatalogEntry> VellIndexEntry::Copy(ClientContext &context) const {
	auto create_info = GetInfo();
	auto result = make_uniq<VellIndexEntry>(catalog, schema, create_info->Cast<CreateIndexInfo>(), info);
	result->initial_index_size = initial_index_size;
	return std::move(result);
}

std::string VellIndexEntry::GetSchemaName() const {
	return GetDataTableInfo().GetSchemaName();
}

std::string VellIndexEntry::GetTableName() const {
	return GetDataTableInfo().GetTableName();
}

DataTableInfo &VellIndexEntry::GetDataTableInfo() const {
	if (!info || !info->info) {
		throw InternalException("Index \"%s\" has no table storage information", name);
	}
	return *info->info;
}

void VellIndexEntry::CommitDrop() {
	auto &indexes = GetDataTableInfo().GetIndexes();
	indexes.CommitDrop(name);
	indexes.RemoveIndex(name);
}

void VellIndexEntry::Rollback(CatalogEntry &prev_entry) {
	if (!info || !info->info) {
		return;
	}
	info->info->GetIndexes().RemoveIndex(name);
}

} // namespace vellum
