#include "planner_test_helpers.hpp"

#include "vellum/main/client_config.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_parameter_map.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! A clause binder that resolves qualified column references through its binder's bind
//! context, as the clause binders do, and reports a missing column with its candidates.
class ColumnBinder : public ExpressionBinder {
public:
	ColumnBinder(Binder &binder, ClientContext &context) : ExpressionBinder(binder, context) {}

	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) override {
		if (expr_ptr->expression_class != ExpressionClass::COLUMN_REF) {
			return ExpressionBinder::BindExpression(expr_ptr, depth, root_expression);
		}
		auto &colref = expr_ptr->Cast<ColumnRefExpression>();
		auto &column_name = colref.GetColumnName();
		vector<std::string> candidates;
		for (auto &binding : binder.bind_context.GetBindingsList()) {
			if (binding->alias.GetAlias() == colref.GetTableName()) {
				if (binding->HasMatchingBinding(column_name)) {
					return binding->Bind(colref, depth);
				}
			}
			for (auto &name : binding->names) {
				candidates.push_back(binding->alias.GetAlias() + "." + name);
			}
		}
		return BindResult(ErrorData(BinderException::ColumnNotFound(column_name, candidates, colref.query_location)));
	}
};

//! A clause binder whose function routine binds the arguments and yields a constant: enough to
//! nest dispatches.
class NestingBinder : public ExpressionBinder {
public:
	NestingBinder(Binder &binder, ClientContext &context) : ExpressionBinder(binder, context) {}

	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) override {
		if (expr_ptr->expression_class != ExpressionClass::FUNCTION) {
			return ExpressionBinder::BindExpression(expr_ptr, depth, root_expression);
		}
		auto checker = StackCheck(*expr_ptr);
		ErrorData error;
		for (auto &child : expr_ptr->Cast<FunctionExpression>().children) {
			BindChild(child, depth, error);
		}
		if (error.HasError()) {
			return BindResult(std::move(error));
		}
		return BindResult(Int(1));
	}
};

unique_ptr<ParsedExpression> Qualified(const std::string &table, const std::string &column) {
	return make_uniq<ColumnRefExpression>(column, table);
}

unique_ptr<ParsedExpression> Parameter(const std::string &identifier) {
	auto result = make_uniq<ParameterExpression>();
	result->identifier = identifier;
	return std::move(result);
}

class ExpressionBinderTest : public EntryTest {
protected:
	ExpressionBinderTest() : binder(Binder::CreateBinder(Context())) {}

	shared_ptr<Binder> binder;
};

} // namespace

TEST_F(ExpressionBinderTest, BindsInPlaceOnceAndKeepsTheAlias) {
	ExpressionBinder expression_binder(*binder, Context());
	unique_ptr<ParsedExpression> constant = Constant(Value::INTEGER(4));
	constant->alias = "four";
	constant->query_location = 9;
	EXPECT_FALSE(expression_binder.Bind(constant, 0).HasError());
	ASSERT_EQ(constant->expression_class, ExpressionClass::BOUND_EXPRESSION);
	auto &bound = BoundExpression::GetExpression(*constant);
	EXPECT_EQ(bound->alias, "four");
	EXPECT_EQ(bound->query_location.GetIndex(), 9u);
	// a bound slot is not bound again
	auto *before = bound.get();
	EXPECT_FALSE(expression_binder.Bind(constant, 0).HasError());
	EXPECT_EQ(BoundExpression::GetExpression(*constant).get(), before);

	// the first failing child's error remains
	ErrorData error;
	unique_ptr<ParsedExpression> first = make_uniq<StarExpression>();
	unique_ptr<ParsedExpression> second = Qualified("t", "x");
	unique_ptr<ParsedExpression> fine = Constant(Value::INTEGER(1));
	expression_binder.BindChild(first, 0, error);
	expression_binder.BindChild(fine, 0, error);
	expression_binder.BindChild(second, 0, error);
	EXPECT_EQ(error.RawMessage(), "STAR expression is not supported here");
	EXPECT_EQ(error.ExtraInfo().at("error_subtype"), "UNSUPPORTED");
	EXPECT_EQ(fine->expression_class, ExpressionClass::BOUND_EXPRESSION);
	EXPECT_EQ(first->expression_class, ExpressionClass::STAR);
}

