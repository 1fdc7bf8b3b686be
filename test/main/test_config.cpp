#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace vellum {

namespace {

constexpr idx_t NO_LIMIT = DConstants::INVALID_INDEX;

//! Sets an environment variable for the life of the object, restoring the earlier value.
class ScopedEnvironment {
public:
	ScopedEnvironment(const char *name, const char *value) : name(name) {
		auto old = getenv(name);
		had_value = old != nullptr;
		if (had_value) {
			old_value = old;
		}
		if (value) {
			setenv(name, value, 1);
		} else {
			unsetenv(name);
		}
	}
	~ScopedEnvironment() {
		if (had_value) {
			setenv(name, old_value.c_str(), 1);
		} else {
			unsetenv(name);
		}
	}

private:
	const char *name;
	bool had_value;
	std::string old_value;
};

} // namespace

TEST(DBConfigDefaults, FreshRecordHoldsTheDocumentedDefaults) {
	DBConfig config;
	auto &options = config.options;
	EXPECT_EQ(options.access_mode, AccessMode::AUTOMATIC);
	EXPECT_EQ(options.checkpoint_wal_size, 16777216u);
	EXPECT_EQ(options.maximum_memory, NO_LIMIT) << "computed by the instance";
	EXPECT_EQ(options.maximum_threads, NO_LIMIT) << "computed by the instance";
	EXPECT_EQ(options.maximum_swap_space, NO_LIMIT);
	EXPECT_EQ(options.external_threads, 1u);
	EXPECT_TRUE(options.load_linked_extensions);
	EXPECT_TRUE(options.autoload_known_extensions);
	EXPECT_TRUE(options.enable_external_access);
	EXPECT_TRUE(options.checkpoint_on_shutdown);
	EXPECT_EQ(options.allocator_flush_threshold, 134217728u);
	EXPECT_EQ(options.allocator_bulk_deallocation_flush_threshold, 536870912u);
	EXPECT_EQ(options.default_block_alloc_size, 262144u);
	EXPECT_EQ(options.zstd_min_string_length, 4096u);
	EXPECT_EQ(options.pin_threads, ThreadPinMode::AUTO);
	EXPECT_EQ(options.serialization_compatibility.serialization_version, 1u);
	EXPECT_EQ(options.log_config.storage, "memory");
	EXPECT_TRUE(config.is_user_config);
	EXPECT_EQ(config.storage_extensions.count("__OPEN_FILE__"), 1u) << "registered by default, any case";
	EXPECT_TRUE(config.secret_manager);
	EXPECT_FALSE(config.file_system);
	EXPECT_EQ(DBConfig(true).options.access_mode, AccessMode::READ_ONLY);
}

TEST(DBConfigDefaults, ComparisonLooksAtAccessModeAndUserOptionsOnly) {
	DBConfig a;
	DBConfig b;
	EXPECT_TRUE(a == b);
	b.AddExtensionOption("unrelated_registry_entry", "", LogicalType::BOOLEAN);
	EXPECT_TRUE(a == b) << "registries take no part";

	a.SetOptionByName("threads", Value::BIGINT(4));
	EXPECT_TRUE(a != b);
	b.SetOptionByName("threads", Value::BIGINT(4));
	EXPECT_TRUE(a == b);

	DBConfig c;
	c.SetOptionByName("THREADS", Value::BIGINT(4));
	EXPECT_TRUE(a != c) << "user option names compare byte for byte";
	EXPECT_TRUE(DBConfig(true) != DBConfig(false));
}

