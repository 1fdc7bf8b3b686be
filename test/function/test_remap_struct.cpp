#include "../helpers/test_database.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

class RemapStruct : public ::testing::Test {
protected:
	RemapStruct() : db(OpenTestInstanceWithDefault("memdb")), context(db) {
	}

	//! Binds remap_struct over four constants the way callers do: bind, then cast the input.
	unique_ptr<Expression> Call(Value input, const LogicalType &target, Value mapping, Value defaults) {
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(make_uniq<BoundConstantExpression>(std::move(input)));
		arguments.push_back(make_uniq<BoundConstantExpression>(Value(target)));
		arguments.push_back(make_uniq<BoundConstantExpression>(std::move(mapping)));
		arguments.push_back(make_uniq<BoundConstantExpression>(std::move(defaults)));
		auto function = RemapStructFun::GetFunction();
		auto bind_data = function.bind(context, function, arguments);
		arguments[0] = BoundCastExpression::AddCastToType(context, std::move(arguments[0]), function.arguments[0]);
		return make_uniq<BoundFunctionExpression>(function.return_type, function, std::move(arguments),
		                                          std::move(bind_data));
	}

	Value Evaluate(Value input, const LogicalType &target, Value mapping, Value defaults) {
		auto call = Call(std::move(input), target, std::move(mapping), std::move(defaults));
		return ExpressionExecutor::EvaluateScalar(context, *call);
	}

	std::string ErrorOf(Value input, const LogicalType &target, Value mapping, Value defaults) {
		try {
			Call(std::move(input), target, std::move(mapping), std::move(defaults));
		} catch (std::exception &ex) {
			return ErrorData(ex).RawMessage();
		}
		return "no error";
	}

	static Value Pair(const std::string &name, Value nested) {
		child_list_t<Value> members;
		members.emplace_back(std::string(), Value(name));
		members.emplace_back(std::string(), std::move(nested));
		return Value::STRUCT(std::move(members));
	}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;
};

} // namespace

TEST_F(RemapStruct, ReordersRenamesAndFillsDefaults) {
	auto target = LogicalType::STRUCT(
	    {{"v1", LogicalType::INTEGER}, {"v2", LogicalType::INTEGER}, {"v3", LogicalType::INTEGER}});
	auto input = Value::STRUCT({{"i", Value::INTEGER(1)}, {"j", Value::INTEGER(2)}});
	auto result = Evaluate(input, target, Value::STRUCT({{"V1", Value("J")}, {"v3", Value("i")}}),
	                       Value::STRUCT({{"v2", Value(LogicalType::INTEGER)}}));
	EXPECT_EQ(result, Value::STRUCT(target, {Value::INTEGER(2), Value(LogicalType::INTEGER), Value::INTEGER(1)}));

	// a nested member remapped member by member, its missing member from a nested default
	auto inner_target = LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"y", LogicalType::INTEGER}});
	auto outer_target = LogicalType::STRUCT({{"t", inner_target}});
	auto outer_input = Value::STRUCT({{"s", Value::STRUCT({{"a", Value::INTEGER(1)}, {"b", Value::INTEGER(2)}})}});
	EXPECT_EQ(Evaluate(outer_input, outer_target,
	                   Value::STRUCT({{"t", Pair("s", Value::STRUCT({{"x", Value("b")}, {"y", Value("a")}}))}}),
	                   Value()),
	          Value::STRUCT(outer_target, {Value::STRUCT(inner_target, {Value::INTEGER(2), Value::INTEGER(1)})}));
	EXPECT_EQ(Evaluate(outer_input, outer_target, Value::STRUCT({{"t", Pair("s", Value::STRUCT({{"x", Value("a")}}))}}),
	                   Value::STRUCT({{"t", Value::STRUCT({{"y", Value::INTEGER(5)}})}})),
	          Value::STRUCT(outer_target, {Value::STRUCT(inner_target, {Value::INTEGER(1), Value::INTEGER(5)})}));

	// the elements of a list
	auto element_target = LogicalType::STRUCT({{"b", LogicalType::INTEGER}});
	auto list_input = Value::LIST({Value::STRUCT({{"a", Value::INTEGER(1)}})});
	EXPECT_EQ(Evaluate(list_input, LogicalType::LIST(element_target),
	                   Value::STRUCT({{"list", Pair("list", Value::STRUCT({{"b", Value("a")}}))}}), Value()),
	          Value::LIST(element_target, {Value::STRUCT(element_target, {Value::INTEGER(1)})}));

	// a NULL input gives a NULL
	EXPECT_TRUE(Evaluate(Value(input.type()), target, Value::STRUCT({{"v1", Value("j")}, {"v3", Value("i")}}),
	                     Value::STRUCT({{"v2", Value(LogicalType::INTEGER)}}))
	                .IsNull());
}

TEST_F(RemapStruct, BindErrorsNameTheMember) {
	auto target = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::INTEGER}});
	auto input = Value::STRUCT({{"i", Value::INTEGER(1)}});
	struct Case {
		Value input;
		LogicalType target;
		Value mapping;
		Value defaults;
		std::string message;
	};
	vector<Case> cases = {
	    {input, target, Value::STRUCT({{"a", Value("i")}}), Value(), "Missing target value b for remap"},
	    {input, target, Value::STRUCT({{"a", Value("nope")}}), Value(), "Source value nope not found"},
	    {input, target, Value::STRUCT({{"zz", Value("i")}}), Value(), "Target value zz not found"},
	    {input, target, Value::STRUCT({{"a", Value("i")}, {"b", Value("i")}}),
	     Value::STRUCT({{"b", Value(LogicalType::INTEGER)}}), "Duplicate value provided for target b"},
	    {input, target, Value::STRUCT({{"a", Value("i")}}), Value::STRUCT({{"b", Value::BIGINT(1)}}),
	     "Default key b does not match target type INTEGER - add a cast"},
	    {input, target, Value::STRUCT({{"a", Value::INTEGER(1)}}), Value(),
	     "Remap keys for remap_struct needs to be a string or struct"},
	    {Value::INTEGER(1), target, Value(), Value(), "Struct remap can only remap nested types, not 'INTEGER'"},
	    {Value::LIST({Value::INTEGER(1)}), target, Value(), Value(),
	     "Can't change source type (INTEGER[]) to target type (STRUCT(a INTEGER, b INTEGER)), type conversion not "
	     "allowed"},
	    {input, target, Value(), Value::INTEGER(1),
	     "The defaults provided to 'remap_struct' should be of type STRUCT if they're not NULL"},
	};
	for (auto &entry : cases) {
		EXPECT_EQ(ErrorOf(entry.input, entry.target, entry.mapping, entry.defaults), entry.message);
	}
}

} // namespace vellum
