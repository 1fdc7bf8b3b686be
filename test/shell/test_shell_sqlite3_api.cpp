#include "sqlite3_records.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/base_result_renderer.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/prepared_statement.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vellum; // NOLINT: the layer lives in the global namespace

namespace {

//! An open in-memory handle, closed at the end of the test.
class LayerTest : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_EQ(vellum_shell_sqlite3_open(":memory:", &db), SQLITE_OK);
		ASSERT_NE(db, nullptr);
	}
	void TearDown() override { EXPECT_EQ(vellum_shell_sqlite3_close(db), SQLITE_OK); }

	//! Prepares the query; null (and the test should skip) while the engine cannot parse, plan
	//! or find what it needs yet.
	sqlite3_stmt *PrepareOrNull(const char *sql, const char **tail = nullptr) {
		sqlite3_stmt *stmt = nullptr;
		if (vellum_shell_sqlite3_prepare_v2(db, sql, -1, &stmt, tail) != SQLITE_OK) {
			auto type = db->last_error.Type();
			EXPECT_TRUE(type == ExceptionType::NOT_IMPLEMENTED || type == ExceptionType::CATALOG ||
			            type == ExceptionType::PARSER)
			    << vellum_shell_sqlite3_errmsg(db);
			return nullptr;
		}
		return stmt;
	}

	sqlite3 *db = nullptr;
};

//! The first step of a prepared statement; skips the test while execution is not built yet.
#define FIRST_STEP_OR_SKIP(rc, stmt)                                                                                   \
	auto rc = vellum_shell_sqlite3_step(stmt);                                                                         \
	if (rc == SQLITE_ERROR && db->last_error.Type() == ExceptionType::NOT_IMPLEMENTED) {                               \
		vellum_shell_sqlite3_finalize(stmt);                                                                           \
		GTEST_SKIP() << "the engine cannot execute this yet: " << vellum_shell_sqlite3_errmsg(db);                     \
	}

#define PREPARE_OR_SKIP(stmt, sql)                                                                                     \
	auto stmt = PrepareOrNull(sql);                                                                                    \
	if (!stmt) {                                                                                                       \
		GTEST_SKIP() << "the engine cannot run \"" << (sql) << "\" yet";                                               \
	}

TEST(ShellLayerHandle, OpensInMemoryAndRefusesAFileSystemName) {
	for (const char *name : {":memory:", static_cast<const char *>(nullptr)}) {
		sqlite3 *db = nullptr;
		EXPECT_EQ(vellum_shell_sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
		          SQLITE_OK);
		ASSERT_NE(db, nullptr);
		EXPECT_EQ(vellum_shell_sqlite3_errcode(db), SQLITE_OK);
		EXPECT_STREQ(vellum_shell_sqlite3_errmsg(db), "");
		EXPECT_EQ(vellum_shell_sqlite3_get_autocommit(db), 1);
		EXPECT_EQ(vellum_shell_sqlite3_changes(db), 0);
		EXPECT_EQ(vellum_shell_sqlite3_total_changes64(db), 0);
		EXPECT_EQ(vellum_shell_sqlite3_last_insert_rowid(db), 1);
		// the shell's configuration reaches the database
		Value api;
		db->connection->context->TryGetCurrentSetting("vellum_api", api);
		EXPECT_NE(api.ToString().find("cli"), std::string::npos) << api.ToString();
		EXPECT_EQ(vellum_shell_sqlite3_close(db), SQLITE_OK);
	}
	sqlite3 *db = reinterpret_cast<sqlite3 *>(0x1);
	EXPECT_EQ(vellum_shell_sqlite3_open_v2(":memory:", &db, 0, "unix"), SQLITE_ERROR);
	EXPECT_EQ(db, nullptr);
}

TEST(ShellLayerHandle, AFailedOpenLeavesAUsableHandleWithTheMessage) {
	sqlite3 *db = nullptr;
	// a directory is no database
	EXPECT_EQ(vellum_shell_sqlite3_open_v2("/", &db, 0, nullptr), SQLITE_ERROR);
	ASSERT_NE(db, nullptr);
	EXPECT_EQ(vellum_shell_sqlite3_errcode(db), SQLITE_ERROR);
	EXPECT_EQ(vellum_shell_sqlite3_extended_errcode(db), SQLITE_ERROR);
	EXPECT_STRNE(vellum_shell_sqlite3_errmsg(db), "");
	EXPECT_EQ(vellum_shell_sqlite3_close(db), SQLITE_OK);
}

