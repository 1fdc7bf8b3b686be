#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/transaction/transaction_data.hpp"

namespace vellum {

class BaseStatistics;
class ColumnData;
class Vector;

//! The in-place updates of one column: per vector a chain of versions of the updated rows.
//!
//! Only the reads a column makes when it has updates are declared so far; updates themselves
//! do not exist yet, so no column ever has an update segment and every member raises
//! NotImplementedException. The update segments of the data table complete it.
class UpdateSegment {
public:
	explicit UpdateSegment(ColumnData &column_data);
	~UpdateSegment();

	unique_ptr<BaseStatistics> GetStatistics();
	bool HasUncommittedUpdates(idx_t vector_index);
	//! Overwrites rows of a flat vector with the versions the transaction sees.
	void FetchUpdates(TransactionData transaction, idx_t vector_index, Vector &result);
	//! Overwrites rows of a flat vector with the committed versions.
	void FetchCommitted(idx_t vector_index, Vector &result);
	void FetchCommittedRange(idx_t start_row, idx_t count, Vector &result);
	void FetchRow(TransactionData transaction, idx_t row_id, Vector &result, idx_t result_idx);

private:
	ColumnData &column_data;
};

} // namespace vellum
