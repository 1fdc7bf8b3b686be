#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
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
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"

#include "../helpers/error_capture.hpp"
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

unique_ptr<ParsedExpression> Column(const std::string &name) {
	return make_uniq<ColumnRefExpression>(name);
}

unique_ptr<ParsedExpression> Constant(int32_t value) {
	return make_uniq<ConstantExpression>(Value::INTEGER(value));
}

unique_ptr<ParsedExpression> RoundTrip(const ParsedExpression &expression,
                                       SerializationOptions options = SerializationOptions()) {
	return FromBytes<ParsedExpression>(ToBytes(expression, std::move(options)));
}

//! The common properties of an expression without alias and location.
Bytes Head(ExpressionClass expression_class, ExpressionType type) {
	return Concat(
	    {ByteProperty(100, static_cast<uint8_t>(expression_class)), Field(101), Unsigned(static_cast<uint8_t>(type))});
}

unique_ptr<SelectStatement> SelectOf(unique_ptr<ParsedExpression> expression) {
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(std::move(expression));
	return make_uniq<SelectStatement>(std::move(node));
}

unique_ptr<OrderModifier> OrderBy(unique_ptr<ParsedExpression> expression, OrderType type) {
	auto modifier = make_uniq<OrderModifier>();
	modifier->orders.emplace_back(type, OrderByNullType::NULLS_LAST, std::move(expression));
	return modifier;
}

//! One expression of every class that has a reader, with its fields set.
vector<unique_ptr<ParsedExpression>> OneOfEachClass() {
	vector<unique_ptr<ParsedExpression>> result;
	result.push_back(make_uniq<BetweenExpression>(Column("x"), Constant(1), Constant(10)));

	auto case_expr = make_uniq<CaseExpression>();
	CaseCheck check;
	check.when_expr = make_uniq<ComparisonExpression>(ExpressionType::COMPARE_EQUAL, Column("x"), Constant(1));
	check.then_expr = make_uniq<ConstantExpression>(Value("a"));
	case_expr->case_checks.push_back(std::move(check));
	case_expr->else_expr = make_uniq<ConstantExpression>();
	result.push_back(std::move(case_expr));

	result.push_back(make_uniq<CastExpression>(LogicalType::DECIMAL(18, 3), Column("x"), true));
	result.push_back(make_uniq<CollateExpression>("nocase", Column("name")));
	result.push_back(make_uniq<ColumnRefExpression>(vector<std::string>{"s", "t", "x"}));
	result.push_back(
	    make_uniq<ComparisonExpression>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Column("a"), Column("b")));
	result.push_back(make_uniq<ConjunctionExpression>(ExpressionType::CONJUNCTION_OR, Column("a"), Column("b")));
	result.push_back(make_uniq<ConstantExpression>(Value("text")));
	result.push_back(make_uniq<DefaultExpression>());

	vector<unique_ptr<ParsedExpression>> arguments;
	arguments.push_back(Column("x"));
	result.push_back(make_uniq<FunctionExpression>("main_catalog", "s", "Sum", std::move(arguments), Column("keep"),
	                                               OrderBy(Column("y"), OrderType::DESCENDING), true, false, true));

	result.push_back(make_uniq<LambdaExpression>(
	    vector<std::string>{"x", "y"},
	    make_uniq<ComparisonExpression>(ExpressionType::COMPARE_LESSTHAN, Column("x"), Column("y"))));
	result.push_back(make_uniq<OperatorExpression>(ExpressionType::OPERATOR_IS_NOT_NULL, Column("x")));
	auto parameter = make_uniq<ParameterExpression>();
	parameter->identifier = "name";
	result.push_back(std::move(parameter));
	result.push_back(make_uniq<PositionalReferenceExpression>(12));

	auto star = make_uniq<StarExpression>("t");
	star->exclude_list.insert(QualifiedColumnName("a"));
	star->exclude_list.insert(QualifiedColumnName("u", "b"));
	star->replace_list["c"] = Constant(1);
	star->rename_list[QualifiedColumnName("d")] = "e";
	result.push_back(std::move(star));

	auto subquery = make_uniq<SubqueryExpression>();
	subquery->subquery_type = SubqueryType::ANY;
	subquery->subquery = SelectOf(Constant(1));
	subquery->child = Column("x");
	subquery->comparison_type = ExpressionType::COMPARE_EQUAL;
	result.push_back(std::move(subquery));

	auto window = make_uniq<WindowExpression>(ExpressionType::WINDOW_LAG, "", "main", "lag");
	window->children.push_back(Column("x"));
	window->partitions.push_back(Column("p"));
	window->orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_FIRST, Column("o"));
	window->start = WindowBoundary::EXPR_PRECEDING_ROWS;
	window->end = WindowBoundary::CURRENT_ROW_ROWS;
	window->start_expr = Constant(2);
	window->offset_expr = Constant(1);
	window->default_expr = Constant(0);
	window->ignore_nulls = true;
	window->filter_expr = Column("f");
	window->exclude_clause = WindowExcludeMode::TIES;
	window->arg_orders.emplace_back(OrderType::DESCENDING, OrderByNullType::ORDER_DEFAULT, Column("z"));
	result.push_back(std::move(window));
	return result;
}