TEST(ShellLayerHandle, AnswersWithoutAHandleAndReportsFixedValues) {
	EXPECT_STREQ(vellum_shell_sqlite3_errmsg(nullptr), "");
	EXPECT_EQ(vellum_shell_sqlite3_errcode(nullptr), SQLITE_NOMEM);
	EXPECT_EQ(vellum_shell_sqlite3_close(nullptr), SQLITE_OK);
	vellum_shell_sqlite3_interrupt(nullptr);
	EXPECT_EQ(vellum_shell_sqlite3_libversion_number(), 3033000);
	EXPECT_EQ(vellum_shell_sqlite3_threadsafe(), 0);
	EXPECT_STREQ(vellum_shell_sqlite3_libversion(), Vellum::LibraryVersion());
	EXPECT_STREQ(vellum_shell_sqlite3_sourceid(), Vellum::SourceID());
	EXPECT_EQ(strlen(Vellum::SourceID()), 10u);
	EXPECT_EQ(vellum_shell_sqlite3_initialize(), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_config(SQLITE_CONFIG_URI, 1), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_shutdown(), SQLITE_OK);
	auto memory = static_cast<char *>(vellum_shell_sqlite3_malloc64(16));
	ASSERT_NE(memory, nullptr);
	memory = static_cast<char *>(vellum_shell_sqlite3_realloc(memory, 32));
	ASSERT_NE(memory, nullptr);
	vellum_shell_sqlite3_free(memory);
	auto vfs = vellum_shell_sqlite3_vfs_find("anything");
	EXPECT_EQ(vfs, vellum_shell_sqlite3_vfs_find(nullptr));
	EXPECT_STREQ(vfs->zName, "dummy");
	EXPECT_EQ(vfs->iVersion, 3);
	sqlite3_int64 first = 0;
	EXPECT_EQ(vfs->xCurrentTimeInt64(vfs, &first), 0);
	EXPECT_GT(first, 1600000000000LL) << "milliseconds since the epoch";
}

TEST(ShellLayerComplete, TellsWhetherATextEndsWithACompleteStatement) {
	struct Case {
		const char *text;
		int complete;
	} cases[] = {{"", 0},
	             {"SELECT 1", 0},
	             {"SELECT 1;", 1},
	             {"SELECT 1; -- note", 1},
	             {"SELECT ';'", 0},
	             {"SELECT 1 /* ; */", 0},
	             {"SELECT 1; /* open", 0},
	             {"SELECT $$a;b$$;", 1},
	             {"SELECT $tag$ x; $tag$", 0},
	             {"SELECT $tag$ x; $tag$;", 1},
	             {"SELECT $tag$ x; $TAG$;", 0},
	             {"SELECT $1;", 1},
	             {"SELECT 1; 'x'", 1},
	             {"SELECT 1; x", 0},
	             {" \t\n", 0},
	             {"SELECT 'it''s';", 1},
	             {"SELECT \"a;b\"", 0},
	             {"SELECT 1 - 2;", 1},
	             {"SELECT 4 / 2;", 1},
	             {"SELECT 1;\v", 0},
	             {"SELECT 'open", 0},
	             {"SELECT $a_b$;", 1},
	             {";", 1}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		EXPECT_EQ(vellum_shell_sqlite3_complete(entry.text), entry.complete);
	}
	EXPECT_EQ(vellum_shell_sqlite3_complete(nullptr), 0);
}

