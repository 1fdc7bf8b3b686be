#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/default_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/expression/lambdaref_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/binding_alias.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

unique_ptr<ParsedExpression> Column(const std::string &name) {
	return make_uniq<ColumnRefExpression>(name);
}

unique_ptr<ParsedExpression> Constant(int32_t value) {
	return make_uniq<ConstantExpression>(Value::INTEGER(value));
}

vector<unique_ptr<ParsedExpression>> List(unique_ptr<ParsedExpression> a, unique_ptr<ParsedExpression> b = nullptr,
                                          unique_ptr<ParsedExpression> c = nullptr) {
	vector<unique_ptr<ParsedExpression>> result;
	for (auto *expression : {&a, &b, &c}) {
		if (*expression) {
			result.push_back(std::move(*expression));
		}
	}
	return result;
}

unique_ptr<ParsedExpression> Parameter(const std::string &identifier) {
	auto result = make_uniq<ParameterExpression>();
	result->identifier = identifier;
	return std::move(result);
}

TEST(ParsedExpression, LeavesPrintTheirSQL) {
	struct Case {
		unique_ptr<ParsedExpression> expression;
		const char *text;
	};
	vector<Case> cases;
	cases.push_back({Column("x"), "x"});
	cases.push_back({make_uniq<ColumnRefExpression>(vector<std::string>{"A", "b"}), "A.b"});
	cases.push_back({make_uniq<ColumnRefExpression>(vector<std::string>{"my table", "x"}), "\"my table\".x"});
	cases.push_back({make_uniq<ColumnRefExpression>(vector<std::string>{"c", "s", "t", "x"}), "c.s.t.x"});
	cases.push_back({Column("select"), "\"select\""});
	cases.push_back({Column("Group"), "\"Group\""});
	cases.push_back({Column("1st"), "\"1st\""});
	cases.push_back({Column("_x1"), "_x1"});
	cases.push_back({Column("say \"hi\""), "\"say \"\"hi\"\"\""});
	cases.push_back({Column("caf\xC3\xA9"), "\"caf\xC3\xA9\""});
	cases.push_back({make_uniq<ColumnRefExpression>(vector<std::string>()), ""});
	cases.push_back({make_uniq<ConstantExpression>(), "NULL"});
	cases.push_back({make_uniq<ConstantExpression>(Value(LogicalType::INTEGER)), "NULL"});
	cases.push_back({Constant(42), "42"});
	cases.push_back({make_uniq<ConstantExpression>(Value::BIGINT(-5)), "-5"});
	cases.push_back({make_uniq<ConstantExpression>(Value("it's")), "'it''s'"});
	cases.push_back({make_uniq<ConstantExpression>(Value("")), "''"});
	cases.push_back({make_uniq<ConstantExpression>(Value("\"quoted\"")), "'\"quoted\"'"});
	cases.push_back({make_uniq<ConstantExpression>(Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)})), "[1]"});
	cases.push_back({make_uniq<DefaultExpression>(), "DEFAULT"});
	cases.push_back({Parameter("1"), "$1"});
	cases.push_back({Parameter("name"), "$name"});
	cases.push_back({make_uniq<PositionalReferenceExpression>(12), "#12"});
	cases.push_back({make_uniq<PositionalReferenceExpression>(), "#0"});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(test_case.expression->ToString(), test_case.text);
	}
}