TEST(SerializeParsedExpression, EveryClassRoundTrips) {
	for (auto &expression : OneOfEachClass()) {
		SCOPED_TRACE(EnumUtil::ToChars(expression->expression_class));
		expression->alias = "the_alias";
		expression->query_location = optional_idx(17);
		for (idx_t version : {1, 6}) {
			auto read = RoundTrip(*expression, ForVersion(version));
			EXPECT_TRUE(read->Equals(*expression));
			EXPECT_EQ(read->expression_class, expression->expression_class);
			EXPECT_EQ(read->type, expression->type);
			// A star prints its unordered lists in no fixed order; a lambda written
			// for a target before version 5 forgets its notation.
			const bool text_is_stable = expression->expression_class != ExpressionClass::STAR &&
			                            (expression->expression_class != ExpressionClass::LAMBDA || version >= 5);
			if (text_is_stable) {
				EXPECT_EQ(read->ToString(), expression->ToString());
			}
			EXPECT_EQ(read->alias, "the_alias");
			EXPECT_EQ(read->query_location, optional_idx(17));
		}
		// Written with every default present, the same expression reads back too.
		EXPECT_TRUE(RoundTrip(*expression, WithDefaultValues())->Equals(*expression));
	}
}

TEST(SerializeParsedExpression, ColumnReferenceLayout) {
	ColumnRefExpression column(vector<std::string>{"a", "b"});
	auto bytes = ToBytes(column);
	EXPECT_EQ(bytes, Concat({Head(ExpressionClass::COLUMN_REF, ExpressionType::COLUMN_REF), Field(200), Unsigned(2),
	                         Text("a"), Text("b"), END}));
	auto read = FromBytes<ParsedExpression>(bytes);
	EXPECT_EQ(read->alias, "");
	EXPECT_FALSE(read->query_location.IsValid());
	EXPECT_EQ(read->Cast<ColumnRefExpression>().column_names, (vector<std::string>{"a", "b"}));

	column.alias = "x";
	column.query_location = optional_idx(5);
	EXPECT_EQ(ToBytes(column),
	          Concat({Head(ExpressionClass::COLUMN_REF, ExpressionType::COLUMN_REF), StringProperty(102, "x"),
	                  Field(103), Unsigned(5), Field(200), Unsigned(2), Text("a"), Text("b"), END}));
}

