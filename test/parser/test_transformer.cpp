#include "../helpers/error_capture.hpp"
#include "syntax_tree_printer.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/node_makers.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/parser_arena.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/transformer.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vellum {

namespace {

struct TreeCase {
	std::string sql;
	std::string tree;
};

void CheckExpressions(const std::vector<TreeCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		EXPECT_EQ(TransformExpression(row.sql), row.tree);
	}
}

void CheckStatements(const std::vector<TreeCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		EXPECT_EQ(TransformStatement(row.sql), row.tree);
	}
}

//! The parameter identifiers of the select list, and the parameter count.
std::string Parameters(const std::string &sql) {
	Parser parser;
	parser.ParseQuery(sql);
	std::string result;
	for (auto &statement : parser.statements) {
		auto &select = statement->Cast<SelectStatement>().node->Cast<SelectNode>();
		for (auto &item : select.select_list) {
			result += item->Cast<ParameterExpression>().identifier + " ";
		}
		// every parameter is in the map, numbered ones under their number
		std::map<std::string, idx_t> sorted(statement->named_param_map.begin(), statement->named_param_map.end());
		for (auto &entry : sorted) {
			result += entry.first + "=" + std::to_string(entry.second) + " ";
		}
		result += "| ";
	}
	return result;
}

} // namespace

TEST(Transformer, ColumnReferencesAndPositions) {
	CheckExpressions({
	    {"a", "a"},
	    {"a.b.c.d.e", "a.b.c.d.e"},
	    {"\"Mixed Case\"", "Mixed Case"},
	    {"a AS b", "a AS b"},
	    {"a b", "a AS b"},
	    {"#1", "#1"},
	    {"#0", "Parser: Positional reference node needs to be >= 1"},
	    {"DEFAULT", "DEFAULT"},
	});
}

TEST(Transformer, StarExpressions) {
	CheckExpressions({
	    {"*", "*"},
	    {"t.*", "t.*"},
	    {"* EXCLUDE (a, b.c) REPLACE (1 AS d)", "* EXCLUDE(a, b.c) REPLACE(INTEGER 1 AS d)"},
	    {"* RENAME (t.a AS b)", "* RENAME(t.a AS b)"},
	    {"COLUMNS(*)", "COLUMNS(*)"},
	    {"COLUMNS(t.* EXCLUDE (x))", "COLUMNS(t.*) EXCLUDE(x)"},
	    {"COLUMNS(c -> c LIKE 'a%')", "COLUMNS(list_filter(*, LAMBDA(c -> op:~~(c, VARCHAR a%))))"},
	    {"COLUMNS('a.*')", "COLUMNS(VARCHAR a.*)"},
	    {"* EXCLUDE (a, A)", "Parser: Duplicate entry \"A\" in EXCLUDE list"},
	    {"* EXCLUDE (t.a, a)", "Parser: Duplicate entry \"a\" in EXCLUDE list"},
	    {"* EXCLUDE (a) REPLACE (1 AS a)", "Parser: Column \"a\" cannot occur in both EXCLUDE and REPLACE list"},
	    {"* EXCLUDE (t.a) REPLACE (1 AS a)", "Parser: Column \"a\" cannot occur in both EXCLUDE and REPLACE list"},
	    {"* REPLACE (1 AS a, 2 AS A)", "Parser: Duplicate entry \"A\" in REPLACE list"},
	    {"* REPLACE (1 AS a) RENAME (t.a AS b)", "Parser: Column \"t.a\" cannot occur in both REPLACE and RENAME list"},
	    {"* EXCLUDE (a) RENAME (a AS b)", "Parser: Column \"a\" cannot occur in both EXCLUDE and RENAME list"},
	    {"* RENAME (a AS b, A AS c)", "Parser: Duplicate entry \"A\" in RENAME list"},
	    {"* EXCLUDE (a.b.c.d.e)", "Parser: Qualified column name must have between 1 and 4 elements"},
	});
}

TEST(Transformer, Constants) {
	CheckExpressions({
	    {"1", "INTEGER 1"},
	    {"-2147483648", "BIGINT -2147483648"},
	    {"2147483648", "BIGINT 2147483648"},
	    {"9223372036854775808", "HUGEINT 9223372036854775808"},
	    {"170141183460469231731687303715884105728", "UHUGEINT 170141183460469231731687303715884105728"},
	    {"1.50", "DECIMAL(3,2) 1.50"},
	    {"-0.5", "DECIMAL(2,1) -0.5"},
	    {"0.1", "DECIMAL(2,1) 0.1"},
	    {"-12.50", "DECIMAL(4,2) -12.50"},
	    {"1_000.000_1", "DECIMAL(8,4) 1000.0001"},
	    {"12345678901234567890123456789012345678.5", "DOUBLE 1.2345678901234568e+37"},
	    {"1234567890123456789012345678901234567.8", "DECIMAL(38,1) 1234567890123456789012345678901234567.8"},
	    {"1e3", "DOUBLE 1000.0"},
	    {"1E-3", "DOUBLE 0.001"},
	    {"'abc'", "VARCHAR abc"},
	    {"x'1F'", "VARCHAR x1F"},
	    {"NULL", "\"NULL\" NULL"},
	    {"TRUE", "CAST(VARCHAR t AS BOOLEAN)"},
	    {"DATE '2020-01-01'", "CAST(VARCHAR 2020-01-01 AS DATE)"},
	    {"'\\xAA'::BLOB", "BLOB \\xAA"},
	    {"TRY_CAST('\\xAA' AS BLOB)", "TRY_CAST(VARCHAR \\xAA AS BLOB)"},
	});
}

TEST(Transformer, ParametersAreNumberedPerStatement) {
	EXPECT_EQ(Parameters("SELECT ?, ?, $1"), "1 2 1 1=1 2=2 | ");
	EXPECT_EQ(Parameters("SELECT $2, ?"), "2 3 2=2 3=3 | ");
	EXPECT_EQ(Parameters("SELECT $a, $b, $A"), "a b A a=1 b=2 | ");
	EXPECT_EQ(Parameters("SELECT ?; SELECT ?, ?"), "1 1=1 | 1 2 1=1 2=2 | ");
	EXPECT_EQ(ErrorMessage([] { Parameters("SELECT $1; SELECT $name"); }),
	          "Mixing named and positional parameters is not supported yet");
	EXPECT_EQ(ErrorMessage([] { Parameters("SELECT $name, ?"); }),
	          "Mixing named and positional parameters is not supported yet");
	// parameters are numbered in the order the clauses are transformed
	CheckStatements({
	    {"SELECT ? FROM t LIMIT ? OFFSET ?", "{SELECT $1 FROM t LIMIT($2, $3)}"},
	    {"SELECT ? FROM t OFFSET ? LIMIT ?", "{SELECT $1 FROM t LIMIT($3, $2)}"},
	    {"FROM (SELECT ?) SELECT ?", "{SELECT $2 FROM ({SELECT $1 FROM EMPTY})}"},
	});
}

