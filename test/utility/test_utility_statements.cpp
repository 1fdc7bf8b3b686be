// The utility statements as the parser builds them: what each prints back, and the checks
// the transformer makes.

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/attach_statement.hpp"
#include "vellum/parser/statement/execute_statement.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/parser/statement/pragma_statement.hpp"
#include "vellum/parser/statement/set_statement.hpp"
#include "vellum/parser/statement/transaction_statement.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

unique_ptr<SQLStatement> ParseOne(const std::string &sql) {
	Parser parser;
	parser.ParseQuery(sql);
	EXPECT_EQ(parser.statements.size(), 1u);
	return std::move(parser.statements[0]);
}

std::string ParseError(const std::string &sql) {
	try {
		Parser parser;
		parser.ParseQuery(sql);
	} catch (std::exception &ex) {
		return ErrorData(ex).RawMessage();
	}
	return "no error";
}

TEST(UtilityStatements, PrintBackAsSql) {
	struct Case {
		const char *sql;
		const char *printed;
	} cases[] = {
	    {"BEGIN", "BEGIN;"},
	    {"START TRANSACTION READ ONLY", "BEGIN READ ONLY;"},
	    {"BEGIN TRANSACTION READ WRITE", "BEGIN READ WRITE;"},
	    {"END", "COMMIT;"},
	    {"ABORT WORK", "ROLLBACK;"},
	    {"SET threads = 4", "SET  threads TO 4;"},
	    {"SET SESSION threads TO 4", "SET SESSION threads TO 4;"},
	    {"SET GLOBAL a.b = x", "SET GLOBAL a.b TO 'x';"},
	    {"SET VARIABLE v = 42", "SET VARIABLE v TO 42;"},
	    {"SET threads = DEFAULT", "RESET  threads;"},
	    {"RESET GLOBAL threads", "RESET GLOBAL threads;"},
	    {"RESET TIME ZONE", "RESET  timezone;"},
	    {"SET SCHEMA 's'", "SET  search_path TO 's';"},
	    {"SET TIME ZONE 'UTC'", "SET  timezone TO 'UTC';"},
	    {"USE db", "SET  schema TO 'db';"},
	    {"USE db.s", "SET  schema TO 'db.s';"},
	    {"USE \"my db\"", "SET  schema TO '\"my db\"';"},
	    {"PRAGMA threads = 4", "SET  threads TO 4;"},
	    {"PRAGMA version", "PRAGMA \"version\";"},
	    {"PRAGMA f(1, 'a')", "PRAGMA f(1, 'a');"},
	    {"PRAGMA table_info = 't'", "PRAGMA table_info('t');"},
	    {"PREPARE q AS SELECT 42", "PREPARE q AS SELECT 42"},
	    {"EXECUTE q", "EXECUTE q;"},
	    {"EXECUTE q(42)", "EXECUTE q(\"1\" := 42);"},
	    {"EXPLAIN SELECT 42", "EXPLAIN SELECT 42"},
	    {"EXPLAIN ANALYZE SELECT 42", "EXPLAIN (ANALYZE) SELECT 42"},
	    {"EXPLAIN (ANALYZE, FORMAT json) SELECT 42", "EXPLAIN (ANALYZE, FORMAT JSON) SELECT 42"},
	    {"EXPLAIN (FORMAT 'Text') SELECT 42", "EXPLAIN (FORMAT TEXT) SELECT 42"},
	    {"LOAD 'x.ext'", "LOAD 'x.ext';"},
	    {"INSTALL x", "INSTALL 'x';"},
	    {"FORCE INSTALL x FROM core VERSION '1.0'", "FORCE INSTALL 'x' FROM core;"},
	    {"INSTALL x FROM 'http://example.com/it''s'", "INSTALL 'x' FROM 'http://example.com/it''s';"},
	    {"ATTACH 'f.db'", "ATTACH DATABASE 'f.db';"},
	    {"ATTACH OR REPLACE DATABASE 'it''s.db' AS x (TYPE sqlite)",
	     "ATTACH OR REPLACE DATABASE 'it''s.db' AS x (type sqlite);"},
	    {"DETACH db1", "DETACH DATABASE db1;"},
	    {"DETACH DATABASE IF EXISTS db1", "DETACH DATABASE IF EXISTS db1;"},
	    {"VACUUM", "VACUUM;"},
	    {"ANALYZE", "VACUUM ANALYZE;"},
	    {"ANALYZE t(a, b)", "VACUUM ANALYZE t(a, b);"},
	    {"VACUUM (ANALYZE) t (a)", "VACUUM ANALYZE t(a);"},
	    {"CHECKPOINT", "CALL \"system\".main.\"checkpoint\"();"},
	    {"FORCE CHECKPOINT db", "CALL \"system\".main.force_checkpoint('db');"},
	    {"CALL f(1)", "CALL f(1);"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		auto statement = ParseOne(entry.sql);
		EXPECT_EQ(statement->ToString(), entry.printed);
		// the copy prints the same, and what is printed parses again into the same text
		EXPECT_EQ(statement->Copy()->ToString(), entry.printed);
		EXPECT_EQ(ParseOne(entry.printed)->ToString(), entry.printed);
	}
}

TEST(UtilityStatements, AttachOptionWithoutValueIsTrue) {
	auto attach = ParseOne("ATTACH IF NOT EXISTS 'f.db' AS f (READ_ONLY, Type sqlite, type vellum)");
	auto &info = *attach->Cast<AttachStatement>().info;
	EXPECT_EQ(info.name, "f");
	EXPECT_EQ(info.on_conflict, OnCreateConflict::IGNORE_ON_CONFLICT);
	ASSERT_EQ(info.parsed_options.size(), 2u);
	EXPECT_EQ(info.parsed_options["read_only"]->ToString(), "true");
	// an option written twice keeps the later value
	EXPECT_EQ(info.parsed_options["type"]->ToString(), "vellum");
	EXPECT_EQ(ParseOne("ATTACH 'f.db'")->Cast<AttachStatement>().info->name, "");
}

TEST(UtilityStatements, FieldsOfTheStatements) {
	auto begin = ParseOne("BEGIN READ ONLY");
	auto &transaction = begin->Cast<TransactionStatement>();
	EXPECT_EQ(transaction.info->type, TransactionType::BEGIN_TRANSACTION);
	EXPECT_EQ(transaction.info->modifier, TransactionModifierType::TRANSACTION_READ_ONLY);

	auto set = ParseOne("SET GLOBAL my_schema.setting = qualified.value");
	auto &set_variable = set->Cast<SetVariableStatement>();
	EXPECT_EQ(set_variable.name, "my_schema.setting");
	EXPECT_EQ(set_variable.scope, SetScope::GLOBAL);
	EXPECT_EQ(set_variable.value->ToString(), "'qualified.\"value\"'");

	// the first value of a name wins; a bare name is a string
	auto pragma = ParseOne("PRAGMA f(a, x = 1, X = 2)");
	auto &info = *pragma->Cast<PragmaStatement>().info;
	ASSERT_EQ(info.parameters.size(), 1u);
	EXPECT_EQ(info.parameters[0]->ToString(), "'a'");
	ASSERT_EQ(info.named_parameters.size(), 1u);
	EXPECT_EQ(info.named_parameters["x"]->ToString(), "1");

	auto execute = ParseOne("EXECUTE s(a := 1, b := 'x')");
	auto &values = execute->Cast<ExecuteStatement>().named_values;
	ASSERT_EQ(values.size(), 2u);
	EXPECT_EQ(values["A"]->ToString(), "1");
	EXPECT_EQ(values["b"]->ToString(), "'x'");

	// the parameters of a prepared statement are its own, not the PREPARE's
	auto prepare = ParseOne("PREPARE s AS SELECT $1, $2");
	EXPECT_TRUE(prepare->named_param_map.empty());

	auto explain = ParseOne("EXPLAIN (FORMAT 'Html') SELECT 1");
	EXPECT_EQ(explain->Cast<ExplainStatement>().explain_format, ExplainFormat::HTML);
}

TEST(UtilityStatements, TransformerChecks) {
	struct Case {
		const char *sql;
		const char *message;
	} cases[] = {
	    {"SET LOCAL threads = 1", "SET LOCAL is not implemented."},
	    {"RESET LOCAL threads", "RESET LOCAL is not implemented."},
	    {"SET threads = 1, 2", "SET needs a single scalar value parameter"},
	    {"SET TIME ZONE LOCAL", "Can only SET or RESET a variable"},
	    {"RESET ALL", "Can only SET or RESET a variable"},
	    {"SET threads FROM CURRENT", "Can only SET or RESET a variable"},
	    {"PRAGMA threads = 1, 2", "PRAGMA statement with assignment should contain exactly one parameter"},
	    {"PRAGMA f((1 + 1) = 2)", "Named parameter requires a column reference on the LHS"},
	    {"EXPLAIN (FORMAT json, FORMAT text) SELECT 1", "FORMAT can not be provided more than once"},
	    {"EXPLAIN (FORMAT xml) SELECT 1",
	     "\"xml\" is not a valid FORMAT argument, valid options are: yaml, graphviz, html, json, text, default"},
	    {"EXPLAIN (FORMAT 1) SELECT 1", "Expected a string as argument to FORMAT"},
	    {"EXPLAIN (COSTS) SELECT 1", "Unimplemented explain type: costs"},
	    {"PREPARE s(INTEGER) AS SELECT $1", "Prepared statement argument types are not supported, use CAST"},
	    {"EXECUTE s(x := 1, 2)", "Mixing named parameters and positional parameters is not supported yet"},
	    {"EXECUTE s(1, x := 2)", "Mixing named parameters and positional parameters is not supported yet"},
	    {"EXECUTE s((SELECT 1))", "Only scalar parameters, named parameters or NULL supported for EXECUTE"},
	    {"DEALLOCATE ALL", "DEALLOCATE requires a name"},
	    {"DEALLOCATE PREPARE ALL", "DEALLOCATE requires a name"},
	    {"USE a.b.c", "Expected \"USE database\" or \"USE database.schema\""},
	    {"VACUUM FULL", "Full vacuum option"},
	    {"VACUUM FREEZE VERBOSE", "Verbose vacuum option"},
	    {"VACUUM (disable_page_skipping)", "Disable Page Skipping vacuum option"},
	    {"VACUUM (foo)", "unrecognized VACUUM option \"foo\""},
	    {"SHOW TABLES FROM a.b.c",
	     "Expected \"SHOW TABLES FROM database\", \"SHOW TABLES FROM schema\", or \"SHOW TABLES FROM "
	     "database.schema\""},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.sql);
		EXPECT_EQ(ParseError(entry.sql), entry.message);
	}
}

TEST(UtilityStatements, GrammarRefusals) {
	for (auto sql : {"DETACH IF EXISTS db", "EXPLAIN ATTACH 'x.db'", "EXPLAIN EXPLAIN SELECT 1", "BEGIN READ",
	                 "ATTACH db", "SET", "PRAGMA"}) {
		SCOPED_TRACE(sql);
		auto message = ParseError(sql);
		EXPECT_NE(message.find("syntax error"), std::string::npos) << message;
	}
}

} // namespace
} // namespace vellum
