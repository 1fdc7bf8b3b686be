#include "parse_node_printer.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/raw_parser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the grammar's output is under test

namespace {

struct TreeCase {
	std::string sql;
	std::string tree;
};

void CheckExpressions(const std::vector<TreeCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		EXPECT_EQ(PrintParsedExpression(row.sql), row.tree);
	}
}

void CheckStatements(const std::vector<TreeCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		EXPECT_EQ(PrintParsedStatement(row.sql), row.tree);
	}
}

} // namespace

TEST(Grammar, OperatorPrecedenceAndAssociativity) {
	CheckExpressions({
	    {"1 + 2 * 3", "(1 + (2 * 3))"},
	    {"1 - 2 - 3", "((1 - 2) - 3)"},
	    {"2 ^ 3 ^ 2", "((2 ^ 3) ^ 2)"},
	    {"NOT a = b", "NOT((a = b))"},
	    {"a OR b AND c", "OR(a, AND(b, c))"},
	    {"-a ^ b", "((- a) ^ b)"},
	    {"-a::int", "(- CAST(a AS int4))"},
	    {"-a COLLATE c", "COLLATE((- a), c)"},
	    {"a ->> b + c", "(a ->> (b + c))"},
	    {"a + b ->> c", "((a + b) ->> c)"},
	    {"a = b ->> c", "((a = b) ->> c)"},
	    {"a ->> b = c", "((a ->> b) = c)"},
	    {"x -> x + 1 OR y", "(x -> OR((x + 1), y))"},
	    {"a -> b -> c", "((a -> b) -> c)"},
	    {"lambda x: x -> y", "LAMBDA([x]: (x -> y))"},
	    {"a BETWEEN b AND c AND d", "AND(BETWEEN(a BETWEEN [b, c]), d)"},
	    {"a IS NULL IS NULL", "IS NULL(IS NULL(a))"},
	    {"a LIKE b = c", "(LIKE(a ~~ b) = c)"},
	    {"a || b LIKE c", "LIKE((a || b) ~~ c)"},
	    {"a = b IS NULL", "IS NULL((a = b))"},
	    {"!! a + b", "(!! (a + b))"},
	    {"a ! + b", "(a ! (+ b))"},
	    {"a ! AND b", "AND((a !), b)"},
	});
}

TEST(Grammar, NonAssociativeOperatorsCannotChain) {
	CheckExpressions({
	    {"a < b < c", "ERROR: syntax error at or near \"<\""},
	    {"1 < 2 = true", "ERROR: syntax error at or near \"=\""},
	    {"a LIKE b LIKE c", "ERROR: syntax error at or near \"LIKE\""},
	    {"a LIKE b ESCAPE c LIKE d", "ERROR: syntax error at or near \"LIKE\""},
	    {"a IS DISTINCT FROM b IS DISTINCT FROM c", "ERROR: syntax error at or near \"IS\""},
	    {"a .. b", "ERROR: syntax error at or near \"..\""},
	});
}

TEST(Grammar, ConstantsAndNegation) {
	CheckExpressions({
	    {"-5", "-5"},
	    {"-2.5", "-2.5"},
	    {"-(5)", "-5"},
	    {"- -1.5", "1.5"},
	    {"-x", "(- x)"},
	    {"+x", "(+ x)"},
	    {"2147483648", "2147483648"},
	    {"1e3", "1e3"},
	    {"'it''s'", "'it's'"},
	    {"x'1F'", "x1F"},
	    {"b'101'", "b101"},
	    {"TRUE", "CAST('t' AS bool)"},
	    {"FALSE", "CAST('f' AS bool)"},
	    {"NULL", "NULL"},
	    {"DATE '2020-01-01'", "CAST('2020-01-01' AS DATE)"},
	    {"mytype(1) 'x'", "CAST('x' AS mytype(1))"},
	    {"CHAR 'x'", "CAST('x' AS bpchar)"},
	    {"N'x'", "CAST('x' AS bpchar)"},
	    {"TIMESTAMP WITH TIME ZONE 'x'", "CAST('x' AS timestamptz)"},
	    {"INTERVAL '1' DAY", "INTERVAL('1' 8)"},
	    {"INTERVAL 5 YEARS TO MONTHS", "INTERVAL(5 6)"},
	    {"INTERVAL '2' DAY TO SECOND", "INTERVAL('2' 7176)"},
	    {"INTERVAL (x) HOUR", "INTERVAL(x 1024)"},
	    {"INTERVAL '1 day'", "INTERVAL('1 day')"},
	    {"?", "?"},
	    {"$1", "$1"},
	    {"?2", "$2"},
	    {"$name", "$name"},
	    {"#2", "#2"},
	});
}

