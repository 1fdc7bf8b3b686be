#include "vellum/common/exception.hpp"
#include "vellum/common/file_opener.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/random_engine.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_context_state.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/main/valid_checker.hpp"
#include "vellum/parser/parser_options.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/transaction/meta_transaction.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

//! A parsed statement of a chosen kind; planning it fails until its binding exists.
class TestStatement : public SQLStatement {
public:
	explicit TestStatement(StatementType type = StatementType::UPDATE_EXTENSIONS_STATEMENT) : SQLStatement(type) {
		query_text = "SELECT 42";
	}
	TestStatement(const TestStatement &other) = default;

	std::string ToString() const override { return query_text; }
	unique_ptr<SQLStatement> Copy() const override { return make_uniq<TestStatement>(*this); }
};

//! Records the hook calls of one connection.
class RecordingState : public ClientContextState {
public:
	void QueryBegin(ClientContext &context) override { events.push_back("query begin"); }
	void QueryEnd(ClientContext &context, optional_ptr<ErrorData> error) override {
		events.push_back(error ? "query end: " + error->RawMessage() : "query end");
	}
	void TransactionBegin(MetaTransaction &transaction, ClientContext &context) override {
		events.push_back("transaction begin");
	}
	void TransactionCommit(MetaTransaction &transaction, ClientContext &context) override {
		events.push_back("commit");
	}
	void TransactionRollback(MetaTransaction &transaction, ClientContext &context,
	                         optional_ptr<ErrorData> error) override {
		events.push_back(error ? "rollback: " + error->RawMessage() : "rollback");
	}

	std::vector<std::string> events;
};

// Queries stop where the engine is not built yet: SQL text once its plan is bound, at physical
// planning; the test statement at binding, for its kind.
//! A query that fails while it is planned, leaving a transaction to roll back.
const char *FAILING_QUERY = "SELECT x FROM missing_table";
const char *FAILING_QUERY_ERROR = "Table with name missing_table does not exist!";
const char *STATEMENT_NOT_BUILT = "Binding UPDATE_EXTENSIONS statements is not implemented yet";

class ClientContextTest : public ::testing::Test {
protected:
	ClientContextTest() : db(OpenTestInstance()), connection(*db), context(*connection.context) {
		state = make_shared_ptr<RecordingState>();
		context.registered_state->Insert("recorder", state);
	}

	bool TransactionIsValid() { return !ValidChecker::IsInvalidated(context.transaction.ActiveTransaction()); }

	shared_ptr<DatabaseInstance> db;
	Connection connection;
	ClientContext &context;
	shared_ptr<RecordingState> state;
};

} // namespace

TEST_F(ClientContextTest, FailedQueriesLeaveTheConnectionUsable) {
	for (int attempt = 0; attempt < 2; attempt++) {
		auto result = connection.Query(FAILING_QUERY);
		ASSERT_TRUE(result->HasError());
		EXPECT_EQ(result->GetErrorType(), ExceptionType::CATALOG);
		EXPECT_EQ(result->GetErrorObject().RawMessage().rfind(FAILING_QUERY_ERROR, 0), 0u);
		EXPECT_FALSE(connection.HasActiveTransaction());
	}
	auto result = connection.Query(make_uniq<TestStatement>());
	ASSERT_TRUE(result->HasError());
	EXPECT_EQ(result->GetErrorObject().RawMessage(), STATEMENT_NOT_BUILT);
	EXPECT_FALSE(connection.HasActiveTransaction()) << "the query's transaction was rolled back";
	EXPECT_EQ(connection.GetQueryProgress(), -1);
	EXPECT_EQ(connection.ExtractStatements("SELECT 1; SELECT 2").size(), 2u);
	auto syntax_error = connection.Query("SELEC 1");
	ASSERT_TRUE(syntax_error->HasError());
	EXPECT_EQ(syntax_error->GetErrorType(), ExceptionType::PARSER);
	EXPECT_FALSE(connection.HasActiveTransaction());
	auto after = connection.Query(FAILING_QUERY);
	EXPECT_EQ(after->GetErrorObject().RawMessage().rfind(FAILING_QUERY_ERROR, 0), 0u) << "a syntax error leaves the connection usable";
}

TEST_F(ClientContextTest, EveryQueryRunsInItsOwnTransactionAndTellsTheHooks) {
	auto result = connection.Query(make_uniq<TestStatement>());
	ASSERT_TRUE(result->HasError());
	std::vector<std::string> expected{"transaction begin", "query begin",
	                                  std::string("rollback: ") + STATEMENT_NOT_BUILT,
	                                  std::string("query end: ") + STATEMENT_NOT_BUILT};
	EXPECT_EQ(state->events, expected);
	state->events.clear();
	context.registered_state->Remove("recorder");
	connection.Query(make_uniq<TestStatement>());
	EXPECT_TRUE(state->events.empty()) << "a connection without states calls no hooks";
}

