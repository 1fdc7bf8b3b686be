// Planning bound joins, and building a join from a predicate: the terms that compare the two
// sides become join conditions, the rest stays an arbitrary predicate or moves above a side.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder/lateral_binder.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/join_side.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_positional_join.hpp"
#include "vellum/planner/subquery/recursive_dependent_join_planner.hpp"
#include "vellum/planner/tableref/bound_joinref.hpp"

namespace vellum {

namespace {

bool IsJoinComparison(ExpressionType type, JoinRefType ref_type) {
	switch (type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		return true;
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_DISTINCT_FROM:
		// an AS OF join takes only equalities and the one inequality that orders it
		return ref_type != JoinRefType::ASOF;
	default:
		return false;
	}
}

unique_ptr<Expression> AddConjunction(unique_ptr<Expression> existing, unique_ptr<Expression> expr) {
	if (!existing) {
		return expr;
	}
	return make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(existing),
	                                             std::move(expr));
}

//! Plans the subqueries of the expressions of a filter over the filter's own child.
void PlanFilterSubqueries(Binder &binder, LogicalOperator &filter) {
	for (auto &expr : filter.expressions) {
		if (expr->HasSubquery()) {
			binder.PlanSubqueries(expr, filter.children[0]);
		}
	}
}

} // namespace

void LogicalComparisonJoin::ExtractJoinConditions(ClientContext &context, JoinType type, JoinRefType ref_type,
                                                  unique_ptr<LogicalOperator> &left_child,
                                                  unique_ptr<LogicalOperator> &right_child,
                                                  const std::unordered_set<idx_t> &left_bindings,
                                                  const std::unordered_set<idx_t> &right_bindings,
                                                  vector<unique_ptr<Expression>> &expressions,
                                                  vector<JoinCondition> &conditions,
                                                  vector<unique_ptr<Expression>> &arbitrary_expressions) {
	for (auto &expr : expressions) {
		auto total_side = JoinSide::GetJoinSide(*expr, left_bindings, right_bindings);
		if (total_side == JoinSide::BOTH && expr->GetExpressionClass() == ExpressionClass::BOUND_COMPARISON &&
		    IsJoinComparison(expr->type, ref_type)) {
			auto &comparison = expr->Cast<BoundComparisonExpression>();
			auto left_side = JoinSide::GetJoinSide(*comparison.left, left_bindings, right_bindings);
			auto right_side = JoinSide::GetJoinSide(*comparison.right, left_bindings, right_bindings);
			if (left_side != JoinSide::BOTH && right_side != JoinSide::BOTH) {
				JoinCondition condition;
				condition.comparison = expr->type;
				if (left_side == JoinSide::RIGHT) {
					// written right side first: swap the operands and mirror the comparison
					condition.left = std::move(comparison.right);
					condition.right = std::move(comparison.left);
					condition.comparison = FlipComparisonExpression(expr->type);
				} else {
					condition.left = std::move(comparison.left);
					condition.right = std::move(comparison.right);
				}
				conditions.push_back(std::move(condition));
				continue;
			}
		}
		if (total_side != JoinSide::BOTH && (type == JoinType::LEFT || ref_type == JoinRefType::ASOF)) {
			if (total_side == JoinSide::RIGHT) {
				// a term on the right side alone filters the right side before the join
				if (right_child->type != LogicalOperatorType::LOGICAL_FILTER) {
					auto filter = make_uniq<LogicalFilter>();
					filter->AddChild(std::move(right_child));
					right_child = std::move(filter);
				}
				right_child->expressions.push_back(std::move(expr));
				continue;
			}
			if (type == JoinType::LEFT && expr->IsFoldable()) {
				// a LEFT join on a term that is always true keeps every row anyway
				Value result(LogicalType::SQLNULL);
				ExpressionExecutor::TryEvaluateScalar(context, *expr, result);
				if (!result.IsNull() && result == Value::BOOLEAN(true)) {
					continue;
				}
			}
		}
		arbitrary_expressions.push_back(std::move(expr));
	}
}

void LogicalComparisonJoin::ExtractJoinConditions(ClientContext &context, JoinType type, JoinRefType ref_type,
                                                  unique_ptr<LogicalOperator> &left_child,
                                                  unique_ptr<LogicalOperator> &right_child,
                                                  vector<unique_ptr<Expression>> &expressions,
                                                  vector<JoinCondition> &conditions,
                                                  vector<unique_ptr<Expression>> &arbitrary_expressions) {
	std::unordered_set<idx_t> left_bindings, right_bindings;
	LogicalJoin::GetTableReferences(*left_child, left_bindings);
	LogicalJoin::GetTableReferences(*right_child, right_bindings);
	ExtractJoinConditions(context, type, ref_type, left_child, right_child, left_bindings, right_bindings, expressions,
	                      conditions, arbitrary_expressions);
}

