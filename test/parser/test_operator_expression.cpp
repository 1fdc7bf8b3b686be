#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"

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

//! The empty list constant that stands for an omitted slice bound.
unique_ptr<ParsedExpression> Omitted() {
	return make_uniq<ConstantExpression>(Value::LIST(LogicalType::INTEGER, vector<Value>()));
}

vector<unique_ptr<ParsedExpression>> List() {
	return vector<unique_ptr<ParsedExpression>>();
}

template <class... ARGS>
vector<unique_ptr<ParsedExpression>> List(ARGS... args) {
	vector<unique_ptr<ParsedExpression>> result;
	unique_ptr<ParsedExpression> items[] = {std::move(args)...};
	for (auto &item : items) {
		result.push_back(std::move(item));
	}
	return result;
}

unique_ptr<ParsedExpression> Operator(ExpressionType type, vector<unique_ptr<ParsedExpression>> children) {
	return make_uniq<OperatorExpression>(type, std::move(children));
}

unique_ptr<ParsedExpression> Compare(ExpressionType type, unique_ptr<ParsedExpression> left,
                                     unique_ptr<ParsedExpression> right) {
	return make_uniq<ComparisonExpression>(type, std::move(left), std::move(right));
}

TEST(OperatorExpression, EveryFormPrintsItsSQL) {
	struct Case {
		unique_ptr<ParsedExpression> expression;
		const char *text;
	};
	vector<Case> cases;
	cases.push_back({Compare(ExpressionType::COMPARE_EQUAL, Column("a"), Constant(1)), "(a = 1)"});
	cases.push_back({Compare(ExpressionType::COMPARE_NOTEQUAL, Column("a"), Constant(1)), "(a != 1)"});
	cases.push_back({Compare(ExpressionType::COMPARE_LESSTHAN, Column("a"), Constant(1)), "(a < 1)"});
	cases.push_back({Compare(ExpressionType::COMPARE_GREATERTHAN, Column("a"), Constant(1)), "(a > 1)"});
	cases.push_back({Compare(ExpressionType::COMPARE_LESSTHANOREQUALTO, Column("a"), Constant(1)), "(a <= 1)"});
	cases.push_back({Compare(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Column("a"), Constant(1)), "(a >= 1)"});
	cases.push_back(
	    {Compare(ExpressionType::COMPARE_DISTINCT_FROM, Column("a"), Constant(1)), "(a IS DISTINCT FROM 1)"});
	cases.push_back({Compare(ExpressionType::COMPARE_NOT_DISTINCT_FROM, Column("a"), make_uniq<ConstantExpression>()),
	                 "(a IS NOT DISTINCT FROM NULL)"});
	// A type without an operator text leaves two blanks.
	cases.push_back({Compare(ExpressionType::COMPARE_IN, Column("a"), Constant(1)), "(a  1)"});
	// Precedence stays explicit: every nested comparison keeps its parentheses.
	cases.push_back(
	    {Compare(ExpressionType::COMPARE_EQUAL, Compare(ExpressionType::COMPARE_LESSTHAN, Column("a"), Column("b")),
	             make_uniq<ConstantExpression>(Value::BOOLEAN(true))),
	     "((a < b) = true)"});
	cases.push_back({make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, List(Column("a"))), "(a)"});
	cases.push_back({make_uniq<ConjunctionExpression>(
	                     ExpressionType::CONJUNCTION_AND, Column("a"),
	                     make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_OR, Column("b"), Column("c"))),
	                 "(a AND (b OR c))"});
	cases.push_back({Operator(ExpressionType::OPERATOR_NOT, List(Column("x"))), "(NOT x)"});
	cases.push_back(
	    {Operator(ExpressionType::OPERATOR_NOT, List(Compare(ExpressionType::COMPARE_EQUAL, Column("a"), Constant(1)))),
	     "(NOT (a = 1))"});
	cases.push_back({Operator(ExpressionType::OPERATOR_NOT, List(Column("x"), Column("y"))), "(NOT x, y)"});
	cases.push_back({Operator(ExpressionType::OPERATOR_IS_NULL, List(Column("x"))), "(x IS NULL)"});
	cases.push_back({Operator(ExpressionType::OPERATOR_IS_NOT_NULL, List(Column("x"))), "(x IS NOT NULL)"});
	cases.push_back({Operator(ExpressionType::OPERATOR_UNPACK, List(Column("x"))), "UNPACK(x)"});
	cases.push_back(
	    {Operator(ExpressionType::COMPARE_IN, List(Column("x"), Constant(1), Constant(2))), "(x IN (1, 2))"});
	cases.push_back({Operator(ExpressionType::COMPARE_IN, List(Column("x"))), "(x IN ())"});
	cases.push_back(
	    {Operator(ExpressionType::COMPARE_NOT_IN, List(Column("x"), make_uniq<ConstantExpression>(Value("it's")))),
	     "(x NOT IN ('it''s'))"});
	cases.push_back({Operator(ExpressionType::GROUPING_FUNCTION, List(Column("a"), Column("b"))), "GROUPING(a, b)"});
	cases.push_back({Operator(ExpressionType::OPERATOR_COALESCE, List(Column("a"), Column("b"), Constant(0))),
	                 "COALESCE(a, b, 0)"});
	cases.push_back({Operator(ExpressionType::ARRAY_EXTRACT, List(Column("x"), Constant(1))), "x[1]"});
	cases.push_back({Operator(ExpressionType::ARRAY_SLICE, List(Column("x"), Constant(1), Constant(3))), "x[1:3]"});
	cases.push_back({Operator(ExpressionType::ARRAY_SLICE, List(Column("x"), Omitted(), Constant(3))), "x[:3]"});
	cases.push_back({Operator(ExpressionType::ARRAY_SLICE, List(Column("x"), Constant(1), Omitted())), "x[1:]"});
	cases.push_back(
	    {Operator(ExpressionType::ARRAY_SLICE, List(Column("x"), Constant(1), Omitted(), Constant(2))), "x[1:-:2]"});
	cases.push_back(
	    {Operator(ExpressionType::ARRAY_SLICE, List(Column("x"), Omitted(), Constant(5), Constant(2))), "x[:5:2]"});
	cases.push_back(
	    {Operator(ExpressionType::STRUCT_EXTRACT, List(Column("s"), make_uniq<ConstantExpression>(Value("b")))),
	     "(s).b"});
	cases.push_back(
	    {Operator(ExpressionType::STRUCT_EXTRACT, List(Column("s"), make_uniq<ConstantExpression>(Value("my field")))),
	     "(s).\"my field\""});
	cases.push_back({Operator(ExpressionType::STRUCT_EXTRACT,
	                          List(Column("s"), make_uniq<ConstantExpression>(Value("it's \"x\"")))),
	                 "(s).\"it's \"\"x\"\"\""});
	cases.push_back({Operator(ExpressionType::STRUCT_EXTRACT, List(Column("s"), Column("k"))), ""});
	cases.push_back({Operator(ExpressionType::ARRAY_CONSTRUCTOR, List(Constant(1), Constant(2))), "(ARRAY[1, 2])"});
	cases.push_back({Operator(ExpressionType::ARRAY_CONSTRUCTOR, List()), "(ARRAY[])"});
	cases.push_back({Operator(ExpressionType::OPERATOR_TRY, List(Column("x"))), "TRY(x)"});
	// An operator node given a comparison or conjunction type prints bare.
	cases.push_back({Operator(ExpressionType::COMPARE_EQUAL, List(Column("a"), Column("b"))), "a = b"});
	cases.push_back({Operator(ExpressionType::CONJUNCTION_OR, List(Column("a"), Column("b"))), "a OR b"});
	cases.push_back({make_uniq<BetweenExpression>(Column("x"), Constant(1), Constant(10)), "(x BETWEEN 1 AND 10)"});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(test_case.expression->ToString(), test_case.text);
		auto copy = test_case.expression->Copy();
		EXPECT_TRUE(copy->Equals(*test_case.expression));
		EXPECT_EQ(copy->Hash(), test_case.expression->Hash());
		EXPECT_EQ(copy->ToString(), test_case.text);
	}
}

