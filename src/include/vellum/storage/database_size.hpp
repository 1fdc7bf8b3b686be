#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

//! The size of a database file; all zero for an in-memory database.
struct DatabaseSize {
	idx_t total_blocks = 0;
	idx_t block_size = 0;
	idx_t free_blocks = 0;
	idx_t used_blocks = 0;
	idx_t bytes = 0;
	idx_t wal_size = 0;
};

//! One metadata block of a database file and the sub-blocks still free in it.
struct MetadataBlockInfo {
	int64_t block_id = 0;
	idx_t total_blocks = 0;
	vector<idx_t> free_list;
};

} // namespace vellum