TEST_F(ExpressionBinderTest, RootResultsAreCastAndNullTypesExchanged) {
	ExpressionBinder expression_binder(*binder, Context());
	unique_ptr<ParsedExpression> null_constant = Constant(Value());
	auto result = expression_binder.Bind(null_constant);
	EXPECT_EQ(result->return_type, LogicalType::INTEGER);
	EXPECT_EQ(result->expression_class, ExpressionClass::BOUND_CAST);

	binder->SetCanContainNulls(true);
	unique_ptr<ParsedExpression> kept = Constant(Value());
	EXPECT_EQ(expression_binder.Bind(kept)->return_type, LogicalType::SQLNULL);

	expression_binder.target_type = LogicalType::BIGINT;
	unique_ptr<ParsedExpression> targeted = Constant(Value::INTEGER(1));
	LogicalType result_type;
	auto cast = expression_binder.Bind(targeted, &result_type);
	EXPECT_EQ(cast->ToString(), "CAST(1 AS BIGINT)");
	EXPECT_EQ(result_type, LogicalType::BIGINT);

	auto nested = LogicalType::STRUCT({{"a", LogicalType::SQLNULL}, {"b", LogicalType::LIST(LogicalType::SQLNULL)}});
	EXPECT_TRUE(ExpressionBinder::ContainsNullType(nested));
	EXPECT_EQ(ExpressionBinder::ExchangeNullType(nested),
	          LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::LIST(LogicalType::INTEGER)}}));
	EXPECT_FALSE(ExpressionBinder::ContainsNullType(LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER)));
	EXPECT_TRUE(ExpressionBinder::IsUnnestFunction("unnest"));
	EXPECT_TRUE(ExpressionBinder::IsUnnestFunction("unlist"));
	EXPECT_FALSE(ExpressionBinder::IsUnnestFunction("UNNEST"));
}

TEST_F(ExpressionBinderTest, TheDepthBudgetBoundsNesting) {
	auto nested = [](idx_t levels) {
		unique_ptr<ParsedExpression> expr = Constant(Value::INTEGER(1));
		for (idx_t i = 0; i < levels; i++) {
			vector<unique_ptr<ParsedExpression>> children;
			children.push_back(std::move(expr));
			expr = make_uniq<FunctionExpression>("f", std::move(children));
		}
		return expr;
	};
	NestingBinder expression_binder(*binder, Context());
	EXPECT_EQ(expression_binder.GetStackDepth(), 5u);
	ClientConfig::GetConfig(Context()).max_expression_depth = 10;
	// four nested dispatches fit (5 + 4 < 10), the fifth reaches the limit
	auto fits = nested(3);
	EXPECT_FALSE(expression_binder.Bind(fits, 0).HasError());
	EXPECT_EQ(expression_binder.GetStackDepth(), 5u);
	auto too_deep = nested(4);
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { expression_binder.Bind(too_deep, 0); }),
	          "Max expression depth limit of 10 exceeded. Use \"SET max_expression_depth TO x\" to increase the "
	          "maximum expression depth.");
	EXPECT_EQ(expression_binder.GetStackDepth(), 5u);
}

TEST_F(ExpressionBinderTest, ParametersShareTheirDataAndMayAskForARebind) {
	ExpressionBinder expression_binder(*binder, Context());
	unique_ptr<ParsedExpression> no_map = Parameter("1");
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { expression_binder.Bind(no_map, 0); }),
	          "Unexpected prepared parameter. This type of statement can't be prepared!");

	case_insensitive_bound_parameter_data_t supplied;
	BoundParameterMap parameters(supplied);
	binder->parameters = &parameters;
	unique_ptr<ParsedExpression> first = Parameter("name");
	unique_ptr<ParsedExpression> second = Parameter("NAME");
	EXPECT_FALSE(expression_binder.Bind(first, 0).HasError());
	auto &first_bound = BoundExpression::GetExpression(*first)->Cast<BoundParameterExpression>();
	EXPECT_EQ(first_bound.return_type, LogicalType::UNKNOWN);
	EXPECT_FALSE(parameters.rebind);
	// binding around the first occurrence fixes the type; a later occurrence then asks for a rebind
	first_bound.parameter_data->return_type = LogicalType::INTEGER;
	EXPECT_FALSE(expression_binder.Bind(second, 0).HasError());
	auto &second_bound = BoundExpression::GetExpression(*second)->Cast<BoundParameterExpression>();
	EXPECT_EQ(second_bound.parameter_data, first_bound.parameter_data);
	EXPECT_EQ(second_bound.return_type, LogicalType::UNKNOWN);
	EXPECT_TRUE(parameters.rebind);
	EXPECT_EQ(parameters.GetParameters().size(), 1u);

	// a lone parameter at the root has no type: the statement cannot be planned as it is
	unique_ptr<ParsedExpression> lone = Parameter("other");
	auto error = ErrorOf([&]() { expression_binder.Bind(lone); });
	EXPECT_EQ(error.first, ExceptionType::PARAMETER_NOT_RESOLVED);
	EXPECT_EQ(error.second, "Parameter types could not be resolved");
}

