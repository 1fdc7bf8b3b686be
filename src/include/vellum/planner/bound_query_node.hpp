#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

#include <string>

namespace vellum {

//! A bound query node: a SELECT, set operation or CTE node with its result names and types and
//! its bound result modifiers, waiting to be planned.
//!
//! So far the part every kind shares; the kinds come with query-node binding.
class BoundQueryNode {
public:
	explicit BoundQueryNode(QueryNodeType type) : type(type) {}
	virtual ~BoundQueryNode() = default;

	QueryNodeType type;
	vector<unique_ptr<BoundResultModifier>> modifiers;
	vector<std::string> names;
	vector<LogicalType> types;

public:
	//! The table index under which the node's output columns are bound; each kind of node
	//! answers it (InternalException for the base).
	virtual idx_t GetRootIndex() {
		throw InternalException("GetRootIndex of a bound query node without a kind");
	}

	//! InternalException "Failed to cast bound query node to type - query node type mismatch"
	//! when the node is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast bound query node to type - query node type mismatch");
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast bound query node to type - query node type mismatch");
		}
		return static_cast<const TARGET &>(*this);
	}
};

} // namespace vellum
