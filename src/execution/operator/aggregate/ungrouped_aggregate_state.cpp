#include "vellum/execution/operator/aggregate/ungrouped_aggregate_state.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/operator/aggregate/distinct_aggregate_data.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

namespace {

//! The one-row vector through which aggregate callbacks reach a state.
Vector StateVector(data_ptr_t state) {
	return Vector(Value::POINTER(reinterpret_cast<uintptr_t>(state)));
}

} // namespace

//===--------------------------------------------------------------------===//
// UngroupedAggregateState
//===--------------------------------------------------------------------===//
UngroupedAggregateState::UngroupedAggregateState(const vector<unique_ptr<Expression>> &aggregate_expressions_p)
    : aggregate_expressions(aggregate_expressions_p) {
	for (auto &expression : aggregate_expressions) {
		auto &aggregate = expression->Cast<BoundAggregateExpression>();
		auto state = make_unsafe_uniq_array_uninitialized<data_t>(aggregate.function.state_size(aggregate.function));
		aggregate.function.initialize(aggregate.function, state.get());
		aggregate_data.push_back(std::move(state));
		bind_data.push_back(aggregate.bind_data.get());
		destructors.push_back(aggregate.function.destructor);
	}
}

UngroupedAggregateState::~UngroupedAggregateState() {
	for (idx_t aggr_idx = 0; aggr_idx < destructors.size(); aggr_idx++) {
		if (!destructors[aggr_idx]) {
			continue;
		}
		Vector state_vector = StateVector(aggregate_data[aggr_idx].get());
		state_vector.SetVectorType(VectorType::FLAT_VECTOR);
		ArenaAllocator allocator(Allocator::DefaultAllocator());
		AggregateInputData aggr_input_data(bind_data[aggr_idx], allocator);
		destructors[aggr_idx](state_vector, aggr_input_data, 1);
	}
}

//===--------------------------------------------------------------------===//
// GlobalUngroupedAggregateState
//===--------------------------------------------------------------------===//
GlobalUngroupedAggregateState::GlobalUngroupedAggregateState(Allocator &client_allocator_p,
                                                             const vector<unique_ptr<Expression>> &aggregates)
    : client_allocator(client_allocator_p), allocator(client_allocator), state(aggregates) {
}

ArenaAllocator &GlobalUngroupedAggregateState::CreateAllocator() const {
	std::lock_guard<std::mutex> guard(lock);
	stored_allocators.push_back(make_uniq<ArenaAllocator>(client_allocator));
	return *stored_allocators.back();
}

void GlobalUngroupedAggregateState::Combine(LocalUngroupedAggregateState &other) {
	std::lock_guard<std::mutex> guard(lock);
	for (idx_t aggr_idx = 0; aggr_idx < state.aggregate_expressions.size(); aggr_idx++) {
		auto &aggregate = state.aggregate_expressions[aggr_idx]->Cast<BoundAggregateExpression>();
		if (!aggregate.IsDistinct()) {
			CombineAggregate(other, aggr_idx);
		}
	}
}

void GlobalUngroupedAggregateState::CombineDistinct(LocalUngroupedAggregateState &other,
                                                    const DistinctAggregateData &distinct_data) {
	std::lock_guard<std::mutex> guard(lock);
	for (idx_t aggr_idx = 0; aggr_idx < state.aggregate_expressions.size(); aggr_idx++) {
		if (distinct_data.IsDistinct(aggr_idx)) {
			CombineAggregate(other, aggr_idx);
		}
	}
}

void GlobalUngroupedAggregateState::CombineAggregate(LocalUngroupedAggregateState &other, idx_t aggr_idx) {
	auto &aggregate = state.aggregate_expressions[aggr_idx]->Cast<BoundAggregateExpression>();
	Vector source_state = StateVector(other.state.aggregate_data[aggr_idx].get());
	Vector dest_state = StateVector(state.aggregate_data[aggr_idx].get());
	AggregateInputData aggr_input_data(aggregate.bind_data.get(), allocator, AggregateCombineType::ALLOW_DESTRUCTIVE);
	aggregate.function.combine(source_state, dest_state, aggr_input_data, 1);
}

