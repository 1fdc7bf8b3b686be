#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_file_path_manager.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/database_path_and_type.hpp"
#include "vellum/main/replacement_scan.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/storage/magic_bytes.hpp"
#include "vellum/transaction/meta_transaction.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vellum {

namespace {

class DatabaseManagerTest : public ::testing::Test {
protected:
	DatabaseManagerTest()
	    : db(OpenTestInstance()), connection(*db), context(*connection.context), manager(DatabaseManager::Get(*db)) {}

	//! Attaches an in-memory database the way the ATTACH operator does, in the transaction the
	//! context has or in one of its own.
	void Attach(const std::string &name, OnCreateConflict on_conflict = OnCreateConflict::ERROR_ON_CONFLICT,
	            std::map<std::string, Value> options = {}) {
		context.RunFunctionInTransaction([&]() {
			AttachInfo info;
			info.name = name;
			info.path = ":memory:";
			info.on_conflict = on_conflict;
			info.options = std::move(options);
			AttachOptions attach_options(info.options, AccessMode::AUTOMATIC);
			auto attached = manager.AttachDatabase(context, info, attach_options);
			attached->Initialize(&context);
			attached->FinalizeLoad(&context);
			manager.FinalizeAttach(context, info, std::move(attached));
		});
	}

	std::vector<std::string> Names(const vector<shared_ptr<AttachedDatabase>> &databases) {
		std::vector<std::string> names;
		for (auto &database : databases) {
			names.push_back(database->name);
		}
		return names;
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
	ClientContext &context;
	DatabaseManager &manager;
};

} // namespace

TEST_F(DatabaseManagerTest, AttachedDatabasesAreFoundByNameInAnyCase) {
	Attach("sales");
	EXPECT_EQ(manager.GetDatabase("SALES")->name, "sales");
	EXPECT_EQ(manager.GetDatabase("system").get(), &manager.GetSystemDatabase());
	EXPECT_EQ(manager.GetDatabase("nothing"), nullptr);
	EXPECT_EQ(manager.GetDatabase("temp"), nullptr) << "temporary databases belong to connections";
	context.RunFunctionInTransaction([&]() {
		auto temp = manager.GetDatabase(context, "TEMP");
		ASSERT_TRUE(temp);
		EXPECT_TRUE(temp->IsTemporary());
		auto sales = manager.GetDatabase(context, "Sales");
		ASSERT_TRUE(sales);
		EXPECT_EQ(MetaTransaction::Get(context).GetReferencedDatabase("SALES").get(), sales.get())
		    << "registered with the client's transaction";
	});
}

TEST_F(DatabaseManagerTest, NamesAreCheckedAtAttach) {
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Attach("temp"); }),
	          "Attached database name \"temp\" cannot be used because it is a reserved name");
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Attach("system"); }),
	          "Attached database name \"system\" cannot be used because it is a reserved name");
	Attach("Main");
	Attach("other");
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { Attach("OTHER"); }),
	          "Failed to attach database: database with name \"OTHER\" already exists");
	auto old = manager.GetDatabase("other");
	Attach("other", OnCreateConflict::REPLACE_ON_CONFLICT);
	EXPECT_NE(manager.GetDatabase("other").get(), old.get()) << "replaced";
}

TEST_F(DatabaseManagerTest, DetachRules) {
	Attach("gone");
	EXPECT_EQ(ErrorMessage<BinderException>(
	              [&]() { manager.DetachDatabase(context, "memory", OnEntryNotFound::THROW_EXCEPTION); }),
	          "Cannot detach database \"memory\" because it is the default database. Select a different database "
	          "using `USE` to allow detaching this database");
	manager.DetachDatabase(context, "gone", OnEntryNotFound::THROW_EXCEPTION);
	EXPECT_EQ(manager.GetDatabase("gone"), nullptr);
	for (auto name : {"gone", "system", "temp"}) {
		SCOPED_TRACE(name);
		EXPECT_EQ(ErrorMessage<BinderException>(
		              [&]() { manager.DetachDatabase(context, name, OnEntryNotFound::THROW_EXCEPTION); }),
		          std::string("Failed to detach database with name \"") + name + "\": database not found");
		manager.DetachDatabase(context, name, OnEntryNotFound::RETURN_NULL);
	}
}

