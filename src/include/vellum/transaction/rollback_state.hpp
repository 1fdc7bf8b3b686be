#pragma once

namespace vellum {

class VellTransaction;
struct UndoRecord;

//! Undoes the changes of a transaction, record by record, newest first.
class RollbackState {
public:
	explicit RollbackState(VellTransaction &transaction);

	void RollbackEntry(UndoRecord &record);

private:
	VellTransaction &transaction;
};

} // namespace vellum
