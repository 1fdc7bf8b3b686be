#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

namespace vellum {

static Expression &ProjectedExpression(LogicalProjection &proj, idx_t column_index) {
	if (column_index >= proj.expressions.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", column_index,
		                        proj.expressions.size());
	}
	return *proj.expressions[column_index];
}

//! Whether the filter reads a projected column computed by a volatile expression: evaluating
//! the expression once more below the projection would give other values.
static bool IsVolatile(LogicalProjection &proj, const Expression &filter) {
	bool result = false;
	ExpressionIterator::VisitExpressionClass(filter, ExpressionClass::BOUND_COLUMN_REF, [&](const Expression &child) {
		auto &colref = child.Cast<BoundColumnRefExpression>();
		if (ProjectedExpression(proj, colref.binding.column_index).IsVolatile()) {
			result = true;
		}
	});
	return result;
}

static unique_ptr<Expression> ReplaceProjectionBindings(LogicalProjection &proj, unique_ptr<Expression> filter) {
	ExpressionIterator::VisitExpressionClassMutable(
	    filter, ExpressionClass::BOUND_COLUMN_REF, [&](unique_ptr<Expression> &child) {
		    auto &colref = child->Cast<BoundColumnRefExpression>();
		    auto alias = colref.alias;
		    auto copy = ProjectedExpression(proj, colref.binding.column_index).Copy();
		    if (!alias.empty()) {
			    copy->alias = alias;
		    }
		    child = std::move(copy);
	    });
	return filter;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownProjection(unique_ptr<LogicalOperator> op) {
	auto &proj = op->Cast<LogicalProjection>();
	FilterPushdown child_pushdown(optimizer, mark_to_semi_allowed);
	vector<unique_ptr<Expression>> remaining;
	for (auto &filter : filters) {
		auto &expr = filter->filter;
		if (IsVolatile(proj, *expr) || expr->CanThrow()) {
			// a filter that can throw may only see the rows that reach it here
			remaining.push_back(std::move(expr));
			continue;
		}
		auto rebound = ReplaceProjectionBindings(proj, std::move(expr));
		if (child_pushdown.AddFilter(std::move(rebound)) == FilterOutcome::NEVER_TRUE) {
			return make_uniq<LogicalEmptyResult>(std::move(op));
		}
	}
	filters.clear();
	child_pushdown.GenerateFilters();
	op->children[0] = child_pushdown.Rewrite(std::move(op->children[0]));
	if (op->children[0]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT) {
		return make_uniq<LogicalEmptyResult>(std::move(op));
	}
	return AddLogicalFilter(std::move(op), std::move(remaining));
}

} // namespace vellum
