#include "planner_test_helpers.hpp"

#include "vellum/main/client_config.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator_extension.hpp"
#include "vellum/planner/planner.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! A statement of a chosen kind whose parameters are named in its map.
class TestStatement : public SQLStatement {
public:
	// a kind that no binder handles yet, so that the operator extensions are asked
	explicit TestStatement(StatementType type = StatementType::UPDATE_EXTENSIONS_STATEMENT) : SQLStatement(type) {}
	std::string ToString() const override { return query_text; }
	unique_ptr<SQLStatement> Copy() const override {
		auto copy = make_uniq<TestStatement>(type);
		copy->query_text = query_text;
		copy->named_param_map = named_param_map;
		return std::move(copy);
	}
};

//! The extension plans a test statement as a projection of $1 = 1 and the typed parameter $2,
//! and notes that it saw the statement.
BoundStatement BindTestStatement(ClientContext &context, Binder &binder, OperatorExtensionInfo *info,
                                 SQLStatement &statement) {
	statement.query_text = "bound";
	ExpressionBinder expression_binder(binder, context);
	auto parameter = [](const std::string &identifier) {
		auto result = make_uniq<ParameterExpression>();
		result->identifier = identifier;
		return unique_ptr<ParsedExpression>(std::move(result));
	};
	auto first = parameter("1");
	expression_binder.Bind(first, 0);
	auto bound_first = std::move(BoundExpression::GetExpression(*first));
	auto &first_parameter = bound_first->Cast<BoundParameterExpression>();
	first_parameter.parameter_data->return_type = LogicalType::INTEGER;
	first_parameter.return_type = LogicalType::INTEGER;
	auto second = parameter("2");
	expression_binder.Bind(second, 0);
	auto bound_second = std::move(BoundExpression::GetExpression(*second));
	bound_second->Cast<BoundParameterExpression>().parameter_data->return_type = LogicalType::VARCHAR;
	bound_second->return_type = LogicalType::VARCHAR;

	vector<unique_ptr<Expression>> list;
	list.push_back(Compare(ExpressionType::COMPARE_EQUAL, std::move(bound_first), Int(1)));
	list.push_back(std::move(bound_second));
	BoundStatement result;
	result.plan = make_uniq<LogicalProjection>(binder.GenerateTableIndex(), std::move(list));
	result.names = {"eq", "p"};
	result.types = {LogicalType::BOOLEAN, LogicalType::VARCHAR};
	binder.GetStatementProperties().allow_stream_result = true;
	return result;
}

class TestExtension : public OperatorExtension {
public:
	TestExtension() { Bind = BindTestStatement; }
	std::string GetName() override { return "test"; }
};

class PlannerTest : public EntryTest {
protected:
	void AddExtension() { DBConfig::GetConfig(Context()).operator_extensions.push_back(make_uniq<TestExtension>()); }
};

} // namespace

TEST_F(PlannerTest, StatementKindsAndDepthAreChecked) {
	ClientConfig::GetConfig(Context()).max_expression_depth = 1;
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Planner planner(Context()); }),
	          "Max expression depth limit of 1 exceeded. Use \"SET max_expression_depth TO x\" to increase the "
	          "maximum expression depth.");
	ClientConfig::GetConfig(Context()).max_expression_depth = 1000;

	Planner planner(Context());
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [&]() { planner.CreatePlan(make_uniq<TestStatement>(StatementType::MULTI_STATEMENT)); }),
	          "Cannot plan statement of type MULTI!");
	// without a binding routine and without extensions the binder's error propagates
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { planner.CreatePlan(make_uniq<TestStatement>()); }),
	          "Binding UPDATE_EXTENSIONS statements is not implemented yet");
	EXPECT_EQ(planner.plan, nullptr);
}

TEST_F(PlannerTest, OperatorExtensionsPlanWhatTheBinderCannot) {
	AddExtension();
	Planner planner(Context());
	auto statement = make_uniq<TestStatement>();
	statement->query_text = "original";
	statement->named_param_map["1"] = 0;
	statement->named_param_map["2"] = 1;
	auto prepared = planner.PrepareSQLStatement(std::move(statement));

	ASSERT_NE(planner.plan, nullptr);
	EXPECT_EQ(planner.names, (vector<std::string>{"eq", "p"}));
	EXPECT_EQ(planner.properties.parameter_count, 2u);
	EXPECT_TRUE(planner.properties.bound_all_parameters);
	EXPECT_TRUE(planner.properties.allow_stream_result);
	// the prepared data holds the statement as it was before binding and the shared parameters
	EXPECT_EQ(prepared->parsed_statement->query_text, "original");
	EXPECT_EQ(prepared->statement_type, StatementType::UPDATE_EXTENSIONS_STATEMENT);
	EXPECT_EQ(prepared->types, planner.types);
	ASSERT_EQ(prepared->parameter_map.size(), 2u);
	auto &first = prepared->parameter_map["1"];
	EXPECT_TRUE(first->value.IsNull());
	EXPECT_EQ(first->value.type(), LogicalType::INTEGER);
	// a value stored through the map is the one the plan's expression sees
	auto &comparison = planner.plan->expressions[0]->Cast<BoundComparisonExpression>();
	EXPECT_EQ(comparison.left->Cast<BoundParameterExpression>().parameter_data, first);
	EXPECT_TRUE(planner.value_map.empty());
}