TEST(Transformer, SelectClausesAndModifiers) {
	CheckStatements({
	    {"SELECT 1", "{SELECT INTEGER 1 FROM EMPTY}"},
	    {"SELECT a FROM t WHERE a > 1 GROUP BY a HAVING count(*) > 1 QUALIFY b",
	     "{SELECT a FROM t WHERE COMPARE_GREATERTHAN(a, INTEGER 1) GROUP(a) SETS{0} HAVING "
	     "COMPARE_GREATERTHAN(count_star(), INTEGER 1) QUALIFY b}"},
	    {"VALUES (1, 2), (3, 4)", "{SELECT * FROM VALUES([INTEGER 1, INTEGER 2][INTEGER 3, INTEGER 4]) AS valueslist}"},
	    {"VALUES (1, 2), (3)", "Parser: VALUES lists must all be the same length"},
	    {"SELECT DISTINCT a FROM t", "{SELECT a FROM t DISTINCT}"},
	    {"SELECT DISTINCT ON (a) a, b FROM t ORDER BY a DESC NULLS FIRST LIMIT 3",
	     "{SELECT a, b FROM t DISTINCT ON(a) ORDER(a DESCENDING NULLS FIRST) LIMIT(INTEGER 3, null)}"},
	    {"SELECT 1 LIMIT 10 OFFSET 5", "{SELECT INTEGER 1 FROM EMPTY LIMIT(INTEGER 10, INTEGER 5)}"},
	    {"SELECT 1 OFFSET 5 LIMIT 10", "{SELECT INTEGER 1 FROM EMPTY LIMIT(INTEGER 10, INTEGER 5)}"},
	    {"SELECT 1 OFFSET 5", "{SELECT INTEGER 1 FROM EMPTY LIMIT(null, INTEGER 5)}"},
	    {"SELECT 1 LIMIT 10%", "{SELECT INTEGER 1 FROM EMPTY LIMIT%(INTEGER 10, null)}"},
	    {"SELECT 1 LIMIT 10% OFFSET 2", "{SELECT INTEGER 1 FROM EMPTY LIMIT%(INTEGER 10, INTEGER 2)}"},
	    {"SELECT a FROM t ORDER BY ALL", "{SELECT a FROM t ORDER(COLUMNS(*))}"},
	    {"SELECT a FROM t USING SAMPLE 10%", "{SELECT a FROM t SAMPLE(DOUBLE 10.0% System)}"},
	    {"SELECT a FROM t USING SAMPLE 10 ROWS", "{SELECT a FROM t SAMPLE(BIGINT 10 Reservoir)}"},
	    {"SELECT a FROM t USING SAMPLE 10 ROWS (system, 42)", "{SELECT a FROM t SAMPLE(BIGINT 10 System seed=42)}"},
	    {"SELECT a FROM t USING SAMPLE BERNOULLI(100%) REPEATABLE (7)",
	     "{SELECT a FROM t SAMPLE(DOUBLE 100.0% Bernoulli seed=7)}"},
	    {"SELECT a FROM t USING SAMPLE 100.5%",
	     "Parser: Sample sample_size 100.500000 out of range, must be between 0 and 100"},
	    {"SELECT a FROM t USING SAMPLE 1000000001 ROWS",
	     "Parser: Sample rows 1000000001 out of range, must be between 0 and 1000000000"},
	    {"SELECT a FROM t USING SAMPLE 5 (fast)",
	     "Parser: Unrecognized sampling method fast, expected system, bernoulli or reservoir"},
	    {"SELECT a FROM t USING SAMPLE ?", "Parser: Only constants are supported in sample clause currently"},
	    {"SELECT", "Parser: SELECT clause without selection list"},
	    {"SELECT 1 INTO t", "Parser: SELECT INTO not supported!"},
	    {"SELECT 1 FOR UPDATE", "Parser: SELECT locking clause is not supported!"},
	    {"SELECT a FROM t WINDOW w AS (), w AS ()", "Parser: window \"w\" is already defined"},
	    {"PIVOT t ON a", "Not implemented: PIVOT and UNPIVOT statements are not supported yet"},
	});
}

TEST(Transformer, SetOperations) {
	CheckStatements({
	    {"SELECT 1 UNION ALL SELECT 2", "{UNION ALL({SELECT INTEGER 1 FROM EMPTY} | {SELECT INTEGER 2 FROM EMPTY})}"},
	    {"SELECT 1 EXCEPT ALL SELECT 2", "{EXCEPT ALL({SELECT INTEGER 1 FROM EMPTY} | {SELECT INTEGER 2 FROM EMPTY})}"},
	    {"SELECT 1 INTERSECT SELECT 2", "{INTERSECT({SELECT INTEGER 1 FROM EMPTY} | {SELECT INTEGER 2 FROM EMPTY})}"},
	    {"SELECT 1 UNION BY NAME SELECT 2",
	     "{UNION_BY_NAME({SELECT INTEGER 1 FROM EMPTY} | {SELECT INTEGER 2 FROM EMPTY})}"},
	    {"(SELECT 1 ORDER BY 1 LIMIT 2) UNION (SELECT 2 LIMIT 2) ORDER BY 1",
	     "{UNION({SELECT INTEGER 1 FROM EMPTY ORDER(INTEGER 1) LIMIT(INTEGER 2, null)} | {SELECT INTEGER 2 FROM EMPTY "
	     "LIMIT(INTEGER 2, null)}) ORDER(INTEGER 1)}"},
	    {"(SELECT 1 INTO t) UNION SELECT 2", "Parser: SELECT INTO not supported!"},
	});
}

