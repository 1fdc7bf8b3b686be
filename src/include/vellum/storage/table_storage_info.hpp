#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace vellum {

//! What storage tells about one index of a table.
struct IndexInfo {
	bool is_unique = false;
	bool is_primary = false;
	bool is_foreign = false;
	//! The column ids the index covers.
	std::unordered_set<column_t> column_set;
};

//! What storage tells about a table: its row count and its indexes.
struct TableStorageInfo {
	//! The committed row count, when known.
	optional_idx cardinality;
	vector<IndexInfo> index_info;
};

//! One row of the segment listing of a table's storage.
struct ColumnSegmentInfo {
	idx_t row_group_index = 0;
	idx_t column_id = 0;
	std::string column_path;
	idx_t segment_idx = 0;
	std::string segment_type;
	idx_t segment_start = 0;
	idx_t segment_count = 0;
	std::string compression_type;
	std::string segment_stats;
	bool has_updates = false;
	bool persistent = false;
	int64_t block_id = -1;
	//! Further blocks the segment's method occupies (overflow strings, for example).
	vector<int64_t> additional_blocks;
	idx_t block_offset = 0;
	std::string segment_info;
};

} // namespace vellum
