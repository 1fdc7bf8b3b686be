#pragma once

#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class PhysicalOperator;
class Pipeline;

//! The grid of nodes that every plan renderer draws.
//!
//! The layout is not built yet: both constructors raise NotImplementedException until the
//! render tree arrives.
class RenderTree {
public:
	virtual ~RenderTree();

	//! The grid of an operator's subtree.
	static unique_ptr<RenderTree> CreateRenderTree(const PhysicalOperator &op);
	//! The grid of one pipeline's chain of operators.
	static unique_ptr<RenderTree> CreateRenderTree(const Pipeline &pipeline);
};

} // namespace vellum
