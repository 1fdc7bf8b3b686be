#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/string_heap.hpp"
#include "vellum/common/types/vector_buffer.hpp"
#include "vellum/function/create_sort_key.hpp"
#include "vellum/function/sort_key/sort_key_encoder_records.hpp"
#include "vellum/function/sort_key/sort_key_operators.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <cstring>
#include <new>

namespace vellum {

using sort_key::SortKeyBlobOperator;
using sort_key::SortKeyConstantOperator;
using sort_key::SortKeyVarcharOperator;

SortKeyVectorData::SortKeyVectorData(Vector &input_p, idx_t row_count, OrderModifiers modifiers)
    : input(&input_p), row_count(row_count), physical_type(input_p.GetType().InternalType()) {
	const bool nulls_last = modifiers.null_placement == OrderByNullType::NULLS_LAST;
	null_marker = nulls_last ? 2 : 1;
	valid_marker = nulls_last ? 1 : 2;
	const bool nested_by_row = physical_type == PhysicalType::STRUCT || physical_type == PhysicalType::ARRAY;
	const auto vector_type = input_p.GetVectorType();
	if (row_count > 0 && nested_by_row && vector_type != VectorType::FLAT_VECTOR &&
	    vector_type != VectorType::CONSTANT_VECTOR) {
		// the children of a dictionary are addressed with the dictionary's rows, not ours
		flattened = make_uniq<Vector>(input_p);
		flattened->Flatten(row_count);
		input = flattened.get();
	}
	if (row_count > 0) {
		input->ToUnifiedFormat(row_count, format);
	} else {
		// nothing is read, but the passes bind their references to the selection up front
		format.sel = FlatVector::IncrementalSelectionVector();
		format.physical_type = physical_type;
	}

	// nested NULLs always sort as if greater than every value, whatever the column asks
	OrderModifiers child_modifiers(modifiers.direction, modifiers.direction == OrderType::ASCENDING
	                                                        ? OrderByNullType::NULLS_LAST
	                                                        : OrderByNullType::NULLS_FIRST);
	switch (physical_type) {
	case PhysicalType::STRUCT:
		for (auto &field : StructVector::GetEntries(*input)) {
			children.push_back(make_uniq<SortKeyVectorData>(*field, row_count, child_modifiers));
		}
		break;
	case PhysicalType::ARRAY: {
		auto array_size = ArrayType::GetSize(input->GetType());
		children.push_back(
		    make_uniq<SortKeyVectorData>(ArrayVector::GetEntry(*input), row_count * array_size, child_modifiers));
		break;
	}
	case PhysicalType::LIST: {
		idx_t element_count = row_count == 0 ? 0 : ListVector::GetListSize(*input);
		children.push_back(make_uniq<SortKeyVectorData>(ListVector::GetEntry(*input), element_count, child_modifiers));
		break;
	}
	default:
		break;
	}
}

SortKeyLengthInfo::SortKeyLengthInfo(idx_t row_count)
    : constant_length(0), row_lengths(make_unsafe_uniq_array<idx_t>(row_count)) {}

namespace {

template <class OP>
void TemplatedGetSortKeyLength(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyLengthInfo &info) {
	auto values = UnifiedVectorFormat::GetData<typename OP::TYPE>(data.format);
	auto &sel = *data.format.sel;
	auto &validity = data.format.validity;
	auto row_lengths = info.row_lengths.get();
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		auto index = sel.GetIndex(row);
		auto target = chunk.GetResultIndex(row);
		if (!validity.RowIsValid(index)) {
			row_lengths[target] += 1;
			continue;
		}
		row_lengths[target] += 1 + OP::GetEncodeLength(values[index]);
	}
}

//! A fixed-width value nested in a list or array: its length does not depend on its value.
void GetFixedSortKeyLength(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyLengthInfo &info) {
	auto width = GetTypeIdSize(data.physical_type);
	auto &sel = *data.format.sel;
	auto &validity = data.format.validity;
	auto row_lengths = info.row_lengths.get();
	if (!chunk.has_target_row && validity.AllValid()) {
		for (idx_t row = chunk.begin; row < chunk.end; row++) {
			row_lengths[row] += 1 + width;
		}
		return;
	}
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		auto index = sel.GetIndex(row);
		row_lengths[chunk.GetResultIndex(row)] += validity.RowIsValid(index) ? 1 + width : 1;
	}
}

