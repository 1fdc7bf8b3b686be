#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/connection_manager.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/error_manager.hpp"
#include "vellum/main/extension_callback.hpp"
#include "vellum/main/versioning_utils.hpp"
#include "vellum/parallel/task_scheduler.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/temp_directory.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

TEST(DatabaseStartup, InMemoryPathsOpenOneDatabaseNamedMemory) {
	for (auto path : {static_cast<const char *>(nullptr), "", ":memory:"}) {
		SCOPED_TRACE(path ? path : "(null)");
		Vellum db(path);
		auto &instance = *db.instance;
		Connection connection(db);
		auto &context = *connection.context;
		EXPECT_EQ(DatabaseManager::GetDefaultDatabase(context), "memory");
		auto databases = DatabaseManager::Get(instance).GetDatabases();
		ASSERT_EQ(databases.size(), 2u) << "the main database and the system database";
		EXPECT_EQ(databases[0]->name, "memory");
		EXPECT_TRUE(databases[0]->IsInitialDatabase());
		EXPECT_FALSE(databases[0]->IsReadOnly());
		EXPECT_TRUE(databases[1]->IsSystem());
		EXPECT_EQ(instance.config.options.temporary_directory, ".tmp");
		EXPECT_EQ(instance.config.options.access_mode, AccessMode::AUTOMATIC) << "attached read-write";
		EXPECT_FALSE(instance.config.is_user_config);
	}
}

TEST(DatabaseStartup, DefaultsComeFromTheMachineUnlessGiven) {
	Vellum defaults;
	auto &options = defaults.instance->config.options;
	EXPECT_NE(options.maximum_threads, DConstants::INVALID_INDEX);
	EXPECT_GE(options.maximum_threads, 1u);
	EXPECT_EQ(defaults.NumberOfThreads(), options.maximum_threads);
	EXPECT_EQ(options.vellum_api, "cpp");
	EXPECT_TRUE(defaults.instance->config.file_system) << "the local file system when none was given";
	EXPECT_TRUE(defaults.instance->config.allocator);
	EXPECT_TRUE(defaults.instance->config.error_manager);

	DBConfig config;
	config.options.maximum_threads = 3;
	config.options.maximum_memory = 123456789;
	config.options.vellum_api = "cli";
	config.options.temporary_directory = "spill_here";
	Vellum chosen(nullptr, &config);
	auto &chosen_options = chosen.instance->config.options;
	EXPECT_EQ(chosen.NumberOfThreads(), 3u);
	EXPECT_EQ(chosen_options.maximum_memory, 123456789u);
	EXPECT_EQ(chosen_options.vellum_api, "cli");
	EXPECT_EQ(chosen_options.temporary_directory, "spill_here");
	EXPECT_TRUE(config.options.database_path.empty()) << "the caller's record is copied, not changed";
}

TEST(DatabaseStartup, OwnedServicesMoveOutOfTheCallersConfiguration) {
	DBConfig config;
	config.file_system = FileSystem::CreateLocal();
	auto *file_system = config.file_system.get();
	config.error_manager = make_uniq<ErrorManager>();
	config.error_manager->AddCustomError(ErrorType::INVALIDATED_TRANSACTION, "custom abort");
	Vellum db(nullptr, &config);
	EXPECT_EQ(db.instance->config.file_system.get(), file_system);
	EXPECT_FALSE(config.file_system) << "moved into the database";
	EXPECT_FALSE(config.error_manager);
	EXPECT_FALSE(config.secret_manager);
	Connection connection(db);
	EXPECT_EQ(ErrorData(ErrorManager::InvalidatedTransaction(*connection.context)).RawMessage(), "custom abort");
}

TEST(DatabaseStartup, BadConfigurationsFailToOpen) {
	{
		DBConfig config;
		config.SetOptionByName("no_such_setting", Value::INTEGER(1));
		config.SetOptionByName("another_one", Value::INTEGER(2));
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { Vellum db(nullptr, &config); }),
		          "The following options were not recognized: another_one, no_such_setting");
	}
	{
		DBConfig config;
		config.SetOptionByName("s3_region", Value("eu"));
		config.options.autoload_known_extensions = false;
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { Vellum db(nullptr, &config); }),
		          "The following options were not recognized: s3_region")
		    << "without autoloading even an option of a known extension is unknown";
	}
	{
		DBConfig config;
		config.SetOptionByName("s3_region", Value("eu"));
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { Vellum db(nullptr, &config); }),
		          "To set the s3_region setting, the longwire extension needs to be loaded. But it could not be "
		          "autoloaded.");
	}
	{
		DBConfig config;
		config.options.maximum_threads = 0;
		EXPECT_EQ(ErrorMessage<SyntaxException>([&]() { Vellum db(nullptr, &config); }),
		          "Number of threads must be positive!");
	}
	{
		DBConfig config;
		config.options.maximum_threads = 2;
		config.options.external_threads = 3;
		EXPECT_EQ(ErrorMessage<SyntaxException>([&]() { Vellum db(nullptr, &config); }),
		          "Number of threads can't be smaller than number of external threads!");
	}
}

