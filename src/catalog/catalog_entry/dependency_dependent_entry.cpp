#include "vellum/catalog/catalog_entry/dependency_dependent_entry.hpp"

namespace vellum {

DependencyDependentEntry::DependencyDependentEntry(Catalog &catalog, const DependencyInfo &info)
    : DependencyEntry(catalog, DependencyEntryType::DEPENDENT,
                      MangledDependencyName(MangledEntryName(info.subject.entry), MangledEntryName(info.dependent.entry)),
                      info) {}

DependencyDependentEntry::~DependencyDependentEntry() = default;

const CatalogEntryInfo &DependencyDependentEntry::EntryInfo() const {
	return Dependent().entry;
}

const MangledEntryName &DependencyDependentEntry::EntryMangledName() const {
	return DependentMangledName();
}

const CatalogEntryInfo &DependencyDependentEntry::SourceInfo() const {
	return Subject().entry;
}

const MangledEntryName &DependencyDependentEntry::SourceMangledName() const {
	return SubjectMangledName();
}

} // namespace vellum
