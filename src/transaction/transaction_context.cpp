#include "vellum/transaction/transaction_context.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/transaction/transaction_constants.hpp"

namespace vellum {

TransactionContext::TransactionContext(ClientContext &context) : context(context) {}

TransactionContext::~TransactionContext() {
	if (current_transaction) {
		try {
			Rollback();
		} catch (...) { // NOLINT: a destructor must not throw
		}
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
	current_transaction = make_uniq<MetaTransaction>(context);
}

void TransactionContext::Commit() {
	if (!current_transaction) {
		throw TransactionException("failed to commit: no transaction active");
	}
	auto transaction = std::move(current_transaction);
	auto error = transaction->Commit();
	if (error.HasError()) {
		throw TransactionException("Failed to commit: %s", error.RawMessage());
	}
}

void TransactionContext::Rollback() {
	if (!current_transaction) {
		throw TransactionException("failed to rollback: no transaction active");
	}
	auto transaction = std::move(current_transaction);
	transaction->Rollback();
}

transaction_t TransactionContext::GetActiveQuery() {
	if (!current_transaction) {
		throw InternalException("GetActiveQuery called without active transaction");
	}
	return current_transaction->GetActiveQuery();
}

void TransactionContext::SetActiveQuery(transaction_t query_id) {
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
