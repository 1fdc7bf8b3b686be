#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

#include <string>

namespace vellum {

class MetaPipeline;

//! A recursive common table expression: runs its anchor once, then its recursive part again and
//! again over the working table until no new rows appear.
//!
//! This holds only what the executor needs: the fields the planner fills and the recursive
//! meta-pipeline the executor readies and drops. Building and running the recursion come with
//! the operators: BuildPipelines raises NotImplementedException until then.
class PhysicalRecursiveCTE : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::RECURSIVE_CTE;

	PhysicalRecursiveCTE(PhysicalPlan &physical_plan, std::string ctename, idx_t table_index, vector<LogicalType> types,
	                     bool union_all, PhysicalOperator &top, PhysicalOperator &bottom, idx_t estimated_cardinality);
	~PhysicalRecursiveCTE() override;

	std::string ctename;
	idx_t table_index;
	bool union_all;
	//! The pipelines of the recursive part, rerun for every iteration.
	shared_ptr<MetaPipeline> recursive_meta_pipeline;

public:
	bool IsSink() const override;
	bool IsSource() const override;
	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override;
};

} // namespace vellum
