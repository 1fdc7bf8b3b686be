#pragma once

#include "vellum/common/column_index.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class ExtraOperatorInfo;
class LogicalGet;

//! What a scan of a file-reading table function offers for pruning its files: its table
//! index (the binding of its column references), its columns, the projected column ids and
//! the plan details that pruning fills. Lives only while one pruning pass runs.
struct MultiFilePushdownInfo {
	explicit MultiFilePushdownInfo(LogicalGet &get);
	MultiFilePushdownInfo(idx_t table_index, const vector<std::string> &column_names,
	                      const vector<column_t> &column_ids, ExtraOperatorInfo &extra_info);

	idx_t table_index;
	//! The scan's column names, by column id.
	const vector<std::string> &column_names;
	//! One column id per projected column: position i is the column index that bound column
	//! references of this scan carry.
	vector<column_t> column_ids;
	//! The projected columns with their nested fields; empty when built from plain ids.
	vector<ColumnIndex> column_indexes;
	ExtraOperatorInfo &extra_info;
};

} // namespace vellum
