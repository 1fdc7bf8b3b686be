#include "vellum/storage/table/update_segment.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

idx_t UpdateTypeSize(PhysicalType type) {
	switch (type) {
	case PhysicalType::BIT:
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
	case PhysicalType::UINT8:
		return 1;
	case PhysicalType::INT16:
	case PhysicalType::UINT16:
		return 2;
	case PhysicalType::INT32:
	case PhysicalType::UINT32:
	case PhysicalType::FLOAT:
		return 4;
	case PhysicalType::INT64:
	case PhysicalType::UINT64:
	case PhysicalType::DOUBLE:
		return 8;
	case PhysicalType::INTERVAL:
	case PhysicalType::VARCHAR:
	case PhysicalType::INT128:
	case PhysicalType::UINT128:
		return 16;
	default:
		throw NotImplementedException("Unimplemented type for update segment");
	}
}

template <class T>
void UpdateNumeric(BaseStatistics &stats, const data_t *value) {
	T v;
	memcpy(&v, value, sizeof(T));
	NumericStats::Update<T>(stats, v);
}

//! Widens the statistics by one new (valid) value.
void UpdateStatistics(PhysicalType type, BaseStatistics &stats, const data_t *value) {
	switch (type) {
	case PhysicalType::INT8:
		return UpdateNumeric<int8_t>(stats, value);
	case PhysicalType::UINT8:
		return UpdateNumeric<uint8_t>(stats, value);
	case PhysicalType::INT16:
		return UpdateNumeric<int16_t>(stats, value);
	case PhysicalType::UINT16:
		return UpdateNumeric<uint16_t>(stats, value);
	case PhysicalType::INT32:
		return UpdateNumeric<int32_t>(stats, value);
	case PhysicalType::UINT32:
		return UpdateNumeric<uint32_t>(stats, value);
	case PhysicalType::INT64:
		return UpdateNumeric<int64_t>(stats, value);
	case PhysicalType::UINT64:
		return UpdateNumeric<uint64_t>(stats, value);
	case PhysicalType::FLOAT:
		return UpdateNumeric<float>(stats, value);
	case PhysicalType::DOUBLE:
		return UpdateNumeric<double>(stats, value);
	case PhysicalType::INT128:
		return UpdateNumeric<hugeint_t>(stats, value);
	case PhysicalType::UINT128:
		return UpdateNumeric<uhugeint_t>(stats, value);
	case PhysicalType::VARCHAR:
		return StringStats::Update(stats, *reinterpret_cast<const string_t *>(value));
	default:
		// BOOL statistics and intervals keep no bounds
		return;
	}
}

//! Writes a record's values into a flat result at the record's offsets.
template <class T>
void ApplyValues(UpdateInfo &info, data_ptr_t result) {
	auto tuples = info.GetTuples();
	auto values = info.GetValues<T>();
	auto target = reinterpret_cast<T *>(result);
	if (info.row_count == DEFAULT_VECTOR_CAPACITY) {
		memcpy(target, values, sizeof(T) * DEFAULT_VECTOR_CAPACITY);
		return;
	}
	for (idx_t i = 0; i < info.row_count; i++) {
		target[tuples[i]] = values[i];
	}
}

struct Value16 {
	uint64_t a;
	uint64_t b;
};

void ApplyRecord(UpdateInfo &info, Vector &result, bool is_validity) {
	if (is_validity) {
		auto &mask = FlatVector::Validity(result);
		auto tuples = info.GetTuples();
		auto values = info.GetValues();
		for (idx_t i = 0; i < info.row_count; i++) {
			if (values[i]) {
				if (!mask.AllValid()) {
					mask.SetValid(tuples[i]);
				}
			} else {
				mask.SetInvalid(tuples[i]);
			}
		}
		return;
	}
	auto data = FlatVector::GetData(result);
	switch (info.type_size) {
	case 1:
		return ApplyValues<uint8_t>(info, data);
	case 2:
		return ApplyValues<uint16_t>(info, data);
	case 4:
		return ApplyValues<uint32_t>(info, data);
	case 8:
		return ApplyValues<uint64_t>(info, data);
	case 16:
		return ApplyValues<Value16>(info, data);
	default:
		throw InternalException("Unsupported value width %llu in an update record", info.type_size);
	}
}

