// Beginning, ending and cleaning up the queries of a connection, and running functions inside a
// transaction.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/buffered_file_writer.hpp"
#include "vellum/logging/log_type.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/active_query_context.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/error_manager.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/main/valid_checker.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/transaction/meta_transaction.hpp"

namespace vellum {

void ClientContext::BeginQueryInternal(ClientContextLock &lock, const std::string &query) {
	auto &db_instance = DatabaseInstance::GetDatabase(*this);
	auto &validity = ValidChecker::Get(db_instance);
	if (validity.IsInvalidated()) {
		throw ErrorManager::InvalidatedDatabase(*this, validity.InvalidatedMessage());
	}
	active_query = make_uniq<ActiveQueryContext>();
	if (transaction.IsAutoCommit()) {
		transaction.BeginTransaction();
	}
	transaction.SetActiveQuery(db_instance.GetDatabaseManager().GetNewQueryNumber());
	LogQueryInternal(lock, query);
	active_query->query = query;
	query_progress.Initialize();
	for (auto &state : registered_state->States()) {
		state->QueryBegin(*this);
	}
	RefreshLogger(true);
	auto &query_logger = Logger::Get(*this);
	if (query_logger.ShouldLog(QueryLogType::NAME, QueryLogType::LEVEL)) {
		query_logger.WriteLog(QueryLogType::NAME, QueryLogType::LEVEL, QueryLogType::ConstructLogMessage(query));
	}
}

ErrorData ClientContext::EndQueryInternal(ClientContextLock &lock, bool success, bool invalidate_transaction,
                                          optional_ptr<ErrorData> previous_error) {
	// The executor's tasks stop before the commit, so a commit never waits for them.
	if (active_query) {
		if (active_query->executor) {
			active_query->executor->CancelTasks();
		}
		active_query->progress_bar.reset();
		active_query.reset();
	}
	query_progress.Initialize();

	ErrorData error;
	try {
		if (transaction.HasActiveTransaction()) {
			transaction.ResetActiveQuery();
			if (transaction.IsAutoCommit()) {
				if (success) {
					transaction.Commit();
				} else {
					transaction.Rollback(previous_error);
				}
			} else if (invalidate_transaction) {
				D_ASSERT(!success);
				ValidChecker::Invalidate(transaction.ActiveTransaction(), "Failed to commit");
			}
		}
	} catch (std::exception &ex) {
		error = ErrorData(ex);
		if (Exception::InvalidatesDatabase(error.Type()) || error.Type() == ExceptionType::INTERNAL) {
			ValidChecker::Invalidate(DatabaseInstance::GetDatabase(*this), error.RawMessage());
		}
	} catch (...) { // NOLINT: anything else is reported as an error of the query
		error = ErrorData("Unhandled exception!");
	}

	QueryProfiler::Get(*this).EndQuery();
	RefreshLogger(false);
	auto reported_error = error.HasError() ? optional_ptr<ErrorData>(&error) : previous_error;
	for (auto &state : registered_state->States()) {
		state->QueryEnd(*this, reported_error);
	}
	return error;
}

void ClientContext::CleanupInternal(ClientContextLock &lock, BaseQueryResult *result, bool invalidate_transaction) {
	if (!active_query) {
		return;
	}
	if (active_query->executor) {
		active_query->executor->CancelTasks();
	}
	active_query->progress_bar.reset();
	// A changed thread count takes effect between queries.
	TaskScheduler::GetScheduler(*this).RelaunchThreads();
	bool success = result && !result->HasError();
	optional_ptr<ErrorData> previous_error;
	if (result && result->HasError()) {
		previous_error = &result->GetErrorObject();
	}
	auto error = EndQueryInternal(lock, success, invalidate_transaction, previous_error);
	if (result && !result->HasError()) {
		// A failed commit turns a successful result into a failed one.
		result->SetError(error);
	}
}

void ClientContext::InitialCleanup(ClientContextLock &lock) {
	CleanupInternal(lock);
	interrupted = false;
}

void ClientContext::LogQueryInternal(ClientContextLock &lock, const std::string &query) {
	auto &writer = client_data->log_query_writer;
	if (!writer) {
		return;
	}
	writer->WriteData(const_data_ptr_cast(query.c_str()), query.size());
	writer->WriteData(const_data_ptr_cast("\n"), 1);
	writer->Flush();
	writer->Sync();
}

void ClientContext::RunFunctionInTransaction(const std::function<void(void)> &fun, bool requires_valid_transaction) {
	auto lock = LockContext();
	RunFunctionInTransactionInternal(*lock, fun, requires_valid_transaction);
}

void ClientContext::RunFunctionInTransactionInternal(ClientContextLock &lock, const std::function<void(void)> &fun,
                                                     bool requires_valid_transaction) {
	if (requires_valid_transaction && transaction.HasActiveTransaction() &&
	    ValidChecker::IsInvalidated(transaction.ActiveTransaction())) {
		throw ErrorManager::InvalidatedTransaction(*this);
	}
	bool started_transaction = false;
	if (transaction.IsAutoCommit() && !transaction.HasActiveTransaction()) {
		transaction.BeginTransaction();
		started_transaction = true;
	}
	try {
		fun();
	} catch (std::exception &ex) {
		ErrorData error(ex);
		if (Exception::InvalidatesTransaction(error.Type())) {
			if (Exception::InvalidatesDatabase(error.Type())) {
				ValidChecker::Invalidate(DatabaseInstance::GetDatabase(*this), error.RawMessage());
			}
			if (started_transaction) {
				transaction.Rollback(&error);
			} else {
				ValidChecker::Invalidate(transaction.ActiveTransaction(), error.RawMessage());
			}
		} else if (started_transaction) {
			transaction.Rollback(&error);
		}
		throw;
	}
	if (started_transaction) {
		transaction.Commit();
	}
}

} // namespace vellum
