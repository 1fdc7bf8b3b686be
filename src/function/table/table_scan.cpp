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

TableFunction TableScanFunction::GetFunction() {
	return TableFunction("seq_scan", {});
}

} // namespace vellum