//! Writes the record's value of one row (offset in the vector), if it holds the row.
void ApplyRecordRow(UpdateInfo &info, idx_t offset, Vector &result, idx_t result_idx, bool is_validity) {
	auto tuples = info.GetTuples();
	for (idx_t i = 0; i < info.row_count; i++) {
		if (tuples[i] > offset) {
			return;
		}
		if (tuples[i] != offset) {
			continue;
		}
		auto value = info.GetValues() + i * info.type_size;
		if (is_validity) {
			auto &mask = FlatVector::Validity(result);
			if (*value) {
				if (!mask.AllValid()) {
					mask.SetValid(result_idx);
				}
			} else {
				mask.SetInvalid(result_idx);
			}
		} else {
			memcpy(FlatVector::GetData(result) + result_idx * info.type_size, value, info.type_size);
		}
		return;
	}
}

[[noreturn]] void ThrowUpdateConflict() {
	throw TransactionException("Conflict on update!");
}

} // namespace

UpdateInfo::UpdateInfo(idx_t type_size_p, DataTable *table_p, transaction_t version_p)
    : table(table_p), version(version_p), type_size(type_size_p),
      tuples(make_unsafe_uniq_array<uint32_t>(DEFAULT_VECTOR_CAPACITY)),
      values(make_unsafe_uniq_array<data_t>(DEFAULT_VECTOR_CAPACITY * type_size_p)) {
}

idx_t UpdateInfo::GetAllocSize(idx_t type_size) {
	return sizeof(UpdateInfo) + (sizeof(uint32_t) + type_size) * DEFAULT_VECTOR_CAPACITY;
}

UpdateSegment::UpdateSegment(ColumnData &column_data_p)
    : column_data(column_data_p), stats(BaseStatistics::CreateEmpty(column_data_p.type)),
      physical_type(column_data_p.type.InternalType()), type_size(UpdateTypeSize(physical_type)),
      heap(Allocator::DefaultAllocator()) {
}

UpdateSegment::~UpdateSegment() = default;

UpdateInfo *UpdateSegment::GetHead(idx_t vector_index) {
	if (vector_index >= heads.size()) {
		return nullptr;
	}
	return heads[vector_index].get();
}

bool UpdateSegment::HasUpdates() const {
	return !heads.empty();
}

bool UpdateSegment::HasUpdates(idx_t vector_index) {
	auto key = lock.GetSharedLock();
	return GetHead(vector_index) != nullptr;
}

bool UpdateSegment::HasUncommittedUpdates(idx_t vector_index) {
	auto key = lock.GetSharedLock();
	auto head = GetHead(vector_index);
	return head && head->HasNext();
}

unique_ptr<BaseStatistics> UpdateSegment::GetStatistics() {
	std::lock_guard<std::mutex> guard(stats_lock);
	return stats.ToUnique();
}