TEST(Grammar, Predicates) {
	CheckExpressions({
	    {"a AND b AND c", "AND(a, b, c)"},
	    {"(a AND b) AND c", "AND(a, b, c)"},
	    {"a AND (b OR c)", "AND(a, OR(b, c))"},
	    {"x IN (1, 2)", "IN(x = [1, 2])"},
	    {"x IN (1, 2,)", "IN(x = [1, 2])"},
	    {"x NOT IN (1, 2)", "IN(x <> [1, 2])"},
	    {"x IN arr", "IN(x = arr)"},
	    {"x IN (SELECT 1)", "ANY(x {SELECT 1})"},
	    {"x NOT IN (SELECT 1)", "NOT(ANY(x {SELECT 1}))"},
	    {"x = ANY (SELECT 1)", "ANY(x = {SELECT 1})"},
	    {"x = ALL (SELECT 1)", "ALL(x = {SELECT 1})"},
	    {"x LIKE ANY (SELECT 'a')", "ANY(x ~~ {SELECT 'a'})"},
	    {"x = ANY(l)", "ANY(x = l)"},
	    {"x <> SOME(l)", "ANY(x <> l)"},
	    {"x NOT LIKE y", "LIKE(x !~~ y)"},
	    {"NOT x LIKE y", "NOT(LIKE(x ~~ y))"},
	    {"x ILIKE 'a' ESCAPE '#'", "main.ilike_escape(x, 'a', '#')"},
	    {"x NOT LIKE 'a' ESCAPE '#'", "main.not_like_escape(x, 'a', '#')"},
	    {"x GLOB 'a'", "GLOB(x ~~~ 'a')"},
	    {"x SIMILAR TO 'a%'", "SIMILAR(x ~ main.similar_escape('a%', NULL))"},
	    {"x NOT SIMILAR TO 'a%' ESCAPE '#'", "SIMILAR(x !~ main.similar_escape('a%', '#'))"},
	    {"x NOT BETWEEN 1 AND 2", "NOT BETWEEN(x NOT BETWEEN [1, 2])"},
	    {"x BETWEEN SYMMETRIC 1 AND 2", "BETWEEN SYMMETRIC(x BETWEEN SYMMETRIC [1, 2])"},
	    {"x IS NOT TRUE", "IS NOT TRUE(x)"},
	    {"x IS UNKNOWN", "IS UNKNOWN(x)"},
	    {"x NOT NULL", "IS NOT NULL(x)"},
	    {"x NOTNULL", "IS NOT NULL(x)"},
	    {"x ISNULL", "IS NULL(x)"},
	    {"x IS NOT DISTINCT FROM y", "NOT DISTINCT(x = y)"},
	    {"a IS OF (INT)", "OF(a = [int4])"},
	    {"a IS NOT OF (INT, VARCHAR)", "OF(a <> [int4, varchar])"},
	    {"EXISTS (SELECT 1)", "EXISTS({SELECT 1})"},
	    {"x AT TIME ZONE 'UTC'", "main.timezone('UTC', x)"},
	    {"(1, 2) OVERLAPS (3, 4)", "main.overlaps(1, 2, 3, 4)"},
	    {"(1, 2) OVERLAPS (3)", "ERROR: wrong number of parameters on right side of OVERLAPS expression"},
	    {"ROW(1) OVERLAPS (3, 4)", "ERROR: wrong number of parameters on left side of OVERLAPS expression"},
	});
}

TEST(Grammar, TermsAndAccessors) {
	CheckExpressions({
	    {"a.b.c", "a.b.c"},
	    {"a.b.*", "a.b.*"},
	    {"a[1]", "INDIRECTION(a, [[1]])"},
	    {"a.b[1].c", "INDIRECTION(a.b, [[1], c])"},
	    {"a[1:2]", "INDIRECTION(a, [[1:2]])"},
	    {"a[1:2:3]", "INDIRECTION(a, [[1:2:3]])"},
	    {"a[:-:2]", "INDIRECTION(a, [[::2]])"},
	    {"a[:]", "INDIRECTION(a, [[:]])"},
	    {"a[::2]", "ERROR: syntax error at or near \"::\""},
	    {"(t.x).f(1)", "INDIRECTION(t.x, [f(1)])"},
	    {"(t.x).f()", "INDIRECTION(t.x, [f()])"},
	    {"lower(x).upper()", "INDIRECTION(lower(x), [upper()])"},
	    {"'abc'.x", "INDIRECTION('abc', [x])"},
	    {"(SELECT 1)[1]", "INDIRECTION(SCALAR({SELECT 1}), [[1]])"},
	    {"((SELECT 1))", "SCALAR({SELECT 1})"},
	    {"[1, 2]", "main.list_value(1, 2)"},
	    {"[]", "main.list_value()"},
	    {"[x FOR x IN l]", "main.list_apply(l, LAMBDA([x]: x))"},
	    {"[x FOR x IN l IF x > 1]", "main.list_apply(main.list_filter(l, LAMBDA([x]: (x > 1))), LAMBDA([x]: x))"},
	    {"{'a': 1, b: 2,}", "main.struct_pack(a := 1, b := 2)"},
	    {"MAP {1: 2, 3: 4}", "main.map(main.list_value(1, 3), main.list_value(2, 4))"},
	    {"MAP {}", "main.map(main.list_value(), main.list_value())"},
	    {"ARRAY[1, 2]", "construct_array(1, 2)"},
	    {"ARRAY(SELECT 1)", "ARRAY({SELECT 1})"},
	    {"ROW(1, 2)", "main.row(1, 2)"},
	    {"ROW()", "main.row()"},
	    {"(1, 2)", "main.row(1, 2)"},
	    {"CASE WHEN a THEN b ELSE c END", "CASE(WHEN a THEN b; ELSE c)"},
	    {"CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' END", "CASE(x; WHEN 1 THEN 'a'; WHEN 2 THEN 'b'; ELSE null)"},
	    {"DEFAULT", "DEFAULT"},
	    {"GROUPING(a, b)", "GROUPING(a, b)"},
	    {"x COLLATE de.ci", "COLLATE(x, de.ci)"},
	});
}

