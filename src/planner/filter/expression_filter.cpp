#include "vellum/planner/filter/expression_filter.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"

namespace vellum {

ExpressionFilter::ExpressionFilter(unique_ptr<Expression> expr_p)
    : TableFilter(TableFilterType::EXPRESSION_FILTER), expr(std::move(expr_p)) {}

ExpressionFilter::~ExpressionFilter() = default;

bool ExpressionFilter::EvaluateWithConstant(ExpressionExecutor &executor, const Value &value) const {
	DataChunk input;
	input.columns.emplace_back(value);
	input.SetRowCount(1);
	SelectionVector selection(1);
	return executor.SelectExpression(input, selection) > 0;
}

bool ExpressionFilter::EvaluateWithConstant(ClientContext &context, const Value &value) const {
	ExpressionExecutor executor(context, *expr);
	return EvaluateWithConstant(executor, value);
}

void ExpressionFilter::ReplaceExpressionRecursive(unique_ptr<Expression> &expr, const Expression &column,
                                                  ExpressionType type) {
	if (expr->type == type) {
		expr = column.Copy();
		return;
	}
	ExpressionIterator::EnumerateChildren(
	    *expr, [&](unique_ptr<Expression> &child) { ReplaceExpressionRecursive(child, column, type); });
}

FilterPropagateResult ExpressionFilter::CheckStatistics(BaseStatistics &stats) const {
	return FilterPropagateResult::NO_PRUNING_POSSIBLE;
}

std::string ExpressionFilter::ToString(const std::string &column_name) const {
	BoundReferenceExpression column(column_name, LogicalType::INVALID, 0);
	return ToExpression(column)->ToString();
}

unique_ptr<TableFilter> ExpressionFilter::Copy() const {
	return make_uniq<ExpressionFilter>(expr->Copy());
}

bool ExpressionFilter::Equals(const TableFilter &other_p) const {
	if (!TableFilter::Equals(other_p)) {
		return false;
	}
	return expr->Equals(*other_p.Cast<ExpressionFilter>().expr);
}

unique_ptr<Expression> ExpressionFilter::ToExpression(const Expression &column) const {
	auto result = expr->Copy();
	ReplaceExpressionRecursive(result, column, ExpressionType::BOUND_REF);
	return result;
}

void ExpressionFilter::Serialize(Serializer &serializer) const {
	TableFilter::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "expr", expr);
}

unique_ptr<TableFilter> ExpressionFilter::Deserialize(Deserializer &deserializer) {
	auto expr = deserializer.ReadPropertyWithDefault<unique_ptr<Expression>>(200, "expr");
	return make_uniq<ExpressionFilter>(std::move(expr));
}

} // namespace vellum
