// CREATE TABLE, CREATE TABLE AS, CREATE VIEW, SCHEMA, INDEX and TYPE, and
// DROP: from SQL text to statements, their fields, their printed form (which
// must parse back into the same text) and the messages of what they reject.

#include "../helpers/error_capture.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/parser/parsed_data/alter_view_info.hpp"
#include "vellum/parser/parsed_data/comment_on_column_info.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/alter_statement.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/drop_statement.hpp"

#include <gtest/gtest.h>

#include <limits>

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

template <class INFO>
INFO &CreateInfoOf(SQLStatement &statement) {
	return statement.Cast<CreateStatement>().info->Cast<INFO>();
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

TEST(DefinitionStatements, CreateTableColumnsAndConstraints) {
	auto statement = ParseOne("CREATE TABLE s.t (a INTEGER NOT NULL, b INTEGER AS (a + 1), c VARCHAR DEFAULT 'x' "
	                          "UNIQUE, d INTEGER PRIMARY KEY, e INTEGER REFERENCES u (x), CHECK (a > 0), "
	                          "FOREIGN KEY (a) REFERENCES u, UNIQUE (a, c), f INTEGER NOT NULL, )");
	auto &info = CreateInfoOf<CreateTableInfo>(*statement);
	EXPECT_EQ(info.schema, "s");
	EXPECT_EQ(info.table, "t");
	EXPECT_FALSE(info.temporary);
	EXPECT_EQ(info.on_conflict, OnCreateConflict::ERROR_ON_CONFLICT);
	ASSERT_EQ(info.columns.LogicalColumnCount(), 6u);
	EXPECT_EQ(info.columns.PhysicalColumnCount(), 5u);
	auto &generated = info.columns.GetColumn(LogicalIndex(1));
	EXPECT_TRUE(generated.Generated());
	EXPECT_TRUE(info.columns.GetColumn(LogicalIndex(2)).HasDefaultValue());

	std::vector<std::string> constraints;
	for (auto &constraint : info.constraints) {
		constraints.push_back(constraint->ToString());
	}
	std::vector<std::string> expected {"NOT NULL", "UNIQUE(c)", "PRIMARY KEY(d)", "FOREIGN KEY (e) REFERENCES u(x)",
	                                   "CHECK((a > 0))", "FOREIGN KEY (a) REFERENCES u", "UNIQUE(a, c)", "NOT NULL"};
	EXPECT_EQ(constraints, expected);
	// the generated column b counts: f is the sixth column
	EXPECT_EQ(info.constraints.back()->Cast<NotNullConstraint>().index.index, 5u);
	auto &foreign_key = info.constraints[3]->Cast<ForeignKeyConstraint>();
	EXPECT_EQ(foreign_key.fk_columns, std::vector<std::string> {"e"});
	EXPECT_EQ(foreign_key.info.fk_type, ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE);
	EXPECT_TRUE(info.constraints[5]->Cast<ForeignKeyConstraint>().pk_columns.empty());
}

TEST(DefinitionStatements, CreateTableForms) {
	auto temporary = ParseOne("CREATE TEMP TABLE t (a INTEGER) ON COMMIT PRESERVE ROWS");
	EXPECT_TRUE(CreateInfoOf<CreateTableInfo>(*temporary).temporary);
	auto unlogged = ParseOne("CREATE UNLOGGED TABLE t (a INTEGER)");
	EXPECT_FALSE(CreateInfoOf<CreateTableInfo>(*unlogged).temporary);
	auto replace = ParseOne("CREATE OR REPLACE TABLE t (a INTEGER)");
	EXPECT_EQ(CreateInfoOf<CreateTableInfo>(*replace).on_conflict, OnCreateConflict::REPLACE_ON_CONFLICT);
	auto ignore = ParseOne("CREATE TABLE IF NOT EXISTS t (a INTEGER)");
	EXPECT_EQ(CreateInfoOf<CreateTableInfo>(*ignore).on_conflict, OnCreateConflict::IGNORE_ON_CONFLICT);
	// ON COMMIT of a permanent table is accepted and has no effect
	ParseOne("CREATE TABLE t (a INTEGER) ON COMMIT DELETE ROWS");

	auto column_options = ParseOne("CREATE TABLE t (a INTEGER NULL DEFAULT 1 USING COMPRESSION RLE, "
	                               "b VARCHAR COLLATE nocase.noaccent, c AS (1))");
	auto &info = CreateInfoOf<CreateTableInfo>(*column_options);
	EXPECT_TRUE(info.constraints.empty());
	auto &first = info.columns.GetColumn(LogicalIndex(0));
	EXPECT_TRUE(first.HasDefaultValue());
	EXPECT_EQ(first.CompressionType(), CompressionType::COMPRESSION_RLE);
	EXPECT_EQ(StringType::GetCollation(info.columns.GetColumn(LogicalIndex(1)).Type()), "nocase.noaccent");
	// a generated column without a type is of any type until bound
	auto &generated = info.columns.GetColumn(LogicalIndex(2));
	EXPECT_TRUE(generated.Generated());
}

TEST(DefinitionStatements, CreateTableAs) {
	auto statement = ParseOne("CREATE TABLE t (x, y) AS SELECT 1, 2");
	auto &info = CreateInfoOf<CreateTableInfo>(*statement);
	ASSERT_EQ(info.columns.LogicalColumnCount(), 2u);
	EXPECT_EQ(info.columns.GetColumn(LogicalIndex(1)).Name(), "y");
	EXPECT_EQ(info.columns.GetColumn(LogicalIndex(1)).Type(), LogicalType::UNKNOWN);
	ASSERT_TRUE(info.query);

	auto empty = ParseOne("CREATE TEMP TABLE t AS SELECT 42 WITH NO DATA");
	auto &empty_info = CreateInfoOf<CreateTableInfo>(*empty);
	EXPECT_TRUE(empty_info.temporary);
	EXPECT_EQ(empty_info.query->ToString(), "SELECT * FROM (SELECT 42) LIMIT 0");
}

TEST(DefinitionStatements, PrintedFormsParseBack) {
	CheckPrinted({
	    {"CREATE TABLE t (a INTEGER, b VARCHAR)", "CREATE TABLE t(a INTEGER, b VARCHAR);"},
	    {"create table if not exists main.t (a int not null default 3, check (a < 10))",
	     "CREATE TABLE  IF NOT EXISTS t(a INTEGER DEFAULT(3) NOT NULL, CHECK((a < 10)));"},
	    {"CREATE OR REPLACE TEMP TABLE t (a INTEGER PRIMARY KEY, b INTEGER, UNIQUE (b))",
	     "CREATE OR REPLACE TEMP TABLE t(a INTEGER PRIMARY KEY, b INTEGER, UNIQUE(b));"},
	    {"CREATE TABLE t AS SELECT 1 AS a", "CREATE TABLE t AS SELECT 1 AS a"},
	    {"CREATE SCHEMA s", "CREATE SCHEMA s;"},
	    {"CREATE SCHEMA IF NOT EXISTS c.s", "CREATE SCHEMA IF NOT EXISTS c.s;"},
	    {"CREATE VIEW v (x) AS SELECT 1", "CREATE VIEW v (x) AS SELECT 1;"},
	    {"CREATE OR REPLACE VIEW s.v AS SELECT a FROM t", "CREATE OR REPLACE VIEW s.v AS SELECT a FROM t;"},
	    {"CREATE TYPE mood AS ENUM ('sad', 'ok')", "CREATE TYPE mood AS ENUM ( 'sad', 'ok' );"},
	    {"CREATE TYPE i AS INTEGER", "CREATE TYPE i AS INTEGER;"},
	    {"CREATE UNIQUE INDEX i ON s.t (a, (b + 1))", "CREATE UNIQUE INDEX i ON s.t(a, ((b + 1)));"},
	    {"CREATE SEQUENCE s INCREMENT BY 2 START 4", "CREATE SEQUENCE s INCREMENT BY 2 MINVALUE 1 MAXVALUE 9223372036854775807 START 4 NO CYCLE;"},
	    {"ALTER SEQUENCE s OWNED BY x.t", "ALTER SEQUENCE s OWNED BY x.t;"},
	    {"ALTER SEQUENCE IF EXISTS s OWNED BY t", "ALTER SEQUENCE IF EXISTS s OWNED BY t;"},
	    {"DROP TABLE t", "DROP TABLE t;"},
	    {"DROP VIEW IF EXISTS c.s.v CASCADE", "DROP VIEW IF EXISTS c.s.v CASCADE;"},
	    {"DROP MACRO TABLE m", "DROP MACRO TABLE m;"},
	    {"DROP SCHEMA c.s", "DROP SCHEMA c.s;"},
	});
}

TEST(DefinitionStatements, ViewsSchemasTypesAndIndexes) {
	auto view = ParseOne("CREATE TEMP VIEW v (a, b) AS SELECT 1, 2");
	auto &view_info = CreateInfoOf<CreateViewInfo>(*view);
	EXPECT_EQ(view_info.catalog, "temp");
	EXPECT_EQ(view_info.aliases, (std::vector<std::string> {"a", "b"}));
	auto qualified_view = ParseOne("CREATE TEMP VIEW c.s.v AS SELECT 1");
	EXPECT_EQ(CreateInfoOf<CreateViewInfo>(*qualified_view).catalog, "c");
	auto recursive = ParseOne("CREATE RECURSIVE VIEW v (n) AS SELECT 1 UNION ALL SELECT n + 1 FROM v WHERE n < 3");
	EXPECT_EQ(CreateInfoOf<CreateViewInfo>(*recursive).query->ToString(),
	          "WITH RECURSIVE v (n) AS ((SELECT 1) UNION  ALL (SELECT (n + 1) FROM v WHERE (n < 3)))SELECT n FROM v");

	auto schema = ParseOne("CREATE SCHEMA c.s");
	auto &schema_info = CreateInfoOf<CreateSchemaInfo>(*schema);
	EXPECT_EQ(schema_info.catalog, "c");
	EXPECT_EQ(schema_info.schema, "s");

	auto enum_type = ParseOne("CREATE TYPE mood AS ENUM ('sad', 'ok')");
	auto &enum_info = CreateInfoOf<CreateTypeInfo>(*enum_type);
	EXPECT_EQ(enum_info.logical_type.id(), LogicalTypeId::ENUM);
	EXPECT_EQ(EnumType::GetSize(enum_info.logical_type), 2u);
	auto query_type = ParseOne("CREATE TYPE mood AS ENUM (SELECT 'x')");
	auto &query_info = CreateInfoOf<CreateTypeInfo>(*query_type);
	EXPECT_EQ(query_info.logical_type.id(), LogicalTypeId::INVALID);
	EXPECT_TRUE(query_info.query);

	auto index = ParseOne("CREATE INDEX i ON t USING art (a) WITH (Foo = 3, bar)");
	auto &index_info = CreateInfoOf<CreateIndexInfo>(*index);
	EXPECT_EQ(index_info.index_type_name, "ART");
	EXPECT_EQ(index_info.constraint_type, IndexConstraintType::NONE);
	EXPECT_EQ(index_info.options.at("foo"), Value::INTEGER(3));
	EXPECT_EQ(index_info.options.at("bar"), Value::BOOLEAN(true));
	ASSERT_EQ(index_info.parsed_expressions.size(), 1u);
	EXPECT_EQ(index_info.parsed_expressions[0]->ToString(), "t.a");
}

TEST(DefinitionStatements, Drop) {
	auto statement = ParseOne("DROP TABLE IF EXISTS c.s.t CASCADE");
	auto &info = *statement->Cast<DropStatement>().info;
	EXPECT_EQ(info.type, CatalogType::TABLE_ENTRY);
	EXPECT_EQ(info.catalog, "c");
	EXPECT_EQ(info.schema, "s");
	EXPECT_EQ(info.name, "t");
	EXPECT_TRUE(info.cascade);
	EXPECT_EQ(info.if_not_found, OnEntryNotFound::RETURN_NULL);

	auto schema = ParseOne("DROP SCHEMA c.s");
	auto &schema_info = *schema->Cast<DropStatement>().info;
	EXPECT_EQ(schema_info.catalog, "c");
	EXPECT_EQ(schema_info.name, "s");
	EXPECT_EQ(schema_info.schema, "");

	struct KindCase {
		std::string sql;
		CatalogType type;
	};
	for (auto &row : std::vector<KindCase> {{"DROP VIEW v", CatalogType::VIEW_ENTRY},
	                                        {"DROP INDEX i", CatalogType::INDEX_ENTRY},
	                                        {"DROP SEQUENCE q", CatalogType::SEQUENCE_ENTRY},
	                                        {"DROP TYPE x", CatalogType::TYPE_ENTRY},
	                                        {"DROP FUNCTION f", CatalogType::MACRO_ENTRY},
	                                        {"DROP MACRO f", CatalogType::MACRO_ENTRY},
	                                        {"DROP MACRO TABLE f", CatalogType::TABLE_MACRO_ENTRY}}) {
		SCOPED_TRACE(row.sql);
		EXPECT_EQ(ParseOne(row.sql)->Cast<DropStatement>().info->type, row.type);
	}
}

TEST(DefinitionStatements, SequenceDefaultsFollowTheIncrement) {
	constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
	constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
	struct SequenceCase {
		std::string sql;
		int64_t increment;
		int64_t min_value;
		int64_t max_value;
		int64_t start_value;
		bool cycle;
	};
	std::vector<SequenceCase> cases {
	    {"CREATE SEQUENCE s", 1, 1, MAX, 1, false},
	    {"CREATE SEQUENCE s INCREMENT BY -1", -1, MIN, -1, -1, false},
	    {"CREATE SEQUENCE s MINVALUE 10", 1, 10, MAX, 10, false},
	    {"CREATE SEQUENCE s INCREMENT -2 MAXVALUE -10", -2, MIN, -10, -10, false},
	    // INCREMENT resets the bounds written before it, not those written after it
	    {"CREATE SEQUENCE s MINVALUE 5 INCREMENT 2", 2, 1, MAX, 1, false},
	    {"CREATE SEQUENCE s INCREMENT 2 MINVALUE 5", 2, 5, MAX, 5, false},
	    {"CREATE SEQUENCE s START WITH 7 MAXVALUE 100 CYCLE", 1, 1, 100, 7, true},
	    {"CREATE SEQUENCE s NO MINVALUE NO MAXVALUE NO CYCLE", 1, 1, MAX, 1, false},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.sql);
		auto statement = ParseOne(row.sql);
		auto &info = CreateInfoOf<CreateSequenceInfo>(*statement);
		EXPECT_EQ(info.increment, row.increment);
		EXPECT_EQ(info.min_value, row.min_value);
		EXPECT_EQ(info.max_value, row.max_value);
		EXPECT_EQ(info.start_value, row.start_value);
		EXPECT_EQ(info.cycle, row.cycle);
	}
	auto temporary = ParseOne("CREATE TEMP SEQUENCE IF NOT EXISTS s.q");
	auto &temporary_info = CreateInfoOf<CreateSequenceInfo>(*temporary);
	EXPECT_TRUE(temporary_info.temporary);
	EXPECT_EQ(temporary_info.schema, "s");
	EXPECT_EQ(temporary_info.name, "q");
	EXPECT_EQ(temporary_info.on_conflict, OnCreateConflict::IGNORE_ON_CONFLICT);
}