TEST(SerializeParsedExpression, StoredTypeDecidesTheOperator) {
	// (x IS NOT NULL), stored by hand.
	auto is_not_null = Concat({Head(ExpressionClass::OPERATOR, ExpressionType::OPERATOR_IS_NOT_NULL), Field(200),
	                           Unsigned(1), PRESENT, Head(ExpressionClass::COLUMN_REF, ExpressionType::COLUMN_REF),
	                           Field(200), Unsigned(1), Text("x"), END, END});
	auto read = FromBytes<ParsedExpression>(is_not_null);
	EXPECT_EQ(read->type, ExpressionType::OPERATOR_IS_NOT_NULL);
	EXPECT_EQ(read->Cast<OperatorExpression>().children.size(), 1u);
	EXPECT_EQ(read->ToString(), "(x IS NOT NULL)");

	ComparisonExpression less(ExpressionType::COMPARE_LESSTHAN, Column("a"), Constant(1));
	auto comparison = RoundTrip(less);
	EXPECT_EQ(comparison->expression_class, ExpressionClass::COMPARISON);
	EXPECT_EQ(comparison->type, ExpressionType::COMPARE_LESSTHAN);
	EXPECT_EQ(comparison->ToString(), "(a < 1)");

	// Fixed-type classes take their own type whatever was stored.
	auto parameter = Concat({Head(ExpressionClass::PARAMETER, ExpressionType::COMPARE_EQUAL), END});
	EXPECT_EQ(FromBytes<ParsedExpression>(parameter)->type, ExpressionType::VALUE_PARAMETER);

	// Outside the base reader there is no stored type to take.
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { FromBytes<ComparisonExpression>(Concat({END})); }),
	          "SerializationData - unexpected empty stack");
}

TEST(SerializeParsedExpression, UnknownClassesAreRefused) {
	for (uint8_t expression_class : {0, 1, 12, 21, 25, 33, 50}) {
		SCOPED_TRACE(std::to_string(expression_class));
		auto bytes = Concat({ByteProperty(100, expression_class), ByteProperty(101, 0), END});
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<ParsedExpression>(bytes); }),
		          "Unsupported type for deserialization of ParsedExpression!");
	}
}

TEST(SerializeParsedExpression, LambdaSyntaxTypeNeedsVersionFive) {
	LambdaExpression keyword(vector<std::string>{"x"}, Column("x"));
	auto lambda_head = Head(ExpressionClass::LAMBDA, ExpressionType::LAMBDA);
	auto lhs = Concat({Field(200), PRESENT, Head(ExpressionClass::COLUMN_REF, ExpressionType::COLUMN_REF), Field(200),
	                   Unsigned(1), Text("x"), END});
	auto body = Concat({Field(201), PRESENT, Head(ExpressionClass::COLUMN_REF, ExpressionType::COLUMN_REF), Field(200),
	                    Unsigned(1), Text("x"), END});

	auto old_bytes = ToBytes(keyword, ForVersion(4));
	EXPECT_EQ(old_bytes, Concat({lambda_head, lhs, body, END}));
	EXPECT_EQ(FromBytes<ParsedExpression>(old_bytes)->Cast<LambdaExpression>().syntax_type,
	          LambdaSyntaxType::SINGLE_ARROW_STORAGE);

	auto new_bytes = ToBytes(keyword, ForVersion(5));
	EXPECT_EQ(new_bytes, Concat({lambda_head, lhs, body, ByteProperty(202, 2), END}));
	auto read = FromBytes<ParsedExpression>(new_bytes);
	EXPECT_EQ(read->Cast<LambdaExpression>().syntax_type, LambdaSyntaxType::LAMBDA_KEYWORD);
	EXPECT_EQ(read->ToString(), "(lambda x: x)");
}