TEST(DatabaseStartup, AccessModeDecidesTheKindOfTheMainDatabase) {
	// Only a database file opens read-only: an in-memory one would start empty and stay so.
	TempDirectory temp;
	auto path = temp.Join("main.db");
	{ Vellum creator(path); }
	DBConfig read_only(true);
	Vellum db(path, &read_only);
	EXPECT_TRUE(DatabaseManager::Get(*db.instance).GetDatabases()[0]->IsReadOnly());

	DBConfig undefined;
	undefined.options.access_mode = AccessMode::UNDEFINED;
	Vellum second(nullptr, &undefined);
	EXPECT_EQ(second.instance->config.options.access_mode, AccessMode::READ_WRITE);
	EXPECT_FALSE(DatabaseManager::Get(*second.instance).GetDatabases()[0]->IsReadOnly());
}

TEST(DatabaseStartup, DatabaseFilesStayReachableWithoutExternalAccess) {
	DBConfig config;
	config.options.enable_external_access = false;
	Vellum db(":memory:", &config);
	auto &instance_config = db.instance->config;
	EXPECT_TRUE(instance_config.CanAccessFile(":memory:", FileType::FILE_TYPE_REGULAR));
	EXPECT_TRUE(instance_config.CanAccessFile(":memory:.wal", FileType::FILE_TYPE_REGULAR));
	EXPECT_TRUE(instance_config.CanAccessFile(".tmp/spilled_block", FileType::FILE_TYPE_REGULAR));
	EXPECT_FALSE(instance_config.CanAccessFile("other.csv", FileType::FILE_TYPE_REGULAR));
	EXPECT_EQ(ErrorMessage<PermissionException>([&]() { db.GetFileSystem().FileExists("other.csv"); }),
	          "Cannot access file \"other.csv\" - file system operations are disabled by configuration");
}

TEST(DatabaseStartup, SchedulerSettingsReachTheRunningScheduler) {
	DBConfig start_config;
	start_config.options.maximum_threads = 2;
	Vellum db(nullptr, &start_config);
	auto &instance = *db.instance;
	auto &config = instance.config;
	auto &scheduler = TaskScheduler::GetScheduler(instance);
	EXPECT_EQ(scheduler.NumberOfThreads(), 2) << "one worker and the client thread run from start-up";
	Connection connection(db);
	auto &context = *connection.context;
	auto option = [](const char *name) -> const ConfigurationOption & { return *DBConfig::GetOptionByName(name); };
	auto setting = [&](const char *name) { return option(name).get_setting(context); };

	config.SetOption(&instance, option("threads"), Value::BIGINT(3));
	EXPECT_EQ(scheduler.NumberOfThreads(), 2) << "a new count waits for the next relaunch";
	scheduler.RelaunchThreads();
	EXPECT_EQ(scheduler.NumberOfThreads(), 3);
	config.SetOption(&instance, option("external_threads"), Value::UBIGINT(3));
	EXPECT_EQ(
	    ErrorMessage<SyntaxException>([&]() { config.SetOption(&instance, option("threads"), Value::BIGINT(2)); }),
	    "Number of threads can't be smaller than number of external threads!");
	EXPECT_EQ(setting("threads"), Value::BIGINT(3)) << "a refused count leaves the record alone";
	config.ResetOption(&instance, option("external_threads"));
	EXPECT_EQ(setting("external_threads"), Value::UBIGINT(1));

	config.SetOption(&instance, option("pin_threads"), Value("on"));
	EXPECT_EQ(setting("pin_threads"), Value("on"));
	EXPECT_EQ(config.options.pin_threads, ThreadPinMode::ON);
	auto pin_error = ErrorMessage<NotImplementedException>(
	    [&]() { config.SetOption(&instance, option("pin_threads"), Value("sometimes")); });
	EXPECT_EQ(pin_error.substr(0, pin_error.find('\n')),
	          "Enum value: unrecognized value \"SOMETIMES\" for enum \"ThreadPinMode\"");
	config.ResetOption(&instance, option("pin_threads"));
	EXPECT_EQ(setting("pin_threads"), Value("auto"));

	config.SetOption(&instance, option("scheduler_process_partial"), Value::BOOLEAN(true));
	EXPECT_EQ(setting("scheduler_process_partial"), Value::BOOLEAN(true));
	config.ResetOption(&instance, option("scheduler_process_partial"));
	EXPECT_FALSE(config.options.scheduler_process_partial);

	config.SetOption(&instance, option("allocator_flush_threshold"), Value("1MiB"));
	EXPECT_EQ(setting("allocator_flush_threshold"), Value("1.0 MiB"));
	EXPECT_EQ(config.options.allocator_flush_threshold, 1048576u);
	config.ResetOption(&instance, option("allocator_flush_threshold"));
	EXPECT_EQ(setting("allocator_flush_threshold"), Value("128.0 MiB"));

	config.SetOption(&instance, option("allocator_background_threads"), Value::BOOLEAN(true));
	EXPECT_EQ(setting("allocator_background_threads"), Value::BOOLEAN(true));
	config.ResetOption(&instance, option("allocator_background_threads"));
	EXPECT_EQ(setting("allocator_background_threads"), Value::BOOLEAN(false));
}

