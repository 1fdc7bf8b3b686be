#include "vellum/optimizer/join_order/query_graph_manager.hpp"

#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_filter.hpp"

namespace vellum {

bool QueryGraphManager::Build(JoinOrderOptimizer &optimizer, LogicalOperator &op) {
	bool reorderable = relation_manager.ExtractJoinRelations(optimizer, op, filter_operators);
	if (relation_manager.NumRelations() < 2 || !reorderable) {
		return false;
	}
	filter_bindings = relation_manager.ExtractEdges(filter_operators, set_manager);
	CreateHyperGraphEdges();
	return true;
}

void QueryGraphManager::GetColumnBinding(Expression &expression, ColumnBinding &binding) {
	ExpressionIterator::VisitExpressionClass(expression, ExpressionClass::BOUND_COLUMN_REF, [&](const Expression &expr) {
		auto &colref = expr.Cast<BoundColumnRefExpression>();
		auto entry = relation_manager.table_to_relation.find(colref.binding.table_index);
		if (entry != relation_manager.table_to_relation.end()) {
			binding = ColumnBinding(entry->second, colref.binding.column_index);
		}
	});
}

static bool Disjoint(const std::unordered_set<idx_t> &left, const std::unordered_set<idx_t> &right) {
	for (auto id : left) {
		if (right.count(id)) {
			return false;
		}
	}
	return true;
}

void QueryGraphManager::CreateHyperGraphEdges() {
	for (auto &filter_info : filter_bindings) {
		auto &filter = *filter_info->filter;
		if (filter.GetExpressionClass() == ExpressionClass::BOUND_COMPARISON) {
			auto &comparison = filter.Cast<BoundComparisonExpression>();
			std::unordered_set<idx_t> left_bindings;
			std::unordered_set<idx_t> right_bindings;
			relation_manager.ExtractBindings(*comparison.left, left_bindings);
			relation_manager.ExtractBindings(*comparison.right, right_bindings);
			GetColumnBinding(*comparison.left, filter_info->left_binding);
			GetColumnBinding(*comparison.right, filter_info->right_binding);
			if (left_bindings.empty() || right_bindings.empty()) {
				continue;
			}
			if (!filter_info->left_set) {
				filter_info->SetLeftSet(&set_manager.GetJoinRelation(left_bindings));
			}
			if (!filter_info->right_set) {
				filter_info->SetRightSet(&set_manager.GetJoinRelation(right_bindings));
			}
			if (filter_info->left_set != filter_info->right_set && Disjoint(left_bindings, right_bindings)) {
				query_graph_edges.CreateEdge(*filter_info->left_set, *filter_info->right_set, filter_info.get());
				query_graph_edges.CreateEdge(*filter_info->right_set, *filter_info->left_set, filter_info.get());
			}
			continue;
		}
		if (filter.GetExpressionClass() == ExpressionClass::BOUND_CONJUNCTION &&
		    filter.GetExpressionType() != ExpressionType::CONJUNCTION_OR &&
		    filter_info->join_type != JoinType::INNER && filter_info->join_type != JoinType::INVALID) {
			// the conditions of a semi or anti join, kept together
			std::unordered_set<idx_t> left_bindings;
			std::unordered_set<idx_t> right_bindings;
			for (auto &child : filter.Cast<BoundConjunctionExpression>().children) {
				if (child->GetExpressionClass() != ExpressionClass::BOUND_COMPARISON) {
					continue;
				}
				auto &comparison = child->Cast<BoundComparisonExpression>();
				relation_manager.ExtractBindings(*comparison.left, left_bindings);
				relation_manager.ExtractBindings(*comparison.right, right_bindings);
				if (filter_info->left_binding.table_index == DConstants::INVALID_INDEX &&
				    filter_info->left_binding.column_index == DConstants::INVALID_INDEX) {
					GetColumnBinding(*comparison.left, filter_info->left_binding);
				}
				if (filter_info->right_binding.table_index == DConstants::INVALID_INDEX &&
				    filter_info->right_binding.column_index == DConstants::INVALID_INDEX) {
					GetColumnBinding(*comparison.right, filter_info->right_binding);
				}
			}
			if (!left_bindings.empty() && !right_bindings.empty() && filter_info->left_set != filter_info->right_set &&
			    Disjoint(left_bindings, right_bindings)) {
				query_graph_edges.CreateEdge(*filter_info->left_set, *filter_info->right_set, filter_info.get());
				query_graph_edges.CreateEdge(*filter_info->right_set, *filter_info->left_set, filter_info.get());
			}
		}
	}
}

void QueryGraphManager::CreateQueryGraphCrossProduct(JoinRelationSet &left, JoinRelationSet &right) {
	query_graph_edges.CreateEdge(left, right, nullptr);
	query_graph_edges.CreateEdge(right, left, nullptr);
}

static unique_ptr<LogicalOperator> PushFilter(unique_ptr<LogicalOperator> node, unique_ptr<Expression> expr) {
	if (node->type != LogicalOperatorType::LOGICAL_FILTER) {
		auto filter = make_uniq<LogicalFilter>();
		filter->children.push_back(std::move(node));
		node = std::move(filter);
	}
	node->expressions.push_back(std::move(expr));
	return node;
}

static JoinCondition MakeCondition(Expression &expr, bool invert) {
	if (expr.GetExpressionClass() != ExpressionClass::BOUND_COMPARISON) {
		throw InternalException("Failed to cast expression to type - expression type mismatch");
	}
	auto &comparison = expr.Cast<BoundComparisonExpression>();
	JoinCondition condition;
	if (!invert) {
		condition.left = std::move(comparison.left);
		condition.right = std::move(comparison.right);
		condition.comparison = comparison.GetExpressionType();
	} else {
		condition.left = std::move(comparison.right);
		condition.right = std::move(comparison.left);
		condition.comparison = FlipComparisonExpression(comparison.GetExpressionType());
	}
	return condition;
}

GeneratedJoin QueryGraphManager::GenerateJoins(vector<unique_ptr<LogicalOperator>> &extracted_relations,
                                               JoinRelationSet &set) {
	if (!plans) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	auto entry = plans->find(set);
	if (entry == plans->end()) {
		throw InternalException("Join Order Optimizer Error: No full plan was created");
	}
	auto &plan = *entry->second;
	optional_ptr<JoinRelationSet> left_set;
	optional_ptr<JoinRelationSet> right_set;
	optional_ptr<JoinRelationSet> result_set;
	unique_ptr<LogicalOperator> result_operator;
	if (plan.is_leaf) {
		result_set = &plan.set;
		result_operator = std::move(extracted_relations[plan.set.relations[0]]);
	} else {
		auto left = GenerateJoins(extracted_relations, plan.left_set);
		auto right = GenerateJoins(extracted_relations, plan.right_set);
		left_set = &left.set;
		right_set = &right.set;
		auto &filters = plan.info->filters;
		if (filters.empty()) {
			result_operator = LogicalCrossProduct::Create(std::move(left.op), std::move(right.op));
		} else {
			auto join_type = JoinType::INNER;
			bool found_inner = false;
			for (auto &filter : filters) {
				if (filter->join_type == JoinType::INNER) {
					found_inner = true;
					break;
				}
			}
			if (!found_inner) {
				join_type = filters[0]->join_type;
			}
			auto join = make_uniq<LogicalComparisonJoin>(join_type);
			join->children.push_back(std::move(left.op));
			join->children.push_back(std::move(right.op));
			for (auto &filter : filters) {
				auto expr = std::move(filter_bindings[filter->filter_index]->filter);
				if (!expr) {
					continue;
				}
				bool invert = !JoinRelationSet::IsSubset(left.set, *filter->left_set);
				if (invert && (filter->join_type == JoinType::SEMI || filter->join_type == JoinType::ANTI)) {
					// the preserved side of a semi or anti join stays the left child
					std::swap(join->children[0], join->children[1]);
					invert = false;
				}
				if (expr->GetExpressionClass() == ExpressionClass::BOUND_CONJUNCTION) {
					for (auto &child : expr->Cast<BoundConjunctionExpression>().children) {
						join->conditions.push_back(MakeCondition(*child, invert));
					}
				} else {
					join->conditions.push_back(MakeCondition(*expr, invert));
				}
			}
			if (join->conditions.empty()) {
				result_operator = LogicalCrossProduct::Create(std::move(join->children[0]), std::move(join->children[1]));
			} else {
				result_operator = std::move(join);
			}
		}
		result_set = &set_manager.Union(left.set, right.set);
	}
	result_operator->SetEstimatedCardinality(plan.cardinality);
	// every remaining filter goes to the lowest place that has all its relations
	for (auto &info : filter_bindings) {
		if (!info->filter) {
			continue;
		}
		auto &filter_set = info->set.get();
		if (filter_set.count == 0 || !JoinRelationSet::IsSubset(*result_set, filter_set)) {
			continue;
		}
		auto expr = std::move(info->filter);
		if (!left_set || !info->left_set) {
			result_operator = PushFilter(std::move(result_operator), std::move(expr));
			continue;
		}
		bool invert;
		if (JoinRelationSet::IsSubset(*left_set, *info->left_set) &&
		    JoinRelationSet::IsSubset(*right_set, *info->right_set)) {
			invert = false;
		} else if (JoinRelationSet::IsSubset(*right_set, *info->left_set) &&
		           JoinRelationSet::IsSubset(*left_set, *info->right_set)) {
			invert = true;
		} else {
			result_operator = PushFilter(std::move(result_operator), std::move(expr));
			continue;
		}
		auto condition = MakeCondition(*expr, invert);
		auto *join_slot = &result_operator;
		if (result_operator->type == LogicalOperatorType::LOGICAL_FILTER) {
			join_slot = &result_operator->children[0];
		}
		if ((*join_slot)->type == LogicalOperatorType::LOGICAL_CROSS_PRODUCT) {
			auto join = make_uniq<LogicalComparisonJoin>(JoinType::INNER);
			join->children.push_back(std::move((*join_slot)->children[0]));
			join->children.push_back(std::move((*join_slot)->children[1]));
			join->conditions.push_back(std::move(condition));
			*join_slot = std::move(join);
		} else {
			(*join_slot)->Cast<LogicalComparisonJoin>().conditions.push_back(std::move(condition));
		}
	}
	return GeneratedJoin(*result_set, std::move(result_operator));
}

unique_ptr<LogicalOperator> QueryGraphManager::Reconstruct(unique_ptr<LogicalOperator> plan) {
	bool root_is_join = plan->children.size() > 1;
	std::unordered_set<idx_t> all;
	for (idx_t i = 0; i < relation_manager.NumRelations(); i++) {
		all.insert(i);
	}
	auto &total_set = set_manager.GetJoinRelation(all);
	auto relations = relation_manager.GetRelations();
	vector<unique_ptr<LogicalOperator>> extracted_relations;
	for (auto &relation : relations) {
		if (!relation->parent) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		auto &children = relation->parent->children;
		bool found = false;
		for (idx_t i = 0; i < children.size(); i++) {
			if (children[i].get() == &relation->op) {
				extracted_relations.push_back(std::move(children[i]));
				children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
				found = true;
				break;
			}
		}
		if (!found) {
			throw InternalException("Could not find relation in parent node (?)");
		}
	}
	auto join_tree = GenerateJoins(extracted_relations, total_set);
	for (auto &info : filter_bindings) {
		if (info->filter) {
			join_tree.op = PushFilter(std::move(join_tree.op), std::move(info->filter));
		}
	}
	if (root_is_join) {
		return std::move(join_tree.op);
	}
	auto *op = plan.get();
	auto *parent = plan.get();
	while (op->type != LogicalOperatorType::LOGICAL_CROSS_PRODUCT &&
	       op->type != LogicalOperatorType::LOGICAL_COMPARISON_JOIN &&
	       op->type != LogicalOperatorType::LOGICAL_ASOF_JOIN) {
		parent = op;
		op = op->children[0].get();
	}
	parent->children[0] = std::move(join_tree.op);
	return plan;
}

} // namespace vellum