TEST(Grammar, StarsAndLambdas) {
	CheckExpressions({
	    {"*", "*"},
	    {"t.*", "t.*"},
	    {"* EXCLUDE (a, b.c) REPLACE (1 AS d)", "* EXCLUDE [[a], [b, c]] REPLACE [[1, d]]"},
	    {"* EXCLUDE a", "* EXCLUDE [[a]]"},
	    {"t.* RENAME (a AS b)", "t.* RENAME [[a] AS b]"},
	    {"COLUMNS(*)", "COLUMNS(*)"},
	    {"COLUMNS('a.*')", "COLUMNS('a.*')"},
	    {"*COLUMNS('a.*')", "main.unpack(COLUMNS('a.*'))"},
	    {"UNPACK(x)", "main.unpack(x)"},
	    {"lambda x, y: x + y", "LAMBDA([x, y]: (x + y))"},
	    {"x -> x + 1", "(x -> (x + 1))"},
	});
}

TEST(Grammar, FunctionCalls) {
	CheckExpressions({
	    {"f()", "f()"},
	    {"s.f(1)", "s.f(1)"},
	    {"t.x.f(1)", "t.x.f(1)"},
	    {"count(*)", "count(*)"},
	    {"count(DISTINCT x)", "count(DISTINCT x)"},
	    {"count(ALL x)", "count(x)"},
	    {"f(a := 1, b => 2)", "f(a := 1, b := 2)"},
	    {"f(VARIADIC x)", "f(VARIADIC x)"},
	    {"f(1, VARIADIC x)", "f(VARIADIC 1, x)"},
	    {"list(x ORDER BY y DESC)", "list(x ORDER BY y DESC)"},
	    {"first(x IGNORE NULLS)", "first(x) IGNORE NULLS"},
	    {"sum(x) FILTER (WHERE x > 0)", "sum(x) FILTER((x > 0))"},
	    {"sum(x) FILTER (x > 0)", "sum(x) FILTER((x > 0))"},
	    {"percentile_cont(0.5) WITHIN GROUP (ORDER BY x)", "percentile_cont(0.5 ORDER BY x) WITHIN GROUP"},
	    {"sum(x) EXPORT_STATE", "sum(x) EXPORT_STATE"},
	    {"count(DISTINCT x ORDER BY y) WITHIN GROUP (ORDER BY z)",
	     "ERROR: cannot use multiple ORDER BY clauses with WITHIN GROUP"},
	    {"count(DISTINCT x) WITHIN GROUP (ORDER BY z)", "ERROR: cannot use DISTINCT with WITHIN GROUP"},
	    {"f(VARIADIC x) WITHIN GROUP (ORDER BY z)", "ERROR: cannot use VARIADIC with WITHIN GROUP"},
	    {"f(a := 1) 'x'", "ERROR: type modifier cannot have parameter name"},
	    {"CAST(x AS INT)", "CAST(x AS int4)"},
	    {"TRY_CAST(x AS INT)", "TRY_CAST(x AS int4)"},
	    {"COALESCE(a, b)", "COALESCE(a, b)"},
	    {"NULLIF(a, b)", "NULLIF(a = b)"},
	    {"EXTRACT(year FROM d)", "main.date_part('year', d)"},
	    {"EXTRACT(CENTURIES FROM d)", "main.date_part('century', d)"},
	    {"EXTRACT()", "main.date_part()"},
	    {"SUBSTRING(s FROM 1 FOR 2)", "main.substring(s, 1, 2)"},
	    {"SUBSTRING(s FOR 2 FROM 1)", "main.substring(s, 1, 2)"},
	    {"SUBSTRING(s FOR 2)", "main.substring(s, 1, CAST(2 AS int4))"},
	    {"SUBSTRING(s, 1)", "main.substring(s, 1)"},
	    {"TRIM(BOTH 'x' FROM s)", "main.trim(s, 'x')"},
	    {"TRIM(LEADING FROM s)", "main.ltrim(s)"},
	    {"TRIM(TRAILING 'x' FROM s)", "main.rtrim(s, 'x')"},
	    {"TRIM(s)", "main.trim(s)"},
	    {"POSITION('a' IN s)", "main.__internal_position_operator('a', s)"},
	    {"OVERLAY(a PLACING b FROM 1 FOR 2)", "main.overlay(a, b, 1, 2)"},
	    {"TREAT(x AS INT)", "main.int4(x)"},
	    {"COLLATION FOR (x)", "main.pg_collation_for(x)"},
	});
}

