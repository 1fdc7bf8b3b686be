#include "vellum/execution/physical_operator.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/render_tree.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/tree_renderer.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_build_state.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <algorithm>
#include <locale>
#include <sstream>

namespace vellum {

namespace {

// Two row groups of 122880 rows: what one thread scans before another is worth starting.
constexpr idx_t ROWS_PER_ESTIMATED_THREAD = 245760;

} // namespace

PhysicalOperator::PhysicalOperator(PhysicalPlan &physical_plan, PhysicalOperatorType type, vector<LogicalType> types,
                                   idx_t estimated_cardinality)
    : children(physical_plan.ArenaRef()), type(type), types(std::move(types)),
      estimated_cardinality(estimated_cardinality) {}

PhysicalOperator::~PhysicalOperator() {
	op_state.reset();
	sink_state.reset();
}

std::string PhysicalOperator::GetName() const {
	return PhysicalOperatorToString(type);
}

InsertionOrderPreservingMap<std::string> PhysicalOperator::ParamsToString() const {
	return InsertionOrderPreservingMap<std::string>();
}

std::string PhysicalOperator::ToString(ExplainFormat format) const {
	auto renderer = TreeRenderer::CreateRenderer(format);
	auto tree = RenderTree::CreateRenderTree(*this);
	std::stringstream out;
	out.imbue(std::locale::classic());
	renderer->ToStream(*tree, out);
	return out.str();
}

void PhysicalOperator::Print() const {
	Printer::Print(ToString(ExplainFormat::DEFAULT));
}

vector<reference<const PhysicalOperator>> PhysicalOperator::GetChildren() const {
	vector<reference<const PhysicalOperator>> result;
	for (auto &child : children) {
		result.push_back(child.get());
	}
	return result;
}

bool PhysicalOperator::Equals(const PhysicalOperator &other) const {
	return false;
}

void PhysicalOperator::Verify() {}

void PhysicalOperator::CheckCast(PhysicalOperatorType target) const {
	if (target != PhysicalOperatorType::INVALID && type != target) {
		throw InternalException("Failed to cast physical operator to type - physical operator type mismatch");
	}
}

//===--------------------------------------------------------------------===//
// Intermediate operator
//===--------------------------------------------------------------------===//
unique_ptr<OperatorState> PhysicalOperator::GetOperatorState(ExecutionContext &context) const {
	return make_uniq<OperatorState>();
}

unique_ptr<GlobalOperatorState> PhysicalOperator::GetGlobalOperatorState(ClientContext &context) const {
	return make_uniq<GlobalOperatorState>();
}

OperatorResultType PhysicalOperator::Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                             GlobalOperatorState &gstate, OperatorState &state) const {
	throw InternalException("Calling Execute on a node that is not an operator!");
}

OperatorFinalizeResultType PhysicalOperator::FinalExecute(ExecutionContext &context, DataChunk &chunk,
                                                          GlobalOperatorState &gstate, OperatorState &state) const {
	throw InternalException("Calling FinalExecute on a node that is not an operator!");
}

OperatorFinalResultType PhysicalOperator::OperatorFinalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                                           OperatorFinalizeInput &input) const {
	throw InternalException("Calling OperatorFinalize on an operator that does not require it");
}

bool PhysicalOperator::ParallelOperator() const {
	return false;
}

bool PhysicalOperator::RequiresFinalExecute() const {
	return false;
}

bool PhysicalOperator::RequiresOperatorFinalize() const {
	return false;
}

OrderPreservationType PhysicalOperator::OperatorOrder() const {
	return OrderPreservationType::INSERTION_ORDER;
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
unique_ptr<LocalSourceState> PhysicalOperator::GetLocalSourceState(ExecutionContext &context,
                                                                   GlobalSourceState &gstate) const {
	return make_uniq<LocalSourceState>();
}

unique_ptr<GlobalSourceState> PhysicalOperator::GetGlobalSourceState(ClientContext &context) const {
	return make_uniq<GlobalSourceState>();
}

SourceResultType PhysicalOperator::GetData(ExecutionContext &context, DataChunk &chunk,
                                           OperatorSourceInput &input) const {
	throw InternalException("Calling GetData on a node that is not a source!");
}

OperatorPartitionData PhysicalOperator::GetPartitionData(ExecutionContext &context, DataChunk &chunk,
                                                         GlobalSourceState &gstate, LocalSourceState &lstate,
                                                         const OperatorPartitionInfo &partition_info) const {
	throw InternalException("Calling GetPartitionData on a node that does not support it");
}

bool PhysicalOperator::IsSource() const {
	return false;
}

bool PhysicalOperator::ParallelSource() const {
	return false;
}

bool PhysicalOperator::SupportsPartitioning(const OperatorPartitionInfo &partition_info) const {
	return !partition_info.AnyRequired();
}

OrderPreservationType PhysicalOperator::SourceOrder() const {
	return OrderPreservationType::INSERTION_ORDER;
}

ProgressData PhysicalOperator::GetProgress(ClientContext &context, GlobalSourceState &gstate) const {
	ProgressData result;
	result.SetInvalid();
	return result;
}

ProgressData PhysicalOperator::GetSinkProgress(ClientContext &context, GlobalSinkState &gstate,
                                               const ProgressData source_progress) const {
	return source_progress;
}

InsertionOrderPreservingMap<std::string> PhysicalOperator::ExtraSourceParams(GlobalSourceState &gstate,
                                                                             LocalSourceState &lstate) const {
	return InsertionOrderPreservingMap<std::string>();
}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
SinkResultType PhysicalOperator::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	throw InternalException("Calling Sink on a node that is not a sink!");
}

