#pragma once

namespace vellum {

struct UndoRecord;

//! Removes the versions a committed transaction superseded once no running
//! transaction can see them, record by record in the order they were made.
class CleanupState {
public:
	void CleanupEntry(UndoRecord &record);
};

} // namespace vellum