TEST(Transformer, CommonTableExpressions) {
	CheckStatements({
	    {"WITH a AS (SELECT 1), b AS (SELECT 2) SELECT 3",
	     "{CTE a CTE_MATERIALIZE_DEFAULT [{SELECT INTEGER 1 FROM EMPTY}] IN {CTE b CTE_MATERIALIZE_DEFAULT [{SELECT "
	     "INTEGER 2 FROM EMPTY}] IN {SELECT INTEGER 3 FROM EMPTY}}}"},
	    {"WITH t(x) AS MATERIALIZED (SELECT 1) SELECT 2",
	     "{CTE t(x) CTE_MATERIALIZE_ALWAYS [{SELECT INTEGER 1 FROM EMPTY}] IN {SELECT INTEGER 2 FROM EMPTY}}"},
	    {"WITH t AS NOT MATERIALIZED (SELECT 1) SELECT 2",
	     "{CTE t CTE_MATERIALIZE_NEVER [{SELECT INTEGER 1 FROM EMPTY}] IN {SELECT INTEGER 2 FROM EMPTY}}"},
	    {"WITH a AS (WITH b AS (SELECT 1) SELECT 2) SELECT 3",
	     "{CTE a CTE_MATERIALIZE_DEFAULT [{CTE b CTE_MATERIALIZE_DEFAULT [{SELECT INTEGER 1 FROM EMPTY}] IN {SELECT "
	     "INTEGER 2 FROM EMPTY}}] IN {SELECT INTEGER 3 FROM EMPTY}}"},
	    {"WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t) SELECT * FROM t",
	     "{CTE t(n) CTE_MATERIALIZE_DEFAULT [{RECURSIVE t ALL({SELECT INTEGER 1 FROM EMPTY} | {SELECT op:+(n, INTEGER "
	     "1) FROM t})}] IN {SELECT * FROM t}}"},
	    {"WITH RECURSIVE t AS (SELECT 1 UNION SELECT 2) SELECT 3",
	     "{CTE t CTE_MATERIALIZE_DEFAULT [{RECURSIVE t({SELECT INTEGER 1 FROM EMPTY} | {SELECT INTEGER 2 FROM "
	     "EMPTY})}] IN {SELECT INTEGER 3 FROM EMPTY}}"},
	    {"WITH RECURSIVE t AS (SELECT 1) SELECT 2",
	     "{CTE t CTE_MATERIALIZE_DEFAULT [{SELECT INTEGER 1 FROM EMPTY}] IN {SELECT INTEGER 2 FROM EMPTY}}"},
	    {"WITH a AS (SELECT 1), A AS (SELECT 2) SELECT 3", "Parser: Duplicate CTE name \"A\""},
	    {"WITH RECURSIVE t AS (SELECT 1 UNION SELECT 2 LIMIT 1) SELECT 2",
	     "Parser: LIMIT or OFFSET in a recursive query is not allowed"},
	    {"WITH RECURSIVE t AS (SELECT 1 UNION SELECT 2 ORDER BY 1) SELECT 2",
	     "Parser: ORDER BY in a recursive query is not allowed"},
	});
}

TEST(Transformer, VisibleCTEsAreCopiedOutermostLast) {
	vellum_grammar::parser_arena_init();
	ParserOptions options;
	Transformer root(options);
	CommonTableExpressionMap outer_map;
	auto with = [](std::initializer_list<const char *> names) {
		auto clause = vellum_grammar::makeNode<vellum_grammar::PNWithClause>(vellum_grammar::T_WithClause);
		for (auto name : names) {
			auto cte = vellum_grammar::makeNode<vellum_grammar::PNCommonTableExpr>(vellum_grammar::T_CommonTableExpr);
			cte->name = vellum_grammar::pstrdup(name);
			auto select = vellum_grammar::makeNode<vellum_grammar::PNSelectStmt>(vellum_grammar::T_SelectStmt);
			select->target_list = vellum_grammar::list_make1(vellum_grammar::makeIntConst(1, -1));
			cte->query = reinterpret_cast<vellum_grammar::PNNode *>(select);
			clause->ctes = vellum_grammar::lappend(clause->ctes, cte);
		}
		return clause;
	};
	root.TransformCTE(*with({"a", "shared"}), outer_map);
	Transformer child(root);
	CommonTableExpressionMap inner_map;
	child.TransformCTE(*with({"Shared", "b"}), inner_map);
	vellum_grammar::parser_arena_cleanup();

	CommonTableExpressionMap target;
	child.ExtractCTEsRecursive(target);
	std::string names;
	for (auto &entry : target.map) {
		names += entry.first + " ";
	}
	EXPECT_EQ(names, "Shared b a ");
	EXPECT_NE(target.map.find("a")->second->query.get(), outer_map.map.find("a")->second->query.get());
}

TEST(Transformer, GroupBy) {
	CheckStatements({
	    {"SELECT a FROM t GROUP BY a, a", "{SELECT a FROM t GROUP(a) SETS{0}}"},
	    {"SELECT a FROM t GROUP BY a, b", "{SELECT a FROM t GROUP(a, b) SETS{0,1}}"},
	    {"SELECT a FROM t GROUP BY ()", "{SELECT a FROM t GROUP() SETS{}}"},
	    {"SELECT a FROM t GROUP BY ROW()", "{SELECT a FROM t GROUP() SETS{}}"},
	    {"SELECT a FROM t GROUP BY (a, b)", "{SELECT a FROM t GROUP(a, b) SETS{0,1}}"},
	    {"SELECT a FROM t GROUP BY ROLLUP((a, b), c)", "{SELECT a FROM t GROUP(a, b, c) SETS{}{0,1}{0,1,2}}"},
	    {"SELECT a FROM t GROUP BY ROLLUP(a), CUBE(b)", "{SELECT a FROM t GROUP(a, b) SETS{}{1}{0}{0,1}}"},
	    {"SELECT a FROM t GROUP BY CUBE(a, b, c)",
	     "{SELECT a FROM t GROUP(a, b, c) SETS{}{0}{0,1}{0,1,2}{0,2}{1}{1,2}{2}}"},
	    {"SELECT a FROM t GROUP BY GROUPING SETS ((a), (a, b), ())", "{SELECT a FROM t GROUP(a, b) SETS{0}{0,1}{}}"},
	    {"SELECT a FROM t GROUP BY ALL", "{SELECT a FROM t GROUP BY ALL}"},
	    {"SELECT a FROM t GROUP BY *", "{SELECT a FROM t GROUP BY ALL}"},
	    {"SELECT a FROM t GROUP BY *, a", "{SELECT a FROM t GROUP(*, a) SETS{0,1}}"},
	    {"SELECT a FROM t GROUP BY CUBE(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16)",
	     "Parser: Maximum grouping set count of 65535 exceeded"},
	});
	// fifteen members make 32768 sets, which is within the limit
	Parser parser;
	parser.ParseQuery("SELECT 1 GROUP BY CUBE(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15)");
	auto &select = parser.statements[0]->Cast<SelectStatement>().node->Cast<SelectNode>();
	EXPECT_EQ(select.group_by.group_sets.size(), 32768u);
}

