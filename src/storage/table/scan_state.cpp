#include "vellum/storage/table/scan_state.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/planner/table_filter_set.hpp"
#include "vellum/planner/table_filter_state.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/compression/compression_function.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/row_group_segment_tree.hpp"

namespace vellum {

// ---- ColumnScanState ----

ColumnScanState::ColumnScanState() = default;
ColumnScanState::~ColumnScanState() = default;
ColumnScanState::ColumnScanState(ColumnScanState &&other) noexcept = default;
ColumnScanState &ColumnScanState::operator=(ColumnScanState &&other) noexcept = default;

void ColumnScanState::Initialize(const LogicalType &type, const vector<StorageIndex> &children,
                                 optional_ptr<TableScanOptions> options) {
	scan_options = options;
	if (type.id() == LogicalTypeId::VALIDITY) {
		return;
	}
	switch (type.InternalType()) {
	case PhysicalType::STRUCT: {
		auto &fields = StructType::GetChildTypes(type);
		child_states.resize(fields.size() + 1);
		if (children.empty()) {
			scan_child_column.resize(fields.size(), true);
			for (idx_t i = 0; i < fields.size(); i++) {
				child_states[i + 1].Initialize(fields[i].second, options);
			}
		} else {
			scan_child_column.resize(fields.size(), false);
			for (auto &child : children) {
				auto field = child.GetPrimaryIndex();
				if (field >= fields.size()) {
					throw InternalException("Attempted to access index %ld within vector of size %ld", field,
					                        fields.size());
				}
				scan_child_column[field] = true;
				child_states[field + 1].Initialize(fields[field].second, child.GetChildIndexes(), options);
			}
		}
		child_states[0].scan_options = options;
		break;
	}
	case PhysicalType::LIST:
		child_states.resize(2);
		child_states[1].Initialize(ListType::GetChildType(type), options);
		child_states[0].scan_options = options;
		break;
	case PhysicalType::ARRAY:
		child_states.resize(2);
		child_states[0].scan_options = options;
		child_states[1].Initialize(ArrayType::GetChildType(type), options);
		break;
	default:
		child_states.resize(1);
		child_states[0].scan_options = options;
		break;
	}
}

void ColumnScanState::Initialize(const LogicalType &type, optional_ptr<TableScanOptions> options) {
	vector<StorageIndex> children;
	Initialize(type, children, options);
}

void ColumnScanState::NextInternal(idx_t count) {
	if (!current) {
		return;
	}
	row_index += count;
	while (row_index >= current->start + current->count) {
		// The segment's own skip is deferred to the next read.
		auto next = current->Next();
		if (!next) {
			break;
		}
		current = next;
		initialized = false;
		segment_checked = false;
	}
}

void ColumnScanState::Next(idx_t count) {
	NextInternal(count);
	for (auto &child_state : child_states) {
		child_state.Next(count);
	}
}

// ---- ColumnFetchState ----

ColumnFetchState::ColumnFetchState() = default;
ColumnFetchState::~ColumnFetchState() = default;

BufferHandle &ColumnFetchState::GetOrInsertHandle(ColumnSegment &segment) {
	auto block_id = segment.GetBlock()->BlockId();
	auto entry = handles.find(block_id);
	if (entry != handles.end()) {
		return entry->second;
	}
	auto &buffer_manager = BufferManager::GetBufferManager(segment.GetDatabase());
	auto handle = buffer_manager.Pin(segment.GetBlock());
	return handles.insert(std::make_pair(block_id, std::move(handle))).first->second;
}

// ---- ScanFilter and ScanFilterInfo ----

ScanFilter::ScanFilter(ClientContext &context, idx_t scan_column, const vector<StorageIndex> &column_ids,
                       TableFilter &filter_p)
    : scan_column(scan_column), table_column(column_ids[scan_column].GetPrimaryIndex()), filter(&filter_p),
      always_true(false) {
	state = TableFilterState::Initialize(context, filter_p);
}

ScanFilter::~ScanFilter() = default;
ScanFilter::ScanFilter(ScanFilter &&other) noexcept = default;
ScanFilter &ScanFilter::operator=(ScanFilter &&other) noexcept = default;

ScanFilterInfo::ScanFilterInfo() = default;
ScanFilterInfo::~ScanFilterInfo() = default;

void ScanFilterInfo::Initialize(ClientContext &context, TableFilterSet &filters,
                                const vector<StorageIndex> &column_ids) {
	filter_set = &filters;
	filter_ordering = make_uniq<AdaptiveFilter>(filters);
	column_filter_pending.resize(column_ids.size(), false);
	for (auto &entry : filters.filters) {
		if (entry.first >= column_ids.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", entry.first,
			                        column_ids.size());
		}
		scan_filters.emplace_back(context, entry.first, column_ids, *entry.second);
		column_filter_pending[entry.first] = true;
	}
	column_filter_initial = column_filter_pending;
	always_true_count = 0;
}

