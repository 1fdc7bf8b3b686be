#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class VellTransaction;
struct UndoRecord;

//! Finishes the changes of a committing transaction, record by record in the
//! order they were made.
class CommitState {
public:
	CommitState(VellTransaction &transaction, transaction_t commit_id);

	//! Checks a catalog change and stamps the version the transaction wrote
	//! with the commit id. Throws when the change may not commit.
	void CommitEntry(UndoRecord &record);

private:
	VellTransaction &transaction;
	transaction_t commit_id;
};

} // namespace vellum
