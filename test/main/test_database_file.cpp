#include "../helpers/error_capture.hpp"
#include "../helpers/temp_directory.hpp"
#include "../helpers/test_database.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/storage/magic_bytes.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/transaction/meta_transaction.hpp"

#include <gtest/gtest.h>

#include <string>

// Database files opened through the handle or attached to a running database: what is created
// through the catalog is still there when the file is opened again.

namespace vellum {

namespace {

//! Creates the schema "analytics" and the table "analytics.events" (id BIGINT, name VARCHAR) in
//! the database, in one committed transaction of a new connection.
void CreateAnalytics(DatabaseInstance &db, const std::string &database_name) {
	Connection connection(db);
	auto &context = *connection.context;
	context.transaction.BeginTransaction();
	auto &catalog = Catalog::GetCatalog(context, database_name);
	// What the planner does for a statement that writes.
	MetaTransaction::Get(context).ModifyDatabase(catalog.GetAttached());
	CreateSchemaInfo schema;
	schema.catalog = database_name;
	schema.schema = "analytics";
	catalog.CreateSchema(context, schema);
	auto table = make_uniq<CreateTableInfo>(database_name, "analytics", "events");
	table->columns.AddColumn(ColumnDefinition("id", LogicalType::BIGINT));
	table->columns.AddColumn(ColumnDefinition("name", LogicalType::VARCHAR));
	catalog.CreateTable(context, std::move(table));
	context.transaction.Commit();
}

//! The column names of "analytics.events" in the database; empty when the schema or the table is
//! missing.
std::vector<std::string> EventColumns(DatabaseInstance &db, const std::string &database_name) {
	Connection connection(db);
	auto &context = *connection.context;
	std::vector<std::string> result;
	context.transaction.BeginTransaction();
	auto &catalog = Catalog::GetCatalog(context, database_name);
	auto transaction = catalog.GetCatalogTransaction(context);
	auto schema = catalog.GetSchema(transaction, "analytics", OnEntryNotFound::RETURN_NULL);
	if (schema) {
		auto table = schema->GetEntry(transaction, CatalogType::TABLE_ENTRY, "events");
		if (table) {
			for (auto &column : table->Cast<TableCatalogEntry>().GetColumns().Logical()) {
				result.push_back(column.Name());
			}
		}
	}
	context.transaction.Commit();
	return result;
}

const std::vector<std::string> EVENT_COLUMNS = {"id", "name"};

} // namespace

TEST(DatabaseFile, CatalogSurvivesClosingAndReopening) {
	TempDirectory temp;
	auto path = temp.Join("sales.db");
	{
		Vellum db(path);
		EXPECT_FALSE(db.instance->GetDatabaseManager().GetDatabase("sales")->GetStorageManager().InMemory());
		CreateAnalytics(*db.instance, "sales");
		EXPECT_EQ(EventColumns(*db.instance, "sales"), EVENT_COLUMNS);
	}
	auto fs = FileSystem::CreateLocal();
	EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), *fs, path), DataFileType::VELLUM_FILE);
	EXPECT_FALSE(fs->FileExists(path + ".wal"));

	// Closing checkpointed the committed changes; a second open reads them back.
	for (int reopen = 0; reopen < 2; reopen++) {
		SCOPED_TRACE(reopen);
		Vellum db(path);
		EXPECT_EQ(EventColumns(*db.instance, "sales"), EVENT_COLUMNS);
	}
}

TEST(DatabaseFile, ACheckpointWritesWhatCommitsChanged) {
	TempDirectory temp;
	auto path = temp.Join("ledger.db");
	{
		DBConfig config;
		config.options.checkpoint_on_shutdown = false;
		Vellum db(path, &config);
		CreateAnalytics(*db.instance, "ledger");
		auto &storage = db.instance->GetDatabaseManager().GetDatabase("ledger")->GetStorageManager();
		storage.CreateCheckpoint(QueryContext(), CheckpointOptions());
		EXPECT_GT(storage.GetDatabaseSize().total_blocks, 0u) << "the checkpoint wrote the catalog";
	}
	Vellum db(path);
	EXPECT_EQ(EventColumns(*db.instance, "ledger"), EVENT_COLUMNS);
}

TEST(DatabaseFile, AttachedFileKeepsItsCatalog) {
	TempDirectory temp;
	auto path = temp.Join("archive.db");
	{
		Vellum db;
		auto &instance = *db.instance;
		Connection connection(instance);
		auto &context = *connection.context;
		context.transaction.BeginTransaction();
		AttachInfo info;
		info.name = "archive";
		info.path = path;
		AttachOptions options(info.options, AccessMode::AUTOMATIC);
		auto &manager = DatabaseManager::Get(instance);
		auto attached = manager.AttachDatabase(context, info, options);
		attached->Initialize(&context);
		attached->FinalizeLoad(&context);
		manager.FinalizeAttach(context, info, std::move(attached));
		context.transaction.Commit();

		CreateAnalytics(instance, "archive");
		EXPECT_TRUE(EventColumns(instance, "memory").empty()) << "the main database is untouched";
	}
	// The attached file opens as the main database of a new handle.
	Vellum db(path);
	EXPECT_EQ(EventColumns(*db.instance, "archive"), EVENT_COLUMNS);
}

TEST(DatabaseFile, ReadOnlyOpening) {
	TempDirectory temp;
	auto path = temp.Join("frozen.db");
	{
		Vellum db(path);
		CreateAnalytics(*db.instance, "frozen");
	}
	DBConfig read_only(true);
	{
		Vellum db(path, &read_only);
		auto attached = db.instance->GetDatabaseManager().GetDatabase("frozen");
		ASSERT_TRUE(attached);
		EXPECT_TRUE(attached->IsReadOnly());
		EXPECT_EQ(EventColumns(*db.instance, "frozen"), EVENT_COLUMNS);
	}

	auto missing = temp.Join("missing.db");
	DBConfig missing_read_only(true);
	EXPECT_EQ(ErrorMessage<IOException>([&]() { Vellum db(missing, &missing_read_only); }),
	          "Cannot open database \"" + missing + "\" in read-only mode: database does not exist");
	EXPECT_FALSE(FileSystem::CreateLocal()->FileExists(missing));
	DBConfig memory_read_only(true);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { Vellum db(nullptr, &memory_read_only); }),
	          "Cannot launch in-memory database in read-only mode!");
}

TEST(DatabaseFile, MissingDirectoryIsAnError) {
	TempDirectory temp;
	auto path = temp.Join("no_such_dir/test.db");
	EXPECT_EQ(ErrorMessage<IOException>([&]() { Vellum db(path); }),
	          "Cannot open file \"" + path + "\": No such file or directory");
}

} // namespace vellum
