#include "vellum/planner/expression_binder/lateral_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_subquery_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_node_visitor.hpp"
#include "vellum/planner/tableref/bound_joinref.hpp"
#include "vellum/common/enums/tableref_type.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/logical_operator_visitor.hpp"

namespace vellum {

namespace {

bool IsReducedColumn(const CorrelatedColumns &columns, const ColumnBinding &binding) {
	return columns.Contains(binding);
}

void ReduceColumnDepth(BoundColumnRefExpression &expr, const CorrelatedColumns &columns) {
	if (expr.depth > 0 && IsReducedColumn(columns, expr.binding)) {
		expr.depth--;
	}
}

void ReduceSubqueryDepth(BoundSubqueryExpression &expr, const CorrelatedColumns &columns);

//! Lowers the depths inside a bound (not yet planned) query: its expressions, its joins'
//! correlated columns and the subqueries nested anywhere in it.
class ExpressionDepthReducerRecursive : public BoundNodeVisitor {
public:
	explicit ExpressionDepthReducerRecursive(const CorrelatedColumns &columns) : correlated_columns(columns) {}

	void VisitExpression(unique_ptr<Expression> &expression) override {
		if (expression && expression->type == ExpressionType::BOUND_COLUMN_REF) {
			ReduceColumnDepth(expression->Cast<BoundColumnRefExpression>(), correlated_columns);
		} else if (expression && expression->type == ExpressionType::SUBQUERY) {
			ReduceSubqueryDepth(expression->Cast<BoundSubqueryExpression>(), correlated_columns);
		}
		BoundNodeVisitor::VisitExpression(expression);
	}

	void VisitBoundTableRef(BoundTableRef &ref) override {
		if (ref.type == TableReferenceType::JOIN) {
			for (auto &column : ref.Cast<BoundJoinRef>().correlated_columns) {
				if (IsReducedColumn(correlated_columns, column.binding)) {
					column.depth--;
				}
			}
		}
		BoundNodeVisitor::VisitBoundTableRef(ref);
	}

private:
	const CorrelatedColumns &correlated_columns;
};

void ReduceSubqueryDepth(BoundSubqueryExpression &expr, const CorrelatedColumns &columns) {
	if (!expr.binder || !expr.subquery) {
		throw InternalException("Attempted to dereference a null subquery binder or node");
	}
	for (auto &column : expr.binder->correlated_columns) {
		if (IsReducedColumn(columns, column.binding)) {
			column.depth--;
		}
	}
	ExpressionDepthReducerRecursive reducer(columns);
	reducer.VisitBoundQueryNode(*expr.subquery);
}

//! Lowers the depth of references to the given correlated columns throughout a plan.
class ExpressionDepthReducer : public LogicalOperatorVisitor {
public:
	explicit ExpressionDepthReducer(const CorrelatedColumns &correlated) : correlated_columns(correlated) {}

protected:
	unique_ptr<Expression> VisitReplace(BoundColumnRefExpression &expr, unique_ptr<Expression> *expr_ptr) override {
		ReduceColumnDepth(expr, correlated_columns);
		return nullptr;
	}

	unique_ptr<Expression> VisitReplace(BoundSubqueryExpression &expr, unique_ptr<Expression> *expr_ptr) override {
		ReduceSubqueryDepth(expr, correlated_columns);
		return nullptr;
	}

private:
	const CorrelatedColumns &correlated_columns;
};

} // namespace

LateralBinder::LateralBinder(Binder &binder, ClientContext &context) : ExpressionBinder(binder, context) {}

void LateralBinder::ExtractCorrelatedColumns(Expression &expr) {
	if (expr.type == ExpressionType::BOUND_COLUMN_REF) {
		auto &colref = expr.Cast<BoundColumnRefExpression>();
		if (colref.depth > 0 && !correlated_columns.Contains(colref.binding)) {
			correlated_columns.AddColumn(
			    CorrelatedColumnInfo(colref.binding, colref.return_type, colref.GetName(), colref.depth));
		}
	}
	ExpressionIterator::EnumerateChildren(expr, [&](Expression &child) { ExtractCorrelatedColumns(child); });
}

BindResult LateralBinder::BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	if (depth == 0) {
		throw InternalException("Lateral binder can only bind correlated columns");
	}
	auto result = ExpressionBinder::BindExpression(expr_ptr, depth, false);
	if (result.HasError()) {
		return result;
	}
	ExtractCorrelatedColumns(*result.expression);
	return result;
}

BindResult LateralBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto &expr = *expr_ptr;
	switch (expr.expression_class) {
	case ExpressionClass::DEFAULT:
		return BindUnsupportedExpression(expr, depth, "LATERAL join cannot contain DEFAULT clause!");
	case ExpressionClass::WINDOW:
		return BindUnsupportedExpression(expr, depth, "LATERAL join cannot contain window functions!");
	case ExpressionClass::COLUMN_REF:
		return BindColumnRef(expr_ptr, depth, root_expression);
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, false);
	}
}

std::string LateralBinder::UnsupportedAggregateMessage() {
	return "LATERAL join cannot contain aggregates!";
}

void LateralBinder::ReduceExpressionDepth(LogicalOperator &op, const CorrelatedColumns &info) {
	ExpressionDepthReducer reducer(info);
	reducer.VisitOperator(op);
}

} // namespace vellum