void GlobalUngroupedAggregateState::Finalize(DataChunk &result, idx_t column_offset) {
	result.SetRowCount(1);
	for (idx_t aggr_idx = 0; aggr_idx < state.aggregate_expressions.size(); aggr_idx++) {
		auto &aggregate = state.aggregate_expressions[aggr_idx]->Cast<BoundAggregateExpression>();
		Vector state_vector = StateVector(state.aggregate_data[aggr_idx].get());
		AggregateInputData aggr_input_data(aggregate.bind_data.get(), allocator);
		aggregate.function.finalize(state_vector, aggr_input_data, result.columns[column_offset + aggr_idx], 1, 0);
	}
}

//===--------------------------------------------------------------------===//
// LocalUngroupedAggregateState
//===--------------------------------------------------------------------===//
LocalUngroupedAggregateState::LocalUngroupedAggregateState(GlobalUngroupedAggregateState &gstate)
    : allocator(gstate.CreateAllocator()), state(gstate.state.aggregate_expressions) {
}

void LocalUngroupedAggregateState::Sink(DataChunk &payload_chunk, idx_t payload_idx, idx_t aggr_idx) {
	auto &aggregate = state.aggregate_expressions[aggr_idx]->Cast<BoundAggregateExpression>();
	idx_t input_count = aggregate.children.size();
	Vector *inputs = input_count == 0 ? nullptr : &payload_chunk.columns[payload_idx];
	AggregateInputData aggr_input_data(state.bind_data[aggr_idx], allocator);
	aggregate.function.simple_update(inputs, aggr_input_data, input_count, state.aggregate_data[aggr_idx].get(),
	                                 payload_chunk.RowCount());
}

//===--------------------------------------------------------------------===//
// UngroupedAggregateExecuteState
//===--------------------------------------------------------------------===//
UngroupedAggregateExecuteState::UngroupedAggregateExecuteState(ClientContext &context,
                                                               const vector<unique_ptr<Expression>> &aggregates_p,
                                                               const vector<LogicalType> &child_types)
    : aggregates(aggregates_p), child_executor(context) {
	vector<LogicalType> payload_types;
	vector<AggregateObject> aggregate_objects;
	for (auto &expression : aggregates) {
		auto &aggregate = expression->Cast<BoundAggregateExpression>();
		for (auto &child : aggregate.children) {
			payload_types.push_back(child->return_type);
			child_executor.AddExpression(*child);
		}
		aggregate_objects.emplace_back(&aggregate);
	}
	if (!payload_types.empty()) {
		aggregate_input_chunk.Initialize(BufferAllocator::Get(context), payload_types);
	}
	filter_set.Initialize(context, aggregate_objects, child_types);
}

void UngroupedAggregateExecuteState::Sink(LocalUngroupedAggregateState &state, DataChunk &input) {
	idx_t payload_idx = 0;
	for (idx_t aggr_idx = 0; aggr_idx < aggregates.size(); aggr_idx++) {
		auto &aggregate = aggregates[aggr_idx]->Cast<BoundAggregateExpression>();
		idx_t next_payload_idx = payload_idx + aggregate.children.size();
		if (aggregate.IsDistinct()) {
			payload_idx = next_payload_idx;
			continue;
		}
		if (aggregate.filter) {
			auto &filter_data = filter_set.GetFilterData(aggr_idx);
			auto count = filter_data.ApplyFilter(input);
			child_executor.chunk = &filter_data.filtered_payload;
			aggregate_input_chunk.SetRowCount(count);
		} else {
			child_executor.chunk = &input;
			aggregate_input_chunk.SetRowCount(input.RowCount());
		}
		for (idx_t child_idx = 0; child_idx < aggregate.children.size(); child_idx++) {
			child_executor.ExecuteExpression(payload_idx + child_idx,
			                                 aggregate_input_chunk.columns[payload_idx + child_idx]);
		}
		state.Sink(aggregate_input_chunk, payload_idx, aggr_idx);
		payload_idx = next_payload_idx;
	}
}

void UngroupedAggregateExecuteState::Reset() {
	aggregate_input_chunk.Reset();
}

} // namespace vellum
