#pragma once

#include "vellum/common/enums/explain_format.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <ostream>

namespace vellum {

class RenderTree;

//! Draws a render tree in one output format. The renderers themselves (text, JSON, HTML,
//! Graphviz, YAML) come with plan rendering; until then every format reports that it is not
//! implemented, so that a plan is never shown in a layout no reader expects.
class TreeRenderer {
public:
	virtual ~TreeRenderer() = default;

	//! The renderer of the format. NotImplementedException for a format without one (all of
	//! them until plan rendering is built).
	static unique_ptr<TreeRenderer> CreateRenderer(ExplainFormat format);

	//! Sanitizes the tree's key names unless the renderer shows raw keys, then draws it.
	void ToStream(RenderTree &root, std::ostream &stream);

protected:
	virtual void ToStreamInternal(RenderTree &root, std::ostream &stream) = 0;
	virtual bool UsesRawKeyNames() { return false; }
};

} // namespace vellum