TEST_F(LayerTest, PreparingNothingGivesNoStatement) {
	for (const char *text : {"", "   ", "-- comment", "/* block */ "}) {
		SCOPED_TRACE(text);
		sqlite3_stmt *stmt = reinterpret_cast<sqlite3_stmt *>(0x1);
		const char *tail = nullptr;
		EXPECT_EQ(vellum_shell_sqlite3_prepare_v2(db, text, -1, &stmt, &tail), SQLITE_OK);
		EXPECT_EQ(stmt, nullptr);
		EXPECT_EQ(tail, text + strlen(text));
	}
	sqlite3_stmt *stmt = nullptr;
	EXPECT_EQ(vellum_shell_sqlite3_prepare_v2(nullptr, "SELECT 1", -1, &stmt, nullptr), SQLITE_MISUSE);
	EXPECT_EQ(vellum_shell_sqlite3_prepare_v2(db, nullptr, -1, &stmt, nullptr), SQLITE_MISUSE);
	EXPECT_EQ(vellum_shell_sqlite3_prepare_v2(db, "SELECT 1", -1, nullptr, nullptr), SQLITE_MISUSE);
}

TEST_F(LayerTest, ASyntaxErrorIsReportedWithItsPosition) {
	sqlite3_stmt *stmt = nullptr;
	const char *text = "SELECT 1;\nSELEC 2";
	// the error is the one of the first statement that does not parse: the second line here
	EXPECT_EQ(vellum_shell_sqlite3_prepare_v2(db, text + 10, -1, &stmt, nullptr), SQLITE_ERROR);
	EXPECT_EQ(stmt, nullptr);
	std::string message = vellum_shell_sqlite3_errmsg(db);
	EXPECT_NE(message.find("Parser Error: syntax error at or near \"SELEC\""), std::string::npos) << message;
	EXPECT_NE(message.find("LINE 1: SELEC 2"), std::string::npos) << message;
	EXPECT_EQ(vellum_shell_sqlite3_errcode(db), SQLITE_OK) << "prepare leaves the error code alone";
}

TEST_F(LayerTest, AFirstStatementRunsEvenWhenALaterOneDoesNotParse) {
	const char *text = "SELECT 1;SELEC 2;";
	sqlite3_stmt *stmt = nullptr;
	const char *tail = nullptr;
	auto rc = vellum_shell_sqlite3_prepare_v2(db, text, -1, &stmt, &tail);
	if (rc != SQLITE_OK) {
		// planning fails until SELECT binds, but the syntax error of the second statement is not
		// the one reported for the first
		std::string message = vellum_shell_sqlite3_errmsg(db);
		EXPECT_EQ(message.find("SELEC 2"), std::string::npos) << message;
		GTEST_SKIP() << "the engine cannot run SELECT yet";
	}
	EXPECT_STREQ(tail, "SELEC 2;");
	EXPECT_EQ(vellum_shell_sqlite3_finalize(stmt), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_prepare_v2(db, tail, -1, &stmt, nullptr), SQLITE_ERROR);
}

TEST_F(LayerTest, StatementsWithoutAPreparedFormRefuseToStep) {
	auto stmt = new sqlite3_stmt();
	stmt->handle = db;
	EXPECT_EQ(vellum_shell_sqlite3_step(stmt), SQLITE_ERROR);
	EXPECT_EQ(db->last_error.RawMessage(), "Attempting sqlite3_step() on a non-successfully prepared statement");
	EXPECT_EQ(vellum_shell_sqlite3_column_count(stmt), 0);
	EXPECT_EQ(vellum_shell_sqlite3_column_name(stmt, 0), nullptr);
	EXPECT_EQ(vellum_shell_sqlite3_column_decltype(stmt, 0), nullptr);
	EXPECT_EQ(vellum_shell_sqlite3_stmt_isexplain(stmt), 0);
	EXPECT_EQ(vellum_shell_sqlite3_bind_parameter_count(stmt), 0);
	EXPECT_EQ(vellum_shell_sqlite3_finalize(stmt), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_step(nullptr), SQLITE_MISUSE);
	EXPECT_EQ(vellum_shell_sqlite3_reset(nullptr), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_finalize(nullptr), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_sql(nullptr), nullptr);
}

