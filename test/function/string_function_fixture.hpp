#pragma once

#include "../helpers/test_database.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include "function_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>

// Calls of the built-in functions bound through the function binder and run over vectors of
// every layout a kernel meets, for the tests of the string, struct and sequence functions.

namespace vellum {
namespace string_test {

//! The layouts of an argument vector: flat, constant (the first row for all rows), a dictionary
//! that reads a flat child in reverse, and a slice that starts three rows into a larger vector.
enum class Layout : uint8_t { FLAT, CONSTANT, DICTIONARY, SLICED };

inline const char *LayoutName(Layout layout) {
	switch (layout) {
	case Layout::FLAT:
		return "flat";
	case Layout::CONSTANT:
		return "constant";
	case Layout::DICTIONARY:
		return "dictionary";
	default:
		return "sliced";
	}
}

constexpr Layout ALL_LAYOUTS[] = {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY, Layout::SLICED};

//! A vector of the type holding the rows (values are cast to the type).
inline Vector MakeVector(const LogicalType &type, const vector<Value> &rows, Layout layout) {
	const idx_t count = rows.size();
	const idx_t capacity = count + 3 > DEFAULT_VECTOR_CAPACITY ? count + 3 : DEFAULT_VECTOR_CAPACITY;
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
	case Layout::DICTIONARY: {
		Vector child(type, capacity);
		SelectionVector sel(capacity);
		for (idx_t i = 0; i < count; i++) {
			child.SetValue(count - 1 - i, rows[i]);
			sel.SetIndex(i, count - 1 - i);
		}
		return Vector(child, sel, count);
	}
	default: {
		Vector base(type, capacity);
		base.SetValue(0, Value(type));
		base.SetValue(1, Value(type));
		base.SetValue(2, Value(type));
		for (idx_t i = 0; i < count; i++) {
			base.SetValue(i + 3, rows[i]);
		}
		return Vector(base, 3, count + 3);
	}
	}
}

//! The rows as the function sees them under the layout: a constant shows its first row.
inline Value RowUnder(const vector<Value> &rows, Layout layout, idx_t row) {
	return rows[layout == Layout::CONSTANT ? 0 : row];
}

//! A bound argument: a column (never foldable) of the type.
inline unique_ptr<Expression> ColumnOf(const LogicalType &type) {
	return make_uniq<function_test::ColumnExpression>(type);
}

//! A bound argument: a constant.
inline unique_ptr<Expression> ConstantOf(const Value &value) {
	return make_uniq<BoundConstantExpression>(value);
}

inline vector<unique_ptr<Expression>> Arguments(vector<unique_ptr<Expression>> &&arguments) {
	return std::move(arguments);
}

//! A database with the built-in functions and a client in a transaction.
class StringFunctionFixture : public ::testing::Test {
protected:
	StringFunctionFixture() : db(OpenTestInstanceWithDefault("memdb")), context(db) {
		context.transaction.BeginTransaction();
	}

	//! The bound call over the arguments; fails the test when nothing binds.
	unique_ptr<BoundFunctionExpression> Bind(const std::string &name, vector<unique_ptr<Expression>> arguments) {
		ErrorData error;
		FunctionBinder binder(context);
		auto bound = binder.BindScalarFunction("main", name, std::move(arguments), error, false);
		EXPECT_FALSE(error.HasError()) << error.RawMessage();
		if (!bound) {
			return nullptr;
		}
		EXPECT_EQ(bound->expression_class, ExpressionClass::BOUND_FUNCTION) << name << " folded into a constant";
		if (bound->expression_class != ExpressionClass::BOUND_FUNCTION) {
			return nullptr;
		}
		return unique_ptr_cast<BoundFunctionExpression, Expression>(std::move(bound));
	}

	//! The bound call over columns of the types.
	unique_ptr<BoundFunctionExpression> BindColumns(const std::string &name, const vector<LogicalType> &types) {
		vector<unique_ptr<Expression>> arguments;
		for (auto &type : types) {
			arguments.push_back(ColumnOf(type));
		}
		return Bind(name, std::move(arguments));
	}

	//! Runs the bound call's kernel over the argument vectors for count rows, with the local
	//! state its initializer makes, as one thread of an executor would.
	Vector Run(BoundFunctionExpression &expr, vector<Vector *> arguments, idx_t count) {
		DataChunk chunk;
		for (auto argument : arguments) {
			chunk.columns.emplace_back(*argument);
		}
		const idx_t capacity = count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY;
		chunk.SetCapacity(capacity);
		chunk.SetRowCount(count);
		ExpressionExecutor executor(context);
		ExpressionExecutorState root;
		root.executor = &executor;
		ExecuteFunctionState state(expr, root);
		if (expr.function.init_local_state) {
			state.local_state = expr.function.init_local_state(state, expr, expr.bind_data.get());
		}
		Vector result(expr.return_type, capacity);
		expr.function.function(chunk, state, result);
		return result;
	}

	//! The call over constant arguments: bound over columns of the values' types, run over
	//! constant vectors.
	Value Evaluate(const std::string &name, const vector<Value> &values) {
		vector<LogicalType> types;
		for (auto &value : values) {
			types.push_back(value.type());
		}
		auto bound = BindColumns(name, types);
		if (!bound) {
			return Value();
		}
		return EvaluateBound(*bound, values);
	}

	Value EvaluateBound(BoundFunctionExpression &bound, const vector<Value> &values) {
		vector<Vector> vectors;
		vectors.reserve(values.size());
		vector<Vector *> arguments;
		for (idx_t i = 0; i < values.size(); i++) {
			// the argument has the type the binder cast it to
			auto value = values[i].DefaultCastAs(bound.children[i]->return_type);
			vectors.push_back(MakeVector(value.type(), {value}, Layout::CONSTANT));
		}
		for (auto &vector : vectors) {
			arguments.push_back(&vector);
		}
		auto result = Run(bound, arguments, 1);
		return result.GetValue(0);
	}

	//! Runs the statistics callback of the bound call with the given argument statistics.
	void PropagateStatistics(BoundFunctionExpression &bound, vector<BaseStatistics> &child_stats) {
		ASSERT_TRUE(bound.function.statistics);
		FunctionStatisticsInput input(bound, bound.bind_data.get(), child_stats, nullptr);
		auto result = bound.function.statistics(context, input);
		EXPECT_FALSE(result);
	}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;
};

//! The rows of a result as text ("NULL" for NULL rows).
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

} // namespace string_test
} // namespace vellum
