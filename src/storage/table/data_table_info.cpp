#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

DataTableInfo::DataTableInfo(AttachedDatabase &db, shared_ptr<TableIOManager> table_io_manager, std::string schema,
                             std::string table)
    : db(db), table_io_manager(std::move(table_io_manager)), schema(std::move(schema)), table(std::move(table)) {}

std::string DataTableInfo::GetSchemaName() {
	return schema;
}

std::string DataTableInfo::GetTableName() {
	std::lock_guard<std::mutex> guard(name_lock);
	return table;
}

void DataTableInfo::SetTableName(std::string name) {
	std::lock_guard<std::mutex> guard(name_lock);
	table = std::move(name);
}

void DataTableInfo::BindIndexes(ClientContext &context, const char *index_type) {
	indexes.Bind(context, *this, index_type);
}

} // namespace vellum