TEST(DefinitionStatements, AlterSequenceOwnedBy) {
	struct OwnerCase {
		std::string sql;
		std::string owner_schema;
		std::string owner_name;
		OnEntryNotFound if_not_found;
	};
	for (auto &row : std::vector<OwnerCase> {
	         {"ALTER SEQUENCE s OWNED BY t", "main", "t", OnEntryNotFound::THROW_EXCEPTION},
	         {"ALTER SEQUENCE s OWNED BY s2.t", "s2", "t", OnEntryNotFound::THROW_EXCEPTION},
	         {"ALTER SEQUENCE IF EXISTS s OWNED BY t", "main", "t", OnEntryNotFound::RETURN_NULL}}) {
		SCOPED_TRACE(row.sql);
		auto statement = ParseOne(row.sql);
		auto &info = statement->Cast<AlterStatement>().info->Cast<ChangeOwnershipInfo>();
		EXPECT_EQ(info.entry_catalog_type, CatalogType::SEQUENCE_ENTRY);
		EXPECT_EQ(info.name, "s");
		EXPECT_EQ(info.owner_schema, row.owner_schema);
		EXPECT_EQ(info.owner_name, row.owner_name);
		EXPECT_EQ(info.if_not_found, row.if_not_found);
	}
}

TEST(DefinitionStatements, RejectedSequences) {
	auto parser = ExceptionType::PARSER;
	auto not_implemented = ExceptionType::NOT_IMPLEMENTED;
	auto internal = ExceptionType::INTERNAL;
	CheckErrors({
	    {"CREATE SEQUENCE s START 0", parser, "START value (0) cannot be less than MINVALUE (1)"},
	    {"CREATE SEQUENCE s START 11 MAXVALUE 10", parser, "START value (11) cannot be greater than MAXVALUE (10)"},
	    {"CREATE SEQUENCE s MINVALUE 5 MAXVALUE 5", parser, "MINVALUE (5) must be less than MAXVALUE (5)"},
	    {"CREATE SEQUENCE s INCREMENT 0", parser, "Increment must not be zero"},
	    {"CREATE SEQUENCE s INCREMENT 1 INCREMENT 2", parser, "Increment value should be passed as most once"},
	    {"CREATE SEQUENCE s NO MINVALUE MINVALUE 3", parser, "Minvalue should be passed as most once"},
	    {"CREATE SEQUENCE s MAXVALUE 3 NO MAXVALUE", parser, "Maxvalue should be passed as most once"},
	    {"CREATE SEQUENCE s START 1 START 2", parser, "Start value should be passed as most once"},
	    {"CREATE SEQUENCE s CYCLE NO CYCLE", parser, "Cycle value should be passed as most once"},
	    {"CREATE SEQUENCE s CACHE 10", parser, "Unrecognized option \"cache\" for CREATE SEQUENCE"},
	    {"CREATE SEQUENCE s OWNED BY t", parser, "Unrecognized option \"owned_by\" for CREATE SEQUENCE"},
	    {"CREATE SEQUENCE s START 99999999999999999999", parser, "Expected an integer argument for option start"},
	    {"CREATE SEQUENCE s START 1.5", parser, "Expected an integer argument for option start"},
	    {"ALTER SEQUENCE s RESTART", not_implemented, "ALTER SEQUENCE option not supported yet!"},
	    {"ALTER SEQUENCE s INCREMENT 2", not_implemented, "ALTER SEQUENCE option not supported yet!"},
	    {"ALTER SEQUENCE s OWNED BY t OWNED BY u", parser, "Owned by value should be passed as most once"},
	    {"ALTER SEQUENCE s OWNED BY a.b.c", internal,
	     "Wrong argument for owned_by. Expected either <schema>.<name> or <name>"},
	});
}

