#include "vellum/function/cast/map_cast_info.hpp"

#include "vellum/common/types.hpp"

namespace vellum {

namespace {

//! The entry of `map` that stands for the generic form of `type`: the bare DECIMAL, the
//! STRUCT, LIST, UNION and ARRAY over ANY, a MAP whose key and value are ANY or equal to
//! those of `type`, and ANY for every other id. Only the id of `type` picks the key; its
//! children are not looked at, except the key and value types of a MAP.
template <class MAP_VALUE_TYPE>
typename type_map_t<MAP_VALUE_TYPE>::iterator RelaxedTypeMatch(type_map_t<MAP_VALUE_TYPE> &map,
                                                               const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::DECIMAL:
		return map.find(LogicalType(LogicalTypeId::DECIMAL));
	case LogicalTypeId::STRUCT:
		return map.find(LogicalType::STRUCT({{"any", LogicalType::ANY}}));
	case LogicalTypeId::LIST:
		return map.find(LogicalType::LIST(LogicalType::ANY));
	case LogicalTypeId::UNION:
		return map.find(LogicalType::UNION({{"any", LogicalType::ANY}}));
	case LogicalTypeId::ARRAY:
		return map.find(LogicalType::ARRAY(LogicalType::ANY, optional_idx()));
	case LogicalTypeId::MAP:
		// No single key serves every map; the first registered map whose key and value
		// each are ANY or equal to those of `type` is taken.
		for (auto it = map.begin(); it != map.end(); ++it) {
			auto &entry_type = it->first;
			if (entry_type.id() != LogicalTypeId::MAP) {
				continue;
			}
			auto &entry_key = MapType::KeyType(entry_type);
			auto &entry_value = MapType::ValueType(entry_type);
			bool key_matches = entry_key.id() == LogicalTypeId::ANY || entry_key == MapType::KeyType(type);
			bool value_matches = entry_value.id() == LogicalTypeId::ANY || entry_value == MapType::ValueType(type);
			if (key_matches && value_matches) {
				return it;
			}
		}
		return map.end();
	default:
		return map.find(LogicalType(LogicalTypeId::ANY));
	}
}

//! The entry of `map` for `type` itself, else for its generic form.
template <class MAP_VALUE_TYPE>
typename type_map_t<MAP_VALUE_TYPE>::iterator FindTypeEntry(type_map_t<MAP_VALUE_TYPE> &map, const LogicalType &type) {
	auto entry = map.find(type);
	if (entry != map.end()) {
		return entry;
	}
	return RelaxedTypeMatch(map, type);
}

//! The entry of `map` for the id, else for ANY.
template <class MAP_VALUE_TYPE>
typename type_id_map_t<MAP_VALUE_TYPE>::iterator FindTypeIdEntry(type_id_map_t<MAP_VALUE_TYPE> &map, LogicalTypeId id) {
	auto entry = map.find(id);
	if (entry != map.end()) {
		return entry;
	}
	return map.find(LogicalTypeId::ANY);
}

} // namespace

MapCastInfo::~MapCastInfo() {
	casts.clear();
}

optional_ptr<MapCastNode> MapCastInfo::GetEntry(const LogicalType &source, const LogicalType &target) {
	// A source id with an entry of its own never falls back to ANY, even when none of its
	// registered types matches: the id entry decides.
	auto source_id_entry = FindTypeIdEntry(casts, source.id());
	if (source_id_entry == casts.end()) {
		return nullptr;
	}
	auto source_entry = FindTypeEntry(source_id_entry->second, source);
	if (source_entry == source_id_entry->second.end()) {
		return nullptr;
	}
	auto target_id_entry = FindTypeIdEntry(source_entry->second, target.id());
	if (target_id_entry == source_entry->second.end()) {
		return nullptr;
	}
	auto target_entry = FindTypeEntry(target_id_entry->second, target);
	if (target_entry == target_id_entry->second.end()) {
		return nullptr;
	}
	return &target_entry->second;
}

bool MapCastInfo::AddEntry(const LogicalType &source, const LogicalType &target, MapCastNode node) {
	auto &target_entries = casts[source.id()][source][target.id()];
	return target_entries.emplace(target, std::move(node)).second;
}

BoundCastInfo MapCastFunction(BindCastInput &input, const LogicalType &source, const LogicalType &target) {
	auto &map_info = input.info->Cast<MapCastInfo>();
	auto entry = map_info.GetEntry(source, target);
	if (!entry) {
		return nullptr;
	}
	if (entry->bind_function) {
		return entry->bind_function(input, source, target);
	}
	return entry->stored_cast.Copy();
}

} // namespace vellum