TEST(Transformer, TableReferences) {
	CheckStatements({
	    {"SELECT * FROM c.s.t AS x(a, b)", "{SELECT * FROM c.s.t AS x(a, b)}"},
	    {"SELECT * FROM t AT (VERSION => 3)", "{SELECT * FROM t AT(VERSION INTEGER 3)}"},
	    {"SELECT * FROM t TABLESAMPLE 10%", "{SELECT * FROM t SAMPLE(DOUBLE 10.0% System)}"},
	    {"SELECT * FROM a, b, c", "{SELECT * FROM JOIN(INNER CROSS implicit; JOIN(INNER CROSS implicit; a, b), c)}"},
	    {"SELECT * FROM a JOIN b ON a.x = b.x",
	     "{SELECT * FROM JOIN(INNER REGULAR; a, b; ON COMPARE_EQUAL(a.x, b.x))}"},
	    {"SELECT * FROM a JOIN b USING (x, y)", "{SELECT * FROM JOIN(INNER REGULAR; a, b; USING x, y)}"},
	    {"SELECT * FROM a CROSS JOIN b", "{SELECT * FROM JOIN(INNER CROSS; a, b)}"},
	    {"SELECT * FROM a NATURAL JOIN b", "{SELECT * FROM JOIN(INNER NATURAL; a, b)}"},
	    {"SELECT * FROM a POSITIONAL JOIN b", "{SELECT * FROM JOIN(INNER POSITIONAL; a, b)}"},
	    {"SELECT * FROM a ASOF LEFT JOIN b ON a.t >= b.t",
	     "{SELECT * FROM JOIN(LEFT ASOF; a, b; ON COMPARE_GREATERTHANOREQUALTO(a.t, b.t))}"},
	    {"SELECT * FROM a SEMI JOIN b ON x", "{SELECT * FROM JOIN(SEMI REGULAR; a, b; ON x)}"},
	    {"SELECT * FROM (a JOIN b ON x) j(p, q)",
	     "{SELECT * FROM ({SELECT * FROM JOIN(INNER REGULAR; a, b; ON x)}) AS j(p, q)}"},
	    {"SELECT * FROM (SELECT 1) s(x)", "{SELECT * FROM ({SELECT INTEGER 1 FROM EMPTY}) AS s(x)}"},
	    {"SELECT * FROM range(10) WITH ORDINALITY AS r(i, n)",
	     "{SELECT * FROM FUNCTION range(INTEGER 10) WITH ORDINALITY AS r(i, n)}"},
	    {"SELECT * FROM VALUES (1), (2) v(a)",
	     "{SELECT * FROM ({SELECT * FROM VALUES([INTEGER 1][INTEGER 2]) AS valueslist}) AS v(a)}"},
	    {"SELECT * FROM ROWS FROM (range(1))", "Not implemented: ROWS FROM() not implemented"},
	    {"SELECT * FROM f() AS (a INT)", "Not implemented: Explicit column definition not supported yet"},
	    {"SELECT * FROM t PIVOT (sum(x) FOR y IN (1))",
	     "Not implemented: PIVOT and UNPIVOT in FROM are not supported yet"},
	});
}

TEST(Transformer, OperatorsAndConditions) {
	CheckExpressions({
	    {"a = 1", "COMPARE_EQUAL(a, INTEGER 1)"},
	    {"a != 1", "COMPARE_NOTEQUAL(a, INTEGER 1)"},
	    {"NOT (a = b)", "COMPARE_NOTEQUAL(a, b)"},
	    {"NOT (a >= 1)", "COMPARE_LESSTHAN(a, INTEGER 1)"},
	    {"NOT (x IN (1, 2))", "COMPARE_NOT_IN(x, INTEGER 1, INTEGER 2)"},
	    {"NOT (a IS DISTINCT FROM b)", "OPERATOR_NOT(COMPARE_DISTINCT_FROM(a, b))"},
	    {"NOT NOT a", "OPERATOR_NOT(OPERATOR_NOT(a))"},
	    {"a AND b AND c", "CONJUNCTION_AND(a, b, c)"},
	    {"a OR (b OR c)", "CONJUNCTION_OR(a, b, c)"},
	    {"x IN (1, 2, 3)", "COMPARE_IN(x, INTEGER 1, INTEGER 2, INTEGER 3)"},
	    {"x IN arr", "contains(arr, x)"},
	    {"x NOT IN arr", "OPERATOR_NOT(contains(arr, x))"},
	    {"a = ANY(arr)", "ANY(a COMPARE_EQUAL {SELECT unnest(arr) FROM EMPTY})"},
	    {"a <> ALL(arr)", "OPERATOR_NOT(ANY(a COMPARE_EQUAL {SELECT unnest(arr) FROM EMPTY}))"},
	    {"a LIKE ANY(arr)", "Parser: Unsupported comparison \"~~\" for ANY/ALL subquery"},
	    {"7 / 2", "op:/(INTEGER 7, INTEGER 2)"},
	    {"a || b", "op:||(a, b)"},
	    {"a LIKE 'x%'", "op:~~(a, VARCHAR x%)"},
	    {"a NOT ILIKE 'x%'", "op:!~~*(a, VARCHAR x%)"},
	    {"a GLOB 'x*'", "op:~~~(a, VARCHAR x*)"},
	    {"a ->> 'k'", "op:->>(a, VARCHAR k)"},
	    {"-x", "op:-(x)"},
	    {"x !", "op:!__postfix(x)"},
	    {"x ~ 'a.*'", "regexp_full_match(x, VARCHAR a.*)"},
	    {"x !~ 'a'", "OPERATOR_NOT(regexp_full_match(x, VARCHAR a))"},
	    {"x SIMILAR TO 'a%'", "regexp_full_match(x, VARCHAR a%)"},
	    {"x NOT SIMILAR TO 'a%'", "OPERATOR_NOT(regexp_full_match(x, VARCHAR a%))"},
	    {"x SIMILAR TO 'a%' ESCAPE '#'", "Not implemented: Custom escape in SIMILAR TO"},
	    {"x BETWEEN 1 AND 2", "BETWEEN(x, INTEGER 1, INTEGER 2)"},
	    {"x NOT BETWEEN 1 AND 2", "OPERATOR_NOT(BETWEEN(x, INTEGER 1, INTEGER 2))"},
	    {"x BETWEEN SYMMETRIC 1 AND 2", "Not implemented: Expression type T_List (223)"},
	    {"x IS OF (INT)", "Not implemented: Expression type T_List (223)"},
	    {"x IS NULL", "OPERATOR_IS_NULL(x)"},
	    {"x IS NOT NULL", "OPERATOR_IS_NOT_NULL(x)"},
	    {"x IS TRUE", "COMPARE_NOT_DISTINCT_FROM(CAST(x AS BOOLEAN), BOOLEAN true)"},
	    {"x IS NOT TRUE", "COMPARE_DISTINCT_FROM(CAST(x AS BOOLEAN), BOOLEAN true)"},
	    {"x IS FALSE", "COMPARE_NOT_DISTINCT_FROM(CAST(x AS BOOLEAN), BOOLEAN false)"},
	    {"x IS UNKNOWN", "OPERATOR_IS_NULL(x)"},
	    {"x IS NOT UNKNOWN", "OPERATOR_IS_NOT_NULL(x)"},
	    {"a IS NOT DISTINCT FROM b", "COMPARE_NOT_DISTINCT_FROM(a, b)"},
	    {"CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' END",
	     "CASE(WHEN COMPARE_EQUAL(x, INTEGER 1) THEN VARCHAR a; WHEN COMPARE_EQUAL(x, INTEGER 2) THEN VARCHAR b; "
	     "ELSE \"NULL\" NULL)"},
	    {"CASE WHEN a THEN 1 ELSE 2 END", "CASE(WHEN a THEN INTEGER 1; ELSE INTEGER 2)"},
	    {"COALESCE(a, b, c)", "OPERATOR_COALESCE(a, b, c)"},
	    {"NULLIF(a, b)", "nullif(a, b)"},
	    {"x COLLATE de.ci", "COLLATE(x, de.ci)"},
	});
	ParserOptions options;
	options.integer_division = true;
	auto divided = Parser::ParseExpressionList("7 / 2", options);
	EXPECT_EQ(PrintTree(*divided[0]), "op://(INTEGER 7, INTEGER 2)");
}

