#include "vellum/catalog/mangled_entry_name.hpp"

#include "vellum/catalog/catalog_entry_info.hpp"

namespace vellum {

namespace {

// A 0 byte separates the parts: it orders before every other byte, so all keys
// that start with one entry's mangled name sort together.
const char SEPARATOR = '\0';

} // namespace

MangledEntryName::MangledEntryName(const CatalogEntryInfo &info) {
	auto type_text = CatalogTypeToString(info.type);
	name.reserve(type_text.size() + info.schema.size() + info.name.size() + 2);
	name += type_text;
	name += SEPARATOR;
	name += info.schema;
	name += SEPARATOR;
	name += info.name;
}

MangledDependencyName::MangledDependencyName(const MangledEntryName &first, const MangledEntryName &second) {
	name.reserve(first.name.size() + second.name.size() + 1);
	name += first.name;
	name += SEPARATOR;
	name += second.name;
}

} // namespace vellum
