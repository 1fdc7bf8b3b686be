// SELECT queries as SQL text through the planner: the names and types of the result, the
// operators of the unoptimized plan and the messages of the binding errors users meet.

#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/replacement_scan.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/planner/bound_query_node.hpp"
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

//! Stands a one-column subquery in for every name that ends in ".fake".
unique_ptr<TableRef> FakeFileScan(ClientContext &context, ReplacementScanInput &input,
                                  optional_ptr<ReplacementScanData> data) {
	if (!StringUtil::EndsWith(input.table_name, ".fake")) {
		return nullptr;
	}
	Parser parser;
	parser.ParseQuery("SELECT 1 AS one");
	auto statement = unique_ptr_cast<SelectStatement, SQLStatement>(std::move(parser.statements[0]));
	return make_uniq<SubqueryRef>(std::move(statement));
}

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
	    // a LEFT join's term on the right side alone filters the right input
	    {"SELECT * FROM t LEFT JOIN u ON t.a = u.a AND u.a > 2",
	     "PROJECTION(COMPARISON_JOIN(SEQ_SCAN,FILTER(SEQ_SCAN)))"},
	    {"SELECT * FROM t ASOF JOIN u ON t.a >= u.a", "PROJECTION(ASOF_JOIN(SEQ_SCAN,SEQ_SCAN))"},
	    // subqueries in an inner join's condition are planned over the product of both sides
	    {"SELECT * FROM t JOIN u ON t.a = (SELECT 1)",
	     "PROJECTION(FILTER(CROSS_PRODUCT(CROSS_PRODUCT(SEQ_SCAN,SEQ_SCAN),PROJECTION(AGGREGATE(PROJECTION(DUMMY_"
	     "SCAN))))))"},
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
	EXPECT_EQ(PlanError("SELECT * FROM t ASOF JOIN u ON t.a = u.a"), "Missing ASOF JOIN inequality");
	EXPECT_EQ(PlanError("SELECT * FROM t ASOF JOIN u ON t.a >= u.a AND t.c < u.a"), "Multiple ASOF JOIN inequalities");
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
	    {"SELECT count(row_number() OVER ()) FROM t", "aggregate function calls cannot contain window function calls"},
	    {"SELECT a FROM t WHERE row_number() OVER () > 1", "WHERE clause cannot contain window functions!"},
	    {"SELECT count(*) FROM t GROUP BY row_number() OVER ()", "GROUP BY clause cannot contain window functions!"},
	    {"SELECT b FROM t GROUP BY b HAVING row_number() OVER () > 1", "HAVING clause cannot contain window functions!"},
	    {"SELECT count(*) FROM t GROUP BY $1", "Parameter not supported in GROUP BY clause"},
	    {"SELECT count(a ORDER BY 'x') FROM t",
	     "ORDER BY non-integer literal has no effect.\n* SET order_by_non_integer_literal=true to allow this "
	     "behavior.\n\nPerhaps you misplaced ORDER BY; ORDER BY must appear after all regular arguments of the "
	     "aggregate."},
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
	// a cast names its target through the catalog's types
	auto cast_error = PlanError("SELECT CAST(a AS no_such_type) FROM u");
	EXPECT_TRUE(StringUtil::StartsWith(cast_error, "Type with name no_such_type does not exist!")) << cast_error;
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

TEST_F(SelectBindingTest, GroupsMatchSelectListEntriesAndAliases) {
	const ResultCase cases[] = {
	    // a positional group turns its select-list entry into a reference to the group
	    {"SELECT a + 1, count(*) FROM t GROUP BY 1", {"(a + 1)", "count_star()"}, {LogicalType::INTEGER, LogicalType::BIGINT}},
	    // the same expression in the select list reads the group; qualified and unqualified match
	    {"SELECT t.a + 1 AS x FROM t GROUP BY a + 1", {"x"}, {LogicalType::INTEGER}},
	    // FROM columns win over select-list aliases in GROUP BY
	    {"SELECT c AS a FROM t GROUP BY a, c", {"a"}, {LogicalType::DOUBLE}},
	    // HAVING expands an alias of an aggregate
	    {"SELECT b, max(c) AS m FROM t GROUP BY b HAVING m > 1", {"b", "m"}, {LogicalType::VARCHAR, LogicalType::DOUBLE}},
	    // a repeated position adds a constant group and changes nothing
	    {"SELECT b FROM t GROUP BY 1, 1", {"b"}, {LogicalType::VARCHAR}},
	    {"SELECT GROUPING(b), b FROM t GROUP BY b", {"GROUPING(b)", "b"}, {LogicalType::BIGINT, LogicalType::VARCHAR}},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.query);
		auto planner = Plan(row.query);
		EXPECT_EQ(planner->names, row.names);
		EXPECT_EQ(planner->types, row.types);
	}
	EXPECT_EQ(PlanError("SELECT a FROM t GROUP BY 0"), "GROUP BY term out of range - should be between 1 and 1");
	EXPECT_EQ(PlanError("SELECT b FROM t GROUP BY b HAVING GROUPING(c) = 0"),
	          "GROUPING child \"c\" must be a grouping column");
	EXPECT_EQ(PlanError("SELECT GROUPING(b) FROM t"), "GROUPING statement cannot be used without groups");
}

