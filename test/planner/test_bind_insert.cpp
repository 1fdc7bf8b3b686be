#include "planner_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/parser/common_table_expression_info.hpp"
#include "vellum/parser/expression/default_expression.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_insert.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/entry_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class BindInsertTest : public EntryTest {
protected:
	BindInsertTest() : binder(Binder::CreateBinder(Context())) {
		// t(a INTEGER, b VARCHAR DEFAULT 'x', g GENERATED AS (a + a), c BIGINT)
		auto info = TableInfo("t");
		info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
		ColumnDefinition b("b", LogicalType::VARCHAR);
		b.SetDefaultValue(Constant(Value("x")));
		info->columns.AddColumn(std::move(b));
		info->columns.AddColumn(GeneratedColumn("g", LogicalType::INTEGER, Operator("+", Column("a"), Column("a"))));
		info->columns.AddColumn(ColumnDefinition("c", LogicalType::BIGINT));
		info->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
		CreateTable(std::move(info));
	}

	static unique_ptr<InsertStatement> Insert(vector<std::string> columns = {}) {
		auto statement = make_uniq<InsertStatement>();
		statement->table = "t";
		statement->schema = std::string();
		statement->columns = std::move(columns);
		return statement;
	}
	//! SELECT * FROM (VALUES rows...), the form a VALUES source takes.
	static unique_ptr<SelectStatement> Values(vector<vector<unique_ptr<ParsedExpression>>> rows) {
		auto values = make_uniq<ExpressionListRef>();
		values->alias = "valueslist";
		values->values = std::move(rows);
		auto node = make_uniq<SelectNode>();
		node->select_list.push_back(make_uniq<StarExpression>());
		node->from_table = std::move(values);
		return make_uniq<SelectStatement>(std::move(node));
	}
	static vector<unique_ptr<ParsedExpression>> Row(vector<int32_t> values) {
		vector<unique_ptr<ParsedExpression>> row;
		for (auto value : values) {
			row.push_back(Constant(Value::INTEGER(value)));
		}
		return row;
	}
	BoundStatement Bind(unique_ptr<InsertStatement> statement) {
		held = std::move(statement);
		return binder->Bind(static_cast<SQLStatement &>(*held));
	}
	std::string BindError(unique_ptr<InsertStatement> statement) {
		binder = Binder::CreateBinder(Context());
		return ErrorMessage([&]() { Bind(std::move(statement)); });
	}
	StatementProperties &Properties() { return binder->GetStatementProperties(); }
	static unique_ptr<SelectStatement> ParseSelect(const std::string &query) {
		Parser parser;
		parser.ParseQuery(query);
		return unique_ptr_cast<SelectStatement, SQLStatement>(std::move(parser.statements[0]));
	}

	shared_ptr<Binder> binder;
	unique_ptr<InsertStatement> held;
};

} // namespace

TEST_F(BindInsertTest, DefaultValuesFillEveryColumnFromItsDefault) {
	auto statement = Insert();
	statement->default_values = true;
	auto result = Bind(std::move(statement));
	EXPECT_EQ(result.names, vector<std::string> {"Count"});
	EXPECT_EQ(result.types, vector<LogicalType> {LogicalType::BIGINT});
	auto &insert = result.plan->Cast<LogicalInsert>();
	ASSERT_EQ(insert.children.size(), 1u);
	EXPECT_EQ(insert.children[0]->type, LogicalOperatorType::LOGICAL_DUMMY_SCAN);
	ASSERT_EQ(insert.column_index_map.size(), 3u) << "one entry per stored column";
	for (auto entry : insert.column_index_map) {
		EXPECT_EQ(entry, DConstants::INVALID_INDEX);
	}
	ASSERT_EQ(insert.bound_defaults.size(), 3u);
	EXPECT_EQ(insert.bound_defaults[1]->return_type, LogicalType::VARCHAR);
	EXPECT_EQ(insert.bound_constraints.size(), 1u);
	EXPECT_FALSE(insert.return_chunk);
	insert.ResolveOperatorTypes();
	EXPECT_EQ(insert.types, vector<LogicalType> {LogicalType::BIGINT});
	EXPECT_EQ(insert.EstimateCardinality(Context()), 1u);
	EXPECT_EQ(Properties().return_type, StatementReturnType::CHANGED_ROWS);
	EXPECT_FALSE(Properties().allow_stream_result);
	EXPECT_EQ(Properties().modified_databases.count("memdb"), 1u);
}

TEST_F(BindInsertTest, WithoutSourceTheInsertIsLeftForCopyToComplete) {
	auto statement = Insert({"c", "A"});
	auto result = Bind(std::move(statement));
	auto &insert = result.plan->Cast<LogicalInsert>();
	EXPECT_TRUE(insert.children.empty());
	EXPECT_EQ(insert.expected_types, (vector<LogicalType> {LogicalType::BIGINT, LogicalType::INTEGER}));
	// stored column a comes from source column 1, c from 0, b from nowhere
	EXPECT_EQ(insert.column_index_map.internal_vector, (vector<idx_t> {1, DConstants::INVALID_INDEX, 0}));
	EXPECT_EQ(Properties().return_type, StatementReturnType::QUERY_RESULT) << "the properties are left alone";
}

