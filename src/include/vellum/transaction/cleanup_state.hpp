#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

struct UndoRecord;

//! Removes the versions a committed transaction superseded once no running transaction can see
//! them, record by record in the order they were made.
class CleanupState {
public:
	//! The lowest start time among the transactions running when the cleanup was decided.
	explicit CleanupState(transaction_t lowest_active_transaction);

	void CleanupEntry(UndoRecord &record);

private:
	transaction_t lowest_active_transaction;
};

} // namespace vellum
