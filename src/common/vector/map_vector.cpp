#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/value_set.hpp"
#include "vellum/common/types/vector.hpp"

namespace vellum {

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
	UnifiedVectorFormat key_format;
	keys.ToUnifiedFormat(ListVector::GetListSize(map), key_format);

	for (idx_t row = 0; row < count; row++) {
		auto map_index = map_format.sel->GetIndex(sel.GetIndex(row));
		if (!map_format.validity.RowIsValid(map_index)) {
			continue;
		}
		// keys compare as values, with the same equality as map values built one by one
		value_set_t unique_keys;
		auto &entry = map_entries[map_index];
		for (idx_t position = entry.offset; position < entry.offset + entry.length; position++) {
			if (!key_format.validity.RowIsValid(key_format.sel->GetIndex(position))) {
				return MapInvalidReason::NULL_KEY;
			}
			if (!unique_keys.insert(Vector::GetValue(keys, position)).second) {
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
