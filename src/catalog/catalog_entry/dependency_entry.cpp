#include "vellum/catalog/catalog_entry/dependency_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/enums/enum_name_table.hpp"

namespace vellum {

namespace {

const EnumNameEntry DEPENDENCY_ENTRY_TYPE_NAMES[] = {{0, "SUBJECT"}, {1, "DEPENDENT"}};

} // namespace

template <>
const char *EnumUtil::ToChars<DependencyEntryType>(DependencyEntryType value) {
	return EnumNameLookup(DEPENDENCY_ENTRY_TYPE_NAMES, "DependencyEntryType", static_cast<uint32_t>(value));
}

template <>
DependencyEntryType EnumUtil::FromString<DependencyEntryType>(const char *value) {
	return static_cast<DependencyEntryType>(
	    EnumValueLookup(DEPENDENCY_ENTRY_TYPE_NAMES, "DependencyEntryType", value));
}

DependencyEntry::DependencyEntry(Catalog &catalog, DependencyEntryType side, const MangledDependencyName &name,
                                 const DependencyInfo &info)
    : InCatalogEntry(CatalogType::DEPENDENCY_ENTRY, catalog, name.name),
      dependent_name(MangledEntryName(info.dependent.entry)), subject_name(MangledEntryName(info.subject.entry)),
      dependent(info.dependent), subject(info.subject), side(side) {
	// The temporary catalog accepts only temporary entries; its records are too.
	if (catalog.IsTemporaryCatalog()) {
		temporary = true;
	}
}

DependencyEntry::~DependencyEntry() = default;

} // namespace vellum