TEST(DatabaseInstanceLifetime, ConnectionsKeepTheInstanceAlive) {
	shared_ptr<ClientContext> context;
	std::weak_ptr<DatabaseInstance> weak_instance;
	{
		Vellum db;
		weak_instance = db.instance;
		Connection connection(db);
		context = connection.context;
	}
	EXPECT_FALSE(weak_instance.expired()) << "the context still holds the instance";
	EXPECT_EQ(DatabaseManager::GetDefaultDatabase(*context), "memory");
	context.reset();
	EXPECT_TRUE(weak_instance.expired());
}

TEST(DatabaseInstanceLifetime, FurtherHandlesShareTheInstance) {
	Vellum db;
	Vellum second(*db.instance);
	EXPECT_EQ(second.instance.get(), db.instance.get());
	DatabaseInstance unowned;
	EXPECT_THROW({ Vellum handle(unowned); }, std::bad_weak_ptr);
}

TEST(DatabaseInstanceLifetime, AccessorsOfAnEmptyInstanceReportTheMissingService) {
	DatabaseInstance empty;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetDatabaseManager(); }), "Missing DB manager");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetScheduler(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetBufferManager(); }),
	          "Attempted to dereference shared_ptr that is NULL!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.GetBufferPool(); }),
	          "Attempted to dereference shared_ptr that is NULL!");
	EXPECT_FALSE(empty.GetValidChecker().IsInvalidated());
}

namespace {

struct RecordingCallback : public ExtensionCallback {
	explicit RecordingCallback(std::vector<std::string> &events) : events(events) {}
	void OnConnectionOpened(ClientContext &context) override {
		events.push_back("opened " + std::to_string(context.GetConnectionId()));
	}
	void OnConnectionClosed(ClientContext &context) override {
		events.push_back("closed " + std::to_string(context.GetConnectionId()));
	}
	std::vector<std::string> &events;
};

} // namespace

TEST(ConnectionManagerTest, ConnectionsGetConsecutiveIdsAndAreCounted) {
	Vellum db;
	std::vector<std::string> events;
	db.instance->config.extension_callbacks.push_back(make_uniq<RecordingCallback>(events));
	auto &manager = ConnectionManager::Get(*db.instance);
	auto base_count = manager.GetConnectionCount();
	idx_t first_id;
	{
		Connection first(db);
		Connection second(db);
		first_id = first.context->GetConnectionId();
		EXPECT_EQ(second.context->GetConnectionId(), first_id + 1);
		EXPECT_EQ(manager.GetConnectionCount(), base_count + 2);
		EXPECT_EQ(manager.GetConnectionList().size(), base_count + 2);
	}
	EXPECT_EQ(manager.GetConnectionCount(), base_count);
	Connection third(db);
	EXPECT_EQ(third.context->GetConnectionId(), first_id + 2) << "ids are never reused";
	auto id = [](idx_t value) { return std::to_string(value); };
	// The callbacks see a context before it has its id.
	auto unset = std::to_string(DConstants::INVALID_INDEX);
	std::vector<std::string> expected{"opened " + unset, "opened " + unset, "closed " + id(first_id + 1),
	                                  "closed " + id(first_id), "opened " + unset};
	EXPECT_EQ(events, expected);
}

TEST(ConnectionManagerTest, ListDropsContextsThatAreGone) {
	Vellum db;
	auto &manager = ConnectionManager::Get(*db.instance);
	auto base_count = manager.GetConnectionCount();
	{
		auto context = make_shared_ptr<ClientContext>(db.instance);
		manager.AddConnection(*context);
		EXPECT_EQ(manager.GetConnectionCount(), base_count + 1);
	}
	EXPECT_EQ(manager.GetConnectionCount(), base_count + 1) << "counted until a list call finds it gone";
	EXPECT_EQ(manager.GetConnectionList().size(), base_count);
	EXPECT_EQ(manager.GetConnectionCount(), base_count);
}

