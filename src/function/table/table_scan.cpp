#include "vellum/function/table/table_scan.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/function/builtin_functions.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

namespace {

// Stand-ins of the scan callbacks: reading the row groups of a stored table comes with the
// table storage, which replaces these with the parallel row-group and index scans.

[[noreturn]] void ThrowScanNotImplemented(optional_ptr<const FunctionData> bind_data) {
	auto &table = bind_data->Cast<TableScanBindData>().table;
	throw NotImplementedException("Scanning the stored table \"%s\" is not implemented yet", table.name);
}

unique_ptr<GlobalTableFunctionState> TableScanInitGlobal(ClientContext &context, TableFunctionInitInput &input) {
	ThrowScanNotImplemented(input.bind_data);
}

void TableScanFunc(ClientContext &context, TableFunctionInput &input, DataChunk &output) {
	ThrowScanNotImplemented(input.bind_data);
}

OperatorPartitionData TableScanGetPartitionData(ClientContext &context, TableFunctionGetPartitionInput &input) {
	if (input.partition_info.RequiresPartitionColumns()) {
		throw InternalException("TableScan::GetPartitionData: partition columns not supported");
	}
	ThrowScanNotImplemented(input.bind_data);
}

} // namespace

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
	if (bind_data) {
		return BindInfo(static_cast<TableScanBindData &>(*bind_data).table);
	}
	return BindInfo(ScanType::TABLE);
}

} // namespace

TableFunction TableScanFunction::GetFunction() {
	TableFunction function("seq_scan", {}, TableScanFunc, nullptr, TableScanInitGlobal);
	function.get_partition_data = TableScanGetPartitionData;
	function.projection_pushdown = true;
	function.filter_pushdown = true;
	function.filter_prune = true;
	// planning needs the scanned table: bindings, column origins and statistics come from it
	function.get_bind_info = TableScanGetBindInfo;
	return function;
}

void TableScanFunction::RegisterFunction(BuiltinFunctions &set) {
	TableFunctionSet table_scan_set("seq_scan");
	table_scan_set.AddFunction(GetFunction());
	set.AddFunction(std::move(table_scan_set));
}

} // namespace vellum