void GetListSortKeyLength(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyLengthInfo &info) {
	auto entries = UnifiedVectorFormat::GetData<list_entry_t>(data.format);
	auto &sel = *data.format.sel;
	auto &validity = data.format.validity;
	auto &child = *data.children[0];
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		auto index = sel.GetIndex(row);
		auto target = chunk.GetResultIndex(row);
		if (!validity.RowIsValid(index)) {
			info.row_lengths[target] += 1;
			continue;
		}
		// the marker and the end marker
		info.row_lengths[target] += 2;
		auto &entry = entries[index];
		if (entry.length > 0) {
			GetSortKeyLengthRecursive(child, SortKeyChunk(entry.offset, entry.offset + entry.length, target), info);
		}
	}
}

void GetArraySortKeyLength(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyLengthInfo &info) {
	auto array_size = ArrayType::GetSize(data.input->GetType());
	auto &sel = *data.format.sel;
	auto &child = *data.children[0];
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		auto index = sel.GetIndex(row);
		auto target = chunk.GetResultIndex(row);
		// a NULL array still carries its elements, so that the key stays total over them
		info.row_lengths[target] += 2;
		if (array_size > 0) {
			GetSortKeyLengthRecursive(child, SortKeyChunk(index * array_size, (index + 1) * array_size, target), info);
		}
	}
}

void GetStructSortKeyLength(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyLengthInfo &info) {
	for (idx_t row = chunk.begin; row < chunk.end; row++) {
		info.row_lengths[chunk.GetResultIndex(row)] += 1;
	}
	for (auto &field : data.children) {
		GetSortKeyLengthRecursive(*field, chunk, info);
	}
}

} // namespace

void GetSortKeyLengthRecursive(SortKeyVectorData &data, SortKeyChunk chunk, SortKeyLengthInfo &info) {
	switch (data.physical_type) {
	case PhysicalType::BOOL:
	case PhysicalType::UINT8:
	case PhysicalType::INT8:
	case PhysicalType::UINT16:
	case PhysicalType::INT16:
	case PhysicalType::UINT32:
	case PhysicalType::INT32:
	case PhysicalType::UINT64:
	case PhysicalType::INT64:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
	case PhysicalType::INTERVAL:
	case PhysicalType::UINT128:
	case PhysicalType::INT128:
		GetFixedSortKeyLength(data, chunk, info);
		break;
	case PhysicalType::VARCHAR:
		if (data.input->GetType().id() == LogicalTypeId::VARCHAR) {
			TemplatedGetSortKeyLength<SortKeyVarcharOperator>(data, chunk, info);
		} else {
			TemplatedGetSortKeyLength<SortKeyBlobOperator>(data, chunk, info);
		}
		break;
	case PhysicalType::LIST:
		GetListSortKeyLength(data, chunk, info);
		break;
	case PhysicalType::ARRAY:
		GetArraySortKeyLength(data, chunk, info);
		break;
	case PhysicalType::STRUCT:
		GetStructSortKeyLength(data, chunk, info);
		break;
	default:
		throw NotImplementedException("Unsupported physical type %s in GetSortKeyLength", data.physical_type);
	}
}