TEST(ParsedExpression, CopiesAreEqualHashAlikeAndKeepAliasAndLocation) {
	vector<unique_ptr<ParsedExpression>> expressions;
	expressions.push_back(make_uniq<ColumnRefExpression>(vector<std::string>{"s", "t", "x"}));
	expressions.push_back(make_uniq<ConstantExpression>(Value("text")));
	expressions.push_back(make_uniq<ConstantExpression>());
	expressions.push_back(make_uniq<DefaultExpression>());
	expressions.push_back(Parameter("p"));
	expressions.push_back(make_uniq<PositionalReferenceExpression>(3));
	expressions.push_back(
	    make_uniq<ComparisonExpression>(ExpressionType::COMPARE_DISTINCT_FROM, Column("a"), Constant(1)));
	expressions.push_back(make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_OR, Column("a"), Column("b")));
	expressions.push_back(make_uniq<OperatorExpression>(ExpressionType::COMPARE_IN, List(Column("a"), Constant(1))));
	expressions.push_back(make_uniq<BetweenExpression>(Column("x"), Constant(1), Constant(2)));
	expressions.push_back(make_uniq<FunctionExpression>("f", List(Column("a")), Column("b")));
	for (auto &expression : expressions) {
		SCOPED_TRACE(expression->ToString());
		expression->alias = "named";
		expression->query_location = optional_idx(17);
		auto copy = expression->Copy();
		EXPECT_NE(copy.get(), expression.get());
		EXPECT_EQ(copy->expression_class, expression->expression_class);
		EXPECT_EQ(copy->type, expression->type);
		EXPECT_TRUE(copy->Equals(*expression));
		EXPECT_EQ(copy->Hash(), expression->Hash());
		EXPECT_EQ(copy->alias, "named");
		EXPECT_EQ(copy->query_location, optional_idx(17));
		EXPECT_EQ(copy->ToString(), expression->ToString());
		EXPECT_EQ(expression->GetName(), "named");
		// An expression never prints its own alias.
		EXPECT_EQ(expression->ToString().find("named"), std::string::npos);

		copy->alias.clear();
		copy->query_location = optional_idx();
		EXPECT_TRUE(copy->Equals(*expression));
		EXPECT_EQ(copy->Hash(), expression->Hash());
	}
	// Distinct classes and types never compare equal.
	for (idx_t i = 0; i < expressions.size(); i++) {
		for (idx_t j = 0; j < expressions.size(); j++) {
			if (i != j) {
				EXPECT_FALSE(expressions[i]->Equals(*expressions[j])) << i << " vs " << j;
			}
		}
	}
}

TEST(ParsedExpression, ColumnReferences) {
	ColumnRefExpression upper(vector<std::string>{"A", "b"});
	ColumnRefExpression lower(vector<std::string>{"a", "B"});
	EXPECT_TRUE(upper.Equals(lower));
	EXPECT_EQ(upper.Hash(), lower.Hash());
	EXPECT_FALSE(upper.Equals(ColumnRefExpression("b")));
	EXPECT_FALSE(upper.Equals(ColumnRefExpression(vector<std::string>{"c", "b"})));

	EXPECT_EQ(ColumnRefExpression("x", "t").column_names, (vector<std::string>{"t", "x"}));
	EXPECT_EQ(ColumnRefExpression("x", "").column_names, (vector<std::string>{"x"}));
	EXPECT_EQ(ColumnRefExpression("x", BindingAlias("c", "", "t")).column_names, (vector<std::string>{"c", "t", "x"}));
	EXPECT_EQ(ColumnRefExpression("x", BindingAlias("c", "s", "t")).column_names,
	          (vector<std::string>{"c", "s", "t", "x"}));
	EXPECT_EQ(ColumnRefExpression("x", BindingAlias("s", "t")).column_names, (vector<std::string>{"s", "t", "x"}));
	EXPECT_EQ(ColumnRefExpression("x", BindingAlias()).column_names, (vector<std::string>{"x"}));
	EXPECT_EQ(ColumnRefExpression("x", BindingAlias("c", "s", "")).column_names, (vector<std::string>{"x"}));

	struct Case {
		vector<std::string> parts;
		const char *table;
		bool qualified;
	};
	const Case cases[] = {
	    {{"x"}, "x", false},
	    {{"t", "x"}, "t", true},
	    {{"s", "t", "x"}, "t", true},
	    {{"c", "s", "t", "x"}, "t", true},
	};
	for (auto &test_case : cases) {
		ColumnRefExpression reference(test_case.parts);
		SCOPED_TRACE(reference.ToString());
		EXPECT_EQ(reference.GetTableName(), test_case.table);
		EXPECT_EQ(reference.IsQualified(), test_case.qualified);
		EXPECT_EQ(reference.GetColumnName(), "x");
		EXPECT_EQ(reference.GetName(), "x");
		EXPECT_FALSE(reference.IsScalar());
	}

	ColumnRefExpression empty;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetColumnName(); }), "'back' called on an empty vector!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetName(); }), "'back' called on an empty vector!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetTableName(); }),
	          "Attempted to access index 0 within vector of size 0");
	empty.alias = "named";
	EXPECT_EQ(empty.GetName(), "named");
}

