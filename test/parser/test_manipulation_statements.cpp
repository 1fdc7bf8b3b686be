// INSERT, UPDATE, DELETE, MERGE INTO, COPY and EXPORT: from SQL text to
// statements, their fields, their printed form (which must parse back into the
// same text) and the messages of what they reject.

#include "../helpers/error_capture.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/parsed_data/copy_info.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/copy_database_statement.hpp"
#include "vellum/parser/statement/copy_statement.hpp"
#include "vellum/parser/statement/delete_statement.hpp"
#include "vellum/parser/statement/export_statement.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/merge_into_statement.hpp"
#include "vellum/parser/statement/update_statement.hpp"
#include "vellum/parser/transformer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

unique_ptr<SQLStatement> ParseOne(const std::string &sql) {
	Parser parser;
	parser.ParseQuery(sql);
	if (parser.statements.size() != 1) {
		throw InternalException("expected one statement, got %llu", static_cast<uint64_t>(parser.statements.size()));
	}
	return std::move(parser.statements[0]);
}

template <class STATEMENT>
unique_ptr<STATEMENT> Parse(const std::string &sql) {
	auto statement = ParseOne(sql);
	statement->Cast<STATEMENT>();
	return unique_ptr_cast<STATEMENT, SQLStatement>(std::move(statement));
}

struct PrintCase {
	std::string sql;
	std::string printed;
};

//! Each statement prints as expected, its copy prints the same, and the printed
//! text parses into a statement that prints the same again.
void CheckPrinted(const std::vector<PrintCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		auto statement = ParseOne(row.sql);
		auto printed = statement->ToString();
		EXPECT_EQ(printed, row.printed);
		EXPECT_EQ(statement->Copy()->ToString(), printed);
		auto reparsed = ParseOne(printed);
		EXPECT_EQ(reparsed->ToString(), printed);
	}
}

struct ErrorCase {
	std::string sql;
	ExceptionType type;
	std::string message;
};

void CheckErrors(const std::vector<ErrorCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		auto error = ErrorOf([&] { ParseOne(row.sql); });
		EXPECT_EQ(error.second, row.message);
		EXPECT_EQ(Exception::ExceptionTypeToString(error.first), Exception::ExceptionTypeToString(row.type));
	}
}

} // namespace

TEST(ManipulationStatements, Insert) {
	auto plain = Parse<InsertStatement>("INSERT INTO s.t (a, b.c, d[1]) VALUES (1, 2, 3) RETURNING a AS x, *");
	EXPECT_EQ(plain->schema, "s");
	EXPECT_EQ(plain->table, "t");
	EXPECT_EQ(plain->columns, (std::vector<std::string> {"a", "b", "d"}));
	EXPECT_EQ(plain->returning_list.size(), 2u);
	EXPECT_EQ(plain->column_order, InsertColumnOrder::INSERT_BY_POSITION);
	EXPECT_FALSE(plain->on_conflict_info);
	EXPECT_FALSE(plain->table_ref);

	auto defaults = Parse<InsertStatement>("INSERT INTO t AS x DEFAULT VALUES");
	EXPECT_TRUE(defaults->default_values);
	EXPECT_FALSE(defaults->select_statement);
	EXPECT_TRUE(defaults->columns.empty());

	auto ignore = Parse<InsertStatement>("INSERT OR IGNORE INTO t BY NAME SELECT 1 AS a");
	EXPECT_EQ(ignore->column_order, InsertColumnOrder::INSERT_BY_NAME);
	ASSERT_TRUE(ignore->on_conflict_info);
	EXPECT_EQ(ignore->on_conflict_info->action_type, OnConflictAction::NOTHING);
	EXPECT_TRUE(ignore->table_ref);
	auto replace = Parse<InsertStatement>("INSERT OR REPLACE INTO t VALUES (1)");
	EXPECT_EQ(replace->on_conflict_info->action_type, OnConflictAction::REPLACE);
	EXPECT_TRUE(replace->on_conflict_info->indexed_columns.empty());

	auto nothing = Parse<InsertStatement>("INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING");
	EXPECT_EQ(nothing->on_conflict_info->action_type, OnConflictAction::NOTHING);
	EXPECT_FALSE(nothing->on_conflict_info->set_info);

	auto update = Parse<InsertStatement>(
	    "INSERT INTO t VALUES (1, 2) ON CONFLICT (a) WHERE a > 0 DO UPDATE SET b = excluded.b WHERE b < 5");
	auto &conflict = *update->on_conflict_info;
	EXPECT_EQ(conflict.action_type, OnConflictAction::UPDATE);
	EXPECT_EQ(conflict.indexed_columns, std::vector<std::string> {"a"});
	EXPECT_EQ(conflict.condition->ToString(), "(a > 0)");
	EXPECT_EQ(conflict.set_info->columns, std::vector<std::string> {"b"});
	EXPECT_EQ(conflict.set_info->condition->ToString(), "(b < 5)");

	// OVERRIDING ... VALUE is accepted and changes nothing
	auto overriding = Parse<InsertStatement>("INSERT INTO t (a) OVERRIDING SYSTEM VALUE SELECT 1");
	EXPECT_EQ(overriding->columns, std::vector<std::string> {"a"});
}

