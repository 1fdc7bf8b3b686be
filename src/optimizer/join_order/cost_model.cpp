#include "vellum/optimizer/join_order/cost_model.hpp"

#include "vellum/optimizer/join_order/plan_enumerator.hpp"
#include "vellum/optimizer/join_order/query_graph_manager.hpp"

namespace vellum {

double CostModel::ComputeCost(DPJoinNode &left, DPJoinNode &right) {
	auto &combination = query_graph_manager.set_manager.Union(left.set, right.set);
	auto join_cardinality = cardinality_estimator.EstimateCardinalityWithSet(combination);
	return join_cardinality + left.cost + right.cost;
}

} // namespace vellum