TEST_F(BindInsertTest, ColumnListsAreChecked) {
	EXPECT_EQ(BindError(Insert({"a", "A"})), "Duplicate column name \"A\" in INSERT");
	EXPECT_EQ(BindError(Insert({"RowId"})), "Cannot explicitly insert values into rowid column");
	EXPECT_EQ(BindError(Insert({"g"})), "Cannot insert into a generated column");
	EXPECT_EQ(BindError(Insert({"aa"})), "Table \"t\" does not have a column with name \"aa\"\n\nDid you mean: \"a\", \"b\", \"g\", \"c\"");
}

TEST_F(BindInsertTest, ByNameRefusesOtherColumnSources) {
	auto with_values = Insert();
	with_values->column_order = InsertColumnOrder::INSERT_BY_NAME;
	with_values->default_values = true;
	with_values->columns = {"a"};
	with_values->select_statement = Values({});
	EXPECT_EQ(BindError(std::move(with_values)),
	          "INSERT BY NAME can only be used when inserting from a SELECT statement")
	    << "the VALUES refusal comes first";
	auto default_values = Insert({"a"});
	default_values->column_order = InsertColumnOrder::INSERT_BY_NAME;
	default_values->default_values = true;
	EXPECT_EQ(BindError(std::move(default_values)), "INSERT BY NAME cannot be combined with with DEFAULT VALUES");
}

TEST_F(BindInsertTest, ValuesListsAreMeasuredAndTheirDefaultsExpanded) {
	auto too_many = Insert({"a"});
	vector<vector<unique_ptr<ParsedExpression>>> rows;
	rows.push_back(Row({1, 2}));
	too_many->select_statement = Values(std::move(rows));
	EXPECT_EQ(BindError(std::move(too_many)),
	          "Column name/value mismatch for insert on t: expected 1 columns but 2 values were supplied");
	auto too_few = Insert();
	rows.clear();
	rows.push_back(Row({1}));
	too_few->select_statement = Values(std::move(rows));
	EXPECT_EQ(BindError(std::move(too_few)), "table t has 3 columns but 1 values were supplied");

	// DEFAULT takes the column's default, or a NULL of its type
	auto statement = Insert({"b", "c"});
	vector<unique_ptr<ParsedExpression>> row;
	row.push_back(make_uniq<DefaultExpression>());
	row.push_back(make_uniq<DefaultExpression>());
	rows.clear();
	rows.push_back(std::move(row));
	statement->select_statement = Values(std::move(rows));
	auto &table = Lookup(CatalogType::TABLE_ENTRY, "t")->Cast<TableCatalogEntry>();
	auto values_list = statement->GetValuesList();
	ASSERT_NE(values_list, nullptr);
	binder->ExpandDefaultInValuesList(*statement, table, values_list, {LogicalIndex(1), LogicalIndex(3)});
	EXPECT_EQ(values_list->expected_types, (vector<LogicalType> {LogicalType::VARCHAR, LogicalType::BIGINT}));
	EXPECT_EQ(values_list->expected_names, (vector<std::string> {"b", "c"}));
	EXPECT_EQ(values_list->values[0][0]->ToString(), "'x'");
	EXPECT_EQ(values_list->values[0][1]->ToString(), "NULL");
}

TEST_F(BindInsertTest, SourcesAreCastToTheColumnTypes) {
	// INSERT INTO t (c, a) SELECT 1, 2: the INTEGER feeding c becomes a BIGINT
	auto statement = Insert({"c", "a"});
	Parser parser;
	parser.ParseQuery("SELECT 1 AS x, 2 AS y");
	statement->select_statement = unique_ptr_cast<SelectStatement, SQLStatement>(std::move(parser.statements[0]));
	auto result = Bind(std::move(statement));
	auto &insert = result.plan->Cast<LogicalInsert>();
	EXPECT_EQ(insert.expected_types, (vector<LogicalType> {LogicalType::BIGINT, LogicalType::INTEGER}));
	EXPECT_EQ(insert.column_index_map.internal_vector, (vector<idx_t> {1, DConstants::INVALID_INDEX, 0}));
	ASSERT_EQ(insert.children.size(), 1u);
	auto &projection = insert.children[0]->Cast<LogicalProjection>();
	ASSERT_EQ(projection.expressions.size(), 2u);
	EXPECT_EQ(projection.expressions[0]->return_type, LogicalType::BIGINT);
	EXPECT_EQ(projection.expressions[1]->return_type, LogicalType::INTEGER);
	EXPECT_EQ(Properties().return_type, StatementReturnType::CHANGED_ROWS);

	// the source is measured after binding
	auto wide = Insert({"a"});
	Parser wide_parser;
	wide_parser.ParseQuery("SELECT 1, 2");
	wide->select_statement = unique_ptr_cast<SelectStatement, SQLStatement>(std::move(wide_parser.statements[0]));
	EXPECT_EQ(BindError(std::move(wide)),
	          "Column name/value mismatch for insert on t: expected 1 columns but 2 values were supplied");
}

