#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

//! A set of relations of one join region, its ids strictly ascending. Sets are handed out
//! canonically by a JoinRelationSetManager, so two sets are equal exactly when they are the same
//! object.
struct JoinRelationSet {
	JoinRelationSet(unique_ptr<idx_t[]> relations, idx_t count) : relations(std::move(relations)), count(count) {}

	unique_ptr<idx_t[]> relations;
	idx_t count;

	//! "[0, 2, 5]"; "[]" for the empty set.
	std::string ToString() const;
	//! Whether every id of `sub` (not empty) is in `super`.
	static bool IsSubset(JoinRelationSet &super, JoinRelationSet &sub);
};

//! Hands out one JoinRelationSet per distinct set of relation ids, kept until the manager dies.
class JoinRelationSetManager {
public:
	//! The set of the first `count` ids, which must be strictly ascending.
	JoinRelationSet &GetJoinRelation(unique_ptr<idx_t[]> relations, idx_t count);
	JoinRelationSet &GetJoinRelation(idx_t index);
	JoinRelationSet &GetJoinRelation(const std::unordered_set<idx_t> &bindings);
	JoinRelationSet &Union(JoinRelationSet &left, JoinRelationSet &right);

	//! Every set handed out so far, one per line.
	std::string ToString() const;
	void Print() const;

private:
	struct JoinRelationTreeNode {
		unique_ptr<JoinRelationSet> relation;
		std::unordered_map<idx_t, unique_ptr<JoinRelationTreeNode>> children;
	};
	static void ToString(const JoinRelationTreeNode &node, std::string &result);

	JoinRelationTreeNode root;
};

} // namespace vellum
