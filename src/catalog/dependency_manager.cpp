#include "vellum/catalog/dependency_manager.hpp"

#include "vellum/catalog/catalog_entry/dependency_dependent_entry.hpp"
#include "vellum/catalog/catalog_entry/dependency_subject_entry.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/dependency_catalog_set.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"

// The records themselves: naming entries, finding the records filed under an
// entry, and writing and removing pairs of records. Records are always written
// and removed in pairs, the dependent record first.

namespace vellum {

DependencyManager::DependencyManager(VellCatalog &catalog)
    : catalog(catalog), subjects(make_uniq<CatalogSet>(catalog)), dependents(make_uniq<CatalogSet>(catalog)) {}

DependencyManager::~DependencyManager() = default;

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

MangledEntryName DependencyManager::MangleName(const CatalogEntryInfo &info) {
	return MangledEntryName(info);
}

MangledEntryName DependencyManager::MangleName(const CatalogEntry &entry) {
	if (entry.type == CatalogType::DEPENDENCY_ENTRY) {
		return entry.Cast<DependencyEntry>().EntryMangledName();
	}
	return MangledEntryName(GetLookupProperties(entry));
}

std::string DependencyManager::GetSchema(const CatalogEntry &entry) {
	if (entry.type == CatalogType::SCHEMA_ENTRY) {
		return entry.name;
	}
	return entry.ParentSchema().name;
}

CatalogEntryInfo DependencyManager::GetLookupProperties(const CatalogEntry &entry) {
	if (entry.type == CatalogType::DEPENDENCY_ENTRY) {
		return entry.Cast<DependencyEntry>().EntryInfo();
	}
	CatalogEntryInfo info;
	info.type = entry.type;
	info.schema = GetSchema(entry);
	info.name = entry.name;
	return info;
}

bool DependencyManager::IsSystemEntry(CatalogEntry &entry) {
	if (entry.internal) {
		return true;
	}
	switch (entry.type) {
	case CatalogType::RENAMED_ENTRY:
	case CatalogType::DEPENDENCY_ENTRY:
	case CatalogType::DATABASE_ENTRY:
		return true;
	default:
		return false;
	}
}

optional_ptr<CatalogEntry> DependencyManager::LookupEntry(CatalogTransaction transaction, CatalogEntry &entry) {
	if (entry.type != CatalogType::DEPENDENCY_ENTRY) {
		return &entry;
	}
	auto info = GetLookupProperties(entry);
	auto schema = catalog.GetSchema(transaction, info.schema, OnEntryNotFound::RETURN_NULL);
	if (info.type == CatalogType::SCHEMA_ENTRY || !schema) {
		return schema;
	}
	return schema->GetEntry(transaction, info.type, info.name);
}

// ---------------------------------------------------------------------------
// Scanning the records of one entry
// ---------------------------------------------------------------------------

void DependencyManager::ScanSetInternal(CatalogTransaction transaction, const CatalogEntryInfo &info,
                                        bool scan_subjects, const record_callback_t &callback) {
	DependencyCatalogSet records(scan_subjects ? Subjects() : Dependents(), info);
	records.Scan(transaction, [&](CatalogEntry &record) { callback(record.Cast<DependencyEntry>()); });
}

void DependencyManager::ScanSubjects(CatalogTransaction transaction, const CatalogEntryInfo &info,
                                     const record_callback_t &callback) {
	ScanSetInternal(transaction, info, true, callback);
}

void DependencyManager::ScanDependents(CatalogTransaction transaction, const CatalogEntryInfo &info,
                                       const record_callback_t &callback) {
	ScanSetInternal(transaction, info, false, callback);
}

// ---------------------------------------------------------------------------
// Writing and removing records
// ---------------------------------------------------------------------------

void DependencyManager::CreateSubject(CatalogTransaction transaction, const DependencyInfo &info) {
	DependencyCatalogSet records(Subjects(), info.dependent.entry);
	auto record = make_uniq<DependencySubjectEntry>(catalog, info);
	auto name = record->EntryMangledName();
	records.CreateEntry(transaction, name, std::move(record));
}

void DependencyManager::CreateDependent(CatalogTransaction transaction, const DependencyInfo &info) {
	DependencyCatalogSet records(Dependents(), info.subject.entry);
	auto record = make_uniq<DependencyDependentEntry>(catalog, info);
	auto name = record->EntryMangledName();
	records.CreateEntry(transaction, name, std::move(record));
}

void DependencyManager::CreateDependency(CatalogTransaction transaction, DependencyInfo &info) {
	DependencyCatalogSet subject_records(Subjects(), info.dependent.entry);
	DependencyCatalogSet dependent_records(Dependents(), info.subject.entry);
	auto subject_name = MangleName(info.subject.entry);
	auto dependent_name = MangleName(info.dependent.entry);

	// Recording a dependency again keeps one pair, with the flags of both.
	auto existing_subject = subject_records.GetEntry(transaction, subject_name);
	auto existing_dependent = dependent_records.GetEntry(transaction, dependent_name);
	if (existing_subject) {
		info.subject.flags.Apply(existing_subject->Cast<DependencyEntry>().Subject().flags);
		subject_records.DropEntry(transaction, subject_name, false);
	}
	if (existing_dependent) {
		info.dependent.flags.Apply(existing_dependent->Cast<DependencyEntry>().Dependent().flags);
		dependent_records.DropEntry(transaction, dependent_name, false);
	}
	CreateDependent(transaction, info);
	CreateSubject(transaction, info);
}

void DependencyManager::RemoveDependency(CatalogTransaction transaction, const DependencyInfo &info) {
	DependencyCatalogSet dependent_records(Dependents(), info.subject.entry);
	DependencyCatalogSet subject_records(Subjects(), info.dependent.entry);
	auto dependent_name = MangleName(info.dependent.entry);
	auto subject_name = MangleName(info.subject.entry);
	if (dependent_records.GetEntry(transaction, dependent_name)) {
		dependent_records.DropEntry(transaction, dependent_name, false);
	}
	if (subject_records.GetEntry(transaction, subject_name)) {
		subject_records.DropEntry(transaction, subject_name, false);
	}
}

void DependencyManager::CleanupDependencies(CatalogTransaction transaction, CatalogEntry &object) {
	auto info = GetLookupProperties(object);
	// Collected first: records cannot be dropped while their set is scanned.
	vector<DependencyInfo> to_remove;
	ScanSubjects(transaction, info,
	             [&](DependencyEntry &record) { to_remove.push_back(DependencyInfo::FromSubject(record)); });
	ScanDependents(transaction, info,
	               [&](DependencyEntry &record) { to_remove.push_back(DependencyInfo::FromDependent(record)); });
	for (auto &dependency : to_remove) {
		RemoveDependency(transaction, dependency);
	}
}

// ---------------------------------------------------------------------------
// New entries
// ---------------------------------------------------------------------------

void DependencyManager::AddObject(CatalogTransaction transaction, CatalogEntry &object,
                                  const LogicalDependencyList &dependencies) {
	if (IsSystemEntry(object)) {
		return;
	}
	CreateDependencies(transaction, object, dependencies);
}

void DependencyManager::CreateDependencies(CatalogTransaction transaction, CatalogEntry &object,
                                           const LogicalDependencyList &dependencies) {
	auto &catalog_name = object.ParentCatalog().GetName();
	// Every dependency is checked before the first record is written.
	for (auto &dependency : dependencies.Set()) {
		if (dependency.catalog != catalog_name) {
			ThrowCrossCatalogDependency(object.name, dependency, catalog_name);
		}
	}
	DependencyDependentFlags dependent_flags;
	if (object.type != CatalogType::INDEX_ENTRY) {
		// An index goes with its table; everything else holds its subjects back.
		dependent_flags.SetRegular();
	}
	auto object_info = GetLookupProperties(object);
	for (auto &dependency : dependencies.Set()) {
		DependencyInfo info {DependencyDependent {object_info, dependent_flags},
		                     DependencySubject {dependency.entry, DependencySubjectFlags()}};
		CreateDependency(transaction, info);
	}
}

void DependencyManager::VerifyExistence(CatalogTransaction transaction, DependencyEntry &record) {
	// An ownership record must not outlive its owner; any other record must not
	// outlive the entry depended on.
	auto &tested = record.Subject().flags.IsOwnership() ? record.SourceInfo() : record.EntryInfo();
	auto lookup = catalog.GetSchemaCatalogSet().GetEntryDetailed(transaction, tested.schema);
	if (tested.type != CatalogType::SCHEMA_ENTRY && lookup.Found()) {
		EntryLookupInfo lookup_info(tested.type, tested.name);
		lookup = lookup.entry->Cast<SchemaCatalogEntry>().LookupEntryDetailed(transaction, lookup_info);
	}
	if (lookup.outcome == CatalogSetLookupOutcome::DROPPED) {
		throw DependencyException("Could not commit creation of dependency, subject \"%s\" has been deleted",
		                          tested.name);
	}
}

} // namespace vellum