//! A statement positioned on the first row of a result built by hand, one column per value.
class HandBuiltRowTest : public LayerTest {
protected:
	void MakeRow(const std::vector<Value> &values) {
		vellum::vector<LogicalType> types;
		vellum::vector<std::string> names;
		for (auto &value : values) {
			types.push_back(value.type());
			names.push_back("c" + std::to_string(names.size()));
		}
		auto collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), types);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), types);
		for (idx_t i = 0; i < values.size(); i++) {
			chunk.SetValue(i, 0, values[i]);
		}
		chunk.SetRowCount(1);
		collection->Append(chunk);
		stmt = new sqlite3_stmt();
		stmt->handle = db;
		stmt->result = make_uniq<MaterializedQueryResult>(StatementType::SELECT_STATEMENT, StatementProperties(), names,
		                                                  std::move(collection), ClientProperties());
		stmt->current_chunk = stmt->result->Fetch();
		stmt->current_row = 0;
	}
	void TearDown() override {
		vellum_shell_sqlite3_finalize(stmt);
		LayerTest::TearDown();
	}

	sqlite3_stmt *stmt = nullptr;
};

TEST_F(HandBuiltRowTest, ValuesReadAsTypeCodesTextAndNumbers) {
	LogicalType json = LogicalType::JSON();
	MakeRow({Value(LogicalType::INTEGER), Value::INTEGER(42), Value::UTINYINT(42), Value::USMALLINT(42),
	         Value::DECIMAL(int16_t(15), 4, 1), Value("abc"), Value::DATE(Date::FromDate(2024, 2, 29)),
	         Value::INTERVAL(1, 2, 0), Value::BOOLEAN(true), Value("{\"a\":1}").DefaultCastAs(json)});
	struct Case {
		int column;
		int type;
		const char *text;
		int integer;
		double real;
	} cases[] = {{0, SQLITE_NULL, nullptr, 0, 0},      {1, SQLITE_INTEGER, "42", 42, 42},
	             {2, SQLITE_INTEGER, "42", 42, 42},    {3, SQLITE_INTEGER, "42", 42, 42},
	             {4, SQLITE_FLOAT, "1.5", 2, 1.5},     {5, SQLITE_TEXT, "abc", 0, 0},
	             {6, SQLITE_TEXT, "2024-02-29", 0, 0}, {7, SQLITE_TEXT, "1 month 2 days", 0, 0},
	             {8, SQLITE_INTEGER, "true", 1, 1},    {9, 0, "{\"a\":1}", 0, 0}};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.column);
		EXPECT_EQ(vellum_shell_sqlite3_column_type(stmt, entry.column), entry.type);
		auto text = reinterpret_cast<const char *>(vellum_shell_sqlite3_column_text(stmt, entry.column));
		if (entry.text) {
			ASSERT_NE(text, nullptr);
			EXPECT_STREQ(text, entry.text);
			EXPECT_EQ(vellum_shell_sqlite3_column_bytes(stmt, entry.column), static_cast<int>(strlen(entry.text)));
		} else {
			EXPECT_EQ(text, nullptr);
			EXPECT_EQ(vellum_shell_sqlite3_column_bytes(stmt, entry.column), 0);
		}
		EXPECT_EQ(vellum_shell_sqlite3_column_int(stmt, entry.column), entry.integer);
		EXPECT_EQ(vellum_shell_sqlite3_column_int64(stmt, entry.column), entry.integer);
		EXPECT_DOUBLE_EQ(vellum_shell_sqlite3_column_double(stmt, entry.column), entry.real);
	}
	// the text stays the same pointer until the next step
	EXPECT_EQ(vellum_shell_sqlite3_column_text(stmt, 5), vellum_shell_sqlite3_column_text(stmt, 5));
	EXPECT_EQ(vellum_shell_sqlite3_column_bytes(stmt, -1), 0);
	EXPECT_EQ(vellum_shell_sqlite3_column_bytes(stmt, 10), 0);
	EXPECT_EQ(vellum_shell_sqlite3_column_text(stmt, 10), nullptr);
	EXPECT_EQ(vellum_shell_sqlite3_column_int(stmt, -1), 0);
}

