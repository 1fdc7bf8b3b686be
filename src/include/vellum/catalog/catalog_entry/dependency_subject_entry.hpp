#pragma once

#include "vellum/catalog/catalog_entry/dependency_entry.hpp"

namespace vellum {

//! The record filed under the dependent that names its subject: what an entry
//! depends on. Kept in the dependency manager's subjects set.
class DependencySubjectEntry : public DependencyEntry {
public:
	DependencySubjectEntry(Catalog &catalog, const DependencyInfo &info);
	~DependencySubjectEntry() override;

	const CatalogEntryInfo &EntryInfo() const override;
	const MangledEntryName &EntryMangledName() const override;
	const CatalogEntryInfo &SourceInfo() const override;
	const MangledEntryName &SourceMangledName() const override;
};

} // namespace vellum
