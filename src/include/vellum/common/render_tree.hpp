#pragma once

#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class LogicalOperator;
class PhysicalOperator;
class Pipeline;

//! One cell of a render tree's grid.
struct GridCell {
	GridCell(idx_t x, idx_t y) : x(x), y(y) {}
	idx_t x;
	idx_t y;
};

//! One box of a rendered plan: its title, its key/value lines and the cells of its children.
struct RenderTreeNode {
	RenderTreeNode(std::string name, InsertionOrderPreservingMap<std::string> details)
	    : name(std::move(name)), details(std::move(details)) {}

	std::string name;
	InsertionOrderPreservingMap<std::string> details;
	vector<GridCell> child_cells;

	void AddChildPosition(idx_t x, idx_t y) { child_cells.emplace_back(x, y); }
};

//! The renderer-independent grid layout of a plan: one node per cell, each node in the leftmost
//! column of its subtree and one row above its children. Built, drawn and destroyed on one
//! thread; it owns its nodes.
class RenderTree {
public:
	RenderTree(idx_t width, idx_t height);
	~RenderTree();

	const idx_t width;
	const idx_t height;

public:
	//! The grid of a logical plan. InternalException "Attempted to dereference unique_ptr that is
	//! NULL!" for a null child.
	static unique_ptr<RenderTree> CreateRenderTree(const LogicalOperator &op);
	//! The grid of a physical plan. NotImplementedException until physical plans are laid out.
	static unique_ptr<RenderTree> CreateRenderTree(const PhysicalOperator &op);
	//! The grid of one pipeline's chain of operators. NotImplementedException until physical
	//! plans are laid out.
	static unique_ptr<RenderTree> CreateRenderTree(const Pipeline &pipeline);

	idx_t GetPosition(idx_t x, idx_t y) const { return x + y * width; }
	//! Empty outside the grid or for an empty cell.
	optional_ptr<RenderTreeNode> GetNode(idx_t x, idx_t y);
	bool HasNode(idx_t x, idx_t y) const;
	//! Requires: x < width and y < height. Replaces the node that was there.
	void SetNode(idx_t x, idx_t y, unique_ptr<RenderTreeNode> node);
	//! Rewrites the statistic keys ("__estimated_cardinality__") as display labels ("Estimated
	//! Cardinality"); the first of two lines whose keys then collide wins.
	void SanitizeKeyNames();

private:
	vector<unique_ptr<RenderTreeNode>> nodes;
};

} // namespace vellum