TEST(AttachedDatabaseNames, NamesComeFromThePath) {
	auto fs = FileSystem::CreateLocal();
	struct Case {
		const char *path;
		const char *name;
	};
	Case cases[] = {{"", "memory"},
	                {":memory:", "memory"},
	                {"/data/sales.db", "sales"},
	                {"dir/archive.tar.db", "archive"},
	                {"file.db?mode=ro", "file"},
	                {"main.db", "main_db"},
	                {"temp", "temp_db"},
	                {"Main.db", "Main"}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.path);
		EXPECT_EQ(AttachedDatabase::ExtractDatabaseName(test_case.path, *fs), test_case.name);
	}
	EXPECT_TRUE(AttachedDatabase::NameIsReserved("system"));
	EXPECT_FALSE(AttachedDatabase::NameIsReserved("Main"));
}

TEST(VersioningUtilsTest, SemanticVersionTexts) {
	idx_t major = 9;
	idx_t minor = 9;
	idx_t patch = 9;
	EXPECT_TRUE(VersioningUtils::ParseSemver("v1.2.3", major, minor, patch));
	EXPECT_EQ(major, 1u);
	EXPECT_EQ(minor, 2u);
	EXPECT_EQ(patch, 3u);
	for (auto text : {"1.2.3", "v1.2", "v1.2.3.4", "v1..3", "v1.x.3", "V1.2.3", ""}) {
		SCOPED_TRACE(text);
		idx_t a = 7;
		idx_t b = 7;
		idx_t c = 7;
		EXPECT_FALSE(VersioningUtils::ParseSemver(text, a, b, c));
		EXPECT_EQ(a + b + c, 21u) << "outputs untouched";
	}
	EXPECT_TRUE(VersioningUtils::IsSupportedCAPIVersion("v1.1.7"));
	EXPECT_TRUE(VersioningUtils::IsSupportedCAPIVersion("v1.2.0"));
	EXPECT_FALSE(VersioningUtils::IsSupportedCAPIVersion("v1.2.1"));
	EXPECT_FALSE(VersioningUtils::IsSupportedCAPIVersion("v2.0.0"));
	EXPECT_FALSE(VersioningUtils::IsSupportedCAPIVersion("one"));
}

TEST(ErrorManagerTest, ReplaceableTexts) {
	ErrorManager manager;
	EXPECT_EQ(manager.FormatException(ErrorType::INVALIDATED_TRANSACTION),
	          "Current transaction is aborted (please ROLLBACK)");
	EXPECT_EQ(manager.FormatException(ErrorType::UNSIGNED_EXTENSION, "ext"),
	          "Extension \"ext\" could not be loaded because its signature is either missing or invalid and unsigned "
	          "extensions are disabled by configuration (allow_unsigned_extensions)");
	auto invalidated = manager.FormatException(ErrorType::INVALIDATED_DATABASE, "disk gone");
	EXPECT_EQ(invalidated, "Failed: database has been invalidated because of a previous fatal error. The database "
	                       "must be restarted prior to being used again.\nOriginal error: \"disk gone\"");
	EXPECT_EQ(manager.FormatException(ErrorType::INVALIDATED_DATABASE, invalidated), invalidated)
	    << "a message that carries the text already is passed on";

	manager.AddCustomError(ErrorType::UNSIGNED_EXTENSION, "start with -unsigned to load %s");
	manager.AddCustomError(ErrorType::UNSIGNED_EXTENSION, "ignored");
	EXPECT_EQ(manager.FormatException(ErrorType::UNSIGNED_EXTENSION, "ext"), "start with -unsigned to load ext");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { manager.FormatException(ErrorType::ERROR_COUNT); }),
	          "Invalid error type passed to ErrorManager::FormatError");
}

TEST(ErrorManagerTest, InvalidUnicodeNamesItsContext) {
	EXPECT_EQ(ErrorData(ErrorManager::InvalidUnicodeError("fine", "value construction")).RawMessage(),
	          "Invalid unicode error thrown but no invalid unicode detected in value construction");
	EXPECT_EQ(
	    ErrorData(ErrorManager::InvalidUnicodeError(std::string("\xC3"), "segment statistics update")).RawMessage(),
	    "Invalid unicode (byte sequence mismatch) detected in segment statistics update");
	EXPECT_EQ(
	    ErrorData(ErrorManager::InvalidUnicodeError(std::string("\xED\xA0\x80"), "value construction")).RawMessage(),
	    "Invalid unicode detected in value construction");
}

} // namespace vellum
