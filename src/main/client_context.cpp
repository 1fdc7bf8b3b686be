#include "vellum/main/client_context.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/active_query_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/planner/pragma_handler.hpp"
#include "vellum/transaction/meta_transaction.hpp"

namespace vellum {

bool IsExplainAnalyze(SQLStatement *statement) {
	if (!statement || statement->type != StatementType::EXPLAIN_STATEMENT) {
		return false;
	}
	return statement->Cast<ExplainStatement>().explain_type == ExplainType::EXPLAIN_ANALYZE;
}

ClientContext::ClientContext(shared_ptr<DatabaseInstance> db_p)
    : db(std::move(db_p)), interrupted(false), registered_state(make_uniq<RegisteredStateManager>()),
      transaction(*this), connection_id(DConstants::INVALID_INDEX) {
	if (db) {
		RefreshLogger(false);
	}
	client_data = make_uniq<ClientData>(*this);
}

ClientContext::ClientContext() : ClientContext(nullptr) {}

ClientContext::~ClientContext() {
	if (Exception::UncaughtException()) {
		return;
	}
	// Destroying the connection ends its query and rolls back its open transaction; the
	// destructor must not fail.
	try {
		Destroy();
	} catch (...) { // NOLINT
	}
}

void ClientContext::Destroy() {
	auto lock = LockContext();
	if (transaction.HasActiveTransaction()) {
		transaction.ResetActiveQuery();
		if (!transaction.IsAutoCommit()) {
			transaction.Rollback(nullptr);
		}
	}
	CleanupInternal(*lock);
}

unique_ptr<ClientContextLock> ClientContext::LockContext() {
	return make_uniq<ClientContextLock>(context_lock);
}

// ---------------------------------------------------------------------------
// Control and inspection
// ---------------------------------------------------------------------------

void ClientContext::Interrupt() {
	interrupted = true;
}

void ClientContext::CancelTransaction() {
	auto lock = LockContext();
	InitialCleanup(*lock);
}

void ClientContext::EnableProfiling() {
	auto lock = LockContext();
	config.enable_profiler = true;
	config.emit_profiler_output = true;
}

void ClientContext::DisableProfiling() {
	auto lock = LockContext();
	config.enable_profiler = false;
}

QueryProgress ClientContext::GetQueryProgress() {
	return query_progress;
}

bool ClientContext::ExecutionIsFinished() {
	if (!active_query || !active_query->executor) {
		return false;
	}
	return active_query->executor->ExecutionIsFinished();
}

Executor &ClientContext::GetExecutor() {
	if (!active_query) {
		throw InternalException("Attempting to get the executor of a connection without an active query");
	}
	if (!active_query->executor) {
		// A query is active from its begin on, but its executor exists only once it is planned.
		throw InternalException("Attempting to get the executor of a query that has not been planned yet");
	}
	return *active_query->executor;
}

const std::string &ClientContext::GetCurrentQuery() {
	if (!active_query) {
		throw InternalException("Attempting to get the query of a connection without an active query");
	}
	return active_query->query;
}

shared_ptr<Logger> ClientContext::GetLogger() const {
	return logger;
}

// ---------------------------------------------------------------------------
// Parsing and errors
// ---------------------------------------------------------------------------

ParserOptions ClientContext::GetParserOptions() const {
	ParserOptions options;
	options.preserve_identifier_case = BooleanValue::Get(
	    DBConfig::GetSettingInternal(*this, "preserve_identifier_case", "true").DefaultCastAs(LogicalType::BOOLEAN));
	options.integer_division = BooleanValue::Get(
	    DBConfig::GetSettingInternal(*this, "integer_division", "false").DefaultCastAs(LogicalType::BOOLEAN));
	options.max_expression_depth = config.max_expression_depth;
	options.extensions = &DBConfig::GetConfig(*this).parser_extensions;
	return options;
}

void ClientContext::ProcessError(ErrorData &error, const std::string &query) const {
	error.FinalizeError();
	if (config.errors_as_json) {
		error.ConvertErrorToJSON();
	} else {
		error.AddErrorLocation(query);
	}
}

vector<unique_ptr<SQLStatement>> ClientContext::ParseStatements(const std::string &query) {
	auto lock = LockContext();
	return ParseStatementsInternal(*lock, query);
}

vector<unique_ptr<SQLStatement>> ClientContext::ParseStatements(ClientContextLock &lock, const std::string &query) {
	InitialCleanup(lock);
	return ParseStatementsInternal(lock, query);
}

vector<unique_ptr<SQLStatement>> ClientContext::ParseStatementsInternal(ClientContextLock &lock,
                                                                        const std::string &query) {
	try {
		Parser parser(GetParserOptions());
		parser.ParseQuery(query);
		PragmaHandler handler(*this);
		handler.HandlePragmaStatements(lock, parser.statements);
		return std::move(parser.statements);
	} catch (std::exception &ex) {
		// The error is thrown again with its location in the text.
		ErrorData error(ex);
		ProcessError(error, query);
		error.Throw();
	}
}

void ClientContext::HandlePragmaStatements(vector<unique_ptr<SQLStatement>> &statements) {
	auto lock = LockContext();
	PragmaHandler handler(*this);
	handler.HandlePragmaStatements(*lock, statements);
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

SettingScope ClientContext::TryGetCurrentSetting(const std::string &key, Value &result) const {
	auto option = DBConfig::GetOptionByName(key);
	if (option && option->get_setting) {
		// Settings with handlers answer from the fields their setters write.
		result = option->get_setting(*this);
		return SettingScope::LOCAL;
	}
	if (option) {
		// An alias finds the values stored under the main name.
		return TryGetCurrentSettingInternal(option->name, result);
	}
	return TryGetCurrentSettingInternal(key, result);
}

SettingScope ClientContext::TryGetCurrentSettingInternal(const std::string &key, Value &result) const {
	auto entry = config.set_variables.find(key);
	if (entry != config.set_variables.end()) {
		result = entry->second;
		return SettingScope::LOCAL;
	}
	if (!db) {
		return SettingScope::INVALID;
	}
	return db->TryGetCurrentSetting(key, result);
}

ClientProperties ClientContext::GetClientProperties() {
	ClientProperties properties;
	Value time_zone;
	if (TryGetCurrentSetting("TimeZone", time_zone) != SettingScope::INVALID) {
		properties.time_zone = time_zone.ToString();
	}
	auto read_flag = [&](const char *setting, const char *default_value) {
		return BooleanValue::Get(
		    DBConfig::GetSettingInternal(*this, setting, default_value).DefaultCastAs(LogicalType::BOOLEAN));
	};
	properties.arrow_offset_size =
	    read_flag("arrow_large_buffer_size", "false") ? ArrowOffsetSize::LARGE : ArrowOffsetSize::REGULAR;
	properties.arrow_use_list_view = read_flag("arrow_output_list_view", "false");
	properties.arrow_lossless_conversion = read_flag("arrow_lossless_conversion", "false");
	properties.produce_arrow_string_view = read_flag("produce_arrow_string_view", "false");
	auto version = DBConfig::GetSettingInternal(*this, "arrow_output_version", "1.0").ToString();
	properties.arrow_output_version = EnumUtil::FromString<ArrowFormatVersion>(version.c_str());
	properties.client_context = this;
	return properties;
}

// ---------------------------------------------------------------------------
// Logging
// ---------------------------------------------------------------------------

void ClientContext::RefreshLogger(bool with_query_ids) {
	LoggingContext logging_context(LogContextScope::CONNECTION);
	if (connection_id != DConstants::INVALID_INDEX) {
		logging_context.connection_id = connection_id;
	}
	if (with_query_ids && transaction.HasActiveTransaction()) {
		auto &meta_transaction = transaction.ActiveTransaction();
		logging_context.transaction_id = meta_transaction.GetGlobalTransactionId();
		logging_context.query_id = meta_transaction.GetActiveQuery();
	}
	if (logger) {
		logger->Flush();
	}
	logger = shared_ptr<Logger>(db->GetLogManager().CreateLogger(logging_context, true, true).release());
}

} // namespace vellum
