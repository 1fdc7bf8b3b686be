#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/join_order/filter_info.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"
#include "vellum/optimizer/join_order/relation_statistics_helper.hpp"

#include <unordered_map>
#include <unordered_set>

namespace vellum {

class ClientContext;
class Expression;
class JoinOrderOptimizer;
class LogicalOperator;

//! One leaf of a join region: the operator that heads it, the join above it and its estimates.
struct SingleJoinRelation {
	SingleJoinRelation(LogicalOperator &op, optional_ptr<LogicalOperator> parent, RelationStats stats)
	    : op(op), parent(parent), stats(std::move(stats)) {}

	LogicalOperator &op;
	//! Empty when `op` is the top of the whole plan.
	optional_ptr<LogicalOperator> parent;
	RelationStats stats;
};

//! Takes the reorderable region of a plan apart into relations and the predicates between them.
//! Subtrees that cannot be reordered are optimized in place by child optimizers.
class RelationManager {
public:
	explicit RelationManager(ClientContext &context) : context(context) {}

	//! Extracts the relations below `input_op`, collecting the operators that hold join filters;
	//! whether the region can be reordered.
	bool ExtractJoinRelations(JoinOrderOptimizer &optimizer, LogicalOperator &input_op,
	                          vector<reference<LogicalOperator>> &filter_operators,
	                          optional_ptr<LogicalOperator> parent = nullptr);
	//! Takes the predicates out of the filter operators and reorderable joins.
	vector<unique_ptr<FilterInfo>> ExtractEdges(vector<reference<LogicalOperator>> &filter_operators,
	                                            JoinRelationSetManager &set_manager);
	//! Adds the relations the expression reads; false when it cannot be attributed to relations.
	bool ExtractBindings(Expression &expression, std::unordered_set<idx_t> &bindings);

	void AddRelation(LogicalOperator &op, optional_ptr<LogicalOperator> parent, const RelationStats &stats);
	void AddAggregateOrWindowRelation(LogicalOperator &op, optional_ptr<LogicalOperator> parent,
	                                  const RelationStats &stats);
	void AddRelationWithChildren(JoinOrderOptimizer &optimizer, LogicalOperator &op, LogicalOperator &input_op,
	                             optional_ptr<LogicalOperator> parent, RelationStats &child_stats,
	                             optional_ptr<LogicalOperator> limit,
	                             vector<reference<LogicalOperator>> &leaf_filters);

	idx_t NumRelations() const { return relations.size(); }
	//! Moves the relations out; the manager holds none afterwards.
	vector<unique_ptr<SingleJoinRelation>> GetRelations();
	vector<RelationStats> GetRelationStats();
	bool CrossProductWithRelationAllowed(idx_t relation_id) const;

	//! Which relation produces the columns of a table index.
	std::unordered_map<idx_t, idx_t> table_to_relation;

private:
	ClientContext &context;
	vector<unique_ptr<SingleJoinRelation>> relations;
	//! The right sides of semi and anti joins: never part of a cross product.
	std::unordered_set<idx_t> relations_without_cross_products;
};

//! Whether the join may take part in reordering: a cross product, or an inner, semi or anti
//! comparison join with a condition that reads both sides.
bool JoinIsReorderable(LogicalOperator &op);

} // namespace vellum
