#include "vellum/execution/column_binding_resolver.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_extension_operator.hpp"
#include "vellum/planner/operator/logical_insert.hpp"

namespace vellum {

ColumnBindingResolver::ColumnBindingResolver(bool check_only) : check_only(check_only) {}

void ColumnBindingResolver::TakeOutput(LogicalOperator &op) {
	current_bindings = op.GetColumnBindings();
	current_types = op.types;
}

void ColumnBindingResolver::VisitComparisonJoin(LogicalOperator &op) {
	auto &join = op.Cast<LogicalComparisonJoin>();
	// the left expressions see only the left input, the right expressions only the right one
	VisitOperator(*join.children[0]);
	for (auto &condition : join.conditions) {
		VisitExpression(&condition.left);
	}
	for (auto &column : join.duplicate_eliminated_columns) {
		VisitExpression(&column);
	}
	VisitOperator(*join.children[1]);
	for (auto &condition : join.conditions) {
		VisitExpression(&condition.right);
	}
	TakeOutput(op);
	// the predicate sees the join's own output
	if (join.predicate) {
		VisitExpression(&join.predicate);
	}
}

void ColumnBindingResolver::VisitDelimJoin(LogicalOperator &op) {
	auto &join = op.Cast<LogicalComparisonJoin>();
	auto first_side = join.delim_flipped ? 1 : 0;
	VisitOperator(*join.children[first_side]);
	for (auto &condition : join.conditions) {
		VisitExpression(join.delim_flipped ? &condition.right : &condition.left);
	}
	for (auto &column : join.duplicate_eliminated_columns) {
		VisitExpression(&column);
	}
	VisitOperator(*join.children[1 - first_side]);
	for (auto &condition : join.conditions) {
		VisitExpression(join.delim_flipped ? &condition.left : &condition.right);
	}
	TakeOutput(op);
}

void ColumnBindingResolver::VisitAnyJoin(LogicalOperator &op) {
	auto &join = op.Cast<LogicalAnyJoin>();
	VisitOperatorChildren(op);
	TakeOutput(op);
	if (join.join_type == JoinType::SEMI || join.join_type == JoinType::ANTI) {
		// the condition of a semi or anti join also reads the right columns, after the left ones
		auto right_bindings = join.children[1]->GetColumnBindings();
		current_bindings.insert(current_bindings.end(), right_bindings.begin(), right_bindings.end());
		auto &right_types = join.children[1]->types;
		current_types.insert(current_types.end(), right_types.begin(), right_types.end());
	}
	if (join.join_type == JoinType::RIGHT_SEMI || join.join_type == JoinType::RIGHT_ANTI) {
		throw InternalException("RIGHT SEMI/ANTI any join not supported yet");
	}
	VisitOperatorExpressions(op);
}

void ColumnBindingResolver::VisitOperator(LogicalOperator &op) {
	switch (op.type) {
	case LogicalOperatorType::LOGICAL_GET:
		// a GET's child is the input of a table in-out function, resolved when it is planned
		TakeOutput(op);
		VisitOperatorExpressions(op);
		return;
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
	case LogicalOperatorType::LOGICAL_ASOF_JOIN:
		VisitComparisonJoin(op);
		return;
	case LogicalOperatorType::LOGICAL_DELIM_JOIN:
		VisitDelimJoin(op);
		return;
	case LogicalOperatorType::LOGICAL_ANY_JOIN:
		VisitAnyJoin(op);
		return;
	case LogicalOperatorType::LOGICAL_RECURSIVE_CTE:
		// the key columns are read from the CTE's own output
		VisitOperatorChildren(op);
		TakeOutput(op);
		VisitOperatorExpressions(op);
		return;
	case LogicalOperatorType::LOGICAL_INSERT:
		if (op.Cast<LogicalInsert>().on_conflict_info.action_type == OnConflictAction::THROW) {
			// a plain insert reads its child's columns like any other operator
			VisitOperatorChildren(op);
			VisitOperatorExpressions(op);
			TakeOutput(op);
			return;
		}
		throw NotImplementedException("Resolving the columns of %s operators is not implemented yet",
		                              LogicalOperatorToString(op.type));
	case LogicalOperatorType::LOGICAL_CREATE_INDEX:
		throw NotImplementedException("Resolving the columns of %s operators is not implemented yet",
		                              LogicalOperatorToString(op.type));
	case LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR:
		// an extension's operator may not say its types
		current_types.clear();
		op.Cast<LogicalExtensionOperator>().ResolveColumnBindings(*this, current_bindings);
		current_types.clear();
		return;
	default:
		// with several children (cross products, set operations, CTEs) the expressions see the
		// bindings the last child left
		VisitOperatorChildren(op);
		VisitOperatorExpressions(op);
		TakeOutput(op);
		return;
	}
}

unique_ptr<Expression> ColumnBindingResolver::VisitReplace(BoundColumnRefExpression &expr,
                                                           unique_ptr<Expression> *expr_ptr) {
	// a linear scan: a binding that occurs twice resolves to its first position
	for (idx_t i = 0; i < current_bindings.size(); i++) {
		if (current_bindings[i] != expr.binding) {
			continue;
		}
		if (!current_types.empty()) {
			if (current_bindings.size() != current_types.size()) {
				throw InternalException(
				    "Failed to bind column reference \"%s\" [%d.%d]: inequal num bindings/types (%llu != %llu)",
				    expr.alias, expr.binding.table_index, expr.binding.column_index, current_bindings.size(),
				    current_types.size());
			}
			if (expr.return_type != current_types[i]) {
				throw InternalException("Failed to bind column reference \"%s\" [%d.%d]: inequal types (%s != %s)",
				                        expr.alias, expr.binding.table_index, expr.binding.column_index,
				                        expr.return_type.ToString(), current_types[i].ToString());
			}
		}
		if (check_only) {
			return nullptr;
		}
		return make_uniq<BoundReferenceExpression>(expr.alias, expr.return_type, i);
	}
	throw InternalException("Failed to bind column reference \"%s\" [%d.%d] (bindings: %s)", expr.alias,
	                        expr.binding.table_index, expr.binding.column_index,
	                        LogicalOperator::ColumnBindingsToString(current_bindings));
}

void ColumnBindingResolver::Verify(LogicalOperator &op) {}

std::unordered_set<idx_t> ColumnBindingResolver::VerifyInternal(LogicalOperator &op) {
	std::unordered_set<idx_t> result;
	auto add = [&](idx_t table_index) {
		if (!result.insert(table_index).second) {
			throw InternalException("Duplicate table index \"%lld\" found", table_index);
		}
	};
	for (auto &child : op.children) {
		for (auto table_index : VerifyInternal(*child)) {
			add(table_index);
		}
	}
	for (auto table_index : op.GetTableIndex()) {
		add(table_index);
	}
	return result;
}

} // namespace vellum