TEST(ManipulationStatements, UpdateAndDelete) {
	auto update = Parse<UpdateStatement>("UPDATE t AS x SET a = 1, (b, c) = (2, 3), FROM u WHERE x.id = u.id "
	                                     "RETURNING a");
	EXPECT_EQ(update->table->alias, "x");
	EXPECT_EQ(update->set_info->columns, (std::vector<std::string> {"a", "b", "c"}));
	EXPECT_EQ(update->set_info->expressions[1]->ToString(), "2");
	EXPECT_EQ(update->set_info->expressions[2]->ToString(), "3");
	EXPECT_EQ(update->set_info->condition->ToString(), "(x.id = u.id)");
	EXPECT_TRUE(update->from_table);
	EXPECT_EQ(update->returning_list.size(), 1u);
	// a source that is not a row is assigned whole to every column
	auto whole = Parse<UpdateStatement>("UPDATE t SET (a, b) = f()");
	EXPECT_EQ(whole->set_info->expressions[0]->ToString(), "f()");
	EXPECT_EQ(whole->set_info->expressions[1]->ToString(), "f()");

	auto remove = Parse<DeleteStatement>("DELETE FROM t AS x USING u, v WHERE x.id = u.id RETURNING *");
	EXPECT_EQ(remove->table->alias, "x");
	EXPECT_EQ(remove->using_clauses.size(), 2u);
	EXPECT_EQ(remove->condition->ToString(), "(x.id = u.id)");
	EXPECT_EQ(remove->returning_list.size(), 1u);

	for (auto sql : {"TRUNCATE t", "TRUNCATE TABLE t"}) {
		SCOPED_TRACE(sql);
		auto truncate = Parse<DeleteStatement>(sql);
		EXPECT_FALSE(truncate->condition);
		EXPECT_TRUE(truncate->using_clauses.empty());
		EXPECT_EQ(truncate->ToString(), "DELETE FROM t");
	}
}

TEST(ManipulationStatements, MergeInto) {
	auto merge = Parse<MergeIntoStatement>("MERGE INTO t USING s USING (id) "
	                                       "WHEN NOT MATCHED THEN INSERT "
	                                       "WHEN MATCHED THEN DELETE "
	                                       "WHEN MATCHED AND s.x > 0 THEN UPDATE SET a = s.a "
	                                       "WHEN NOT MATCHED BY SOURCE THEN ERROR 'gone' "
	                                       "RETURNING *");
	EXPECT_EQ(merge->using_columns, std::vector<std::string> {"id"});
	EXPECT_FALSE(merge->join_condition);
	auto &matched = merge->actions[MergeActionCondition::WHEN_MATCHED];
	ASSERT_EQ(matched.size(), 2u);
	// the unconditional clause is tried last, wherever it was written
	EXPECT_EQ(matched[0]->action_type, MergeActionType::MERGE_UPDATE);
	EXPECT_EQ(matched[1]->action_type, MergeActionType::MERGE_DELETE);
	EXPECT_EQ(merge->actions[MergeActionCondition::WHEN_NOT_MATCHED_BY_TARGET][0]->action_type,
	          MergeActionType::MERGE_INSERT);
	EXPECT_EQ(merge->actions[MergeActionCondition::WHEN_NOT_MATCHED_BY_SOURCE][0]->expressions.size(), 1u);
	EXPECT_EQ(merge->returning_list.size(), 1u);

	auto joined = Parse<MergeIntoStatement>("MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET *");
	EXPECT_EQ(joined->join_condition->ToString(), "(t.id = s.id)");
	auto &update = *joined->actions[MergeActionCondition::WHEN_MATCHED][0];
	EXPECT_EQ(update.action_type, MergeActionType::MERGE_UPDATE);
	EXPECT_FALSE(update.update_info);
}

