#include "vellum/optimizer/join_order/relation_manager.hpp"

#include "vellum/optimizer/join_order/join_order_optimizer.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cte.hpp"
#include "vellum/planner/operator/logical_cte_ref.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_window.hpp"

#include <limits>

namespace vellum {

static bool ExpressionContainsColumnRef(const Expression &expression) {
	bool found = false;
	ExpressionIterator::VisitExpressionClass(expression, ExpressionClass::BOUND_COLUMN_REF,
	                                         [&](const Expression &) { found = true; });
	return found;
}

bool JoinIsReorderable(LogicalOperator &op) {
	if (op.type == LogicalOperatorType::LOGICAL_CROSS_PRODUCT) {
		return true;
	}
	if (op.type != LogicalOperatorType::LOGICAL_COMPARISON_JOIN) {
		return false;
	}
	auto &join = op.Cast<LogicalComparisonJoin>();
	if (join.predicate) {
		// a predicate held apart from the conditions would be lost when the join is rebuilt
		return false;
	}
	if (join.join_type != JoinType::INNER && join.join_type != JoinType::SEMI && join.join_type != JoinType::ANTI) {
		return false;
	}
	for (auto &condition : join.conditions) {
		if (ExpressionContainsColumnRef(*condition.left) && ExpressionContainsColumnRef(*condition.right)) {
			return true;
		}
	}
	return false;
}

static bool IsRelationOperator(LogicalOperatorType type) {
	switch (type) {
	case LogicalOperatorType::LOGICAL_PROJECTION:
	case LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY:
	case LogicalOperatorType::LOGICAL_WINDOW:
	case LogicalOperatorType::LOGICAL_UNNEST:
	case LogicalOperatorType::LOGICAL_SAMPLE:
	case LogicalOperatorType::LOGICAL_GET:
	case LogicalOperatorType::LOGICAL_DELIM_GET:
	case LogicalOperatorType::LOGICAL_EXPRESSION_GET:
		return true;
	default:
		return false;
	}
}

static bool IsNonReorderableType(LogicalOperatorType type) {
	switch (type) {
	case LogicalOperatorType::LOGICAL_ANY_JOIN:
	case LogicalOperatorType::LOGICAL_ASOF_JOIN:
	case LogicalOperatorType::LOGICAL_UNION:
	case LogicalOperatorType::LOGICAL_EXCEPT:
	case LogicalOperatorType::LOGICAL_INTERSECT:
		return true;
	default:
		return false;
	}
}

//! A filter that sits on a single relation (not directly above a join of the region).
static bool IsLeafFilter(LogicalOperator &filter) {
	auto *current = &filter;
	while (current->children.size() == 1) {
		if (IsRelationOperator(current->type) || IsNonReorderableType(current->type)) {
			return true;
		}
		current = current->children[0].get();
		if (current->type == LogicalOperatorType::LOGICAL_COMPARISON_JOIN && !JoinIsReorderable(*current)) {
			return true;
		}
	}
	return current->children.empty();
}

static void ApplyClampedSelectivity(RelationStats &stats) {
	auto scaled = static_cast<double>(stats.cardinality) * RelationStatisticsHelper::DEFAULT_SELECTIVITY;
	stats.cardinality = scaled > 1.0 ? static_cast<idx_t>(scaled) : 1;
}

static void ApplyTruncatingSelectivity(RelationStats &stats) {
	stats.cardinality =
	    static_cast<idx_t>(static_cast<double>(stats.cardinality) * RelationStatisticsHelper::DEFAULT_SELECTIVITY);
}

//! Optimizes the child at `index` with a child optimizer and returns its statistics.
static RelationStats OptimizeChild(JoinOrderOptimizer &optimizer, LogicalOperator &op, idx_t index) {
	RelationStats child_stats;
	auto child_optimizer = optimizer.CreateChildOptimizer();
	op.children[index] = child_optimizer.Optimize(std::move(op.children[index]), &child_stats);
	return child_stats;
}

bool RelationManager::ExtractJoinRelations(JoinOrderOptimizer &optimizer, LogicalOperator &input_op,
                                           vector<reference<LogicalOperator>> &filter_operators,
                                           optional_ptr<LogicalOperator> parent) {
	vector<reference<LogicalOperator>> leaf_filters;
	optional_ptr<LogicalOperator> limit;
	auto *op = &input_op;
	while (op->children.size() == 1 && !IsRelationOperator(op->type)) {
		if (op->type == LogicalOperatorType::LOGICAL_FILTER) {
			if (IsLeafFilter(*op)) {
				leaf_filters.push_back(*op);
			}
			filter_operators.push_back(*op);
		}
		if (op->type == LogicalOperatorType::LOGICAL_LIMIT) {
			limit = op;
		}
		op = op->children[0].get();
	}
	bool non_reorderable = IsNonReorderableType(op->type);
	if (op->type == LogicalOperatorType::LOGICAL_COMPARISON_JOIN) {
		if (JoinIsReorderable(*op)) {
			filter_operators.push_back(*op);
		} else {
			non_reorderable = true;
		}
	}
	if (non_reorderable) {
		vector<RelationStats> child_stats;
		for (idx_t i = 0; i < op->children.size(); i++) {
			child_stats.push_back(OptimizeChild(optimizer, *op, i));
		}
		auto combined = RelationStatisticsHelper::CombineStatsOfNonReorderableOperator(*op, std::move(child_stats));
		op->SetEstimatedCardinality(combined.cardinality);
		if (!leaf_filters.empty()) {
			ApplyClampedSelectivity(combined);
		}
		AddRelation(input_op, parent, combined);
		return true;
	}
	switch (op->type) {
	case LogicalOperatorType::LOGICAL_PROJECTION: {
		auto child_stats = OptimizeChild(optimizer, *op, 0);
		auto stats = RelationStatisticsHelper::ExtractProjectionStats(op->Cast<LogicalProjection>(), child_stats);
		op->SetEstimatedCardinality(stats.cardinality);
		ModifyStatsIfLimit(limit, stats);
		AddRelation(input_op, parent, stats);
		return true;
	}
	case LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY:
	case LogicalOperatorType::LOGICAL_WINDOW: {
		auto child_stats = OptimizeChild(optimizer, *op, 0);
		auto stats = op->type == LogicalOperatorType::LOGICAL_WINDOW
		                 ? RelationStatisticsHelper::ExtractWindowStats(op->Cast<LogicalWindow>(), child_stats)
		                 : RelationStatisticsHelper::ExtractAggregationStats(op->Cast<LogicalAggregate>(), child_stats);
		op->SetEstimatedCardinality(stats.cardinality);
		if (!leaf_filters.empty()) {
			ApplyTruncatingSelectivity(stats);
		}
		AddAggregateOrWindowRelation(input_op, parent, stats);
		return true;
	}
	case LogicalOperatorType::LOGICAL_UNNEST: {
		RelationStats child_stats;
		AddRelationWithChildren(optimizer, *op, input_op, parent, child_stats, limit, leaf_filters);
		return true;
	}
	case LogicalOperatorType::LOGICAL_GET: {
		if (!op->children.empty()) {
			RelationStats child_stats;
			AddRelationWithChildren(optimizer, *op, input_op, parent, child_stats, limit, leaf_filters);
			return true;
		}
		auto stats = RelationStatisticsHelper::ExtractGetStats(op->Cast<LogicalGet>(), context);
		op->SetEstimatedCardinality(stats.cardinality);
		if (!leaf_filters.empty()) {
			ApplyClampedSelectivity(stats);
		}
		ModifyStatsIfLimit(limit, stats);
		AddRelation(input_op, parent, stats);
		return true;
	}
	case LogicalOperatorType::LOGICAL_DELIM_GET: {
		auto stats = optimizer.GetDelimScanStats();
		op->SetEstimatedCardinality(stats.cardinality);
		AddAggregateOrWindowRelation(input_op, parent, stats);
		return true;
	}
	case LogicalOperatorType::LOGICAL_EXPRESSION_GET: {
		auto stats = RelationStatisticsHelper::ExtractExpressionGetStats(op->Cast<LogicalExpressionGet>(), context);
		AddRelation(input_op, parent, stats);
		return true;
	}
	case LogicalOperatorType::LOGICAL_DUMMY_SCAN: {
		auto stats = RelationStatisticsHelper::ExtractDummyScanStats(op->Cast<LogicalDummyScan>(), context);
		AddRelation(input_op, parent, stats);
		return true;
	}
	case LogicalOperatorType::LOGICAL_EMPTY_RESULT: {
		auto stats = RelationStatisticsHelper::ExtractEmptyResultStats(op->Cast<LogicalEmptyResult>());
		op->SetEstimatedCardinality(stats.cardinality);
		AddRelation(input_op, parent, stats);
		return true;
	}
	case LogicalOperatorType::LOGICAL_CTE_REF: {
		auto &cte_ref = op->Cast<LogicalCTERef>();
		auto stats = optimizer.GetMaterializedCTEStats(cte_ref.cte_index);
		op->SetEstimatedCardinality(stats.cardinality);
		AddRelation(input_op, parent, stats);
		return optimizer.recursive_ctes.find(cte_ref.cte_index) == optimizer.recursive_ctes.end();
	}
	case LogicalOperatorType::LOGICAL_DELIM_JOIN: {
		auto &join = op->Cast<LogicalComparisonJoin>();
		auto left_stats = OptimizeChild(optimizer, *op, 0);
		LogicalAggregate distinct(std::numeric_limits<idx_t>::max() - 1, std::numeric_limits<idx_t>::max(), {});
		GroupingSet grouping_set;
		for (idx_t i = 0; i < join.duplicate_eliminated_columns.size(); i++) {
			grouping_set.insert(i);
			distinct.groups.push_back(join.duplicate_eliminated_columns[i]->Copy());
		}
		distinct.grouping_sets.push_back(std::move(grouping_set));
		auto delim_stats = RelationStatisticsHelper::ExtractAggregationStats(distinct, left_stats);
		RelationStats right_stats;
		auto right_optimizer = optimizer.CreateChildOptimizer();
		right_optimizer.AddDelimScanStats(delim_stats);
		op->children[1] = right_optimizer.Optimize(std::move(op->children[1]), &right_stats);
		RelationStats stats;
		switch (join.join_type) {
		case JoinType::LEFT:
		case JoinType::INNER:
		case JoinType::FULL:
		case JoinType::SEMI:
		case JoinType::ANTI:
		case JoinType::MARK:
		case JoinType::SINGLE:
			stats = left_stats;
			break;
		case JoinType::RIGHT:
		case JoinType::RIGHT_SEMI:
		case JoinType::RIGHT_ANTI:
			stats = right_stats;
			break;
		default:
			throw NotImplementedException("Unsupported join type");
		}
		if (join.join_type == JoinType::SEMI || join.join_type == JoinType::ANTI ||
		    join.join_type == JoinType::RIGHT_SEMI || join.join_type == JoinType::RIGHT_ANTI) {
			stats.cardinality = std::max<idx_t>(static_cast<idx_t>(static_cast<double>(stats.cardinality) / 5), 1);
		}
		AddAggregateOrWindowRelation(input_op, parent, stats);
		return false;
	}
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN: {
		bool left = ExtractJoinRelations(optimizer, *op->children[0], filter_operators, op);
		auto &join = op->Cast<LogicalComparisonJoin>();
		if (join.join_type == JoinType::SEMI || join.join_type == JoinType::ANTI) {
			// the right side of a semi or anti join decides membership only: it stays whole
			auto right_stats = OptimizeChild(optimizer, *op, 1);
			AddRelation(*op->children[1], op, right_stats);
			auto id = relations.size() - 1;
			relations_without_cross_products.insert(id);
			for (auto &binding : op->children[1]->GetColumnBindings()) {
				table_to_relation[binding.table_index] = id;
			}
			return left;
		}
		bool right = ExtractJoinRelations(optimizer, *op->children[1], filter_operators, op);
		return left && right;
	}
	case LogicalOperatorType::LOGICAL_CROSS_PRODUCT: {
		bool left = ExtractJoinRelations(optimizer, *op->children[0], filter_operators, op);
		bool right = ExtractJoinRelations(optimizer, *op->children[1], filter_operators, op);
		return left && right;
	}
	case LogicalOperatorType::LOGICAL_MATERIALIZED_CTE:
	case LogicalOperatorType::LOGICAL_RECURSIVE_CTE: {
		auto &cte = op->Cast<LogicalCTE>();
		auto left_stats = OptimizeChild(optimizer, *op, 0);
		auto right_optimizer = optimizer.CreateChildOptimizer();
		idx_t left_count = left_stats.initialized ? left_stats.cardinality : 0;
		right_optimizer.AddMaterializedCTEStats(cte.table_index, std::move(left_stats));
		if (op->type == LogicalOperatorType::LOGICAL_RECURSIVE_CTE) {
			right_optimizer.recursive_ctes.insert(cte.table_index);
		}
		RelationStats right_stats;
		op->children[1] = right_optimizer.Optimize(std::move(op->children[1]), &right_stats);
		idx_t right_count = right_stats.initialized ? right_stats.cardinality : 0;
		if (op->type == LogicalOperatorType::LOGICAL_RECURSIVE_CTE) {
			op->SetEstimatedCardinality(right_count * 1000 + left_count);
		} else {
			op->SetEstimatedCardinality(right_count);
		}
		return false;
	}
	default:
		return false;
	}
}

void RelationManager::AddRelation(LogicalOperator &op, optional_ptr<LogicalOperator> parent,
                                  const RelationStats &stats) {
	auto id = relations.size();
	auto table_indexes = op.GetTableIndex();
	if (table_indexes.empty()) {
		std::unordered_set<idx_t> references;
		LogicalJoin::GetTableReferences(op, references);
		for (auto index : references) {
			table_to_relation[index] = id;
		}
	} else if ((op.type == LogicalOperatorType::LOGICAL_GET && !op.children.empty()) ||
	           op.type == LogicalOperatorType::LOGICAL_UNNEST) {
		for (auto &binding : op.GetColumnBindings()) {
			table_to_relation[binding.table_index] = id;
		}
	} else {
		table_to_relation[table_indexes[0]] = id;
	}
	relations.push_back(make_uniq<SingleJoinRelation>(op, parent, stats));
	op.SetEstimatedCardinality(stats.cardinality);
}

void RelationManager::AddAggregateOrWindowRelation(LogicalOperator &op, optional_ptr<LogicalOperator> parent,
                                                   const RelationStats &stats) {
	auto id = relations.size();
	for (auto &binding : op.GetColumnBindings()) {
		table_to_relation.emplace(binding.table_index, id);
	}
	relations.push_back(make_uniq<SingleJoinRelation>(op, parent, stats));
	op.SetEstimatedCardinality(stats.cardinality);
}

void RelationManager::AddRelationWithChildren(JoinOrderOptimizer &optimizer, LogicalOperator &op,
                                              LogicalOperator &input_op, optional_ptr<LogicalOperator> parent,
                                              RelationStats &child_stats, optional_ptr<LogicalOperator> limit,
                                              vector<reference<LogicalOperator>> &leaf_filters) {
	auto child_optimizer = optimizer.CreateChildOptimizer();
	op.children[0] = child_optimizer.Optimize(std::move(op.children[0]), &child_stats);
	if (!leaf_filters.empty()) {
		ApplyTruncatingSelectivity(child_stats);
	}
	ModifyStatsIfLimit(limit, child_stats);
	AddRelation(input_op, parent, child_stats);
}

vector<unique_ptr<SingleJoinRelation>> RelationManager::GetRelations() {
	return std::move(relations);
}

vector<RelationStats> RelationManager::GetRelationStats() {
	vector<RelationStats> result;
	for (auto &relation : relations) {
		result.push_back(relation->stats);
	}
	return result;
}

bool RelationManager::CrossProductWithRelationAllowed(idx_t relation_id) const {
	return relations_without_cross_products.find(relation_id) == relations_without_cross_products.end();
}

} // namespace vellum
