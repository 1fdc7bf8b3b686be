#pragma once

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

#include <gtest/gtest.h>

#include <string>

// Shared by the arithmetic tests: vectors of one type in the three layouts a kernel meets,
// and a call of a kernel over them.

namespace vellum {
namespace arithmetic_test {

enum class Layout : uint8_t { FLAT, CONSTANT, DICTIONARY };

inline const char *LayoutName(Layout layout) {
	switch (layout) {
	case Layout::FLAT:
		return "flat";
	case Layout::CONSTANT:
		return "constant";
	default:
		return "dictionary";
	}
}

//! A vector of the type holding the rows (values are cast to the type). A constant vector
//! holds the first row; a dictionary vector reads its rows in reverse from a flat child.
inline Vector MakeVector(const LogicalType &type, const vector<Value> &rows, Layout layout) {
	const idx_t count = rows.size();
	const idx_t capacity = count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY;
	switch (layout) {
	case Layout::CONSTANT: {
		Vector result(type);
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
		result.SetValue(0, rows.empty() ? Value(type) : rows[0]);
		return result;
	}
	case Layout::FLAT: {
		Vector result(type, capacity);
		for (idx_t i = 0; i < count; i++) {
			result.SetValue(i, rows[i]);
		}
		return result;
	}
	default: {
		Vector child(type, capacity);
		SelectionVector sel(capacity);
		for (idx_t i = 0; i < count; i++) {
			child.SetValue(count - 1 - i, rows[i]);
			sel.SetIndex(i, count - 1 - i);
		}
		return Vector(child, sel, count);
	}
	}
}

inline Vector Constant(const Value &value) {
	return MakeVector(value.type(), {value}, Layout::CONSTANT);
}

inline Vector Flat(const LogicalType &type, const vector<Value> &rows) {
	return MakeVector(type, rows, Layout::FLAT);
}

//! Runs a kernel over argument vectors (referenced, not copied) for count rows into a fresh
//! result vector of the result type.
inline Vector RunKernel(const scalar_function_t &kernel, vector<Vector *> arguments, idx_t count,
                        const LogicalType &result_type) {
	DataChunk chunk;
	for (auto argument : arguments) {
		chunk.columns.emplace_back(*argument);
	}
	chunk.SetCapacity(count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
	chunk.SetRowCount(count);
	BoundConstantExpression expression{Value(result_type)};
	ExpressionExecutorState root;
	ExpressionState state(expression, root);
	Vector result(result_type, count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
	kernel(chunk, state, result);
	return result;
}

inline Vector RunKernel(const scalar_function_t &kernel, Vector &left, Vector &right, idx_t count,
                        const LogicalType &result_type) {
	return RunKernel(kernel, vector<Vector *>{&left, &right}, count, result_type);
}

//! The rows of a result as text ("NULL" for NULL rows), for compact expectations.
inline std::string RowsText(const Vector &vector, idx_t count) {
	std::string result;
	for (idx_t i = 0; i < count; i++) {
		if (i > 0) {
			result += ", ";
		}
		auto value = vector.GetValue(i);
		result += value.IsNull() ? "NULL" : value.ToString();
	}
	return result;
}

} // namespace arithmetic_test
} // namespace vellum