TEST(Grammar, WindowSpecifications) {
	CheckExpressions({
	    {"rank() OVER (PARTITION BY a ORDER BY b DESC NULLS LAST)",
	     "rank() OVER WINDOW(PARTITION BY [a] ORDER BY [b DESC NULLS LAST])"},
	    {"sum(x) OVER w", "sum(x) OVER WINDOW(name=w)"},
	    {"sum(x) OVER (w ORDER BY y)", "sum(x) OVER WINDOW(base=w ORDER BY [y])"},
	    {"sum(x) OVER ()", "sum(x) OVER WINDOW()"},
	    // ROWS 2 PRECEDING: ROWS (4), start offset preceding (2048), end current row (1024), written (1)
	    {"sum(x) OVER (ROWS 2 PRECEDING)", "sum(x) OVER WINDOW(frame=3077 start=2)"},
	    {"sum(x) OVER (ROWS BETWEEN 1 PRECEDING AND 1 FOLLOWING)", "sum(x) OVER WINDOW(frame=18453 start=1 end=1)"},
	    {"sum(x) OVER (GROUPS CURRENT ROW EXCLUDE TIES)", "sum(x) OVER WINDOW(frame=132617)"},
	    {"sum(x) OVER (RANGE BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING EXCLUDE NO OTHERS)",
	     "sum(x) OVER WINDOW(frame=307)"},
	    {"sum(x) OVER (ROWS 2 FOLLOWING)", "ERROR: frame starting from following row cannot end with current row"},
	    {"sum(x) OVER (ROWS UNBOUNDED FOLLOWING)", "ERROR: frame start cannot be UNBOUNDED FOLLOWING"},
	    {"sum(x) OVER (ROWS BETWEEN 1 FOLLOWING AND CURRENT ROW)",
	     "ERROR: frame starting from following row cannot have preceding rows"},
	    {"sum(x) OVER (ROWS BETWEEN CURRENT ROW AND 1 PRECEDING)",
	     "ERROR: frame starting from current row cannot have preceding rows"},
	    {"sum(x) OVER (ROWS BETWEEN CURRENT ROW AND UNBOUNDED PRECEDING)",
	     "ERROR: frame end cannot be UNBOUNDED PRECEDING"},
	});
}

TEST(Grammar, TypeNames) {
	CheckExpressions({
	    {"x::CHAR", "CAST(x AS bpchar(1))"},
	    {"x::CHAR(3)", "CAST(x AS bpchar(3))"},
	    {"x::CHARACTER VARYING", "CAST(x AS varchar)"},
	    {"x::VARCHAR", "CAST(x AS varchar)"},
	    {"x::BIT", "CAST(x AS bit(1))"},
	    {"x::BIT VARYING(5)", "CAST(x AS varbit(5))"},
	    {"x::FLOAT(24)", "CAST(x AS float4)"},
	    {"x::FLOAT(25)", "CAST(x AS float8)"},
	    {"x::FLOAT(54)", "ERROR: precision for type float must be less than 54 bits"},
	    {"x::FLOAT(0)", "ERROR: precision for type float must be at least 1 bit"},
	    {"x::DOUBLE PRECISION", "CAST(x AS float8)"},
	    {"x::DOUBLE", "CAST(x AS DOUBLE)"},
	    {"x::DECIMAL(10, 2)", "CAST(x AS numeric(10, 2))"},
	    {"x::INT[]", "CAST(x AS int4[])"},
	    {"x::INT[3][]", "CAST(x AS int4[3][])"},
	    {"x::INT ARRAY", "CAST(x AS int4[])"},
	    {"x::INT ARRAY[4]", "CAST(x AS int4[4])"},
	    {"x::SETOF INT", "CAST(x AS SETOF int4)"},
	    {"x::TIMESTAMP(3)", "CAST(x AS timestamp(3))"},
	    {"x::TIME WITH TIME ZONE", "CAST(x AS timetz)"},
	    {"x::INTERVAL HOUR", "CAST(x AS interval(1024))"},
	    {"x::INTERVAL(3)", "CAST(x AS interval(32767, 3))"},
	    {"x::STRUCT(a INT, b VARCHAR)", "CAST(x AS struct([a, int4], [b, varchar]))"},
	    {"x::ROW(a INT)[]", "CAST(x AS struct([a, int4])[])"},
	    {"x::MAP(INT, VARCHAR)", "CAST(x AS map(int4, varchar))"},
	    {"x::UNION(a INT, b VARCHAR)", "CAST(x AS union([a, int4], [b, varchar]))"},
	    {"x::s.t", "CAST(x AS s.t)"},
	    {"x::mytype(1, 2)", "CAST(x AS mytype(1, 2))"},
	});
}

