#pragma once

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include <atomic>
#include <string>
#include <vector>

namespace vellum {

//! What the test entries observed of the catalog set's calls on them.
struct EntryEvents {
	std::atomic<int> rollbacks{0};
	std::atomic<int> set_as_root{0};
	std::atomic<int> undo_alters{0};
	std::atomic<int> drops{0};
};

//! An ALTER of a test entry: a rename when new_name is set, otherwise a new
//! version with another payload, or no change at all.
struct TestAlterInfo : public AlterInfo {
	TestAlterInfo(std::string name, std::string new_name, int payload = 0, bool no_change = false,
	              CatalogType entry_type = CatalogType::TABLE_ENTRY)
	    : AlterInfo(AlterType::ALTER_TABLE, std::string(), std::string(), std::move(name),
	                OnEntryNotFound::THROW_EXCEPTION),
	      new_name(std::move(new_name)), payload(payload), no_change(no_change), entry_type(entry_type) {}

	std::string new_name;
	int payload;
	bool no_change;
	CatalogType entry_type;

	CatalogType GetCatalogType() const override { return entry_type; }
	unique_ptr<AlterInfo> Copy() const override {
		return make_uniq<TestAlterInfo>(name, new_name, payload, no_change, entry_type);
	}
	std::string ToString() const override { return "ALTER TEST " + name; }
};

//! A catalog entry of a chosen kind that carries a payload, for exercising
//! the version chains without the real entry classes.
class TestEntry : public InCatalogEntry {
public:
	TestEntry(Catalog &catalog, std::string name, int payload = 0, EntryEvents *events = nullptr,
	          CatalogType type = CatalogType::TABLE_ENTRY)
	    : InCatalogEntry(type, catalog, std::move(name)), payload(payload), events(events) {}

	int payload;
	EntryEvents *events;

	unique_ptr<CatalogEntry> AlterEntry(ClientContext &context, AlterInfo &info) override {
		auto &alter = info.Cast<TestAlterInfo>();
		if (alter.no_change) {
			return nullptr;
		}
		auto new_name = alter.new_name.empty() ? name : alter.new_name;
		return make_uniq<TestEntry>(catalog, new_name, alter.payload, events, type);
	}
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override {
		auto result = make_uniq<TestEntry>(catalog, name, payload, events, type);
		result->comment = comment;
		return std::move(result);
	}
	void UndoAlter(ClientContext &context, AlterInfo &info) override {
		if (events) {
			events->undo_alters++;
		}
	}
	void Rollback(CatalogEntry &prev_entry) override {
		if (events) {
			events->rollbacks++;
		}
	}
	void SetAsRoot() override {
		if (events) {
			events->set_as_root++;
		}
	}
	void OnDrop() override {
		if (events) {
			events->drops++;
		}
	}
	//! Test entries stand in for entries of the catalog's main schema, which is
	//! how the dependency manager names them.
	SchemaCatalogEntry &ParentSchema() override {
		return catalog.GetSchema(CatalogTransaction::GetSystemTransaction(catalog.GetDatabase()), "main");
	}
	const SchemaCatalogEntry &ParentSchema() const override {
		return catalog.GetSchema(CatalogTransaction::GetSystemTransaction(catalog.GetDatabase()), "main");
	}
};

//! Search entries as "catalog|schema" texts, for compact comparisons; an empty catalog or
//! schema leaves its side of the bar empty.
inline std::vector<std::string> SearchEntryPairs(const vector<CatalogSearchEntry> &entries) {
	std::vector<std::string> result;
	for (auto &entry : entries) {
		result.push_back(entry.catalog + "|" + entry.schema);
	}
	return result;
}

inline int Payload(optional_ptr<CatalogEntry> entry) {
	return entry->Cast<TestEntry>().payload;
}

//! A database instance with one attached in-memory database "memdb".
struct TestDatabase {
	TestDatabase() : db(OpenTestInstanceWithDefault("memdb")) {}

	shared_ptr<DatabaseInstance> db;

	Catalog &GetCatalog(const std::string &name = "memdb") {
		ClientContext context(db);
		return *Catalog::GetCatalogEntry(context, name);
	}
};

//! One connection with helpers to run its transaction.
struct TestConnection {
	explicit TestConnection(TestDatabase &database) : context(database.db) {}

	ClientContext context;

	void Begin() { context.transaction.BeginTransaction(); }
	void Commit() { context.transaction.Commit(); }
	void Rollback() { context.transaction.Rollback(); }
	CatalogTransaction Transaction(Catalog &catalog) { return catalog.GetCatalogTransaction(context); }
};

} // namespace vellum
