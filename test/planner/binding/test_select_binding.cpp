// SELECT queries as SQL text through the planner: the names and types of the result, the
// operators of the unoptimized plan and the messages of the binding errors users meet.

#include "vellum/common/string_util.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/planner.hpp"

#include "binding_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace binding_test {

namespace {

class SelectBindingTest : public BindingTest {
protected:
	SelectBindingTest() {
		CreateTable("t", {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}, {"c", LogicalType::DOUBLE}});
		CreateTable("u", {{"a", LogicalType::BIGINT}, {"d", LogicalType::DATE}});
	}

	//! The planner after planning the query.
	unique_ptr<Planner> Plan(const std::string &query) {
		Parser parser;
		parser.ParseQuery(query);
		auto planner = make_uniq<Planner>(Context());
		planner->CreatePlan(std::move(parser.statements[0]));
		return planner;
	}

	//! The operators of the plan, each followed by its children in parentheses.
	static std::string Shape(const LogicalOperator &op) {
		auto result = op.GetName();
		if (!op.children.empty()) {
			vector<std::string> children;
			for (auto &child : op.children) {
				children.push_back(Shape(*child));
			}
			result += "(" + StringUtil::Join(children, ",") + ")";
		}
		return result;
	}

	std::string PlanShape(const std::string &query) {
		return Shape(*Plan(query)->plan);
	}

	std::string PlanError(const std::string &query) {
		return ErrorMessage([&]() { Plan(query); });
	}
};

struct ResultCase {
	const char *query;
	vector<std::string> names;
	vector<LogicalType> types;
};

} // namespace

TEST_F(SelectBindingTest, ResultNamesAndTypes) {
	const ResultCase cases[] = {
	    {"SELECT 42, 'x' AS s, NULL", {"42", "s", "NULL"}, {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::INTEGER}},
	    {"SELECT a, b, t.c FROM t", {"a", "b", "c"}, {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE}},
	    {"SELECT a + 1 AS x, x * 2 AS y FROM t", {"x", "y"}, {LogicalType::INTEGER, LogicalType::INTEGER}},
	    // an inner USING join's column is the left side's
	    {"SELECT * FROM t JOIN u USING (a)",
	     {"a", "b", "c", "d"},
	     {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE, LogicalType::DATE}},
	    {"SELECT * FROM (VALUES (1, 'a'), (2, NULL)) v(x, y)", {"x", "y"}, {LogicalType::INTEGER, LogicalType::VARCHAR}},
	    {"SELECT count(*), min(c), max(a) AS m FROM t",
	     {"count_star()", "min(c)", "m"},
	     {LogicalType::BIGINT, LogicalType::DOUBLE, LogicalType::INTEGER}},
	    {"SELECT b, count(a) FROM t GROUP BY b", {"b", "count(a)"}, {LogicalType::VARCHAR, LogicalType::BIGINT}},
	    {"SELECT a + 1 AS k, count(*) FROM t GROUP BY k", {"k", "count_star()"}, {LogicalType::INTEGER, LogicalType::BIGINT}},
	    {"SELECT b FROM t GROUP BY 1 HAVING count(*) > 1", {"b"}, {LogicalType::VARCHAR}},
	    {"SELECT x.y FROM (SELECT a AS y FROM t) x", {"y"}, {LogicalType::INTEGER}},
	    {"SELECT (SELECT max(a) FROM t), EXISTS (SELECT 1 FROM u)",
	     {"(SELECT max(a) FROM t)", "EXISTS(SELECT 1 FROM u)"},
	     {LogicalType::INTEGER, LogicalType::BOOLEAN}},
	    {"SELECT CAST(a AS VARCHAR), TRY_CAST(b AS INTEGER) FROM t",
	     {"CAST(a AS VARCHAR)", "TRY_CAST(b AS INTEGER)"},
	     {LogicalType::VARCHAR, LogicalType::INTEGER}},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.query);
		auto planner = Plan(row.query);
		EXPECT_EQ(planner->names, row.names);
		EXPECT_EQ(planner->types, row.types);
	}
}

TEST_F(SelectBindingTest, PlansHoldTheOperatorsOfEachClause) {
	const std::pair<const char *, const char *> cases[] = {
	    {"SELECT 1", "PROJECTION(DUMMY_SCAN)"},
	    {"SELECT a FROM t WHERE a > 1", "PROJECTION(FILTER(SEQ_SCAN))"},
	    {"SELECT b, count(*) FROM t GROUP BY b", "PROJECTION(AGGREGATE(SEQ_SCAN))"},
	    {"SELECT * FROM (VALUES (1), (2)) v(x)", "PROJECTION(PROJECTION(EXPRESSION_GET(DUMMY_SCAN)))"},
	    {"SELECT * FROM t, u", "PROJECTION(CROSS_PRODUCT(SEQ_SCAN,SEQ_SCAN))"},
	    {"SELECT * FROM t JOIN u ON t.a = u.a", "PROJECTION(COMPARISON_JOIN(SEQ_SCAN,SEQ_SCAN))"},
	    {"SELECT * FROM t LEFT JOIN u ON t.a < u.a", "PROJECTION(COMPARISON_JOIN(SEQ_SCAN,SEQ_SCAN))"},
	    {"SELECT * FROM t JOIN u ON t.a + u.a = 1 OR t.c > 1", "PROJECTION(ANY_JOIN(SEQ_SCAN,SEQ_SCAN))"},
	    {"SELECT * FROM t POSITIONAL JOIN u", "PROJECTION(POSITIONAL_JOIN(SEQ_SCAN,SEQ_SCAN))"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.first);
		EXPECT_EQ(PlanShape(row.first), row.second);
	}
}

