#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/extra_operator_info.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/table_filter_set.hpp"

namespace vellum {

class DynamicTableFilterSet;
class TableCatalogEntry;

//! The scan of a table function (base tables go through the table scan function): the function
//! and its bind data, every column it can produce, the columns the query reads (`column_ids`)
//! and the subset that leaves the operator (`projection_ids`), the filters and sample pushed into
//! it and the call's parameters. A stored scan is restored by binding its function again.
class LogicalGet : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_GET;

	LogicalGet(idx_t table_index, TableFunction function, unique_ptr<FunctionData> bind_data,
	           vector<LogicalType> returned_types, vector<std::string> returned_names,
	           virtual_column_map_t virtual_columns = virtual_column_map_t());
	~LogicalGet() override;

	idx_t table_index;
	TableFunction function;
	unique_ptr<FunctionData> bind_data;
	//! Every column the function can return, with its name.
	vector<LogicalType> returned_types;
	vector<std::string> names;
	//! The columns offered beyond `returned_types` (the row id, ...), by id.
	virtual_column_map_t virtual_columns;
	//! Positions in `column_ids` that leave the operator; empty: all of them.
	vector<idx_t> projection_ids;
	//! Filters pushed into the scan, by column id.
	TableFilterSet table_filters;
	vector<Value> parameters;
	named_parameter_map_t named_parameters;
	//! The input relation of a table-in/table-out function.
	vector<LogicalType> input_table_types;
	vector<std::string> input_table_names;
	//! Positions of input columns passed through after the function's own columns.
	vector<idx_t> projected_input;
	ExtraOperatorInfo extra_info;
	//! Filters set at run time by operators above; shared with the physical scan.
	shared_ptr<DynamicTableFilterSet> dynamic_filters;
	//! The position of the WITH ORDINALITY column among the bound columns; unset by default.
	optional_idx ordinality_idx;

public:
	//! The function's name in upper case.
	std::string GetName() const override;
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	vector<ColumnBinding> GetColumnBindings() override;
	//! The cached estimate, else the function's own, else 1 (or the input's estimate).
	idx_t EstimateCardinality(ClientContext &context) override;
	vector<idx_t> GetTableIndex() const override;
	//! The function's serialization flag.
	bool SupportSerialization() const override;

	const vector<ColumnIndex> &GetColumnIds() const { return column_ids; }
	vector<ColumnIndex> &GetMutableColumnIds() { return column_ids; }
	void AddColumnId(column_t column_id);
	void SetColumnIds(vector<ColumnIndex> column_ids);
	void ClearColumnIds();
	//! The cheapest column to read when the query needs none: the empty column, else the row id,
	//! else column 0.
	column_t GetAnyColumn() const;
	//! The column's type and name, by its primary id. InternalException "Failed to find
	//! referenced virtual column %d" for an unknown virtual id.
	const LogicalType &GetColumnType(const ColumnIndex &column_index) const;
	const std::string &GetColumnName(const ColumnIndex &column_index) const;
	//! The table the function scans, when its bind information names one.
	optional_ptr<TableCatalogEntry> GetTable() const;

	void Serialize(Serializer &serializer) const override;
	//! Looks the function up again and, unless it stores its bind data itself, binds it anew,
	//! checking that every read column kept its type.
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;

private:
	//! For Deserialize, which sets every field.
	LogicalGet();

	vector<ColumnIndex> column_ids;
};

} // namespace vellum
