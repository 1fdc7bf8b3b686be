#include "vellum/common/helper.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/row_operations/row_operations.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/operator/aggregate/aggregate_object.hpp"
#include "vellum/function/aggregate_state.hpp"
#include "vellum/storage/arena_allocator.hpp"

namespace vellum {

RowOperationsState::RowOperationsState(ArenaAllocator &allocator_p) : allocator(allocator_p) {}

RowOperationsState::~RowOperationsState() = default;

namespace {

optional_ptr<FunctionData> BindData(const AggregateObject &aggregate) {
	return aggregate.bind_data_wrapper ? aggregate.bind_data_wrapper->function_data.get() : nullptr;
}

void AddToAddresses(Vector &addresses, int64_t delta, idx_t count) {
	if (addresses.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		ConstantVector::GetData<data_ptr_t>(addresses)[0] += delta;
		return;
	}
	auto pointers = FlatVector::GetData<data_ptr_t>(addresses);
	for (idx_t i = 0; i < count; i++) {
		pointers[i] += delta;
	}
}

} // namespace

void RowOperations::InitializeStates(const TupleDataLayout &layout, Vector &addresses,
                                     const SelectionVector &selection, idx_t count) {
	if (count == 0) {
		return;
	}
	auto pointers = FlatVector::GetData<data_ptr_t>(addresses);
	auto &offsets = layout.GetOffsets();
	auto aggregate_index = layout.ColumnCount();
	for (auto &aggregate : layout.GetAggregates()) {
		const auto offset = offsets[aggregate_index++];
		for (idx_t i = 0; i < count; i++) {
			aggregate.function.initialize(aggregate.function, pointers[selection.GetIndex(i)] + offset);
		}
	}
}

void RowOperations::UpdateStates(RowOperationsState &state, AggregateObject &aggregate, Vector &addresses,
                                 DataChunk &payload, idx_t payload_column, idx_t count) {
	if (count == 0) {
		return;
	}
	Vector *inputs = nullptr;
	if (aggregate.child_count > 0) {
		if (payload_column >= payload.ColumnCount()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", payload_column,
			                        payload.ColumnCount());
		}
		inputs = &payload.columns[payload_column];
	}
	AggregateInputData input_data(BindData(aggregate), state.allocator);
	aggregate.function.update(inputs, input_data, aggregate.child_count, addresses, count);
}

void RowOperations::UpdateFilteredStates(RowOperationsState &state, AggregateFilterData &filter_data,
                                         AggregateObject &aggregate, Vector &addresses, DataChunk &payload,
                                         idx_t payload_column) {
	const auto count = filter_data.ApplyFilter(payload);
	if (count == 0) {
		return;
	}
	// the update callbacks expect the i-th address next to the i-th input row
	Vector filtered_addresses(addresses, filter_data.true_sel, count);
	filtered_addresses.Flatten(count);
	UpdateStates(state, aggregate, filtered_addresses, filter_data.filtered_payload, payload_column, count);
}

void RowOperations::CombineStates(RowOperationsState &state, const TupleDataLayout &layout, Vector &sources,
                                  Vector &targets, idx_t count) {
	if (count == 0) {
		return;
	}
	// the callbacks take state addresses: move both vectors along the states, then back
	AddToAddresses(sources, int64_t(layout.GetAggrOffset()), count);
	AddToAddresses(targets, int64_t(layout.GetAggrOffset()), count);
	idx_t moved = layout.GetAggrOffset();
	for (auto &aggregate : layout.GetAggregates()) {
		AggregateInputData input_data(BindData(aggregate), state.allocator);
		aggregate.function.combine(sources, targets, input_data, count);
		AddToAddresses(sources, int64_t(aggregate.payload_size), count);
		AddToAddresses(targets, int64_t(aggregate.payload_size), count);
		moved += aggregate.payload_size;
	}
	AddToAddresses(sources, -int64_t(moved), count);
	AddToAddresses(targets, -int64_t(moved), count);
}

void RowOperations::FinalizeStates(RowOperationsState &state, const TupleDataLayout &layout, Vector &addresses,
                                   DataChunk &result, idx_t first_column) {
	const auto count = result.RowCount();
	if (!state.addresses) {
		state.addresses = make_uniq<Vector>(LogicalType::POINTER);
	}
	auto &copy = *state.addresses;
	copy.SetVectorType(VectorType::FLAT_VECTOR);
	auto source = FlatVector::GetData<data_ptr_t>(addresses);
	auto target = FlatVector::GetData<data_ptr_t>(copy);
	for (idx_t i = 0; i < count; i++) {
		target[i] = source[i] + layout.GetAggrOffset();
	}
	auto &aggregates = layout.GetAggregates();
	for (idx_t i = 0; i < aggregates.size(); i++) {
		auto &aggregate = aggregates[i];
		auto &target_vector = result.columns[first_column + i];
		AggregateInputData input_data(BindData(aggregate), state.allocator);
		aggregate.function.finalize(copy, input_data, target_vector, count, 0);
		AddToAddresses(copy, int64_t(aggregate.payload_size), count);
	}
}

void RowOperations::DestroyStates(RowOperationsState &state, const TupleDataLayout &layout, Vector &addresses,
                                  idx_t count) {
	if (count == 0) {
		return;
	}
	AddToAddresses(addresses, int64_t(layout.GetAggrOffset()), count);
	for (auto &aggregate : layout.GetAggregates()) {
		if (aggregate.function.destructor) {
			AggregateInputData input_data(BindData(aggregate), state.allocator);
			aggregate.function.destructor(addresses, input_data, count);
		}
		AddToAddresses(addresses, int64_t(aggregate.payload_size), count);
	}
}

} // namespace vellum
