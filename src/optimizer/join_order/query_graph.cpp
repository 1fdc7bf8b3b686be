#include "vellum/common/printer.hpp"
#include "vellum/optimizer/join_order/filter_info.hpp"
#include "vellum/optimizer/join_order/query_graph.hpp"

namespace vellum {

static std::string QueryEdgeToString(const QueryGraphEdges::QueryEdge &info, vector<idx_t> prefix) {
	std::string result;
	std::string source = "[";
	for (idx_t i = 0; i < prefix.size(); i++) {
		source += (i > 0 ? ", " : "") + std::to_string(prefix[i]);
	}
	source += "]";
	for (auto &neighbor : info.neighbors) {
		result += source + " -> " + neighbor->neighbor->ToString() + "\n";
	}
	for (auto &child : info.children) {
		auto child_prefix = prefix;
		child_prefix.push_back(child.first);
		result += QueryEdgeToString(*child.second, child_prefix);
	}
	return result;
}

std::string QueryGraphEdges::ToString() const {
	return QueryEdgeToString(root, {});
}

void QueryGraphEdges::Print() const {
	Printer::Print(ToString());
}

QueryGraphEdges::QueryEdge &QueryGraphEdges::GetQueryEdge(JoinRelationSet &left) {
	auto *info = &root;
	for (idx_t i = 0; i < left.count; i++) {
		auto &child = info->children[left.relations[i]];
		if (!child) {
			child = make_uniq<QueryEdge>();
		}
		info = child.get();
	}
	return *info;
}

void QueryGraphEdges::CreateEdge(JoinRelationSet &left, JoinRelationSet &right, optional_ptr<FilterInfo> filter_info) {
	auto &info = GetQueryEdge(left);
	for (auto &neighbor : info.neighbors) {
		if (neighbor->neighbor.get() == &right) {
			if (filter_info) {
				neighbor->filters.push_back(filter_info);
			}
			return;
		}
	}
	auto neighbor = make_uniq<NeighborInfo>(&right);
	if (filter_info) {
		neighbor->filters.push_back(filter_info);
	}
	info.neighbors.push_back(std::move(neighbor));
}

void QueryGraphEdges::EnumerateNeighbors(JoinRelationSet &node,
                                         const std::function<bool(NeighborInfo &)> &callback) const {
	for (idx_t j = 0; j < node.count; j++) {
		auto entry = root.children.find(node.relations[j]);
		if (entry != root.children.end()) {
			EnumerateNeighborsDFS(node, *entry->second, j + 1, callback);
		}
	}
}

bool QueryGraphEdges::EnumerateNeighborsDFS(JoinRelationSet &node, const QueryEdge &info, idx_t index,
                                            const std::function<bool(NeighborInfo &)> &callback) const {
	for (auto &neighbor : info.neighbors) {
		if (callback(*neighbor)) {
			return true;
		}
	}
	for (idx_t i = index; i < node.count; i++) {
		auto entry = info.children.find(node.relations[i]);
		if (entry != info.children.end()) {
			EnumerateNeighborsDFS(node, *entry->second, i + 1, callback);
		}
	}
	return false;
}

vector<idx_t> QueryGraphEdges::GetNeighbors(JoinRelationSet &node, std::unordered_set<idx_t> &exclusion_set) const {
	std::unordered_set<idx_t> result;
	EnumerateNeighbors(node, [&](NeighborInfo &info) -> bool {
		auto smallest = info.neighbor->relations[0];
		if (exclusion_set.find(smallest) == exclusion_set.end()) {
			result.insert(smallest);
		}
		return false;
	});
	return vector<idx_t>(result.begin(), result.end());
}

vector<reference<NeighborInfo>> QueryGraphEdges::GetConnections(JoinRelationSet &node, JoinRelationSet &other) const {
	vector<reference<NeighborInfo>> connections;
	EnumerateNeighbors(node, [&](NeighborInfo &info) -> bool {
		if (JoinRelationSet::IsSubset(other, *info.neighbor)) {
			connections.push_back(info);
		}
		return false;
	});
	return connections;
}

} // namespace vellum