SinkCombineResultType PhysicalOperator::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	return SinkCombineResultType::FINISHED;
}

void PhysicalOperator::PrepareFinalize(ClientContext &context, GlobalSinkState &sink_state) const {}

SinkFinalizeType PhysicalOperator::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                            OperatorSinkFinalizeInput &input) const {
	return SinkFinalizeType::READY;
}

SinkNextBatchType PhysicalOperator::NextBatch(ExecutionContext &context, OperatorSinkNextBatchInput &input) const {
	return SinkNextBatchType::READY;
}

unique_ptr<LocalSinkState> PhysicalOperator::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<LocalSinkState>();
}

unique_ptr<GlobalSinkState> PhysicalOperator::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<GlobalSinkState>();
}

bool PhysicalOperator::IsSink() const {
	return false;
}

bool PhysicalOperator::ParallelSink() const {
	return false;
}

OperatorPartitionInfo PhysicalOperator::RequiredPartitionInfo() const {
	return OperatorPartitionInfo::NoPartitionInfo();
}

bool PhysicalOperator::SinkOrderDependent() const {
	return false;
}

//===--------------------------------------------------------------------===//
// Pipeline construction
//===--------------------------------------------------------------------===//
vector<reference<const PhysicalOperator>> PhysicalOperator::GetSources() const {
	vector<reference<const PhysicalOperator>> result;
	if (IsSink() || !children.empty()) {
		if (children.size() != 1) {
			throw InternalException("Operator not supported in GetSource");
		}
		if (!IsSink()) {
			return children[0].get().GetSources();
		}
	}
	result.push_back(*this);
	return result;
}

void PhysicalOperator::BuildPipelines(Pipeline &current, MetaPipeline &meta_pipeline) {
	op_state.reset();

	auto &state = meta_pipeline.GetState();
	if (!IsSink() && children.empty()) {
		state.SetPipelineSource(current, *this);
		return;
	}
	if (children.size() != 1) {
		throw InternalException("Operator not supported in BuildPipelines");
	}
	if (IsSink()) {
		// A sink ends the pipeline being built and is read by it as its source; its input is
		// built into a child meta-pipeline that must complete first.
		sink_state.reset();
		state.SetPipelineSource(current, *this);
		auto &child_meta_pipeline = meta_pipeline.CreateChildMetaPipeline(current, *this, MetaPipelineType::REGULAR);
		child_meta_pipeline.Build(children[0].get());
		return;
	}
	state.AddPipelineOperator(current, *this);
	children[0].get().BuildPipelines(current, meta_pipeline);
}

//===--------------------------------------------------------------------===//
// Estimates
//===--------------------------------------------------------------------===//
idx_t PhysicalOperator::EstimatedThreadCount() const {
	if (children.empty()) {
		return std::max<idx_t>(estimated_cardinality / ROWS_PER_ESTIMATED_THREAD, 1);
	}
	idx_t result = 0;
	for (auto &child : children) {
		auto child_count = child.get().EstimatedThreadCount();
		result = type == PhysicalOperatorType::UNION ? result + child_count : std::max(result, child_count);
	}
	return result;
}

bool PhysicalOperator::CanSaturateThreads(ClientContext &context) const {
	auto thread_count = NumericCast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads());
	return EstimatedThreadCount() >= thread_count;
}

idx_t PhysicalOperator::GetMaxThreadMemory(ClientContext &context) {
	auto thread_count = NumericCast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads());
	return BufferManager::GetBufferManager(context).GetQueryMaxMemory() / thread_count / 4;
}

bool PhysicalOperator::AllSourcesSupportBatchIndex() const {
	auto sources = GetSources();
	for (auto &source : sources) {
		if (!source.get().SupportsPartitioning(OperatorPartitionInfo::BatchIndex())) {
			return false;
		}
	}
	return true;
}

bool PhysicalOperator::OperatorCachingAllowed(ExecutionContext &context) {
	if (!ClientConfig::GetConfig(context.client).enable_caching_operators) {
		return false;
	}
	if (!context.pipeline) {
		return false;
	}
	auto sink = context.pipeline->GetSink();
	if (!sink) {
		return false;
	}
	// Caching holds rows back and releases them later, which reorders them and mixes batches.
	if (context.pipeline->IsOrderDependent()) {
		return false;
	}
	return !sink->RequiredPartitionInfo().AnyRequired();
}

void PhysicalOperator::SetEstimatedCardinality(InsertionOrderPreservingMap<std::string> &result,
                                               idx_t estimated_cardinality) {
	result["__estimated_cardinality__"] = StringUtil::Format("%llu", estimated_cardinality);
}

} // namespace vellum
