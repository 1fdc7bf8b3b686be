#pragma once

#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_iterators.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/query_result.hpp"

namespace vellum {

//! A result whose rows are all held in a column data collection. Complete when made; fetches
//! move forward and hand out chunks that own their data.
class MaterializedQueryResult : public QueryResult {
public:
	MaterializedQueryResult(StatementType statement_type, StatementProperties properties, vector<std::string> names,
	                        unique_ptr<ColumnDataCollection> collection, ClientProperties client_properties);
	explicit MaterializedQueryResult(ErrorData error);
	~MaterializedQueryResult() override;

public:
	//! The next chunk, not flattened; null when no rows remain.
	unique_ptr<DataChunk> Fetch() override;
	//! InvalidInputException for a failed result.
	unique_ptr<DataChunk> FetchRaw() override;
	//! The header, the row count and one line per row (values joined by TABs).
	std::string ToString() override;
	std::string ToBox(ClientContext &context, const BoxRendererConfig &config) override;

	//! The value of a cell (column first, then row). InternalException beyond the rows.
	Value GetValue(idx_t column, idx_t index);
	//! 0 without a collection.
	idx_t RowCount() const;
	//! InvalidInputException for a failed result, InternalException without a collection.
	ColumnDataCollection &Collection();
	unique_ptr<ColumnDataCollection> TakeCollection();

private:
	unique_ptr<ColumnDataCollection> collection;
	//! Built by the first GetValue.
	unique_ptr<ColumnDataRowCollection> row_collection;
	ColumnDataScanState scan_state;
	bool scan_initialized;
};

} // namespace vellum