TEST(ParsedExpression, LeafEqualityAndPredicates) {
	// Constants: equal types and values not distinct from each other.
	EXPECT_TRUE(ConstantExpression(Value::INTEGER(1)).Equals(ConstantExpression(Value::INTEGER(1))));
	EXPECT_FALSE(ConstantExpression(Value::INTEGER(1)).Equals(ConstantExpression(Value::INTEGER(2))));
	EXPECT_FALSE(ConstantExpression(Value::INTEGER(1)).Equals(ConstantExpression(Value::BIGINT(1))));
	EXPECT_TRUE(
	    ConstantExpression(Value(LogicalType::INTEGER)).Equals(ConstantExpression(Value(LogicalType::INTEGER))));
	EXPECT_FALSE(ConstantExpression(Value(LogicalType::INTEGER)).Equals(ConstantExpression(Value::INTEGER(0))));
	EXPECT_FALSE(ConstantExpression(Value("a")).Equals(ConstantExpression(Value("A"))));
	EXPECT_EQ(ConstantExpression(Value("x")).Hash(), Value("x").Hash());
	EXPECT_TRUE(ConstantExpression().IsScalar());

	EXPECT_TRUE(DefaultExpression().Equals(DefaultExpression()));
	EXPECT_FALSE(DefaultExpression().IsScalar());
	EXPECT_EQ(DefaultExpression().Hash(), DefaultExpression().Hash());

	auto parameter = Parameter("Name");
	EXPECT_TRUE(parameter->IsScalar());
	EXPECT_TRUE(parameter->HasParameter());
	EXPECT_FALSE(parameter->Equals(*Parameter("other")));
	EXPECT_EQ(parameter->GetName(), "$Name");

	PositionalReferenceExpression first(1);
	EXPECT_TRUE(first.Equals(PositionalReferenceExpression(1)));
	EXPECT_FALSE(first.Equals(PositionalReferenceExpression(2)));
	EXPECT_EQ(first.Hash(), PositionalReferenceExpression(1).Hash());
	EXPECT_FALSE(first.IsScalar());

	// The predicates ask the children.
	auto with_parameter = make_uniq<ComparisonExpression>(ExpressionType::COMPARE_EQUAL, Constant(1), Parameter("1"));
	EXPECT_TRUE(with_parameter->HasParameter());
	EXPECT_TRUE(with_parameter->IsScalar());
	EXPECT_FALSE(with_parameter->IsAggregate());
	EXPECT_FALSE(with_parameter->IsWindow());
	EXPECT_FALSE(with_parameter->HasSubquery());
	ComparisonExpression with_column(ExpressionType::COMPARE_EQUAL, Constant(1), Column("x"));
	EXPECT_FALSE(with_column.IsScalar());
	EXPECT_FALSE(with_column.HasParameter());

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { with_column.Cast<ConstantExpression>(); }),
	          "Failed to cast expression to type - expression type mismatch");
}

TEST(ParsedExpression, MutableVisitsStopAtTheNodesOfTheClass) {
	// f(g(x), y + 1): the outer call is handed over, its arguments are not.
	auto inner = make_uniq<FunctionExpression>("g", List(Column("x")));
	auto sum = make_uniq<FunctionExpression>("+", List(Column("y"), Constant(1)), false, true);
	unique_ptr<ParsedExpression> root = make_uniq<FunctionExpression>("f", List(std::move(inner), std::move(sum)));
	vector<std::string> seen;
	ParsedExpressionIterator::VisitExpressionClassMutable(
	    root, ExpressionClass::FUNCTION,
	    [&](unique_ptr<ParsedExpression> &node) { seen.push_back(node->Cast<FunctionExpression>().function_name); });
	EXPECT_EQ(seen, vector<std::string>{"f"});

	// Below a node of another class the walk goes on, and the callback may
	// replace what it is handed.
	unique_ptr<ParsedExpression> comparison = make_uniq<ComparisonExpression>(
	    ExpressionType::COMPARE_EQUAL, Column("a"), make_uniq<FunctionExpression>("g", List(Column("b"))));
	ParsedExpressionIterator::VisitExpressionClassMutable(
	    comparison, ExpressionClass::COLUMN_REF, [](unique_ptr<ParsedExpression> &node) { node = Constant(0); });
	EXPECT_EQ(comparison->ToString(), "(0 = g(0))");
}

