#include "vellum/parallel/pipeline_executor.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <limits>

namespace vellum {

namespace {

[[noreturn]] void ThrowUnexpectedState() {
	throw InternalException("Unexpected state reached in pipeline executor");
}

} // namespace

PipelineExecutor::PipelineExecutor(ClientContext &client, Pipeline &pipeline_p)
    : pipeline(pipeline_p), thread_context(client), context(client, thread_context, &pipeline_p) {
	auto &sink = pipeline.sink;
	if (sink) {
		local_sink_state = sink->GetLocalSinkState(context);
		sink_partition_info = sink->RequiredPartitionInfo();
		if (sink_partition_info.AnyRequired()) {
			auto batch_index = pipeline.RegisterNewBatchIndex();
			local_sink_state->partition_info.batch_index = batch_index;
			local_sink_state->partition_info.min_batch_index = batch_index;
		}
	}
	local_source_state = pipeline.source->GetLocalSourceState(context, *pipeline.source_state);

	auto &operators = pipeline.operators;
	intermediate_chunks.reserve(operators.size());
	intermediate_states.reserve(operators.size());
	for (idx_t i = 0; i < operators.size(); i++) {
		auto &previous_operator = i == 0 ? *pipeline.source : operators[i - 1].get();
		auto &current_operator = operators[i].get();

		auto chunk = make_uniq<DataChunk>();
		chunk->Initialize(BufferAllocator::Get(client), previous_operator.types);
		intermediate_chunks.push_back(std::move(chunk));
		intermediate_states.push_back(current_operator.GetOperatorState(context));

		// An operator that is also a sink may have found at its finalization that it can never
		// produce anything (a join with an empty build side): nothing of this pipeline can
		// reach the sink then.
		if (current_operator.IsSink() && current_operator.sink_state &&
		    current_operator.sink_state->state == SinkFinalizeType::NO_OUTPUT_POSSIBLE) {
			FinishProcessing(-1);
		}
	}
	InitializeChunk(final_chunk);
}

PipelineExecutor::~PipelineExecutor() = default;

void PipelineExecutor::SetTaskForInterrupts(weak_ptr<Task> current_task) {
	interrupt_state = InterruptState(std::move(current_task));
}

void PipelineExecutor::InitializeChunk(DataChunk &chunk) {
	auto &last_operator = pipeline.operators.empty() ? *pipeline.source : pipeline.operators.back().get();
	chunk.Initialize(BufferAllocator::Get(context.client), last_operator.types);
}

DataChunk &PipelineExecutor::ChunkAtPosition(idx_t position, DataChunk &last) {
	return position < intermediate_chunks.size() ? *intermediate_chunks[position] : last;
}

//===--------------------------------------------------------------------===//
// Main loop
//===--------------------------------------------------------------------===//
PipelineRunResult PipelineExecutor::Execute() {
	return Execute(std::numeric_limits<idx_t>::max());
}

PipelineRunResult PipelineExecutor::Execute(idx_t max_chunks) {
	auto &source_chunk = pipeline.operators.empty() ? final_chunk : *intermediate_chunks[0];
	ExecutionBudget chunk_budget(max_chunks);
	while (true) {
		if (context.client.interrupted) {
			throw InterruptException();
		}
		if (IsFinished()) {
			// Finished before running (an operator's sink could produce nothing), or again
			// after a combine that blocked: only finalizing is left.
			break;
		}

		// Each branch below picks what to do next; they end in one of: push the pending final
		// chunk, push the source chunk (again), switch batches, flush, or leave the loop.
		bool push_final_chunk = false;
		bool push_source_chunk = false;
		if (!source_exhausted) {
			if (sink_chunk_pending) {
				push_final_chunk = true;
			} else if (!operators_with_output.empty() && !flush_started) {
				push_source_chunk = true;
			} else if (!next_batch_blocked) {
				source_chunk.Reset();
				auto source_result = FetchFromSource(source_chunk);
				if (source_result == SourceResultType::BLOCKED) {
					return PipelineRunResult::INTERRUPTED;
				}
				if (source_result == SourceResultType::FINISHED) {
					source_exhausted = true;
				}
			}
		} else if (flush_done) {
			if (sink_chunk_pending) {
				push_final_chunk = true;
			} else if (next_batch_blocked) {
				push_source_chunk = !operators_with_output.empty() && !flush_started;
			} else if (operators_with_output.empty()) {
				break;
			} else if (!flush_started) {
				push_source_chunk = true;
			} else {
				ThrowUnexpectedState();
			}
		} else {
			if (sink_chunk_pending) {
				push_final_chunk = true;
			} else if (!operators_with_output.empty() && !flush_started) {
				push_source_chunk = true;
			} else if (!next_batch_blocked) {
				if (!TryFlushCachingOperators(chunk_budget)) {
					return sink_chunk_pending ? PipelineRunResult::INTERRUPTED : PipelineRunResult::NOT_FINISHED;
				}
				flush_done = true;
				return PushFinalize();
			}
		}

		OperatorResultType result = OperatorResultType::NEED_MORE_INPUT;
		if (push_final_chunk) {
			result = ExecutePushInternal(final_chunk, chunk_budget);
			sink_chunk_pending = false;
		} else if (push_source_chunk) {
			result = ExecutePushInternal(source_chunk, chunk_budget);
		} else {
			// A fresh source chunk (or one whose batch switch blocked) enters its batch first.
			if (sink_partition_info.AnyRequired()) {
				next_batch_blocked = NextBatch(source_chunk) == SinkNextBatchType::BLOCKED;
				if (next_batch_blocked) {
					return PipelineRunResult::INTERRUPTED;
				}
			}
			if (!source_exhausted || source_chunk.RowCount() > 0) {
				result = ExecutePushInternal(source_chunk, chunk_budget);
			}
		}
		if (result == OperatorResultType::BLOCKED) {
			sink_chunk_pending = true;
			return PipelineRunResult::INTERRUPTED;
		}
		if (result == OperatorResultType::FINISHED) {
			break;
		}
		if (!chunk_budget.Next()) {
			break;
		}
	}
	if ((source_exhausted && flush_done) || IsFinished()) {
		return PushFinalize();
	}
	return PipelineRunResult::NOT_FINISHED;
}

//===--------------------------------------------------------------------===//
// Pushing chunks
//===--------------------------------------------------------------------===//
OperatorResultType PipelineExecutor::ExecutePushInternal(DataChunk &input, ExecutionBudget &chunk_budget,
                                                         idx_t initial_position) {
	if (input.RowCount() == 0) {
		return OperatorResultType::NEED_MORE_INPUT;
	}
	while (true) {
		OperatorResultType result = OperatorResultType::NEED_MORE_INPUT;
		// A chunk that already is the sink's input goes to the sink as it is.
		if (&input != &final_chunk) {
			final_chunk.Reset();
			result = Execute(input, final_chunk, initial_position);
			if (result == OperatorResultType::FINISHED) {
				return OperatorResultType::FINISHED;
			}
		}
		if (final_chunk.RowCount() > 0) {
			auto &sink = *pipeline.sink;
			StartOperator(sink);
			OperatorSinkInput sink_input{*sink.sink_state, *local_sink_state, interrupt_state};
			auto sink_result = sink.Sink(context, final_chunk, sink_input);
			EndOperator(sink, nullptr);
			if (sink_result == SinkResultType::BLOCKED) {
				return OperatorResultType::BLOCKED;
			}
			if (sink_result == SinkResultType::FINISHED) {
				FinishProcessing();
				return OperatorResultType::FINISHED;
			}
		}
		if (result == OperatorResultType::NEED_MORE_INPUT) {
			return OperatorResultType::NEED_MORE_INPUT;
		}
		if (!chunk_budget.Next()) {
			return OperatorResultType::HAVE_MORE_OUTPUT;
		}
	}
}

void PipelineExecutor::GoToSource(idx_t &current_position, idx_t initial_position) {
	if (!operators_with_output.empty()) {
		current_position = operators_with_output.back();
		operators_with_output.pop_back();
	} else {
		current_position = initial_position;
	}
}

OperatorResultType PipelineExecutor::Execute(DataChunk &input, DataChunk &result, idx_t initial_position) {
	if (input.RowCount() == 0) {
		return OperatorResultType::NEED_MORE_INPUT;
	}
	auto &operators = pipeline.operators;
	idx_t current_position;
	GoToSource(current_position, initial_position);
	if (current_position == initial_position) {
		current_position++;
	}
	if (current_position > operators.size()) {
		result.Reference(input);
		return OperatorResultType::NEED_MORE_INPUT;
	}
	while (true) {
		if (context.client.interrupted) {
			throw InterruptException();
		}
		if (current_position == initial_position) {
			// Everything pending has been consumed.
			return OperatorResultType::NEED_MORE_INPUT;
		}
		auto &current_chunk = ChunkAtPosition(current_position, result);
		current_chunk.Reset();
		auto &previous_chunk =
		    current_position == initial_position + 1 ? input : *intermediate_chunks[current_position - 1];
		auto operator_index = current_position - 1;
		auto &current_operator = operators[operator_index].get();

		StartOperator(current_operator);
		auto operator_result = current_operator.Execute(
		    context, previous_chunk, current_chunk, *current_operator.op_state, *intermediate_states[operator_index]);
		EndOperator(current_operator, &current_chunk);

		if (operator_result == OperatorResultType::HAVE_MORE_OUTPUT) {
			// Called again with the same input before anything new is fetched.
			operators_with_output.push_back(current_position);
		} else if (operator_result == OperatorResultType::FINISHED) {
			FinishProcessing(NumericCast<int32_t>(current_position));
			return OperatorResultType::FINISHED;
		}
		current_chunk.Verify();

		if (current_chunk.RowCount() == 0) {
			// Nothing to hand on: go back to the latest operator with more output.
			GoToSource(current_position, initial_position);
			continue;
		}
		current_position++;
		if (current_position > operators.size()) {
			break;
		}
	}
	return operators_with_output.empty() ? OperatorResultType::NEED_MORE_INPUT : OperatorResultType::HAVE_MORE_OUTPUT;
}

SourceResultType PipelineExecutor::FetchFromSource(DataChunk &result) {
	auto &source = *pipeline.source;
	StartOperator(source);
	OperatorSourceInput source_input{*pipeline.source_state, *local_source_state, interrupt_state};
	auto source_result = source.GetData(context, result, source_input);
	if (source_result == SourceResultType::FINISHED) {
		thread_context.profiler.FinishSource(*pipeline.source_state, *local_source_state);
	}
	EndOperator(source, &result);
	return source_result;
}

//===--------------------------------------------------------------------===//
// Batches
//===--------------------------------------------------------------------===//
SinkNextBatchType PipelineExecutor::NextBatch(DataChunk &source_chunk) {
	auto max_batch_index = pipeline.base_batch_index + Pipeline::BATCH_INCREMENT - 1;
	idx_t next_batch_index;
	vector<ColumnPartitionData> next_partition_data;
	if (source_chunk.RowCount() == 0) {
		// The source is exhausted: the largest index tells an order-preserving sink that
		// everything below it has arrived.
		next_batch_index = max_batch_index;
	} else {
		auto partition_data = pipeline.source->GetPartitionData(context, source_chunk, *pipeline.source_state,
		                                                        *local_source_state, sink_partition_info);
		auto batch_index = partition_data.batch_index.GetIndex();
		next_batch_index = pipeline.base_batch_index + batch_index + 1;
		if (next_batch_index >= max_batch_index) {
			throw InternalException("Pipeline batch index - invalid batch index %llu returned by source operator",
			                        batch_index);
		}
		next_partition_data = std::move(partition_data.partition_data);
	}
	auto &partition_info = local_sink_state->partition_info;
	auto current_batch_index = partition_info.batch_index.GetIndex();
	if (next_batch_index == current_batch_index) {
		return SinkNextBatchType::READY;
	}
	if (next_batch_index < current_batch_index) {
		throw InternalException(
		    "Pipeline batch index - gotten lower batch index %llu (down from previous batch index of %llu)",
		    next_batch_index, current_batch_index);
	}
	partition_info.batch_index = next_batch_index;
	partition_info.partition_data = std::move(next_partition_data);
	auto &sink = *pipeline.sink;
	OperatorSinkNextBatchInput next_batch_input{*sink.sink_state, *local_sink_state, interrupt_state};
	auto next_batch_result = sink.NextBatch(context, next_batch_input);
	if (next_batch_result == SinkNextBatchType::BLOCKED) {
		// The chunk stays and the switch is tried again.
		partition_info.batch_index = current_batch_index;
		return SinkNextBatchType::BLOCKED;
	}
	partition_info.min_batch_index = pipeline.UpdateBatchIndex(current_batch_index, next_batch_index);
	return SinkNextBatchType::READY;
}

//===--------------------------------------------------------------------===//
// Flushing, finalizing and finishing
//===--------------------------------------------------------------------===//
bool PipelineExecutor::TryFlushCachingOperators(ExecutionBudget &chunk_budget) {
	auto &operators = pipeline.operators;
	if (!flush_started) {
		flush_started = true;
		flush_position = IsFinished() ? NumericCast<idx_t>(finished_position) : 0;
	}
	while (flush_position < operators.size()) {
		auto &current_operator = operators[flush_position].get();
		if (!current_operator.RequiresFinalExecute()) {
			flush_position++;
			continue;
		}
		if (!flush_current_operator && operators_with_output.empty()) {
			flush_current_operator = true;
			flush_position++;
			continue;
		}
		auto &output_chunk = ChunkAtPosition(flush_position + 1, final_chunk);
		bool has_more_output = true;
		if (operators_with_output.empty()) {
			output_chunk.Reset();
			StartOperator(current_operator);
			auto finalize_result = current_operator.FinalExecute(context, output_chunk, *current_operator.op_state,
			                                                     *intermediate_states[flush_position]);
			EndOperator(current_operator, &output_chunk);
			has_more_output = finalize_result == OperatorFinalizeResultType::HAVE_MORE_OUTPUT;
		}
		auto push_result = ExecutePushInternal(output_chunk, chunk_budget, flush_position + 1);
		flush_current_operator = has_more_output;
		switch (push_result) {
		case OperatorResultType::NEED_MORE_INPUT:
			continue;
		case OperatorResultType::FINISHED:
			return true;
		case OperatorResultType::BLOCKED:
			sink_chunk_pending = true;
			return false;
		case OperatorResultType::HAVE_MORE_OUTPUT:
			return false;
		default:
			throw InternalException("Unexpected OperatorResultType (%s) in TryFlushCachingOperators",
			                        EnumUtil::ToString(push_result));
		}
	}
	return true;
}

PipelineRunResult PipelineExecutor::PushFinalize() {
	if (finalized) {
		throw InternalException("Calling PushFinalize on a pipeline that has been finalized already");
	}
	auto &sink = *pipeline.sink;
	OperatorSinkCombineInput combine_input{*sink.sink_state, *local_sink_state, interrupt_state};
	if (sink.Combine(context, combine_input) == SinkCombineResultType::BLOCKED) {
		return PipelineRunResult::INTERRUPTED;
	}
	finalized = true;
	for (idx_t i = 0; i < intermediate_states.size(); i++) {
		intermediate_states[i]->Finalize(pipeline.operators[i].get(), context);
	}
	pipeline.executor.Flush(thread_context);
	local_sink_state.reset();
	return PipelineRunResult::FINISHED;
}

void PipelineExecutor::FinishProcessing(int32_t operator_position) {
	finished_position = operator_position < 0 ? std::numeric_limits<int32_t>::max() : operator_position;
	operators_with_output.clear();
	// Tasks parked on the source or the sink would wait for data that will never come.
	if (pipeline.source && pipeline.source_state) {
		pipeline.source_state->PreventBlocking();
	}
	if (pipeline.sink && pipeline.sink->sink_state) {
		pipeline.sink->sink_state->PreventBlocking();
	}
}

void PipelineExecutor::StartOperator(PhysicalOperator &op) {
	if (context.client.interrupted) {
		throw InterruptException();
	}
	thread_context.profiler.StartOperator(&op);
}

void PipelineExecutor::EndOperator(PhysicalOperator &op, optional_ptr<DataChunk> chunk) {
	thread_context.profiler.EndOperator(chunk);
}

} // namespace vellum