TEST(Transformer, CastsAndTypeNames) {
	CheckExpressions({
	    {"CAST(x AS DECIMAL(10, 2))", "CAST(x AS DECIMAL(10,2))"},
	    {"x::DECIMAL", "CAST(x AS DECIMAL(18,3))"},
	    {"x::DECIMAL(10)", "CAST(x AS DECIMAL(10,0))"},
	    {"x::DECIMAL(38, 38)", "CAST(x AS DECIMAL(38,38))"},
	    {"x::DECIMAL(39)", "Parser: Width must be between 1 and 38!"},
	    {"x::DECIMAL(0)", "Parser: Width must be between 1 and 38!"},
	    {"x::DECIMAL(5, 6)", "Parser: Scale cannot be bigger than width"},
	    {"x::DECIMAL(1, 2, 3)", "Parser: A maximum of two modifiers is supported"},
	    {"x::DECIMAL(-1)", "Parser: Negative modifier not supported"},
	    {"x::DECIMAL('a')", "Parser: Expected an integer constant as type modifier"},
	    {"x::VARCHAR(10)", "CAST(x AS VARCHAR)"},
	    {"x::text(10, 2)", "Parser: VARCHAR only supports a single modifier"},
	    {"x::CHAR", "CAST(x AS VARCHAR)"},
	    {"x::int4(1)", "Parser: Type INTEGER does not support any modifiers!"},
	    {"x::Int4", "CAST(x AS INTEGER)"},
	    {"x::TIMESTAMP(0)", "CAST(x AS TIMESTAMP_S)"},
	    {"x::TIMESTAMP(3)", "CAST(x AS TIMESTAMP_MS)"},
	    {"x::TIMESTAMP(6)", "CAST(x AS TIMESTAMP)"},
	    {"x::TIMESTAMP(9)", "CAST(x AS TIMESTAMP_NS)"},
	    {"x::TIMESTAMP(10)", "Parser: TIMESTAMP only supports until nano-second precision (9)"},
	    {"x::INTERVAL(3)", "Parser: INTERVAL only supports a single modifier"},
	    {"x::BIT", "CAST(x AS BIT)"},
	    {"x::BIT(3)", "Parser: Type BIT does not support any modifiers!"},
	    {"x::mytype", "CAST(x AS mytype)"},
	    {"x::s.t", "CAST(x AS s.t)"},
	    {"x::a.b.c.d", "Parser: Too many qualifications for type name - expected [catalog.schema.name] or "
	                   "[schema.name]"},
	    {"x::INT[]", "CAST(x AS INTEGER[])"},
	    {"x::INT[3][]", "CAST(x AS INTEGER[3][])"},
	    {"x::INT[0]", "Parser: Arrays must have a size of at least 1"},
	    {"x::INT[100000]", "CAST(x AS INTEGER[100000])"},
	    {"x::INT[100001]", "Parser: Arrays must have a size of at most 100000"},
	    {"x::LIST", "Parser: LIST is not valid as a stand-alone type"},
	    {"x::STRUCT(a INT, b VARCHAR)", "CAST(x AS STRUCT(a INTEGER, b VARCHAR))"},
	    {"x::STRUCT(a INT, A VARCHAR)", "Parser: Duplicate struct entry name \"A\""},
	    {"x::MAP(INT, VARCHAR)", "CAST(x AS MAP(INTEGER, VARCHAR))"},
	    {"x::MAP(INT)", "Parser: Map type needs exactly two entries, key and value type"},
	    {"x::UNION(a INT, A INT)", "Parser: Duplicate union type tag name \"A\""},
	    {"x::ENUM('x', 'y')", "CAST(x AS ENUM('x', 'y'))"},
	    {"x::ENUM(1)", "Parser: Enum type requires a set of strings as type modifiers"},
	    {"'\\xZZ'::BLOB", "Conversion: Invalid hex escape code encountered in string -> blob conversion of string "
	                      "\"\\xZZ\": \\xZZ"},
	});
}

