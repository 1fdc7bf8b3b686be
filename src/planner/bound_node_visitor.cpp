#include "vellum/planner/bound_node_visitor.hpp"

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/tableref_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"
#include "vellum/planner/tableref/bound_expressionlistref.hpp"
#include "vellum/planner/tableref/bound_joinref.hpp"
#include "vellum/planner/tableref/bound_subqueryref.hpp"

namespace vellum {

namespace {

void VisitSelectNode(BoundNodeVisitor &visitor, BoundSelectNode &node) {
	for (auto &expression : node.select_list) {
		visitor.VisitExpression(expression);
	}
	if (node.where_clause) {
		visitor.VisitExpression(node.where_clause);
	}
	for (auto &group : node.groups.group_expressions) {
		visitor.VisitExpression(group);
	}
	if (node.having) {
		visitor.VisitExpression(node.having);
	}
	for (auto &aggregate : node.aggregates) {
		visitor.VisitExpression(aggregate);
	}
	for (auto &unnest : node.unnests) {
		for (auto &expression : unnest.second.expressions) {
			visitor.VisitExpression(expression);
		}
	}
	for (auto &window : node.windows) {
		visitor.VisitExpression(window);
	}
	if (node.from_table) {
		visitor.VisitBoundTableRef(*node.from_table);
	}
}

void VisitModifier(BoundNodeVisitor &visitor, BoundResultModifier &modifier) {
	switch (modifier.type) {
	case ResultModifierType::ORDER_MODIFIER:
		for (auto &order : modifier.Cast<BoundOrderModifier>().orders) {
			visitor.VisitExpression(order.expression);
		}
		break;
	case ResultModifierType::DISTINCT_MODIFIER:
		for (auto &target : modifier.Cast<BoundDistinctModifier>().target_distincts) {
			visitor.VisitExpression(target);
		}
		break;
	case ResultModifierType::LIMIT_MODIFIER: {
		auto &limit = modifier.Cast<BoundLimitModifier>();
		if (limit.limit_val.GetExpression()) {
			visitor.VisitExpression(limit.limit_val.GetExpression());
		}
		if (limit.offset_val.GetExpression()) {
			visitor.VisitExpression(limit.offset_val.GetExpression());
		}
		break;
	}
	default:
		break;
	}
}

} // namespace

void BoundNodeVisitor::VisitBoundQueryNode(BoundQueryNode &node) {
	switch (node.type) {
	case QueryNodeType::SELECT_NODE:
		VisitSelectNode(*this, node.Cast<BoundSelectNode>());
		break;
	default:
		// set operations and CTE nodes have no bound form yet
		throw NotImplementedException("Unimplemented query node in ExpressionIterator");
	}
	for (auto &modifier : node.modifiers) {
		if (!modifier) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		VisitModifier(*this, *modifier);
	}
}

void BoundNodeVisitor::VisitBoundTableRef(BoundTableRef &ref) {
	switch (ref.type) {
	case TableReferenceType::BASE_TABLE:
	case TableReferenceType::CTE:
	case TableReferenceType::EMPTY:
		break;
	case TableReferenceType::SUBQUERY:
		VisitBoundQueryNode(*ref.Cast<BoundSubqueryRef>().subquery);
		break;
	case TableReferenceType::JOIN: {
		auto &join = ref.Cast<BoundJoinRef>();
		if (join.condition) {
			VisitExpression(join.condition);
		}
		VisitBoundTableRef(*join.left);
		VisitBoundTableRef(*join.right);
		break;
	}
	case TableReferenceType::EXPRESSION_LIST:
		for (auto &row : ref.Cast<BoundExpressionListRef>().values) {
			for (auto &expression : row) {
				VisitExpression(expression);
			}
		}
		break;
	default:
		throw NotImplementedException("Unimplemented table reference type (%s) in ExpressionIterator",
		                              EnumUtil::ToString(ref.type));
	}
}

void BoundNodeVisitor::VisitExpression(unique_ptr<Expression> &expression) {
	if (!expression) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	VisitExpressionChildren(*expression);
}

void BoundNodeVisitor::VisitExpressionChildren(Expression &expression) {
	ExpressionIterator::EnumerateChildren(expression,
	                                      [&](unique_ptr<Expression> &child) { VisitExpression(child); });
}

} // namespace vellum
