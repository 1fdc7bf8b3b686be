#include "vellum/common/tree_renderer.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/render_tree.hpp"

namespace vellum {

TreeRenderer::~TreeRenderer() = default;

unique_ptr<TreeRenderer> TreeRenderer::CreateRenderer(ExplainFormat format) {
	throw NotImplementedException("Rendering plans in the %s format is not implemented yet",
	                              EnumUtil::ToChars<ExplainFormat>(format));
}

RenderTree::~RenderTree() = default;

unique_ptr<RenderTree> RenderTree::CreateRenderTree(const PhysicalOperator &op) {
	throw NotImplementedException("Laying out physical plans for rendering is not implemented yet");
}

unique_ptr<RenderTree> RenderTree::CreateRenderTree(const Pipeline &pipeline) {
	throw NotImplementedException("Laying out pipelines for rendering is not implemented yet");
}

} // namespace vellum