TEST(Grammar, QueryClauses) {
	CheckStatements({
	    {"SELECT", "{SELECT }"},
	    {"SELECT DISTINCT a", "{SELECT DISTINCT a}"},
	    {"SELECT DISTINCT ON (a) a, b", "{SELECT DISTINCT ON [a] a, b}"},
	    {"SELECT ALL a", "{SELECT a}"},
	    {"SELECT a, FROM t", "{SELECT a FROM t}"},
	    {"SELECT a b FROM t", "{SELECT a AS b FROM t}"},
	    {"SELECT a AS \"select\", b AS 'c' FROM t", "{SELECT a AS select, b AS c FROM t}"},
	    {"SELECT total: a + b FROM t", "{SELECT (a + b) AS total FROM t}"},
	    {"FROM t", "{FROM-FIRST SELECT * FROM t}"},
	    {"FROM t SELECT a, b", "{FROM-FIRST SELECT a, b FROM t}"},
	    {"FROM t SELECT DISTINCT a", "{FROM-FIRST SELECT DISTINCT a FROM t}"},
	    {"TABLE t", "{SELECT * FROM t}"},
	    {"SELECT a FROM t WHERE a > 1 GROUP BY a HAVING count(*) > 1 QUALIFY x",
	     "{SELECT a FROM t WHERE (a > 1) GROUP BY a HAVING (count(*) > 1) QUALIFY x}"},
	    {"SELECT a FROM t GROUP BY ALL", "{SELECT a FROM t GROUP BY ALL}"},
	    {"SELECT a FROM t GROUP BY (), CUBE(a, b), ROLLUP(c), GROUPING SETS ((a), (a, b))",
	     "{SELECT a FROM t GROUP BY (), CUBE(a, b), ROLLUP(c), SETS(a, main.row(a, b))}"},
	    {"SELECT a FROM t WINDOW w AS (ORDER BY a), v AS (w)",
	     "{SELECT a FROM t WINDOW WINDOW(name=w ORDER BY [a]), WINDOW(name=v base=w)}"},
	    {"SELECT a FROM t ORDER BY a, b DESC NULLS FIRST",
	     "{SELECT a FROM t ORDER BY a, b DESC NULLS FIRST offset-first}"},
	    {"SELECT a FROM t ORDER BY a USING <", "{SELECT a FROM t ORDER BY a USING < offset-first}"},
	    {"SELECT a FROM t ORDER BY ALL DESC", "{SELECT a FROM t ORDER BY COLUMNS(*) DESC offset-first}"},
	    {"SELECT 1 INTO TEMP t", "{SELECT 1 INTO t}"},
	    {"SELECT a FROM t FOR UPDATE SKIP LOCKED", "{SELECT a FROM t offset-first FOR 1}"},
	    {"SELECT a FROM t FOR READ ONLY", "{SELECT a FROM t offset-first}"},
	});
}

TEST(Grammar, LimitAndOffset) {
	CheckStatements({
	    {"SELECT 1 LIMIT 2 OFFSET 3", "{SELECT 1 LIMIT 2 OFFSET 3}"},
	    {"SELECT 1 OFFSET 3 LIMIT 2", "{SELECT 1 LIMIT 2 OFFSET 3 offset-first}"},
	    {"SELECT 1 LIMIT 2", "{SELECT 1 LIMIT 2 offset-first}"},
	    {"SELECT 1 LIMIT 10%", "{SELECT 1 LIMIT 10% offset-first}"},
	    {"SELECT 1 LIMIT 10 PERCENT", "{SELECT 1 LIMIT 10% offset-first}"},
	    {"SELECT 1 LIMIT 2.5 PERCENT", "{SELECT 1 LIMIT 2.5% offset-first}"},
	    {"SELECT 1 LIMIT ALL", "{SELECT 1 LIMIT NULL offset-first}"},
	    {"SELECT 1 FETCH FIRST ROW ONLY", "{SELECT 1 LIMIT 1 offset-first}"},
	    {"SELECT 1 FETCH NEXT 5 ROWS ONLY", "{SELECT 1 LIMIT 5 offset-first}"},
	    {"SELECT 1 OFFSET -1 ROWS", "{SELECT 1 OFFSET -1 offset-first}"},
	    {"SELECT 1 OFFSET 1 ROW FETCH FIRST 2 ROWS ONLY", "{SELECT 1 LIMIT 2 OFFSET 1 offset-first}"},
	    {"SELECT 1 LIMIT 1, 2", "ERROR: LIMIT #,# syntax is not supported"},
	    {"(SELECT 1 ORDER BY 1) ORDER BY 1", "ERROR: multiple ORDER BY clauses not allowed"},
	    {"(SELECT 1 LIMIT 1) LIMIT 2", "ERROR: multiple LIMIT clauses not allowed"},
	    {"(SELECT 1 OFFSET 1) OFFSET 2", "ERROR: multiple OFFSET clauses not allowed"},
	    {"WITH a AS (SELECT 1) (WITH b AS (SELECT 2) SELECT 3)", "ERROR: multiple WITH clauses not allowed"},
	});
}