TEST(DefinitionStatements, RejectedDefinitions) {
	auto parser = ExceptionType::PARSER;
	auto not_implemented = ExceptionType::NOT_IMPLEMENTED;
	auto invalid_input = ExceptionType::INVALID_INPUT;
	CheckErrors({
	    // grammar checks; the generation clause comes before any other column constraint
	    {"CREATE TABLE t (a INTEGER DEFAULT 1 GENERATED ALWAYS AS (2))", parser, "syntax error at or near \"GENERATED\""},
	    {"CREATE GLOBAL TEMPORARY TABLE t (a INTEGER)", parser, "GLOBAL is deprecated in temporary table creation"},
	    {"CREATE TABLE t (a VARCHAR COLLATE x COLLATE y)", parser, "multiple COLLATE clauses not allowed"},
	    {"CREATE TABLE t (a INTEGER GENERATED BY DEFAULT AS (1))", parser,
	     "for a generated column, GENERATED ALWAYS must be specified"},
	    {"CREATE TABLE t (a INTEGER, CHECK (a > 0) DEFERRABLE)", parser,
	     "CHECK constraints cannot be marked DEFERRABLE"},
	    {"CREATE TABLE t (a INTEGER, UNIQUE (a) NOT VALID)", parser, "UNIQUE constraints cannot be marked NOT VALID"},
	    {"CREATE TABLE t (a INTEGER, PRIMARY KEY (a) NO INHERIT)", parser,
	     "PRIMARY KEY constraints cannot be marked NO INHERIT"},
	    {"CREATE TABLE t (a INTEGER, UNIQUE (a) NOT DEFERRABLE INITIALLY DEFERRED)", parser,
	     "constraint declared INITIALLY DEFERRED must be DEFERRABLE"},
	    {"CREATE TABLE t (a INTEGER, UNIQUE (a) DEFERRABLE NOT DEFERRABLE)", parser,
	     "conflicting constraint properties"},
	    {"CREATE TABLE t (a INTEGER REFERENCES u MATCH PARTIAL)", parser, "MATCH PARTIAL not yet implemented"},
	    {"CREATE SCHEMA a.b.c", parser, "CREATE SCHEMA too many dots: expected \"catalog.schema\" or \"schema\""},
	    {"CREATE SCHEMA IF NOT EXISTS s CREATE TABLE t (a INTEGER)", parser,
	     "CREATE SCHEMA IF NOT EXISTS cannot include schema elements"},
	    {"CREATE RECURSIVE VIEW v (n) AS SELECT 1 WITH CHECK OPTION", parser,
	     "WITH CHECK OPTION not supported on recursive views"},
	    // transform checks
	    {"CREATE TABLE t ()", parser, "Table must have at least one column!"},
	    {"CREATE TABLE t (PRIMARY KEY (a))", parser, "Table must have at least one column!"},
	    {"CREATE TABLE t (LIKE s)", not_implemented, "ColumnDef type not handled yet"},
	    {"CREATE TEMP TABLE t (a INTEGER) ON COMMIT DELETE ROWS", not_implemented,
	     "Only ON COMMIT PRESERVE ROWS is supported"},
	    {"CREATE TABLE t (a INTEGER COLLATE nocase)", parser, "Only VARCHAR columns can have collations!"},
	    {"CREATE TABLE t (a AS (1) COLLATE nocase)", parser, "Collations are not supported on generated columns"},
	    {"CREATE TABLE t (a INTEGER GENERATED ALWAYS AS (2) DEFAULT 1)", invalid_input,
	     "\"a\" has a DEFAULT value set, it can not become a GENERATED column"},
	    {"CREATE TABLE t (a INTEGER GENERATED ALWAYS AS (2) STORED)", invalid_input,
	     "Can not create a STORED generated column!"},
	    {"CREATE TABLE t (a INTEGER GENERATED ALWAYS AS IDENTITY)", not_implemented, "Constraint not implemented!"},
	    {"CREATE TABLE t (a INTEGER USING COMPRESSION auto)", parser,
	     "Unrecognized option for column compression, expected none, uncompressed, rle, dictionary, pfor, "
	     "bitpacking, fsst, chimp, patas, zstd, alp, alprd or roaring"},
	    {"CREATE TABLE t (a INTEGER, CHECK (a IN (SELECT 1)))", parser, "subqueries prohibited in CHECK constraints"},
	    {"CREATE TABLE t (a INTEGER, UNIQUE USING INDEX i)", parser, "UNIQUE USING INDEX is not supported"},
	    {"CREATE TABLE t (a INTEGER, b INTEGER, FOREIGN KEY (a, b) REFERENCES u (x))", parser,
	     "The number of referencing and referenced columns for foreign keys must be the same"},
	    {"CREATE TABLE t (a INTEGER REFERENCES c.s.u)", parser,
	     "FOREIGN KEY constraints cannot be defined cross-database"},
	    {"CREATE TABLE t (a INTEGER REFERENCES u ON DELETE CASCADE)", parser,
	     "FOREIGN KEY constraints cannot use CASCADE, SET NULL or SET DEFAULT"},
	    {"CREATE TABLE t WITH (x = 1) AS SELECT 1", not_implemented, "Unimplemented features for CREATE TABLE as"},
	    {"CREATE SCHEMA s CREATE TABLE t (a INTEGER)", not_implemented, "Schema element not supported yet!"},
	    {"CREATE VIEW v WITH (x = 1) AS SELECT 1", not_implemented, "VIEW options"},
	    {"CREATE VIEW v AS SELECT 1 WITH CHECK OPTION", not_implemented, "VIEW CHECK options"},
	    {"CREATE INDEX ON t (a)", not_implemented, "Please provide an index name, e.g., CREATE INDEX my_name ..."},
	    {"CREATE INDEX i ON t (a) WHERE a > 0", not_implemented, "Creating partial indexes is not supported currently"},
	    {"CREATE INDEX i ON t (a COLLATE nocase)", not_implemented, "Index with collation not supported yet!"},
	    {"DROP TABLE a, b", not_implemented, "Can only drop one object at a time"},
	    {"DROP SCHEMA a.b.c", parser, "Expected \"catalog.schema\" or \"schema\""},
	    {"DROP TABLE a.b.c.d", parser, "Expected \"catalog.schema.name\", \"schema.name\"or \"name\""},
	    {"DROP COLLATION x", not_implemented, "Cannot drop this type yet"},
	    {"DROP TRIGGER x ON t", not_implemented, "Cannot drop this type yet"},
	});
}

