#include "vellum/planner/operator/logical_join.hpp"

#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"

namespace vellum {

LogicalJoin::LogicalJoin(JoinType join_type_p, LogicalOperatorType logical_type)
    : LogicalOperator(logical_type), join_type(join_type_p), mark_index(0) {}

LogicalJoin::~LogicalJoin() = default;

vector<ColumnBinding> LogicalJoin::GetColumnBindings() {
	auto left_bindings = MapBindings(children[0]->GetColumnBindings(), left_projection_map);
	if (join_type == JoinType::SEMI || join_type == JoinType::ANTI) {
		return left_bindings;
	}
	if (join_type == JoinType::MARK) {
		left_bindings.emplace_back(mark_index, 0);
		return left_bindings;
	}
	auto right_bindings = MapBindings(children[1]->GetColumnBindings(), right_projection_map);
	if (join_type == JoinType::RIGHT_SEMI || join_type == JoinType::RIGHT_ANTI) {
		return right_bindings;
	}
	left_bindings.insert(left_bindings.end(), right_bindings.begin(), right_bindings.end());
	return left_bindings;
}

void LogicalJoin::ResolveTypes() {
	types = MapTypes(children[0]->types, left_projection_map);
	if (join_type == JoinType::SEMI || join_type == JoinType::ANTI) {
		return;
	}
	if (join_type == JoinType::MARK) {
		types.push_back(LogicalType::BOOLEAN);
		return;
	}
	auto right_types = MapTypes(children[1]->types, right_projection_map);
	if (join_type == JoinType::RIGHT_SEMI || join_type == JoinType::RIGHT_ANTI) {
		types = std::move(right_types);
		return;
	}
	types.insert(types.end(), right_types.begin(), right_types.end());
}

void LogicalJoin::GetTableReferences(LogicalOperator &op, std::unordered_set<idx_t> &bindings) {
	for (auto &binding : op.GetColumnBindings()) {
		bindings.insert(binding.table_index);
	}
}

void LogicalJoin::GetExpressionBindings(Expression &expression, std::unordered_set<idx_t> &bindings) {
	ExpressionIterator::VisitExpressionClass(expression, ExpressionClass::BOUND_COLUMN_REF,
	                                         [&](const Expression &child) {
		                                         auto &colref = child.Cast<BoundColumnRefExpression>();
		                                         bindings.insert(colref.binding.table_index);
	                                         });
}

} // namespace vellum