TEST(Grammar, SetOperationsValuesAndWith) {
	CheckStatements({
	    {"SELECT 1 UNION ALL BY NAME SELECT 2", "{({SELECT 1} UNION BY NAME ALL {SELECT 2})}"},
	    {"SELECT 1 UNION SELECT 2 UNION SELECT 3", "{({({SELECT 1} UNION {SELECT 2})} UNION {SELECT 3})}"},
	    {"SELECT 1 EXCEPT SELECT 2 INTERSECT SELECT 3", "{({SELECT 1} EXCEPT {({SELECT 2} INTERSECT {SELECT 3})})}"},
	    {"SELECT 1 INTERSECT DISTINCT SELECT 2", "{({SELECT 1} INTERSECT {SELECT 2})}"},
	    {"(SELECT 1 ORDER BY 1) UNION (SELECT 2 LIMIT 1) ORDER BY 1",
	     "{({SELECT 1 ORDER BY 1 offset-first} UNION {SELECT 2 LIMIT 1 offset-first}) ORDER BY 1 offset-first}"},
	    {"VALUES (1, 2), (3, 4)", "{VALUES [1, 2], [3, 4]}"},
	    {"VALUES (1), (2),", "{VALUES [1], [2]}"},
	    {"WITH x AS (SELECT 1), y AS (SELECT 2) SELECT 3",
	     "{WITH x AS {SELECT 1}, y AS {SELECT 2} SELECT 3 offset-first}"},
	    {"WITH x(a, b) AS MATERIALIZED (SELECT 1, 2) SELECT 3",
	     "{WITH x[a, b] MATERIALIZED AS {SELECT 1, 2} SELECT 3 offset-first}"},
	    {"WITH x AS NOT MATERIALIZED (SELECT 1) SELECT 3",
	     "{WITH x NOT MATERIALIZED AS {SELECT 1} SELECT 3 offset-first}"},
	    {"WITH x USING KEY (k) AS (SELECT 1) SELECT 2", "{WITH x USING KEY [k] AS {SELECT 1} SELECT 2 offset-first}"},
	    {"WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT * FROM r",
	     "{WITH RECURSIVE r[n] AS {({SELECT 1} UNION ALL {SELECT (n + 1) FROM r})} SELECT * FROM r offset-first}"},
	    {"WITH time AS (SELECT 1) SELECT 2", "{WITH time AS {SELECT 1} SELECT 2 offset-first}"},
	});
}

TEST(Grammar, TableReferences) {
	CheckStatements({
	    {"SELECT * FROM a.b.c", "{SELECT * FROM a.b.c}"},
	    {"SELECT * FROM a.b.c.d", "ERROR: improper qualified name (too many dotted names): a.b.c.d"},
	    {"SELECT * FROM 'file.csv'", "{SELECT * FROM file.csv}"},
	    {"SELECT * FROM ONLY t", "{SELECT * FROM ONLY t}"},
	    {"SELECT * FROM t AS x(a, b)", "{SELECT * FROM t AS x[a, b]}"},
	    {"FROM x: tbl", "{FROM-FIRST SELECT * FROM tbl AS x}"},
	    {"SELECT * FROM t AT (VERSION => 3)", "{SELECT * FROM t AT(VERSION => 3)}"},
	    {"SELECT * FROM t TABLESAMPLE 10 ROWS", "{SELECT * FROM t SAMPLE(10)}"},
	    {"SELECT * FROM t USING SAMPLE 10%", "{SELECT * FROM t SAMPLE(10%)}"},
	    {"SELECT * FROM t USING SAMPLE 10 PERCENT (system, 7)", "{SELECT * FROM t SAMPLE(10% system seed=7)}"},
	    {"SELECT * FROM t USING SAMPLE reservoir(50 ROWS) REPEATABLE (3)",
	     "{SELECT * FROM t SAMPLE(50 reservoir seed=3)}"},
	    {"SELECT * FROM t USING SAMPLE bernoulli(5%)", "{SELECT * FROM t SAMPLE(5% bernoulli seed=-1)}"},
	    {"SELECT * FROM range(10) WITH ORDINALITY AS r(i, n)",
	     "{SELECT * FROM FUNCTION(range(10)) WITH ORDINALITY AS r[i, n]}"},
	    {"SELECT * FROM f() AS (a INT, b VARCHAR COLLATE de)",
	     "{SELECT * FROM FUNCTION(f()) COLUMNS [a int4, b varchar COLLATE de]}"},
	    {"SELECT * FROM ROWS FROM (f(1), g(2) AS (a INT))",
	     "{SELECT * FROM ROWS FROM FUNCTION(f(1), g(2) AS [a int4])}"},
	    {"SELECT * FROM (SELECT 1) s", "{SELECT * FROM {SELECT 1} AS s}"},
	    {"SELECT * FROM LATERAL (SELECT 1) s", "{SELECT * FROM LATERAL {SELECT 1} AS s}"},
	    {"SELECT * FROM VALUES (1), (2) v(a)", "{SELECT * FROM {VALUES [1], [2]} AS v[a]}"},
	    {"SELECT * FROM a, b, c", "{SELECT * FROM a, b, c}"},
	});
}

