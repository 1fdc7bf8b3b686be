#pragma once

#include "vellum/function/table_function.hpp"

namespace vellum {

class BuiltinFunctions;
class TableCatalogEntry;

//! The bind data of a scan of one table: the table entry and how the scan
//! is used.
struct TableScanBindData : public TableFunctionData {
	explicit TableScanBindData(TableCatalogEntry &table);

	TableCatalogEntry &table;
	//! The scan reads through an index.
	bool is_index_scan;
	//! The scan feeds a CREATE INDEX.
	bool is_create_index;

public:
	//! Both flags and the column ids copied; the same table.
	unique_ptr<FunctionData> Copy() const override;
	//! True exactly when both refer to the same table entry object.
	bool Equals(const FunctionData &other) const override;
};

//! The table scan function of the native storage.
struct TableScanFunction {
	//! "seq_scan", with projection and filter pushdown. Until the row-group storage brings the
	//! scan, initializing or running it raises NotImplementedException naming the table.
	static TableFunction GetFunction();
	//! "Table" (the table's name) and "Type" ("Sequential Scan" or "Index Scan").
	static InsertionOrderPreservingMap<std::string> ToString(TableFunctionToStringInput &input);
	//! Registers the record as the set "seq_scan".
	static void RegisterFunction(BuiltinFunctions &set);
};

} // namespace vellum
