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
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/drop_statement.hpp"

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

} // namespace vellum
