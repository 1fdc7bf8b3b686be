#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/string_heap.hpp"
#include "vellum/common/types/vector_buffer.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/create_sort_key.hpp"
#include "vellum/function/sort_key/sort_key_operators.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <cstring>
#include <new>

// Reading sort keys back into values. Result vectors (and their children) are flat; each row
// reads with its own cursor, and a marker only sets the row's own validity bit, so that the
// children of a NULL struct or array come back exactly as they were encoded.

namespace vellum {

using sort_key::SortKeyConstantOperator;

namespace {

//! The decoder's view of one result type and, below it, of its child types.
struct DecodeSortKeyVectorData {
	DecodeSortKeyVectorData(const LogicalType &type, OrderModifiers modifiers)
	    : flip_bytes(modifiers.direction == OrderType::DESCENDING) {
		const bool nulls_last = modifiers.null_placement == OrderByNullType::NULLS_LAST;
		null_marker = nulls_last ? 2 : 1;
		valid_marker = nulls_last ? 1 : 2;
		OrderModifiers child_modifiers(modifiers.direction, modifiers.direction == OrderType::ASCENDING
		                                                        ? OrderByNullType::NULLS_LAST
		                                                        : OrderByNullType::NULLS_FIRST);
		switch (type.InternalType()) {
		case PhysicalType::STRUCT:
			for (auto &field : StructType::GetChildTypes(type)) {
				children.emplace_back(field.second, child_modifiers);
			}
			break;
		case PhysicalType::ARRAY:
			children.emplace_back(ArrayType::GetChildType(type), child_modifiers);
			break;
		case PhysicalType::LIST:
			children.emplace_back(ListType::GetChildType(type), child_modifiers);
			break;
		default:
			break;
		}
	}

	data_t null_marker;
	data_t valid_marker;
	bool flip_bytes;
	vector<DecodeSortKeyVectorData> children;