TEST(DefinitionStatements, AlterCommands) {
	auto add = ParseOne("ALTER TABLE IF EXISTS s.t ADD COLUMN IF NOT EXISTS c INTEGER DEFAULT 5");
	auto &add_info = add->Cast<AlterStatement>().info->Cast<AlterTableInfo>();
	ASSERT_EQ(add_info.alter_table_type, AlterTableType::ADD_COLUMN);
	auto &column = static_cast<AddColumnInfo &>(add_info);
	EXPECT_EQ(column.schema, "s");
	EXPECT_EQ(column.if_not_found, OnEntryNotFound::RETURN_NULL);
	EXPECT_TRUE(column.if_column_not_exists);
	EXPECT_EQ(column.new_column.Name(), "c");
	EXPECT_TRUE(column.new_column.HasDefaultValue());
	EXPECT_EQ(column.Copy()->Cast<AlterTableInfo>().alter_table_type, AlterTableType::ADD_COLUMN);

	auto field = ParseOne("ALTER TABLE t ADD COLUMN s.f INTEGER");
	auto &field_info = static_cast<AddFieldInfo &>(*field->Cast<AlterStatement>().info);
	ASSERT_EQ(field_info.alter_table_type, AlterTableType::ADD_FIELD);
	EXPECT_EQ(field_info.column_path, std::vector<std::string> {"s"});
	EXPECT_EQ(field_info.new_field.Name(), "f");
	EXPECT_EQ(field_info.GetColumnName(), "s");

	auto retype = ParseOne("ALTER TABLE t ALTER c TYPE BIGINT");
	auto &retype_info = static_cast<ChangeColumnTypeInfo &>(*retype->Cast<AlterStatement>().info);
	EXPECT_EQ(retype_info.target_type, LogicalType::BIGINT);
	EXPECT_EQ(retype_info.expression->ToString(), "CAST(c AS BIGINT)");
	auto using_only = ParseOne("ALTER TABLE t ALTER c TYPE USING c + 1");
	auto &using_info = static_cast<ChangeColumnTypeInfo &>(*using_only->Cast<AlterStatement>().info);
	EXPECT_EQ(using_info.target_type, LogicalType::UNKNOWN);
	EXPECT_EQ(using_info.ToString(), "ALTER TABLE t ALTER COLUMN c TYPE  USING (c + 1);");

	auto primary_key = ParseOne("ALTER TABLE t ADD PRIMARY KEY (a, b)");
	EXPECT_TRUE(primary_key->Cast<AlterStatement>().info->IsAddPrimaryKey());
	auto view = ParseOne("ALTER VIEW v ALTER c SET NOT NULL");
	EXPECT_EQ(view->Cast<AlterStatement>().info->Cast<AlterTableInfo>().alter_table_type,
	          AlterTableType::SET_NOT_NULL);
	auto rename_field = ParseOne("ALTER TABLE t RENAME COLUMN s.f TO g");
	auto &rename_info = static_cast<RenameFieldInfo &>(*rename_field->Cast<AlterStatement>().info);
	EXPECT_EQ(rename_info.column_path, (std::vector<std::string> {"s", "f"}));
	auto column_comment = ParseOne("COMMENT ON COLUMN s.t.c IS 'x'");
	auto &comment_info = column_comment->Cast<AlterStatement>().info->Cast<SetColumnCommentInfo>();
	EXPECT_EQ(comment_info.schema, "s");
	EXPECT_EQ(comment_info.name, "t");
	EXPECT_EQ(comment_info.column_name, "c");
}

