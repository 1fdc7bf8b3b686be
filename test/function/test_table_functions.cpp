// The built-in table functions: their catalog entries, cardinality estimates, output chunking,
// and what SQL cannot express yet (list arguments, WITH ORDINALITY names).

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/operator/logical_get.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

class TableFunctionTest : public ::testing::Test {
protected:
	TableFunctionTest() : db(OpenTestInstance()), connection(*db) {}

	//! The statement bound inside a transaction; `check` sees the result while it is valid.
	template <class CHECK>
	void Bind(const std::string &sql, CHECK &&check) {
		auto &context = *connection.context;
		context.RunFunctionInTransaction([&]() {
			Parser parser;
			parser.ParseQuery(sql);
			auto binder = Binder::CreateBinder(context);
			auto bound = binder->Bind(*parser.statements[0]);
			check(bound);
		});
	}

	//! The cardinality estimate of the table function scan of the query's plan.
	idx_t EstimateOf(const std::string &sql) {
		idx_t estimate = 0;
		Bind(sql, [&](BoundStatement &bound) {
			reference<LogicalOperator> node(*bound.plan);
			while (node.get().type != LogicalOperatorType::LOGICAL_GET) {
				ASSERT_FALSE(node.get().children.empty()) << sql;
				node = *node.get().children[0];
			}
			estimate = node.get().EstimateCardinality(*connection.context);
		});
		return estimate;
	}

	//! SELECT * FROM unnest(<list>), with the list given as a value: SQL has no list literals yet.
	unique_ptr<QueryResult> Unnest(Value list) {
		Parser parser;
		parser.ParseQuery("SELECT * FROM unnest(NULL)");
		auto &select = parser.statements[0]->Cast<SelectStatement>();
		auto &node = select.node->Cast<SelectNode>();
		auto &call = node.from_table->Cast<TableFunctionRef>().function->Cast<FunctionExpression>();
		call.children[0] = make_uniq<ConstantExpression>(std::move(list));
		return connection.Query(std::move(parser.statements[0]));
	}