void UpdateSegment::Update(TransactionData transaction, DataTable &table, idx_t column_index, Vector &update,
                           row_t *ids, idx_t count, Vector &base) {
	auto key = lock.GetExclusiveLock();
	bool is_validity = physical_type == PhysicalType::BIT;
	UnifiedVectorFormat format;
	update.ToUnifiedFormat(count, format);

	// The new value of each kept row, as the bytes a record stores. A value column drops NULLs
	// (the validity column records them); long strings are copied into the heap first.
	vector<idx_t> keep;
	keep.reserve(count);
	vector<data_t> new_values(count * type_size);
	{
		std::lock_guard<std::mutex> guard(stats_lock);
		for (idx_t i = 0; i < count; i++) {
			auto idx = format.sel->GetIndex(i);
			bool valid = format.validity.RowIsValid(idx);
			auto target = new_values.data() + keep.size() * type_size;
			if (is_validity) {
				*target = valid ? 1 : 0;
				if (valid) {
					stats.SetHasNoNull();
				} else {
					stats.SetHasNull();
				}
			} else {
				if (!valid) {
					continue;
				}
				auto source = format.data + idx * type_size;
				if (physical_type == PhysicalType::VARCHAR) {
					auto str = *reinterpret_cast<const string_t *>(source);
					if (!str.IsInlined()) {
						str = heap.AddBlob(str);
					}
					memcpy(target, &str, sizeof(string_t));
				} else {
					memcpy(target, source, type_size);
				}
				UpdateStatistics(physical_type, stats, target);
			}
			keep.push_back(i);
		}
	}
	if (keep.empty()) {
		return;
	}
	// order the rows by id, one entry per id; the position in `order` indexes new_values
	vector<idx_t> order(keep.size());
	for (idx_t i = 0; i < order.size(); i++) {
		order[i] = i;
	}
	std::sort(order.begin(), order.end(), [&](idx_t a, idx_t b) { return ids[keep[a]] < ids[keep[b]]; });
	order.erase(std::unique(order.begin(), order.end(),
	                        [&](idx_t a, idx_t b) { return ids[keep[a]] == ids[keep[b]]; }),
	            order.end());

	auto start = column_data.start;
	auto first = idx_t(ids[keep[order[0]]]);
	auto vector_index = (first - start) / DEFAULT_VECTOR_CAPACITY;
	auto vector_offset = start + vector_index * DEFAULT_VECTOR_CAPACITY;
	vector<uint32_t> offsets(order.size());
	for (idx_t i = 0; i < order.size(); i++) {
		auto offset = idx_t(ids[keep[order[i]]]) - vector_offset;
		if (offset >= DEFAULT_VECTOR_CAPACITY) {
			throw InternalException("Rows of one update call span more than one vector");
		}
		offsets[i] = uint32_t(offset);
	}
	auto new_value = [&](idx_t i) { return new_values.data() + order[i] * type_size; };

	// the stored value of an offset, as a record stores it
	auto &base_mask = FlatVector::Validity(base);
	auto base_data = FlatVector::GetData(base);
	auto stored_value = [&](uint32_t offset, data_ptr_t target) {
		if (is_validity) {
			*target = base_mask.RowIsValid(offset) ? 1 : 0;
			return;
		}
		if (physical_type == PhysicalType::VARCHAR) {
			string_t str("");
			if (base_mask.RowIsValid(offset)) {
				str = reinterpret_cast<string_t *>(base_data)[offset];
				if (!str.IsInlined()) {
					str = heap.AddBlob(str);
				}
			}
			memcpy(target, &str, sizeof(string_t));
			return;
		}
		memcpy(target, base_data + offset * type_size, type_size);
	};

	auto make_version_record = [&](idx_t rows) -> UpdateInfo * {
		if (transaction.transaction) {
			return &transaction.transaction->CreateUpdateInfo(type_size, table, rows);
		}
		return nullptr;
	};

	auto head = GetHead(vector_index);
	if (!head) {
		// Only rows whose value changes create the first record of a vector.
		vector<idx_t> effective;
		data_t scratch[16];
		for (idx_t i = 0; i < offsets.size(); i++) {
			stored_value(offsets[i], scratch);
			bool stored_valid = is_validity || base_mask.RowIsValid(offsets[i]);
			bool same;
			if (physical_type == PhysicalType::VARCHAR) {
				same = stored_valid &&
				       *reinterpret_cast<string_t *>(scratch) == *reinterpret_cast<string_t *>(new_value(i));
			} else {
				same = stored_valid && memcmp(scratch, new_value(i), type_size) == 0;
			}
			if (!same) {
				effective.push_back(i);
			}
		}
		if (effective.empty()) {
			return;
		}
		if (heads.size() <= vector_index) {
			heads.resize(vector_index + 1);
		}
		auto new_head = make_uniq<UpdateInfo>(type_size, &table, TRANSACTION_ID_START - 1);
		new_head->segment = this;
		new_head->column_index = column_index;
		new_head->vector_index = vector_index;
		new_head->row_count = uint32_t(effective.size());
		for (idx_t i = 0; i < effective.size(); i++) {
			new_head->GetTuples()[i] = offsets[effective[i]];
			memcpy(new_head->GetValues() + i * type_size, new_value(effective[i]), type_size);
		}
		auto version = make_version_record(effective.size());
		if (version) {
			version->segment = this;
			version->column_index = column_index;
			version->vector_index = vector_index;
			version->row_count = uint32_t(effective.size());
			for (idx_t i = 0; i < effective.size(); i++) {
				version->GetTuples()[i] = offsets[effective[i]];
				stored_value(offsets[effective[i]], version->GetValues() + i * type_size);
			}
			version->prev = new_head.get();
			new_head->next = version;
		}
		heads[vector_index] = std::move(new_head);
		return;
	}

	// Another writer's record that holds one of these rows and that this transaction may not
	// see is a conflict; it is found before anything changes.
	UpdateInfo *own = nullptr;
	for (auto record = head->next; record; record = record->next) {
		transaction_t version = record->version;
		if (version == transaction.transaction_id) {
			own = record;
			continue;
		}
		if (version <= transaction.start_time) {
			continue;
		}
		auto tuples = record->GetTuples();
		idx_t a = 0, b = 0;
		while (a < record->row_count && b < offsets.size()) {
			if (tuples[a] == offsets[b]) {
				ThrowUpdateConflict();
			}
			if (tuples[a] < offsets[b]) {
				a++;
			} else {
				b++;
			}
		}
	}
	if (!own) {
		own = make_version_record(0);
		if (own) {
			own->segment = this;
			own->column_index = column_index;
			own->vector_index = vector_index;
			own->row_count = 0;
			own->next = head->next;
			if (own->next) {
				own->next->prev = own;
			}
			own->prev = head;
			head->next = own;
		}
	}

	// merge into the own record: rows it holds keep their old value, new rows take the value
	// they had before this update (the head's when the head holds the row, else the stored one)
	vector<uint32_t> merged_tuples;
	vector<data_t> merged_values;
	if (own) {
		auto tuples = own->GetTuples();
		auto head_tuples = head->GetTuples();
		idx_t a = 0, b = 0, h = 0;
		merged_tuples.reserve(own->row_count + offsets.size());
		merged_values.resize((own->row_count + offsets.size()) * type_size);
		idx_t n = 0;
		while (a < own->row_count || b < offsets.size()) {
			if (b >= offsets.size() || (a < own->row_count && tuples[a] <= offsets[b])) {
				if (b < offsets.size() && tuples[a] == offsets[b]) {
					b++;
				}
				merged_tuples.push_back(tuples[a]);
				memcpy(merged_values.data() + n * type_size, own->GetValues() + a * type_size, type_size);
				a++;
			} else {
				auto offset = offsets[b];
				while (h < head->row_count && head_tuples[h] < offset) {
					h++;
				}
				merged_tuples.push_back(offset);
				if (h < head->row_count && head_tuples[h] == offset) {
					memcpy(merged_values.data() + n * type_size, head->GetValues() + h * type_size, type_size);
				} else {
					stored_value(offset, merged_values.data() + n * type_size);
				}
				b++;
			}
			n++;
		}
		memcpy(own->GetTuples(), merged_tuples.data(), n * sizeof(uint32_t));
		memcpy(own->GetValues(), merged_values.data(), n * type_size);
		own->row_count = uint32_t(n);
	}
	// merge into the head: the update's rows take their new values
	{
		auto tuples = head->GetTuples();
		merged_tuples.clear();
		merged_values.assign((head->row_count + offsets.size()) * type_size, 0);
		idx_t a = 0, b = 0, n = 0;
		while (a < head->row_count || b < offsets.size()) {
			if (b >= offsets.size() || (a < head->row_count && tuples[a] < offsets[b])) {
				merged_tuples.push_back(tuples[a]);
				memcpy(merged_values.data() + n * type_size, head->GetValues() + a * type_size, type_size);
				a++;
			} else {
				if (a < head->row_count && tuples[a] == offsets[b]) {
					a++;
				}
				merged_tuples.push_back(offsets[b]);
				memcpy(merged_values.data() + n * type_size, new_value(b), type_size);
				b++;
			}
			n++;
		}
		memcpy(head->GetTuples(), merged_tuples.data(), n * sizeof(uint32_t));
		memcpy(head->GetValues(), merged_values.data(), n * type_size);
		head->row_count = uint32_t(n);
	}
}

