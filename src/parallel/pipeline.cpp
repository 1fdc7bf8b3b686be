#include "vellum/parallel/pipeline.hpp"

#include "vellum/common/enums/explain_format.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/render_tree.hpp"
#include "vellum/common/tree_renderer.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/main/config.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/pipeline_task.hpp"
#include "vellum/parallel/task_scheduler.hpp"

#include <algorithm>
#include <locale>
#include <sstream>

namespace vellum {

namespace {

// Progress is reported in rows; larger estimates are clamped so that sums of several
// pipelines stay exact in a double.
constexpr double MAXIMUM_PROGRESS_CARDINALITY = 281474976710656.0;

} // namespace

Pipeline::Pipeline(Executor &executor_p)
    : executor(executor_p), ready(false), initialized(false), base_batch_index(0) {}

Pipeline::~Pipeline() = default;

ClientContext &Pipeline::GetClientContext() {
	return executor.context;
}

void Pipeline::Ready() {
	if (ready) {
		return;
	}
	ready = true;
	std::reverse(operators.begin(), operators.end());
}

void Pipeline::Reset() {
	ResetSink();
	for (auto &op_ref : operators) {
		auto &op = op_ref.get();
		std::lock_guard<std::mutex> guard(op.lock);
		if (!op.op_state) {
			op.op_state = op.GetGlobalOperatorState(GetClientContext());
		}
	}
	ResetSource(false);
	initialized = true;
}

void Pipeline::ResetSink() {
	if (!sink) {
		return;
	}
	if (!sink->IsSink()) {
		throw InternalException("Sink of pipeline does not have IsSink set");
	}
	std::lock_guard<std::mutex> guard(sink->lock);
	if (!sink->sink_state) {
		sink->sink_state = sink->GetGlobalSinkState(GetClientContext());
	}
}

void Pipeline::ResetSource(bool force) {
	if (!source) {
		return;
	}
	if (!source->IsSource()) {
		throw InternalException("Source of pipeline does not have IsSource set");
	}
	if (force || !source_state) {
		source_state = source->GetGlobalSourceState(GetClientContext());
	}
}

void Pipeline::ClearSource() {
	source_state.reset();
	active_batch_indexes.clear();
}

void Pipeline::PrepareFinalize() {
	if (!sink) {
		return;
	}
	if (!sink->IsSink()) {
		throw InternalException("Sink of pipeline does not have IsSink set");
	}
	std::lock_guard<std::mutex> guard(sink->lock);
	if (!sink->sink_state) {
		throw InternalException("Sink of pipeline does not have sink state");
	}
	sink->PrepareFinalize(GetClientContext(), *sink->sink_state);
}

//===--------------------------------------------------------------------===//
// Scheduling
//===--------------------------------------------------------------------===//
void Pipeline::Schedule(shared_ptr<Event> &event) {
	Reset();
	if (!ScheduleParallel(event)) {
		ScheduleSequentialTask(event);
	}
}

bool Pipeline::ScheduleParallel(shared_ptr<Event> &event) {
	if (!sink->ParallelSink()) {
		return false;
	}
	if (!source->ParallelSource()) {
		return false;
	}
	for (auto &op_ref : operators) {
		if (!op_ref.get().ParallelOperator()) {
			return false;
		}
	}
	if (sink->RequiredPartitionInfo().RequiresBatchIndex()) {
		if (!source->SupportsPartitioning(OperatorPartitionInfo::BatchIndex())) {
			throw InternalException(
			    "Attempting to schedule a pipeline where the sink requires batch index but source does not support it");
		}
	}
	auto max_threads = source_state->MaxThreads();
	auto &scheduler = TaskScheduler::GetScheduler(GetClientContext());
	auto active_threads = NumericCast<idx_t>(scheduler.NumberOfThreads());
	max_threads = std::min(max_threads, active_threads);
	if (sink->sink_state) {
		max_threads = sink->sink_state->MaxThreads(max_threads);
	}
	max_threads = std::min(max_threads, active_threads);
	return LaunchScanTasks(event, max_threads);
}

bool Pipeline::LaunchScanTasks(shared_ptr<Event> &event, idx_t max_threads) {
	if (max_threads <= 1) {
		return false;
	}
	vector<shared_ptr<Task>> tasks;
	for (idx_t i = 0; i < max_threads; i++) {
		tasks.push_back(make_shared_ptr<PipelineTask>(*this, event));
	}
	event->SetTasks(std::move(tasks));
	return true;
}

void Pipeline::ScheduleSequentialTask(shared_ptr<Event> &event) {
	vector<shared_ptr<Task>> tasks;
	tasks.push_back(make_shared_ptr<PipelineTask>(*this, event));
	event->SetTasks(std::move(tasks));
}

//===--------------------------------------------------------------------===//
// Order and batch indexes
//===--------------------------------------------------------------------===//
bool Pipeline::IsOrderDependent() const {
	if (source) {
		auto source_order = source->SourceOrder();
		if (source_order == OrderPreservationType::FIXED_ORDER) {
			return true;
		}
		if (source_order == OrderPreservationType::NO_ORDER) {
			return false;
		}
	}
	for (auto &op_ref : operators) {
		auto operator_order = op_ref.get().OperatorOrder();
		if (operator_order == OrderPreservationType::NO_ORDER) {
			return false;
		}
		if (operator_order == OrderPreservationType::FIXED_ORDER) {
			return true;
		}
	}
	auto preserve_insertion_order =
	    DBConfig::GetSettingInternal(executor.context, "preserve_insertion_order", "true").GetValue<bool>();
	if (!preserve_insertion_order) {
		return false;
	}
	return sink && sink->SinkOrderDependent();
}

idx_t Pipeline::RegisterNewBatchIndex() {
	std::lock_guard<std::mutex> guard(batch_lock);
	auto minimum = active_batch_indexes.empty() ? base_batch_index : *active_batch_indexes.begin();
	active_batch_indexes.insert(minimum);
	return minimum;
}

idx_t Pipeline::UpdateBatchIndex(idx_t old_index, idx_t new_index) {
	std::lock_guard<std::mutex> guard(batch_lock);
	if (!active_batch_indexes.empty() && new_index < *active_batch_indexes.begin()) {
		throw InternalException("Processing batch index %llu, but previous min batch index was %llu", new_index,
		                        *active_batch_indexes.begin());
	}
	auto entry = active_batch_indexes.find(old_index);
	if (entry == active_batch_indexes.end()) {
		throw InternalException("Batch index %llu was not found in set of active batch indexes", old_index);
	}
	active_batch_indexes.erase(entry);
	active_batch_indexes.insert(new_index);
	return *active_batch_indexes.begin();
}

void Pipeline::AddDependency(shared_ptr<Pipeline> &pipeline) {
	D_ASSERT(pipeline);
	dependencies.push_back(weak_ptr<Pipeline>(pipeline));
	pipeline->parents.push_back(weak_ptr<Pipeline>(shared_from_this()));
}

//===--------------------------------------------------------------------===//
// Operators, progress and printing
//===--------------------------------------------------------------------===//
vector<reference<PhysicalOperator>> Pipeline::GetOperators() {
	vector<reference<PhysicalOperator>> result;
	result.push_back(*source);
	for (auto &op : operators) {
		result.push_back(op);
	}
	if (sink) {
		result.push_back(*sink);
	}
	return result;
}

vector<reference<const PhysicalOperator>> Pipeline::GetOperators() const {
	vector<reference<const PhysicalOperator>> result;
	result.push_back(*source);
	for (auto &op : operators) {
		result.push_back(op.get());
	}
	if (sink) {
		result.push_back(*sink);
	}
	return result;
}

bool Pipeline::GetProgress(ProgressData &progress) {
	auto cardinality = std::min(static_cast<double>(source->estimated_cardinality), MAXIMUM_PROGRESS_CARDINALITY);
	if (cardinality == 0.0) {
		cardinality = 1.0;
	}
	if (!initialized) {
		progress.done = 0.0;
		progress.total = cardinality;
		progress.invalid = false;
		return true;
	}
	auto &client = executor.context;
	progress = source->GetProgress(client, *source_state);
	if (progress.IsValid()) {
		progress.Normalize(cardinality);
	} else {
		progress.SetInvalid();
	}
	progress = sink->GetSinkProgress(client, *sink->sink_state, progress);
	if (progress.invalid) {
		return false;
	}
	return progress.IsValid();
}

std::string Pipeline::ToString() const {
	auto renderer = TreeRenderer::CreateRenderer(ExplainFormat::TEXT);
	auto tree = RenderTree::CreateRenderTree(*this);
	std::stringstream out;
	out.imbue(std::locale::classic());
	renderer->ToStream(*tree, out);
	return out.str();
}

void Pipeline::Print() const {
	Printer::Print(ToString());
}

void Pipeline::PrintDependencies() const {
	for (auto &dependency : dependencies) {
		shared_ptr<Pipeline>(dependency)->Print();
	}
}

} // namespace vellum
