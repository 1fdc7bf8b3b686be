#pragma once

#include "../helpers/test_database.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Builders of bound expressions and of input chunks in every vector layout, shared by the
// expression executor tests.

namespace vellum {
namespace expression_test {

//! A database and one connection for executors that need a client.
struct ExecutorTest : public ::testing::Test {
	ExecutorTest() : db(OpenTestInstance()), context(db) {}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;
};

inline unique_ptr<Expression> Ref(LogicalType type, idx_t index) {
	return make_uniq<BoundReferenceExpression>(std::move(type), index);
}

inline unique_ptr<Expression> Constant(Value value) {
	return make_uniq<BoundConstantExpression>(std::move(value));
}

inline unique_ptr<Expression> Compare(ExpressionType type, unique_ptr<Expression> left, unique_ptr<Expression> right) {
	return make_uniq<BoundComparisonExpression>(type, std::move(left), std::move(right));
}

inline unique_ptr<Expression> Conjunction(ExpressionType type, vector<unique_ptr<Expression>> children) {
	auto result = make_uniq<BoundConjunctionExpression>(type);
	result->children = std::move(children);
	return std::move(result);
}

inline unique_ptr<Expression> Operator(ExpressionType type, LogicalType return_type,
                                       vector<unique_ptr<Expression>> children) {
	auto result = make_uniq<BoundOperatorExpression>(type, std::move(return_type));
	result->children = std::move(children);
	return std::move(result);
}

inline unique_ptr<Expression> Between(unique_ptr<Expression> input, unique_ptr<Expression> lower,
                                      unique_ptr<Expression> upper, bool lower_inclusive, bool upper_inclusive) {
	return make_uniq<BoundBetweenExpression>(std::move(input), std::move(lower), std::move(upper), lower_inclusive,
	                                         upper_inclusive);
}

inline unique_ptr<Expression> Cast(ClientContext &context, unique_ptr<Expression> child, LogicalType target,
                                   bool try_cast = false) {
	auto result = make_uniq<BoundCastExpression>(context, std::move(child), std::move(target));
	result->try_cast = try_cast;
	return std::move(result);
}

template <class... ARGS>
vector<unique_ptr<Expression>> List(ARGS... args) {
	vector<unique_ptr<Expression>> result;
	(result.push_back(std::move(args)), ...);
	return result;
}

//! What a counting test function saw.
struct CallLog {
	idx_t calls = 0;
	idx_t rows = 0;
	vector<idx_t> call_sizes;
};

//! A unary INTEGER function x + 1 that records its calls; NULL stays NULL.
inline unique_ptr<Expression> PlusOne(std::shared_ptr<CallLog> log, unique_ptr<Expression> argument,
                                      FunctionStability stability = FunctionStability::CONSISTENT,
                                      FunctionErrors errors = FunctionErrors::CANNOT_ERROR) {
	ScalarFunction function("plus_one", {LogicalType::INTEGER}, LogicalType::INTEGER,
	                        [log](DataChunk &args, ExpressionState &state, Vector &result) {
		                        log->calls++;
		                        log->rows += args.RowCount();
		                        log->call_sizes.push_back(args.RowCount());
		                        UnifiedVectorFormat format;
		                        args.columns[0].ToUnifiedFormat(args.RowCount(), format);
		                        auto input = UnifiedVectorFormat::GetData<int32_t>(format);
		                        result.SetVectorType(VectorType::FLAT_VECTOR);
		                        auto output = FlatVector::GetData<int32_t>(result);
		                        for (idx_t i = 0; i < args.RowCount(); i++) {
			                        auto index = format.sel->GetIndex(i);
			                        if (format.validity.RowIsValid(index)) {
				                        output[i] = input[index] + 1;
			                        } else {
				                        FlatVector::SetNull(result, i, true);
			                        }
		                        }
	                        });
	function.stability = stability;
	function.errors = errors;
	vector<unique_ptr<Expression>> children;
	children.push_back(std::move(argument));
	return make_uniq<BoundFunctionExpression>(LogicalType::INTEGER, std::move(function), std::move(children), nullptr);
}

//! The layouts a kernel may meet.
enum class Shape { FLAT, CONSTANT, DICTIONARY };

inline const char *ShapeName(Shape shape) {
	switch (shape) {
	case Shape::FLAT:
		return "flat";
	case Shape::CONSTANT:
		return "constant";
	default:
		return "dictionary";
	}
}

//! Makes target hold the values in the layout: a constant repeats values[0]; a dictionary
//! reads a reversed child of its own through a selection, with a size and an id.
inline void FillVector(Vector &target, const vector<Value> &values, Shape shape) {
	auto &type = target.GetType();
	if (shape == Shape::CONSTANT) {
		target.Reference(values[0].DefaultCastAs(type));
		return;
	}
	if (shape == Shape::FLAT) {
		Vector flat(type, std::max<idx_t>(values.size(), DEFAULT_VECTOR_CAPACITY));
		for (idx_t i = 0; i < values.size(); i++) {
			flat.SetValue(i, values[i]);
		}
		target.Reference(flat);
		return;
	}
	auto count = values.size();
	Vector child(type, std::max<idx_t>(count, DEFAULT_VECTOR_CAPACITY));
	SelectionVector sel(std::max<idx_t>(count, 1));
	for (idx_t i = 0; i < count; i++) {
		child.SetValue(count - 1 - i, values[i]);
		sel.SetIndex(i, count - 1 - i);
	}
	target.Dictionary(child, count, sel, count);
	DictionaryVector::SetDictionaryId(target, "test-dictionary-" + std::to_string(count));
}

//! A chunk of one column per value list, all in the same layout.
inline void FillChunk(DataChunk &chunk, const vector<LogicalType> &types, const vector<vector<Value>> &columns,
                      Shape shape) {
	chunk.InitializeEmpty(types);
	for (idx_t i = 0; i < columns.size(); i++) {
		FillVector(chunk.columns[i], columns[i], shape);
	}
	chunk.SetRowCount(columns.empty() ? 0 : columns[0].size());
}

inline vector<Value> ReadValues(Vector &vector, idx_t count) {
	vellum::vector<Value> values;
	for (idx_t i = 0; i < count; i++) {
		values.push_back(vector.GetValue(i));
	}
	return values;
}

//! The values as text, NULL as "NULL", for compact expectations.
inline std::string Render(const vector<Value> &values) {
	std::string result;
	for (idx_t i = 0; i < values.size(); i++) {
		result += (i ? "," : "") + (values[i].IsNull() ? std::string("NULL") : values[i].ToString());
	}
	return result;
}

inline std::string Render(Vector &vector, idx_t count) {
	return Render(ReadValues(vector, count));
}

inline std::string Render(const SelectionVector &sel, idx_t count) {
	std::string result;
	for (idx_t i = 0; i < count; i++) {
		result += (i ? "," : "") + std::to_string(sel.GetIndex(i));
	}
	return result;
}

inline Value NullInt() {
	return Value(LogicalType::INTEGER);
}

} // namespace expression_test
} // namespace vellum