TEST(ParsedExpression, ConjunctionsFlattenAndCompareAsSets) {
	ConjunctionExpression nested(
	    ExpressionType::CONJUNCTION_AND, Column("a"),
	    make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_AND, Column("b"), Column("c")));
	EXPECT_EQ(nested.children.size(), 3u);
	EXPECT_EQ(nested.ToString(), "(a AND b AND c)");
	auto copy = nested.Copy();
	EXPECT_TRUE(copy->Equals(nested));
	EXPECT_EQ(copy->Hash(), nested.Hash());

	ConjunctionExpression ab(ExpressionType::CONJUNCTION_AND, Column("a"), Column("b"));
	ConjunctionExpression ba(ExpressionType::CONJUNCTION_AND, Column("b"), Column("a"));
	EXPECT_TRUE(ab.Equals(ba));
	ConjunctionExpression aa(ExpressionType::CONJUNCTION_OR, Column("a"), Column("a"));
	ConjunctionExpression a_or_b(ExpressionType::CONJUNCTION_OR, Column("a"), Column("b"));
	EXPECT_FALSE(aa.Equals(a_or_b));

	ComparisonExpression left(ExpressionType::COMPARE_EQUAL, Column("a"), Column("b"));
	ComparisonExpression right(ExpressionType::COMPARE_EQUAL, Column("b"), Column("a"));
	EXPECT_FALSE(left.Equals(right));
}

TEST(ParsedExpression, AliasAndLocationStayOutOfEquality) {
	auto a = Column("X");
	auto b = Column("x");
	a->alias = "first";
	a->query_location = optional_idx(3);
	EXPECT_TRUE(a->Equals(*b));
	EXPECT_EQ(a->Hash(), b->Hash());
	auto copy = a->Copy();
	EXPECT_EQ(copy->alias, "first");
	EXPECT_EQ(copy->query_location, optional_idx(3));
	EXPECT_EQ(a->GetName(), "first");
	EXPECT_EQ(b->GetName(), "x");

	ConstantExpression integer(Value::INTEGER(1));
	ConstantExpression bigint(Value::BIGINT(1));
	EXPECT_FALSE(integer.Equals(bigint));
	EXPECT_TRUE(ConstantExpression().Equals(ConstantExpression()));

	ParameterExpression upper;
	upper.identifier = "A";
	ParameterExpression lower;
	lower.identifier = "a";
	EXPECT_TRUE(upper.Equals(lower));
	EXPECT_EQ(upper.Hash(), lower.Hash());

	LambdaRefExpression reference(0, "x");
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { reference.Equals(reference); }),
	          "Unsupported type for expression comparison!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { reference.Copy(); }),
	          "lambda reference expressions are transient, Copy should never be called");
}

TEST(ParsedExpression, OperatorsPrintTheirSQL) {
	struct Case {
		unique_ptr<ParsedExpression> expression;
		const char *text;
	};
	vector<Case> cases;
	cases.push_back({make_uniq<OperatorExpression>(ExpressionType::OPERATOR_NOT, Column("x")), "(NOT x)"});
	cases.push_back({make_uniq<OperatorExpression>(ExpressionType::OPERATOR_IS_NULL, Column("x")), "(x IS NULL)"});
	cases.push_back(
	    {make_uniq<OperatorExpression>(ExpressionType::COMPARE_NOT_IN, List(Column("x"), Constant(1), Constant(2))),
	     "(x NOT IN (1, 2))"});
	cases.push_back(
	    {make_uniq<OperatorExpression>(ExpressionType::OPERATOR_COALESCE, Column("a"), Column("b")), "COALESCE(a, b)"});
	cases.push_back(
	    {make_uniq<OperatorExpression>(ExpressionType::ARRAY_CONSTRUCTOR, Constant(1), Constant(2)), "(ARRAY[1, 2])"});
	cases.push_back({make_uniq<OperatorExpression>(ExpressionType::OPERATOR_TRY, Column("x")), "TRY(x)"});
	cases.push_back({make_uniq<OperatorExpression>(ExpressionType::STRUCT_EXTRACT, Column("s"),
	                                               make_uniq<ConstantExpression>(Value("order"))),
	                 "(s).\"order\""});
	cases.push_back({make_uniq<OperatorExpression>(ExpressionType::STRUCT_EXTRACT, Column("s"), Column("k")), ""});
	cases.push_back({make_uniq<BetweenExpression>(Column("x"), Constant(1), Constant(10)), "(x BETWEEN 1 AND 10)"});
	cases.push_back({make_uniq<CastExpression>(LogicalType::INTEGER, Column("x")), "CAST(x AS INTEGER)"});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(test_case.expression->ToString(), test_case.text);
		EXPECT_TRUE(test_case.expression->Copy()->Equals(*test_case.expression));
	}
	OperatorExpression arrow(ExpressionType::ARROW, Column("a"), Column("b"));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { arrow.ToString(); }), "Unrecognized operator type");
}

