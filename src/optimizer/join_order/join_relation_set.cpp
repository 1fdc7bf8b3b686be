#include "vellum/common/printer.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"

#include <algorithm>

namespace vellum {

std::string JoinRelationSet::ToString() const {
	std::string result = "[";
	for (idx_t i = 0; i < count; i++) {
		if (i > 0) {
			result += ", ";
		}
		result += std::to_string(relations[i]);
	}
	return result + "]";
}

bool JoinRelationSet::IsSubset(JoinRelationSet &super, JoinRelationSet &sub) {
	if (sub.count > super.count || super.count == 0) {
		return false;
	}
	idx_t position = 0;
	for (idx_t i = 0; i < super.count; i++) {
		if (super.relations[i] == sub.relations[position]) {
			position++;
			if (position == sub.count) {
				return true;
			}
		}
	}
	return false;
}

JoinRelationSet &JoinRelationSetManager::GetJoinRelation(unique_ptr<idx_t[]> relations, idx_t count) {
	auto *node = &root;
	for (idx_t i = 0; i < count; i++) {
		auto &child = node->children[relations[i]];
		if (!child) {
			child = make_uniq<JoinRelationTreeNode>();
		}
		node = child.get();
	}
	if (!node->relation) {
		node->relation = make_uniq<JoinRelationSet>(std::move(relations), count);
	}
	return *node->relation;
}

JoinRelationSet &JoinRelationSetManager::GetJoinRelation(idx_t index) {
	auto relations = unique_ptr<idx_t[]>(new idx_t[1]);
	relations[0] = index;
	return GetJoinRelation(std::move(relations), 1);
}

JoinRelationSet &JoinRelationSetManager::GetJoinRelation(const std::unordered_set<idx_t> &bindings) {
	auto relations = unique_ptr<idx_t[]>(new idx_t[bindings.size()]);
	idx_t count = 0;
	for (auto id : bindings) {
		relations[count++] = id;
	}
	std::sort(relations.get(), relations.get() + count);
	return GetJoinRelation(std::move(relations), count);
}

JoinRelationSet &JoinRelationSetManager::Union(JoinRelationSet &left, JoinRelationSet &right) {
	auto relations = unique_ptr<idx_t[]>(new idx_t[left.count + right.count]);
	idx_t count = 0;
	idx_t i = 0;
	idx_t j = 0;
	while (i < left.count && j < right.count) {
		if (left.relations[i] == right.relations[j]) {
			relations[count++] = left.relations[i++];
			j++;
		} else if (left.relations[i] < right.relations[j]) {
			relations[count++] = left.relations[i++];
		} else {
			relations[count++] = right.relations[j++];
		}
	}
	for (; i < left.count; i++) {
		relations[count++] = left.relations[i];
	}
	for (; j < right.count; j++) {
		relations[count++] = right.relations[j];
	}
	return GetJoinRelation(std::move(relations), count);
}

void JoinRelationSetManager::ToString(const JoinRelationTreeNode &node, std::string &result) {
	if (node.relation) {
		result += node.relation->ToString() + "\n";
	}
	for (auto &child : node.children) {
		ToString(*child.second, result);
	}
}

std::string JoinRelationSetManager::ToString() const {
	std::string result;
	ToString(root, result);
	return result;
}

void JoinRelationSetManager::Print() const {
	Printer::Print(ToString());
}

} // namespace vellum