	//! The row counts of the chunks a streamed query returns.
	vector<idx_t> ChunkSizes(const std::string &sql) {
		auto result = connection.SendQuery(sql);
		EXPECT_FALSE(result->HasError()) << result->GetError();
		vector<idx_t> sizes;
		while (auto chunk = result->Fetch()) {
			if (chunk->RowCount() == 0) {
				break;
			}
			sizes.push_back(chunk->RowCount());
		}
		return sizes;
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
};

TEST_F(TableFunctionTest, EveryBuiltinNameHasItsOverloads) {
	struct Case {
		const char *name;
		idx_t overloads;
	};
	const Case cases[] = {{"seq_scan", 1}, {"range", 4},  {"generate_series", 4},
	                      {"repeat", 1},   {"unnest", 1}, {"repeat_row", 1}};
	auto &context = *connection.context;
	context.RunFunctionInTransaction([&]() {
		auto &catalog = Catalog::GetSystemCatalog(context);
		for (auto &entry : cases) {
			SCOPED_TRACE(entry.name);
			auto found = catalog.GetEntry(context, CatalogType::TABLE_FUNCTION_ENTRY, "main", entry.name,
			                              OnEntryNotFound::RETURN_NULL);
			ASSERT_TRUE(found);
			auto &functions = found->Cast<TableFunctionCatalogEntry>().functions;
			EXPECT_EQ(functions.Size(), entry.overloads);
			for (auto &function : functions.functions) {
				EXPECT_EQ(function.name, entry.name);
			}
		}
	});
}

TEST_F(TableFunctionTest, ConstantArgumentsGiveCardinalityEstimates) {
	struct Case {
		const char *sql;
		idx_t estimate;
	};
	const Case cases[] = {
	    {"SELECT * FROM range(0, 10, 3)", 4},
	    {"SELECT * FROM generate_series(1, 10)", 10},
	    {"SELECT * FROM generate_series(10, 1, -1)", 10},
	    {"SELECT * FROM range(10, 0, 3)", 1},
	    {"SELECT * FROM range(5)", 5},
	    {"SELECT * FROM range(NULL)", 0},
	    {"SELECT * FROM range(TIMESTAMP '2024-01-01', TIMESTAMP '2024-01-02', INTERVAL '1 hour')", 24},
	    {"SELECT * FROM repeat('x', 5000)", 5000},
	    {"SELECT * FROM repeat_row(1, 2, num_rows := 7)", 7},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		EXPECT_EQ(EstimateOf(entry.sql), entry.estimate);
	}
	// the timestamp overload of generate_series has no estimate: the default of one row
	EXPECT_EQ(EstimateOf("SELECT * FROM generate_series(TIMESTAMP '2024-01-01', TIMESTAMP '2024-01-02', "
	                     "INTERVAL '1 hour')"),
	          1u);
}

TEST_F(TableFunctionTest, OutputComesInChunksOfAtMostOneVector) {
	EXPECT_EQ(ChunkSizes("SELECT * FROM range(5000)"), (vector<idx_t> {2048, 2048, 904}));
	EXPECT_EQ(ChunkSizes("SELECT * FROM repeat('x', 5000)"), (vector<idx_t> {2048, 2048, 904}));
	EXPECT_EQ(ChunkSizes("SELECT * FROM repeat_row(1, num_rows := 2048)"), (vector<idx_t> {2048}));
	EXPECT_TRUE(ChunkSizes("SELECT * FROM range(0)").empty());
}

TEST_F(TableFunctionTest, UnnestExpandsAListInOrder) {
	vector<Value> values;
	for (int32_t i = 0; i < 5000; i++) {
		values.push_back(i % 7 == 3 ? Value(LogicalType::INTEGER) : Value::INTEGER(i));
	}
	auto result = Unnest(Value::LIST(LogicalType::INTEGER, values));
	ASSERT_FALSE(result->HasError()) << result->GetError();
	EXPECT_EQ(result->names, vector<std::string> {"unnest"});
	EXPECT_EQ(result->types, vector<LogicalType> {LogicalType::INTEGER});
	auto &materialized = static_cast<MaterializedQueryResult &>(*result);
	ASSERT_EQ(materialized.RowCount(), 5000u);
	for (idx_t i = 0; i < 5000; i++) {
		ASSERT_EQ(materialized.GetValue(0, i).ToString(), values[i].ToString()) << "row " << i;
	}

	auto empty = Unnest(Value::LIST(LogicalType::VARCHAR, vector<Value>()));
	ASSERT_FALSE(empty->HasError()) << empty->GetError();
	EXPECT_EQ(static_cast<MaterializedQueryResult &>(*empty).RowCount(), 0u);

	// a list of lists unnests one level
	auto inner = LogicalType::LIST(LogicalType::VARCHAR);
	vector<Value> lists {Value::LIST(LogicalType::VARCHAR, {Value("a"), Value("b")}),
	                     Value::LIST(LogicalType::VARCHAR, vector<Value>()), Value(inner)};
	auto nested = Unnest(Value::LIST(inner, lists));
	ASSERT_FALSE(nested->HasError()) << nested->GetError();
	auto &nested_rows = static_cast<MaterializedQueryResult &>(*nested);
	EXPECT_EQ(nested->types, vector<LogicalType> {inner});
	ASSERT_EQ(nested_rows.RowCount(), 3u);
	auto first = nested_rows.GetValue(0, 0);
	ASSERT_EQ(ListValue::GetChildren(first).size(), 2u);
	EXPECT_EQ(ListValue::GetChildren(first)[1].ToString(), "b");
	EXPECT_TRUE(ListValue::GetChildren(nested_rows.GetValue(0, 1)).empty());
	EXPECT_TRUE(nested_rows.GetValue(0, 2).IsNull());
}

TEST_F(TableFunctionTest, OrdinalityAddsANumberColumnWithAFreeName) {
	struct Case {
		const char *sql;
		vector<std::string> names;
	};
	const Case cases[] = {
	    {"SELECT * FROM range(3) WITH ORDINALITY", {"range", "ordinality"}},
	    {"SELECT * FROM range(3) WITH ORDINALITY AS t(a, b)", {"a", "b"}},
	    {"SELECT * FROM range(3) WITH ORDINALITY AS t(a)", {"a", "ordinality"}},
	    {"SELECT * FROM repeat('ordinality', 1) WITH ORDINALITY", {"ordinality", "ordinality0"}},
	    // the aliases count as taken; an alias given for the number column names it
	    {"SELECT * FROM repeat_row(1, 2, num_rows := 1) WITH ORDINALITY AS t(ordinality)",
	     {"ordinality", "column1", "ordinality0"}},
	    {"SELECT * FROM repeat_row(1, num_rows := 1) WITH ORDINALITY AS t(ordinality0, ordinality)",
	     {"ordinality0", "ordinality"}},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		Bind(entry.sql, [&](BoundStatement &bound) {
			EXPECT_EQ(bound.names, entry.names);
			EXPECT_EQ(bound.types.back(), LogicalType::BIGINT);
		});
	}
}

TEST_F(TableFunctionTest, NamedParameterErrorsListTheCandidates) {
	auto error_of = [&](const std::string &sql) {
		auto result = connection.Query(sql);
		EXPECT_TRUE(result->HasError());
		return result->GetErrorObject().RawMessage();
	};
	EXPECT_EQ(error_of("SELECT * FROM repeat_row(1, rows := 3)")
	              .rfind("Invalid named parameter \"rows\" for function repeat_row\nCandidates:\n    num_rows BIGINT\n", 0),
	          0u);
	EXPECT_EQ(error_of("SELECT * FROM range(3, step := 1)")
	              .rfind("Invalid named parameter \"step\" for function range\nFunction does not accept any named "
	                     "parameters.",
	                     0),
	          0u);
	EXPECT_EQ(error_of("SELECT * FROM repeat_row(1, num_rows := NULL)")
	              .rfind("repeat_rows requires num_rows to be a non-NULL number", 0),
	          0u);
	// the database stays usable after each refusal
	auto after = connection.Query("SELECT * FROM range(2)");
	ASSERT_FALSE(after->HasError()) << after->GetError();
}

} // namespace

} // namespace vellum
