#pragma once

#include "vellum/catalog/catalog_entry_info.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/catalog/mangled_entry_name.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <functional>

namespace vellum {

class CatalogEntry;

//! One of the dependency manager's catalog sets seen through the records of
//! one source entry: names given to it are the other end's mangled names, and
//! it files them under the source's. Built on the stack for one operation; it
//! does not own the set.
class DependencyCatalogSet {
public:
	DependencyCatalogSet(CatalogSet &set, const CatalogEntryInfo &source);

	//! The record key of the source and the other end.
	MangledDependencyName ApplyPrefix(const MangledEntryName &name) const;

	//! CatalogSet::CreateEntry under the record key, with no dependencies.
	bool CreateEntry(CatalogTransaction transaction, const MangledEntryName &name, unique_ptr<CatalogEntry> record);
	//! The visible record, or null.
	optional_ptr<CatalogEntry> GetEntry(CatalogTransaction transaction, const MangledEntryName &name);
	CatalogSetLookupResult GetEntryDetailed(CatalogTransaction transaction, const MangledEntryName &name);
	bool DropEntry(CatalogTransaction transaction, const MangledEntryName &name, bool cascade,
	               bool allow_drop_internal = false);
	//! Visits the source's records visible to the transaction, ordered by the
	//! other end's mangled name. The callback runs under the set's lock and must
	//! not create or drop records of this set.
	void Scan(CatalogTransaction transaction, const std::function<void(CatalogEntry &)> &callback);

private:
	CatalogSet &set;
	CatalogEntryInfo info;
	MangledEntryName mangled_name;
};

} // namespace vellum