TEST(OperatorExpression, OperandsOfOneConjunctionKindAreFlattened) {
	ConjunctionExpression nested(
	    ExpressionType::CONJUNCTION_OR,
	    List(make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_OR, Column("a"), Column("b")), Column("c"),
	         make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_OR, Column("d"), Column("e"))));
	ASSERT_EQ(nested.children.size(), 5u);
	EXPECT_EQ(nested.ToString(), "(a OR b OR c OR d OR e)");

	// A copy passes through AddExpression again, so a child of the same kind
	// inserted directly is flattened in the copy.
	ConjunctionExpression direct(ExpressionType::CONJUNCTION_AND);
	direct.children.push_back(Column("a"));
	direct.children.push_back(
	    make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, Column("b"), Column("c")));
	auto copy = direct.Copy();
	EXPECT_EQ(copy->Cast<ConjunctionExpression>().children.size(), 3u);
	EXPECT_EQ(copy->ToString(), "(a AND b AND c)");

	ConjunctionExpression target(ExpressionType::CONJUNCTION_AND);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { target.AddExpression(nullptr); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	// Something of the conjunction's type that is not a conjunction.
	EXPECT_EQ(ErrorMessage<InternalException>([&]() {
		          target.AddExpression(Operator(ExpressionType::CONJUNCTION_AND, List(Column("a"), Column("b"))));
	          }),
	          "Failed to cast expression to type - expression type mismatch");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { target.ToString(); }),
	          "Attempted to access index 0 within vector of size 0");
}

