#include "vellum/common/render_tree.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

#include "vellum/common/string_util.hpp"
#include "vellum/planner/logical_operator.hpp"

#include <algorithm>

namespace vellum {

namespace {

void GetTreeWidthHeight(const LogicalOperator &op, idx_t &width, idx_t &height) {
	if (op.children.empty()) {
		width = 1;
		height = 1;
		return;
	}
	width = 0;
	height = 0;
	for (auto &child : op.children) {
		idx_t child_width, child_height;
		GetTreeWidthHeight(*child, child_width, child_height);
		width += child_width;
		height = std::max(height, child_height);
	}
	height++;
}

idx_t CreateTreeRecursive(RenderTree &result, const LogicalOperator &op, idx_t x, idx_t y) {
	auto node = make_uniq<RenderTreeNode>(op.GetName(), op.ParamsToString());
	if (op.children.empty()) {
		result.SetNode(x, y, std::move(node));
		return 1;
	}
	idx_t width = 0;
	for (auto &child : op.children) {
		// the checked pointer reports a null child
		auto &child_op = *child;
		node->AddChildPosition(x + width, y + 1);
		width += CreateTreeRecursive(result, child_op, x + width, y + 1);
	}
	result.SetNode(x, y, std::move(node));
	return width;
}

std::string SanitizeKey(const std::string &key) {
	if (!StringUtil::StartsWith(key, "__")) {
		return key;
	}
	auto result = StringUtil::Replace(key, "__", "");
	result = StringUtil::Replace(result, "_", " ");
	return StringUtil::Title(result);
}

} // namespace

RenderTree::RenderTree(idx_t width_p, idx_t height_p) : width(width_p), height(height_p) {
	nodes.resize((width + 1) * (height + 1));
}

RenderTree::~RenderTree() = default;

unique_ptr<RenderTree> RenderTree::CreateRenderTree(const LogicalOperator &op) {
	idx_t width, height;
	GetTreeWidthHeight(op, width, height);
	auto result = make_uniq<RenderTree>(width, height);
	CreateTreeRecursive(*result, op, 0, 0);
	return result;
}

unique_ptr<RenderTree> RenderTree::CreateRenderTree(const PhysicalOperator &op) {
	throw NotImplementedException("Laying out physical plans for rendering is not implemented yet");
}

unique_ptr<RenderTree> RenderTree::CreateRenderTree(const Pipeline &pipeline) {
	throw NotImplementedException("Laying out pipelines for rendering is not implemented yet");
}

optional_ptr<RenderTreeNode> RenderTree::GetNode(idx_t x, idx_t y) {
	if (x >= width || y >= height) {
		return nullptr;
	}
	return nodes[GetPosition(x, y)].get();
}

bool RenderTree::HasNode(idx_t x, idx_t y) const {
	if (x >= width || y >= height) {
		return false;
	}
	return nodes[GetPosition(x, y)].get() != nullptr;
}

void RenderTree::SetNode(idx_t x, idx_t y, unique_ptr<RenderTreeNode> node) {
	nodes[GetPosition(x, y)] = std::move(node);
}

void RenderTree::SanitizeKeyNames() {
	for (idx_t i = 0; i < width * height; i++) {
		auto &node = nodes[i];
		if (!node) {
			continue;
		}
		InsertionOrderPreservingMap<std::string> sanitized;
		for (auto &entry : node->details) {
			// insert keeps the first pair of two keys that sanitize to the same label
			sanitized.insert(SanitizeKey(entry.first), entry.second);
		}
		node->details = std::move(sanitized);
	}
}

} // namespace vellum