void UpdateSegment::FetchUpdates(TransactionData transaction, idx_t vector_index, Vector &result) {
	auto key = lock.GetSharedLock();
	auto head = GetHead(vector_index);
	if (!head) {
		return;
	}
	bool is_validity = physical_type == PhysicalType::BIT;
	ApplyRecord(*head, result, is_validity);
	for (auto record = head->next; record; record = record->next) {
		transaction_t version = record->version;
		if (version > transaction.start_time && version != transaction.transaction_id) {
			ApplyRecord(*record, result, is_validity);
		}
	}
}

void UpdateSegment::FetchCommitted(idx_t vector_index, Vector &result) {
	auto key = lock.GetSharedLock();
	auto head = GetHead(vector_index);
	if (head) {
		ApplyRecord(*head, result, physical_type == PhysicalType::BIT);
	}
}

void UpdateSegment::FetchCommittedRange(idx_t start_row, idx_t count, Vector &result) {
	if (count == 0) {
		return;
	}
	auto key = lock.GetSharedLock();
	bool is_validity = physical_type == PhysicalType::BIT;
	auto first_vector = start_row / DEFAULT_VECTOR_CAPACITY;
	auto last_vector = (start_row + count - 1) / DEFAULT_VECTOR_CAPACITY;
	for (idx_t v = first_vector; v <= last_vector; v++) {
		auto head = GetHead(v);
		if (!head) {
			continue;
		}
		idx_t vector_start = v * DEFAULT_VECTOR_CAPACITY;
		auto tuples = head->GetTuples();
		for (idx_t i = 0; i < head->row_count; i++) {
			auto row = vector_start + tuples[i];
			if (row < start_row) {
				continue;
			}
			if (row >= start_row + count) {
				break;
			}
			auto position = row - start_row;
			auto value = head->GetValues() + i * type_size;
			if (is_validity) {
				auto &mask = FlatVector::Validity(result);
				if (*value) {
					if (!mask.AllValid()) {
						mask.SetValid(position);
					}
				} else {
					mask.SetInvalid(position);
				}
			} else {
				memcpy(FlatVector::GetData(result) + position * type_size, value, type_size);
			}
		}
	}
}

