#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/optimizer/join_order/query_graph_manager.hpp"
#include "vellum/optimizer/join_order/relation_statistics_helper.hpp"

#include <unordered_map>
#include <unordered_set>

namespace vellum {

class ClientContext;
class LogicalOperator;

//! The cost-based join ordering of one region of a plan: extracts the relations and join
//! filters, enumerates join orders, rebuilds the cheapest. Subtrees outside the region are
//! optimized by child optimizers, one level deeper.
class JoinOrderOptimizer {
public:
	explicit JoinOrderOptimizer(ClientContext &context);
	JoinOrderOptimizer(JoinOrderOptimizer &&other) noexcept = default;

	//! The plan with its region reordered; writes the statistics of the result into `stats`.
	unique_ptr<LogicalOperator> Optimize(unique_ptr<LogicalOperator> plan,
	                                     optional_ptr<RelationStats> stats = nullptr);
	JoinOrderOptimizer CreateChildOptimizer();

	//! Keeps an existing entry.
	void AddMaterializedCTEStats(idx_t index, RelationStats &&stats);
	RelationStats GetMaterializedCTEStats(idx_t index);
	void AddDelimScanStats(RelationStats &stats);
	RelationStats GetDelimScanStats();

	ClientContext &context;
	std::unordered_set<idx_t> recursive_ctes;

private:
	QueryGraphManager query_graph_manager;
	std::unordered_map<idx_t, RelationStats> materialized_cte_stats;
	optional_ptr<RelationStats> delim_scan_stats;
	idx_t depth;
};

} // namespace vellum
