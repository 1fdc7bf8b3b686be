#pragma once

namespace vellum {

struct UndoRecord;

//! Undoes the changes of a transaction, record by record, newest first.
class RollbackState {
public:
	void RollbackEntry(UndoRecord &record);
};

} // namespace vellum