	//! The byte that ends a list, an array or a string.
	data_t EndMarker() const { return flip_bytes ? 0xFF : 0x00; }
};

void DecodeSortKeyRecursive(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row,
                            idx_t count);

//! Makes the slot a writable string of the length, in place (a returned string_t would be
//! copied right after its parts were written); a long one gets its bytes from the vector's
//! string heap.
string_t &EmptyStringInPlace(Vector &result, string_t &slot, idx_t length) {
	// a decoded string is never longer than its key, which is a string itself
	new (&slot) string_t(static_cast<uint32_t>(length));
	if (length > string_t::INLINE_BYTES) {
		auto &heap = StringVector::GetStringBuffer(result).GetStringHeap();
		slot.SetPointer(char_ptr_cast(heap.GetAllocator().Allocate(length)));
	}
	return slot;
}

//! Reads a row's marker and sets the row's validity from it; false for the NULL marker. A
//! valid marker clears a NULL left by an earlier key decoded into the same row.
inline bool ReadMarker(DecodeSortKeyData &key, const DecodeSortKeyVectorData &data, ValidityMask &validity, idx_t row) {
	auto marker = key.data[key.position++];
	if (marker == data.null_marker) {
		validity.SetInvalid(row);
		return false;
	}
	validity.SetValid(row);
	return true;
}

template <class T>
void TemplatedDecodeSortKey(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row,
                            idx_t count) {
	using OP = SortKeyConstantOperator<T>;
	auto values = FlatVector::GetData<T>(result);
	auto &validity = FlatVector::Validity(result);
	for (idx_t i = 0; i < count; i++) {
		auto &key = keys[i];
		if (!ReadMarker(key, data, validity, first_row + i)) {
			continue;
		}
		auto source = key.data + key.position;
		if (data.flip_bytes) {
			data_t payload[OP::WIDTH];
			for (idx_t b = 0; b < OP::WIDTH; b++) {
				payload[b] = static_cast<data_t>(~source[b]);
			}
			values[first_row + i] = OP::Decode(payload);
		} else {
			values[first_row + i] = OP::Decode(source);
		}
		key.position += OP::WIDTH;
	}
}

//! VARCHAR text: each byte was stored plus one, up to the terminator.
void DecodeVarchar(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row,
                   idx_t count) {
	auto values = FlatVector::GetData<string_t>(result);
	auto &validity = FlatVector::Validity(result);
	const data_t terminator = data.EndMarker();
	for (idx_t i = 0; i < count; i++) {
		auto &key = keys[i];
		if (!ReadMarker(key, data, validity, first_row + i)) {
			continue;
		}
		auto source = key.data + key.position;
		// no content byte equals the terminator, so the first one found ends the text
		auto end = static_cast<const data_t *>(memchr(source, terminator, key.size - key.position));
		const idx_t length = end ? idx_t(end - source) : key.size - key.position;
		auto &text = EmptyStringInPlace(result, values[first_row + i], length);
		sort_key::SubtractOneFromEachByte(source, data_ptr_cast(text.GetDataWriteable()), length, data.flip_bytes);
		text.Finalize();
		key.position += length + 1;
	}
}

//! Other string types: bytes 0x00 and 0x01 follow the escape byte.
void DecodeBlob(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row, idx_t count) {
	auto values = FlatVector::GetData<string_t>(result);
	auto &validity = FlatVector::Validity(result);
	const data_t terminator = data.EndMarker();
	const data_t escape = data.flip_bytes ? 0xFE : 0x01;
	const data_t flip = data.flip_bytes ? 0xFF : 0x00;
	for (idx_t i = 0; i < count; i++) {
		auto &key = keys[i];
		if (!ReadMarker(key, data, validity, first_row + i)) {
			continue;
		}
		auto source = key.data + key.position;
		idx_t encoded_length = 0;
		idx_t decoded_length = 0;
		while (source[encoded_length] != terminator) {
			encoded_length += source[encoded_length] == escape ? 2 : 1;
			decoded_length++;
		}
		auto &blob = EmptyStringInPlace(result, values[first_row + i], decoded_length);
		auto target = blob.GetDataWriteable();
		idx_t position = 0;
		for (idx_t b = 0; b < decoded_length; b++) {
			if (source[position] == escape) {
				position++;
			}
			target[b] = static_cast<char>(source[position++] ^ flip);
		}
		blob.Finalize();
		key.position += encoded_length + 1;
	}
}

void DecodeList(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row, idx_t count) {
	auto entries = FlatVector::GetData<list_entry_t>(result);
	auto &validity = FlatVector::Validity(result);
	const data_t end_marker = data.EndMarker();
	for (idx_t i = 0; i < count; i++) {
		auto &key = keys[i];
		if (!ReadMarker(key, data, validity, first_row + i)) {
			continue;
		}
		const idx_t start = ListVector::GetListSize(result);
		idx_t length = 0;
		while (key.data[key.position] != end_marker) {
			ListVector::Reserve(result, start + length + 1);
			DecodeSortKeyRecursive(&key, data.children[0], ListVector::GetEntry(result), start + length, 1);
			length++;
		}
		key.position++;
		entries[first_row + i] = list_entry_t(start, length);
		ListVector::SetListSize(result, start + length);
	}
}

[[noreturn]] void ThrowArraySizeMismatch(idx_t found, idx_t expected) {
	throw InvalidInputException("Failed to decode array - found %d elements but expected %d", found, expected);
}

void DecodeArray(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row, idx_t count) {
	auto &validity = FlatVector::Validity(result);
	auto array_size = ArrayType::GetSize(result.GetType());
	auto &elements = ArrayVector::GetEntry(result);
	const data_t end_marker = data.EndMarker();
	for (idx_t i = 0; i < count; i++) {
		auto &key = keys[i];
		const idx_t row = first_row + i;
		// the elements of a NULL array are in the key too
		ReadMarker(key, data, validity, row);
		idx_t found = 0;
		while (key.data[key.position] != end_marker) {
			if (found == array_size) {
				ThrowArraySizeMismatch(array_size + 1, array_size);
			}
			DecodeSortKeyRecursive(&key, data.children[0], elements, row * array_size + found, 1);
			found++;
		}
		key.position++;
		if (found != array_size) {
			ThrowArraySizeMismatch(found, array_size);
		}
	}
}

void DecodeStruct(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row,
                  idx_t count) {
	auto &validity = FlatVector::Validity(result);
	for (idx_t i = 0; i < count; i++) {
		ReadMarker(keys[i], data, validity, first_row + i);
	}
	auto &fields = StructVector::GetEntries(result);
	for (idx_t field = 0; field < fields.size(); field++) {
		DecodeSortKeyRecursive(keys, data.children[field], *fields[field], first_row, count);
	}
}

void DecodeSortKeyRecursive(DecodeSortKeyData *keys, DecodeSortKeyVectorData &data, Vector &result, idx_t first_row,
                            idx_t count) {
	switch (result.GetType().InternalType()) {
	case PhysicalType::BOOL:
		TemplatedDecodeSortKey<bool>(keys, data, result, first_row, count);
		break;
	case PhysicalType::UINT8:
		TemplatedDecodeSortKey<uint8_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::INT8:
		TemplatedDecodeSortKey<int8_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::UINT16:
		TemplatedDecodeSortKey<uint16_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::INT16:
		TemplatedDecodeSortKey<int16_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::UINT32:
		TemplatedDecodeSortKey<uint32_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::INT32:
		TemplatedDecodeSortKey<int32_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::UINT64:
		TemplatedDecodeSortKey<uint64_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::INT64:
		TemplatedDecodeSortKey<int64_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::FLOAT:
		TemplatedDecodeSortKey<float>(keys, data, result, first_row, count);
		break;
	case PhysicalType::DOUBLE:
		TemplatedDecodeSortKey<double>(keys, data, result, first_row, count);
		break;
	case PhysicalType::INTERVAL:
		TemplatedDecodeSortKey<interval_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::UINT128:
		TemplatedDecodeSortKey<uhugeint_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::INT128:
		TemplatedDecodeSortKey<hugeint_t>(keys, data, result, first_row, count);
		break;
	case PhysicalType::VARCHAR:
		if (result.GetType().id() == LogicalTypeId::VARCHAR) {
			DecodeVarchar(keys, data, result, first_row, count);
		} else {
			DecodeBlob(keys, data, result, first_row, count);
		}
		break;
	case PhysicalType::LIST:
		DecodeList(keys, data, result, first_row, count);
		break;
	case PhysicalType::ARRAY:
		DecodeArray(keys, data, result, first_row, count);
		break;
	case PhysicalType::STRUCT:
		DecodeStruct(keys, data, result, first_row, count);
		break;
	default:
		throw NotImplementedException("Unsupported type %s in DecodeSortKey", result.GetType());
	}
}

} // namespace

void CreateSortKeyHelpers::DecodeSortKey(string_t sort_key, Vector &result, idx_t result_index,
                                         OrderModifiers modifiers) {
	DecodeSortKeyData key(sort_key);
	DecodeSortKeys(&key, 1, result, result_index, modifiers);
}

void CreateSortKeyHelpers::DecodeSortKey(string_t sort_key, DataChunk &result, idx_t result_index,
                                         const vector<OrderModifiers> &modifiers) {
	DecodeSortKeyData key(sort_key);
	for (idx_t column = 0; column < result.ColumnCount(); column++) {
		DecodeSortKeys(&key, 1, result.columns[column], result_index, modifiers[column]);
	}
}

void CreateSortKeyHelpers::DecodeSortKeys(DecodeSortKeyData *keys, idx_t count, Vector &result, idx_t result_offset,
                                          OrderModifiers modifiers) {
	DecodeSortKeyVectorData data(result.GetType(), modifiers);
	DecodeSortKeyRecursive(keys, data, result, result_offset, count);
}

} // namespace vellum