TEST_F(ClientContextTest, PendingResultsThatFailedCannotBeExecuted) {
	auto pending = connection.PendingQuery(FAILING_QUERY);
	ASSERT_TRUE(pending->HasError());
	EXPECT_EQ(pending->type, QueryResultType::PENDING_RESULT);
	auto expected = std::string("Attempting to execute an unsuccessful or closed pending query result\nError: ") +
	                pending->GetError();
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { pending->ExecuteTask(); }), expected);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { pending->Execute(); }), expected);

	auto statement_pending = connection.PendingQuery(make_uniq<TestStatement>());
	ASSERT_TRUE(statement_pending->HasError());
	EXPECT_EQ(statement_pending->GetErrorObject().RawMessage(), STATEMENT_NOT_BUILT);
	EXPECT_EQ(PendingQueryResult::IsResultReady(PendingExecutionResult::RESULT_READY), true);
	EXPECT_EQ(PendingQueryResult::IsResultReady(PendingExecutionResult::BLOCKED), false);
	EXPECT_EQ(PendingQueryResult::IsExecutionFinished(PendingExecutionResult::EXECUTION_ERROR), true);
	EXPECT_EQ(PendingQueryResult::IsExecutionFinished(PendingExecutionResult::RESULT_READY), false);
}

TEST_F(ClientContextTest, SuppliedValuesMustMatchTheNamedParameters) {
	auto statement = make_uniq<TestStatement>();
	statement->named_param_map["a"] = 1;
	statement->named_param_map["b"] = 2;
	case_insensitive_bound_parameter_data_t values;
	values["A"] = BoundParameterData(Value::INTEGER(1));
	auto pending = context.PendingQuery(statement->Copy(), values, false);
	EXPECT_EQ(pending->GetErrorObject().RawMessage(),
	          "Values were not provided for the following prepared statement parameters: b");
	values["b"] = BoundParameterData(Value::INTEGER(2));
	values["c"] = BoundParameterData(Value::INTEGER(3));
	pending = context.PendingQuery(statement->Copy(), values, false);
	EXPECT_EQ(pending->GetErrorObject().RawMessage(),
	          "Parameter argument/count mismatch, identifiers of the excess parameters: c");
	EXPECT_FALSE(connection.HasActiveTransaction());
}

TEST_F(ClientContextTest, QueriesAreLoggedBeforeTheyRun) {
	auto log_path = "client_context_query_log.txt";
	auto &fs = db->config.file_system;
	ClientData::Get(context).log_query_writer = make_uniq<BufferedFileWriter>(*fs, log_path);
	connection.Query(make_uniq<TestStatement>());
	connection.Query("not even parsed");
	connection.Query(make_uniq<TestStatement>());
	ClientData::Get(context).log_query_writer.reset();
	auto handle = fs->OpenFile(log_path, FileFlags::FILE_FLAGS_READ);
	std::string content(static_cast<size_t>(fs->GetFileSize(*handle)), '\0');
	handle->Read(&content[0], content.size(), 0);
	handle.reset();
	fs->RemoveFile(log_path);
	EXPECT_EQ(content, "SELECT 42\nSELECT 42\n") << "logged although they failed; text that does not parse never "
	                                                "begins";
}

TEST_F(ClientContextTest, ErrorsCanBeReportedAsJSON) {
	context.config.errors_as_json = true;
	auto result = connection.Query(FAILING_QUERY);
	ASSERT_TRUE(result->HasError());
	EXPECT_EQ(result->GetError().rfind(std::string("{\"exception_type\":\"Catalog\",\"exception_message\":\"") +
	                                       FAILING_QUERY_ERROR + "\"",
	                                   0),
	          0u)
	    << result->GetError();
}

TEST_F(ClientContextTest, InterruptBetweenQueriesDoesNotReachTheNextOne) {
	connection.Interrupt();
	EXPECT_TRUE(context.interrupted);
	auto result = connection.Query(make_uniq<TestStatement>());
	EXPECT_EQ(result->GetErrorType(), ExceptionType::NOT_IMPLEMENTED);
	EXPECT_FALSE(context.interrupted);
	context.CancelTransaction();
	EXPECT_FALSE(context.ExecutionIsFinished());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { context.GetCurrentQuery(); }),
	          "Attempting to get the query of a connection without an active query");
}