TEST_F(SelectBindingTest, SubqueriesSeeTheirOuterColumns) {
	// bound only: correlated subqueries are planned through decorrelation, which is not here yet
	const ResultCase cases[] = {
	    {"SELECT a, (SELECT max(u.a) FROM u WHERE u.a > t.a) AS m FROM t",
	     {"a", "m"},
	     {LogicalType::INTEGER, LogicalType::BIGINT}},
	    {"SELECT a FROM t WHERE a IN (SELECT a FROM u)", {"a"}, {LogicalType::INTEGER}},
	    {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a)", {"a"}, {LogicalType::INTEGER}},
	    {"SELECT a > ANY (SELECT a FROM u) AS any_a FROM t", {"any_a"}, {LogicalType::BOOLEAN}},
	    // an aggregate over outer columns only belongs to the outer query
	    {"SELECT (SELECT max(t.a) FROM u) FROM t", {"(SELECT max(t.a) FROM u)"}, {LogicalType::INTEGER}},
	    {"SELECT * FROM t, LATERAL (SELECT t.a + 1 AS z) s", {"a", "b", "c", "z"},
	     {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE, LogicalType::INTEGER}},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.query);
		auto node = ParseSelect(row.query);
		auto query_binder = Binder::CreateBinder(Context());
		auto bound = query_binder->BindNode(*node);
		EXPECT_EQ(bound->names, row.names);
		EXPECT_EQ(bound->types, row.types);
	}
	// what the left side of a LATERAL join may not contribute
	EXPECT_EQ(PlanError("SELECT * FROM t, LATERAL (SELECT count(t.a)) s"), "LATERAL join cannot contain aggregates!");
	EXPECT_EQ(PlanError("SELECT (SELECT a, b FROM t)"), "Subquery returns 2 columns - expected 1");
	EXPECT_EQ(PlanError("SELECT (SELECT dd FROM u) FROM t"),
	          "Referenced column \"dd\" not found in FROM clause!\nCandidate bindings: \"d\"");
}

TEST_F(SelectBindingTest, JoinsMergeTheirUsingColumns) {
	CreateTable("w", {{"a", LogicalType::INTEGER}, {"d", LogicalType::DATE}, {"e", LogicalType::BOOLEAN}});
	const ResultCase cases[] = {
	    {"SELECT * FROM u NATURAL JOIN w", {"a", "d", "e"}, {LogicalType::BIGINT, LogicalType::DATE, LogicalType::BOOLEAN}},
	    // a FULL join's USING column is the COALESCE of both sides, in their common type
	    {"SELECT a FROM t FULL JOIN u USING (a)", {"a"}, {LogicalType::BIGINT}},
	    {"SELECT t.a, u.a FROM t LEFT JOIN u USING (a)", {"a", "a"}, {LogicalType::INTEGER, LogicalType::BIGINT}},
	    {"SELECT * FROM t SEMI JOIN u ON t.a = u.a", {"a", "b", "c"},
	     {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE}},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.query);
		auto planner = Plan(row.query);
		EXPECT_EQ(planner->names, row.names);
		EXPECT_EQ(planner->types, row.types);
	}
	EXPECT_EQ(PlanError("SELECT * FROM t JOIN u USING (d)"), "Column \"d\" does not exist on left side of join!");
}

TEST_F(SelectBindingTest, ViewsBindTheirStoredQueryAndCheckItsShape) {
	auto create_view = [&](const std::string &name, const std::string &query, vector<std::string> names,
	                       vector<LogicalType> types) {
		CreateViewInfo view(Schema(), name);
		Parser parser;
		parser.ParseQuery(query);
		view.query = unique_ptr_cast<SelectStatement, SQLStatement>(std::move(parser.statements[0]));
		view.names = std::move(names);
		view.types = std::move(types);
		Schema().CreateView(Transaction(), view);
	};
	create_view("v", "SELECT a, b FROM t", {"a", "b"}, {LogicalType::INTEGER, LogicalType::VARCHAR});
	auto planner = Plan("SELECT * FROM v AS w(x)");
	EXPECT_EQ(planner->names, (vector<std::string> {"x", "b"}));
	EXPECT_EQ(planner->types, (vector<LogicalType> {LogicalType::INTEGER, LogicalType::VARCHAR}));

	// a view whose tables changed since it was created no longer matches its stored shape
	create_view("stale_types", "SELECT a, b FROM t", {"a", "b"}, {LogicalType::BIGINT, LogicalType::VARCHAR});
	EXPECT_EQ(PlanError("SELECT * FROM stale_types"),
	          "Contents of view were altered: types don't match! Expected [BIGINT, VARCHAR], but found [INTEGER, "
	          "VARCHAR] instead");
	create_view("stale_names", "SELECT a, b FROM t", {"a", "bb"}, {LogicalType::INTEGER, LogicalType::VARCHAR});
	EXPECT_EQ(PlanError("SELECT * FROM stale_names"),
	          "Contents of view were altered: names don't match! Expected [a, bb], but found [a, b] instead");
}

TEST_F(SelectBindingTest, ReplacementScansStandInForUnknownNames) {
	DBConfig::GetConfig(Context()).replacement_scans.emplace_back(FakeFileScan);
	auto planner = Plan("SELECT one FROM 'data.fake'");
	EXPECT_EQ(planner->names, vector<std::string> {"one"});
	EXPECT_EQ(planner->types, vector<LogicalType> {LogicalType::INTEGER});
	// the alias of a replaced name is the name itself
	EXPECT_EQ(Plan("SELECT \"data.fake\".one FROM 'data.fake'")->names, vector<std::string> {"one"});
	auto error = PlanError("SELECT * FROM 'data.other'");
	EXPECT_TRUE(StringUtil::StartsWith(error, "Table with name data.other does not exist!")) << error;
}

} // namespace binding_test
} // namespace vellum
