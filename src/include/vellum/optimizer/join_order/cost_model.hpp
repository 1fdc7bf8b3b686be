#pragma once

#include "vellum/optimizer/join_order/cardinality_estimator.hpp"

namespace vellum {

class QueryGraphManager;
struct DPJoinNode;

//! Rates a join as its estimated result size plus the costs of its inputs: a plan costs the sum
//! of the sizes of all its intermediate results.
class CostModel {
public:
	explicit CostModel(QueryGraphManager &query_graph_manager) : query_graph_manager(query_graph_manager) {}

	double ComputeCost(DPJoinNode &left, DPJoinNode &right);

	QueryGraphManager &query_graph_manager;
	CardinalityEstimator cardinality_estimator;
};

} // namespace vellum
