#pragma once

#include "vellum/common/enums/catalog_type.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! A catalog entry identified by value: its kind, its schema (a schema's own
//! name for a schema) and its name. Names compare byte for byte here; the
//! catalog sets that key on them ignore ASCII case.
struct CatalogEntryInfo {
	CatalogType type = CatalogType::INVALID;
	std::string schema;
	std::string name;

	bool operator==(const CatalogEntryInfo &other) const {
		return type == other.type && schema == other.schema && name == other.name;
	}
	bool operator!=(const CatalogEntryInfo &other) const { return !(*this == other); }

	void Serialize(Serializer &serializer) const;
	static CatalogEntryInfo Deserialize(Deserializer &deserializer);
};

} // namespace vellum