TEST(DefinitionStatements, AlterPrintedFormsParseBack) {
	CheckPrinted({
	    {"ALTER TABLE t RENAME TO u", "ALTER TABLE t RENAME TO u;"},
	    {"ALTER TABLE IF EXISTS s.t RENAME COLUMN a TO \"select\"",
	     "ALTER TABLE IF EXISTS s.t RENAME COLUMN a TO \"select\";"},
	    {"ALTER TABLE t RENAME a.b TO c", "ALTER TABLE t RENAME COLUMN a.b TO c;"},
	    {"ALTER VIEW IF EXISTS v RENAME TO w", "ALTER VIEW IF EXISTS v RENAME TO w;"},
	    {"ALTER TABLE t DROP COLUMN IF EXISTS c CASCADE", "ALTER TABLE t DROP COLUMN IF EXISTS c CASCADE;"},
	    {"ALTER TABLE t DROP a.b CASCADE", "ALTER TABLE t DROP COLUMN a.b CASCADE;"},
	    {"ALTER TABLE t ALTER COLUMN c SET DEFAULT 1", "ALTER TABLE t ALTER COLUMN c SET DEFAULT 1;"},
	    {"ALTER TABLE t ALTER c DROP DEFAULT", "ALTER TABLE t ALTER COLUMN c DROP DEFAULT;"},
	    {"ALTER TABLE t ALTER c SET NOT NULL", "ALTER TABLE t ALTER COLUMN c SET NOT NULL;"},
	    {"ALTER TABLE t ALTER c DROP NOT NULL", "ALTER TABLE t ALTER COLUMN c DROP NOT NULL;"},
	    {"ALTER TABLE t ALTER c SET DATA TYPE VARCHAR USING c", "ALTER TABLE t ALTER COLUMN c TYPE VARCHAR USING c;"},
	    {"ALTER TABLE t ADD PRIMARY KEY (a, b)", "ALTER TABLE t ADD PRIMARY KEY(a, b);"},
	    {"ALTER TABLE t SET PARTITIONED BY (a, b + 1)", "ALTER TABLE t SET PARTITIONED BY (a, (b + 1))"},
	    {"ALTER TABLE t RESET PARTITIONED BY", "ALTER TABLE t RESET PARTITIONED BY"},
	    {"ALTER TABLE t SET SORTED BY (a DESC NULLS LAST)", "ALTER TABLE t SET SORTED BY (a DESC NULLS LAST)"},
	    {"COMMENT ON TABLE t IS NULL", "COMMENT ON TABLE t IS NULL;"},
	    {"COMMENT ON VIEW s.v IS 'it''s'", "COMMENT ON VIEW s.v IS 'it''s';"},
	    {"COMMENT ON COLUMN s.t.c IS 'x'", "COMMENT ON COLUMN s.t.c IS 'x';"},
	});
}