void LogicalComparisonJoin::ExtractJoinConditions(ClientContext &context, JoinType type, JoinRefType ref_type,
                                                  unique_ptr<LogicalOperator> &left_child,
                                                  unique_ptr<LogicalOperator> &right_child,
                                                  unique_ptr<Expression> condition, vector<JoinCondition> &conditions,
                                                  vector<unique_ptr<Expression>> &arbitrary_expressions) {
	vector<unique_ptr<Expression>> expressions;
	expressions.push_back(std::move(condition));
	LogicalFilter::SplitPredicates(expressions);
	ExtractJoinConditions(context, type, ref_type, left_child, right_child, expressions, conditions,
	                      arbitrary_expressions);
}

unique_ptr<LogicalOperator> LogicalComparisonJoin::CreateJoin(ClientContext &context, JoinType type,
                                                              JoinRefType ref_type,
                                                              unique_ptr<LogicalOperator> left_child,
                                                              unique_ptr<LogicalOperator> right_child,
                                                              vector<JoinCondition> conditions,
                                                              vector<unique_ptr<Expression>> arbitrary_expressions) {
	if (ref_type == JoinRefType::ASOF) {
		idx_t inequality_count = 0;
		for (auto &condition : conditions) {
			switch (condition.comparison) {
			case ExpressionType::COMPARE_EQUAL:
			case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
				break;
			case ExpressionType::COMPARE_LESSTHAN:
			case ExpressionType::COMPARE_GREATERTHAN:
			case ExpressionType::COMPARE_LESSTHANOREQUALTO:
			case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
				if (++inequality_count > 1) {
					throw BinderException("Multiple ASOF JOIN inequalities");
				}
				break;
			default:
				throw BinderException("Invalid ASOF JOIN comparison");
			}
		}
		if (inequality_count == 0) {
			throw BinderException("Missing ASOF JOIN inequality");
		}
		auto asof_join = make_uniq<LogicalComparisonJoin>(type, LogicalOperatorType::LOGICAL_ASOF_JOIN);
		asof_join->conditions = std::move(conditions);
		asof_join->children.push_back(std::move(left_child));
		asof_join->children.push_back(std::move(right_child));
		for (auto &expr : arbitrary_expressions) {
			asof_join->predicate = AddConjunction(std::move(asof_join->predicate), std::move(expr));
		}
		return std::move(asof_join);
	}

	const bool inner_regular = type == JoinType::INNER && ref_type == JoinRefType::REGULAR;
	if (!conditions.empty() && (inner_regular || arbitrary_expressions.empty())) {
		auto comparison_join = make_uniq<LogicalComparisonJoin>(type, LogicalOperatorType::LOGICAL_COMPARISON_JOIN);
		comparison_join->conditions = std::move(conditions);
		comparison_join->children.push_back(std::move(left_child));
		comparison_join->children.push_back(std::move(right_child));
		if (arbitrary_expressions.empty()) {
			return std::move(comparison_join);
		}
		// an inner join can apply the remaining terms above itself
		auto filter = make_uniq<LogicalFilter>();
		for (auto &expr : arbitrary_expressions) {
			filter->expressions.push_back(std::move(expr));
		}
		LogicalFilter::SplitPredicates(filter->expressions);
		filter->children.push_back(std::move(comparison_join));
		return std::move(filter);
	}
	if (conditions.empty() && arbitrary_expressions.empty()) {
		arbitrary_expressions.push_back(make_uniq<BoundConstantExpression>(Value::BOOLEAN(true)));
	}
	auto any_join = make_uniq<LogicalAnyJoin>(type);
	any_join->children.push_back(std::move(left_child));
	any_join->children.push_back(std::move(right_child));
	for (auto &condition : conditions) {
		any_join->condition =
		    AddConjunction(std::move(any_join->condition), JoinCondition::CreateExpression(std::move(condition)));
	}
	for (auto &expr : arbitrary_expressions) {
		any_join->condition = AddConjunction(std::move(any_join->condition), std::move(expr));
	}
	return std::move(any_join);
}

