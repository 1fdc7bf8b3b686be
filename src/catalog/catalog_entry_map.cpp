#include "vellum/catalog/catalog_entry_map.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/common/exception.hpp"

namespace vellum {

CatalogEntryMap::CatalogEntryMap() = default;

CatalogEntryMap::~CatalogEntryMap() = default;

void CatalogEntryMap::AddEntry(unique_ptr<CatalogEntry> entry) {
	auto name = entry->name;
	if (entries.find(name) != entries.end()) {
		throw InternalException("Entry with name \"%s\" already exists", name);
	}
	entries.emplace(std::move(name), std::move(entry));
}

void CatalogEntryMap::UpdateEntry(unique_ptr<CatalogEntry> entry) {
	auto chain = entries.find(entry->name);
	if (chain == entries.end()) {
		throw InternalException("Entry with name \"%s\" does not exist", entry->name);
	}
	auto previous = std::move(chain->second);
	entry->SetChild(std::move(previous));
	chain->second = std::move(entry);
}

void CatalogEntryMap::DropEntry(CatalogEntry &entry) {
	auto chain = entries.find(entry.name);
	if (chain == entries.end()) {
		throw InternalException("Attempting to drop entry with name \"%s\" but no chain with that name exists",
		                        entry.name);
	}
	auto child = entry.TakeChild();
	if (entry.HasParent()) {
		// The parent owns the entry: handing it the child destroys the entry.
		entry.Parent().SetChild(std::move(child));
		return;
	}
	D_ASSERT(chain->second.get() == &entry);
	if (!child) {
		entries.erase(chain);
		return;
	}
	chain->second = std::move(child);
}

optional_ptr<CatalogEntry> CatalogEntryMap::GetEntry(const std::string &name) {
	auto chain = entries.find(name);
	if (chain == entries.end()) {
		return nullptr;
	}
	return chain->second.get();
}

} // namespace vellum