TEST(DefinitionStatements, RejectedAlterations) {
	auto parser = ExceptionType::PARSER;
	auto not_implemented = ExceptionType::NOT_IMPLEMENTED;
	CheckErrors({
	    {"ALTER TABLE t ADD COLUMN c INTEGER, ADD COLUMN d INTEGER", parser,
	     "Only one ALTER command per statement is supported"},
	    {"ALTER TABLE t ADD COLUMN c INTEGER NOT NULL", parser, "Adding columns with constraints not yet supported"},
	    {"ALTER TABLE t ADD COLUMN c INTEGER PRIMARY KEY", parser,
	     "Adding columns with constraints not yet supported"},
	    {"ALTER TABLE t ADD COLUMN c AS (1)", parser,
	     "Adding generated columns after table creation is not supported yet"},
	    {"ALTER VIEW v ADD COLUMN c INTEGER", parser, "Adding columns is only supported for tables"},
	    {"ALTER VIEW v ALTER c SET DEFAULT 1", parser, "Alter column's default is only supported for tables"},
	    {"ALTER VIEW v DROP COLUMN c", parser, "Dropping columns is only supported for tables"},
	    {"ALTER VIEW v ALTER c TYPE INTEGER", parser, "Alter column's type is only supported for tables"},
	    {"ALTER TABLE t ALTER c TYPE", parser, "Omitting the type is only possible in combination with USING"},
	    {"ALTER TABLE t ADD UNIQUE (a)", not_implemented, "No support for that ALTER TABLE option yet!"},
	    {"ALTER TABLE t ADD CHECK (a > 0)", not_implemented, "No support for that ALTER TABLE option yet!"},
	    {"ALTER TABLE t DROP CONSTRAINT c", not_implemented, "No support for that ALTER TABLE option yet!"},
	    {"ALTER TABLE t SET LOGGED", not_implemented, "No support for that ALTER TABLE option yet!"},
	    {"ALTER TABLE t ALTER a SET AS INTEGER", parser, "sequence option \"as\" not supported here"},
	    {"ALTER TABLE t ALTER CONSTRAINT c NOT VALID", parser,
	     "ALTER CONSTRAINT statement constraints cannot be marked NOT VALID"},
	    {"ALTER SCHEMA s RENAME TO s2", not_implemented, "Altering schemas is not yet supported"},
	    {"ALTER SEQUENCE q RENAME TO r", not_implemented, "Schema element not supported yet!"},
	    {"ALTER INDEX i RENAME TO j", not_implemented, "Schema element not supported yet!"},
	    {"ALTER TABLE t SET SCHEMA s", not_implemented, "T_AlterObjectSchemaStmt"},
	    {"COMMENT ON COLUMN c IS 'x'", parser, "Invalid column reference: 'c', please specify a table"},
	    {"COMMENT ON COLUMN a.b.c.d.e IS 'x'", parser, "Invalid column reference: 'a.b.c.d.e', too many dots"},
	    {"COMMENT ON COLUMN f(x) IS 'x'", parser,
	     "Unexpected expression found, expected column reference to comment on (e.g. 'schema.table.column'), "
	     "found 'f(x)'"},
	    {"COMMENT ON SCHEMA s IS 'x'", not_implemented, "Adding comments to schemas is not implemented"},
	    {"COMMENT ON DATABASE d IS 'x'", not_implemented, "Adding comments to databases is not implemented"},
	});
}

} // namespace vellum