TEST_F(ClientContextTest, FailedStatementInAnExplicitTransactionInvalidatesIt) {
	connection.SetAutoCommit(false);
	EXPECT_TRUE(connection.HasActiveTransaction()) << "turning auto-commit off begins a transaction at once";
	auto result = connection.Query(make_uniq<TestStatement>());
	ASSERT_TRUE(result->HasError());
	ASSERT_TRUE(connection.HasActiveTransaction()) << "the transaction stays open";
	EXPECT_FALSE(TransactionIsValid());
	EXPECT_EQ(ValidChecker::Get(context.transaction.ActiveTransaction()).InvalidatedMessage(), "Failed to commit");
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { context.RunFunctionInTransaction([]() {}); }),
	          "Current transaction is aborted (please ROLLBACK)");
	context.RunFunctionInTransaction([]() {}, false);
	context.transaction.Rollback();
	context.transaction.BeginTransaction();
	EXPECT_TRUE(TransactionIsValid());
}

TEST_F(ClientContextTest, ErrorKindsDecideWhatAFunctionInATransactionLeavesBehind) {
	struct Case {
		const char *name;
		std::function<void()> fail;
		bool transaction_valid;
	};
	Case cases[] = {
	    {"binder", []() { throw BinderException("no such column"); }, true},
	    {"catalog", []() { throw CatalogException("no such table"); }, true},
	    {"parser", []() { throw ParserException("syntax"); }, true},
	    {"conversion", []() { throw ConversionException("bad number"); }, false},
	    {"not implemented", []() { throw NotImplementedException("later"); }, false},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		// Auto-commit: the function's own transaction is rolled back whatever the error.
		state->events.clear();
		EXPECT_THROW(context.RunFunctionInTransaction(test_case.fail), Exception);
		EXPECT_FALSE(context.transaction.HasActiveTransaction());
		ASSERT_EQ(state->events.size(), 2u);
		EXPECT_EQ(state->events[1].substr(0, 9), "rollback:");
		// An explicit transaction stays open, invalidated when the error kind requires it.
		context.transaction.BeginTransaction();
		EXPECT_THROW(context.RunFunctionInTransaction(test_case.fail), Exception);
		ASSERT_TRUE(context.transaction.HasActiveTransaction());
		EXPECT_EQ(TransactionIsValid(), test_case.transaction_valid);
		context.transaction.Rollback();
	}
	state->events.clear();
	context.RunFunctionInTransaction([]() {});
	EXPECT_EQ(state->events, (std::vector<std::string>{"transaction begin", "commit"}));
}

TEST_F(ClientContextTest, FatalErrorInvalidatesTheDatabaseForEveryConnection) {
	EXPECT_THROW(context.RunFunctionInTransaction([]() { throw FatalException("disk gone"); }), FatalException);
	Connection other(*db);
	auto result = other.Query(make_uniq<TestStatement>());
	ASSERT_TRUE(result->HasError());
	EXPECT_EQ(result->GetErrorType(), ExceptionType::FATAL);
	EXPECT_EQ(result->GetErrorObject().RawMessage().rfind(
	              "Failed: database has been invalidated because of a previous fatal error. The database must be "
	              "restarted prior to being used again.\nOriginal error: \"disk gone\"",
	              0),
	          0u)
	    << result->GetErrorObject().RawMessage();
	EXPECT_FALSE(other.HasActiveTransaction()) << "the query never started";

	db->config.options.disable_database_invalidation = true;
	EXPECT_FALSE(ValidChecker::Get(*db).IsInvalidated());
	EXPECT_EQ(other.Query(make_uniq<TestStatement>())->GetErrorType(), ExceptionType::NOT_IMPLEMENTED);
}

TEST_F(ClientContextTest, ClosingAConnectionRollsItsTransactionBack) {
	connection.SetAutoCommit(false);
	state->events.clear();
	{
		Connection moved(std::move(connection));
		EXPECT_FALSE(connection.context) << "a moved-from connection has no context";
	}
	EXPECT_EQ(state->events, (std::vector<std::string>{"rollback"}));
}

