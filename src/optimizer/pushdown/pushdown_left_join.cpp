#include "vellum/execution/expression_executor.hpp"
#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/join_side.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include <map>

namespace vellum {

//! The expression with every column of the given tables replaced by a NULL of its type.
static unique_ptr<Expression> ReplaceColRefWithNull(unique_ptr<Expression> expr,
                                                    const std::unordered_set<idx_t> &table_indexes) {
	ExpressionIterator::EnumerateExpression(expr, [&](unique_ptr<Expression> &child) {
		if (child->GetExpressionClass() != ExpressionClass::BOUND_COLUMN_REF) {
			return;
		}
		auto &colref = child->Cast<BoundColumnRefExpression>();
		if (table_indexes.find(colref.binding.table_index) != table_indexes.end()) {
			child = make_uniq<BoundConstantExpression>(Value(colref.return_type));
		}
	});
	return expr;
}

bool FilterPushdown::RejectsNullRightSide(Expression &predicate, const std::unordered_set<idx_t> &right_bindings) {
	auto copy = ReplaceColRefWithNull(predicate.Copy(), right_bindings);
	LogicalFilter filter(std::move(copy));
	optimizer.rewriter.VisitOperator(filter);
	auto &context = optimizer.GetContext();
	for (auto &expr : filter.expressions) {
		if (!expr->IsFoldable()) {
			return false;
		}
		auto value = ExpressionExecutor::EvaluateScalar(context, *expr).DefaultCastAs(LogicalType::BOOLEAN);
		if (value.IsNull() || !BooleanValue::Get(value)) {
			return true;
		}
	}
	return false;
}

//! The right side of a left join that can never match: one row of NULLs under the right side's
//! column bindings, one projection per table index.
static unique_ptr<LogicalOperator> NullRowFor(Optimizer &optimizer, LogicalOperator &right) {
	auto bindings = right.GetColumnBindings();
	right.ResolveOperatorTypes();
	std::map<idx_t, vector<unique_ptr<Expression>>> groups;
	for (idx_t i = 0; i < bindings.size(); i++) {
		groups[bindings[i].table_index].push_back(make_uniq<BoundConstantExpression>(Value(right.types[i])));
	}
	unique_ptr<LogicalOperator> chain;
	for (auto &group : groups) {
		auto projection = make_uniq<LogicalProjection>(group.first, std::move(group.second));
		projection->AddChild(make_uniq<LogicalDummyScan>(optimizer.binder.GenerateTableIndex()));
		chain = chain ? LogicalCrossProduct::Create(std::move(chain), std::move(projection)) : std::move(projection);
	}
	if (!chain) {
		chain = make_uniq<LogicalDummyScan>(optimizer.binder.GenerateTableIndex());
	}
	return chain;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownLeftJoin(unique_ptr<LogicalOperator> op,
                                                             std::unordered_set<idx_t> &left_bindings,
                                                             std::unordered_set<idx_t> &right_bindings) {
	if (op->type == LogicalOperatorType::LOGICAL_DELIM_JOIN) {
		return FinishPushdown(std::move(op));
	}
	auto &join = op->Cast<LogicalJoin>();
	FilterPushdown left_pushdown(optimizer, mark_to_semi_allowed);
	FilterPushdown right_pushdown(optimizer, mark_to_semi_allowed);
	FilterCombiner implied(optimizer);
	bool is_comparison = op->type == LogicalOperatorType::LOGICAL_COMPARISON_JOIN ||
	                     op->type == LogicalOperatorType::LOGICAL_ASOF_JOIN;
	if (is_comparison) {
		auto &comparison_join = op->Cast<LogicalComparisonJoin>();
		for (auto &condition : comparison_join.conditions) {
			implied.AddFilter(make_uniq<BoundComparisonExpression>(condition.comparison, condition.left->Copy(),
			                                                       condition.right->Copy()));
		}
	}
	vector<unique_ptr<Filter>> filters_above;
	idx_t i = 0;
	while (i < filters.size()) {
		auto side = JoinSide::GetJoinSide(filters[i]->bindings, left_bindings, right_bindings);
		if (side == JoinSide::LEFT) {
			if (is_comparison) {
				implied.AddFilter(filters[i]->filter->Copy());
			}
			left_pushdown.filters.push_back(std::move(filters[i]));
			filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
			continue;
		}
		if (op->type == LogicalOperatorType::LOGICAL_ASOF_JOIN) {
			i++;
			continue;
		}
		if (RejectsNullRightSide(*filters[i]->filter, right_bindings)) {
			// the filter drops every unmatched left row: the join is an inner join
			join.join_type = JoinType::INNER;
			for (auto &filter : left_pushdown.filters) {
				filters.push_back(std::move(filter));
			}
			for (auto &filter : filters_above) {
				filters.push_back(std::move(filter));
			}
			return PushdownInnerJoin(std::move(op), left_bindings, right_bindings);
		}
		filters_above.push_back(std::move(filters[i]));
		filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
	}
	// what the conditions and the left filters imply for the right side only narrows the right
	// input; the rest is already enforced elsewhere
	implied.GenerateFilters([&](unique_ptr<Expression> filter) {
		if (JoinSide::GetJoinSide(*filter, left_bindings, right_bindings) == JoinSide::RIGHT) {
			right_pushdown.AddFilter(std::move(filter));
		}
	});
	right_pushdown.GenerateFilters();
	op->children[0] = left_pushdown.Rewrite(std::move(op->children[0]));
	bool right_replaced = false;
	if (op->type == LogicalOperatorType::LOGICAL_ANY_JOIN) {
		auto &any_join = op->Cast<LogicalAnyJoin>();
		if (AddFilter(any_join.condition->Copy()) == FilterOutcome::NEVER_TRUE && join.join_type == JoinType::LEFT) {
			auto nulls = NullRowFor(optimizer, *op->children[1]);
			op = LogicalCrossProduct::Create(std::move(op->children[0]), std::move(nulls));
			right_replaced = true;
		}
		// the condition was only tested; it stays on the join
		combiner.GenerateFilters([](unique_ptr<Expression>) {});
		filters.clear();
	}
	if (!right_replaced) {
		op->children[1] = right_pushdown.Rewrite(std::move(op->children[1]));
	}
	for (auto &filter : filters_above) {
		filters.push_back(std::move(filter));
	}
	return PushFinalFilters(std::move(op));
}

} // namespace vellum
