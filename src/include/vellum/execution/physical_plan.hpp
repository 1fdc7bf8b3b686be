#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

//! The physical operators of one prepared statement and the root of their tree; destroying
//! the plan destroys its operators.
//!
//! Least form: the root.
class PhysicalPlan {
public:
	PhysicalOperator &Root() { return *root; }
	void SetRoot(PhysicalOperator &op) { root = &op; }

private:
	optional_ptr<PhysicalOperator> root;
};

} // namespace vellum
