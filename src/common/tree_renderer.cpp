#include "vellum/common/tree_renderer.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/render_tree.hpp"

namespace vellum {

unique_ptr<TreeRenderer> TreeRenderer::CreateRenderer(ExplainFormat format) {
	switch (format) {
	case ExplainFormat::DEFAULT:
	case ExplainFormat::TEXT:
	case ExplainFormat::JSON:
	case ExplainFormat::HTML:
	case ExplainFormat::GRAPHVIZ:
	case ExplainFormat::YAML:
		throw NotImplementedException("Rendering plans as %s is not implemented yet",
		                              EnumUtil::ToChars<ExplainFormat>(format));
	default:
		throw NotImplementedException("ExplainFormat %s not implemented", EnumUtil::ToChars<ExplainFormat>(format));
	}
}

void TreeRenderer::ToStream(RenderTree &root, std::ostream &stream) {
	if (!UsesRawKeyNames()) {
		root.SanitizeKeyNames();
	}
	ToStreamInternal(root, stream);
}

} // namespace vellum
