#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class VellTransaction;
struct UndoRecord;

//! Finishes the changes of a committing transaction, record by record in the order they were
//! made: every changed version gets the commit id. RevertCommit stamps the transaction id back
//! after a failed commit, so that the rollback that follows finds its own versions.
class CommitState {
public:
	CommitState(VellTransaction &transaction, transaction_t commit_id);

	//! Throws when a catalog change may not commit.
	void CommitEntry(UndoRecord &record);
	void RevertCommit(UndoRecord &record);

private:
	VellTransaction &transaction;
	transaction_t commit_id;
};

} // namespace vellum
