#pragma once

#include "vellum/common/enums/explain_format.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <ostream>

namespace vellum {

class RenderTree;

//! Draws a render tree of a plan in one output format.
//!
//! The renderers are not built yet: CreateRenderer raises NotImplementedException for every
//! format until the plan renderers arrive.
class TreeRenderer {
public:
	virtual ~TreeRenderer();

	//! The renderer for a format.
	static unique_ptr<TreeRenderer> CreateRenderer(ExplainFormat format);
	//! Writes the rendered tree to the stream.
	virtual void ToStream(RenderTree &root, std::ostream &out) = 0;
};

} // namespace vellum