TEST(ManipulationStatements, Copy) {
	auto from_file = Parse<CopyStatement>("COPY t (a, b) FROM 'data.csv'");
	auto &info = *from_file->info;
	EXPECT_EQ(info.table, "t");
	EXPECT_EQ(info.schema, "");
	EXPECT_EQ(info.catalog, "");
	EXPECT_TRUE(info.is_from);
	EXPECT_EQ(info.file_path, "data.csv");
	EXPECT_FALSE(info.file_path_expression);
	EXPECT_EQ(info.select_list, (std::vector<std::string> {"a", "b"}));

	EXPECT_EQ(Parse<CopyStatement>("COPY t TO STDOUT")->info->file_path, "/dev/stdout");
	EXPECT_EQ(Parse<CopyStatement>("COPY t FROM STDIN")->info->file_path, "/dev/stdin");
	EXPECT_EQ(Parse<CopyStatement>("COPY t TO myfile.csv")->info->file_path, "myfile.csv");
	auto parameter = Parse<CopyStatement>("COPY t FROM ?");
	EXPECT_TRUE(parameter->info->file_path.empty());
	EXPECT_TRUE(parameter->info->file_path_expression);

	auto query = Parse<CopyStatement>("COPY (SELECT 1) TO 'out.csv' (FORMAT csv, HEADER)");
	auto &query_info = *query->info;
	EXPECT_TRUE(query_info.select_statement);
	EXPECT_EQ(query_info.schema, "main");
	EXPECT_FALSE(query_info.is_from);
	ASSERT_EQ(query_info.parsed_options.size(), 2u);
	// csv is a keyword, so the column reference prints quoted
	EXPECT_EQ(query_info.parsed_options.at("format")->ToString(), "\"csv\"");
	EXPECT_FALSE(query_info.parsed_options.at("header"));

	auto legacy = Parse<CopyStatement>("COPY BINARY t WITH OIDS FROM 'f' DELIMITER ';' HEADER FORCE QUOTE *");
	auto &legacy_options = legacy->info->parsed_options;
	EXPECT_EQ(legacy_options.at("format")->ToString(), "'binary'");
	EXPECT_EQ(legacy_options.at("delimiter")->ToString(), "';'");
	EXPECT_TRUE(legacy_options.count("oids"));
	EXPECT_TRUE(legacy_options.count("header"));
	EXPECT_TRUE(legacy_options.count("force_quote"));
}

TEST(ManipulationStatements, ExportAndCopyDatabase) {
	auto plain = Parse<ExportStatement>("EXPORT DATABASE 'dir'");
	EXPECT_EQ(plain->info->format, "csv");
	EXPECT_EQ(plain->info->file_path, "dir");
	EXPECT_FALSE(plain->info->is_from);
	EXPECT_TRUE(plain->database.empty());
	auto named = Parse<ExportStatement>("EXPORT DATABASE db TO 'dir' (FORMAT parquet)");
	EXPECT_EQ(named->database, "db");
	EXPECT_EQ(named->info->parsed_options.size(), 1u);

	auto schema = Parse<CopyDatabaseStatement>("COPY FROM DATABASE a TO b (SCHEMA)");
	EXPECT_EQ(schema->copy_type, CopyDatabaseType::COPY_SCHEMA);
	EXPECT_EQ(Parse<CopyDatabaseStatement>("COPY FROM DATABASE a TO b (DATA)")->copy_type,
	          CopyDatabaseType::COPY_DATA);
}

