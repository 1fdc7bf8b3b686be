#pragma once

#include "vellum/catalog/catalog_entry/dependency_entry.hpp"

namespace vellum {

//! The record filed under the subject that names its dependent: what depends
//! on an entry. Kept in the dependency manager's dependents set.
class DependencyDependentEntry : public DependencyEntry {
public:
	DependencyDependentEntry(Catalog &catalog, const DependencyInfo &info);
	~DependencyDependentEntry() override;

	const CatalogEntryInfo &EntryInfo() const override;
	const MangledEntryName &EntryMangledName() const override;
	const CatalogEntryInfo &SourceInfo() const override;
	const MangledEntryName &SourceMangledName() const override;
};

} // namespace vellum