TEST_F(BindInsertTest, ValuesWithDefaultsBindToTheColumnTypes) {
	// INSERT INTO t VALUES (1, DEFAULT, 3), (4, 'y', DEFAULT)
	vector<vector<unique_ptr<ParsedExpression>>> rows;
	vector<unique_ptr<ParsedExpression>> first;
	first.push_back(Constant(Value::INTEGER(1)));
	first.push_back(make_uniq<DefaultExpression>());
	first.push_back(Constant(Value::INTEGER(3)));
	rows.push_back(std::move(first));
	vector<unique_ptr<ParsedExpression>> second;
	second.push_back(Constant(Value::INTEGER(4)));
	second.push_back(Constant(Value("y")));
	second.push_back(make_uniq<DefaultExpression>());
	rows.push_back(std::move(second));
	auto statement = Insert();
	statement->select_statement = Values(std::move(rows));
	auto result = Bind(std::move(statement));
	auto &insert = result.plan->Cast<LogicalInsert>();
	EXPECT_EQ(insert.expected_types,
	          (vector<LogicalType> {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::BIGINT}));
	EXPECT_TRUE(insert.column_index_map.empty()) << "without a column list, source column i feeds column i";
	ASSERT_EQ(insert.children.size(), 1u);
	insert.children[0]->ResolveOperatorTypes();
	EXPECT_EQ(insert.children[0]->types, insert.expected_types);
}

TEST_F(BindInsertTest, WithClausesWaitForCteNodes) {
	// WITH x AS (SELECT 5 AS v) INSERT INTO t (a) SELECT v FROM x
	auto cte = make_uniq<CommonTableExpressionInfo>();
	cte->query = ParseSelect("SELECT 5 AS v");
	auto statement = Insert({"a"});
	statement->cte_map.map.insert("x", std::move(cte));
	statement->select_statement = ParseSelect("SELECT v FROM x");
	EXPECT_EQ(BindError(std::move(statement)), "Binding WITH clauses of INSERT statements is not implemented yet");
}

TEST_F(BindInsertTest, TargetsMustBeTables) {
	CreateViewInfo view(Schema(), "v");
	view.query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1"));
	view.names = {"x"};
	view.types = {LogicalType::INTEGER};
	Schema().CreateView(Transaction(), view);
	auto into_view = Insert();
	into_view->table = "v";
	into_view->default_values = true;
	EXPECT_EQ(BindError(std::move(into_view)), "v is not an table");
	auto missing = Insert();
	missing->table = "nope";
	EXPECT_EQ(BindError(std::move(missing)), "Table with name nope does not exist!");
}

TEST_F(BindInsertTest, DefaultsWithParametersAreRefusedWhenInserting) {
	auto info = TableInfo("p");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	CreateTable(std::move(info));
	// a stored definition is not checked again when it is loaded, only when it is used
	auto stored = TableInfo("q");
	ColumnDefinition d("d", LogicalType::INTEGER);
	auto parameter = make_uniq<ParameterExpression>();
	parameter->identifier = "1";
	d.SetDefaultValue(std::move(parameter));
	stored->columns.AddColumn(std::move(d));
	auto bound = Binder::BindCreateTableCheckpoint(std::move(stored), Schema());
	Schema().CreateTable(Transaction(), *bound);
	auto statement = Insert();
	statement->table = "q";
	statement->default_values = true;
	EXPECT_EQ(BindError(std::move(statement)), "DEFAULT values cannot contain parameters");
}

TEST_F(BindInsertTest, ReturningProjectsTheInsertedRows) {
	auto statement = Insert();
	statement->default_values = true;
	statement->returning_list.push_back(Column("c"));
	auto sum = Operator("+", Column("a"), Column("a"));
	sum->alias = "twice";
	statement->returning_list.push_back(std::move(sum));
	auto result = Bind(std::move(statement));
	EXPECT_EQ(result.names, (vector<std::string> {"c", "twice"}));
	EXPECT_EQ(result.types, (vector<LogicalType> {LogicalType::BIGINT, LogicalType::INTEGER}));
	auto &projection = result.plan->Cast<LogicalProjection>();
	auto &insert = projection.children[0]->Cast<LogicalInsert>();
	EXPECT_TRUE(insert.return_chunk);
	EXPECT_EQ(Properties().return_type, StatementReturnType::QUERY_RESULT);
	EXPECT_FALSE(Properties().allow_stream_result);

	auto empty = Insert();
	empty->default_values = true;
	empty->returning_list.push_back(make_uniq<StarExpression>("nothing"));
	EXPECT_NE(BindError(std::move(empty)), NO_EXCEPTION_RAISED);
}

} // namespace vellum
