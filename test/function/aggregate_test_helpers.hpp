#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/aggregate_function.hpp"
#include "vellum/function/aggregate_state.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <gtest/gtest.h>

#include <memory>

// Shared by the aggregate tests: states in raw memory as an aggregate operator would hold
// them, vectors of pointers to them, and the calls of a record's callbacks.

namespace vellum {
namespace aggregate_test {

//! `count` states of a record, initialised on construction and released (through the
//! record's destructor callback, when it has one) on destruction. Each state sits in its own
//! 16-byte aligned slot.
class StateArray {
public:
	StateArray(const AggregateFunction &function, idx_t count)
	    : function(function), arena(Allocator::DefaultAllocator()), input_data(nullptr, arena), count(count) {
		state_size = function.state_size(function);
		stride = (state_size + 15) / 16 * 16;
		memory.reset(new std::max_align_t[(stride * count) / sizeof(std::max_align_t) + 1]);
		for (idx_t i = 0; i < count; i++) {
			function.initialize(function, Get(i));
		}
	}
	~StateArray() {
		if (function.destructor) {
			auto states = Pointers();
			function.destructor(states, input_data, count);
		}
	}

	data_ptr_t Get(idx_t index) { return reinterpret_cast<data_ptr_t>(memory.get()) + index * stride; }

	//! A flat POINTER vector whose row i points to state targets[i] (to state i without
	//! targets).
	Vector Pointers(const vector<idx_t> &targets = {}) {
		idx_t rows = targets.empty() ? count : targets.size();
		Vector result(LogicalType(LogicalTypeId::POINTER),
		              rows > DEFAULT_VECTOR_CAPACITY ? rows : DEFAULT_VECTOR_CAPACITY);
		auto data = FlatVector::GetData<data_ptr_t>(result);
		for (idx_t i = 0; i < rows; i++) {
			data[i] = Get(targets.empty() ? i : targets[i]);
		}
		return result;
	}

	//! A constant POINTER vector pointing to state index.
	Vector ConstantPointer(idx_t index) {
		Vector result(LogicalType(LogicalTypeId::POINTER));
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::GetData<data_ptr_t>(result)[0] = Get(index);
		return result;
	}

	//! Every row of input into state index, through simple_update.
	void Update(Vector &input, idx_t rows, idx_t index = 0) {
		function.simple_update(&input, input_data, 1, Get(index), rows);
	}
	//! Row i of input into the state that targets[i] names, through update.
	void Scatter(Vector &input, idx_t rows, const vector<idx_t> &targets) {
		auto states = Pointers(targets);
		function.update(&input, input_data, 1, states, rows);
	}
	//! State source into state target.
	void Combine(idx_t source, idx_t target) { Combine(*this, source, target); }
	//! State source of other into state target of this array.
	void Combine(StateArray &other, idx_t source, idx_t target) {
		auto sources = other.Pointers({source});
		auto targets = Pointers({target});
		function.combine(sources, targets, input_data, 1);
	}
	//! The results of all states, as values.
	vector<Value> Finalize() {
		auto states = Pointers();
		Vector result(function.return_type, count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
		function.finalize(states, input_data, result, count, 0);
		vector<Value> values;
		for (idx_t i = 0; i < count; i++) {
			values.push_back(result.GetValue(i));
		}
		return values;
	}
	//! The result of state index.
	Value Finalize(idx_t index) {
		auto states = Pointers({index});
		Vector result(function.return_type);
		function.finalize(states, input_data, result, 1, 0);
		return result.GetValue(0);
	}

	const AggregateFunction &function;
	ArenaAllocator arena;
	AggregateInputData input_data;
	idx_t count;
	idx_t state_size;

private:
	idx_t stride;
	std::unique_ptr<std::max_align_t[]> memory;
};

} // namespace aggregate_test
} // namespace vellum