TEST(SerializeParsedExpression, StarExclusionsAreSplitAndMerged) {
	StarExpression star;
	star.exclude_list.insert(QualifiedColumnName("a"));
	star.exclude_list.insert(QualifiedColumnName("t", "b"));
	auto qualified_b = Concat({StringProperty(102, "t"), StringProperty(103, "b"), END});
	EXPECT_EQ(ToBytes(star), Concat({Head(ExpressionClass::STAR, ExpressionType::STAR), Field(201), Unsigned(1),
	                                 Text("a"), Field(206), Unsigned(1), qualified_b, END}));
	auto read = RoundTrip(star);
	auto &read_star = read->Cast<StarExpression>();
	EXPECT_EQ(read_star.exclude_list.size(), 2u);
	EXPECT_TRUE(read->Equals(star));

	// A plain name that a qualified one already covers is the same entry.
	auto covered = Concat({Head(ExpressionClass::STAR, ExpressionType::STAR), Field(201), Unsigned(1), Text("B"),
	                       Field(206), Unsigned(1), qualified_b, END});
	auto merged = FromBytes<ParsedExpression>(covered);
	ASSERT_EQ(merged->Cast<StarExpression>().exclude_list.size(), 1u);
	EXPECT_EQ(merged->Cast<StarExpression>().exclude_list.begin()->table, "t");
}

TEST(SerializeParsedExpression, StarAlwaysWritesItsExcludeList) {
	StarExpression star;
	EXPECT_EQ(ToBytes(star), Concat({Head(ExpressionClass::STAR, ExpressionType::STAR), Field(201), Unsigned(0), END}));
	auto without = Concat({Head(ExpressionClass::STAR, ExpressionType::STAR), END});
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<ParsedExpression>(without); }),
	          "Failed to deserialize: field id mismatch, expected: 201, got: 65535");
}

TEST(SerializeParsedExpression, OldUnpackedStarBecomesAnUnpackOperator) {
	auto bytes = Concat({Head(ExpressionClass::STAR, ExpressionType::STAR),
	                     StringProperty(102, "cols"),
	                     Field(201),
	                     Unsigned(0),
	                     Field(203),
	                     {0x01},
	                     Field(205),
	                     {0x01},
	                     END});
	auto read = FromBytes<ParsedExpression>(bytes);
	EXPECT_EQ(read->type, ExpressionType::OPERATOR_UNPACK);
	EXPECT_EQ(read->alias, "cols");
	auto &children = read->Cast<OperatorExpression>().children;
	ASSERT_EQ(children.size(), 1u);
	EXPECT_TRUE(StarExpression::IsColumns(*children[0]));
	EXPECT_TRUE(StarExpression::IsColumnsUnpacked(*read));
	// Written again, the operator carries the star, which has no "unpacked".
	EXPECT_TRUE(RoundTrip(*read)->Equals(*read));
}

TEST(SerializeParsedExpression, RepeatedReplaceKeyKeepsTheLastValue) {
	auto replace_entry = [](const std::string &key, int32_t value) {
		return Concat({Field(0), Text(key), Field(1), PRESENT,
		               Head(ExpressionClass::CONSTANT, ExpressionType::VALUE_CONSTANT), Field(200),
		               ToBytes(Value::INTEGER(value)), END, END});
	};
	auto bytes = Concat({Head(ExpressionClass::STAR, ExpressionType::STAR), Field(201), Unsigned(0), Field(202),
	                     Unsigned(2), replace_entry("A", 1), replace_entry("a", 2), END});
	auto read = FromBytes<ParsedExpression>(bytes);
	auto &replace_list = read->Cast<StarExpression>().replace_list;
	ASSERT_EQ(replace_list.size(), 1u);
	EXPECT_EQ(replace_list.begin()->second->ToString(), "2");
}