TEST(Grammar, Joins) {
	CheckStatements({
	    {"SELECT * FROM t1 JOIN t2 ON a = b", "{SELECT * FROM JOIN(INNER t1, t2 ON (a = b))}"},
	    {"SELECT * FROM t1 LEFT OUTER JOIN t2 USING (a, b,)", "{SELECT * FROM JOIN(LEFT t1, t2 USING [a, b])}"},
	    {"SELECT * FROM t1 NATURAL LEFT JOIN t2", "{SELECT * FROM JOIN(LEFT NATURAL t1, t2)}"},
	    {"SELECT * FROM t1 ASOF JOIN t2 USING (a)", "{SELECT * FROM JOIN(INNER ASOF t1, t2 USING [a])}"},
	    {"SELECT * FROM t1 ASOF LEFT JOIN t2 ON a >= b", "{SELECT * FROM JOIN(LEFT ASOF t1, t2 ON (a >= b))}"},
	    {"SELECT * FROM t1 POSITIONAL JOIN t2", "{SELECT * FROM JOIN(POSITIONAL t1, t2)}"},
	    {"SELECT * FROM t1 SEMI JOIN t2 ON x", "{SELECT * FROM JOIN(SEMI t1, t2 ON x)}"},
	    {"SELECT * FROM t1 ANTI JOIN t2 ON x", "{SELECT * FROM JOIN(ANTI t1, t2 ON x)}"},
	    {"SELECT * FROM a CROSS JOIN b JOIN c ON x", "{SELECT * FROM JOIN(INNER JOIN(INNER a, b), c ON x)}"},
	    {"SELECT * FROM a JOIN b JOIN c ON x ON y", "{SELECT * FROM JOIN(INNER a, JOIN(INNER b, c ON x) ON y)}"},
	    {"SELECT * FROM (a JOIN b ON x) j(p, q)", "{SELECT * FROM JOIN(INNER a, b ON x) AS j[p, q]}"},
	    {"SELECT * FROM j: (a CROSS JOIN b)", "{SELECT * FROM JOIN(INNER a, b) AS j}"},
	    {"SELECT * FROM a CROSS JOIN b UNPIVOT (v FOR n IN (x, y))",
	     "{SELECT * FROM UNPIVOT(JOIN(INNER a, b) [v] FOR [PIVOT_COLUMN(names=[n] IN [x, y])])}"},
	});
}

TEST(Grammar, PivotAndUnpivot) {
	CheckStatements({
	    {"SELECT * FROM t PIVOT (sum(x) FOR y IN (1, 2) GROUP BY z) p",
	     "{SELECT * FROM PIVOT(t [sum(x)] FOR [PIVOT_COLUMN([y] IN [1, 2])] GROUP BY [z]) AS p}"},
	    {"SELECT * FROM t PIVOT (sum(x) FOR (a, b) IN ((1, 2)) c IN e)",
	     "{SELECT * FROM PIVOT(t [sum(x)] FOR [PIVOT_COLUMN([a, b] IN [main.row(1, 2)]), PIVOT_COLUMN([c] IN e)])}"},
	    {"SELECT * FROM t UNPIVOT INCLUDE NULLS (v FOR n IN (a, b))",
	     "{SELECT * FROM UNPIVOT(t [v] FOR [PIVOT_COLUMN(names=[n] IN [a, b])] INCLUDE NULLS)}"},
	    {"PIVOT t ON a USING sum(b) GROUP BY c",
	     "{PIVOT_STATEMENT(t ON [PIVOT_COLUMN([a])] USING [sum(b)] GROUP BY [c])}"},
	    {"PIVOT_WIDER t ON a IN ('x', 'y'), b IN e", "{PIVOT_STATEMENT(t ON [PIVOT_COLUMN([a] IN ['x', 'y']), "
	                                                 "PIVOT_COLUMN([b] IN e)])}"},
	    {"PIVOT t ON a IN (SELECT 1) GROUP BY (c, d)",
	     "{PIVOT_STATEMENT(t ON [PIVOT_COLUMN([a] IN {SELECT 1})] GROUP BY [c, d])}"},
	    {"UNPIVOT t ON a, b", "{PIVOT_STATEMENT(t ON [PIVOT_COLUMN(names=[name] IN [a, b])] VALUES [value])}"},
	    {"UNPIVOT t ON a, b INTO NAME k VALUE v",
	     "{PIVOT_STATEMENT(t ON [PIVOT_COLUMN(names=[k] IN [a, b])] VALUES [v])}"},
	});
}