TEST(ManipulationStatements, PrintedFormsParseBack) {
	CheckPrinted({
	    {"INSERT INTO t SELECT 1, 'a'", "INSERT INTO t SELECT 1, 'a'"},
	    {"INSERT INTO t (a, b) SELECT 1, 2 RETURNING a", "INSERT INTO t (a, b ) SELECT 1, 2 RETURNING a"},
	    {"UPDATE t SET a = 1, \"select\" = 2", "UPDATE t SET a = 1, \"select\" = 2"},
	    {"UPDATE t SET a = 1 FROM u WHERE t.id = u.id RETURNING a AS b",
	     "UPDATE t SET a = 1 FROM u WHERE (t.id = u.id) RETURNING a AS b"},
	    {"WITH c AS (SELECT 1) DELETE FROM t USING u, v WHERE t.a = u.a",
	     "WITH c AS (SELECT 1)DELETE FROM t USING u, v WHERE (t.a = u.a)"},
	    {"DELETE FROM t", "DELETE FROM t"},
	    {"MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN INSERT VALUES (s.id) "
	     "WHEN MATCHED AND s.x THEN UPDATE SET a = s.a",
	     "MERGE INTO t USING s ON (t.id = s.id) WHEN MATCHED  AND s.x THEN UPDATE SET a = s.a "
	     "WHEN NOT MATCHED THEN INSERT VALUES (s.id)"},
	    {"MERGE INTO t USING s USING (id) WHEN MATCHED THEN DELETE WHEN NOT MATCHED THEN INSERT BY NAME",
	     "MERGE INTO t USING s USING (id) WHEN MATCHED THEN DELETE WHEN NOT MATCHED THEN INSERT BY NAME *"},
	    {"MERGE INTO t USING s USING (id) WHEN NOT MATCHED BY SOURCE THEN ERROR",
	     "MERGE INTO t USING s USING (id) WHEN NOT MATCHED BY SOURCE THEN ERROR"},
	    {"EXPORT DATABASE db TO 'it''s'", "EXPORT DATABASE db TO 'it''s';"},
	    // options print ordered by name, whatever order they were written in
	    {"COPY t (a, \"B\") FROM 'data.csv' (HEADER, DELIMITER '|')",
	     "COPY t (a, B ) FROM 'data.csv' (DELIMITER '|', HEADER );"},
	    {"COPY (SELECT 1) TO 'out.csv'", "COPY (SELECT 1) TO  'out.csv';"},
	    {"COPY s.t TO ?", "COPY s.t TO ($1);"},
	    {"COPY FROM DATABASE a TO \"B\" (SCHEMA)", "COPY FROM DATABASE a TO B (SCHEMA)"},
	});
}

TEST(ManipulationStatements, ConstantExpressionValues) {
	ColumnRefExpression word("my_secret");
	EXPECT_EQ(GetConstantExpressionValue(word), Value("my_secret"));
	ConstantExpression constant(Value::INTEGER(42));
	EXPECT_EQ(GetConstantExpressionValue(constant), Value::INTEGER(42));
	FunctionExpression call("f", vector<unique_ptr<ParsedExpression>>());
	EXPECT_TRUE(GetConstantExpressionValue(call).IsNull());
}

TEST(ManipulationStatements, RejectedStatements) {
	auto parser = ExceptionType::PARSER;
	auto not_implemented = ExceptionType::NOT_IMPLEMENTED;
	CheckErrors({
	    {"INSERT OR REPLACE INTO t VALUES (1) ON CONFLICT DO NOTHING", parser,
	     "You can not provide both OR REPLACE|IGNORE and an ON CONFLICT clause, please remove the first if you "
	     "want to have more granual control"},
	    {"INSERT INTO t VALUES (1) ON CONFLICT ON CONSTRAINT c DO NOTHING", not_implemented,
	     "ON CONSTRAINT conflict target is not supported yet"},
	    {"INSERT INTO t VALUES (1) ON CONFLICT ((a + 1)) DO NOTHING", not_implemented,
	     "Non-column index element not supported yet!"},
	    {"INSERT INTO t VALUES (1) ON CONFLICT (a DESC) DO NOTHING", not_implemented,
	     "Index with ordering not supported yet!"},
	    {"INSERT INTO t VALUES (1) ON CONFLICT (a NULLS FIRST) DO NOTHING", not_implemented,
	     "Index with null_ordering not supported yet!"},
	    {"UPDATE t SET a.b = 1", parser, "Qualified column names in UPDATE .. SET not supported"},
	    {"UPDATE t SET (a, b) = (1, 2, 3)", parser, "Could not perform assignment, expected 2 values, got 3"},
	    {"MERGE INTO t USING s USING (id) WHEN NOT MATCHED THEN INSERT WHEN NOT MATCHED BY TARGET THEN DO NOTHING",
	     parser,
	     "Unconditional WHEN NOT MATCHED clause was already defined - only one unconditional WHEN NOT MATCHED "
	     "clause is supported"},
	    {"COPY t TO 'f' (format csv, FORMAT parquet)", parser, "Unexpected duplicate option \"FORMAT\""},
	    {"COPY BINARY t FROM 'f' (FORMAT csv)", parser, "Unexpected duplicate option \"FORMAT\""},
	    {"COPY t FROM 'f' FORCE NOT NULL a", not_implemented, "Expression type T_List (223)"},
	    {"COPY t FROM 'f' USING DELIMITERS ';'", not_implemented, "Expression type T_String (220)"},
	});
}

} // namespace vellum
