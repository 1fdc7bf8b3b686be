#pragma once

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

#include "../helpers/test_database.hpp"
#include "function_test_helpers.hpp"

#include <gtest/gtest.h>

// A database whose system catalog holds the built-in functions, and the binding of operator
// calls over argument columns of given types.

namespace vellum {
namespace arithmetic_test {

class ArithmeticBindingFixture : public ::testing::Test {
protected:
	ArithmeticBindingFixture() : db(OpenTestInstanceWithDefault("memdb")), context(db) {
		context.transaction.BeginTransaction();
	}

	static vector<unique_ptr<Expression>> Columns(const vector<LogicalType> &types) {
		vector<unique_ptr<Expression>> result;
		for (auto &type : types) {
			result.push_back(make_uniq<function_test::ColumnExpression>(type));
		}
		return result;
	}

	//! The bound call of the operator or function over columns of the types; fails the test
	//! when no overload matches.
	unique_ptr<BoundFunctionExpression> Bind(const std::string &name, const vector<LogicalType> &types) {
		ErrorData error;
		FunctionBinder binder(context);
		auto bound = binder.BindScalarFunction("main", name, Columns(types), error, true);
		EXPECT_FALSE(error.HasError()) << error.RawMessage();
		if (!bound) {
			return nullptr;
		}
		EXPECT_EQ(bound->expression_class, ExpressionClass::BOUND_FUNCTION);
		return unique_ptr_cast<BoundFunctionExpression, Expression>(std::move(bound));
	}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;
};

} // namespace arithmetic_test
} // namespace vellum