TEST_F(DatabaseManagerTest, DetachedDatabaseLivesWhileATransactionUsesIt) {
	Attach("held");
	std::weak_ptr<AttachedDatabase> weak;
	context.RunFunctionInTransaction([&]() {
		auto held = manager.GetDatabase(context, "held");
		weak = held->shared_from_this();
		manager.DetachDatabase(context, "held", OnEntryNotFound::THROW_EXCEPTION);
		EXPECT_FALSE(weak.expired());
	});
	EXPECT_TRUE(weak.expired()) << "closed when the transaction let go of it";
}

TEST_F(DatabaseManagerTest, RolledBackAttachIsDetached) {
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() {
		          context.RunFunctionInTransaction([&]() {
			          AttachInfo info;
			          info.name = "undone";
			          info.path = ":memory:";
			          AttachOptions options(info.options, AccessMode::AUTOMATIC);
			          auto attached = manager.AttachDatabase(context, info, options);
			          attached->Initialize(&context);
			          manager.FinalizeAttach(context, info, std::move(attached));
			          EXPECT_NE(manager.GetDatabase("undone"), nullptr);
			          throw InvalidInputException("the statement failed after attaching");
		          });
	          }),
	          "the statement failed after attaching");
	EXPECT_EQ(manager.GetDatabase("undone"), nullptr);
}

TEST_F(DatabaseManagerTest, ListingWithAMaximum) {
	Attach("b");
	Attach("a");
	EXPECT_EQ(Names(manager.GetDatabases()), (std::vector<std::string>{"a", "b", "memory", "system"}));
	EXPECT_EQ(Names(manager.GetDatabases(context)), (std::vector<std::string>{"a", "b", "memory", "system", "temp"}));
	EXPECT_EQ(Names(manager.GetDatabases(context, optional_idx(1))), (std::vector<std::string>{"system"}));
	EXPECT_EQ(Names(manager.GetDatabases(context, optional_idx(2))), (std::vector<std::string>{"system", "temp"}));
	EXPECT_EQ(Names(manager.GetDatabases(context, optional_idx(3))), (std::vector<std::string>{"a", "system", "temp"}));
	EXPECT_EQ(Names(manager.GetDatabases(context, optional_idx(0))), (std::vector<std::string>{}));
}

TEST_F(DatabaseManagerTest, DefaultDatabase) {
	EXPECT_EQ(DatabaseManager::GetDefaultDatabase(context), "memory");
	Attach("second");
	EXPECT_EQ(DatabaseManager::GetDefaultDatabase(context), "memory") << "set once, by the first registration";
	manager.SetDefaultDatabase(context, "second");
	EXPECT_EQ(DatabaseManager::GetDefaultDatabase(context), "second");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { manager.SetDefaultDatabase(context, "nothing"); }),
	          "Database \"nothing\" not found");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { manager.SetDefaultDatabase(context, "temp"); }),
	          "Cannot set the default database to a temporary database");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { manager.SetDefaultDatabase(context, "system"); }),
	          "Cannot set the default database to a system database");
}

TEST_F(DatabaseManagerTest, ObjectIdsAndCountersAreShared) {
	Attach("x");
	Attach("y");
	auto x = manager.GetDatabase("x");
	auto y = manager.GetDatabase("y");
	EXPECT_LT(x->oid, y->oid);
	auto first = manager.GetNewQueryNumber();
	EXPECT_EQ(manager.GetNewQueryNumber(), first + 1);
	Connection other(*db);
	EXPECT_NE(ClientData::Get(*other.context).temporary_objects->oid, ClientData::Get(context).temporary_objects->oid)
	    << "each connection's temporary database has its own id";
}

TEST_F(DatabaseManagerTest, CreatingUnknownStorageTypesFails) {
	AttachInfo info;
	info.name = "lake";
	info.path = ":memory:";
	AttachOptions options(info.options, AccessMode::AUTOMATIC);
	options.db_type = "lake_format";
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { db->CreateAttachedDatabase(context, info, options); }),
	          "Unrecognized storage type \"lake_format\"");
	options.db_type = "__open_file__";
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { db->CreateAttachedDatabase(context, info, options); }),
	          "Attaching the data file \":memory:\" as a database is not implemented yet");
}