TEST_F(ClientContextTest, TransactionContextRules) {
	auto &transaction = context.transaction;
	EXPECT_TRUE(transaction.IsAutoCommit());
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { transaction.Commit(); }),
	          "failed to commit: no transaction active");
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { transaction.Rollback(); }),
	          "failed to rollback: no transaction active");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { transaction.ActiveTransaction(); }),
	          "TransactionContext::ActiveTransaction called without active transaction");
	transaction.ResetActiveQuery();
	transaction.BeginTransaction();
	auto first_id = transaction.ActiveTransaction().GetGlobalTransactionId();
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { transaction.BeginTransaction(); }),
	          "cannot start a transaction within a transaction");
	EXPECT_EQ(transaction.GetActiveQuery(), DConstants::INVALID_INDEX);
	transaction.SetActiveQuery(12);
	EXPECT_EQ(transaction.GetActiveQuery(), 12u);
	transaction.ResetActiveQuery();
	EXPECT_EQ(transaction.GetActiveQuery(), DConstants::INVALID_INDEX);
	transaction.Commit();
	Connection other(*db);
	other.context->transaction.BeginTransaction();
	EXPECT_GT(other.context->transaction.ActiveTransaction().GetGlobalTransactionId(), first_id)
	    << "global ids come from one counter of the database";
}

TEST(ClientContextStatements, ExplainAnalyzeIsRecognised) {
	EXPECT_FALSE(IsExplainAnalyze(nullptr));
	TestStatement select;
	EXPECT_FALSE(IsExplainAnalyze(&select));
	ExplainStatement explain(make_uniq<TestStatement>());
	EXPECT_FALSE(IsExplainAnalyze(&explain));
	ExplainStatement analyze(make_uniq<TestStatement>(), ExplainType::EXPLAIN_ANALYZE);
	EXPECT_TRUE(IsExplainAnalyze(&analyze));
}

TEST(ValidCheckerTest, InvalidationKeepsTheLastMessage) {
	auto db = OpenTestInstance();
	ValidChecker checker(*db);
	EXPECT_FALSE(checker.IsInvalidated());
	checker.Invalidate("first");
	checker.Invalidate("second");
	EXPECT_TRUE(checker.IsInvalidated());
	EXPECT_EQ(checker.InvalidatedMessage(), "second");
	db->config.options.disable_database_invalidation = true;
	EXPECT_FALSE(checker.IsInvalidated());
}

TEST(RegisteredStateManagerTest, HooksRunOnASnapshot) {
	RegisteredStateManager manager;
	EXPECT_TRUE(manager.States().empty());
	auto first = manager.GetOrCreate<RecordingState>("recorder");
	EXPECT_EQ(manager.GetOrCreate<RecordingState>("recorder").get(), first.get());
	auto snapshot = manager.States();
	manager.Remove("recorder");
	EXPECT_EQ(snapshot.size(), 1u) << "the snapshot keeps its states";
	EXPECT_EQ(manager.Get("recorder"), nullptr);
	ClientContextState plain;
	EXPECT_FALSE(plain.CanRequestRebind());
}

TEST(ClientConfigTest, DefaultsAndUserVariables) {
	ClientConfig config;
	EXPECT_EQ(config.streaming_buffer_size, 1000000u);
	EXPECT_EQ(config.max_expression_depth, 1000u);
	EXPECT_EQ(config.progress_bar_wait_time, 2000);
	EXPECT_TRUE(config.enable_optimizer);
	EXPECT_TRUE(config.emit_profiler_output);
	EXPECT_EQ(config.explain_output_type, ExplainOutputType::PHYSICAL_ONLY);
	EXPECT_EQ(config.profiler_metrics.size(), 18u);
	EXPECT_EQ(config.profiler_metrics.count(MetricsType::ALL_OPTIMIZERS), 0u);
	EXPECT_FALSE(config.AnyVerification());
	config.verify_fetch_row = true;
	EXPECT_TRUE(config.AnyVerification());

	config.SetUserVariable("x", Value::INTEGER(1));
	config.SetUserVariable("X", Value::INTEGER(2));
	Value result;
	ASSERT_TRUE(config.GetUserVariable("x", result));
	EXPECT_EQ(result, Value::INTEGER(2)) << "names ignore letter case";
	EXPECT_EQ(config.user_variables.begin()->first, "x") << "the first spelling is kept";
	config.ResetUserVariable("never_set");
	config.ResetUserVariable("X");
	Value untouched("kept");
	EXPECT_FALSE(config.GetUserVariable("x", untouched));
	EXPECT_EQ(untouched, Value("kept"));
	config.SetDefaultStreamingBufferSize();
	EXPECT_LE(config.streaming_buffer_size, 1000000u);
}

