// Printing a parsed query and parsing the text again must give an equal tree:
// views and macros are stored as printed SQL, and the statement verifier
// re-parses what it prints. Each query below is parsed, copied, printed,
// parsed again and compared; the second print must also equal the first.

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/select_statement.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

const char *const QUERIES[] = {
    // Constants, escapes and parameters.
    "SELECT 42",
    "SELECT 1, -7, 2.5, 1.50, 4294967296, 170141183460469231731687303715884105727",
    "SELECT 1e3, 2.5e-3, -1.25e10",
    "SELECT NULL, TRUE, FALSE",
    "SELECT 'text', '', 'it''s', 'say \"hi\"', 'back\\slash', 'caf\xC3\xA9'",
    "SELECT E'tab\\there'",
    "SELECT $1, $2",
    "SELECT $name, $Other",
    // Identifiers: quoting where needed, case kept.
    "SELECT a AS total, b FROM t",
    "SELECT \"select\" AS \"from\", \"Group\", \"my col\" AS \"1st\" FROM \"my table\"",
    "SELECT \"say \"\"hi\"\"\" FROM t",
    "SELECT CamelCase AS Upper_Name FROM MixedTable",
    "SELECT t.a, s.t.b, c.s.t.d FROM t",
    "SELECT #1, #2 FROM t",
    // Comparisons, conjunctions and precedence.
    "SELECT a = 1, a <> 1, a != 1, a < 1, a > 1, a <= 1, a >= 1 FROM t",
    "SELECT a IS DISTINCT FROM b, a IS NOT DISTINCT FROM NULL FROM t",
    "SELECT a FROM t WHERE a AND b OR NOT c",
    "SELECT a FROM t WHERE (a OR b) AND c",
    "SELECT a FROM t WHERE a AND (b AND c) AND (d OR e OR (f OR g))",
    "SELECT NOT a = b, NOT (a AND b) FROM t",
    "SELECT a + b * c - d / e, (a + b) * c, a % 2, a || 'x' FROM t",
    "SELECT -a, -(a + 1), +a FROM t",
    // Operators.
    "SELECT a IS NULL, a IS NOT NULL, a ISNULL, a NOTNULL FROM t",
    "SELECT a IN (1, 2, 3), a NOT IN ('x', 'y') FROM t",
    "SELECT COALESCE(a, b, 0) FROM t",
    "SELECT a[1], a[1:2], a[:2], a[2:] FROM t",
    "SELECT (s).f, (s).\"my field\" FROM t",
    "SELECT ARRAY[1, 2, 3], ARRAY[a, b] FROM t",
    "SELECT TRY(a / b) FROM t",
    "SELECT a BETWEEN 1 AND 10, a NOT BETWEEN b AND c FROM t",
    // Functions and aggregates.
    "SELECT lower(name), upper(\"Name\"), \"left\"(name, 2) FROM t",
    "SELECT main.lower(a), system.main.upper(a) FROM t",
    "SELECT count(*), count(a), count(DISTINCT a) FROM t",
    "SELECT sum(a) FILTER (WHERE a > 0) FROM t",
    "SELECT string_agg(a, ',' ORDER BY b DESC NULLS LAST, c) FROM t",
    "SELECT sum(a) EXPORT_STATE FROM t",
    "SELECT f(x := 1, \"Select\" := 'y')",
    // Clauses of the SELECT block.
    "SELECT DISTINCT a FROM t",
    "SELECT DISTINCT ON (a, b) a, b, c FROM t",
    "SELECT a, count(*) FROM t GROUP BY a HAVING count(*) > 1",
    "SELECT a, b FROM t GROUP BY GROUPING SETS ((a, b), (a), ())",
    "SELECT a, b FROM t GROUP BY ROLLUP (a, b)",
    "SELECT a, b FROM t GROUP BY CUBE (a, b)",
    "SELECT a, count(*) FROM t GROUP BY ALL",
    "SELECT count(*) FROM t GROUP BY ()",
    "SELECT a FROM t QUALIFY a > 1",
    "SELECT a FROM t ORDER BY a DESC NULLS FIRST, b ASC, c LIMIT 10 OFFSET 5",
    "SELECT a FROM t LIMIT 10",
    "SELECT a FROM t OFFSET 3",
    "SELECT a FROM t LIMIT 10%",
    "SELECT a FROM t USING SAMPLE 10%",
    "SELECT a FROM t USING SAMPLE 10% (bernoulli, 42)",
    "SELECT a FROM t USING SAMPLE 50 ROWS",
    // WITH clauses.
    "WITH c AS (SELECT 1 AS x) SELECT x FROM c",
    "WITH c(x, y) AS MATERIALIZED (SELECT 1, 2) SELECT x FROM c",
    "WITH a AS (SELECT 1), \"B\" AS NOT MATERIALIZED (SELECT 2) SELECT * FROM a, \"B\"",
    "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 10) SELECT n FROM r",
    "SELECT * FROM (WITH c AS (SELECT 1) SELECT * FROM c) AS s",
    // Base tables.
    "SELECT * FROM s.t",
    "SELECT * FROM db.s.t",
    "SELECT * FROM t AS x(a, b)",
    "SELECT * FROM t x",
    "SELECT * FROM \"Select\" AS \"Order\"",
    "SELECT * FROM t TABLESAMPLE 10%",
    "SELECT * FROM t TABLESAMPLE bernoulli(5%) REPEATABLE (42)",
    "SELECT * FROM t TABLESAMPLE reservoir(20 ROWS)",
    "SELECT * FROM t AT (VERSION => 3)",
    "SELECT * FROM t AS o AT (TIMESTAMP => '2024-01-01')",
    // Joins.
    "SELECT * FROM a JOIN b ON a.id = b.id",
    "SELECT * FROM a INNER JOIN b ON a.id = b.id AND a.x > 1",
    "SELECT * FROM a LEFT JOIN b USING (id)",
    "SELECT * FROM a LEFT OUTER JOIN b USING (id, \"Key\")",
    "SELECT * FROM a RIGHT JOIN b ON a.x = b.y",
    "SELECT * FROM a FULL OUTER JOIN b ON TRUE",
    "SELECT * FROM a NATURAL JOIN b",
    "SELECT * FROM a NATURAL LEFT JOIN b",
    "SELECT * FROM a CROSS JOIN b",
    "SELECT * FROM a, b, c",
    "SELECT * FROM a POSITIONAL JOIN b",
    "SELECT * FROM a ASOF JOIN b ON a.t >= b.t",
    "SELECT * FROM a ASOF LEFT JOIN b ON a.id = b.id AND a.t >= b.t",
    "SELECT * FROM a SEMI JOIN b ON a.x = b.x",
    "SELECT * FROM a ANTI JOIN b USING (x)",
    "SELECT * FROM a JOIN b ON a.x = b.x LEFT JOIN c ON b.y = c.y",
    "SELECT * FROM a JOIN (b JOIN c ON b.x = c.x) ON a.x = b.x",
    "SELECT * FROM a CROSS JOIN (b CROSS JOIN c)",
    "SELECT * FROM a NATURAL JOIN (b LEFT JOIN c USING (k))",
    "SELECT * FROM a, b JOIN c ON b.x = c.x",
    // Subqueries, table functions and no FROM at all.
    "SELECT * FROM (SELECT 1 AS x) AS s",
    "SELECT * FROM (SELECT 1, 2) s(a, b)",
    "SELECT * FROM (SELECT a FROM t ORDER BY a LIMIT 1)",
    "SELECT * FROM range(10) AS r(i)",
    "SELECT * FROM range(3) WITH ORDINALITY",
    "SELECT * FROM read_csv('data.csv', header := true) AS f",
    "SELECT i FROM range(3) t(i) JOIN range(4) u(j) ON i = j",
    // Forms of neighbouring node kinds inside whole queries.
    "SELECT CAST(a AS INTEGER), TRY_CAST(a AS DATE), a::VARCHAR FROM t",
    "SELECT CASE WHEN a = 1 THEN 'one' WHEN a = 2 THEN 'two' ELSE 'many' END FROM t",
    "SELECT (SELECT 1), EXISTS (SELECT 1), NOT EXISTS (SELECT 2)",
    "SELECT a FROM t WHERE a IN (SELECT b FROM u) AND a > ANY (SELECT c FROM v)",
    "SELECT 1 UNION ALL SELECT 2",
    "SELECT a FROM t EXCEPT SELECT a FROM u ORDER BY 1",
    "SELECT * EXCLUDE (a) FROM t",
    "SELECT t.* FROM t",
    "SELECT row_number() OVER (PARTITION BY a ORDER BY b) FROM t",
    "SELECT list_transform(l, x -> x + 1) FROM t",
    "SELECT name COLLATE nocase FROM t",
};

