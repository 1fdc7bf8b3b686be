#include "vellum/common/types/data_chunk.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/power_of_two.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

namespace vellum {

DataChunk::DataChunk()
    : row_count(0), capacity(DEFAULT_VECTOR_CAPACITY), initial_capacity(DEFAULT_VECTOR_CAPACITY) {
}

DataChunk::~DataChunk() {
	// the caches go first, then the columns
	caches.clear();
	columns.clear();
}

void DataChunk::InitializeEmpty(const vector<LogicalType> &types) {
	capacity = DEFAULT_VECTOR_CAPACITY;
	for (idx_t i = 0; i < types.size(); i++) {
		columns.emplace_back(types[i], nullptr);
	}
}

void DataChunk::Initialize(Allocator &allocator, const vector<LogicalType> &types, idx_t capacity_p) {
	Initialize(allocator, types, vector<bool>(types.size(), true), capacity_p);
}

void DataChunk::Initialize(Allocator &allocator, const vector<LogicalType> &types, const vector<bool> &initialize,
                           idx_t capacity_p) {
	capacity = capacity_p;
	initial_capacity = capacity_p;
	for (idx_t i = 0; i < types.size(); i++) {
		// a private copy of the type, so that the chunk never shares mutable type information
		auto type = types[i].Copy();
		if (!initialize[i]) {
			columns.emplace_back(std::move(type), nullptr);
			caches.emplace_back();
			continue;
		}
		VectorCache cache(allocator, type, capacity);
		columns.emplace_back(cache);
		caches.push_back(std::move(cache));
	}
}

void DataChunk::Reset() {
	row_count = 0;
	if (columns.empty() || caches.empty()) {
		return;
	}
	if (caches.size() != columns.size()) {
		throw InternalException("VectorCache and column count mismatch in DataChunk::Reset");
	}
	for (idx_t i = 0; i < ColumnCount(); i++) {
		columns[i].ResetFromCache(caches[i]);
	}
	capacity = initial_capacity;
}

void DataChunk::Destroy() {
	columns.clear();
	caches.clear();
	capacity = 0;
	row_count = 0;
}

void DataChunk::Reference(DataChunk &chunk) {
	row_count = chunk.row_count;
	capacity = chunk.capacity;
	for (idx_t i = 0; i < chunk.ColumnCount(); i++) {
		columns[i].Reference(chunk.columns[i]);
	}
}

void DataChunk::ReferenceColumns(DataChunk &other, const vector<column_t> &column_ids) {
	Reset();
	for (idx_t col_idx = 0; col_idx < ColumnCount(); col_idx++) {
		auto &other_column = other.columns[column_ids[col_idx]];
		columns[col_idx].Reference(other_column);
	}
	SetRowCount(other.RowCount());
}

void DataChunk::Move(DataChunk &chunk) {
	row_count = chunk.row_count;
	capacity = chunk.capacity;
	columns = std::move(chunk.columns);
	caches = std::move(chunk.caches);
	chunk.Destroy();
}

void DataChunk::Copy(DataChunk &other, idx_t offset) const {
	for (idx_t i = 0; i < ColumnCount(); i++) {
		VectorOperations::Copy(columns[i], other.columns[i], row_count, offset, 0);
	}
	other.SetRowCount(row_count - offset);
}

void DataChunk::Copy(DataChunk &other, const SelectionVector &sel, const idx_t source_count, const idx_t offset) const {
	for (idx_t i = 0; i < ColumnCount(); i++) {
		VectorOperations::Copy(columns[i], other.columns[i], sel, source_count, offset, 0);
	}
	other.SetRowCount(source_count - offset);
}

void DataChunk::Append(const DataChunk &other, bool resize, SelectionVector *sel, idx_t sel_count) {
	idx_t new_size = sel ? row_count + sel_count : row_count + other.RowCount();
	if (other.RowCount() == 0) {
		return;
	}
	if (ColumnCount() != other.ColumnCount()) {
		throw InternalException("Column counts of appending chunk doesn't match!");
	}
	if (new_size > capacity) {
		if (!resize) {
			throw InternalException("Can't append chunk to other chunk without resizing");
		}
		auto new_capacity = NextPowerOfTwo(new_size);
		for (idx_t i = 0; i < ColumnCount(); i++) {
			columns[i].Resize(row_count, new_capacity);
		}
		capacity = new_capacity;
	}
	for (idx_t i = 0; i < ColumnCount(); i++) {
		if (sel) {
			VectorOperations::Copy(other.columns[i], columns[i], *sel, sel_count, 0, row_count);
		} else {
			VectorOperations::Copy(other.columns[i], columns[i], other.RowCount(), 0, row_count);
		}
	}
	row_count = new_size;
}

void DataChunk::Fuse(DataChunk &other) {
	for (idx_t col_idx = 0; col_idx < other.ColumnCount(); col_idx++) {
		columns.push_back(std::move(other.columns[col_idx]));
		caches.push_back(std::move(other.caches[col_idx]));
	}
	other.Destroy();
}

void DataChunk::Split(DataChunk &other, idx_t split_idx) {
	D_ASSERT(other.ColumnCount() == 0);
	auto num_cols = ColumnCount();
	for (idx_t col_idx = split_idx; col_idx < num_cols; col_idx++) {
		other.columns.push_back(std::move(columns[col_idx]));
		other.caches.push_back(std::move(caches[col_idx]));
	}
	for (idx_t col_idx = split_idx; col_idx < num_cols; col_idx++) {
		columns.pop_back();
		caches.pop_back();
	}
	other.SetCapacity(*this);
	other.row_count = row_count;
}

void DataChunk::Slice(const SelectionVector &sel_vector, idx_t count_p) {
	row_count = count_p;
	SelCache merge_cache;
	for (idx_t c = 0; c < ColumnCount(); c++) {
		columns[c].Slice(sel_vector, count_p, merge_cache);
	}
}

void DataChunk::Slice(const DataChunk &other, const SelectionVector &sel, idx_t count_p, idx_t col_offset) {
	D_ASSERT(other.ColumnCount() <= col_offset + ColumnCount());
	row_count = count_p;
	SelCache merge_cache;
	for (idx_t c = 0; c < other.ColumnCount(); c++) {
		auto &column = columns[col_offset + c];
		if (other.columns[c].GetVectorType() == VectorType::DICTIONARY_VECTOR) {
			// share one merged selection among the columns that share a dictionary selection
			column.Reference(other.columns[c]);
			column.Slice(sel, count_p, merge_cache);
		} else {
			column.Slice(other.columns[c], sel, count_p);
		}
	}
}

void DataChunk::Slice(idx_t offset, idx_t slice_count) {
	SelectionVector sel(slice_count);
	for (idx_t i = 0; i < slice_count; i++) {
		sel.SetIndex(i, offset + i);
	}
	Slice(sel, slice_count);
}

void DataChunk::Flatten() {
	for (idx_t i = 0; i < ColumnCount(); i++) {
		columns[i].Flatten(RowCount());
	}
}

unsafe_unique_array<UnifiedVectorFormat> DataChunk::ToUnifiedFormat() {
	auto unified_data = unsafe_unique_array<UnifiedVectorFormat>(new UnifiedVectorFormat[ColumnCount()]);
	for (idx_t col_idx = 0; col_idx < ColumnCount(); col_idx++) {
		columns[col_idx].ToUnifiedFormat(RowCount(), unified_data[col_idx]);
	}
	return unified_data;
}

void DataChunk::Hash(Vector &result) {
	VectorOperations::Hash(columns[0], result, RowCount());
	for (idx_t i = 1; i < ColumnCount(); i++) {
		VectorOperations::CombineHash(result, columns[i], RowCount());
	}
}

void DataChunk::Hash(vector<idx_t> &column_ids, Vector &result) {
	VectorOperations::Hash(columns[column_ids[0]], result, RowCount());
	for (idx_t i = 1; i < column_ids.size(); i++) {
		VectorOperations::CombineHash(result, columns[column_ids[i]], RowCount());
	}
}

vector<LogicalType> DataChunk::GetTypes() const {
	vector<LogicalType> types;
	for (idx_t i = 0; i < ColumnCount(); i++) {
		types.push_back(columns[i].GetType());
	}
	return types;
}

idx_t DataChunk::GetAllocationSize() const {
	idx_t total_size = 0;
	for (auto &column : columns) {
		total_size += column.GetAllocationSize(row_count);
	}
	return total_size;
}

bool DataChunk::AllConstant() const {
	for (auto &column : columns) {
		if (column.GetVectorType() != VectorType::CONSTANT_VECTOR) {
			return false;
		}
	}
	return true;
}

} // namespace vellum
