#include "vellum/catalog/catalog_entry/dependency_subject_entry.hpp"

namespace vellum {

DependencySubjectEntry::DependencySubjectEntry(Catalog &catalog, const DependencyInfo &info)
    : DependencyEntry(catalog, DependencyEntryType::SUBJECT,
                      MangledDependencyName(MangledEntryName(info.dependent.entry), MangledEntryName(info.subject.entry)),
                      info) {}

DependencySubjectEntry::~DependencySubjectEntry() = default;

const CatalogEntryInfo &DependencySubjectEntry::EntryInfo() const {
	return Subject().entry;
}

const MangledEntryName &DependencySubjectEntry::EntryMangledName() const {
	return SubjectMangledName();
}

const CatalogEntryInfo &DependencySubjectEntry::SourceInfo() const {
	return Dependent().entry;
}

const MangledEntryName &DependencySubjectEntry::SourceMangledName() const {
	return DependentMangledName();
}

} // namespace vellum
