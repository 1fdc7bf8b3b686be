#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <map>
#include <string>

namespace vellum {

class CatalogEntry;

//! The version chains of one catalog set: name to newest version, ordered by
//! name with ASCII case ignored (so names differing only in case share a
//! chain). Not locked: the owning set guards it with its catalog_lock.
class CatalogEntryMap {
public:
	using map_t = std::map<std::string, unique_ptr<CatalogEntry>, CaseInsensitiveStringCompare>;

	CatalogEntryMap();
	~CatalogEntryMap();

	//! Starts a chain with the value; InternalException when the name has one.
	void AddEntry(unique_ptr<CatalogEntry> entry);
	//! Puts the value on top of its name's chain; InternalException without a chain.
	void UpdateEntry(unique_ptr<CatalogEntry> entry);
	//! Unlinks the version from its chain and destroys it; the chain goes when
	//! it was its only version. InternalException without a chain.
	void DropEntry(CatalogEntry &entry);
	//! The newest version, or null.
	optional_ptr<CatalogEntry> GetEntry(const std::string &name);

	map_t &Entries() { return entries; }

private:
	map_t entries;
};

} // namespace vellum
