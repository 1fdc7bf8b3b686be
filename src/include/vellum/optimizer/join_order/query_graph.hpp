#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"

#include <functional>

namespace vellum {

struct FilterInfo;

//! One directed hyperedge: the target set and the filters that connect the source with it.
struct NeighborInfo {
	explicit NeighborInfo(optional_ptr<JoinRelationSet> neighbor) : neighbor(neighbor) {}

	optional_ptr<JoinRelationSet> neighbor;
	//! Empty for an edge added as a cross product.
	vector<optional_ptr<FilterInfo>> filters;
};

//! The join graph of one region as hyperedges between relation sets, stored in a tree keyed by
//! the source set's ids so that the edges of every subset of a set are found by one walk.
class QueryGraphEdges {
public:
	struct QueryEdge {
		vector<unique_ptr<NeighborInfo>> neighbors;
		std::unordered_map<idx_t, unique_ptr<QueryEdge>> children;
	};

public:
	//! The ids adjacent to the set (each neighbour set by its smallest id), without the excluded.
	vector<idx_t> GetNeighbors(JoinRelationSet &node, std::unordered_set<idx_t> &exclusion_set) const;
	//! The edges of the set whose target lies within `other`.
	vector<reference<NeighborInfo>> GetConnections(JoinRelationSet &node, JoinRelationSet &other) const;
	//! Adds the edge left -> right, or the filter to that edge when it exists.
	void CreateEdge(JoinRelationSet &left, JoinRelationSet &right, optional_ptr<FilterInfo> info);

	std::string ToString() const;
	void Print() const;

private:
	QueryEdge &GetQueryEdge(JoinRelationSet &left);
	//! Calls the callback on every edge whose source is a non-empty subset of the set; a true
	//! answer skips the rest of that source's subtree.
	void EnumerateNeighbors(JoinRelationSet &node, const std::function<bool(NeighborInfo &)> &callback) const;
	bool EnumerateNeighborsDFS(JoinRelationSet &node, const QueryEdge &info, idx_t index,
	                           const std::function<bool(NeighborInfo &)> &callback) const;

	QueryEdge root;
};

} // namespace vellum