TEST(AttachOptionsTest, OptionsOfAnAttachStatement) {
	auto read_only =
	    AttachOptions({{"read_only", Value::BOOLEAN(true)}, {"type", Value("VELLUM")}}, AccessMode::READ_WRITE);
	EXPECT_EQ(read_only.access_mode, AccessMode::READ_ONLY);
	EXPECT_EQ(read_only.db_type, "VELLUM");
	EXPECT_EQ(AttachOptions({{"readwrite", Value::BOOLEAN(false)}}, AccessMode::AUTOMATIC).access_mode,
	          AccessMode::READ_ONLY);
	EXPECT_EQ(AttachOptions({{"readonly", Value("false")}}, AccessMode::AUTOMATIC).access_mode, AccessMode::READ_WRITE);
	EXPECT_EQ(AttachOptions({}, AccessMode::AUTOMATIC).access_mode, AccessMode::AUTOMATIC);
	auto extra = AttachOptions({{"block_size", Value::INTEGER(16384)}, {"READ_ONLY", Value::BOOLEAN(true)}},
	                           AccessMode::AUTOMATIC);
	EXPECT_EQ(extra.access_mode, AccessMode::AUTOMATIC) << "option names are matched exactly";
	EXPECT_EQ(extra.extra_options.size(), 2u);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() {
		          AttachOptions({{"read_only", Value("maybe")}}, AccessMode::AUTOMATIC);
	          }),
	          "Failed to cast value: Could not convert string 'maybe' to BOOL");
}

namespace {

class PathRegistryTest : public ::testing::Test {
protected:
	PathRegistryTest() : db(OpenTestInstance()), manager(DatabaseManager::Get(*db)) {}

	AttachOptions Options(AccessMode mode) { return AttachOptions(std::map<std::string, Value>(), mode); }

	shared_ptr<DatabaseInstance> db;
	DatabaseManager &manager;
	DatabaseFilePathManager registry;
};

} // namespace

TEST_F(PathRegistryTest, OneFileIsAttachedOnce) {
	auto first = Options(AccessMode::READ_WRITE);
	EXPECT_EQ(registry.InsertDatabasePath(manager, "/data/a.db", "a", OnCreateConflict::ERROR_ON_CONFLICT, first),
	          PathRegistration::REGISTERED);
	ASSERT_TRUE(first.stored_path);
	EXPECT_EQ(registry.ApproxDatabaseCount(), 1u);
	auto second = Options(AccessMode::READ_WRITE);
	EXPECT_EQ(ErrorMessage<BinderException>([&]() {
		          registry.InsertDatabasePath(manager, "/DATA/A.db", "b", OnCreateConflict::ERROR_ON_CONFLICT, second);
	          }),
	          "Unique file handle conflict: Cannot attach \"b\" - the database file \"/DATA/A.db\" is already attached "
	          "by database \"a\"")
	    << "paths differing only in case are one file";
	EXPECT_FALSE(second.stored_path);

	auto again = Options(AccessMode::READ_WRITE);
	EXPECT_EQ(registry.InsertDatabasePath(manager, "/data/a.db", "a", OnCreateConflict::IGNORE_ON_CONFLICT, again),
	          PathRegistration::ALREADY_ATTACHED);
	EXPECT_FALSE(again.stored_path);

	first.stored_path->OnDetach();
	EXPECT_EQ(
	    ErrorMessage<BinderException>([&]() {
		    registry.InsertDatabasePath(manager, "/data/a.db", "a", OnCreateConflict::IGNORE_ON_CONFLICT, again);
	    }),
	    "Unique file handle conflict: Cannot attach \"a\" - the database file \"/data/a.db\" is in the process of "
	    "being detached");
	first.stored_path.reset();
	EXPECT_EQ(registry.ApproxDatabaseCount(), 0u) << "the last registration released the path";
	EXPECT_EQ(registry.InsertDatabasePath(manager, "/data/a.db", "b", OnCreateConflict::ERROR_ON_CONFLICT, again),
	          PathRegistration::REGISTERED);
}

TEST_F(PathRegistryTest, ReadOnlyAttachesShareAFile) {
	auto first = Options(AccessMode::READ_ONLY);
	auto second = Options(AccessMode::READ_ONLY);
	registry.InsertDatabasePath(manager, "shared.db", "one", OnCreateConflict::ERROR_ON_CONFLICT, first);
	registry.InsertDatabasePath(manager, "shared.db", "two", OnCreateConflict::ERROR_ON_CONFLICT, second);
	first.stored_path.reset();
	EXPECT_EQ(registry.ApproxDatabaseCount(), 1u) << "still held by the other read-only attach";
	auto writer = Options(AccessMode::READ_WRITE);
	EXPECT_THROW(
	    registry.InsertDatabasePath(manager, "shared.db", "three", OnCreateConflict::ERROR_ON_CONFLICT, writer),
	    BinderException);
	second.stored_path.reset();
	EXPECT_EQ(registry.ApproxDatabaseCount(), 0u);
}