bool ScanFilterInfo::ColumnHasFilters(idx_t column_index) {
	if (column_index >= column_filter_pending.size()) {
		return false;
	}
	return column_filter_pending[column_index];
}

bool ScanFilterInfo::HasFilters() const {
	if (!filter_set) {
		return false;
	}
	return always_true_count < scan_filters.size();
}

void ScanFilterInfo::CheckAllFilters() {
	always_true_count = 0;
	for (idx_t i = 0; i < column_filter_pending.size(); i++) {
		column_filter_pending[i] = column_filter_initial[i];
	}
	for (auto &filter : scan_filters) {
		filter.always_true = false;
	}
}

void ScanFilterInfo::SetFilterAlwaysTrue(idx_t filter_index) {
	if (filter_index >= scan_filters.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", filter_index,
		                        scan_filters.size());
	}
	auto &filter = scan_filters[filter_index];
	if (filter.always_true) {
		return;
	}
	filter.always_true = true;
	column_filter_pending[filter.scan_column] = false;
	always_true_count++;
}

optional_ptr<AdaptiveFilter> ScanFilterInfo::GetAdaptiveFilter() {
	return filter_ordering.get();
}

AdaptiveFilterState ScanFilterInfo::BeginFilter() const {
	if (!filter_ordering) {
		return AdaptiveFilterState();
	}
	return filter_ordering->BeginFilter();
}

void ScanFilterInfo::EndFilter(AdaptiveFilterState state) {
	if (!filter_ordering) {
		return;
	}
	filter_ordering->EndFilter(state);
}

// ---- CollectionScanState and TableScanState ----

CollectionScanState::CollectionScanState(TableScanState &parent_p)
    : visible_rows(DEFAULT_VECTOR_CAPACITY), random(-1), parent(parent_p) {
}

void CollectionScanState::Initialize(const vector<LogicalType> &types) {
	auto &column_ids = GetColumnIds();
	column_states = unsafe_unique_array<ColumnScanState>(new ColumnScanState[column_ids.size()]);
	for (idx_t i = 0; i < column_ids.size(); i++) {
		if (column_ids[i].IsRowIdColumn()) {
			continue;
		}
		auto column = column_ids[i].GetPrimaryIndex();
		if (column >= types.size()) {
			throw InternalException("Attempted to access index %ld within vector of size %ld", column, types.size());
		}
		column_states[i].Initialize(types[column], column_ids[i].GetChildIndexes(), &GetOptions());
	}
}

const vector<StorageIndex> &CollectionScanState::GetColumnIds() {
	return parent.GetColumnIds();
}

ScanFilterInfo &CollectionScanState::GetFilterInfo() {
	return parent.GetFilterInfo();
}

ScanSampling &CollectionScanState::GetSamplingInfo() {
	return parent.GetSamplingInfo();
}

TableScanOptions &CollectionScanState::GetOptions() {
	return parent.options;
}

TableScanState::TableScanState() : stored_state(*this), local_state(*this) {
}

TableScanState::~TableScanState() = default;

void TableScanState::Initialize(vector<StorageIndex> column_ids_p, optional_ptr<ClientContext> context,
                                optional_ptr<TableFilterSet> table_filters,
                                optional_ptr<SampleOptions> sample_options) {
	column_ids = std::move(column_ids_p);
	if (table_filters) {
		if (!context) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		filters.Initialize(*context, *table_filters, column_ids);
	}
	if (sample_options) {
		sampling.use_system_sample = sample_options->method == SampleMethod::SYSTEM_SAMPLE;
		sampling.sample_fraction = sample_options->sample_size.GetValue<double>() / 100.0;
		if (sample_options->seed.IsValid()) {
			stored_state.random.SetSeed(sample_options->seed.GetIndex());
		}
	}
}

const vector<StorageIndex> &TableScanState::GetColumnIds() {
	return column_ids;
}

ScanFilterInfo &TableScanState::GetFilterInfo() {
	return filters;
}

ScanSampling &TableScanState::GetSamplingInfo() {
	return sampling;
}

ParallelCollectionScanState::ParallelCollectionScanState()
    : collection(nullptr), next_row_group(nullptr), vector_index(0), end_row(0), batch_index(0), progress_rows(0) {
}

} // namespace vellum
