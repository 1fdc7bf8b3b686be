#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"

namespace vellum {

//! Points the filter's columns, which address the set operation's output, at one input.
static void ReplaceSetOpBindings(const vector<ColumnBinding> &bindings, FilterPushdown::Filter &filter,
                                 unique_ptr<Expression> &expr) {
	ExpressionIterator::VisitExpressionClassMutable(
	    expr, ExpressionClass::BOUND_COLUMN_REF, [&](unique_ptr<Expression> &child) {
		    auto &colref = child->Cast<BoundColumnRefExpression>();
		    auto index = colref.binding.column_index;
		    if (index >= bindings.size()) {
			    throw InternalException("Attempted to access index %ld within vector of size %ld", index,
			                            bindings.size());
		    }
		    colref.binding = bindings[index];
		    filter.bindings.insert(colref.binding.table_index);
	    });
}

//! An input that is a projection can stand in for the set operation when it takes over the set
//! operation's table index.
static unique_ptr<LogicalOperator> KeepInput(unique_ptr<LogicalOperator> op, idx_t child_index) {
	auto &child = op->children[child_index];
	if (child->type != LogicalOperatorType::LOGICAL_PROJECTION) {
		return op;
	}
	auto &setop = op->Cast<LogicalSetOperation>();
	child->Cast<LogicalProjection>().table_index = setop.table_index;
	return std::move(child);
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownSetOperation(unique_ptr<LogicalOperator> op) {
	auto &setop = op->Cast<LogicalSetOperation>();
	auto left_bindings = op->children[0]->GetColumnBindings();
	auto right_bindings = op->children[1]->GetColumnBindings();
	if (left_bindings.size() != right_bindings.size()) {
		throw InternalException("Filter pushdown - set operation LHS and RHS have incompatible counts");
	}
	FilterPushdown left_pushdown(optimizer, mark_to_semi_allowed);
	FilterPushdown right_pushdown(optimizer, mark_to_semi_allowed);
	for (auto &filter : filters) {
		auto right_filter = make_uniq<Filter>(filter->filter->Copy());
		ReplaceSetOpBindings(left_bindings, *filter, filter->filter);
		ReplaceSetOpBindings(right_bindings, *right_filter, right_filter->filter);
		filter->ExtractBindings();
		right_filter->ExtractBindings();
		left_pushdown.filters.push_back(std::move(filter));
		right_pushdown.filters.push_back(std::move(right_filter));
	}
	filters.clear();
	op->children[0] = left_pushdown.Rewrite(std::move(op->children[0]));
	op->children[1] = right_pushdown.Rewrite(std::move(op->children[1]));

	bool left_empty = op->children[0]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT;
	bool right_empty = op->children[1]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT;
	if (left_empty && right_empty) {
		return make_uniq<LogicalEmptyResult>(std::move(op));
	}
	if ((!left_empty && !right_empty) || !setop.setop_all) {
		// without ALL the set operation also removes duplicates: it has to stay
		return op;
	}
	switch (op->type) {
	case LogicalOperatorType::LOGICAL_UNION:
		return KeepInput(std::move(op), left_empty ? 1 : 0);
	case LogicalOperatorType::LOGICAL_EXCEPT:
		if (left_empty) {
			return make_uniq<LogicalEmptyResult>(std::move(op));
		}
		return KeepInput(std::move(op), 0);
	case LogicalOperatorType::LOGICAL_INTERSECT:
		return make_uniq<LogicalEmptyResult>(std::move(op));
	default:
		throw InternalException("Unsupported set operation");
	}
}

} // namespace vellum