void UpdateSegment::FetchRow(TransactionData transaction, idx_t row_id, Vector &result, idx_t result_idx) {
	auto key = lock.GetSharedLock();
	auto row = row_id - column_data.start;
	auto vector_index = row / DEFAULT_VECTOR_CAPACITY;
	auto head = GetHead(vector_index);
	if (!head) {
		return;
	}
	bool is_validity = physical_type == PhysicalType::BIT;
	auto offset = row - vector_index * DEFAULT_VECTOR_CAPACITY;
	ApplyRecordRow(*head, offset, result, result_idx, is_validity);
	for (auto record = head->next; record; record = record->next) {
		transaction_t version = record->version;
		if (version > transaction.start_time && version != transaction.transaction_id) {
			ApplyRecordRow(*record, offset, result, result_idx, is_validity);
		}
	}
}

void UpdateSegment::RollbackUpdate(UpdateInfo &info) {
	auto key = lock.GetExclusiveLock();
	auto head = GetHead(info.vector_index);
	if (!head) {
		return;
	}
	auto head_tuples = head->GetTuples();
	auto tuples = info.GetTuples();
	idx_t h = 0;
	for (idx_t i = 0; i < info.row_count; i++) {
		while (h < head->row_count && head_tuples[h] < tuples[i]) {
			h++;
		}
		if (h == head->row_count) {
			throw InternalException("A rolled-back update holds a row its vector's head record lacks");
		}
		memcpy(head->GetValues() + h * type_size, info.GetValues() + i * type_size, type_size);
	}
	CleanupUpdateInternal(info);
}

void UpdateSegment::CleanupUpdate(UpdateInfo &info) {
	auto key = lock.GetExclusiveLock();
	CleanupUpdateInternal(info);
}

void UpdateSegment::CleanupUpdateInternal(UpdateInfo &info) {
	if (info.prev) {
		info.prev->next = info.next;
	}
	if (info.next) {
		info.next->prev = info.prev;
	}
	info.prev = nullptr;
	info.next = nullptr;
}

} // namespace vellum