namespace {

[[noreturn]] void ThrowKeyTooLong(idx_t length) {
	throw OutOfRangeException("Cannot create a sort key of %llu bytes: keys are limited to %llu bytes", length,
	                          string_t::MAX_STRING_SIZE);
}

//! Allocates every key at its final size and returns the write pointers.
unsafe_unique_array<data_ptr_t> AllocateKeys(Vector &result, const SortKeyLengthInfo &lengths, idx_t row_count) {
	auto result_data = make_unsafe_uniq_array_uninitialized<data_ptr_t>(row_count);
	switch (result.GetType().id()) {
	case LogicalTypeId::BIGINT: {
		auto keys = FlatVector::GetData<int64_t>(result);
		for (idx_t row = 0; row < row_count; row++) {
			keys[row] = 0;
			result_data[row] = data_ptr_cast(&keys[row]);
		}
		break;
	}
	case LogicalTypeId::BLOB: {
		auto keys = FlatVector::GetData<string_t>(result);
		// one block of the vector's string heap holds every key longer than 12 bytes
		idx_t heap_bytes = 0;
		for (idx_t row = 0; row < row_count; row++) {
			const idx_t length = lengths.constant_length + lengths.row_lengths[row];
			if (length > string_t::MAX_STRING_SIZE) {
				ThrowKeyTooLong(length);
			}
			heap_bytes += length > string_t::INLINE_BYTES ? length : 0;
		}
		data_ptr_t block = nullptr;
		if (heap_bytes > 0) {
			block = StringVector::GetStringBuffer(result).GetStringHeap().GetAllocator().Allocate(heap_bytes);
		}
		for (idx_t row = 0; row < row_count; row++) {
			const idx_t length = lengths.constant_length + lengths.row_lengths[row];
			// built in place: a short key lives inside its string_t, which is never copied
			// while its bytes are written
			new (&keys[row]) string_t(static_cast<uint32_t>(length));
			if (length > string_t::INLINE_BYTES) {
				keys[row].SetPointer(char_ptr_cast(block));
				block += length;
			}
			result_data[row] = data_ptr_cast(keys[row].GetDataWriteable());
		}
		break;
	}
	default:
		throw InternalException("Unsupported key type for CreateSortKey");
	}
	return result_data;
}

void FinalizeKeys(Vector &result, const data_ptr_t *result_data, const idx_t *offsets, idx_t row_count) {
	if (result.GetType().id() == LogicalTypeId::BIGINT) {
		// the bytes were written in key order: swapping makes the number the key read big-endian
		auto keys = FlatVector::GetData<int64_t>(result);
		for (idx_t row = 0; row < row_count; row++) {
			keys[row] = static_cast<int64_t>(__builtin_bswap64(static_cast<uint64_t>(keys[row])));
		}
		return;
	}
	auto keys = FlatVector::GetData<string_t>(result);
	for (idx_t row = 0; row < row_count; row++) {
		auto &key = keys[row];
		if (offsets[row] == key.GetSize()) {
			// the inline bytes after a short key are still the zeros it was allocated with
			if (!key.IsInlined()) {
				key.Finalize();
			}
			continue;
		}
		// NULL fixed-width values write less than was allocated for them: the key is cut to
		// what was written, and moves inline when it now fits in 12 bytes
		data_t bytes[string_t::INLINE_BYTES];
		auto length = static_cast<uint32_t>(offsets[row]);
		if (length <= string_t::INLINE_BYTES) {
			memcpy(bytes, result_data[row], length);
			key = string_t(const_char_ptr_cast(bytes), length);
		} else {
			key = string_t(const_char_ptr_cast(result_data[row]), length);
		}
	}
}

void CreateSortKeyInternal(vector<unique_ptr<SortKeyVectorData>> &records, const vector<OrderModifiers> &modifiers,
                           Vector &result, idx_t row_count) {
	SortKeyLengthInfo lengths(row_count);
	for (auto &record : records) {
		if (TypeIsConstantSize(record->physical_type)) {
			lengths.constant_length += 1 + GetTypeIdSize(record->physical_type);
		} else {
			GetSortKeyLengthRecursive(*record, SortKeyChunk(0, row_count), lengths);
		}
	}
	auto result_data = AllocateKeys(result, lengths, row_count);
	auto offsets = make_unsafe_uniq_array<idx_t>(row_count);
	for (idx_t column = 0; column < records.size(); column++) {
		SortKeyConstructInfo info(modifiers[column], offsets.get(), result_data.get());
		ConstructSortKeyRecursive(*records[column], SortKeyChunk(0, row_count), info);
	}
	FinalizeKeys(result, result_data.get(), offsets.get(), row_count);
}

} // namespace

void CreateSortKeyHelpers::CreateSortKey(Vector &input, idx_t input_count, OrderModifiers modifiers, Vector &result) {
	vector<unique_ptr<SortKeyVectorData>> records;
	records.push_back(make_uniq<SortKeyVectorData>(input, input_count, modifiers));
	vector<OrderModifiers> modifier_list{modifiers};
	CreateSortKeyInternal(records, modifier_list, result, input_count);
}

void CreateSortKeyHelpers::CreateSortKey(DataChunk &input, const vector<OrderModifiers> &modifiers, Vector &result) {
	vector<unique_ptr<SortKeyVectorData>> records;
	for (idx_t column = 0; column < modifiers.size(); column++) {
		records.push_back(make_uniq<SortKeyVectorData>(input.columns[column], input.RowCount(), modifiers[column]));
	}
	CreateSortKeyInternal(records, modifiers, result, input.RowCount());
}

void CreateSortKeyHelpers::CreateSortKeyWithValidity(Vector &input, Vector &result, const OrderModifiers &modifiers,
                                                     idx_t count) {
	CreateSortKey(input, count, modifiers, result);
	UnifiedVectorFormat format;
	input.ToUnifiedFormat(count, format);
	if (format.validity.AllValid()) {
		return;
	}
	auto &result_validity = FlatVector::Validity(result);
	for (idx_t row = 0; row < count; row++) {
		if (!format.validity.RowIsValid(format.sel->GetIndex(row))) {
			result_validity.SetInvalid(row);
		}
	}
}

} // namespace vellum
