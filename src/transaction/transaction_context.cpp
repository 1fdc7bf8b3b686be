#include "vellum/transaction/transaction_context.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_context_state.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/transaction/transaction_constants.hpp"

namespace vellum {

TransactionContext::TransactionContext(ClientContext &context) : context(context), auto_commit(true) {}

TransactionContext::~TransactionContext() {
	if (current_transaction) {
		ClearTransaction();
	}
}

MetaTransaction &TransactionContext::ActiveTransaction() {
	if (!current_transaction) {
		throw InternalException("TransactionContext::ActiveTransaction called without active transaction");
	}
	return *current_transaction;
}

void TransactionContext::BeginTransaction() {
	if (current_transaction) {
		throw TransactionException("cannot start a transaction within a transaction");
	}
	auto start_timestamp = Timestamp::GetCurrentTimestamp();
	auto global_transaction_id = DatabaseManager::Get(context).GetNewTransactionNumber();
	current_transaction = make_uniq<MetaTransaction>(context, start_timestamp, global_transaction_id);
	for (auto &state : context.registered_state->States()) {
		state->TransactionBegin(*current_transaction, context);
	}
}

void TransactionContext::Commit() {
	if (!current_transaction) {
		throw TransactionException("failed to commit: no transaction active");
	}
	auto transaction = std::move(current_transaction);
	auto error = transaction->Commit();
	auto states = context.registered_state->States();
	if (error.HasError()) {
		for (auto &state : states) {
			state->TransactionRollback(*transaction, context, &error);
		}
		throw TransactionException("Failed to commit: %s", error.RawMessage());
	}
	for (auto &state : states) {
		state->TransactionCommit(*transaction, context);
	}
}

void TransactionContext::Rollback(optional_ptr<ErrorData> error) {
	if (!current_transaction) {
		throw TransactionException("failed to rollback: no transaction active");
	}
	auto transaction = std::move(current_transaction);
	transaction->Rollback();
	for (auto &state : context.registered_state->States()) {
		state->TransactionRollback(*transaction, context, error);
	}
}

void TransactionContext::ClearTransaction() {
	try {
		Rollback(nullptr);
	} catch (...) { // NOLINT: called from destructors, which must not throw
	}
}

void TransactionContext::SetAutoCommit(bool value) {
	auto_commit = value;
	if (!auto_commit && !current_transaction) {
		BeginTransaction();
	}
}

idx_t TransactionContext::GetActiveQuery() {
	if (!current_transaction) {
		throw InternalException("GetActiveQuery called without active transaction");
	}
	return current_transaction->GetActiveQuery();
}

void TransactionContext::SetActiveQuery(idx_t query_id) {
	if (!current_transaction) {
		throw InternalException("SetActiveQuery called without active transaction");
	}
	current_transaction->SetActiveQuery(query_id);
}

void TransactionContext::ResetActiveQuery() {
	if (current_transaction) {
		current_transaction->SetActiveQuery(MAXIMUM_QUERY_ID);
	}
}

} // namespace vellum
