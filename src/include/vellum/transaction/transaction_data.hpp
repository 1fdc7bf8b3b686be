#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

class VellTransaction;

//! The view of a transaction that storage operations receive, by value: which row versions
//! it sees follows from its id and its start time.
struct TransactionData {
	//! The id and start time of the transaction.
	TransactionData(VellTransaction &transaction); // NOLINT: a transaction converts implicitly
	//! Plain numbers, without a transaction object.
	TransactionData(transaction_t transaction_id, transaction_t start_time);

	optional_ptr<VellTransaction> transaction;
	transaction_t transaction_id;
	transaction_t start_time;
};

} // namespace vellum
