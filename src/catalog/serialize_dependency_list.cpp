// The persisted form of the dependencies a create record carries. The field
// ids and names are a storage format: never renumber them.

#include "vellum/catalog/dependency_list.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

void CatalogEntryInfo::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<CatalogType>(100, "type", type);
	serializer.WritePropertyWithDefault<std::string>(101, "schema", schema);
	serializer.WritePropertyWithDefault<std::string>(102, "name", name);
}

CatalogEntryInfo CatalogEntryInfo::Deserialize(Deserializer &deserializer) {
	CatalogEntryInfo result;
	deserializer.ReadProperty<CatalogType>(100, "type", result.type);
	deserializer.ReadPropertyWithDefault<std::string>(101, "schema", result.schema);
	deserializer.ReadPropertyWithDefault<std::string>(102, "name", result.name);
	return result;
}

void LogicalDependency::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<CatalogEntryInfo>(100, "entry", entry);
	serializer.WritePropertyWithDefault<std::string>(101, "catalog", catalog);
}

LogicalDependency LogicalDependency::Deserialize(Deserializer &deserializer) {
	auto entry = deserializer.ReadProperty<CatalogEntryInfo>(100, "entry");
	auto catalog_name = deserializer.ReadPropertyWithDefault<std::string>(101, "catalog");
	// A reader that loads a catalog names it; its name wins over the stored one,
	// which may name the database under an earlier alias.
	return LogicalDependency(deserializer.TryGetCatalog(), std::move(entry), std::move(catalog_name));
}

void LogicalDependencyList::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<set_t>(100, "set", set);
}

LogicalDependencyList LogicalDependencyList::Deserialize(Deserializer &deserializer) {
	LogicalDependencyList result;
	deserializer.ReadProperty<set_t>(100, "set", result.set);
	return result;
}

} // namespace vellum
