#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"

namespace vellum {

//! The per-thread state of a caching operator; the states of the caching operators derive
//! from it. Belongs to one thread.
class CachingOperatorState : public OperatorState {
public:
	~CachingOperatorState() override;

	void Finalize(const PhysicalOperator &op, ExecutionContext &context) override {}

	//! Small outputs gathered so far; made on first use.
	unique_ptr<DataChunk> cached_chunk;
	//! Whether the first Execute has decided `can_cache_chunk`.
	bool initialized = false;
	bool can_cache_chunk = false;
};

//! The base of intermediate operators whose output chunks are often tiny (a selective filter,
//! joins): outputs under 64 rows are gathered into one chunk until it holds at least 1984 rows,
//! so the operators further down see fuller chunks. Caching is decided once per thread, on its
//! first chunk, and only where it cannot change what the pipeline's sink sees
//! (OperatorCachingAllowed); FinalExecute releases what is left at the end of the input.
//! Derived operators implement ExecuteInternal instead of Execute.
class CachingPhysicalOperator : public PhysicalOperator {
public:
	static constexpr idx_t CACHE_THRESHOLD = 64;

	CachingPhysicalOperator(PhysicalPlan &physical_plan, PhysicalOperatorType type, vector<LogicalType> types,
	                        idx_t estimated_cardinality);

	//! Whether every output type can be cached.
	bool caching_supported;

public:
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const final;
	OperatorFinalizeResultType FinalExecute(ExecutionContext &context, DataChunk &chunk, GlobalOperatorState &gstate,
	                                        OperatorState &state) const final;
	//! True when caching is supported, so that the cache is flushed at the end of the input.
	bool RequiresFinalExecute() const final;

	//! LIST, MAP and ARRAY cannot be cached, nor a STRUCT holding one at any depth.
	static bool CanCacheType(const LogicalType &type);

protected:
	//! The operator's own step, with the contract of Execute; `state` is a CachingOperatorState.
	virtual OperatorResultType ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                           GlobalOperatorState &gstate, OperatorState &state) const = 0;
};

} // namespace vellum
