#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! The rows of a VALUES list, each a list of expressions evaluated over the operator's one child
//! (a dummy scan, possibly under the plans of subqueries inside the rows).
class LogicalExpressionGet : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_EXPRESSION_GET;

	LogicalExpressionGet(idx_t table_index, vector<LogicalType> types,
	                     vector<vector<unique_ptr<Expression>>> expressions);

	idx_t table_index;
	vector<LogicalType> expr_types;
	vector<vector<unique_ptr<Expression>>> expressions;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! The number of rows.
	idx_t EstimateCardinality(ClientContext &context) override;
	//! 200 "table_index", 201 "expr_types", 202 "expressions".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	void ResolveTypes() override;
};

} // namespace vellum
