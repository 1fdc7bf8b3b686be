#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! The persisted pointers and statistics of a table read from a database
//! file, handed to its DataTable. Only the row count exists so far; the row
//! group pointers join it with the row-group storage.
class PersistentTableData {
public:
	virtual ~PersistentTableData() = default;

	idx_t total_rows = 0;
};

} // namespace vellum
