#pragma once

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/dependency.hpp"
#include "vellum/catalog/mangled_entry_name.hpp"
#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

class Catalog;

//! Which end of a dependency a record is filed under.
enum class DependencyEntryType : uint8_t {
	//! Filed under the dependent: names an entry the dependent depends on.
	SUBJECT = 0,
	//! Filed under the subject: names an entry that depends on it.
	DEPENDENT = 1
};

template <>
const char *EnumUtil::ToChars<DependencyEntryType>(DependencyEntryType value);
template <>
DependencyEntryType EnumUtil::FromString<DependencyEntryType>(const char *value);

//! One half of a recorded dependency, kept as an ordinary versioned entry in
//! one of the dependency manager's catalog sets. Every dependency is stored
//! twice, once under each end (the record's source); the other end is the
//! record's entry. Records are never altered: a change drops the record and
//! creates another. Immutable after construction.
class DependencyEntry : public InCatalogEntry {
public:
	~DependencyEntry() override;

	const MangledEntryName &DependentMangledName() const { return dependent_name; }
	const MangledEntryName &SubjectMangledName() const { return subject_name; }
	const DependencyDependent &Dependent() const { return dependent; }
	const DependencySubject &Subject() const { return subject; }
	DependencyEntryType Side() const { return side; }

	//! The end the record names (not the one it is filed under).
	virtual const CatalogEntryInfo &EntryInfo() const = 0;
	virtual const MangledEntryName &EntryMangledName() const = 0;
	//! The end the record is filed under.
	virtual const CatalogEntryInfo &SourceInfo() const = 0;
	virtual const MangledEntryName &SourceMangledName() const = 0;

protected:
	DependencyEntry(Catalog &catalog, DependencyEntryType side, const MangledDependencyName &name,
	                const DependencyInfo &info);

private:
	const MangledEntryName dependent_name;
	const MangledEntryName subject_name;
	const DependencyDependent dependent;
	const DependencySubject subject;
	const DependencyEntryType side;
};

} // namespace vellum
