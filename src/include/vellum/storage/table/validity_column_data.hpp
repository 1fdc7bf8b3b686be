#pragma once

#include "vellum/storage/table/column_data.hpp"

namespace vellum {

//! The NULL mask of its parent column, stored as a column of the VALIDITY type. Always a child:
//! it has no statistics of its own.
class ValidityColumnData : public ColumnData {
public:
	ValidityColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t column_index, idx_t start_row,
	                   ColumnData &parent);

public:
	//! A NULL mask never prunes by itself.
	FilterPropagateResult CheckZonemap(ColumnScanState &state, TableFilter &filter) override;
	//! Holds this column's own statistics lock for the append.
	void AppendData(BaseStatistics &stats, ColumnAppendState &state, UnifiedVectorFormat &vdata,
	                idx_t count) override;
};

} // namespace vellum