TEST_F(HandBuiltRowTest, ABlobReadsAsBytesOrAsEscapedTextWhicheverComesFirst) {
	const uint8_t bytes[] = {0x00, 0x01, 'a', 'b'};
	MakeRow({Value::BLOB(bytes, 4), Value::BLOB(bytes, 4), Value(std::string("a\0b", 3))});
	EXPECT_EQ(vellum_shell_sqlite3_column_type(stmt, 0), SQLITE_BLOB);
	auto blob = static_cast<const uint8_t *>(vellum_shell_sqlite3_column_blob(stmt, 0));
	ASSERT_NE(blob, nullptr);
	EXPECT_EQ(memcmp(blob, bytes, 4), 0);
	EXPECT_EQ(vellum_shell_sqlite3_column_bytes(stmt, 0), 4);
	// the cached bytes answer the text getter too
	EXPECT_EQ(reinterpret_cast<const void *>(vellum_shell_sqlite3_column_text(stmt, 0)), blob);

	auto text = reinterpret_cast<const char *>(vellum_shell_sqlite3_column_text(stmt, 1));
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "\\x00\\x01ab");
	EXPECT_EQ(vellum_shell_sqlite3_column_bytes(stmt, 1), static_cast<int>(strlen(text)));
	EXPECT_EQ(vellum_shell_sqlite3_column_blob(stmt, 1), static_cast<const void *>(text));
	// every byte counts, also a zero byte inside a text
	EXPECT_EQ(vellum_shell_sqlite3_column_bytes(stmt, 2), 3);
}

TEST_F(HandBuiltRowTest, NothingIsReadBeforeTheFirstRow) {
	MakeRow({Value::INTEGER(1)});
	stmt->current_chunk.reset();
	EXPECT_EQ(vellum_shell_sqlite3_column_type(stmt, 0), 0);
	EXPECT_EQ(vellum_shell_sqlite3_column_text(stmt, 0), nullptr);
	EXPECT_EQ(vellum_shell_sqlite3_column_int(stmt, 0), 0);
	EXPECT_EQ(vellum_shell_sqlite3_column_value(stmt, 0), nullptr);
}

//! Collects the pieces the box renderer hands out.
class CollectingRenderer : public BaseResultRenderer {
public:
	void RenderLayout(const std::string &text) override { text_ += text; }
	void RenderColumnName(const std::string &text) override { text_ += text; }
	void RenderType(const std::string &text) override { text_ += text; }
	void RenderValue(const std::string &text, const LogicalType &type) override { text_ += text; }
	void RenderNull(const std::string &text, const LogicalType &type) override { text_ += text; }
	void RenderFooter(const std::string &text) override { text_ += text; }
	std::string text_;
};

TEST_F(HandBuiltRowTest, TheBoxEntryPointRunsAStatementOnce) {
	MakeRow({Value::INTEGER(1)});
	CollectingRenderer renderer;
	vellum_shell_sqlite3_print_vellbox(stmt, 40, 0, nullptr, 0, 0, 0, 0, renderer);
	EXPECT_EQ(renderer.text_, "");
	EXPECT_EQ(db->last_error.RawMessage(), "Statement has already been executed");
	vellum_shell_sqlite3_print_vellbox(nullptr, 40, 0, nullptr, 0, 0, 0, 0, renderer);

	// a statement with neither form reports the internal error in the table's place
	stmt->result.reset();
	vellum_shell_sqlite3_print_vellbox(stmt, 40, 0, nullptr, 0, 0, 0, 0, renderer);
	EXPECT_NE(renderer.text_.find("Neither a prepared statement nor pending query result were found while "
	                              "executing sqlite3_print_vellbox"),
	          std::string::npos)
	    << renderer.text_;
	EXPECT_EQ(renderer.text_.back(), '\n');
}

TEST_F(LayerTest, AnExecutionErrorIsLeftForFinalizeToReport) {
	// a statement whose execution fails: the box entry point prints nothing, and finalize
	// reports the engine's message
	for (bool through_box : {true, false}) {
		SCOPED_TRACE(through_box);
		auto stmt = new sqlite3_stmt();
		stmt->handle = db;
		stmt->prepared = make_uniq<PreparedStatement>(ErrorData(InvalidInputException("the query failed")));
		if (through_box) {
			CollectingRenderer renderer;
			vellum_shell_sqlite3_print_vellbox(stmt, 40, 0, nullptr, 0, 0, 0, 0, renderer);
			EXPECT_EQ(renderer.text_, "");
		} else {
			EXPECT_EQ(vellum_shell_sqlite3_step(stmt), SQLITE_ERROR);
		}
		EXPECT_FALSE(stmt->prepared) << "a failed statement cannot run again";
		EXPECT_EQ(vellum_shell_sqlite3_step(stmt), SQLITE_ERROR);
		EXPECT_EQ(db->last_error.RawMessage(), "Attempting sqlite3_step() on a non-successfully prepared statement");
		EXPECT_EQ(vellum_shell_sqlite3_finalize(stmt), SQLITE_ERROR);
		EXPECT_EQ(std::string(vellum_shell_sqlite3_errmsg(db)),
		          "Invalid Input Error: Attempting to execute an unsuccessfully prepared statement!");
	}
}

