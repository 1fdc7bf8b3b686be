#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

unique_ptr<ParsedExpression> Column(const std::string &name) {
	return make_uniq<ColumnRefExpression>(name);
}

unique_ptr<ParsedExpression> Constant(int32_t value) {
	return make_uniq<ConstantExpression>(Value::INTEGER(value));
}

vector<unique_ptr<ParsedExpression>> Arguments(vector<std::string> names) {
	vector<unique_ptr<ParsedExpression>> result;
	for (auto &name : names) {
		result.push_back(Column(name));
	}
	return result;
}

unique_ptr<OrderModifier> OrderBy(const std::string &name, OrderType type = OrderType::ORDER_DEFAULT,
                                  OrderByNullType nulls = OrderByNullType::ORDER_DEFAULT) {
	auto result = make_uniq<OrderModifier>();
	result->orders.emplace_back(type, nulls, Column(name));
	return result;
}

//! A call with every part given.
unique_ptr<FunctionExpression> Call(const std::string &name, vector<std::string> arguments,
                                    unique_ptr<ParsedExpression> filter = nullptr,
                                    unique_ptr<OrderModifier> order = nullptr, bool distinct = false,
                                    bool is_operator = false, bool export_state = false) {
	return make_uniq<FunctionExpression>(name, Arguments(std::move(arguments)), std::move(filter), std::move(order),
	                                     distinct, is_operator, export_state);
}

TEST(FunctionExpression, CallsAndOperatorsPrintTheirSQL) {
	struct Case {
		unique_ptr<FunctionExpression> function;
		const char *text;
	};
	vector<Case> cases;
	cases.push_back({Call("count", {}), "count()"});
	cases.push_back({Call("Lower", {"x"}), "lower(x)"});
	cases.push_back({Call("f", {"a", "b", "c"}), "f(a, b, c)"});
	cases.push_back({Call("sum", {"x"}, Column("z"), OrderBy("y", OrderType::DESCENDING), true, false, true),
	                 "sum(DISTINCT x ORDER BY y DESC) FILTER (WHERE z) EXPORT_STATE"});
	cases.push_back({Call("arg_min", {"x"}, nullptr, OrderBy("y", OrderType::ASCENDING, OrderByNullType::NULLS_LAST)),
	                 "arg_min(x ORDER BY y ASC NULLS LAST)"});
	cases.push_back({Call("quantile", {}, nullptr, OrderBy("x")), "quantile() WITHIN GROUP ( ORDER BY x)"});
	// Keywords of every category are quoted, unreserved ones included.
	cases.push_back({Call("first", {"x"}), "\"first\"(x)"});
	cases.push_back({Call("range", {"x"}), "\"range\"(x)"});
	cases.push_back({Call("f", {"x"}, nullptr, make_uniq<OrderModifier>()), "f(x)"});
	cases.push_back(
	    {Call("count", {"x"},
	          make_uniq<ComparisonExpression>(ExpressionType::COMPARE_GREATERTHAN, Column("x"), Constant(1))),
	     "count(x) FILTER (WHERE (x > 1))"});
	// Names that need quotes get them in the call form only.
	cases.push_back({Call("left", {"x"}), "\"left\"(x)"});
	cases.push_back({Call("my func", {"x"}), "\"my func\"(x)"});
	cases.push_back({Call("+", {"a", "b"}, nullptr, nullptr, false, true), "(a + b)"});
	cases.push_back({Call("||", {"a", "b"}, nullptr, nullptr, false, true), "(a || b)"});
	cases.push_back({Call("-", {"x"}, nullptr, nullptr, false, true), "-(x)"});
	cases.push_back({Call("!__postfix", {"x"}, nullptr, nullptr, false, true), "((x)!)"});
	cases.push_back({Call("~~", {"a", "b", "c"}, nullptr, nullptr, false, true), "\"~~\"(a, b, c)"});
	cases.push_back({Call("+", {"a", "b"}, Column("z"), OrderBy("y"), true, true, true), "(a + b)"});
	{
		auto qualified = make_uniq<FunctionExpression>("cat", "my schema", "F", Arguments({"x"}), nullptr);
		cases.push_back({std::move(qualified), "cat.\"my schema\".f(x)"});
	}
	{
		auto named = Call("f", {});
		auto first = Constant(1);
		first->alias = "x";
		auto second = Constant(2);
		second->alias = "Select";
		named->children.push_back(std::move(first));
		named->children.push_back(std::move(second));
		named->children.push_back(Column("y"));
		cases.push_back({std::move(named), "f(x := 1, \"Select\" := 2, y)"});
	}
	{
		auto named_operator = Call("-", {}, nullptr, nullptr, false, true);
		auto child = Column("x");
		child->alias = "n";
		named_operator->children.push_back(std::move(child));
		cases.push_back({std::move(named_operator), "-(x)"});
	}
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(test_case.function->ToString(), test_case.text);
		auto copy = test_case.function->Copy();
		EXPECT_TRUE(copy->Equals(*test_case.function));
		EXPECT_EQ(copy->Hash(), test_case.function->Hash());
		EXPECT_EQ(copy->ToString(), test_case.text);
	}
}

