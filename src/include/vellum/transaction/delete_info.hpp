#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>

namespace vellum {

class DataTable;
class RowVersionManager;

//! The undo record of one delete in one vector of a row group: which rows of the vector the
//! transaction marked. The row version manager restamps them at commit.
//!
//! Only the fields the row versions read exist so far; the undo buffer that holds these
//! records completes it.
struct DeleteInfo {
	DataTable *table = nullptr;
	//! Not owned.
	RowVersionManager *version_info = nullptr;
	idx_t vector_idx = 0;
	idx_t count = 0;
	idx_t base_row = 0;
	//! The rows are exactly 0, 1, ..., count - 1; `rows` is then empty.
	bool is_consecutive = false;
	//! The row offsets within the vector, when they are not consecutive.
	vector<uint16_t> rows;

	uint16_t *GetRows() {
		return rows.data();
	}
	const uint16_t *GetRows() const {
		return rows.data();
	}
};

} // namespace vellum