TEST(Transformer, FunctionCalls) {
	CheckExpressions({
	    {"count(*)", "count_star()"},
	    {"count()", "count_star()"},
	    {"count(DISTINCT *)", "count(DISTINCT *)"},
	    {"\"MyFunc\"(1)", "myfunc(INTEGER 1)"},
	    {"c.s.f(1)", "c.s.f(INTEGER 1)"},
	    {"percentile_disc(0.5) WITHIN GROUP (ORDER BY x)", "quantile_disc(DECIMAL(2,1) 0.5 ORDER BY x)"},
	    {"median(x) WITHIN GROUP (ORDER BY x)", "Parser: Unknown ordered aggregate \"median\"."},
	    {"if(c, a, b)", "CASE(WHEN c THEN a; ELSE b)"},
	    {"if(c, a)", "Parser: Wrong number of arguments to IF."},
	    {"ifnull(a, b)", "OPERATOR_COALESCE(a, b)"},
	    {"try(x)", "OPERATOR_TRY(x)"},
	    {"date(x)", "CAST(x AS DATE)"},
	    {"unpack(x)", "OPERATOR_UNPACK(x)"},
	    {"*COLUMNS(*)", "OPERATOR_UNPACK(COLUMNS(*))"},
	    {"ARRAY[1, 2]", "ARRAY_CONSTRUCTOR(INTEGER 1, INTEGER 2)"},
	    {"list(x ORDER BY x DESC)", "list_sort(list(x), VARCHAR DESCENDING, VARCHAR ORDER_DEFAULT)"},
	    {"list(x ORDER BY x NULLS LAST)", "list_sort(list(x), VARCHAR ORDER_DEFAULT, VARCHAR NULLS LAST)"},
	    {"list(x ORDER BY y)", "list(x ORDER BY y)"},
	    {"f(a := 1, b := 2)", "f(INTEGER 1 AS a, INTEGER 2 AS b)"},
	    {"POSITION('a' IN s)", "main.position(s, VARCHAR a)"},
	    {"sum(x) FILTER (WHERE x > 0)", "sum(x) FILTER COMPARE_GREATERTHAN(x, INTEGER 0)"},
	    {"first(x IGNORE NULLS)", "Parser: RESPECT/IGNORE NULLS is not supported for non-window functions"},
	    {"lambda x, y: x + y", "LAMBDA(row(x, y) -> op:+(x, y))"},
	    {"x -> x + 1", "LAMBDA(x -> op:+(x, INTEGER 1))"},
	    {"GROUPING(a, b)", "GROUPING_FUNCTION(a, b)"},
	    {"INTERVAL '1.5' HOUR", "to_hours(CAST(trunc(CAST(VARCHAR 1.5 AS DOUBLE)) AS BIGINT))"},
	    {"INTERVAL '1.5' SECOND", "to_seconds(CAST(VARCHAR 1.5 AS DOUBLE))"},
	    {"INTERVAL '1 day'", "CAST(VARCHAR 1 day AS INTERVAL)"},
	    {"INTERVAL (x) DAYS", "to_days(CAST(trunc(CAST(x AS DOUBLE)) AS INTEGER))"},
	    {"INTERVAL '1' YEAR TO MONTH", "Parser: YEAR TO MONTH is not supported"},
	    {"INTERVAL '1' DAY TO SECOND", "Parser: DAY TO SECOND is not supported"},
	    {"INTERVAL '1' HOUR TO MINUTE", "Parser: HOUR TO MINUTE is not supported"},
	});
}

TEST(Transformer, WindowFunctions) {
	CheckExpressions({
	    {"count(*) OVER ()", "WINDOW_AGGREGATE:count() OVER(UNBOUNDED_PRECEDING null .. CURRENT_ROW_RANGE null)"},
	    {"lead(x, 1, 0) OVER ()", "WINDOW_LEAD:lead(x) OFFSET INTEGER 1 DEFAULT INTEGER 0 OVER(UNBOUNDED_PRECEDING "
	                              "null .. CURRENT_ROW_RANGE null)"},
	    {"lead(x, 1, 0, 5) OVER ()", "Parser: Incorrect number of parameters for function lead"},
	    {"nth_value(x, 2) OVER ()",
	     "WINDOW_NTH_VALUE:nth_value(x, INTEGER 2) OVER(UNBOUNDED_PRECEDING null .. CURRENT_ROW_RANGE null)"},
	    {"ntile(4, 5) OVER ()", "Parser: Incorrect number of parameters for function ntile"},
	    {"sum(x IGNORE NULLS) OVER ()", "Parser: RESPECT/IGNORE NULLS is not supported for windowed aggregates"},
	    {"first_value(x IGNORE NULLS) OVER ()", "WINDOW_FIRST_VALUE:first_value(x) IGNORE NULLS "
	                                            "OVER(UNBOUNDED_PRECEDING null .. CURRENT_ROW_RANGE null)"},
	    {"dense_rank(ORDER BY y) OVER ()", "Parser: ORDER BY is not supported for the window function \"dense_rank\""},
	    {"rank(DISTINCT x) OVER ()", "Parser: DISTINCT is not implemented for non-aggregate window functions!"},
	    {"sum(x) EXPORT_STATE OVER ()", "Parser: EXPORT_STATE is not supported for window functions!"},
	    {"sum(x) OVER (PARTITION BY a ORDER BY b DESC ROWS BETWEEN 1 PRECEDING AND 1 FOLLOWING)",
	     "WINDOW_AGGREGATE:sum(x) OVER(PARTITION a; ORDER b DESCENDING; EXPR_PRECEDING_ROWS INTEGER 1 .. "
	     "EXPR_FOLLOWING_ROWS INTEGER 1)"},
	    {"sum(x) OVER (GROUPS CURRENT ROW)",
	     "WINDOW_AGGREGATE:sum(x) OVER(CURRENT_ROW_GROUPS null .. CURRENT_ROW_GROUPS null)"},
	    {"sum(x) OVER (RANGE BETWEEN 2 PRECEDING AND UNBOUNDED FOLLOWING EXCLUDE GROUP)",
	     "WINDOW_AGGREGATE:sum(x) OVER(EXPR_PRECEDING_RANGE INTEGER 2 .. UNBOUNDED_FOLLOWING null EXCLUDE GROUP)"},
	    {"row_number(ORDER BY y) OVER (ORDER BY x ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW EXCLUDE TIES)",
	     "Parser: EXCLUDE is not supported for the window function \"row_number\""},
	    {"sum(row_number() OVER ()) OVER (PARTITION BY row_number() OVER ())",
	     "Parser: window functions are not allowed in window definitions"},
	    {"sum(sum(x) OVER ()) OVER ()",
	     "WINDOW_AGGREGATE:sum(WINDOW_AGGREGATE:sum(x) OVER(UNBOUNDED_PRECEDING null .. CURRENT_ROW_RANGE null)) "
	     "OVER(UNBOUNDED_PRECEDING null .. CURRENT_ROW_RANGE null)"},
	    {"percentile_cont(0.5) WITHIN GROUP (ORDER BY x) OVER ()",
	     "WINDOW_AGGREGATE:percentile_cont(DECIMAL(2,1) 0.5) ARG_ORDER(x) OVER(UNBOUNDED_PRECEDING null .. "
	     "CURRENT_ROW_RANGE null)"},
	    {"count(DISTINCT x) OVER ()",
	     "WINDOW_AGGREGATE:count(x) DISTINCT OVER(UNBOUNDED_PRECEDING null .. CURRENT_ROW_RANGE null)"},
	    {"sum(x) OVER w", "Parser: window \"w\" does not exist"},
	    {"sum(x) OVER (ORDER BY ALL)", "Parser: Cannot ORDER BY ALL in a window expression"},
	});
	CheckStatements({
	    {"SELECT sum(x) OVER w FROM t WINDOW w AS (ORDER BY y ROWS 1 PRECEDING)",
	     "{SELECT WINDOW_AGGREGATE:sum(x) OVER(ORDER y; EXPR_PRECEDING_ROWS INTEGER 1 .. CURRENT_ROW_ROWS null) "
	     "FROM t}"},
	    {"SELECT sum(x) OVER (w) FROM t WINDOW w AS (ORDER BY y ROWS 1 PRECEDING)",
	     "Parser: cannot copy window \"w\" because it has a frame clause"},
	    {"SELECT sum(x) OVER (W ORDER BY b) FROM t WINDOW w AS (PARTITION BY a)",
	     "{SELECT WINDOW_AGGREGATE:sum(x) OVER(PARTITION a; ORDER b; UNBOUNDED_PRECEDING null .. CURRENT_ROW_RANGE "
	     "null) FROM t}"},
	    {"SELECT sum(x) OVER (w PARTITION BY b) FROM t WINDOW w AS (PARTITION BY a)",
	     "Parser: Cannot override PARTITION BY clause of window \"w\""},
	    // a FROM subquery has its own windows; a subquery expression shares those of its query
	    {"SELECT * FROM (SELECT sum(x) OVER w) WINDOW w AS ()", "Parser: window \"w\" does not exist"},
	    {"SELECT (SELECT 1 WINDOW w AS ()) FROM t WINDOW w AS ()", "Parser: window \"w\" is already defined"},
	});
}

