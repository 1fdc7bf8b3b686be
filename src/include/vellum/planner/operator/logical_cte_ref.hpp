#pragma once

#include "vellum/common/enums/cte_materialize.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! A read of a common table expression's rows: its working table, or the recurring table of a
//! recursive CTE with USING KEY.
class LogicalCTERef : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_CTE_REF;

	LogicalCTERef(idx_t table_index, idx_t cte_index, vector<LogicalType> types, vector<std::string> column_names,
	              CTEMaterialize materialized_cte, bool is_recurring = false);

	vector<std::string> bound_columns;
	idx_t table_index;
	//! The index of the CTE that is read.
	idx_t cte_index;
	vector<LogicalType> chunk_types;
	//! Columns a correlated recursive CTE rewrite appended; not stored.
	idx_t correlated_column_count = 0;
	CTEMaterialize materialized_cte;
	bool is_recurring;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! "CTE Index", then the estimated cardinality.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	//! 200 "table_index", 201 "cte_index", 202 "chunk_types", 203 "bound_columns",
	//! 204 "materialized_cte", 205 "is_recurring".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
