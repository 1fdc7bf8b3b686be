#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <cmath>
#include <unordered_set>

namespace vellum {

namespace {

template <class T>
bool ValuesEqual(const UnifiedVectorFormat &format, idx_t left, idx_t right) {
	auto data = UnifiedVectorFormat::GetData<T>(format);
	return data[left] == data[right];
}

template <class T>
bool FloatsEqual(const UnifiedVectorFormat &format, idx_t left, idx_t right) {
	auto data = UnifiedVectorFormat::GetData<T>(format);
	// keys compare like values: every NaN equals every other NaN
	return data[left] == data[right] || (std::isnan(data[left]) && std::isnan(data[right]));
}

//! NULL-safe equality of two rows of one vector, at any nesting depth. Rows are the
//! vector's own row numbers (before its unified selection), as children are addressed.
bool RowsNotDistinct(const RecursiveUnifiedVectorFormat &format, idx_t left_row, idx_t right_row) {
	auto &unified = format.unified;
	auto left = unified.sel->GetIndex(left_row);
	auto right = unified.sel->GetIndex(right_row);
	bool left_valid = unified.validity.RowIsValid(left);
	bool right_valid = unified.validity.RowIsValid(right);
	if (!left_valid || !right_valid) {
		return left_valid == right_valid;
	}
	switch (format.logical_type.InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return ValuesEqual<int8_t>(unified, left, right);
	case PhysicalType::UINT8:
		return ValuesEqual<uint8_t>(unified, left, right);
	case PhysicalType::INT16:
		return ValuesEqual<int16_t>(unified, left, right);
	case PhysicalType::UINT16:
		return ValuesEqual<uint16_t>(unified, left, right);
	case PhysicalType::INT32:
		return ValuesEqual<int32_t>(unified, left, right);
	case PhysicalType::UINT32:
		return ValuesEqual<uint32_t>(unified, left, right);
	case PhysicalType::INT64:
		return ValuesEqual<int64_t>(unified, left, right);
	case PhysicalType::UINT64:
		return ValuesEqual<uint64_t>(unified, left, right);
	case PhysicalType::INT128:
		return ValuesEqual<hugeint_t>(unified, left, right);
	case PhysicalType::UINT128:
		return ValuesEqual<uhugeint_t>(unified, left, right);
	case PhysicalType::FLOAT:
		return FloatsEqual<float>(unified, left, right);
	case PhysicalType::DOUBLE:
		return FloatsEqual<double>(unified, left, right);
	case PhysicalType::INTERVAL:
		return ValuesEqual<interval_t>(unified, left, right);
	case PhysicalType::VARCHAR:
		return ValuesEqual<string_t>(unified, left, right);
	case PhysicalType::STRUCT:
		for (auto &child : format.children) {
			if (!RowsNotDistinct(child, left_row, right_row)) {
				return false;
			}
		}
		return true;
	case PhysicalType::LIST: {
		auto entries = UnifiedVectorFormat::GetData<list_entry_t>(unified);
		auto &left_entry = entries[left];
		auto &right_entry = entries[right];
		if (left_entry.length != right_entry.length) {
			return false;
		}
		for (idx_t k = 0; k < left_entry.length; k++) {
			if (!RowsNotDistinct(format.children[0], left_entry.offset + k, right_entry.offset + k)) {
				return false;
			}
		}
		return true;
	}
	case PhysicalType::ARRAY: {
		auto array_size = ArrayType::GetSize(format.logical_type);
		for (idx_t k = 0; k < array_size; k++) {
			if (!RowsNotDistinct(format.children[0], left * array_size + k, right * array_size + k)) {
				return false;
			}
		}
		return true;
	}
	default:
		throw InternalException("Unsupported type for map keys: %s", format.logical_type);
	}
}

} // namespace

const Vector &MapVector::GetKeys(const Vector &vector) {
	auto &entries = StructVector::GetEntries(ListVector::GetEntry(vector));
	return *entries[0];
}

Vector &MapVector::GetKeys(Vector &vector) {
	auto &entries = StructVector::GetEntries(ListVector::GetEntry(vector));
	return *entries[0];
}

const Vector &MapVector::GetValues(const Vector &vector) {
	auto &entries = StructVector::GetEntries(ListVector::GetEntry(vector));
	return *entries[1];
}

Vector &MapVector::GetValues(Vector &vector) {
	auto &entries = StructVector::GetEntries(ListVector::GetEntry(vector));
	return *entries[1];
}

MapInvalidReason MapVector::CheckMapValidity(Vector &map, idx_t count, const SelectionVector &sel) {
	UnifiedVectorFormat map_format;
	map.ToUnifiedFormat(count, map_format);
	if (map_format.physical_type != PhysicalType::LIST) {
		ThrowUnifiedFormatTypeMismatch(PhysicalType::LIST, map_format.physical_type);
	}
	auto map_entries = UnifiedVectorFormat::GetData<list_entry_t>(map_format);
	auto &keys = MapVector::GetKeys(map);
	auto key_count = ListVector::GetListSize(map);
	RecursiveUnifiedVectorFormat key_format;
	Vector::RecursiveToUnifiedFormat(keys, key_count, key_format);

	// key hashes are computed once for all rows; they only narrow the search for equal keys
	Vector key_hashes(LogicalType::HASH, key_count);
	if (key_count > 0) {
		VectorOperations::Hash(keys, key_hashes, key_count);
		key_hashes.Flatten(key_count);
	}
	auto hash_data = FlatVector::GetData<hash_t>(key_hashes);
	auto hash_position = [&](idx_t position) {
		return static_cast<size_t>(hash_data[position]);
	};
	auto equal_positions = [&](idx_t left, idx_t right) {
		return RowsNotDistinct(key_format, left, right);
	};
	std::unordered_set<idx_t, decltype(hash_position), decltype(equal_positions)> seen_keys(0, hash_position,
	                                                                                         equal_positions);
	for (idx_t row = 0; row < count; row++) {
		auto map_index = map_format.sel->GetIndex(sel.GetIndex(row));
		if (!map_format.validity.RowIsValid(map_index)) {
			continue;
		}
		seen_keys.clear();
		auto &entry = map_entries[map_index];
		for (idx_t position = entry.offset; position < entry.offset + entry.length; position++) {
			auto key_index = key_format.unified.sel->GetIndex(position);
			if (!key_format.unified.validity.RowIsValid(key_index)) {
				return MapInvalidReason::NULL_KEY;
			}
			if (!seen_keys.insert(position).second) {
				return MapInvalidReason::DUPLICATE_KEY;
			}
		}
	}
	return MapInvalidReason::VALID;
}

void MapVector::EvalMapInvalidReason(MapInvalidReason reason) {
	switch (reason) {
	case MapInvalidReason::VALID:
		return;
	case MapInvalidReason::NULL_KEY:
		throw InvalidInputException("Map keys can not be NULL.");
	case MapInvalidReason::DUPLICATE_KEY:
		throw InvalidInputException("Map keys must be unique.");
	case MapInvalidReason::NOT_ALIGNED:
		throw InvalidInputException("The map key list does not align with the map value list.");
	case MapInvalidReason::INVALID_PARAMS:
		throw InvalidInputException("Invalid map argument(s). Valid map arguments are a list of key-value pairs (MAP "
		                            "{'key1': 'val1', ...}), two lists (MAP ([1, 2], [10, 11])), or no arguments.");
	default:
		throw InternalException("MapInvalidReason not implemented");
	}
}

void MapVector::MapConversionVerify(Vector &vector, idx_t count) {
	EvalMapInvalidReason(CheckMapValidity(vector, count, *FlatVector::IncrementalSelectionVector()));
}

} // namespace vellum
