#include "vellum/execution/operator/set/physical_recursive_cte.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parallel/meta_pipeline.hpp"

namespace vellum {

PhysicalRecursiveCTE::PhysicalRecursiveCTE(PhysicalPlan &physical_plan, std::string ctename, idx_t table_index,
                                           vector<LogicalType> types, bool union_all, PhysicalOperator &top,
                                           PhysicalOperator &bottom, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::RECURSIVE_CTE, std::move(types), estimated_cardinality),
      ctename(std::move(ctename)), table_index(table_index), union_all(union_all) {
	children.push_back(top);
	children.push_back(bottom);
}

PhysicalRecursiveCTE::~PhysicalRecursiveCTE() = default;

bool PhysicalRecursiveCTE::IsSink() const {
	return true;
}

bool PhysicalRecursiveCTE::IsSource() const {
	return true;
}

void PhysicalRecursiveCTE::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	throw NotImplementedException("Recursive common table expressions cannot be executed yet");
}

} // namespace vellum