// The tests below need the engine to run SQL; they skip while it answers "not implemented".

TEST_F(LayerTest, PrepareHandsBackTheTailAndStepsThroughTheRows) {
	const char *text = "SELECT 42 AS answer, 'x' AS letter; SELECT 2";
	const char *tail = nullptr;
	auto stmt = PrepareOrNull(text, &tail);
	if (!stmt) {
		GTEST_SKIP() << "the engine cannot run SELECT yet";
	}
	EXPECT_STREQ(tail, " SELECT 2");
	EXPECT_STREQ(vellum_shell_sqlite3_sql(stmt), text);
	EXPECT_EQ(vellum_shell_sqlite3_db_handle(stmt), db);
	EXPECT_EQ(vellum_shell_sqlite3_column_count(stmt), 2);
	EXPECT_STREQ(vellum_shell_sqlite3_column_name(stmt, 0), "answer");
	EXPECT_STREQ(vellum_shell_sqlite3_column_table_name(stmt, 1), "letter");
	EXPECT_EQ(vellum_shell_sqlite3_column_table_name(stmt, 2), nullptr);
	EXPECT_EQ(vellum_shell_sqlite3_column_table_name(stmt, -1), nullptr);
	EXPECT_STREQ(vellum_shell_sqlite3_column_decltype(stmt, 0), "INTEGER");
	EXPECT_STREQ(vellum_shell_sqlite3_column_decltype(stmt, 1), "VARCHAR");
	EXPECT_EQ(vellum_shell_sqlite3_stmt_isexplain(stmt), 0);
	EXPECT_EQ(vellum_shell_sqlite3_bind_parameter_count(stmt), 0);
	FIRST_STEP_OR_SKIP(first, stmt);
	ASSERT_EQ(first, SQLITE_ROW);
	EXPECT_EQ(vellum_shell_sqlite3_column_int(stmt, 0), 42);
	EXPECT_STREQ(reinterpret_cast<const char *>(vellum_shell_sqlite3_column_text(stmt, 1)), "x");
	EXPECT_EQ(vellum_shell_sqlite3_step(stmt), SQLITE_DONE);
	EXPECT_EQ(vellum_shell_sqlite3_finalize(stmt), SQLITE_OK);
}

TEST_F(LayerTest, StepCrossesChunkBoundaries) {
	PREPARE_OR_SKIP(stmt, "SELECT * FROM range(5000)");
	int rows = 0;
	FIRST_STEP_OR_SKIP(rc, stmt);
	for (; rc == SQLITE_ROW; rc = vellum_shell_sqlite3_step(stmt)) {
		EXPECT_EQ(vellum_shell_sqlite3_column_int64(stmt, 0), rows);
		rows++;
	}
	EXPECT_EQ(rc, SQLITE_DONE);
	EXPECT_EQ(rows, 5000);
	EXPECT_EQ(vellum_shell_sqlite3_finalize(stmt), SQLITE_OK);
}

TEST_F(LayerTest, StatementsWithParametersArePreparedWithNamedSlots) {
	PREPARE_OR_SKIP(stmt, "SELECT ?::INTEGER, ?::INTEGER");
	EXPECT_EQ(vellum_shell_sqlite3_bind_parameter_count(stmt), 2);
	ASSERT_EQ(stmt->parameter_names.size(), 2u);
	EXPECT_EQ(stmt->parameter_names[0], "$1");
	EXPECT_EQ(stmt->parameter_names[1], "$2");
	EXPECT_TRUE(stmt->prepared);
	EXPECT_FALSE(stmt->pending);
	EXPECT_EQ(vellum_shell_sqlite3_finalize(stmt), SQLITE_OK);
}