TEST(Grammar, KeywordsAsNames) {
	CheckStatements({
	    // unreserved and column-name keywords are names; reserved ones are not
	    {"SELECT name, year, int FROM data", "{SELECT name, year, int FROM data}"},
	    {"SELECT \"select\" FROM \"from\"", "{SELECT select FROM from}"},
	    {"SELECT a select FROM t", "ERROR: syntax error at or near \"select\""},
	    {"SELECT select FROM t", "ERROR: syntax error at or near \"select\""},
	    {"SELECT map, map(1), MAP {1: 2} FROM t",
	     "{SELECT map, map(1), main.map(main.list_value(1), main.list_value(2)) FROM t}"},
	    {"SELECT left(s, 2) FROM t", "{SELECT left(s, 2) FROM t}"},
	    {"SELECT f(columns := 1) FROM t", "{SELECT f(columns := 1) FROM t}"},
	    {"SELECT x.from FROM t", "{SELECT x.from FROM t}"},
	    {"SELECT $select", "{SELECT $select}"},
	});
}

TEST(Grammar, TokenFilterMergesKeywordPairs) {
	CheckStatements({
	    // NOT before a predicate keyword, NULLS before FIRST/LAST, WITH before ORDINALITY/TIME
	    {"SELECT a NOT IN (1) AND NOT EXISTS (SELECT 1) AND b IS NOT NULL",
	     "{SELECT AND(IN(a <> [1]), NOT(EXISTS({SELECT 1})), IS NOT NULL(b))}"},
	    {"SELECT * FROM t ORDER BY a NULLS LAST", "{SELECT * FROM t ORDER BY a NULLS LAST offset-first}"},
	    {"SELECT * FROM f() WITH ORDINALITY", "{SELECT * FROM FUNCTION(f()) WITH ORDINALITY}"},
	    {"SELECT TIMESTAMP WITH TIME ZONE 'x'", "{SELECT CAST('x' AS timestamptz)}"},
	    {"WITH RECURSIVE x AS (SELECT 1) SELECT 2", "{WITH RECURSIVE x AS {SELECT 1} SELECT 2 offset-first}"},
	    {"SELECT first(x IGNORE NULLS)", "{SELECT first(x) IGNORE NULLS}"},
	});
}

TEST(Grammar, StatementListLocations) {
	struct Row {
		std::string sql;
		std::vector<std::pair<int, int>> statements;
	};
	const Row rows[] = {
	    {"", {}},
	    {";;;", {}},
	    {"/* only a comment */ -- and another", {}},
	    {"SELECT 1", {{0, 0}}},
	    {"SELECT 1;", {{0, 8}}},
	    {"SELECT 1;;SELECT 2", {{0, 8}, {10, 0}}},
	    {"SELECT 1; SELECT 2;", {{0, 8}, {9, 9}}},
	    {";SELECT 1", {{1, 0}}},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.sql);
		RawParser parser;
		parser.Parse(row.sql);
		ASSERT_TRUE(parser.success);
		ASSERT_EQ(list_length(parser.parse_tree), static_cast<int>(row.statements.size()));
		int index = 0;
		for (auto cell = list_head(parser.parse_tree); cell; cell = cell->next, index++) {
			auto raw = static_cast<PNRawStmt *>(cell->data);
			EXPECT_EQ(raw->location, row.statements[index].first);
			EXPECT_EQ(raw->length, row.statements[index].second);
		}
	}
}

TEST(Grammar, SyntaxErrorsCarryMessageAndCharacterPosition) {
	struct Row {
		std::string sql;
		std::string message;
		int position;
	};
	const Row rows[] = {
	    {"SELECT 1 SELECT 2", "syntax error at or near \"SELECT\"", 10},
	    {"SELECT 1 +", "syntax error at end of input", 11},
	    {"FROM", "syntax error at end of input", 5},
	    {"SELEC 1", "syntax error at or near \"SELEC\"", 1},
	    // positions count characters, not bytes: é takes two bytes
	    {"SELECT 'é' 'x'", "syntax error at or near \"'x'\"", 12},
	    // an error at NOT shows NOT alone, not the token read after it
	    {"SELECT 1 NOT IN", "syntax error at end of input", 16},
	    {"SELECT NOT", "syntax error at end of input", 11},
	    {"SELECT 1 FROM t WHERE NOT LIKE", "syntax error at end of input", 31},
	    {"SELECT * FROM t1 NOT x", "syntax error at or near \"NOT\"", 18},
	    {"SELECT a.b.*.c", "improper use of \"*\" at end of input", 15},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.sql);
		RawParser parser;
		parser.Parse(row.sql);
		ASSERT_FALSE(parser.success);
		EXPECT_EQ(parser.error_message, row.message);
		EXPECT_EQ(parser.error_location, row.position);
	}
}

TEST(Grammar, DeepNestingExhaustsTheStackWithoutCrashing) {
	auto nested = [](int depth) { return "SELECT " + std::string(depth, '(') + "1" + std::string(depth, ')'); };
	{
		RawParser deep;
		deep.Parse(nested(9000));
		EXPECT_TRUE(deep.success);
	}
	RawParser too_deep;
	too_deep.Parse(nested(10000));
	ASSERT_FALSE(too_deep.success);
	EXPECT_EQ(too_deep.error_message.substr(0, 16), "memory exhausted");
}

} // namespace vellum