TEST(DBConfigParse, MemoryLimitGrammar) {
	struct Case {
		const char *text;
		idx_t expected;
	};
	Case cases[] = {
	    {"1GB", 1000000000ULL},
	    {"1 GiB", 1073741824ULL},
	    {"  2.5 mb and more", 2500000ULL},
	    {"-1", NO_LIMIT},
	    {"none", NO_LIMIT},
	    {"null", NO_LIMIT},
	    {"0kb", 0},
	    {"16MiB", 16777216ULL},
	    {"1 byte", 1},
	    {"3 Terabytes", 3000000000000ULL},
	    {"2k", 2000},
	    {"1e3b", 1000},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(DBConfig::ParseMemoryLimit(test_case.text), test_case.expected);
	}
	EXPECT_EQ(ErrorMessage<ParserException>([]() { DBConfig::ParseMemoryLimit("100"); }),
	          "Unknown unit for memory: '' (expected: KB, MB, GB, TB for 1000^i units or KiB, MiB, GiB, TiB for 1024^i "
	          "units)");
	EXPECT_EQ(ErrorMessage<ParserException>([]() { DBConfig::ParseMemoryLimit("10 XB"); }),
	          "Unknown unit for memory: 'xb' (expected: KB, MB, GB, TB for 1000^i units or KiB, MiB, GiB, TiB for "
	          "1024^i units)");
	for (auto text : {"NONE", "GB", ""}) {
		SCOPED_TRACE(text);
		EXPECT_EQ(ErrorMessage<ParserException>([&]() { DBConfig::ParseMemoryLimit(text); }),
		          "Memory limit must have a number (e.g. SET memory_limit=1GB");
	}
	EXPECT_EQ(ErrorMessage<InvalidInputException>([]() { DBConfig::ParseMemoryLimit("1.2.3GB"); }),
	          "Could not convert string '1.2.3' to DOUBLE");
}

TEST(DBConfigParse, SlurmMemoryGrammar) {
	constexpr idx_t MAX_SIGNED = static_cast<idx_t>(std::numeric_limits<int64_t>::max());
	struct Case {
		const char *text;
		optional_idx expected;
	};
	Case cases[] = {
	    {"4000", optional_idx(4000000000ULL)},
	    {"2G", optional_idx(2000000000ULL)},
	    {"3k", optional_idx(3000)},
	    {"1t", optional_idx(1000000000000ULL)},
	    {"-5M", optional_idx(MAX_SIGNED)},
	    {"x", optional_idx()},
	    {"", optional_idx()},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		auto result = DBConfig::ParseMemoryLimitSlurm(test_case.text);
		ASSERT_EQ(result.IsValid(), test_case.expected.IsValid());
		if (result.IsValid()) {
			EXPECT_EQ(result.GetIndex(), test_case.expected.GetIndex());
		}
	}
}

TEST(DBConfigParse, ParameterTypes) {
	EXPECT_EQ(DBConfig::ParseLogicalType("INTEGER[]"), LogicalType::LIST(LogicalType::INTEGER));
	EXPECT_EQ(DBConfig::ParseLogicalType("VARCHAR[3]"), LogicalType::ARRAY(LogicalType::VARCHAR, optional_idx(3)));
	EXPECT_EQ(DBConfig::ParseLogicalType("MAP(VARCHAR, INTEGER)"),
	          LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER));
	EXPECT_EQ(DBConfig::ParseLogicalType("STRUCT(a INTEGER, b VARCHAR[])"),
	          LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::LIST(LogicalType::VARCHAR)}}));
	EXPECT_EQ(DBConfig::ParseLogicalType("UNION(n INTEGER, s VARCHAR)"),
	          LogicalType::UNION({{"n", LogicalType::INTEGER}, {"s", LogicalType::VARCHAR}}));
	EXPECT_EQ(DBConfig::ParseLogicalType("any").id(), LogicalTypeId::ANY);
	EXPECT_EQ(DBConfig::ParseLogicalType("ubigint"), LogicalType::UBIGINT);

	struct Failure {
		const char *text;
		const char *message;
	};
	Failure failures[] = {
	    {"VARCHAR[0]", "Invalid array size: 'VARCHAR[0]'"},
	    {"VARCHAR[100001]", "Invalid array size: 'VARCHAR[100001]'"},
	    {"VARCHAR[x]", "Ill formatted array type: 'VARCHAR[x]'"},
	    {"]", "Ill formatted type: ']'"},
	    {"MAP(VARCHAR)", "Ill formatted map type: 'MAP(VARCHAR)'"},
	    {"STRUCT(a)", "Ill formatted struct type: STRUCT(a)"},
	    {"UNION(a)", "Ill formatted union type: UNION(a)"},
	    {"UNION()", "Invalid number of union members: 'UNION()'"},
	    {"NOSUCHTYPE", "Error while generating extension function overloads - unrecognized logical type NOSUCHTYPE"},
	};
	for (auto &failure : failures) {
		SCOPED_TRACE(failure.text);
		EXPECT_EQ(ErrorMessage<InternalException>([&]() { DBConfig::ParseLogicalType(failure.text); }),
		          failure.message);
	}
}