TEST_F(SelectBindingTest, UnknownNamesListTheirCandidates) {
	EXPECT_EQ(PlanError("SELECT aa FROM t"),
	          "Referenced column \"aa\" not found in FROM clause!\nCandidate bindings: \"a\"");
	EXPECT_EQ(PlanError("SELECT t.x FROM t"),
	          "Table \"t\" does not have a column named \"x\"\n\nCandidate bindings: \"a\", \"b\", \"c\"");
	EXPECT_EQ(PlanError("SELECT v.a FROM t"), "Referenced table \"v\" not found!\nCandidate tables: \"t\"");
	EXPECT_EQ(PlanError("SELECT a FROM t, u"), "Ambiguous reference to column name \"a\" (use: \"t.a\" or \"u.a\")");
	EXPECT_EQ(PlanError("SELECT * FROM t JOIN u USING (zz)"), "Column \"zz\" does not exist on left side of join!");
}

TEST_F(SelectBindingTest, SelectListAliasesBindInOrder) {
	EXPECT_EQ(PlanError("SELECT x * 2, a + 1 AS x FROM t"),
	          "Column \"x\" referenced that exists in the SELECT clause - but this column cannot be referenced "
	          "before it is defined");
	// a FROM column wins over an alias of the same name
	auto planner = Plan("SELECT 5 AS a, a FROM t");
	EXPECT_EQ(planner->types, (vector<LogicalType> {LogicalType::INTEGER, LogicalType::INTEGER}));
	EXPECT_EQ(PlanError("SELECT (SELECT 42) AS s, s + 1"),
	          "Alias \"s\" referenced in a SELECT clause - but the expression has a subquery. This is not yet "
	          "supported.");
	// WHERE falls back to select-list aliases
	EXPECT_EQ(Plan("SELECT a + 1 AS x FROM t WHERE x > 2")->names, vector<std::string> {"x"});
}

TEST_F(SelectBindingTest, MisplacedAggregatesAreRefused) {
	const std::pair<const char *, const char *> cases[] = {
	    {"SELECT a FROM t WHERE count(*) > 1", "WHERE clause cannot contain aggregates!"},
	    {"SELECT count(*) FROM t GROUP BY count(*)", "GROUP BY clause cannot contain aggregates!"},
	    {"SELECT count(max(a)) FROM t", "aggregate function calls cannot be nested"},
	    // join conditions bind as WHERE clauses
	    {"SELECT * FROM t JOIN u ON count(*) > 1", "WHERE clause cannot contain aggregates!"},
	    {"SELECT b FROM t GROUP BY b HAVING a > 1",
	     "column a must appear in the GROUP BY clause or be used in an aggregate function"},
	    {"SELECT a FROM t GROUP BY 2", "GROUP BY term out of range - should be between 1 and 1"},
	    {"SELECT a AS k FROM t GROUP BY k + 1",
	     "Alias with name \"k\" exists, but aliases cannot be used as part of an expression in the GROUP BY"},
	    {"SELECT count(DISTINCT a ORDER BY c) FROM t",
	     "In a DISTINCT aggregate, ORDER BY expressions must appear in the argument list"},
	    {"SELECT a FROM t WHERE GROUPING(a) = 0", "GROUPING function is not supported here"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.first);
		EXPECT_EQ(PlanError(row.first), row.second);
	}
}

TEST_F(SelectBindingTest, TypeMismatchesNeedExplicitCasts) {
	EXPECT_EQ(PlanError("SELECT * FROM u WHERE d < a"),
	          "Cannot compare values of type DATE and type BIGINT - an explicit cast is required");
	EXPECT_EQ(PlanError("SELECT coalesce(d, a) FROM u"),
	          "Cannot mix values of type DATE and BIGINT in COALESCE operator - an explicit cast is required");
	EXPECT_EQ(PlanError("SELECT CASE WHEN a > 0 THEN d ELSE a END FROM u"),
	          "Cannot mix values of type BIGINT and DATE in CASE expression - an explicit cast is required");
}

TEST_F(SelectBindingTest, UnknownFunctionsAndTables) {
	auto function_error = PlanError("SELECT cont(a) FROM t");
	EXPECT_TRUE(StringUtil::StartsWith(function_error, "Scalar Function with name cont does not exist!"))
	    << function_error;
	EXPECT_TRUE(StringUtil::Contains(function_error, "\"count\"")) << function_error;
	auto table_error = PlanError("SELECT * FROM tt");
	EXPECT_TRUE(StringUtil::StartsWith(table_error, "Table with name tt does not exist!")) << table_error;
	EXPECT_TRUE(StringUtil::Contains(table_error, "\"t\"")) << table_error;
}

} // namespace binding_test
} // namespace vellum
