#include "vellum/planner/operator/logical_expression_get.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalExpressionGet::LogicalExpressionGet(idx_t table_index_p, vector<LogicalType> types,
                                           vector<vector<unique_ptr<Expression>>> expressions_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_EXPRESSION_GET), table_index(table_index_p),
      expr_types(std::move(types)), expressions(std::move(expressions_p)) {}

vector<ColumnBinding> LogicalExpressionGet::GetColumnBindings() {
	return GenerateColumnBindings(table_index, expr_types.size());
}

vector<idx_t> LogicalExpressionGet::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

idx_t LogicalExpressionGet::EstimateCardinality(ClientContext &context) {
	return expressions.size();
}

void LogicalExpressionGet::ResolveTypes() {
	types = expr_types;
}

void LogicalExpressionGet::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "table_index", table_index);
	serializer.WritePropertyWithDefault(201, "expr_types", expr_types);
	serializer.WritePropertyWithDefault(202, "expressions", expressions);
}

unique_ptr<LogicalOperator> LogicalExpressionGet::Deserialize(Deserializer &deserializer) {
	auto table_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "table_index");
	auto expr_types = deserializer.ReadPropertyWithDefault<vector<LogicalType>>(201, "expr_types");
	auto expressions =
	    deserializer.ReadPropertyWithDefault<vector<vector<unique_ptr<Expression>>>>(202, "expressions");
	return make_uniq<LogicalExpressionGet>(table_index, std::move(expr_types), std::move(expressions));
}

} // namespace vellum