TEST_F(LayerTest, ChangedRowsAreCountedAndDDLChangesNothing) {
	PREPARE_OR_SKIP(create, "CREATE TABLE t(i INTEGER)");
	FIRST_STEP_OR_SKIP(created, create);
	EXPECT_EQ(created, SQLITE_DONE);
	EXPECT_EQ(vellum_shell_sqlite3_finalize(create), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_changes(db), 0);
	PREPARE_OR_SKIP(insert, "INSERT INTO t VALUES (1), (2), (3)");
	FIRST_STEP_OR_SKIP(inserted, insert);
	EXPECT_EQ(inserted, SQLITE_DONE);
	EXPECT_EQ(vellum_shell_sqlite3_finalize(insert), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_changes(db), 3);
	EXPECT_EQ(vellum_shell_sqlite3_total_changes(db), 3);
}

TEST_F(LayerTest, AutoCommitFollowsExplicitTransactions) {
	PREPARE_OR_SKIP(begin, "BEGIN");
	FIRST_STEP_OR_SKIP(begun, begin);
	EXPECT_EQ(begun, SQLITE_DONE);
	vellum_shell_sqlite3_finalize(begin);
	EXPECT_EQ(vellum_shell_sqlite3_get_autocommit(db), 0);
	PREPARE_OR_SKIP(commit, "COMMIT");
	FIRST_STEP_OR_SKIP(committed, commit);
	EXPECT_EQ(committed, SQLITE_DONE);
	vellum_shell_sqlite3_finalize(commit);
	EXPECT_EQ(vellum_shell_sqlite3_get_autocommit(db), 1);
}

//! Records every row the exec callback receives.
int RecordRow(void *argument, int count, char **values, char **names) {
	auto &rows = *static_cast<std::vector<std::string> *>(argument);
	std::string row;
	for (int i = 0; i < count; i++) {
		row += std::string(names[i]) + "=" + (values[i] ? values[i] : "NULL") + ";";
	}
	rows.push_back(row);
	return 0;
}

int StopAtOnce(void *, int, char **, char **) {
	return 1;
}

TEST_F(LayerTest, ExecReportsTheFirstFailureWithItsMessage) {
	char *error = nullptr;
	EXPECT_EQ(vellum_shell_sqlite3_exec(db, "SELEC 1", nullptr, nullptr, &error), SQLITE_ERROR);
	ASSERT_NE(error, nullptr);
	EXPECT_NE(std::string(error).find("syntax error"), std::string::npos) << error;
	vellum_shell_sqlite3_free(error);
	EXPECT_EQ(vellum_shell_sqlite3_exec(db, "  -- nothing\n", nullptr, nullptr, nullptr), SQLITE_OK);
	EXPECT_EQ(vellum_shell_sqlite3_exec(db, nullptr, nullptr, nullptr, nullptr), SQLITE_OK);
}

TEST_F(LayerTest, ExecCallsBackForEveryRowOfEveryStatement) {
	PREPARE_OR_SKIP(probe, "SELECT 1");
	FIRST_STEP_OR_SKIP(probed, probe);
	EXPECT_EQ(probed, SQLITE_ROW);
	vellum_shell_sqlite3_finalize(probe);
	std::vector<std::string> rows;
	char *error = nullptr;
	EXPECT_EQ(vellum_shell_sqlite3_exec(db, "SELECT 1 AS a; SELECT NULL AS b;", RecordRow, &rows, &error), SQLITE_OK);
	EXPECT_EQ(error, nullptr);
	EXPECT_EQ(rows, (std::vector<std::string>{"a=1;", "b=NULL;"}));

	testing::internal::CaptureStderr();
	EXPECT_EQ(vellum_shell_sqlite3_exec(db, "SELECT 1; SELECT 2", StopAtOnce, nullptr, &error), SQLITE_ABORT);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "sqlite3_exec: callback returned non-zero. Aborting.\n");
	ASSERT_NE(error, nullptr);
	EXPECT_STREQ(error, "Unknown error in Vellum!");
	vellum_shell_sqlite3_free(error);
}

} // namespace
