#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"
#include "vellum/optimizer/join_order/query_graph.hpp"

#include <unordered_map>
#include <unordered_set>

namespace vellum {

class CostModel;
class QueryGraphManager;

//! One candidate plan for one relation set: a base relation, or a join of two sets.
struct DPJoinNode {
	//! A base relation.
	explicit DPJoinNode(JoinRelationSet &set) : set(set), info(nullptr), is_leaf(true), left_set(set), right_set(set) {}
	DPJoinNode(JoinRelationSet &set, optional_ptr<NeighborInfo> info, JoinRelationSet &left,
	           JoinRelationSet &right, double cost)
	    : set(set), info(info), is_leaf(false), left_set(left), right_set(right), cost(cost) {}

	JoinRelationSet &set;
	//! The edge whose filters become the join's conditions; null for a base relation.
	optional_ptr<NeighborInfo> info;
	bool is_leaf;
	JoinRelationSet &left_set;
	JoinRelationSet &right_set;
	double cost = 0;
	idx_t cardinality = 0;
};

using plan_map_t = std::unordered_map<reference<JoinRelationSet>, unique_ptr<DPJoinNode>,
                                      ReferenceHashFunction<JoinRelationSet>, ReferenceEquality<JoinRelationSet>>;

//! Finds the cheapest join tree of a region: exactly, over connected subgraph and complement
//! pairs, for small regions within a pair budget, greedily otherwise; adds cross products when
//! the join graph is not connected.
class PlanEnumerator {
public:
	//! Regions with more relations go straight to the greedy pass.
	static constexpr idx_t THRESHOLD_TO_SWAP_TO_APPROXIMATE = 11;
	//! Pair attempts the exact pass may make before it gives up.
	static constexpr idx_t MAX_PAIRS = 9999;

	PlanEnumerator(QueryGraphManager &query_graph_manager, CostModel &cost_model, const QueryGraphEdges &query_graph)
	    : query_graph(query_graph), query_graph_manager(query_graph_manager), cost_model(cost_model) {}

	void InitLeafPlans();
	void SolveJoinOrder();
	const plan_map_t &GetPlans() const { return plans; }

private:
	bool SolveJoinOrderExactly();
	void SolveJoinOrderApproximately();
	void GenerateCrossProducts();
	bool EmitCSG(JoinRelationSet &node);
	bool EnumerateCSGRecursive(JoinRelationSet &node, std::unordered_set<idx_t> &exclusion_set);
	bool EnumerateCmpRecursive(JoinRelationSet &left, JoinRelationSet &right,
	                           std::unordered_set<idx_t> &exclusion_set);
	bool TryEmitPair(JoinRelationSet &left, JoinRelationSet &right, const vector<reference<NeighborInfo>> &info);
	DPJoinNode &EmitPair(JoinRelationSet &left, JoinRelationSet &right, const vector<reference<NeighborInfo>> &info);
	unique_ptr<DPJoinNode> CreateJoinTree(JoinRelationSet &set, const vector<reference<NeighborInfo>> &possible_connections,
	                                      DPJoinNode &left, DPJoinNode &right);

	const QueryGraphEdges &query_graph;
	idx_t pairs = 0;
	QueryGraphManager &query_graph_manager;
	CostModel &cost_model;
	plan_map_t plans;
};

} // namespace vellum