TEST_F(ExpressionBinderTest, SuppliedValuesBindAsConstantsOfTheirType) {
	case_insensitive_bound_parameter_data_t supplied;
	supplied["1"] = BoundParameterData(Value::INTEGER(5), LogicalType::BIGINT);
	supplied["2"] = BoundParameterData(Value("text"), LogicalType(LogicalTypeId::STRING_LITERAL));
	BoundParameterMap parameters(supplied);
	binder->parameters = &parameters;
	EXPECT_EQ(parameters.GetReturnType("1"), LogicalType::BIGINT);
	EXPECT_EQ(parameters.GetReturnType("missing"), LogicalType::UNKNOWN);
	ExpressionBinder expression_binder(*binder, Context());
	unique_ptr<ParsedExpression> first = Parameter("1");
	EXPECT_EQ(expression_binder.Bind(first)->ToString(), "CAST(5 AS BIGINT)");
	unique_ptr<ParsedExpression> second = Parameter("2");
	EXPECT_EQ(expression_binder.Bind(second)->ToString(), "'text'");
	EXPECT_TRUE(parameters.GetParameters().empty());
}

TEST_F(ExpressionBinderTest, FailedReferencesAreRetriedAgainstEnclosingQueries) {
	// outer query: FROM o(a, b); inner query: FROM i(c)
	binder->bind_context.AddGenericBinding(0, "o", {"a", "b"}, {LogicalType::INTEGER, LogicalType::VARCHAR});
	auto inner_binder = Binder::CreateBinder(Context(), binder.get());
	inner_binder->bind_context.AddGenericBinding(1, "i", {"c"}, {LogicalType::INTEGER});
	ColumnBinder outer(*binder, Context());
	ColumnBinder inner(*inner_binder, Context());

	unique_ptr<ParsedExpression> reference = Qualified("o", "b");
	auto result = inner.Bind(reference);
	auto &colref = result->Cast<BoundColumnRefExpression>();
	EXPECT_EQ(colref.depth, 1u);
	EXPECT_EQ(colref.binding, ColumnBinding(0, 1));
	ASSERT_EQ(inner_binder->correlated_columns.size(), 1u);
	EXPECT_EQ(inner_binder->correlated_columns[0].name, "b");
	// the stack is as it was
	EXPECT_EQ(&binder->GetActiveBinder(), &inner);
	EXPECT_EQ(binder->GetActiveBinders().size(), 2u);

	// a column found nowhere: one error with the candidates of both levels
	unique_ptr<ParsedExpression> missing = Qualified("x", "a");
	missing->query_location = 3;
	auto error = CaptureExpectedError([&]() { inner.Bind(missing); });
	EXPECT_EQ(error.Type(), ExceptionType::BINDER);
	EXPECT_EQ(error.RawMessage(), "Referenced column \"a\" not found in FROM clause!\nCandidate bindings: \"o.a\"");
	EXPECT_EQ(error.ExtraInfo().at("position"), "3");
	EXPECT_EQ(binder->GetActiveBinders().size(), 2u);

	// without an enclosing query the first error stands
	auto lonely = Binder::CreateBinder(Context());
	ColumnBinder alone(*lonely, Context());
	unique_ptr<ParsedExpression> nowhere = Qualified("o", "a");
	EXPECT_EQ(TypedErrorMessage(ExceptionType::BINDER, [&]() { alone.Bind(nowhere); }),
	          "Referenced column \"a\" was not found because the FROM clause is missing");
}

TEST_F(ExpressionBinderTest, UnsupportedKindsReportChildErrorsFirst) {
	ExpressionBinder expression_binder(*binder, Context());
	vector<unique_ptr<ParsedExpression>> children;
	children.push_back(make_uniq<StarExpression>());
	FunctionExpression aggregate("sum", std::move(children));
	auto result =
	    expression_binder.BindUnsupportedExpression(aggregate, 0, "Aggregate functions are not supported here");
	EXPECT_EQ(result.error.RawMessage(), "STAR expression is not supported here");
	FunctionExpression plain("sum", vector<unique_ptr<ParsedExpression>>());
	auto plain_result =
	    expression_binder.BindUnsupportedExpression(plain, 0, expression_binder.UnsupportedAggregateMessage());
	EXPECT_EQ(plain_result.error.RawMessage(), "Aggregate functions are not supported here");
	EXPECT_EQ(plain_result.error.ExtraInfo().at("error_subtype"), "UNSUPPORTED");

	// UNNEST where the clause does not allow it reports the clause's message
	vector<unique_ptr<ParsedExpression>> arguments;
	arguments.push_back(Constant(Value::INTEGER(1)));
	unique_ptr<ParsedExpression> unnest = make_uniq<FunctionExpression>("unnest", std::move(arguments));
	auto unnest_error = expression_binder.Bind(unnest, 0);
	EXPECT_EQ(unnest_error.RawMessage(), "UNNEST not supported here");
}

} // namespace vellum
