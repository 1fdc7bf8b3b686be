#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"

#include <mutex>

namespace vellum {

//! The global state of a materialized collector: the rows of every thread that combined so far.
class MaterializedCollectorGlobalState : public GlobalSinkState {
public:
	~MaterializedCollectorGlobalState() override;

	//! Guards `collection`.
	std::mutex lock;
	//! Null until the first thread with rows combines.
	unique_ptr<ColumnDataCollection> collection;
	//! The context that made the state, for the client properties of the result.
	shared_ptr<ClientContext> context;
};

//! One thread's rows, appended without a lock.
class MaterializedCollectorLocalState : public LocalSinkState {
public:
	~MaterializedCollectorLocalState() override;

	unique_ptr<ColumnDataCollection> collection;
	ColumnDataAppendState append_state;
};

//! Materializes the whole result in arrival order. With `parallel` false one thread runs the
//! pipeline, so the rows keep the order the plan produced them in; with `parallel` true each
//! thread's rows stay in order and the threads' rows follow one another in the order they
//! combined.
class PhysicalMaterializedCollector : public PhysicalResultCollector {
public:
	PhysicalMaterializedCollector(PhysicalPlan &physical_plan, PreparedStatementData &data, bool parallel);

	//! Whether several threads may sink at once.
	bool parallel;

public:
	unique_ptr<QueryResult> GetResult(GlobalSinkState &state) const override;

	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;

	bool ParallelSink() const override;
	bool SinkOrderDependent() const override;
};

} // namespace vellum
