#pragma once

#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/aggregate_executor.hpp"
#include "vellum/function/aggregate_function.hpp"

// The bodies of AggregateFunction's driver templates. Heavy: include this header only in the
// .cpp files that build aggregate records, and instantiate each aggregate in one place.

namespace vellum {

template <class STATE>
idx_t AggregateFunction::StateSize(const AggregateFunction &) {
	return sizeof(STATE);
}

template <class STATE, class OP, AggregateDestructorType DESTRUCTOR_TYPE>
void AggregateFunction::StateInitialize(const AggregateFunction &, data_ptr_t state) {
	OP::Initialize(*reinterpret_cast<STATE *>(state));
}

template <class STATE, class INPUT_TYPE, class OP>
void AggregateFunction::UnaryScatterUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
                                           Vector &states, idx_t count) {
	D_ASSERT(input_count == 1);
	AggregateExecutor::UnaryScatter<STATE, INPUT_TYPE, OP>(inputs[0], states, aggr_input_data, count);
}

template <class STATE, class INPUT_TYPE, class OP>
void AggregateFunction::UnaryUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
                                    data_ptr_t state, idx_t count) {
	D_ASSERT(input_count == 1);
	AggregateExecutor::UnaryUpdate<STATE, INPUT_TYPE, OP>(inputs[0], aggr_input_data, state, count);
}

template <class STATE, class A_TYPE, class B_TYPE, class OP>
void AggregateFunction::BinaryScatterUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
                                            Vector &states, idx_t count) {
	D_ASSERT(input_count == 2);
	AggregateExecutor::BinaryScatter<STATE, A_TYPE, B_TYPE, OP>(aggr_input_data, inputs[0], inputs[1], states, count);
}

template <class STATE, class A_TYPE, class B_TYPE, class OP>
void AggregateFunction::BinaryUpdate(Vector inputs[], AggregateInputData &aggr_input_data, idx_t input_count,
                                     data_ptr_t state, idx_t count) {
	D_ASSERT(input_count == 2);
	AggregateExecutor::BinaryUpdate<STATE, A_TYPE, B_TYPE, OP>(aggr_input_data, inputs[0], inputs[1], state, count);
}

template <class STATE, class OP>
void AggregateFunction::NullaryScatterUpdate(Vector[], AggregateInputData &aggr_input_data, idx_t, Vector &states,
                                             idx_t count) {
	AggregateExecutor::NullaryScatter<STATE, OP>(states, aggr_input_data, count);
}

template <class STATE, class OP>
void AggregateFunction::NullaryUpdate(Vector[], AggregateInputData &aggr_input_data, idx_t, data_ptr_t state,
                                      idx_t count) {
	AggregateExecutor::NullaryUpdate<STATE, OP>(aggr_input_data, state, count);
}

template <class STATE, class OP>
void AggregateFunction::StateCombine(Vector &source, Vector &target, AggregateInputData &aggr_input_data, idx_t count) {
	AggregateExecutor::Combine<STATE, OP>(source, target, aggr_input_data, count);
}

template <class STATE, class RESULT_TYPE, class OP>
void AggregateFunction::StateFinalize(Vector &states, AggregateInputData &aggr_input_data, Vector &result, idx_t count,
                                      idx_t offset) {
	AggregateExecutor::Finalize<STATE, RESULT_TYPE, OP>(states, aggr_input_data, result, count, offset);
}

template <class STATE, class OP>
void AggregateFunction::StateVoidFinalize(Vector &states, AggregateInputData &aggr_input_data, Vector &result,
                                          idx_t count, idx_t offset) {
	AggregateExecutor::VoidFinalize<STATE, OP>(states, aggr_input_data, result, count, offset);
}

template <class STATE, class OP>
void AggregateFunction::StateDestroy(Vector &states, AggregateInputData &aggr_input_data, idx_t count) {
	AggregateExecutor::Destroy<STATE, OP>(states, aggr_input_data, count);
}

template <class STATE, class INPUT_TYPE, class RESULT_TYPE, class OP, AggregateDestructorType DESTRUCTOR_TYPE>
AggregateFunction AggregateFunction::UnaryAggregate(const LogicalType &input_type, LogicalType return_type,
                                                    FunctionNullHandling null_handling) {
	return AggregateFunction({input_type}, std::move(return_type), StateSize<STATE>,
	                         StateInitialize<STATE, OP, DESTRUCTOR_TYPE>, UnaryScatterUpdate<STATE, INPUT_TYPE, OP>,
	                         StateCombine<STATE, OP>, StateFinalize<STATE, RESULT_TYPE, OP>, null_handling,
	                         UnaryUpdate<STATE, INPUT_TYPE, OP>);
}

template <class STATE, class A_TYPE, class B_TYPE, class RESULT_TYPE, class OP, AggregateDestructorType DESTRUCTOR_TYPE>
AggregateFunction AggregateFunction::BinaryAggregate(const LogicalType &a_type, const LogicalType &b_type,
                                                     LogicalType return_type, FunctionNullHandling null_handling) {
	return AggregateFunction({a_type, b_type}, std::move(return_type), StateSize<STATE>,
	                         StateInitialize<STATE, OP, DESTRUCTOR_TYPE>,
	                         BinaryScatterUpdate<STATE, A_TYPE, B_TYPE, OP>, StateCombine<STATE, OP>,
	                         StateFinalize<STATE, RESULT_TYPE, OP>, null_handling, BinaryUpdate<STATE, A_TYPE, B_TYPE, OP>);
}

} // namespace vellum
