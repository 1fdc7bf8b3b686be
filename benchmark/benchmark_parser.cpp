// Throughput of the SQL front end over a mixed corpus of queries: short
// lookups, joins with filters, aggregates with GROUP BY, window functions,
// CTEs, set operations, VALUES lists and expression-heavy select lists.
// Measured three ways: the full parse into statements (grammar and
// transformer), the grammar alone into parse nodes, and the tokenizer the
// shell uses for highlighting. Each reports statements (or texts) per second.
#include "vellum/parser/grammar/raw_parser.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> &Corpus() {
	static const std::vector<std::string> corpus = {
	    "SELECT 42",
	    "SELECT * FROM orders WHERE id = 17",
	    "SELECT name, price * quantity AS total FROM items WHERE price > 10.5 AND quantity BETWEEN 1 AND 100 "
	    "ORDER BY total DESC LIMIT 20",
	    "SELECT o.id, c.name, sum(l.amount) FROM orders o JOIN customers c ON o.customer = c.id "
	    "LEFT JOIN lines l USING (order_id) WHERE o.placed >= DATE '2024-01-01' GROUP BY ALL HAVING count(*) > 3",
	    "SELECT region, product, sum(sales) AS total, rank() OVER (PARTITION BY region ORDER BY sum(sales) DESC) "
	    "FROM facts GROUP BY ROLLUP (region, product)",
	    "WITH recent AS (SELECT * FROM events WHERE ts > now() - INTERVAL 7 DAYS), "
	    "counts AS (SELECT kind, count(*) AS n FROM recent GROUP BY kind) SELECT * FROM counts ORDER BY n DESC",
	    "SELECT CASE WHEN a IS NULL THEN 'none' WHEN a < 0 THEN 'negative' ELSE 'positive' END, "
	    "coalesce(b, c, 0), CAST(d AS VARCHAR), e::DECIMAL(10, 2), f LIKE 'x%', g IN (1, 2, 3) FROM t",
	    "SELECT a FROM t1 UNION ALL SELECT b FROM t2 EXCEPT SELECT c FROM t3",
	    "VALUES (1, 'one', 1.5), (2, 'two', 2.5), (3, 'three', 3.5), (4, 'four', 4.5)",
	    "SELECT * EXCLUDE (secret) REPLACE (lower(email) AS email) FROM users WHERE EXISTS "
	    "(SELECT 1 FROM logins WHERE logins.user_id = users.id AND logins.at > now() - INTERVAL '1 day')",
	    "SELECT [x * 2 FOR x IN list IF x > 0], {'k': 1, 'v': [1, 2, 3]}, list_value(1, 2)[2], s.field.sub "
	    "FROM nested",
	    "SELECT avg(v) FILTER (WHERE v > 0), string_agg(name, ', ' ORDER BY name), "
	    "percentile_cont(0.9) WITHIN GROUP (ORDER BY latency) FROM measurements",
	};
	return corpus;
}

void BM_ParseQuery(benchmark::State &state) {
	auto &corpus = Corpus();
	int64_t statements = 0;
	for (auto _ : state) {
		for (auto &query : corpus) {
			vellum::Parser parser;
			parser.ParseQuery(query);
			benchmark::DoNotOptimize(parser.statements.data());
			statements += static_cast<int64_t>(parser.statements.size());
		}
	}
	state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseQuery);

void BM_ParseScript(benchmark::State &state) {
	// every statement of the corpus in one text, as a script runs it
	std::string script;
	for (auto &query : Corpus()) {
		script += query + ";\n";
	}
	int64_t statements = 0;
	for (auto _ : state) {
		vellum::Parser parser;
		parser.ParseQuery(script);
		statements += static_cast<int64_t>(parser.statements.size());
	}
	state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_ParseScript);

void BM_GrammarOnly(benchmark::State &state) {
	auto &corpus = Corpus();
	int64_t statements = 0;
	for (auto _ : state) {
		for (auto &query : corpus) {
			vellum_grammar::RawParser parser;
			parser.Parse(query);
			benchmark::DoNotOptimize(parser.parse_tree);
			statements++;
		}
	}
	state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GrammarOnly);

void BM_Tokenize(benchmark::State &state) {
	auto &corpus = Corpus();
	int64_t texts = 0;
	for (auto _ : state) {
		for (auto &query : corpus) {
			auto tokens = vellum::Parser::Tokenize(query);
			benchmark::DoNotOptimize(tokens.data());
			texts++;
		}
	}
	state.counters["statements/s"] = benchmark::Counter(static_cast<double>(texts), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tokenize);

} // namespace

BENCHMARK_MAIN();
