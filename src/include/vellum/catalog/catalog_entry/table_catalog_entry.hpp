#pragma once

#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/column_positions.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/constraint.hpp"

#include <string>

namespace vellum {

class BaseStatistics;
class Binder;
class BlockingSample;
class ClientContext;
struct ColumnSegmentInfo;
struct CreateTableInfo;
class DataTable;
class EntryLookupInfo;
struct FunctionData;
class LogicalGet;
class LogicalProjection;
class LogicalUpdate;
class TableFunction;
struct TableStorageInfo;

//! The catalog's description of one table: its columns in declaration order
//! (generated ones included) and its declared constraints, with what the
//! binder, planner and DML operators learn about a table through it. The
//! storage side (statistics, scan function, storage facts) belongs to the
//! subclass of each catalog kind. Immutable once built: an ALTER makes a new
//! entry, so every operation may run on any thread.
class TableCatalogEntry : public StandardEntry {
public:
	static constexpr const CatalogType Type = CatalogType::TABLE_ENTRY;
	static constexpr const char *Name = "table";

	//! Takes the columns and constraints out of the info.
	TableCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateTableInfo &info);
	~TableCatalogEntry() override;

public:
	//! The CreateTableInfo that recreates the table (catalog, schema, name,
	//! columns, constraints, dependencies, comment, tags).
	unique_ptr<CreateInfo> GetInfo() const override;
	//! CREATE TABLE catalog.schema.table (...);
	std::string ToSQL() const override;

	//! InternalException unless the entry is a VellTableEntry.
	virtual DataTable &GetStorage();
	//! The statistics of a column, or none.
	virtual unique_ptr<BaseStatistics> GetStatistics(ClientContext &context, column_t column_id) = 0;
	//! The table's row sample; none by default.
	virtual unique_ptr<BlockingSample> GetSample();
	//! The function that scans the table; its bind data goes into the slot.
	virtual TableFunction GetScanFunction(ClientContext &context, unique_ptr<FunctionData> &bind_data) = 0;
	//! The two-argument form; the lookup is not used.
	virtual TableFunction GetScanFunction(ClientContext &context, unique_ptr<FunctionData> &bind_data,
	                                      const EntryLookupInfo &lookup_info);
	virtual bool IsVellTable() const { return false; }
	//! The segment listing of the storage; empty by default.
	virtual vector<ColumnSegmentInfo> GetColumnSegmentInfo();
	virtual TableStorageInfo GetStorageInfo(ClientContext &context) = 0;
	//! Extends an UPDATE plan with the columns its CHECK constraints, indexes
	//! and RETURNING need, and decides whether it runs as delete plus insert.
	virtual void BindUpdateConstraints(Binder &binder, LogicalGet &get, LogicalProjection &proj, LogicalUpdate &update,
	                                   ClientContext &context);
	//! The row-id column "rowid" of type BIGINT.
	virtual virtual_column_map_t GetVirtualColumns() const;
	//! The columns that identify a row: the row id.
	virtual vector<column_t> GetRowIdColumns() const;

public:
	const ColumnList &GetColumns() const { return columns; }
	//! The column list's lookups and their errors.
	const ColumnDefinition &GetColumn(LogicalIndex index) const;
	const ColumnDefinition &GetColumn(const std::string &name) const;
	bool ColumnExists(const std::string &name) const;
	//! The logical index of the column (case-insensitive); on success the
	//! name becomes the stored spelling. Without if_exists a missing column
	//! raises BinderException with "Did you mean" candidates; with it the
	//! invalid index comes back.
	LogicalIndex GetColumnIndex(std::string &name, bool if_exists = false) const;
	//! The types of the physical columns, in physical order.
	vector<LogicalType> GetTypes() const;
	bool HasGeneratedColumns() const;
	const vector<unique_ptr<Constraint>> &GetConstraints() const { return constraints; }
	//! The first PRIMARY KEY constraint, or none.
	optional_ptr<Constraint> GetPrimaryKey() const;
	bool HasPrimaryKey() const;

	//! The parenthesised column definitions and constraints of CREATE TABLE.
	static std::string ColumnsToSQL(const ColumnList &columns, const vector<unique_ptr<Constraint>> &constraints);
	//! The parenthesised column names of CREATE TABLE ... AS; empty without columns.
	static std::string ColumnNamesToSQL(const ColumnList &columns);

protected:
	ColumnList columns;
	vector<unique_ptr<Constraint>> constraints;
};

} // namespace vellum