TEST_F(PathRegistryTest, InMemoryPathsAreNeverRegistered) {
	for (auto path : {"", ":memory:"}) {
		auto options = Options(AccessMode::READ_WRITE);
		EXPECT_EQ(registry.InsertDatabasePath(manager, path, "m", OnCreateConflict::ERROR_ON_CONFLICT, options),
		          PathRegistration::REGISTERED);
		EXPECT_FALSE(options.stored_path);
	}
	EXPECT_EQ(registry.ApproxDatabaseCount(), 0u);
}

TEST(DatabasePathType, TypePrefixes) {
	struct Case {
		const char *input;
		const char *path;
		const char *type;
	};
	Case cases[] = {{"sqlite:file.db", "file.db", "sqlite"}, {"S3:bucket", "bucket", "longwire"},
	                {"c:\\data.db", "c:\\data.db", ""},      {"http://host/db", "http://host/db", ""},
	                {"my-type:file", "my-type:file", ""},    {"plain.db", "plain.db", ""}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.input);
		std::string path = test_case.input;
		std::string type;
		DBPathAndType::ExtractExtensionPrefix(path, type);
		EXPECT_EQ(path, test_case.path);
		EXPECT_EQ(type, test_case.type);
	}
	auto fs = FileSystem::CreateLocal();
	std::string path = "postgres:db";
	std::string type = "given";
	DBPathAndType::ResolveDatabaseType(*fs, path, type);
	EXPECT_EQ(path, "postgres:db") << "a type given already wins";
}

TEST(DatabasePathType, FirstBytesOfTheFile) {
	auto fs = FileSystem::CreateLocal();
	auto write = [](const std::string &path, const std::string &content) {
		std::ofstream out(path, std::ios::binary);
		out << content;
	};
	std::string sqlite_file = "magic_test_sqlite.bin";
	std::string parquet_file = "magic_test.parquet";
	std::string native_file = "magic_test_native.bin";
	std::string csv_file = "magic_test.csv";
	write(sqlite_file, std::string("SQLite format 3\0rest", 20));
	write(parquet_file, "PAR1 and then some data");
	write(native_file, std::string("12345678VELL", 12) + "xxxx");
	write(csv_file, "a,b\n1,2\n");
	EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), *fs, sqlite_file), DataFileType::SQLITE_FILE);
	EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), *fs, parquet_file), DataFileType::PARQUET_FILE);
	EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), *fs, native_file), DataFileType::VELLUM_FILE);
	EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), *fs, csv_file), DataFileType::UNKNOWN_FILE);
	EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), *fs, "magic_test_missing.bin"),
	          DataFileType::FILE_DOES_NOT_EXIST);
	EXPECT_EQ(MagicBytes::CheckMagicBytes(QueryContext(), *fs, ":memory:"), DataFileType::VELLUM_FILE);

	struct Case {
		std::string path;
		const char *type;
	};
	Case cases[] = {{sqlite_file, "sqlite"},
	                {parquet_file, "__open_file__"},
	                {csv_file, "__open_file__"},
	                {native_file, ""},
	                {"magic_test_missing.db", ""}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.path);
		auto path = test_case.path;
		std::string type = "stale";
		DBPathAndType::CheckMagicBytes(QueryContext(), *fs, path, type);
		EXPECT_EQ(type, test_case.type);
	}
	for (auto &path : {sqlite_file, parquet_file, native_file, csv_file}) {
		std::remove(path.c_str());
	}
}

TEST(ReplacementScanTest, FileNamesOfAFormat) {
	vector<std::string> parquet{"parquet"};
	struct Case {
		const char *name;
		bool accepted;
	};
	Case cases[] = {{"data.PARQUET", true},     {"data.parquet.gz", true},
	                {"data.parquet.zst", true}, {"data.parquet.gz.zst", false},
	                {"data.parquet?v=2", true}, {"data.parquets", false},
	                {"parquet", false}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.name);
		EXPECT_EQ(ReplacementScan::CanReplace(test_case.name, parquet), test_case.accepted);
	}
	EXPECT_FALSE(ReplacementScan::CanReplace("data.parquet", {}));
	EXPECT_TRUE(ReplacementScan::CanReplace("x.tsv", {"csv", "tsv"}));
}

} // namespace vellum