TEST(SerializeParsedExpression, FunctionOrderModifierIsKeptAsStored) {
	auto head = Head(ExpressionClass::FUNCTION, ExpressionType::FUNCTION);
	auto without = FromBytes<ParsedExpression>(Concat({head, StringProperty(200, "f"), END}));
	EXPECT_EQ(without->Cast<FunctionExpression>().order_bys.get(), nullptr);

	auto empty_modifier = Concat({head, StringProperty(200, "f"), Field(204), PRESENT, ByteProperty(100, 2), END, END});
	auto with = FromBytes<ParsedExpression>(empty_modifier);
	ASSERT_NE(with->Cast<FunctionExpression>().order_bys.get(), nullptr);
	EXPECT_TRUE(with->Cast<FunctionExpression>().order_bys->orders.empty());
	// A call built through its constructor always carries one, so it is written.
	FunctionExpression call("f", vector<unique_ptr<ParsedExpression>>());
	EXPECT_EQ(ToBytes(call), empty_modifier);

	auto limit_modifier = Concat({head, Field(204), PRESENT, ByteProperty(100, 1), END, END});
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { FromBytes<ParsedExpression>(limit_modifier); }),
	          "Expected an ORDER BY modifier in \"order_bys\" of a function expression, but found modifier type 1");
}

TEST(SerializeParsedExpression, SubqueryCarriesAWholeSelectStatement) {
	SubqueryExpression exists;
	exists.subquery_type = SubqueryType::EXISTS;
	exists.subquery = SelectOf(Constant(1));
	auto read = RoundTrip(exists);
	auto &subquery = read->Cast<SubqueryExpression>();
	EXPECT_EQ(subquery.subquery_type, SubqueryType::EXISTS);
	EXPECT_EQ(subquery.comparison_type, ExpressionType::INVALID);
	EXPECT_EQ(subquery.child.get(), nullptr);
	EXPECT_EQ(read->ToString(), "EXISTS(SELECT 1)");
	// "comparison_type" is written even when it is INVALID.
	auto bytes = ToBytes(exists);
	EXPECT_EQ(Bytes(bytes.end() - 5, bytes.end()), Concat({ByteProperty(203, 0), END}));
}

TEST(SerializeParsedExpression, LambdaReferenceRoundTrips) {
	LambdaRefExpression reference(3, "x");
	auto bytes = ToBytes(reference);
	EXPECT_EQ(bytes, Concat({Head(ExpressionClass::LAMBDA_REF, ExpressionType::LAMBDA_REF), StringProperty(102, "x"),
	                         ByteProperty(200, 3), StringProperty(201, "x"), END}));
	auto read = FromBytes<ParsedExpression>(bytes);
	EXPECT_EQ(read->Cast<LambdaRefExpression>().lambda_idx, 3u);
	EXPECT_EQ(read->Cast<LambdaRefExpression>().column_name, "x");
	EXPECT_EQ(read->Hash(), reference.Hash());
}

TEST(SerializeParsedExpression, EnumsAsNamesWriteTheNameTables) {
	SerializationOptions options;
	options.enums_as_strings = true;
	ComparisonExpression comparison(ExpressionType::COMPARE_NOT_DISTINCT_FROM, Column("a"), Column("b"));
	auto bytes = ToBytes(comparison, options);
	auto head = Concat({Field(100), Text("COMPARISON"), Field(101), Text("COMPARE_NOT_DISTINCT_FROM")});
	ASSERT_GE(bytes.size(), head.size());
	EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
	EXPECT_EQ(EnumUtil::FromString<ExpressionClass>("comparison"), ExpressionClass::COMPARISON);
	EXPECT_EQ(EnumUtil::FromString<OrderByNullType>("nulls first"), OrderByNullType::NULLS_FIRST);
	EXPECT_EQ(EnumUtil::FromString<OrderByNullType>("NULLS_FIRST"), OrderByNullType::NULLS_FIRST);
	EXPECT_STREQ(EnumUtil::ToChars(OrderByNullType::NULLS_FIRST), "NULLS FIRST");
	EXPECT_EQ(EnumUtil::FromString<OrderType>("asc"), OrderType::ASCENDING);
	EXPECT_STREQ(EnumUtil::ToChars(SampleMethod::SYSTEM_SAMPLE), "System");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([]() { EnumUtil::ToChars(static_cast<SubqueryType>(9)); }),
	          "Enum value: unrecognized enum value \"9\" for enum \"SubqueryType\"");
}