TEST(OperatorExpression, EqualityFollowsEachKind) {
	auto ab = make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, Column("a"), Column("b"));
	auto ba = make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, Column("b"), Column("a"));
	EXPECT_TRUE(ab->Equals(*ba));
	EXPECT_EQ(ab->Hash(), ba->Hash());
	auto a_or_b = make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_OR, Column("a"), Column("b"));
	EXPECT_FALSE(ab->Equals(*a_or_b));
	auto aab =
	    make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, List(Column("a"), Column("a"), Column("b")));
	auto abb =
	    make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, List(Column("a"), Column("b"), Column("b")));
	EXPECT_FALSE(aab->Equals(*abb));

	auto in_ab = Operator(ExpressionType::COMPARE_IN, List(Column("x"), Column("a"), Column("b")));
	auto in_ba = Operator(ExpressionType::COMPARE_IN, List(Column("x"), Column("b"), Column("a")));
	EXPECT_FALSE(in_ab->Equals(*in_ba));
	auto not_in_ab = Operator(ExpressionType::COMPARE_NOT_IN, List(Column("x"), Column("a"), Column("b")));
	EXPECT_FALSE(in_ab->Equals(*not_in_ab));
	EXPECT_FALSE(in_ab->Equals(*Operator(ExpressionType::COMPARE_IN, List(Column("x"), Column("a")))));

	auto lt = Compare(ExpressionType::COMPARE_LESSTHAN, Column("a"), Column("b"));
	EXPECT_FALSE(lt->Equals(*Compare(ExpressionType::COMPARE_GREATERTHAN, Column("b"), Column("a"))));
	EXPECT_FALSE(lt->Equals(*Compare(ExpressionType::COMPARE_LESSTHANOREQUALTO, Column("a"), Column("b"))));

	BetweenExpression between(Column("x"), Constant(1), Constant(10));
	EXPECT_TRUE(between.Equals(BetweenExpression(Column("X"), Constant(1), Constant(10))));
	EXPECT_FALSE(between.Equals(BetweenExpression(Column("x"), Constant(1), Constant(11))));
	EXPECT_FALSE(between.Equals(BetweenExpression(Column("x"), Constant(0), Constant(10))));
	EXPECT_FALSE(between.Equals(BetweenExpression(Column("y"), Constant(1), Constant(10))));

	// The null left operand is dropped, not kept as a hole.
	OperatorExpression right_only(ExpressionType::OPERATOR_NOT, nullptr, Column("x"));
	ASSERT_EQ(right_only.children.size(), 1u);
	EXPECT_EQ(right_only.ToString(), "(NOT x)");
}

TEST(OperatorExpression, BrokenNodesRaiseInternalErrors) {
	const std::string null_message = "Attempted to dereference unique_ptr that is NULL!";
	ComparisonExpression comparison(ExpressionType::COMPARE_EQUAL);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { comparison.ToString(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { comparison.Copy(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { comparison.Equals(comparison); }), null_message);
	BetweenExpression between;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { between.ToString(); }), null_message);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { between.Copy(); }), null_message);

	auto extract = Operator(ExpressionType::ARRAY_EXTRACT, List(Column("x")));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { extract->ToString(); }),
	          "Attempted to access index 1 within vector of size 1");
	auto bare = Operator(ExpressionType::COMPARE_EQUAL, List(Column("x")));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { bare->ToString(); }),
	          "Attempted to access index 1 within vector of size 1");
	auto arrow = Operator(ExpressionType::ARROW, List(Column("a"), Column("b")));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { arrow->ToString(); }), "Unrecognized operator type");
}

} // namespace
} // namespace vellum
