#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

//! The executable plan node.
//!
//! Least form: the node's output types; the source, operator and sink interfaces come with
//! the physical operators.
class PhysicalOperator {
public:
	virtual ~PhysicalOperator() = default;

	vector<LogicalType> types;
};

} // namespace vellum
