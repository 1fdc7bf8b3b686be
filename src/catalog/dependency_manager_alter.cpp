#include "vellum/catalog/catalog_entry/dependency_entry.hpp"
#include "vellum/catalog/dependency_manager.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"

// Changes to an entry that keep it: alters, which move its records to the new
// version, and ownership, which records that one entry owns another.

namespace vellum {

namespace {

//! The alters that leave what depends on an entry valid.
bool AlterKeepsDependents(AlterInfo &info) {
	switch (info.type) {
	case AlterType::ALTER_TABLE: {
		auto alter_table_type = info.Cast<AlterTableInfo>().alter_table_type;
		return alter_table_type == AlterTableType::ADD_COLUMN ||
		       alter_table_type == AlterTableType::FOREIGN_KEY_CONSTRAINT;
	}
	case AlterType::SET_COMMENT:
	case AlterType::SET_COLUMN_COMMENT:
		return true;
	default:
		return false;
	}
}

} // namespace

void DependencyManager::AlterObject(CatalogTransaction transaction, CatalogEntry &old_obj, CatalogEntry &new_obj,
                                    AlterInfo &info) {
	if (IsSystemEntry(new_obj)) {
		return;
	}
	auto old_info = GetLookupProperties(old_obj);
	auto new_info = GetLookupProperties(new_obj);

	vector<reference<DependencyEntry>> records;
	ScanDependents(transaction, old_info, [&](DependencyEntry &record) { records.push_back(record); });
	vector<DependencyInfo> dependencies;
	for (auto &record : records) {
		if (!AlterKeepsDependents(info)) {
			throw DependencyException("Cannot alter entry \"%s\" because there are entries that depend on it.",
			                          old_obj.name);
		}
		auto dependency = DependencyInfo::FromDependent(record.get());
		dependency.subject.entry = new_info;
		dependencies.push_back(std::move(dependency));
	}

	records.clear();
	ScanSubjects(transaction, old_info, [&](DependencyEntry &record) { records.push_back(record); });
	for (auto &record : records) {
		if (!LookupEntry(transaction, record.get())) {
			continue;
		}
		auto dependency = DependencyInfo::FromSubject(record.get());
		dependency.dependent.entry = new_info;
		dependencies.push_back(std::move(dependency));
	}

	if (!StringUtil::CIEquals(old_obj.name, new_obj.name)) {
		CleanupDependencies(transaction, old_obj);
	}
	// Under an unchanged name this replaces each pair of records.
	for (auto &dependency : dependencies) {
		CreateDependency(transaction, dependency);
	}
}

void DependencyManager::AddOwnership(CatalogTransaction transaction, CatalogEntry &owner, CatalogEntry &entry) {
	if (IsSystemEntry(entry) || IsSystemEntry(owner)) {
		return;
	}
	auto owner_info = GetLookupProperties(owner);
	auto entry_info = GetLookupProperties(entry);

	// The owner must not be owned itself.
	vector<reference<DependencyEntry>> records;
	ScanDependents(transaction, owner_info, [&](DependencyEntry &record) { records.push_back(record); });
	for (auto &record : records) {
		if (record.get().Dependent().flags.IsOwnedBy()) {
			throw DependencyException("%s can not become the owner, it is already owned by %s", owner.name,
			                          record.get().EntryInfo().name);
		}
	}

	// The entry must not own anything itself.
	records.clear();
	ScanSubjects(transaction, entry_info, [&](DependencyEntry &record) { records.push_back(record); });
	for (auto &record : records) {
		auto subject = LookupEntry(transaction, record.get());
		if (subject && record.get().Dependent().flags.IsOwnedBy()) {
			throw DependencyException("%s already owns %s. Cannot have circular dependencies", entry.name,
			                          subject->name);
		}
	}

	// The entry may have one owner; making the same owner its owner again passes.
	records.clear();
	ScanDependents(transaction, entry_info, [&](DependencyEntry &record) { records.push_back(record); });
	for (auto &record : records) {
		auto dependent = LookupEntry(transaction, record.get());
		if (dependent && record.get().Subject().flags.IsOwnership() && dependent.get() != &owner) {
			throw DependencyException("%s is already owned by %s", entry.name, dependent->name);
		}
	}

	DependencyInfo info {DependencyDependent {owner_info, DependencyDependentFlags().SetOwnedBy()},
	                     DependencySubject {entry_info, DependencySubjectFlags().SetOwnership()}};
	CreateDependency(transaction, info);
}

} // namespace vellum
