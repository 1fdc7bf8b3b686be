#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/random_engine.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/storage_index.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/transaction/transaction_data.hpp"
#include "vellum/execution/adaptive_filter.hpp"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace vellum {

class AdaptiveFilter;
class ClientContext;
class ColumnData;
class ColumnSegment;
class DataChunk;
class RowGroup;
class RowGroupCollection;
class RowGroupSegmentTree;
class SampleOptions;
class StorageLockKey;
class TableFilter;
class TableFilterSet;
class TableScanState;
struct AdaptiveFilterState;
struct SegmentScanState;
class TableFilterState;
template <class T, bool SUPPORTS_LAZY_LOADING>
class SegmentTree;

//! How a segment may deliver a vector: in any form it likes (constant, dictionary, pointing into
//! its block), or flat values written at an offset.
enum class ScanVectorType : uint8_t { SCAN_ENTIRE_VECTOR = 0, SCAN_FLAT_VECTOR = 1 };

//! Which rows a column scan delivers: as the transaction sees them, the committed rows with
//! committed updates, or the committed rows where an outstanding update is an error.
enum class ScanVectorMode : uint8_t { REGULAR_SCAN = 0, SCAN_COMMITTED = 1, SCAN_COMMITTED_NO_UPDATES = 2 };

//! The visibility rule of a row group scan.
enum class TableScanType : uint8_t {
	//! Rows visible to the scanning transaction, with its updates.
	TABLE_SCAN_REGULAR = 0,
	//! Every row, committed updates merged in.
	TABLE_SCAN_COMMITTED_ROWS = 1,
	//! Every row; an outstanding update is an error.
	TABLE_SCAN_COMMITTED_ROWS_DISALLOW_UPDATES = 2,
	//! The rows a checkpoint keeps.
	TABLE_SCAN_COMMITTED_ROWS_OMIT_PERMANENTLY_DELETED = 3,
	//! As above, judged against the latest commit.
	TABLE_SCAN_LATEST_COMMITTED_ROWS = 4
};

//! Flags of a table scan read by the column scans.
struct TableScanOptions {
	//! Read every row through the segments' fetch_row (a verification mode); select and filter
	//! are then not pushed into the segments.
	bool force_fetch_row = false;
};

//! The position of a scan inside one column of a row group, with one child state per child
//! column (the validity child first). Belongs to one scanning thread.
struct ColumnScanState {
	ColumnScanState();
	~ColumnScanState();
	ColumnScanState(ColumnScanState &&other) noexcept;
	ColumnScanState &operator=(ColumnScanState &&other) noexcept;

	//! The segment holding the next row; null for an empty column or the row-id column.
	ColumnSegment *current = nullptr;
	SegmentTree<ColumnSegment, false> *segment_tree = nullptr;
	//! The next row to deliver (absolute).
	idx_t row_index = 0;
	//! The row at which the method's scan state stands; behind row_index after skips.
	idx_t internal_index = 0;
	unique_ptr<SegmentScanState> scan_state;
	vector<ColumnScanState> child_states;
	bool initialized = false;
	bool segment_checked = false;
	//! Scan states of segments left during the current vector: the result may still point into
	//! their buffers until the next vector starts.
	vector<unique_ptr<SegmentScanState>> previous_states;
	//! For list columns: the child offset reached so far.
	idx_t last_offset = 0;
	//! For struct columns: which fields are scanned.
	vector<bool> scan_child_column;
	optional_ptr<TableScanOptions> scan_options;

public:
	//! Builds the child states for the type: a validity child for every type but VALIDITY, the
	//! element child of lists and arrays, one child per field of a struct (only the listed
	//! fields are scanned when child indexes are given).
	void Initialize(const LogicalType &type, const vector<StorageIndex> &children,
	                optional_ptr<TableScanOptions> options);
	void Initialize(const LogicalType &type, optional_ptr<TableScanOptions> options = nullptr);
	//! Advances this state and every child state by count rows without reading anything.
	void Next(idx_t count);
	//! Advances this state alone.
	void NextInternal(idx_t count);
};

//! State of single-row fetches: each block pinned once, whatever the rows fetched from it.
struct ColumnFetchState {
	ColumnFetchState();
	~ColumnFetchState();

	std::unordered_map<block_id_t, BufferHandle> handles;
	vector<unique_ptr<ColumnFetchState>> child_states;

public:
	//! The pinned block of the segment, pinning it on first use.
	BufferHandle &GetOrInsertHandle(ColumnSegment &segment);
};

//! One pushed-down filter of a scan, with its per-scan state and whether statistics proved it
//! always true for the current row group.
class ScanFilter {
public:
	ScanFilter(ClientContext &context, idx_t scan_column, const vector<StorageIndex> &column_ids,
	           TableFilter &filter);
	~ScanFilter();
	ScanFilter(ScanFilter &&other) noexcept;
	ScanFilter &operator=(ScanFilter &&other) noexcept;