TEST(Transformer, SubqueriesAndIndirection) {
	CheckExpressions({
	    {"x[1]", "ARRAY_EXTRACT(x, INTEGER 1)"},
	    {"x[1:2]", "ARRAY_SLICE(x, INTEGER 1, INTEGER 2)"},
	    {"x[:]", "ARRAY_SLICE(x, INTEGER[] [0 values], INTEGER[] [0 values])"},
	    {"x[1:2:1]", "ARRAY_SLICE(x, INTEGER 1, INTEGER 2, INTEGER 1)"},
	    {"x[1].b", "STRUCT_EXTRACT(ARRAY_EXTRACT(x, INTEGER 1), VARCHAR b)"},
	    {"(x).lower()", "lower(x)"},
	    {"(x).if(a, b, c)", "Parser: x.CASE WHEN (a) THEN (b) ELSE c END() call must be a function"},
	    {"(x).*", "Not implemented: Unimplemented subscript type"},
	    {"EXISTS (SELECT 1)", "EXISTS({SELECT INTEGER 1 FROM EMPTY})"},
	    {"NOT EXISTS (SELECT 1)", "OPERATOR_NOT(EXISTS({SELECT INTEGER 1 FROM EMPTY}))"},
	    {"(SELECT 1)", "SCALAR({SELECT INTEGER 1 FROM EMPTY})"},
	    {"x IN (SELECT y FROM t)", "ANY(x COMPARE_EQUAL {SELECT y FROM t})"},
	    {"x > ALL (SELECT y FROM t)", "OPERATOR_NOT(ANY(x COMPARE_LESSTHANOREQUALTO {SELECT y FROM t}))"},
	    {"x LIKE ANY (SELECT y FROM t)", "Parser: ANY and ALL operators require one of =,<>,>,<,>=,<= comparisons!"},
	    {"ARRAY(SELECT 1, 2)", "Binder: Subquery returns 2 columns - expected 1"},
	    {"ARRAY(SELECT 1 UNION SELECT 2)",
	     "SCALAR({SELECT CASE(WHEN OPERATOR_IS_NULL(array_agg(COLUMNS(*))) THEN list_value(); ELSE "
	     "array_agg(COLUMNS(*))) FROM ({UNION({SELECT INTEGER 1 FROM EMPTY} | {SELECT INTEGER 2 FROM EMPTY})})})"},
	    {"ARRAY(SELECT x FROM t ORDER BY y)",
	     "SCALAR({SELECT CASE(WHEN OPERATOR_IS_NULL(array_agg(#1 ORDER BY __array_internal_idx_1)) THEN "
	     "list_value(); ELSE array_agg(#1 ORDER BY __array_internal_idx_1)) FROM ({SELECT x, y AS "
	     "__array_internal_idx_1 FROM t ORDER(y)})})"},
	    {"ARRAY(SELECT x FROM t ORDER BY 1)",
	     "SCALAR({SELECT CASE(WHEN OPERATOR_IS_NULL(array_agg(#1 ORDER BY #1)) THEN list_value(); ELSE "
	     "array_agg(#1 ORDER BY #1)) FROM ({SELECT x FROM t ORDER(INTEGER 1)})})"},
	    {"ARRAY(SELECT t.x FROM t UNION SELECT 1 ORDER BY t.x)",
	     "SCALAR({SELECT CASE(WHEN OPERATOR_IS_NULL(array_agg(COLUMNS(*) ORDER BY x)) THEN list_value(); ELSE "
	     "array_agg(COLUMNS(*) ORDER BY x)) FROM ({UNION({SELECT t.x FROM t} | {SELECT INTEGER 1 FROM EMPTY}) "
	     "ORDER(t.x)})})"},
	});
}

