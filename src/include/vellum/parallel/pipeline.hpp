#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/execution/progress_data.hpp"

#include <atomic>
#include <mutex>
#include <set>
#include <string>

namespace vellum {

class ClientContext;
class Event;
class Executor;
class PhysicalOperator;
class PipelineBuildState;

//! One chain of a physical plan: a source, intermediate operators that transform each chunk,
//! and an optional sink. Always held by a shared pointer; refers to other pipelines only
//! weakly. Built and readied by one thread under the executor's lock; afterwards its executors
//! (one per pipeline task) share it, meeting only in the operators' global states and in the
//! batch-index set, which `batch_lock` guards.
class Pipeline : public enable_shared_from_this<Pipeline> {
	friend class Executor;
	friend class MetaPipeline;
	friend class PipelineBuildState;
	friend class PipelineExecutor;

public:
	//! Every batch index of the pipeline numbered n lies in [n * stride, (n + 1) * stride).
	static constexpr idx_t BATCH_INCREMENT = 10000000000000ULL;

	explicit Pipeline(Executor &execution_context);
	~Pipeline();

	Executor &executor;

public:
	ClientContext &GetClientContext();

	//! Puts the operators in execution order; later calls do nothing.
	void Ready();
	//! Creates the missing global states of the sink, the operators and the source.
	void Reset();
	//! Creates the sink's global state if it has none.
	void ResetSink();
	//! Creates the source's global state if it has none, or anew when forced.
	void ResetSource(bool force);
	//! Drops the source state and the batch indexes; only while no executor of the pipeline
	//! exists.
	void ClearSource();
	//! Lets the sink prepare its finalization.
	void PrepareFinalize();

	//! Creates and queues the pipeline's tasks for the event.
	void Schedule(shared_ptr<Event> &event);

	//! Whether the pipeline must keep the order of its input.
	bool IsOrderDependent() const;

	//! Registers a batch index for a new executor: the smallest active one, or the base.
	idx_t RegisterNewBatchIndex();
	//! Moves one executor from one batch to the next; returns the new smallest active index.
	idx_t UpdateBatchIndex(idx_t old_index, idx_t new_index);

	//! This pipeline must not start before `pipeline` completed.
	void AddDependency(shared_ptr<Pipeline> &pipeline);

	//! Source, intermediate operators, then the sink if any.
	vector<reference<PhysicalOperator>> GetOperators();
	vector<reference<const PhysicalOperator>> GetOperators() const;
	vector<reference<PhysicalOperator>> &GetIntermediateOperators() { return operators; }
	const vector<reference<PhysicalOperator>> &GetIntermediateOperators() const { return operators; }

	optional_ptr<PhysicalOperator> GetSource() const { return source; }
	optional_ptr<PhysicalOperator> GetSink() const { return sink; }
	optional_ptr<GlobalSourceState> GetSourceState() const { return source_state.get(); }
	idx_t GetBaseBatchIndex() const { return base_batch_index; }
	bool IsInitialized() const { return initialized; }
	const vector<weak_ptr<Pipeline>> &GetDependencies() const { return dependencies; }
	const vector<weak_ptr<Pipeline>> &GetParents() const { return parents; }

	//! A progress estimate scaled to the source's cardinality; false when it is unusable.
	bool GetProgress(ProgressData &progress);

	std::string ToString() const;
	void Print() const;
	void PrintDependencies() const;

private:
	//! Tries to give the event several tasks; false when the pipeline must run on one thread.
	bool ScheduleParallel(shared_ptr<Event> &event);
	//! Queues `max_threads` pipeline tasks when that is at least two.
	bool LaunchScanTasks(shared_ptr<Event> &event, idx_t max_threads);
	void ScheduleSequentialTask(shared_ptr<Event> &event);

	bool ready;
	std::atomic<bool> initialized;
	optional_ptr<PhysicalOperator> source;
	//! Sink-to-source while building, source-to-sink after Ready.
	vector<reference<PhysicalOperator>> operators;
	optional_ptr<PhysicalOperator> sink;
	unique_ptr<GlobalSourceState> source_state;
	vector<weak_ptr<Pipeline>> parents;
	vector<weak_ptr<Pipeline>> dependencies;
	idx_t base_batch_index;
	std::mutex batch_lock;
	std::multiset<idx_t> active_batch_indexes;
};

} // namespace vellum