TEST(ClientConfigTest, SettingLookupOrder) {
	auto db = OpenTestInstance();
	Connection connection(*db);
	Connection other(*db);
	auto &context = *connection.context;
	Value result;
	EXPECT_EQ(context.TryGetCurrentSetting("vellum_api", result), SettingScope::LOCAL) << "settings with getters";
	EXPECT_EQ(result, Value("cpp"));
	EXPECT_EQ(context.TryGetCurrentSetting("integer_division", result), SettingScope::GLOBAL);
	EXPECT_EQ(result, Value::BOOLEAN(false)) << "the default of a generic option";

	db->config.SetOption("integer_division", Value::BOOLEAN(true));
	EXPECT_EQ(other.context->TryGetCurrentSetting("integer_division", result), SettingScope::GLOBAL);
	EXPECT_EQ(result, Value::BOOLEAN(true));
	context.config.set_variables["integer_division"] = Value::BOOLEAN(false);
	EXPECT_EQ(context.TryGetCurrentSetting("INTEGER_DIVISION", result), SettingScope::LOCAL);
	EXPECT_EQ(result, Value::BOOLEAN(false)) << "the connection's own value first";

	context.config.set_variables["default_null_order"] = Value("nulls_first");
	EXPECT_EQ(context.TryGetCurrentSetting("null_order", result), SettingScope::LOCAL);
	EXPECT_EQ(result, Value("nulls_first")) << "an alias finds the value stored under the main name";

	context.config.set_variables["my_extension_option"] = Value::INTEGER(7);
	EXPECT_EQ(context.TryGetCurrentSetting("my_extension_option", result), SettingScope::LOCAL);
	Value untouched("kept");
	EXPECT_EQ(context.TryGetCurrentSetting("nothing_at_all", untouched), SettingScope::INVALID);
	EXPECT_EQ(untouched, Value("kept"));

	auto home = DBConfig::GetOptionByName("home_directory");
	home->set_local(context, Value("/my/home"));
	EXPECT_EQ(context.TryGetCurrentSetting("home_directory", result), SettingScope::LOCAL);
	EXPECT_EQ(result, Value("/my/home"));
	EXPECT_EQ(FileSystem::GetFileSystem(context).ExpandPath("~/data.csv"), "/my/home/data.csv");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { home->set_local(context, Value("s3://bucket/home")); }),
	          "Cannot set the home directory to a remote path");
	home->set_local(context, Value(LogicalType::VARCHAR));
	EXPECT_EQ(context.config.home_directory, "");

	auto options = context.GetParserOptions();
	EXPECT_TRUE(options.preserve_identifier_case);
	EXPECT_FALSE(options.integer_division);
	EXPECT_EQ(options.max_expression_depth, 1000u);
	EXPECT_EQ(options.extensions, &db->config.parser_extensions);
}

TEST(ClientConfigTest, ClientPropertiesAndClientData) {
	auto db = OpenTestInstance();
	Connection connection(*db);
	Connection other(*db);
	auto &context = *connection.context;
	auto properties = context.GetClientProperties();
	EXPECT_EQ(properties.time_zone, "UTC");
	EXPECT_EQ(properties.arrow_offset_size, ArrowOffsetSize::REGULAR);
	EXPECT_EQ(properties.arrow_output_version, ArrowFormatVersion::V1_0);
	EXPECT_EQ(properties.client_context.get(), &context);
	context.config.set_variables["arrow_large_buffer_size"] = Value::BOOLEAN(true);
	context.config.set_variables["arrow_output_version"] = Value("1.5");
	properties = context.GetClientProperties();
	EXPECT_EQ(properties.arrow_offset_size, ArrowOffsetSize::LARGE);
	EXPECT_EQ(properties.arrow_output_version, ArrowFormatVersion::V1_5);
	context.config.set_variables["arrow_output_version"] = Value("2.0");
	EXPECT_THROW(context.GetClientProperties(), NotImplementedException);

	auto &data = ClientData::Get(context);
	auto &other_data = ClientData::Get(*other.context);
	EXPECT_NE(data.temporary_objects.get(), other_data.temporary_objects.get());
	EXPECT_EQ(data.temporary_objects->name, "temp");
	EXPECT_NE(data.random_engine.get(), other_data.random_engine.get());
	EXPECT_EQ(&RandomEngine::Get(context), data.random_engine.get());
	EXPECT_EQ(data.file_opener->TryGetClientContext().get(), &context);
	EXPECT_EQ(data.file_opener->TryGetDatabase().get(), db.get());
	EXPECT_EQ(FileSystem::GetFileSystem(context).GetName(), "OpenerFileSystem - LocalFileSystem");

	Value untouched("kept");
	EXPECT_EQ(FileOpener::TryGetCurrentSetting(nullptr, "threads", untouched), SettingScope::INVALID);
	EXPECT_EQ(untouched, Value("kept"));
	EXPECT_EQ(FileOpener::TryGetSecretManager(nullptr), nullptr);
	EXPECT_EQ(FileOpener::TryGetSecretManager(data.file_opener.get()).get(), db->config.secret_manager.get());
}

} // namespace vellum
