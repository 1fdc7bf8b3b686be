#include "vellum/execution/operator/join/hash_join_finalize_event.hpp"

#include "vellum/execution/join_hashtable.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/pipeline.hpp"

namespace vellum {

namespace {

class HashJoinTableInitTask : public ExecutorTask {
public:
	HashJoinTableInitTask(Executor &executor, shared_ptr<Event> event, JoinHashTable &ht, idx_t chunk_from,
	                      idx_t chunk_to, bool parallel)
	    : ExecutorTask(executor, std::move(event)), ht(ht), chunk_from(chunk_from), chunk_to(chunk_to),
	      parallel(parallel) {
	}

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		ht.Finalize(chunk_from, chunk_to, parallel);
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}

	std::string TaskType() const override { return "HashJoinFinalizeTask"; }

private:
	JoinHashTable &ht;
	idx_t chunk_from;
	idx_t chunk_to;
	bool parallel;
};

} // namespace

HashJoinFinalizeEvent::HashJoinFinalizeEvent(Pipeline &pipeline, JoinHashTable &ht, idx_t thread_count)
    : BasePipelineEvent(pipeline), ht(ht), thread_count(std::max<idx_t>(thread_count, 1)) {
}

void HashJoinFinalizeEvent::Schedule() {
	ht.InitializePointerTable(0, ht.Capacity());
	auto chunk_count = ht.GetDataCollection().ChunkCount();
	vector<shared_ptr<Task>> tasks;
	auto &executor = pipeline->executor;
	if (ht.Count() < PARALLEL_CONSTRUCT_THRESHOLD || thread_count == 1) {
		tasks.push_back(
		    make_shared_ptr<HashJoinTableInitTask>(executor, shared_from_this(), ht, 0, chunk_count, false));
	} else {
		auto chunks_per_task = (chunk_count + thread_count - 1) / thread_count;
		for (idx_t from = 0; from < chunk_count; from += chunks_per_task) {
			auto to = std::min(from + chunks_per_task, chunk_count);
			tasks.push_back(make_shared_ptr<HashJoinTableInitTask>(executor, shared_from_this(), ht, from, to, true));
		}
	}
	SetTasks(std::move(tasks));
}

void HashJoinFinalizeEvent::FinishEvent() {
	ht.finalized = true;
}

} // namespace vellum
