#include "vellum/catalog/dependency_catalog_set.hpp"

#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

DependencyCatalogSet::DependencyCatalogSet(CatalogSet &set, const CatalogEntryInfo &source)
    : set(set), info(source), mangled_name(source) {}

MangledDependencyName DependencyCatalogSet::ApplyPrefix(const MangledEntryName &name) const {
	return MangledDependencyName(mangled_name, name);
}

bool DependencyCatalogSet::CreateEntry(CatalogTransaction transaction, const MangledEntryName &name,
                                       unique_ptr<CatalogEntry> record) {
	LogicalDependencyList empty_dependencies;
	return set.CreateEntry(transaction, ApplyPrefix(name).name, std::move(record), empty_dependencies);
}

optional_ptr<CatalogEntry> DependencyCatalogSet::GetEntry(CatalogTransaction transaction,
                                                          const MangledEntryName &name) {
	return set.GetEntry(transaction, ApplyPrefix(name).name);
}

CatalogSetLookupResult DependencyCatalogSet::GetEntryDetailed(CatalogTransaction transaction,
                                                              const MangledEntryName &name) {
	return set.GetEntryDetailed(transaction, ApplyPrefix(name).name);
}

bool DependencyCatalogSet::DropEntry(CatalogTransaction transaction, const MangledEntryName &name, bool cascade,
                                     bool allow_drop_internal) {
	return set.DropEntry(transaction, ApplyPrefix(name).name, cascade, allow_drop_internal);
}

void DependencyCatalogSet::Scan(CatalogTransaction transaction, const std::function<void(CatalogEntry &)> &callback) {
	set.ScanWithPrefix(
	    transaction,
	    [&](CatalogEntry &entry) {
		    auto &record = entry.Cast<DependencyEntry>();
		    // The prefix of `t` also covers the records of `t2`: keep only this source's.
		    if (StringUtil::CIEquals(record.SourceMangledName().name, mangled_name.name)) {
			    callback(entry);
		    }
	    },
	    mangled_name.name);
}

} // namespace vellum
