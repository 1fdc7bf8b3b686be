#pragma once

#include "vellum/common/enums/join_type.hpp"
#include "vellum/execution/caching_physical_operator.hpp"

namespace vellum {

class DataChunk;
class LogicalOperator;
class MetaPipeline;
class Pipeline;

//! The common frame of every join: child 0 (left) is the probe side, streamed through the join
//! in the pipeline that reaches it; child 1 (right) is the build side, consumed completely by
//! the join as a sink in a child meta-pipeline of type JOIN_BUILD before probing starts.
class PhysicalJoin : public CachingPhysicalOperator {
public:
	PhysicalJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperatorType type, JoinType join_type,
	             idx_t estimated_cardinality);

	JoinType join_type;

public:
	OrderPreservationType OperatorOrder() const override;
	OrderPreservationType SourceOrder() const override;
	bool SinkOrderDependent() const override;
	vector<reference<const PhysicalOperator>> GetSources() const override;
	void BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) override;

	//! Whether a join of this type produces nothing once its build side is known to be empty.
	static bool EmptyResultIfRHSIsEmpty(JoinType type);
	//! Whether any row of any column of the chunk is NULL.
	static bool HasNullValues(DataChunk &chunk);
	//! The left rows whose flag is true (semi) or false (anti), sliced without copying.
	static void ConstructSemiJoinResult(DataChunk &left, DataChunk &result, const bool flags[]);
	static void ConstructAntiJoinResult(DataChunk &left, DataChunk &result, const bool flags[]);
	//! The left columns followed by the BOOLEAN mark: true on a match, NULL for a NULL key or
	//! when no match exists but the build side held a NULL key, false otherwise. Without
	//! flags every mark is false.
	static void ConstructMarkJoinResult(DataChunk &keys, DataChunk &left, DataChunk &result, const bool flags[],
	                                    bool has_null);
	//! The pipeline construction shared by every operator with a probe and a build side.
	static void BuildJoinPipelines(Pipeline &current, MetaPipeline &meta_pipeline, PhysicalOperator &op,
	                               bool build_right = true);
};

//! Whether the join type keeps unmatched left rows (LEFT, FULL).
bool IsLeftOuterJoin(JoinType type);
//! Whether the join type keeps unmatched right rows (RIGHT, FULL).
bool IsRightOuterJoin(JoinType type);
//! Whether build rows must be emitted after probing (RIGHT, FULL, RIGHT_SEMI, RIGHT_ANTI).
bool PropagatesBuildSide(JoinType type);

} // namespace vellum
