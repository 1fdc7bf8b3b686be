#include "vellum/catalog/dependency_list.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

LogicalDependency::LogicalDependency() = default;

LogicalDependency::LogicalDependency(CatalogEntry &catalog_entry) {
	if (catalog_entry.type == CatalogType::DEPENDENCY_ENTRY) {
		entry = catalog_entry.Cast<DependencyEntry>().EntryInfo();
		return;
	}
	entry.type = catalog_entry.type;
	if (catalog_entry.type == CatalogType::SCHEMA_ENTRY) {
		entry.schema = catalog_entry.name;
	} else {
		entry.schema = catalog_entry.ParentSchema().name;
	}
	entry.name = catalog_entry.name;
	catalog = catalog_entry.ParentCatalog().GetName();
}

LogicalDependency::LogicalDependency(optional_ptr<Catalog> catalog_p, CatalogEntryInfo entry_p,
                                     std::string catalog_name)
    : entry(std::move(entry_p)), catalog(std::move(catalog_name)) {
	if (catalog_p) {
		catalog = catalog_p->GetName();
	}
}

bool LogicalDependency::operator==(const LogicalDependency &other) const {
	return entry == other.entry && catalog == other.catalog;
}

void ThrowCrossCatalogDependency(const std::string &object_name, const LogicalDependency &dependency,
                                 const std::string &catalog_name) {
	throw DependencyException("Error adding dependency for object \"%s\" - dependency \"%s\" is in catalog \"%s\", "
	                          "which does not match the catalog \"%s\".\nCross catalog dependencies are not supported.",
	                          object_name, dependency.entry.name, dependency.catalog, catalog_name);
}

uint64_t LogicalDependencyHashFunction::operator()(const LogicalDependency &dependency) const {
	auto &entry = dependency.entry;
	return Hash(entry.name.c_str()) ^ Hash(entry.schema.c_str()) ^ Hash(dependency.catalog.c_str()) ^
	       Hash(static_cast<uint64_t>(entry.type));
}

void LogicalDependencyList::AddDependency(CatalogEntry &entry) {
	set.insert(LogicalDependency(entry));
}

void LogicalDependencyList::AddDependency(const LogicalDependency &dependency) {
	set.insert(dependency);
}

bool LogicalDependencyList::Contains(CatalogEntry &entry) {
	return set.count(LogicalDependency(entry)) > 0;
}

void LogicalDependencyList::VerifyDependencies(Catalog &catalog, const std::string &name) {
	auto &catalog_name = catalog.GetName();
	for (auto &dependency : set) {
		if (dependency.catalog != catalog_name) {
			ThrowCrossCatalogDependency(name, dependency, catalog_name);
		}
	}
}

bool LogicalDependencyList::operator==(const LogicalDependencyList &other) const {
	if (set.size() != other.set.size()) {
		return false;
	}
	for (auto &dependency : set) {
		if (other.set.count(dependency) == 0) {
			return false;
		}
	}
	return true;
}

} // namespace vellum
