#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/sequence_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/vell_table_entry.hpp"
#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/parser/statement/select_statement.hpp"

#include "../helpers/error_capture.hpp"

#include <initializer_list>

namespace vellum {

namespace {

//! A database with two connections, each writing to the test database in its
//! own transaction.
class DependencyManagerTest : public ::testing::Test {
protected:
	DependencyManagerTest() : catalog(database.GetCatalog()), a(database), b(database) {}

	~DependencyManagerTest() override {
		for (auto connection : {&a, &b}) {
			if (connection->context.transaction.HasActiveTransaction()) {
				connection->Rollback();
			}
		}
	}

	void Begin(TestConnection &connection) {
		connection.Begin();
		MetaTransaction::Get(connection.context).ModifyDatabase(catalog.GetAttached());
		connection.Transaction(catalog);
	}
	VellSchemaEntry &Schema(TestConnection &connection, const std::string &name = "main") {
		return catalog.GetSchema(connection.context, name).Cast<VellSchemaEntry>();
	}
	void CreateSchema(TestConnection &connection, const std::string &name) {
		CreateSchemaInfo info;
		info.schema = name;
		catalog.CreateSchema(connection.context, info);
	}
	//! name(id INTEGER) in the schema.
	CatalogEntry &CreateTable(TestConnection &connection, const std::string &name,
	                          const std::string &schema_name = "main") {
		auto &schema = Schema(connection, schema_name);
		auto info = make_uniq<CreateTableInfo>(schema, name);
		info->columns.AddColumn(ColumnDefinition("id", LogicalType::INTEGER));
		auto binder = Binder::CreateBinder(connection.context);
		auto bound = binder->BindCreateTableInfo(std::move(info), schema);
		return *schema.CreateTable(connection.Transaction(catalog), *bound);
	}
	void Drop(TestConnection &connection, CatalogType type, const std::string &name, bool cascade = false,
	          const std::string &schema = "main") {
		DropInfo info;
		info.type = type;
		info.schema = schema;
		info.name = name;
		info.cascade = cascade;
		catalog.DropEntry(connection.context, info);
	}
	optional_ptr<CatalogEntry> Lookup(TestConnection &connection, CatalogType type, const std::string &name,
	                                  const std::string &schema = "main") {
		auto found = catalog.GetSchema(connection.Transaction(catalog), schema, OnEntryNotFound::RETURN_NULL);
		if (!found) {
			return nullptr;
		}
		return found->GetEntry(connection.Transaction(catalog), type, name);
	}

	TestDatabase database;
	Catalog &catalog;
	TestConnection a;
	TestConnection b;
};

} // namespace

// ---------------------------------------------------------------------------
// Concurrent creates and drops
// ---------------------------------------------------------------------------

// A creates an entry in schema s, B drops s and commits first. Without the
// dependency of the entry on its schema, both commits would pass and the
// cleanup of B's drop would free the schema (and the set holding A's entry)
// before A's own cleanup reaches it.
TEST_F(DependencyManagerTest, CreateInASchemaThatAnotherTransactionDroppedFailsAtCommit) {
	Begin(a);
	CreateSchema(a, "s");
	a.Commit();

	Begin(a);
	CreateTable(a, "t", "s");
	Begin(b);
	Drop(b, CatalogType::SCHEMA_ENTRY, "s");
	b.Commit();
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { a.Commit(); }),
	          "Failed to commit: Could not commit creation of dependency, subject \"s\" has been deleted");

	Begin(a);
	EXPECT_FALSE(catalog.GetSchema(a.Transaction(catalog), "s", OnEntryNotFound::RETURN_NULL));
	a.Commit();
}

} // namespace vellum
