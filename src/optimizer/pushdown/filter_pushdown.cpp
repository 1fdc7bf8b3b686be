#include "vellum/optimizer/filter_pushdown.hpp"

#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_join.hpp"

namespace vellum {

FilterPushdown::FilterPushdown(Optimizer &optimizer, bool mark_to_semi_allowed)
    : optimizer(optimizer), combiner(optimizer.GetContext()), mark_to_semi_allowed(mark_to_semi_allowed) {
}

FilterPushdown::Filter::Filter(unique_ptr<Expression> filter) : filter(std::move(filter)) {
}

void FilterPushdown::Filter::ExtractBindings() {
	bindings.clear();
	LogicalJoin::GetExpressionBindings(*filter, bindings);
}

unique_ptr<LogicalOperator> FilterPushdown::Rewrite(unique_ptr<LogicalOperator> op) {
	switch (op->type) {
	case LogicalOperatorType::LOGICAL_PROJECTION:
		return PushdownProjection(std::move(op));
	case LogicalOperatorType::LOGICAL_FILTER:
		return PushdownFilter(std::move(op));
	case LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY:
		return PushdownAggregate(std::move(op));
	case LogicalOperatorType::LOGICAL_WINDOW:
		return PushdownWindow(std::move(op));
	case LogicalOperatorType::LOGICAL_UNNEST:
		return PushdownUnnest(std::move(op));
	case LogicalOperatorType::LOGICAL_LIMIT:
		return PushdownLimit(std::move(op));
	case LogicalOperatorType::LOGICAL_ORDER_BY:
		// sorting neither adds nor drops rows: every filter passes
		op->children[0] = Rewrite(std::move(op->children[0]));
		return op;
	case LogicalOperatorType::LOGICAL_DISTINCT:
		return PushdownDistinct(std::move(op));
	case LogicalOperatorType::LOGICAL_GET:
		return PushdownGet(std::move(op));
	case LogicalOperatorType::LOGICAL_DELIM_JOIN:
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
	case LogicalOperatorType::LOGICAL_ANY_JOIN:
	case LogicalOperatorType::LOGICAL_ASOF_JOIN:
		return PushdownJoin(std::move(op));
	case LogicalOperatorType::LOGICAL_CROSS_PRODUCT:
		return PushdownCrossProduct(std::move(op));
	case LogicalOperatorType::LOGICAL_UNION:
	case LogicalOperatorType::LOGICAL_EXCEPT:
	case LogicalOperatorType::LOGICAL_INTERSECT:
		return PushdownSetOperation(std::move(op));
	case LogicalOperatorType::LOGICAL_MATERIALIZED_CTE: {
		// the definition is read by every reference: filters of one reader never reach it
		FilterPushdown definition_pushdown(optimizer, mark_to_semi_allowed);
		op->children[0] = definition_pushdown.Rewrite(std::move(op->children[0]));
		op->children[1] = Rewrite(std::move(op->children[1]));
		return op;
	}
	default:
		return FinishPushdown(std::move(op));
	}
}

static bool IsJoinOperator(LogicalOperatorType type) {
	return type == LogicalOperatorType::LOGICAL_DELIM_JOIN || type == LogicalOperatorType::LOGICAL_COMPARISON_JOIN ||
	       type == LogicalOperatorType::LOGICAL_ANY_JOIN || type == LogicalOperatorType::LOGICAL_ASOF_JOIN;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownJoin(unique_ptr<LogicalOperator> op) {
	auto &join = op->Cast<LogicalJoin>();
	bool has_projection_map = join.HasProjectionMap();
	auto left_projection_map = join.left_projection_map;
	auto right_projection_map = join.right_projection_map;

	std::unordered_set<idx_t> left_bindings;
	std::unordered_set<idx_t> right_bindings;
	LogicalJoin::GetTableReferences(*op->children[0], left_bindings);
	LogicalJoin::GetTableReferences(*op->children[1], right_bindings);

	unique_ptr<LogicalOperator> result;
	switch (join.join_type) {
	case JoinType::LEFT:
		result = PushdownLeftJoin(std::move(op), left_bindings, right_bindings);
		break;
	case JoinType::INNER:
		if (op->type == LogicalOperatorType::LOGICAL_ASOF_JOIN) {
			// an as-of join keeps at most one right row per left row: filters on the right side
			// would change which row that is
			result = PushdownLeftJoin(std::move(op), left_bindings, right_bindings);
		} else {
			result = PushdownInnerJoin(std::move(op), left_bindings, right_bindings);
		}
		break;
	case JoinType::FULL:
		result = PushdownOuterJoin(std::move(op), left_bindings, right_bindings);
		break;
	case JoinType::SEMI:
	case JoinType::ANTI:
		result = PushdownSemiAntiJoin(std::move(op));
		break;
	case JoinType::MARK:
		result = PushdownMarkJoin(std::move(op), left_bindings, right_bindings);
		break;
	case JoinType::SINGLE:
		result = PushdownSingleJoin(std::move(op), left_bindings, right_bindings);
		break;
	default:
		return FinishPushdown(std::move(op));
	}
	if (has_projection_map && IsJoinOperator(result->type)) {
		auto &result_join = result->Cast<LogicalJoin>();
		result_join.left_projection_map = std::move(left_projection_map);
		result_join.right_projection_map = std::move(right_projection_map);
	}
	return result;
}

FilterOutcome FilterPushdown::AddFilter(unique_ptr<Expression> expr) {
	if (PushFilters() == FilterOutcome::NEVER_TRUE) {
		return FilterOutcome::NEVER_TRUE;
	}
	vector<unique_ptr<Expression>> conjuncts;
	conjuncts.push_back(std::move(expr));
	LogicalFilter::SplitPredicates(conjuncts);
	for (auto &conjunct : conjuncts) {
		if (combiner.AddFilter(std::move(conjunct)) == FilterOutcome::NEVER_TRUE) {
			return FilterOutcome::NEVER_TRUE;
		}
	}
	return FilterOutcome::ABSORBED;
}

FilterOutcome FilterPushdown::PushFilters() {
	for (auto &filter : filters) {
		if (combiner.AddFilter(std::move(filter->filter)) == FilterOutcome::NEVER_TRUE) {
			return FilterOutcome::NEVER_TRUE;
		}
	}
	filters.clear();
	return FilterOutcome::ABSORBED;
}

void FilterPushdown::GenerateFilters() {
	if (!filters.empty()) {
		return;
	}
	combiner.GenerateFilters([&](unique_ptr<Expression> filter) {
		auto entry = make_uniq<Filter>(std::move(filter));
		entry->ExtractBindings();
		filters.push_back(std::move(entry));
	});
}

unique_ptr<LogicalOperator> FilterPushdown::FinishPushdown(unique_ptr<LogicalOperator> op) {
	for (auto &child : op->children) {
		FilterPushdown child_pushdown(optimizer, mark_to_semi_allowed);
		child = child_pushdown.Rewrite(std::move(child));
	}
	return PushFinalFilters(std::move(op));
}

unique_ptr<LogicalOperator> FilterPushdown::PushFinalFilters(unique_ptr<LogicalOperator> op) {
	vector<unique_ptr<Expression>> expressions;
	for (auto &filter : filters) {
		expressions.push_back(std::move(filter->filter));
	}
	filters.clear();
	return AddLogicalFilter(std::move(op), std::move(expressions));
}

unique_ptr<LogicalOperator> FilterPushdown::AddLogicalFilter(unique_ptr<LogicalOperator> op,
                                                             vector<unique_ptr<Expression>> expressions) {
	if (expressions.empty()) {
		return op;
	}
	auto filter = make_uniq<LogicalFilter>();
	if (op->has_estimated_cardinality) {
		filter->SetEstimatedCardinality(op->estimated_cardinality);
	}
	filter->expressions = std::move(expressions);
	filter->children.push_back(std::move(op));
	return std::move(filter);
}

void FilterPushdown::ExtractFilterBindings(const Expression &expr, vector<ColumnBinding> &bindings) {
	ExpressionIterator::VisitExpressionClass(expr, ExpressionClass::BOUND_COLUMN_REF, [&](const Expression &child) {
		bindings.push_back(child.Cast<BoundColumnRefExpression>().binding);
	});
}

} // namespace vellum
