#include "vellum/execution/operator/join/physical_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

bool IsLeftOuterJoin(JoinType type) {
	return type == JoinType::LEFT || type == JoinType::FULL;
}

bool IsRightOuterJoin(JoinType type) {
	return type == JoinType::RIGHT || type == JoinType::FULL;
}

bool PropagatesBuildSide(JoinType type) {
	return type == JoinType::RIGHT || type == JoinType::FULL || type == JoinType::RIGHT_SEMI ||
	       type == JoinType::RIGHT_ANTI;
}

PhysicalJoin::PhysicalJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperatorType type,
                           JoinType join_type, idx_t estimated_cardinality)
    : CachingPhysicalOperator(physical_plan, type, op.types, estimated_cardinality), join_type(join_type) {
}

OrderPreservationType PhysicalJoin::OperatorOrder() const {
	return OrderPreservationType::NO_ORDER;
}

OrderPreservationType PhysicalJoin::SourceOrder() const {
	return OrderPreservationType::NO_ORDER;
}

bool PhysicalJoin::SinkOrderDependent() const {
	return false;
}

bool PhysicalJoin::EmptyResultIfRHSIsEmpty(JoinType type) {
	// INNER, RIGHT, SEMI, RIGHT_SEMI, RIGHT_ANTI
	constexpr uint32_t mask = 1580;
	auto value = static_cast<uint8_t>(type);
	return value <= 10 && ((mask >> value) & 1) != 0;
}

bool PhysicalJoin::HasNullValues(DataChunk &chunk) {
	for (auto &column : chunk.columns) {
		UnifiedVectorFormat format;
		column.ToUnifiedFormat(chunk.RowCount(), format);
		if (format.validity.AllValid()) {
			continue;
		}
		for (idx_t row = 0; row < chunk.RowCount(); row++) {
			if (!format.validity.RowIsValid(format.sel->GetIndex(row))) {
				return true;
			}
		}
	}
	return false;
}

template <bool MATCH>
static void ConstructSemiOrAntiJoinResult(DataChunk &left, DataChunk &result, const bool flags[]) {
	SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
	idx_t count = 0;
	for (idx_t row = 0; row < left.RowCount(); row++) {
		if (flags[row] == MATCH) {
			sel.SetIndex(count++, row);
		}
	}
	if (count > 0) {
		result.Slice(left, sel, count);
	} else {
		result.SetRowCount(0);
	}
}

void PhysicalJoin::ConstructSemiJoinResult(DataChunk &left, DataChunk &result, const bool flags[]) {
	ConstructSemiOrAntiJoinResult<true>(left, result, flags);
}

void PhysicalJoin::ConstructAntiJoinResult(DataChunk &left, DataChunk &result, const bool flags[]) {
	ConstructSemiOrAntiJoinResult<false>(left, result, flags);
}

void PhysicalJoin::ConstructMarkJoinResult(DataChunk &keys, DataChunk &left, DataChunk &result, const bool flags[],
                                           bool has_null) {
	auto count = left.RowCount();
	result.SetRowCount(count);
	for (idx_t i = 0; i < left.ColumnCount(); i++) {
		result.columns[i].Reference(left.columns[i]);
	}
	auto &mark = result.columns.back();
	mark.SetVectorType(VectorType::FLAT_VECTOR);
	if (mark.GetType().id() != LogicalTypeId::BOOLEAN) {
		throw InternalException("Expected vector of type %s, but found vector of type %s",
		                        LogicalType(LogicalTypeId::BOOLEAN).ToString(), mark.GetType().ToString());
	}
	auto data = FlatVector::GetData<bool>(mark);
	auto &validity = FlatVector::Validity(mark);
	for (auto &key : keys.columns) {
		UnifiedVectorFormat format;
		key.ToUnifiedFormat(keys.RowCount(), format);
		if (format.validity.AllValid()) {
			continue;
		}
		for (idx_t row = 0; row < keys.RowCount(); row++) {
			if (!format.validity.RowIsValid(format.sel->GetIndex(row))) {
				validity.SetInvalid(row);
			}
		}
	}
	for (idx_t row = 0; row < count; row++) {
		data[row] = flags ? flags[row] : false;
	}
	if (has_null) {
		for (idx_t row = 0; row < count; row++) {
			if (!data[row]) {
				validity.SetInvalid(row);
			}
		}
	}
}

void PhysicalJoin::BuildJoinPipelines(Pipeline &current, MetaPipeline &meta_pipeline, PhysicalOperator &op,
                                      bool build_right) {
	op.op_state.reset();
	op.sink_state.reset();

	auto &state = meta_pipeline.GetState();
	state.AddPipelineOperator(current, op);

	vector<shared_ptr<Pipeline>> pipelines_so_far;
	meta_pipeline.GetPipelines(pipelines_so_far, false);
	if (pipelines_so_far.empty()) {
		throw InternalException("'back' called on an empty vector!");
	}
	auto &last_pipeline = *pipelines_so_far.back();

	vector<shared_ptr<Pipeline>> dependencies;
	optional_ptr<MetaPipeline> last_child_ptr;
	if (build_right) {
		auto &child_meta_pipeline = meta_pipeline.CreateChildMetaPipeline(current, op, MetaPipelineType::JOIN_BUILD);
		child_meta_pipeline.Build(op.children[1].get());
		if (op.children[1].get().CanSaturateThreads(current.GetClientContext())) {
			child_meta_pipeline.GetPipelines(dependencies, false);
			last_child_ptr = &meta_pipeline.GetLastChild();
		}
	}

	op.children[0].get().BuildPipelines(current, meta_pipeline);

	if (last_child_ptr) {
		meta_pipeline.AddRecursiveDependencies(dependencies, *last_child_ptr);
	}

	switch (op.type) {
	case PhysicalOperatorType::CROSS_PRODUCT:
		return;
	case PhysicalOperatorType::POSITIONAL_JOIN:
		meta_pipeline.CreateChildPipeline(current, op, last_pipeline);
		return;
	default:
		break;
	}
	if (op.IsSource()) {
		meta_pipeline.CreateChildPipeline(current, op, last_pipeline);
	}
}

void PhysicalJoin::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	BuildJoinPipelines(current, meta_pipeline, *this, true);
}

vector<reference<const PhysicalOperator>> PhysicalJoin::GetSources() const {
	auto result = children[0].get().GetSources();
	if (IsSource()) {
		result.push_back(*this);
	}
	return result;
}

} // namespace vellum