TEST(DBConfigDefaults, TemporaryDirectoryFollowsTheDatabasePath) {
	struct Case {
		const char *path;
		const char *expected;
	};
	Case cases[] = {{"data.db", "data.db.tmp"}, {"file.db?mode=x", "file.db.tmp"}, {":memory:", ".tmp"}, {"", ".tmp"}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.path);
		DBConfig config;
		config.options.database_path = test_case.path;
		config.SetDefaultTempDirectory();
		EXPECT_EQ(config.options.temporary_directory, test_case.expected);
	}
	DBConfig config;
	config.options.database_path = "data.db";
	config.options.temporary_directory = "somewhere";
	config.options.use_temporary_directory = false;
	config.SetDefaultTempDirectory();
	EXPECT_EQ(config.options.temporary_directory, "");
}

TEST(DBConfigDefaults, ThreadCountHonoursSlurm) {
	auto fs = FileSystem::CreateLocal();
	{
		ScopedEnvironment cpus("SLURM_CPUS_ON_NODE", "7");
		EXPECT_EQ(DBConfig::GetSystemMaxThreads(*fs), 7u);
	}
	{
		ScopedEnvironment cpus("SLURM_CPUS_ON_NODE", "0");
		EXPECT_EQ(DBConfig::GetSystemMaxThreads(*fs), 1u);
	}
	ScopedEnvironment cpus("SLURM_CPUS_ON_NODE", "not a number");
	EXPECT_GE(DBConfig::GetSystemMaxThreads(*fs), 1u) << "ignored: the machine's count";
}