TEST_F(PlannerTest, UnresolvedParameterTypesAreLeftOutOfTheValueMap) {
	// the extension types both parameters; a third one stays unknown
	class UntypedExtension : public OperatorExtension {
	public:
		UntypedExtension() {
			Bind = [](ClientContext &context, Binder &binder, OperatorExtensionInfo *info, SQLStatement &statement) {
				auto result = BindTestStatement(context, binder, info, statement);
				ExpressionBinder expression_binder(binder, context);
				auto untyped = make_uniq<ParameterExpression>();
				untyped->identifier = "3";
				unique_ptr<ParsedExpression> slot = std::move(untyped);
				expression_binder.Bind(slot, 0);
				result.plan->expressions.push_back(std::move(BoundExpression::GetExpression(*slot)));
				return result;
			};
		}
		std::string GetName() override { return "untyped"; }
	};
	DBConfig::GetConfig(Context()).operator_extensions.push_back(make_uniq<UntypedExtension>());
	Planner planner(Context());
	TestStatement statement;
	planner.CreatePlan(statement);
	EXPECT_FALSE(planner.properties.bound_all_parameters);
	EXPECT_EQ(planner.value_map.size(), 2u);
	EXPECT_EQ(planner.value_map.count("3"), 0u);
}

TEST_F(PlannerTest, VerificationReplacesPlansThatSurviveARoundTrip) {
	ClientConfig::GetConfig(Context()).verify_serializer = true;
	vector<unique_ptr<Expression>> list;
	auto parameter = make_uniq<BoundParameterExpression>("x");
	parameter->parameter_data = make_shared_ptr<BoundParameterData>(Value(LogicalType::SQLNULL), LogicalType::INTEGER);
	parameter->return_type = LogicalType::INTEGER;
	list.push_back(std::move(parameter));
	unique_ptr<LogicalOperator> plan = make_uniq<LogicalProjection>(3, std::move(list));
	auto *original = plan.get();
	bound_parameter_map_t map;
	map["stale"] = nullptr;
	Planner::VerifyPlan(Context(), plan, &map);
	EXPECT_NE(plan.get(), original);
	EXPECT_EQ(plan->Cast<LogicalProjection>().table_index, 3u);
	ASSERT_EQ(map.size(), 1u);
	EXPECT_EQ(map["x"]->return_type, LogicalType::INTEGER);
	EXPECT_EQ(map["x"], plan->expressions[0]->Cast<BoundParameterExpression>().parameter_data);

	// an operator that cannot be stored: nothing happens
	unique_ptr<LogicalOperator> leaf = make_uniq<TestLeaf>(0, vector<LogicalType>{LogicalType::INTEGER});
	auto *leaf_ptr = leaf.get();
	Planner::VerifyPlan(Context(), leaf);
	EXPECT_EQ(leaf.get(), leaf_ptr);

	// a part without a stored form yet: the plan stays as bound
	vector<unique_ptr<Expression>> with_function;
	with_function.push_back(make_uniq<BoundFunctionExpression>(LogicalType::INTEGER,
	                                                           ScalarFunction("f", {}, LogicalType::INTEGER, nullptr),
	                                                           vector<unique_ptr<Expression>>(), nullptr));
	unique_ptr<LogicalOperator> function_plan = make_uniq<LogicalProjection>(1, std::move(with_function));
	auto *function_ptr = function_plan.get();
	Planner::VerifyPlan(Context(), function_plan);
	EXPECT_EQ(function_plan.get(), function_ptr);

	// verification off: untouched
	ClientConfig::GetConfig(Context()).verify_serializer = false;
	auto *current = plan.get();
	Planner::VerifyPlan(Context(), plan);
	EXPECT_EQ(plan.get(), current);
}

} // namespace vellum