TEST(ParsedExpression, FunctionsPrintOperatorAndCallForms) {
	FunctionExpression postfix("!__postfix", List(Column("x")), false, true);
	EXPECT_EQ(postfix.ToString(), "((x)!)");
	FunctionExpression minus("-", List(Column("x")), false, true);
	EXPECT_EQ(minus.ToString(), "-(x)");
	FunctionExpression plus("+", List(Column("a"), Column("b")), true, true);
	EXPECT_EQ(plus.ToString(), "(a + b)");

	auto order = make_uniq<OrderModifier>();
	order->orders.emplace_back(OrderType::DESCENDING, OrderByNullType::ORDER_DEFAULT, Column("y"));
	FunctionExpression full("F", List(Column("x")), Column("z"), std::move(order), true, false, true);
	EXPECT_EQ(full.function_name, "f");
	EXPECT_EQ(full.ToString(), "f(DISTINCT x ORDER BY y DESC) FILTER (WHERE z) EXPORT_STATE");
	EXPECT_TRUE(full.Copy()->Equals(full));

	auto ordered = make_uniq<OrderModifier>();
	ordered->orders.emplace_back(OrderType::ORDER_DEFAULT, OrderByNullType::ORDER_DEFAULT, Column("x"));
	FunctionExpression within("f", vector<unique_ptr<ParsedExpression>>(), nullptr, std::move(ordered));
	EXPECT_EQ(within.ToString(), "f() WITHIN GROUP ( ORDER BY x)");

	auto named = Constant(1);
	named->alias = "x";
	FunctionExpression named_call("f", List(std::move(named)));
	EXPECT_EQ(named_call.ToString(), "f(x := 1)");

	// A missing order modifier differs from an empty one.
	FunctionExpression empty_order("f", vector<unique_ptr<ParsedExpression>>());
	FunctionExpression no_order;
	no_order.function_name = "f";
	EXPECT_FALSE(no_order.Equals(empty_order));
}

