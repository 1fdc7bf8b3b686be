#include "vellum/execution/caching_physical_operator.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/execution/execution_context.hpp"

namespace vellum {

CachingOperatorState::~CachingOperatorState() = default;

CachingPhysicalOperator::CachingPhysicalOperator(PhysicalPlan &physical_plan, PhysicalOperatorType type,
                                                 vector<LogicalType> types_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, type, std::move(types_p), estimated_cardinality), caching_supported(true) {
	for (auto &type : types) {
		if (!CanCacheType(type)) {
			caching_supported = false;
			break;
		}
	}
}

bool CachingPhysicalOperator::CanCacheType(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::LIST:
	case LogicalTypeId::MAP:
	case LogicalTypeId::ARRAY:
		return false;
	case LogicalTypeId::STRUCT: {
		for (auto &child : StructType::GetChildTypes(type)) {
			if (!CanCacheType(child.second)) {
				return false;
			}
		}
		return true;
	}
	default:
		return true;
	}
}

OperatorResultType CachingPhysicalOperator::Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                    GlobalOperatorState &gstate, OperatorState &state_p) const {
	auto &state = state_p.Cast<CachingOperatorState>();
	auto result = ExecuteInternal(context, input, chunk, gstate, state);
	if (!state.initialized) {
		state.initialized = true;
		state.can_cache_chunk = caching_supported && PhysicalOperator::OperatorCachingAllowed(context);
	}
	if (!state.can_cache_chunk || chunk.RowCount() >= CACHE_THRESHOLD) {
		return result;
	}
	if (!state.cached_chunk) {
		state.cached_chunk = make_uniq<DataChunk>();
		state.cached_chunk->Initialize(Allocator::Get(context.client), chunk.GetTypes());
	}
	state.cached_chunk->Append(chunk);
	if (state.cached_chunk->RowCount() >= DEFAULT_VECTOR_CAPACITY - CACHE_THRESHOLD ||
	    result == OperatorResultType::FINISHED) {
		chunk.Move(*state.cached_chunk);
		state.cached_chunk->Initialize(Allocator::Get(context.client), chunk.GetTypes());
	} else {
		chunk.Reset();
	}
	return result;
}

OperatorFinalizeResultType CachingPhysicalOperator::FinalExecute(ExecutionContext &context, DataChunk &chunk,
                                                                 GlobalOperatorState &gstate,
                                                                 OperatorState &state_p) const {
	auto &state = state_p.Cast<CachingOperatorState>();
	if (state.cached_chunk) {
		chunk.Move(*state.cached_chunk);
		state.cached_chunk.reset();
	} else {
		chunk.SetRowCount(0);
	}
	return OperatorFinalizeResultType::FINISHED;
}

bool CachingPhysicalOperator::RequiresFinalExecute() const {
	return caching_supported;
}

} // namespace vellum