unique_ptr<LogicalOperator> LogicalComparisonJoin::CreateJoin(ClientContext &context, JoinType type,
                                                              JoinRefType ref_type,
                                                              unique_ptr<LogicalOperator> left_child,
                                                              unique_ptr<LogicalOperator> right_child,
                                                              unique_ptr<Expression> condition) {
	vector<JoinCondition> conditions;
	vector<unique_ptr<Expression>> arbitrary_expressions;
	ExtractJoinConditions(context, type, ref_type, left_child, right_child, std::move(condition), conditions,
	                      arbitrary_expressions);
	return CreateJoin(context, type, ref_type, std::move(left_child), std::move(right_child), std::move(conditions),
	                  std::move(arbitrary_expressions));
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundJoinRef &ref) {
	auto old_is_outside_flattened = is_outside_flattened;
	if (ref.lateral) {
		// the dependent join planned below flattens the right side itself
		is_outside_flattened = false;
	}
	auto left = CreatePlan(*ref.left);
	auto right = CreatePlan(*ref.right);
	is_outside_flattened = old_is_outside_flattened;

	if (!ref.lateral && !ref.correlated_columns.empty()) {
		// the right side was bound one level deeper than the join because of the lateral binder
		LateralBinder::ReduceExpressionDepth(*right, ref.correlated_columns);
	}
	if (ref.join_type == JoinType::RIGHT && ref.ref_type != JoinRefType::ASOF &&
	    ClientConfig::GetConfig(context).enable_optimizer &&
	    !Optimizer::OptimizerDisabled(context, OptimizerType::BUILD_SIDE_PROBE_SIDE)) {
		// a RIGHT join is a LEFT join with the inputs swapped
		ref.join_type = JoinType::LEFT;
		std::swap(left, right);
	}
	if (ref.lateral) {
		auto result =
		    PlanLateralJoin(std::move(left), std::move(right), ref.correlated_columns, ref.join_type,
		                    std::move(ref.condition));
		if (has_unplanned_dependent_joins) {
			RecursiveDependentJoinPlanner planner(*this);
			planner.VisitOperator(*result);
		}
		return result;
	}
	switch (ref.ref_type) {
	case JoinRefType::CROSS:
		return LogicalCrossProduct::Create(std::move(left), std::move(right));
	case JoinRefType::POSITIONAL:
		return LogicalPositionalJoin::Create(std::move(left), std::move(right));
	default:
		break;
	}
	if (ref.join_type == JoinType::INNER && ref.ref_type == JoinRefType::REGULAR && ref.condition) {
		bool needs_filter = ref.condition->HasSubquery();
		ExpressionIterator::EnumerateExpression(ref.condition, [&](Expression &child) {
			if (child.GetExpressionClass() == ExpressionClass::BOUND_COLUMN_REF &&
			    child.Cast<BoundColumnRefExpression>().depth > 0) {
				needs_filter = true;
			}
		});
		if (needs_filter) {
			// subqueries and correlated columns are planned against the product of both sides
			auto filter = make_uniq<LogicalFilter>(std::move(ref.condition));
			unique_ptr<LogicalOperator> product = LogicalCrossProduct::Create(std::move(left), std::move(right));
			for (auto &expr : filter->expressions) {
				PlanSubqueries(expr, product);
			}
			filter->AddChild(std::move(product));
			return std::move(filter);
		}
	}

	auto result = LogicalComparisonJoin::CreateJoin(context, ref.join_type, ref.ref_type, std::move(left),
	                                                std::move(right), std::move(ref.condition));
	optional_ptr<LogicalOperator> join;
	if (result->type == LogicalOperatorType::LOGICAL_FILTER) {
		join = result->children[0].get();
	} else {
		join = result.get();
	}
	if (ref.join_type == JoinType::MARK) {
		join->Cast<LogicalJoin>().mark_index = ref.mark_index;
	}
	for (auto &child : join->children) {
		if (child->type == LogicalOperatorType::LOGICAL_FILTER) {
			PlanFilterSubqueries(*this, *child);
		}
	}
	switch (join->type) {
	case LogicalOperatorType::LOGICAL_ANY_JOIN: {
		auto &any_join = join->Cast<LogicalAnyJoin>();
		if (any_join.condition->HasSubquery()) {
			throw NotImplementedException("Cannot perform non-inner join on subquery!");
		}
		break;
	}
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
	case LogicalOperatorType::LOGICAL_ASOF_JOIN: {
		auto &comparison_join = join->Cast<LogicalComparisonJoin>();
		for (auto &condition : comparison_join.conditions) {
			if (condition.left->HasSubquery()) {
				PlanSubqueries(condition.left, comparison_join.children[0]);
			}
			if (condition.right->HasSubquery()) {
				PlanSubqueries(condition.right, comparison_join.children[1]);
			}
		}
		break;
	}
	default:
		break;
	}
	if (!ref.duplicate_eliminated_columns.empty()) {
		auto &comparison_join = join->Cast<LogicalComparisonJoin>();
		comparison_join.type = LogicalOperatorType::LOGICAL_DELIM_JOIN;
		comparison_join.delim_flipped = ref.delim_flipped;
		for (auto &column : ref.duplicate_eliminated_columns) {
			comparison_join.duplicate_eliminated_columns.push_back(column->Copy());
		}
	}
	return result;
}

} // namespace vellum
