#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/join_order/filter_info.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"
#include "vellum/optimizer/join_order/plan_enumerator.hpp"
#include "vellum/optimizer/join_order/query_graph.hpp"
#include "vellum/optimizer/join_order/relation_manager.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class ClientContext;
class JoinOrderOptimizer;
class LogicalOperator;

//! A subtree rebuilt from a plan, with the relations it joins.
struct GeneratedJoin {
	GeneratedJoin(JoinRelationSet &set, unique_ptr<LogicalOperator> op) : set(set), op(std::move(op)) {}

	JoinRelationSet &set;
	unique_ptr<LogicalOperator> op;
};

//! Everything one join order run knows about its region: extracts relations and filters into a
//! query graph, and rebuilds the region from the plan the enumerator chose.
class QueryGraphManager {
public:
	explicit QueryGraphManager(ClientContext &context) : relation_manager(context), context(context) {}

	RelationManager relation_manager;
	JoinRelationSetManager set_manager;
	ClientContext &context;
	//! The enumerator's plan table, set before Reconstruct.
	optional_ptr<const plan_map_t> plans;

public:
	//! Whether the region below `op` is to be reordered.
	bool Build(JoinOrderOptimizer &optimizer, LogicalOperator &op);
	unique_ptr<LogicalOperator> Reconstruct(unique_ptr<LogicalOperator> plan);
	const QueryGraphEdges &GetQueryGraphEdges() const { return query_graph_edges; }
	const vector<unique_ptr<FilterInfo>> &GetFilterBindings() const { return filter_bindings; }
	//! Edges without filters both ways, for regions whose graph is not connected.
	void CreateQueryGraphCrossProduct(JoinRelationSet &left, JoinRelationSet &right);

private:
	void GetColumnBinding(Expression &expression, ColumnBinding &binding);
	void CreateHyperGraphEdges();
	GeneratedJoin GenerateJoins(vector<unique_ptr<LogicalOperator>> &extracted_relations, JoinRelationSet &set);

	vector<reference<LogicalOperator>> filter_operators;
	vector<unique_ptr<FilterInfo>> filter_bindings;
	QueryGraphEdges query_graph_edges;
};

} // namespace vellum
