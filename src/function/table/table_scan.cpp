#include "vellum/function/table/table_scan.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

TableScanBindData::TableScanBindData(TableCatalogEntry &table)
    : table(table), is_index_scan(false), is_create_index(false) {}

unique_ptr<FunctionData> TableScanBindData::Copy() const {
	auto result = make_uniq<TableScanBindData>(table);
	result->is_index_scan = is_index_scan;
	result->is_create_index = is_create_index;
	result->column_ids = column_ids;
	return std::move(result);
}

bool TableScanBindData::Equals(const FunctionData &other_p) const {
	auto other = dynamic_cast<const TableScanBindData *>(&other_p);
	return other && &other->table == &table;
}

namespace {

BindInfo TableScanGetBindInfo(const optional_ptr<FunctionData> bind_data) {
	BindInfo info;
	if (bind_data) {
		info.table = &static_cast<TableScanBindData &>(*bind_data).table;
	}
	return info;
}

} // namespace

TableFunction TableScanFunction::GetFunction() {
	TableFunction function("seq_scan", {});
	// planning needs the scanned table: bindings, column origins and statistics come from it
	function.get_bind_info = TableScanGetBindInfo;
	return function;
}

} // namespace vellum
