#pragma once

#include "vellum/common/enums/cte_materialize.hpp"
#include "vellum/planner/correlated_columns.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <string>

namespace vellum {

//! The common part of the two operators of a common table expression: its name, the table
//! index under which its rows are referenced, its column count and the outer columns it
//! depends on.
class LogicalCTE : public LogicalOperator {
public:
	//! Stands for two operator kinds; Cast does not check the kind.
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	explicit LogicalCTE(LogicalOperatorType type);
	LogicalCTE(std::string ctename, idx_t table_index, idx_t column_count, unique_ptr<LogicalOperator> cte,
	           unique_ptr<LogicalOperator> child, LogicalOperatorType type);

	std::string ctename;
	idx_t table_index;
	idx_t column_count;
	CorrelatedColumns correlated_columns;

public:
	//! "CTE Name", "Table Index" and the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
	vector<idx_t> GetTableIndex() const override;
};

//! A recursive CTE: the anchor part (child 0) and the recursive part (child 1), iterated until
//! no new rows appear.
class LogicalRecursiveCTE : public LogicalCTE {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_RECURSIVE_CTE;

	LogicalRecursiveCTE();
	LogicalRecursiveCTE(std::string ctename, idx_t table_index, idx_t column_count, bool union_all,
	                    unique_ptr<LogicalOperator> top, unique_ptr<LogicalOperator> bottom);

	bool union_all;
	//! The recursive part reads the recurring table.
	bool ref_recurring;
	//! The key expressions of a recursive CTE with USING KEY.
	vector<unique_ptr<Expression>> key_targets;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	//! 200 "union_all", 201 "ctename", 202 "table_index", 203 "column_count", 204 "key_targets",
	//! 205 "ref_recurring".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

//! A materialized CTE: its defining plan (child 0) and the plan that reads it (child 1), whose
//! columns it outputs.
class LogicalMaterializedCTE : public LogicalCTE {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_MATERIALIZED_CTE;

	LogicalMaterializedCTE();
	LogicalMaterializedCTE(std::string ctename, idx_t table_index, idx_t column_count, unique_ptr<LogicalOperator> cte,
	                       unique_ptr<LogicalOperator> child, CTEMaterialize materialize);

	CTEMaterialize materialize;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	//! 200 "table_index", 201 "column_count", 202 "ctename", 203 "materialize".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