TEST(DBConfigDefaults, MemoryLimitIsEightyPercentOfTheAvailableMemory) {
	ScopedEnvironment per_cpu("SLURM_MEM_PER_CPU", nullptr);
	{
		// 16000 megabytes: 16 GB, of which 80 % is 12.8 GB.
		ScopedEnvironment per_node("SLURM_MEM_PER_NODE", "16000");
		DBConfig config;
		config.file_system = FileSystem::CreateLocal();
		EXPECT_EQ(DBConfig::GetSystemAvailableMemory(*config.file_system), 16000000000ULL);
		config.SetDefaultMaxMemory();
		EXPECT_EQ(config.options.maximum_memory, 12800000000ULL);
	}
	{
		ScopedEnvironment per_node("SLURM_MEM_PER_NODE", nullptr);
		ScopedEnvironment per_cpu_set("SLURM_MEM_PER_CPU", "1G");
		ScopedEnvironment cpus("SLURM_CPUS_ON_NODE", "3");
		auto fs = FileSystem::CreateLocal();
		EXPECT_EQ(DBConfig::GetSystemAvailableMemory(*fs), 3000000000ULL);
	}
	DBConfig without_file_system;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { without_file_system.SetDefaultMaxMemory(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

TEST(DBConfigDefaults, UserAgentAppendsTheApiAndTheCustomAgent) {
	DBConfig config;
	auto base = std::string("vellum/") + Vellum::LibraryVersion() + "(" + Vellum::Platform() + ")";
	EXPECT_EQ(config.UserAgent(), base);
	config.options.vellum_api = "cli";
	config.options.custom_user_agent = "tool";
	EXPECT_EQ(config.UserAgent(), base + " cli tool");
}

TEST(DBConfigOptionTable, LookupByNameAndAlias) {
	EXPECT_EQ(DBConfig::GetOptionCount(), 119u);
	EXPECT_EQ(DBConfig::GetAliasCount(), 6u);
	auto names = DBConfig::GetOptionNames();
	ASSERT_EQ(names.size(), 125u);
	EXPECT_EQ(names.front(), "access_mode");
	EXPECT_EQ(names.back(), "worker_threads");
	EXPECT_EQ(DBConfig::GetOptionByIndex(119), nullptr);
	EXPECT_EQ(DBConfig::GetAliasByIndex(6), nullptr);

	EXPECT_STREQ(DBConfig::GetOptionByName("Memory_Limit")->name, "max_memory");
	EXPECT_STREQ(DBConfig::GetOptionByName("worker_threads")->name, "threads");
	EXPECT_STREQ(DBConfig::GetOptionByName("NULL_ORDER")->name, "default_null_order");
	EXPECT_EQ(DBConfig::GetOptionByName("no_such_option"), nullptr);
	EXPECT_EQ(DBConfig::GetOptionByName("thr\xC3\x89"
	                                    "ads"),
	          nullptr)
	    << "only ASCII letters fold";

	auto generic = DBConfig::GetOptionByName("integer_division");
	ASSERT_TRUE(generic);
	EXPECT_STREQ(generic->default_value, "false");
	EXPECT_EQ(generic->default_scope, SetScope::SESSION);
	EXPECT_EQ(generic->set_global, nullptr);
	auto collation = DBConfig::GetOptionByName("default_collation");
	ASSERT_TRUE(collation && collation->default_value);
	EXPECT_STREQ(collation->default_value, "") << "the empty text is a default value";
}

TEST(DBConfigOptionTable, FillingByName) {
	DBConfig config;
	config.SetOptionByName("preserve_insertion_order", Value("false"));
	config.SetOptionByName("PRESERVE_INSERTION_ORDER", Value("true"));
	EXPECT_EQ(config.options.set_variables.at("preserve_insertion_order"), Value::BOOLEAN(false))
	    << "a generic option keeps the first value given, cast to its type";

	config.SetOptionByName("vellum_api", Value("first"));
	config.SetOptionByName("vellum_api", Value("second"));
	EXPECT_EQ(config.options.vellum_api, "second") << "a global option applies every value";

	config.SetOptionByName("threads", Value("8"));
	EXPECT_EQ(config.options.maximum_threads, 8u) << "the value is cast to the row's BIGINT first";
	EXPECT_EQ(ErrorMessage<SyntaxException>([&]() { config.SetOptionByName("threads", Value::BIGINT(0)); }),
	          "Must have at least 1 thread!");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { config.SetOptionByName("threads", Value("many")); }),
	          "Failed to cast value: Could not convert string 'many' to INT64");
	EXPECT_EQ(config.options.maximum_threads, 8u);

	config.SetOptionByName("s3_region", Value("eu"));
	EXPECT_EQ(config.options.unrecognized_options.count("s3_region"), 1u);
	config.AddExtensionOption("s3_region", "the region", LogicalType::VARCHAR, Value("us"));
	EXPECT_EQ(config.options.unrecognized_options.count("s3_region"), 0u);
	EXPECT_EQ(config.options.set_variables.at("s3_region"), Value("eu")) << "the open-time value wins";

	config.AddExtensionOption("retries", "", LogicalType::INTEGER, Value::INTEGER(3));
	EXPECT_EQ(config.options.set_variables.at("retries"), Value::INTEGER(3));
	config.SetOptionByName("retries", Value("5"));
	EXPECT_EQ(config.options.set_variables.at("retries"), Value::INTEGER(5));
	config.ResetOption("retries");
	EXPECT_EQ(config.options.set_variables.at("retries"), Value::INTEGER(3));
	EXPECT_EQ(config.options.user_options.size(), 5u) << "every name given is recorded, whatever its case";
}

TEST(DBConfigOptionTable, SettingsWithoutHandlersYetSayWhich) {
	DBConfig config;
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { config.SetOptionByName("max_memory", Value("1GB")); }),
	          "The setting \"max_memory\" is not implemented yet");
}

TEST(DBConfigOptionTable, LockedConfigurationAcceptsOnlyTheSearchPath) {
	DBConfig config;
	config.CheckLock("threads");
	config.options.lock_configuration = true;
	config.CheckLock("schema");
	config.CheckLock("SEARCH_PATH");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { config.CheckLock("Threads"); }),
	          "Cannot change configuration option \"Threads\" - the configuration has been locked");
}

