#include "vellum/execution/physical_plan.hpp"

namespace vellum {

PhysicalPlan::PhysicalPlan(Allocator &allocator) : arena(allocator) {}

PhysicalPlan::~PhysicalPlan() {
	// The arena never runs destructors; operators are destroyed here, in creation order, and
	// their memory goes with the arena afterwards.
	for (auto &op : operators) {
		op.get().~PhysicalOperator();
	}
}

} // namespace vellum