//! The one statement of the text, as a SELECT.
unique_ptr<SelectStatement> ParseSelect(const std::string &sql) {
	Parser parser;
	parser.ParseQuery(sql);
	if (parser.statements.size() != 1) {
		ADD_FAILURE() << "expected one statement, got " << parser.statements.size();
		return nullptr;
	}
	auto &statement = parser.statements[0];
	if (statement->type != StatementType::SELECT_STATEMENT) {
		ADD_FAILURE() << "expected a SELECT statement";
		return nullptr;
	}
	return unique_ptr_cast<SelectStatement, SQLStatement>(std::move(statement));
}

//! Whether SQL text can be parsed in this build at all: the round trip needs
//! the grammar and the transformer.
bool ParserIsAvailable() {
	try {
		Parser parser;
		parser.ParseQuery("SELECT 1");
	} catch (NotImplementedException &ex) {
		ErrorData error(ex);
		if (StringUtil::Contains(StringUtil::Lower(error.RawMessage()), "not implemented")) {
			return false;
		}
		throw;
	}
	return true;
}

TEST(SQLRoundTrip, PrintedQueriesParseBackEqual) {
	if (!ParserIsAvailable()) {
		GTEST_SKIP() << "SQL text cannot be parsed in this build yet";
	}
	for (auto query : QUERIES) {
		SCOPED_TRACE(query);
		unique_ptr<SelectStatement> statement;
		try {
			statement = ParseSelect(query);
		} catch (std::exception &ex) {
			ADD_FAILURE() << "parsing the query failed: " << ErrorData(ex).Message();
			continue;
		}
		if (!statement) {
			continue;
		}
		auto copy = statement->Copy();
		EXPECT_TRUE(statement->Equals(*copy)) << "a copy differs from its source";

		auto printed = statement->ToString();
		SCOPED_TRACE(printed);
		EXPECT_EQ(copy->ToString(), printed);
		unique_ptr<SelectStatement> reparsed;
		try {
			reparsed = ParseSelect(printed);
		} catch (std::exception &ex) {
			ADD_FAILURE() << "parsing the printed query failed: " << ErrorData(ex).Message();
			continue;
		}
		if (!reparsed) {
			continue;
		}
		EXPECT_TRUE(statement->Equals(*reparsed)) << "the printed query parses into another tree";
		EXPECT_TRUE(reparsed->Equals(*statement));
		EXPECT_EQ(reparsed->ToString(), printed);
	}
}

} // namespace
} // namespace vellum