TEST(DBConfigOptionTable, DatabaseWideLookupOfGenericOptions) {
	DBConfig config;
	Value result;
	EXPECT_EQ(config.TryGetCurrentSetting("integer_division", result), SettingScope::GLOBAL);
	EXPECT_EQ(result, Value::BOOLEAN(false)) << "the default text cast to the parameter type";
	EXPECT_EQ(config.TryGetCurrentSetting("ordered_aggregate_threshold", result), SettingScope::GLOBAL);
	EXPECT_EQ(result, Value::UBIGINT(262144));
	config.SetOption("integer_division", Value::BOOLEAN(true));
	EXPECT_EQ(config.TryGetCurrentSetting("INTEGER_DIVISION", result), SettingScope::GLOBAL);
	EXPECT_EQ(result, Value::BOOLEAN(true));

	Value untouched("kept");
	EXPECT_EQ(config.TryGetCurrentSetting("threads", untouched), SettingScope::INVALID) << "handled options";
	EXPECT_EQ(config.TryGetCurrentSetting("nothing", untouched), SettingScope::INVALID);
	EXPECT_EQ(untouched, Value("kept"));
	EXPECT_EQ(DBConfig::GetSettingInternal(config, "nothing", "fallback"), Value("fallback"));
}

TEST(DBConfigFileAccess, AllowedPathsAndDirectories) {
	DBConfig config;
	config.file_system = FileSystem::CreateLocal();
	EXPECT_TRUE(config.CanAccessFile("/anything", FileType::FILE_TYPE_REGULAR)) << "external access is on";

	config.options.enable_external_access = false;
	EXPECT_FALSE(config.CanAccessFile("/data/x.csv", FileType::FILE_TYPE_REGULAR)) << "nothing allowed yet";
	config.AddAllowedDirectory("/data");
	config.AddAllowedDirectory("/data/");
	EXPECT_EQ(config.options.allowed_directories.size(), 1u);
	config.AddAllowedPath("/tmp/a.csv");
	struct Case {
		const char *path;
		FileType type;
		bool allowed;
	};
	Case cases[] = {
	    {"/data/x.csv", FileType::FILE_TYPE_REGULAR, true},
	    {"/data/sub/../x.csv", FileType::FILE_TYPE_REGULAR, true},
	    {"/data//x.csv", FileType::FILE_TYPE_REGULAR, true},
	    {"/data/../etc/passwd", FileType::FILE_TYPE_REGULAR, false},
	    {"/data/a/../../b", FileType::FILE_TYPE_REGULAR, false},
	    {"/datax/file", FileType::FILE_TYPE_REGULAR, false},
	    {"/data", FileType::FILE_TYPE_REGULAR, false},
	    {"/data", FileType::FILE_TYPE_DIR, true},
	    {"data/x.csv", FileType::FILE_TYPE_REGULAR, false},
	    {"/tmp/a.csv", FileType::FILE_TYPE_REGULAR, true},
	    {"/tmp/./a.csv", FileType::FILE_TYPE_REGULAR, false},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.path);
		EXPECT_EQ(config.CanAccessFile(test_case.path, test_case.type), test_case.allowed);
	}
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { config.AddAllowedDirectory(""); }),
	          "Cannot provide an empty string for allowed_directory");
}

TEST(DBConfigParse, DefaultNullOrderFollowsTheSetting) {
	auto db = OpenTestInstance();
	ClientContext context(db);
	EXPECT_EQ(DBConfig::ResolveOrder(context, OrderType::ORDER_DEFAULT), OrderType::ASCENDING);
	EXPECT_EQ(DBConfig::ResolveOrder(context, OrderType::DESCENDING), OrderType::DESCENDING);
	EXPECT_EQ(DBConfig::ResolveNullOrder(context, OrderType::ASCENDING, OrderByNullType::ORDER_DEFAULT),
	          OrderByNullType::NULLS_LAST);
	context.config.set_variables["default_null_order"] = Value("NULLS_FIRST_ON_ASC_LAST_ON_DESC");
	EXPECT_EQ(DBConfig::ResolveNullOrder(context, OrderType::ASCENDING, OrderByNullType::ORDER_DEFAULT),
	          OrderByNullType::NULLS_FIRST);
	EXPECT_EQ(DBConfig::ResolveNullOrder(context, OrderType::DESCENDING, OrderByNullType::ORDER_DEFAULT),
	          OrderByNullType::NULLS_LAST);
	EXPECT_EQ(DBConfig::ResolveNullOrder(context, OrderType::DESCENDING, OrderByNullType::NULLS_FIRST),
	          OrderByNullType::NULLS_FIRST);
	context.config.set_variables["default_order"] = Value("desc");
	EXPECT_EQ(DBConfig::ResolveOrder(context, OrderType::ORDER_DEFAULT), OrderType::DESCENDING);
}

} // namespace vellum