	//! Position of the filtered column among the scan's columns.
	idx_t scan_column;
	//! The table column (primary index of that column's StorageIndex).
	idx_t table_column;
	TableFilter *filter;
	bool always_true;
	unique_ptr<TableFilterState> state;
};

//! The filters of one scan, one ScanFilter each in ascending scan column order, with the flags
//! that say per row group which filters are already known to hold and which columns still need
//! filtering. Belongs to one scanning thread.
class ScanFilterInfo {
public:
	ScanFilterInfo();
	~ScanFilterInfo();

	//! Builds one ScanFilter per filter of the set in key order and the per-column flags.
	void Initialize(ClientContext &context, TableFilterSet &filters, const vector<StorageIndex> &column_ids);

	//! False for a column index beyond the scan's columns.
	bool ColumnHasFilters(idx_t column_index);
	//! Some filter still has to be evaluated in the current row group.
	bool HasFilters() const;
	//! Resets the always-true marks at the start of a row group.
	void CheckAllFilters();
	//! Marks a filter always true for the current row group (once). InternalException
	//! "Attempted to access index %ld within vector of size %ld" beyond the filters.
	void SetFilterAlwaysTrue(idx_t filter_index);
	optional_ptr<AdaptiveFilter> GetAdaptiveFilter();
	AdaptiveFilterState BeginFilter() const;
	void EndFilter(AdaptiveFilterState state);
	vector<ScanFilter> &GetFilterList() {
		return scan_filters;
	}

private:
	optional_ptr<TableFilterSet> filter_set;
	unique_ptr<AdaptiveFilter> filter_ordering;
	vector<ScanFilter> scan_filters;
	vector<bool> column_filter_pending;
	vector<bool> column_filter_initial;
	idx_t always_true_count = 0;
};

//! Sampling of a table scan (TABLESAMPLE SYSTEM).
struct ScanSampling {
	bool use_system_sample = false;
	//! The fraction of the rows to keep.
	double sample_fraction = 1.0;
};

//! The position of a scan in one row group collection (the committed rows or the transaction's
//! local rows). `column_states` are made when the scan of the collection starts.
class CollectionScanState {
public:
	explicit CollectionScanState(TableScanState &parent);

	RowGroup *row_group = nullptr;
	idx_t vector_index = 0;
	//! End of the part of the row group this scan covers.
	idx_t row_group_end = 0;
	unsafe_unique_array<ColumnScanState> column_states;
	RowGroupSegmentTree *tree = nullptr;
	idx_t end_row = 0;
	idx_t batch_index = 0;
	//! Scratch selection of the visible rows of a vector.
	SelectionVector visible_rows;
	RandomEngine random;

public:
	//! Makes one column state per scanned column of the given table types.
	void Initialize(const vector<LogicalType> &types);
	//! Fills result with the next non-empty chunk visible to the transaction; false at the end.
	bool Scan(TransactionData transaction, DataChunk &result);
	//! The same for committed data.
	bool ScanCommitted(DataChunk &result, TableScanType type);
	const vector<StorageIndex> &GetColumnIds();
	ScanFilterInfo &GetFilterInfo();
	ScanSampling &GetSamplingInfo();
	TableScanOptions &GetOptions();
	TableScanState &GetParent() {
		return parent;
	}

private:
	TableScanState &parent;
};

//! One scan of one table on one thread: the committed rows, then the transaction's own.
class TableScanState {
public:
	TableScanState();
	~TableScanState();

	CollectionScanState stored_state;
	CollectionScanState local_state;
	TableScanOptions options;
	//! The transaction's shared hold of the table's checkpoint lock for the scan's duration.
	shared_ptr<StorageLockKey> checkpoint_key;

public:
	//! Takes the column ids; a filter set requires a context; sample options set the system
	//! sample and re-seed the stored state's random engine when they carry a seed.
	void Initialize(vector<StorageIndex> column_ids, optional_ptr<ClientContext> context = nullptr,
	                optional_ptr<TableFilterSet> table_filters = nullptr,
	                optional_ptr<SampleOptions> sample_options = nullptr);
	const vector<StorageIndex> &GetColumnIds();
	ScanFilterInfo &GetFilterInfo();
	ScanSampling &GetSamplingInfo();

private:
	vector<StorageIndex> column_ids;
	ScanFilterInfo filters;
	ScanSampling sampling;
};

//! Shared by the threads of a parallel scan of one collection: they take row groups in turn
//! under `lock`.
struct ParallelCollectionScanState {
	ParallelCollectionScanState();

	RowGroupCollection *collection;
	RowGroup *next_row_group;
	idx_t vector_index;
	idx_t end_row;
	idx_t batch_index;
	std::atomic<idx_t> progress_rows;
	std::mutex lock;
};

//! Shared by the threads of a parallel scan of one table: the committed rows first, then the
//! scanning transaction's local rows, with the transaction's shared key on the table's
//! checkpoint lock for the scan's duration.
struct ParallelTableScanState {
	ParallelCollectionScanState scan_state;
	ParallelCollectionScanState local_state;
	shared_ptr<StorageLockKey> checkpoint_lock;
};

} // namespace vellum
