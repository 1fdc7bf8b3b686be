#include "vellum/optimizer/join_order/plan_enumerator.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/optimizer/join_order/cost_model.hpp"
#include "vellum/optimizer/join_order/query_graph_manager.hpp"

#include <algorithm>

namespace vellum {

//! Every non-empty subset of the neighbours, by size, each once.
static vector<std::unordered_set<idx_t>> GetAllNeighborSets(vector<idx_t> neighbors) {
	vector<std::unordered_set<idx_t>> result;
	std::sort(neighbors.begin(), neighbors.end());
	vector<std::pair<std::unordered_set<idx_t>, idx_t>> working;
	for (auto neighbor : neighbors) {
		result.push_back({neighbor});
		working.emplace_back(std::unordered_set<idx_t> {neighbor}, neighbor);
	}
	while (!working.empty()) {
		vector<std::pair<std::unordered_set<idx_t>, idx_t>> next;
		for (auto &entry : working) {
			for (auto neighbor : neighbors) {
				if (neighbor > entry.second) {
					auto grown = entry.first;
					grown.insert(neighbor);
					next.emplace_back(std::move(grown), neighbor);
				}
			}
		}
		for (auto &entry : next) {
			result.push_back(entry.first);
		}
		working = std::move(next);
	}
	return result;
}

unique_ptr<DPJoinNode> PlanEnumerator::CreateJoinTree(JoinRelationSet &set,
                                                      const vector<reference<NeighborInfo>> &possible_connections,
                                                      DPJoinNode &left, DPJoinNode &right) {
	auto *best_connection = &possible_connections.back().get();
	for (auto &connection : possible_connections) {
		bool has_join_filter = false;
		for (auto &filter : connection.get().filters) {
			if (filter->join_type != JoinType::INVALID) {
				has_join_filter = true;
				break;
			}
		}
		if (has_join_filter) {
			best_connection = &connection.get();
			break;
		}
	}
	auto cost = cost_model.ComputeCost(left, right);
	auto result = make_uniq<DPJoinNode>(set, best_connection, left.set, right.set, cost);
	result->cardinality = cost_model.cardinality_estimator.EstimateCardinalityWithSetAsCount(set);
	return result;
}

DPJoinNode &PlanEnumerator::EmitPair(JoinRelationSet &left, JoinRelationSet &right,
                                     const vector<reference<NeighborInfo>> &info) {
	auto left_plan = plans.find(left);
	auto right_plan = plans.find(right);
	if (left_plan == plans.end() || right_plan == plans.end()) {
		throw InternalException("No left or right plan: internal error in join order optimizer");
	}
	auto &new_set = query_graph_manager.set_manager.Union(left, right);
	auto candidate = CreateJoinTree(new_set, info, *left_plan->second, *right_plan->second);
	auto entry = plans.find(new_set);
	if (entry == plans.end()) {
		auto &result = *candidate;
		plans[new_set] = std::move(candidate);
		return result;
	}
	if (entry->second->cost > candidate->cost) {
		entry->second = std::move(candidate);
	}
	return *entry->second;
}

bool PlanEnumerator::TryEmitPair(JoinRelationSet &left, JoinRelationSet &right,
                                 const vector<reference<NeighborInfo>> &info) {
	pairs++;
	if (pairs > MAX_PAIRS) {
		return false;
	}
	EmitPair(left, right, info);
	return true;
}

bool PlanEnumerator::EmitCSG(JoinRelationSet &node) {
	auto relation_count = query_graph_manager.relation_manager.NumRelations();
	if (node.count == relation_count) {
		return true;
	}
	std::unordered_set<idx_t> exclusion_set;
	for (idx_t i = 0; i < node.relations[0]; i++) {
		exclusion_set.insert(i);
	}
	for (idx_t i = 0; i < node.count; i++) {
		exclusion_set.insert(node.relations[i]);
	}
	auto neighbors = query_graph.GetNeighbors(node, exclusion_set);
	if (neighbors.empty()) {
		return true;
	}
	std::sort(neighbors.begin(), neighbors.end(), std::greater<idx_t>());
	auto neighbor_exclusion = exclusion_set;
	neighbor_exclusion.insert(neighbors.begin(), neighbors.end());
	for (auto neighbor : neighbors) {
		auto &neighbor_set = query_graph_manager.set_manager.GetJoinRelation(neighbor);
		auto connections = query_graph.GetConnections(node, neighbor_set);
		if (!connections.empty() && !TryEmitPair(node, neighbor_set, connections)) {
			return false;
		}
		if (!EnumerateCmpRecursive(node, neighbor_set, neighbor_exclusion)) {
			return false;
		}
		neighbor_exclusion.erase(neighbor);
	}
	return true;
}

bool PlanEnumerator::EnumerateCmpRecursive(JoinRelationSet &left, JoinRelationSet &right,
                                           std::unordered_set<idx_t> &exclusion_set) {
	auto neighbors = query_graph.GetNeighbors(right, exclusion_set);
	if (neighbors.empty()) {
		return true;
	}
	vector<reference<JoinRelationSet>> union_sets;
	for (auto &subset : GetAllNeighborSets(neighbors)) {
		auto &neighbor = query_graph_manager.set_manager.GetJoinRelation(subset);
		auto &combined = query_graph_manager.set_manager.Union(right, neighbor);
		if (plans.find(combined) != plans.end()) {
			auto connections = query_graph.GetConnections(left, combined);
			if (!connections.empty() && !TryEmitPair(left, combined, connections)) {
				return false;
			}
		}
		union_sets.push_back(combined);
	}
	auto new_exclusion = exclusion_set;
	new_exclusion.insert(neighbors.begin(), neighbors.end());
	for (auto &combined : union_sets) {
		if (!EnumerateCmpRecursive(left, combined, new_exclusion)) {
			return false;
		}
	}
	return true;
}

bool PlanEnumerator::EnumerateCSGRecursive(JoinRelationSet &node, std::unordered_set<idx_t> &exclusion_set) {
	auto neighbors = query_graph.GetNeighbors(node, exclusion_set);
	if (neighbors.empty()) {
		return true;
	}
	vector<reference<JoinRelationSet>> union_sets;
	for (auto &subset : GetAllNeighborSets(neighbors)) {
		auto &neighbor = query_graph_manager.set_manager.GetJoinRelation(subset);
		auto &grown = query_graph_manager.set_manager.Union(node, neighbor);
		if (plans.find(grown) != plans.end() && !EmitCSG(grown)) {
			return false;
		}
		union_sets.push_back(grown);
	}
	auto new_exclusion = exclusion_set;
	new_exclusion.insert(neighbors.begin(), neighbors.end());
	for (auto &grown : union_sets) {
		if (!EnumerateCSGRecursive(grown, new_exclusion)) {
			return false;
		}
	}
	return true;
}

bool PlanEnumerator::SolveJoinOrderExactly() {
	auto relation_count = query_graph_manager.relation_manager.NumRelations();
	for (idx_t i = relation_count; i > 0; i--) {
		auto &start = query_graph_manager.set_manager.GetJoinRelation(i - 1);
		if (!EmitCSG(start)) {
			return false;
		}
		std::unordered_set<idx_t> exclusion_set;
		for (idx_t j = 0; j < i; j++) {
			exclusion_set.insert(j);
		}
		if (!EnumerateCSGRecursive(start, exclusion_set)) {
			return false;
		}
	}
	return true;
}

void PlanEnumerator::SolveJoinOrderApproximately() {
	auto &set_manager = query_graph_manager.set_manager;
	vector<reference<JoinRelationSet>> join_relations;
	for (idx_t i = 0; i < query_graph_manager.relation_manager.NumRelations(); i++) {
		join_relations.push_back(set_manager.GetJoinRelation(i));
	}
	while (join_relations.size() > 1) {
		optional_ptr<DPJoinNode> best;
		idx_t best_left = 0;
		idx_t best_right = 0;
		for (idx_t i = 0; i < join_relations.size(); i++) {
			auto &left = join_relations[i].get();
			for (idx_t j = i + 1; j < join_relations.size(); j++) {
				auto &right = join_relations[j].get();
				auto connections = query_graph.GetConnections(left, right);
				if (connections.empty()) {
					continue;
				}
				auto &node = EmitPair(left, right, connections);
				if (!best || best->cost > node.cost) {
					best = &node;
					best_left = i;
					best_right = j;
				}
			}
		}
		if (!best) {
			// nothing connected: join the two cheapest pieces by a cross product
			optional_ptr<DPJoinNode> first;
			optional_ptr<DPJoinNode> second;
			idx_t first_position = 0;
			idx_t second_position = 1;
			auto first_entry = plans.find(join_relations[0]);
			auto second_entry = plans.find(join_relations[1]);
			if (first_entry != plans.end()) {
				first = first_entry->second.get();
			}
			if (second_entry != plans.end()) {
				second = second_entry->second.get();
			}
			for (idx_t k = 2; k < join_relations.size(); k++) {
				auto entry = plans.find(join_relations[k]);
				if (entry == plans.end()) {
					continue;
				}
				auto &plan = *entry->second;
				if (first && first->cost > plan.cost) {
					first = &plan;
					first_position = k;
				} else if (second && second->cost > plan.cost) {
					second = &plan;
					second_position = k;
				}
			}
			if (!first || !second) {
				throw InternalException("Internal error in join order optimizer");
			}
			query_graph_manager.CreateQueryGraphCrossProduct(first->set, second->set);
			auto connections = query_graph.GetConnections(first->set, second->set);
			best = &EmitPair(first->set, second->set, connections);
			best_left = std::min(first_position, second_position);
			best_right = std::max(first_position, second_position);
		}
		auto &new_set = set_manager.Union(join_relations[best_left], join_relations[best_right]);
		join_relations.erase(join_relations.begin() + static_cast<std::ptrdiff_t>(best_right));
		join_relations.erase(join_relations.begin() + static_cast<std::ptrdiff_t>(best_left));
		join_relations.push_back(new_set);
	}
}

void PlanEnumerator::GenerateCrossProducts() {
	auto &relation_manager = query_graph_manager.relation_manager;
	auto relation_count = relation_manager.NumRelations();
	for (idx_t i = 0; i < relation_count; i++) {
		auto &left = query_graph_manager.set_manager.GetJoinRelation(i);
		for (idx_t j = 0; j < relation_count; j++) {
			if (i == j || !relation_manager.CrossProductWithRelationAllowed(i) ||
			    !relation_manager.CrossProductWithRelationAllowed(j)) {
				continue;
			}
			auto &right = query_graph_manager.set_manager.GetJoinRelation(j);
			query_graph_manager.CreateQueryGraphCrossProduct(left, right);
		}
	}
}

void PlanEnumerator::InitLeafPlans() {
	auto relation_stats = query_graph_manager.relation_manager.GetRelationStats();
	cost_model.cardinality_estimator.InitEquivalentRelations(query_graph_manager.GetFilterBindings());
	for (idx_t i = 0; i < relation_stats.size(); i++) {
		auto &set = query_graph_manager.set_manager.GetJoinRelation(i);
		auto leaf = make_uniq<DPJoinNode>(set);
		leaf->cost = 0;
		leaf->cardinality = relation_stats[i].cardinality;
		plans[set] = std::move(leaf);
		cost_model.cardinality_estimator.InitCardinalityEstimatorProps(&set, relation_stats[i]);
	}
}

void PlanEnumerator::SolveJoinOrder() {
	Value force_setting;
	bool force_no_cross_product = false;
	if (query_graph_manager.context.TryGetCurrentSetting("debug_force_no_cross_product", force_setting) !=
	        SettingScope::INVALID &&
	    !force_setting.IsNull()) {
		force_no_cross_product = force_setting.GetValue<bool>();
	}
	auto relation_count = query_graph_manager.relation_manager.NumRelations();
	std::unordered_set<idx_t> all;
	for (idx_t i = 0; i < relation_count; i++) {
		all.insert(i);
	}
	auto &total_relation = query_graph_manager.set_manager.GetJoinRelation(all);
	// one round of cross products connects every relation that allows them; should the graph
	// still not be connected, the greedy pass (whose cross products ignore the refusals) ends it
	for (idx_t attempt = 0; attempt < 2; attempt++) {
		if (relation_count > THRESHOLD_TO_SWAP_TO_APPROXIMATE || !SolveJoinOrderExactly()) {
			SolveJoinOrderApproximately();
		}
		if (plans.find(total_relation) != plans.end()) {
			return;
		}
		if (force_no_cross_product) {
			throw InvalidInputException(
			    "Query requires a cross-product, but 'force_no_cross_product' PRAGMA is enabled");
		}
		GenerateCrossProducts();
	}
	SolveJoinOrderApproximately();
}

} // namespace vellum