TEST(Transformer, ConstantFolding) {
	ParserOptions options;
	Transformer transformer(options);
	auto fold = [&](const std::string &expression) -> std::string {
		auto parsed = Parser::ParseExpressionList(expression);
		Value value;
		if (!transformer.ConstructConstantFromExpression(*parsed[0], value)) {
			return "no constant";
		}
		if (value.type().id() == LogicalTypeId::STRUCT) {
			return value.type().ToString() + " with " + std::to_string(StructValue::GetChildren(value).size());
		}
		return value.type().ToString() + " " + value.ToString();
	};
	EXPECT_EQ(fold("42"), "INTEGER 42");
	EXPECT_EQ(fold("CAST('7' AS INTEGER)"), "INTEGER 7");
	EXPECT_EQ(fold("f(1)"), "no constant");
	EXPECT_EQ(fold("a"), "no constant");
	EXPECT_EQ(fold("{'a': 1, 'b': 'x'}"), "STRUCT(a INTEGER, b VARCHAR) with 2");
	EXPECT_EQ(ErrorMessage([&] { fold("CAST('abc' AS INTEGER)"); }), "Unable to cast abc to INTEGER");
	EXPECT_EQ(ErrorMessage([&] { fold("{'a': 1, 'a': 2}"); }), "Duplicate struct entry name \"a\"");
	Value list;
	auto parsed = Parser::ParseExpressionList("[1, 2.5]");
	ASSERT_TRUE(transformer.ConstructConstantFromExpression(*parsed[0], list));
	EXPECT_EQ(ListValue::GetChildren(list).size(), 2u);
	EXPECT_EQ(list.type().ToString(), "DECIMAL(11,1)[]");
}

TEST(Transformer, DepthBudget) {
	auto nested = [](int depth) {
		std::string result = "1";
		for (int i = 0; i < depth; i++) {
			result = "f(" + result + ")";
		}
		return result;
	};
	ParserOptions options;
	options.max_expression_depth = 50;
	// the SELECT, the select-list item and the constant take one level each,
	// and so does every call: the depth must stay below the limit
	EXPECT_NO_THROW(Parser::ParseExpressionList(nested(46), options));
	EXPECT_EQ(ErrorMessage([&] { Parser::ParseExpressionList(nested(47), options); }),
	          "Max expression depth limit of 50 exceeded. Use \"SET max_expression_depth TO x\" to increase the "
	          "maximum expression depth.");
	// the depth taken is given back, also after an error
	Parser parser(options);
	EXPECT_THROW(parser.ParseQuery("SELECT " + nested(47) + "; SELECT 1"), ParserException);
	Parser again(options);
	again.ParseQuery("SELECT " + nested(46) + "; SELECT " + nested(46));
	EXPECT_EQ(again.statements.size(), 2u);
}

TEST(Transformer, StatementDispatchAndLocations) {
	ParserOptions options;
	Transformer transformer(options);
	EXPECT_EQ(Transformer::NodetypeToString(vellum_grammar::T_SelectStmt), "T_SelectStmt");
	EXPECT_EQ(Transformer::NodetypeToString(148), "(UNKNOWN)");

	// a statement kind whose transform has not arrived names its tag
	vellum_grammar::parser_arena_init();
	auto node = vellum_grammar::newNode(sizeof(vellum_grammar::PNNode), vellum_grammar::T_AlterObjectSchemaStmt);
	EXPECT_EQ(ErrorMessage([&] { transformer.TransformStatement(*node); }), "T_AlterObjectSchemaStmt");
	auto reference =
	    vellum_grammar::makeNode<vellum_grammar::PNPositionalReference>(vellum_grammar::T_PNPositionalReference);
	reference->position = -1;
	EXPECT_EQ(ErrorMessage([&] { transformer.TransformPositionalReference(*reference); }),
	          "Positional reference node needs to be >= 1");
	vellum_grammar::parser_arena_cleanup();

	Parser parser;
	parser.ParseQuery("SELECT a + 1 FROM t");
	auto &select = parser.statements[0]->Cast<SelectStatement>().node->Cast<SelectNode>();
	EXPECT_EQ(select.select_list[0]->query_location.GetIndex(), 9u);
	EXPECT_EQ(select.from_table->query_location.GetIndex(), 18u);
}

TEST(QualifiedNames, ParseAndPrint) {
	using Components = vector<std::string>;
	EXPECT_EQ(QualifiedName::ParseComponents(""), Components{});
	EXPECT_EQ(QualifiedName::ParseComponents("a.b"), (Components{"a", "b"}));
	EXPECT_EQ(QualifiedName::ParseComponents(".a"), (Components{"", "a"}));
	EXPECT_EQ(QualifiedName::ParseComponents("a."), (Components{"a"}));
	EXPECT_EQ(QualifiedName::ParseComponents("a..b"), (Components{"a", "", "b"}));
	EXPECT_EQ(QualifiedName::ParseComponents("\"a\"\"b\""), (Components{"ab"}));
	EXPECT_EQ(QualifiedName::ParseComponents(" A .b"), (Components{" A ", "b"}));
	EXPECT_EQ(ErrorMessage([] { QualifiedName::ParseComponents("s.\"t"); }),
	          "Unterminated quote in qualified name! (input: s.\"t)");

	auto schema_name = QualifiedName::Parse("s.t");
	EXPECT_EQ(schema_name.catalog, "");
	EXPECT_EQ(schema_name.schema, "s");
	EXPECT_EQ(schema_name.name, "t");
	auto full = QualifiedName::Parse("c.s.\"my.table\"");
	EXPECT_EQ(full.catalog, "c");
	EXPECT_EQ(full.name, "my.table");
	EXPECT_EQ(full.ToString(), "c.s.\"my.table\"");
	EXPECT_EQ(QualifiedName::Parse("main.t").ToString(), "t");
	EXPECT_EQ(ErrorMessage([] { QualifiedName::Parse("a.b.c.d"); }),
	          "Expected catalog.entry, schema.entry or entry: too many entries found (input: a.b.c.d)");

	auto column = QualifiedColumnName::Parse("s.t.c");
	EXPECT_EQ(column.schema, "s");
	EXPECT_EQ(column.table, "t");
	EXPECT_EQ(column.column, "c");
	EXPECT_EQ(ErrorMessage([] { QualifiedColumnName::Parse(""); }),
	          "Expected at most 4 entries (catalog.schema.table.column), but found 0 entries (input: )");
	EXPECT_EQ(QualifiedColumnName("c", "main", "t", "Select").ToString(), "c.main.t.\"Select\"");
	EXPECT_EQ(QualifiedColumnName("my col").ToString(), "\"my col\"");
	EXPECT_EQ(QualifiedColumnName("T", "Col"), QualifiedColumnName("t", "col"));
}

} // namespace vellum