TEST(SerializeParsedExpression, PropertyNamesFollowTheFormat) {
	// Every property of every class, defaults included, for the newest target.
	const std::vector<std::string> common = {"100 class", "101 type", "102 alias", "103 query_location"};
	const std::map<ExpressionClass, std::vector<std::string>> own = {
	    {ExpressionClass::BETWEEN, {"200 input", "201 lower", "202 upper"}},
	    {ExpressionClass::CASE, {"200 case_checks", "201 else_expr"}},
	    {ExpressionClass::CAST, {"200 child", "201 cast_type", "202 try_cast"}},
	    {ExpressionClass::COLLATE, {"200 child", "201 collation"}},
	    {ExpressionClass::COLUMN_REF, {"200 column_names"}},
	    {ExpressionClass::COMPARISON, {"200 left", "201 right"}},
	    {ExpressionClass::CONJUNCTION, {"200 children"}},
	    {ExpressionClass::CONSTANT, {"200 value"}},
	    {ExpressionClass::DEFAULT, {}},
	    {ExpressionClass::FUNCTION,
	     {"200 function_name", "201 schema", "202 children", "203 filter", "204 order_bys", "205 distinct",
	      "206 is_operator", "207 export_state", "208 catalog"}},
	    {ExpressionClass::LAMBDA, {"200 lhs", "201 expr", "202 syntax_type"}},
	    {ExpressionClass::OPERATOR, {"200 children"}},
	    {ExpressionClass::PARAMETER, {"200 identifier"}},
	    {ExpressionClass::POSITIONAL_REFERENCE, {"200 index"}},
	    {ExpressionClass::STAR,
	     {"200 relation_name", "201 exclude_list", "202 replace_list", "203 columns", "204 expr",
	      "206 qualified_exclude_list", "207 rename_list"}},
	    {ExpressionClass::SUBQUERY, {"200 subquery_type", "201 subquery", "202 child", "203 comparison_type"}},
	    {ExpressionClass::WINDOW,
	     {"200 function_name", "201 schema", "202 catalog", "203 children", "204 partitions", "205 orders", "206 start",
	      "207 end", "208 start_expr", "209 end_expr", "210 offset_expr", "211 default_expr", "212 ignore_nulls",
	      "213 filter_expr", "214 exclude_clause", "215 distinct", "216 arg_orders"}},
	};
	auto expressions = OneOfEachClass();
	expressions.push_back(make_uniq<LambdaRefExpression>(0, "x"));
	for (auto &expression : expressions) {
		SCOPED_TRACE(EnumUtil::ToChars(expression->expression_class));
		auto expected = common;
		if (expression->expression_class == ExpressionClass::LAMBDA_REF) {
			expected.insert(expected.end(), {"200 lambda_idx", "201 column_name"});
		} else {
			auto &own_properties = own.at(expression->expression_class);
			expected.insert(expected.end(), own_properties.begin(), own_properties.end());
		}
		EXPECT_EQ(PropertyNames(*expression), expected);
	}

	CaseCheck check;
	EXPECT_EQ(PropertyNames(check), (std::vector<std::string>{"100 when_expr", "101 then_expr"}));
	// Before version 5 a lambda has no "syntax_type", whatever the options say.
	auto options = WithDefaultValues();
	options.compatibility = SerializationCompatibility::FromIndex(4);
	LambdaExpression lambda(vector<std::string>{"x"}, Column("x"));
	EXPECT_EQ(PropertyNames(lambda, options), (std::vector<std::string>{"100 class", "101 type", "102 alias",
	                                                                    "103 query_location", "200 lhs", "201 expr"}));
}

} // namespace
} // namespace vellum
