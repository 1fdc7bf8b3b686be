#include "vellum/transaction/transaction_context.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/transaction/meta_transaction.hpp"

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

} // namespace vellum