TEST(FunctionExpression, SharedPrinterLeavesNamedArgumentsToTheCaller) {
	auto call = Call("f", {});
	auto child = Constant(1);
	child->alias = "x";
	call->children.push_back(std::move(child));
	EXPECT_EQ((FunctionExpression::ToString<FunctionExpression, ParsedExpression>(*call, "", "", "f")), "f(1)");
	EXPECT_EQ((FunctionExpression::ToString<FunctionExpression, ParsedExpression>(*call, "", "", "f", false, false,
	                                                                              nullptr, nullptr, false, true)),
	          "f(x := 1)");
	auto order = OrderBy("y");
	EXPECT_EQ((FunctionExpression::ToString<FunctionExpression, ParsedExpression>(*call, "c", "", "g", false, true,
	                                                                              nullptr, order.get(), true)),
	          "c.g(DISTINCT 1 ORDER BY y) EXPORT_STATE");
}

TEST(FunctionExpression, EqualityAndHashing) {
	auto base = Call("f", {"x"}, Column("z"), OrderBy("y"), true);
	EXPECT_TRUE(base->Equals(*Call("F", {"X"}, Column("z"), OrderBy("y"), true)));
	// Only the notation differs: equal.
	EXPECT_TRUE(base->Equals(*Call("f", {"x"}, Column("z"), OrderBy("y"), true, true)));
	// NULL placement inside the ordering is not compared.
	EXPECT_TRUE(base->Equals(
	    *Call("f", {"x"}, Column("z"), OrderBy("y", OrderType::ORDER_DEFAULT, OrderByNullType::NULLS_FIRST), true)));

	struct Case {
		const char *name;
		unique_ptr<FunctionExpression> other;
	};
	vector<Case> unequal;
	unequal.push_back({"name", Call("g", {"x"}, Column("z"), OrderBy("y"), true)});
	unequal.push_back({"argument", Call("f", {"w"}, Column("z"), OrderBy("y"), true)});
	unequal.push_back({"argument count", Call("f", {"x", "x"}, Column("z"), OrderBy("y"), true)});
	unequal.push_back({"no filter", Call("f", {"x"}, nullptr, OrderBy("y"), true)});
	unequal.push_back({"filter", Call("f", {"x"}, Column("w"), OrderBy("y"), true)});
	unequal.push_back({"ordering", Call("f", {"x"}, Column("z"), OrderBy("w"), true)});
	unequal.push_back({"direction", Call("f", {"x"}, Column("z"), OrderBy("y", OrderType::DESCENDING), true)});
	unequal.push_back({"no ordering", Call("f", {"x"}, Column("z"), nullptr, true)});
	unequal.push_back({"distinct", Call("f", {"x"}, Column("z"), OrderBy("y"), false)});
	unequal.push_back({"export state", Call("f", {"x"}, Column("z"), OrderBy("y"), true, false, true)});
	unequal.push_back(
	    {"schema", make_uniq<FunctionExpression>("", "s", "f", Arguments({"x"}), Column("z"), OrderBy("y"), true)});
	unequal.push_back(
	    {"catalog", make_uniq<FunctionExpression>("c", "", "f", Arguments({"x"}), Column("z"), OrderBy("y"), true)});
	unequal.push_back({"schema case",
	                   make_uniq<FunctionExpression>("", "S", "f", Arguments({"x"}), Column("z"), OrderBy("y"), true)});
	for (auto &test_case : unequal) {
		SCOPED_TRACE(test_case.name);
		EXPECT_FALSE(base->Equals(*test_case.other));
		EXPECT_FALSE(test_case.other->Equals(*base));
	}

	// The catalog and the notation stay out of the hash.
	auto in_catalog = make_uniq<FunctionExpression>("c", "", "f", Arguments({"x"}), nullptr);
	EXPECT_EQ(in_catalog->Hash(), Call("f", {"x"})->Hash());
	EXPECT_EQ(Call("f", {"x"}, nullptr, nullptr, false, true)->Hash(), Call("f", {"x"})->Hash());

	// A missing ordering differs from an empty one.
	FunctionExpression read_back;
	read_back.function_name = "f";
	EXPECT_FALSE(read_back.Equals(*Call("f", {})));
	EXPECT_TRUE(read_back.Copy()->Cast<FunctionExpression>().order_bys);
}

TEST(FunctionExpression, LambdaArgumentsAreFound) {
	auto call = Call("list_transform", {"l"});
	EXPECT_FALSE(call->IsLambdaFunction());
	call->children.push_back(make_uniq<LambdaExpression>(Column("x"), Column("x")));
	auto lambda = call->IsLambdaFunction();
	ASSERT_TRUE(lambda);
	EXPECT_EQ(lambda.get(), call->children[1].get());

	auto json = Call("->>", {"j"});
	json->children.push_back(make_uniq<LambdaExpression>(Column("x"), Column("x")));
	EXPECT_FALSE(json->IsLambdaFunction());

	auto broken = Call("f", {});
	broken->children.push_back(nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { broken->IsLambdaFunction(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { broken->ToString(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { broken->Copy(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

} // namespace
} // namespace vellum