TEST(ParsedExpression, WindowsPrintTheirFrames) {
	auto window = [](WindowBoundary start, WindowBoundary end) {
		auto result = make_uniq<WindowExpression>(ExpressionType::WINDOW_AGGREGATE, "", "", "sum");
		result->children.push_back(Column("x"));
		result->orders.emplace_back(OrderType::ORDER_DEFAULT, OrderByNullType::ORDER_DEFAULT, Column("b"));
		result->start = start;
		result->end = end;
		return result;
	};
	auto default_frame = window(WindowBoundary::UNBOUNDED_PRECEDING, WindowBoundary::CURRENT_ROW_RANGE);
	default_frame->partitions.push_back(Column("a"));
	EXPECT_EQ(default_frame->ToString(), "sum(x) OVER (PARTITION BY a ORDER BY b)");

	auto rows = window(WindowBoundary::EXPR_PRECEDING_ROWS, WindowBoundary::CURRENT_ROW_ROWS);
	rows->start_expr = Constant(1);
	EXPECT_EQ(rows->ToString(), "sum(x) OVER (ORDER BY b ROWS BETWEEN 1 PRECEDING AND CURRENT ROW)");

	auto ties = window(WindowBoundary::UNBOUNDED_PRECEDING, WindowBoundary::CURRENT_ROW_RANGE);
	ties->exclude_clause = WindowExcludeMode::TIES;
	EXPECT_EQ(ties->ToString(),
	          "sum(x) OVER (ORDER BY b RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW EXCLUDE TIES)");

	auto range_end = window(WindowBoundary::UNBOUNDED_PRECEDING, WindowBoundary::EXPR_FOLLOWING_RANGE);
	range_end->end_expr = Constant(2);
	EXPECT_EQ(range_end->ToString(), "sum(x) OVER (ORDER BY b RANGE BETWEEN UNBOUNDED PRECEDING AND 2 FOLLOWING)");

	WindowExpression lead(ExpressionType::WINDOW_LEAD, "", "", "lead");
	lead.children.push_back(Column("x"));
	lead.offset_expr = Constant(2);
	lead.default_expr = Constant(0);
	lead.ignore_nulls = true;
	lead.start = WindowBoundary::UNBOUNDED_PRECEDING;
	lead.end = WindowBoundary::CURRENT_ROW_RANGE;
	EXPECT_EQ(lead.ToString(), "lead(x, 2, 0 IGNORE NULLS) OVER ()");
	EXPECT_TRUE(lead.Copy()->Equals(lead));

	WindowExpression unframed(ExpressionType::WINDOW_ROW_NUMBER, "", "", "row_number");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { unframed.ToString(); }), "Unrecognized FROM in WindowExpression");
	EXPECT_EQ(
	    ErrorMessage<NotImplementedException>([&]() { WindowExpression(ExpressionType::COMPARE_EQUAL, "", "", "f"); }),
	    "Window aggregate type EQUAL not supported");
	EXPECT_EQ(WindowExpression::WindowToExpressionType("dense_rank"), ExpressionType::WINDOW_RANK_DENSE);
	EXPECT_EQ(WindowExpression::WindowToExpressionType("Rank"), ExpressionType::WINDOW_AGGREGATE);
}

TEST(ParsedExpression, LambdasAndStars) {
	LambdaExpression arrow(Column("x"), Column("x"));
	LambdaExpression keyword(vector<std::string>{"x"}, Column("x"));
	EXPECT_TRUE(arrow.Equals(keyword));
	EXPECT_EQ(arrow.Hash(), keyword.Hash());
	EXPECT_EQ(arrow.ToString(), "(x -> x)");
	EXPECT_EQ(keyword.ToString(), "(lambda x: x)");
	EXPECT_EQ(keyword.Copy()->ToString(), "(lambda x: x)");

	StarExpression upper;
	upper.exclude_list.insert(QualifiedColumnName("T", "A"));
	StarExpression lower;
	lower.exclude_list.insert(QualifiedColumnName("t", "a"));
	EXPECT_TRUE(upper.Equals(lower));
	StarExpression other_table;
	other_table.exclude_list.insert(QualifiedColumnName("s", "a"));
	EXPECT_FALSE(upper.Equals(other_table));

	StarExpression columns;
	columns.columns = true;
	columns.exclude_list.insert(QualifiedColumnName("a"));
	EXPECT_EQ(columns.ToString(), "COLUMNS(* EXCLUDE (a))");
	columns.expr = make_uniq<ConstantExpression>(Value("x.*"));
	EXPECT_EQ(columns.ToString(), "COLUMNS('x.*')");
	EXPECT_TRUE(StarExpression::IsColumns(columns));
	EXPECT_FALSE(StarExpression::IsStar(columns));

	CaseExpression case_expr;
	CaseCheck check;
	check.when_expr = make_uniq<ComparisonExpression>(ExpressionType::COMPARE_EQUAL, Column("x"), Constant(1));
	check.then_expr = make_uniq<ConstantExpression>(Value("a"));
	case_expr.case_checks.push_back(std::move(check));
	case_expr.else_expr = make_uniq<ConstantExpression>();
	EXPECT_EQ(case_expr.ToString(), "CASE WHEN ((x = 1)) THEN ('a') ELSE NULL END");
}

} // namespace
} // namespace vellum
