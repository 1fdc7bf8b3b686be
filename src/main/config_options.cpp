// The table of named options and their aliases, and the lookups over it.

#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/settings.hpp"

namespace vellum {

namespace {

#define VELLUM_GLOBAL(NAME, DESCRIPTION, TYPE, CLASS)                                                                  \
	{                                                                                                                  \
		NAME, DESCRIPTION, TYPE, CLASS::SetGlobal, nullptr, CLASS::ResetGlobal, nullptr, CLASS::GetSetting,            \
		    SetScope::AUTOMATIC, nullptr, nullptr                                                                      \
	}
#define VELLUM_LOCAL(NAME, DESCRIPTION, TYPE, CLASS)                                                                   \
	{                                                                                                                  \
		NAME, DESCRIPTION, TYPE, nullptr, CLASS::SetLocal, nullptr, CLASS::ResetLocal, CLASS::GetSetting,              \
		    SetScope::AUTOMATIC, nullptr, nullptr                                                                      \
	}
#define VELLUM_GENERIC(NAME, DESCRIPTION, TYPE, SCOPE, DEFAULT)                                                        \
	{ NAME, DESCRIPTION, TYPE, nullptr, nullptr, nullptr, nullptr, nullptr, SetScope::SCOPE, DEFAULT, nullptr }
#define VELLUM_GENERIC_CALLBACK(NAME, DESCRIPTION, TYPE, SCOPE, DEFAULT, CLASS)                                        \
	{ NAME, DESCRIPTION, TYPE, nullptr, nullptr, nullptr, nullptr, nullptr, SetScope::SCOPE, DEFAULT, CLASS::OnSet }

const ConfigurationOption INTERNAL_OPTIONS[] = {
    VELLUM_GLOBAL("access_mode", "Access mode of the database (AUTOMATIC, READ_ONLY or READ_WRITE)", "VARCHAR",
                  AccessModeSetting),
    VELLUM_GLOBAL("allocator_background_threads", "Whether to enable the allocator background thread.", "BOOLEAN",
                  AllocatorBackgroundThreadsSetting),
    VELLUM_GLOBAL("allocator_bulk_deallocation_flush_threshold",
                  "If a bulk deallocation larger than this occurs, flush outstanding allocations.", "VARCHAR",
                  AllocatorBulkDeallocationFlushThresholdSetting),
    VELLUM_GLOBAL("allocator_flush_threshold",
                  "Peak allocation threshold at which to flush the allocator after completing a task.", "VARCHAR",
                  AllocatorFlushThresholdSetting),
    VELLUM_GLOBAL("allow_community_extensions", "Allow to load community built extensions", "BOOLEAN",
                  AllowCommunityExtensionsSetting),
    VELLUM_GENERIC("allow_extensions_metadata_mismatch", "Allow to load extensions with not compatible metadata",
                   "BOOLEAN", GLOBAL, "false"),
    VELLUM_GLOBAL("allow_persistent_secrets",
                  "Allow the creation of persistent secrets, that are stored and loaded on restarts", "BOOLEAN",
                  AllowPersistentSecretsSetting),
    VELLUM_GLOBAL("allow_unredacted_secrets", "Allow printing unredacted secrets", "BOOLEAN",
                  AllowUnredactedSecretsSetting),
    VELLUM_GLOBAL("allow_unsigned_extensions", "Allow to load extensions with invalid or missing signatures", "BOOLEAN",
                  AllowUnsignedExtensionsSetting),
    VELLUM_GLOBAL("allowed_directories",
                  "List of directories/prefixes that are ALWAYS allowed to be queried - even when "
                  "enable_external_access is false",
                  "VARCHAR[]", AllowedDirectoriesSetting),
    VELLUM_GLOBAL("allowed_paths",
                  "List of files that are ALWAYS allowed to be queried - even when enable_external_access is false",
                  "VARCHAR[]", AllowedPathsSetting),
    VELLUM_GENERIC("arrow_large_buffer_size",
                   "Whether Arrow buffers for strings, blobs, uuids and bits should be exported using large buffers",
                   "BOOLEAN", GLOBAL, "false"),
    VELLUM_GENERIC("arrow_lossless_conversion",
                   "Whenever a Vellum type does not have a clear native or canonical extension match in Arrow, export "
                   "the types with a vellum.type_name extension name.",
                   "BOOLEAN", GLOBAL, "false"),
    VELLUM_GENERIC("arrow_output_list_view",
                   "Whether export to Arrow format should use ListView as the physical layout for LIST columns",
                   "BOOLEAN", GLOBAL, "false"),
    VELLUM_GENERIC_CALLBACK("arrow_output_version",
                            "Whether strings should be produced by Vellum in Utf8View format instead of Utf8",
                            "VARCHAR", GLOBAL, "1.0", ArrowOutputVersionSetting),
    VELLUM_GENERIC("asof_loop_join_threshold",
                   "The maximum number of rows we need on the left side of an ASOF join to use a nested loop join",
                   "UBIGINT", SESSION, "64"),
    VELLUM_GLOBAL("autoinstall_extension_repository",
                  "Overrides the custom endpoint for extension installation on autoloading", "VARCHAR",
                  AutoinstallExtensionRepositorySetting),
    VELLUM_GLOBAL("autoinstall_known_extensions",
                  "Whether known extensions are allowed to be automatically installed when a query depends on them",
                  "BOOLEAN", AutoinstallKnownExtensionsSetting),
    VELLUM_GLOBAL("autoload_known_extensions",
                  "Whether known extensions are allowed to be automatically loaded when a query depends on them",
                  "BOOLEAN", AutoloadKnownExtensionsSetting),
    VELLUM_GENERIC(
        "catalog_error_max_schemas",
        "The maximum number of schemas the system will scan for \"did you mean...\" style errors in the catalog",
        "UBIGINT", GLOBAL, "100"),
    VELLUM_GLOBAL("checkpoint_threshold",
                  "The WAL size threshold at which to automatically trigger a checkpoint (e.g. 1GB)", "VARCHAR",
                  CheckpointThresholdSetting),
    VELLUM_GLOBAL("custom_extension_repository", "Overrides the custom endpoint for remote extension installation",
                  "VARCHAR", CustomExtensionRepositorySetting),
    VELLUM_LOCAL("custom_profiling_settings", "Accepts a JSON enabling custom metrics", "VARCHAR",
                 CustomProfilingSettingsSetting),
    VELLUM_GLOBAL("custom_user_agent", "Metadata from Vellum callers", "VARCHAR", CustomUserAgentSetting),
    VELLUM_GENERIC("debug_asof_iejoin", "DEBUG SETTING: force use of IEJoin to implement AsOf joins", "BOOLEAN",
                   SESSION, "false"),
    VELLUM_GENERIC_CALLBACK("debug_checkpoint_abort",
                            "DEBUG SETTING: trigger an abort while checkpointing for testing purposes", "VARCHAR",
                            GLOBAL, "NONE", DebugCheckpointAbortSetting),
    VELLUM_LOCAL("debug_force_external",
                 "DEBUG SETTING: force out-of-core computation for operators that support it, used for testing",
                 "BOOLEAN", DebugForceExternalSetting),
    VELLUM_GENERIC(
        "debug_force_no_cross_product",
        "DEBUG SETTING: Force disable cross product generation when hyper graph isn't connected, used for testing",
        "BOOLEAN", SESSION, "false"),
    VELLUM_GENERIC("debug_skip_checkpoint_on_commit", "DEBUG SETTING: skip checkpointing on commit", "BOOLEAN", GLOBAL,
                   "false"),
    VELLUM_GENERIC("debug_verify_blocks", "DEBUG SETTING: verify block metadata during checkpointing", "BOOLEAN",
                   GLOBAL, "false"),
    VELLUM_GENERIC_CALLBACK("debug_verify_vector", "DEBUG SETTING: enable vector verification", "VARCHAR", GLOBAL,
                            "NONE", DebugVerifyVectorSetting),
    VELLUM_GENERIC_CALLBACK("debug_window_mode", "DEBUG SETTING: switch window mode to use", "VARCHAR", GLOBAL,
                            "WINDOW", DebugWindowModeSetting),
    VELLUM_GLOBAL("default_block_size",
                  "The default block size for new vellum database files (new as-in, they do not yet exist).", "UBIGINT",
                  DefaultBlockSizeSetting),
    VELLUM_GENERIC_CALLBACK("default_collation", "The collation setting used when none is specified", "VARCHAR", GLOBAL,
                            "", DefaultCollationSetting),
    VELLUM_GENERIC_CALLBACK("default_null_order",
                            "NULL ordering used when none is specified (NULLS_FIRST or NULLS_LAST)", "VARCHAR", GLOBAL,
                            "NULLS_LAST", DefaultNullOrderSetting),
    VELLUM_GENERIC_CALLBACK("default_order", "The order type used when none is specified (ASC or DESC)", "VARCHAR",
                            GLOBAL, "ASCENDING", DefaultOrderSetting),
    VELLUM_GLOBAL("default_secret_storage", "Allows switching the default storage for secrets", "VARCHAR",
                  DefaultSecretStorageSetting),
    VELLUM_GLOBAL("disable_database_invalidation",
                  "Disables invalidating the database instance when encountering a fatal error. Should be used with "
                  "great care, as Vellum cannot guarantee correct behavior after a fatal error.",
                  "BOOLEAN", DisableDatabaseInvalidationSetting),
    VELLUM_GENERIC("disable_timestamptz_casts", "Disable casting from timestamp to timestamptz ", "BOOLEAN", SESSION,
                   "false"),
    VELLUM_GLOBAL("disabled_compression_methods", "Disable a specific set of compression methods (comma separated)",
                  "VARCHAR", DisabledCompressionMethodsSetting),
    VELLUM_GLOBAL("disabled_filesystems", "Disable specific file systems preventing access (e.g. LocalFileSystem)",
                  "VARCHAR", DisabledFilesystemsSetting),
    VELLUM_GLOBAL("disabled_log_types", "Sets the list of disabled loggers", "VARCHAR", DisabledLogTypes),
    VELLUM_GLOBAL("disabled_optimizers", "DEBUG SETTING: disable a specific set of optimizers (comma separated)",
                  "VARCHAR", DisabledOptimizersSetting),
    VELLUM_GLOBAL("vellum_api", "Vellum API surface", "VARCHAR", VellumAPISetting),
    VELLUM_GENERIC("dynamic_or_filter_threshold",
                   "The maximum amount of OR filters we generate dynamically from a hash join", "UBIGINT", SESSION,
                   "50"),
    VELLUM_GLOBAL("enable_external_access",
                  "Allow the database to access external state (through e.g. loading/installing modules, COPY TO/FROM, "
                  "CSV readers, pandas replacement scans, etc)",
                  "BOOLEAN", EnableExternalAccessSetting),
    VELLUM_GLOBAL("enable_external_file_cache", "Allow the database to cache external files (e.g., Parquet) in memory.",
                  "BOOLEAN", EnableExternalFileCacheSetting),
    VELLUM_GENERIC("enable_fsst_vectors",
                   "Allow scans on FSST compressed segments to emit compressed vectors to utilize late decompression",
                   "BOOLEAN", GLOBAL, "false"),
    VELLUM_LOCAL("enable_http_logging", "(deprecated) Enables HTTP logging", "BOOLEAN", EnableHTTPLoggingSetting),
    VELLUM_GLOBAL("enable_http_metadata_cache",
                  "Whether or not the global http metadata is used to cache HTTP metadata", "BOOLEAN",
                  EnableHTTPMetadataCacheSetting),
    VELLUM_GLOBAL("enable_logging", "Enables the logger", "BOOLEAN", EnableLogging),
    VELLUM_GENERIC("enable_macro_dependencies",
                   "Enable created MACROs to create dependencies on the referenced objects (such as tables)", "BOOLEAN",
                   GLOBAL, "false"),
    VELLUM_GENERIC("enable_object_cache", "[PLACEHOLDER] Legacy setting - does nothing", "BOOLEAN", GLOBAL, "false"),
    VELLUM_LOCAL("enable_profiling",
                 "Enables profiling, and sets the output format (JSON, QUERY_TREE, QUERY_TREE_OPTIMIZER)", "VARCHAR",
                 EnableProfilingSetting),
    VELLUM_LOCAL("enable_progress_bar", "Enables the progress bar, printing progress to the terminal for long queries",
                 "BOOLEAN", EnableProgressBarSetting),
    VELLUM_LOCAL("enable_progress_bar_print",
                 "Controls the printing of the progress bar, when 'enable_progress_bar' is true", "BOOLEAN",
                 EnableProgressBarPrintSetting),
    VELLUM_GENERIC("enable_view_dependencies",
                   "Enable created VIEWs to create dependencies on the referenced objects (such as tables)", "BOOLEAN",
                   GLOBAL, "false"),
    VELLUM_GLOBAL("enabled_log_types", "Sets the list of enabled loggers", "VARCHAR", EnabledLogTypes),
    VELLUM_LOCAL("errors_as_json", "Output error messages as structured JSON instead of as a raw string", "BOOLEAN",
                 ErrorsAsJSONSetting),
    VELLUM_GENERIC("experimental_metadata_reuse",
                   "EXPERIMENTAL: Re-use row group and table metadata when checkpointing.", "BOOLEAN", GLOBAL, "false"),
    VELLUM_LOCAL("explain_output", "Output of EXPLAIN statements (ALL, OPTIMIZED_ONLY, PHYSICAL_ONLY)", "VARCHAR",
                 ExplainOutputSetting),
    VELLUM_GLOBAL("extension_directory", "Set the directory to store extensions in", "VARCHAR",
                  ExtensionDirectorySetting),
    VELLUM_GLOBAL("external_threads", "The number of external threads that work on Vellum tasks.", "UBIGINT",
                  ExternalThreadsSetting),
    VELLUM_LOCAL("file_search_path", "A comma separated list of directories to search for input files", "VARCHAR",
                 FileSearchPathSetting),
    VELLUM_GLOBAL("force_bitpacking_mode", "DEBUG SETTING: forces a specific bitpacking mode", "VARCHAR",
                  ForceBitpackingModeSetting),
    VELLUM_GLOBAL("force_compression", "DEBUG SETTING: forces a specific compression method to be used", "VARCHAR",
                  ForceCompressionSetting),
    VELLUM_LOCAL("home_directory", "Sets the home directory used by the system", "VARCHAR", HomeDirectorySetting),
    VELLUM_LOCAL(
        "http_logging_output",
        "(deprecated) The file to which HTTP logging output should be saved, or empty to print to the terminal",
        "VARCHAR", HTTPLoggingOutputSetting),
    VELLUM_GLOBAL("http_proxy", "HTTP proxy host", "VARCHAR", HTTPProxySetting),
    VELLUM_GLOBAL("http_proxy_password", "Password for HTTP proxy", "VARCHAR", HTTPProxyPasswordSetting),
    VELLUM_GLOBAL("http_proxy_username", "Username for HTTP proxy", "VARCHAR", HTTPProxyUsernameSetting),
    VELLUM_GENERIC("ieee_floating_point_ops",
                   "Use IEE754-compliant floating point operations (returning NAN instead of errors/NULL).", "BOOLEAN",
                   SESSION, "true"),
    VELLUM_GENERIC(
        "immediate_transaction_mode",
        "Whether transactions should be started lazily when needed, or immediately when BEGIN TRANSACTION is called",
        "BOOLEAN", GLOBAL, "false"),
    VELLUM_GENERIC(
        "index_scan_max_count",
        "The maximum index scan count sets a threshold for index scans. If fewer than MAX(index_scan_max_count, "
        "index_scan_percentage * total_row_count) rows match, we perform an index scan instead of a table scan.",
        "UBIGINT", GLOBAL, "2048"),
    VELLUM_GENERIC_CALLBACK(
        "index_scan_percentage",
        "The index scan percentage sets a threshold for index scans. If fewer than MAX(index_scan_max_count, "
        "index_scan_percentage * total_row_count) rows match, we perform an index scan instead of a table scan.",
        "DOUBLE", GLOBAL, "0.001", IndexScanPercentageSetting),
    VELLUM_GENERIC("integer_division",
                   "Whether or not the / operator defaults to integer division, or to floating point division",
                   "BOOLEAN", SESSION, "false"),
    VELLUM_LOCAL("lambda_syntax",
                 "Configures the use of the deprecated single arrow operator (->) for lambda functions.", "VARCHAR",
                 LambdaSyntaxSetting),
    VELLUM_GENERIC("late_materialization_max_rows",
                   "The maximum amount of rows in the LIMIT/SAMPLE for which we trigger late materialization",
                   "UBIGINT", SESSION, "50"),
    VELLUM_GLOBAL("lock_configuration", "Whether or not the configuration can be altered", "BOOLEAN",
                  LockConfigurationSetting),
    VELLUM_LOCAL("log_query_path",
                 "Specifies the path to which queries should be logged (default: NULL, queries are not logged)",
                 "VARCHAR", LogQueryPathSetting),
    VELLUM_GLOBAL("logging_level", "The log level which will be recorded in the log", "VARCHAR", LoggingLevel),
    VELLUM_GLOBAL("logging_mode", "Determines which types of log messages are logged", "VARCHAR", LoggingMode),
    VELLUM_GLOBAL("logging_storage", "Set the logging storage (memory/stdout/file/<custom>)", "VARCHAR",
                  LoggingStorage),
    VELLUM_LOCAL("max_expression_depth",
                 "The maximum expression depth limit in the parser. WARNING: increasing this setting and using very "
                 "deep expressions might lead to stack overflow errors.",
                 "UBIGINT", MaxExpressionDepthSetting),
    VELLUM_GLOBAL("max_memory", "The maximum memory of the system (e.g. 1GB)", "VARCHAR", MaxMemorySetting),
    VELLUM_GLOBAL("max_temp_directory_size",
                  "The maximum amount of data stored inside the 'temp_directory' (when set) (e.g. 1GB)", "VARCHAR",
                  MaxTempDirectorySizeSetting),
    VELLUM_GENERIC("max_vacuum_tasks", "The maximum vacuum tasks to schedule during a checkpoint.", "UBIGINT", GLOBAL,
                   "100"),
    VELLUM_GENERIC("merge_join_threshold", "The maximum number of rows on either table to choose a merge join",
                   "UBIGINT", SESSION, "1000"),
    VELLUM_GENERIC("nested_loop_join_threshold",
                   "The maximum number of rows on either table to choose a nested loop join", "UBIGINT", SESSION, "5"),
    VELLUM_GENERIC("old_implicit_casting", "Allow implicit casting to/from VARCHAR", "BOOLEAN", GLOBAL, "false"),
    VELLUM_GENERIC("order_by_non_integer_literal",
                   "Allow ordering by non-integer literals - ordering by such literals has no effect.", "BOOLEAN",
                   SESSION, "false"),
    VELLUM_GENERIC_CALLBACK("ordered_aggregate_threshold",
                            "The number of rows to accumulate before sorting, used for tuning", "UBIGINT", SESSION,
                            "262144", OrderedAggregateThresholdSetting),
    VELLUM_GENERIC(
        "partitioned_write_flush_threshold",
        "The threshold in number of rows after which we flush a thread state when writing using PARTITION_BY",
        "UBIGINT", SESSION, "524288"),
    VELLUM_GENERIC(
        "partitioned_write_max_open_files",
        "The maximum amount of files the system can keep open before flushing to disk when writing using PARTITION_BY",
        "UBIGINT", SESSION, "100"),
    VELLUM_GLOBAL("password", "The password to use. Ignored for legacy compatibility.", "VARCHAR", PasswordSetting),
    VELLUM_GENERIC_CALLBACK("perfect_ht_threshold", "Threshold in bytes for when to use a perfect hash table",
                            "UBIGINT", SESSION, "12", PerfectHtThresholdSetting),
    VELLUM_GLOBAL("pin_threads",
                  "Whether to pin threads to cores (Linux only, default AUTO: on when there are more than 64 cores)",
                  "VARCHAR", PinThreadsSetting),
    VELLUM_GENERIC("pivot_filter_threshold",
                   "The threshold to switch from using filtered aggregates to LIST with a dedicated pivot operator",
                   "UBIGINT", SESSION, "20"),
    VELLUM_GENERIC("pivot_limit", "The maximum number of pivot columns in a pivot statement", "UBIGINT", SESSION,
                   "100000"),
    VELLUM_GENERIC("prefer_range_joins", "Force use of range joins with mixed predicates", "BOOLEAN", SESSION, "false"),
    VELLUM_GENERIC(
        "preserve_identifier_case",
        "Whether or not to preserve the identifier case, instead of always lowercasing all non-quoted identifiers",
        "BOOLEAN", SESSION, "true"),
    VELLUM_GENERIC("preserve_insertion_order",
                   "Whether or not to preserve insertion order. If set to false the system is allowed to re-order any "
                   "results that do not contain ORDER BY clauses.",
                   "BOOLEAN", GLOBAL, "true"),
    VELLUM_GENERIC("produce_arrow_string_view",
                   "Whether Arrow strings should be produced by Vellum in Utf8View format instead of Utf8", "BOOLEAN",
                   GLOBAL, "false"),
    VELLUM_LOCAL("profile_output",
                 "The file to which profile output should be saved, or empty to print to the terminal", "VARCHAR",
                 ProfileOutputSetting),
    VELLUM_LOCAL("profiling_coverage", "The profiling coverage (SELECT or ALL)", "VARCHAR", ProfilingCoverageSetting),
    VELLUM_LOCAL("profiling_mode", "The profiling mode (STANDARD or DETAILED)", "VARCHAR", ProfilingModeSetting),
    VELLUM_LOCAL(
        "progress_bar_time",
        "Sets the time (in milliseconds) how long a query needs to take before we start printing a progress bar",
        "BIGINT", ProgressBarTimeSetting),
    VELLUM_GENERIC("scalar_subquery_error_on_multiple_rows",
                   "When a scalar subquery returns multiple rows - return a random row instead of returning an error.",
                   "BOOLEAN", SESSION, "true"),
    VELLUM_GLOBAL(
        "scheduler_process_partial",
        "Partially process tasks before rescheduling - allows for more scheduler fairness between separate queries",
        "BOOLEAN", SchedulerProcessPartialSetting),
    VELLUM_LOCAL("schema", "Sets the default search schema. Equivalent to setting search_path to a single value.",
                 "VARCHAR", SchemaSetting),
    VELLUM_LOCAL("search_path", "Sets the default catalog search path as a comma-separated list of values", "VARCHAR",
                 SearchPathSetting),
    VELLUM_GLOBAL("secret_directory", "Set the directory to which persistent secrets are stored", "VARCHAR",
                  SecretDirectorySetting),
    VELLUM_GLOBAL("storage_compatibility_version",
                  "Serialize on checkpoint with compatibility for a given vellum version", "VARCHAR",
                  StorageCompatibilityVersionSetting),
    VELLUM_LOCAL("streaming_buffer_size",
                 "The maximum memory to buffer between fetching from a streaming result (e.g. 1GB)", "VARCHAR",
                 StreamingBufferSizeSetting),
    VELLUM_GLOBAL("temp_directory", "Set the directory to which to write temp files", "VARCHAR", TempDirectorySetting),
    VELLUM_GLOBAL("temp_file_encryption", "Encrypt all temporary files if database is encrypted", "BOOLEAN",
                  TempFileEncryptionSetting),
    VELLUM_GLOBAL("threads", "The number of total threads used by the system.", "BIGINT", ThreadsSetting),
    VELLUM_GLOBAL("username", "The username to use. Ignored for legacy compatibility.", "VARCHAR", UsernameSetting),
    VELLUM_GLOBAL("zstd_min_string_length",
                  "The (average) length at which to enable ZSTD compression, defaults to 4096", "UBIGINT",
                  ZstdMinStringLengthSetting),
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, SetScope::AUTOMATIC, nullptr, nullptr}};

const ConfigurationAlias SETTING_ALIASES[] = {
    {"memory_limit", 84},    {"null_order", 34}, {"profiling_output", 103}, {"user", 117}, {"wal_autocheckpoint", 20},
    {"worker_threads", 116}, {nullptr, 0}};

constexpr idx_t OPTION_COUNT = sizeof(INTERNAL_OPTIONS) / sizeof(ConfigurationOption) - 1;
constexpr idx_t ALIAS_COUNT = sizeof(SETTING_ALIASES) / sizeof(ConfigurationAlias) - 1;

} // namespace

idx_t DBConfig::GetOptionCount() {
	return OPTION_COUNT;
}

idx_t DBConfig::GetAliasCount() {
	return ALIAS_COUNT;
}

optional_ptr<const ConfigurationOption> DBConfig::GetOptionByIndex(idx_t index) {
	if (index >= OPTION_COUNT) {
		return nullptr;
	}
	return &INTERNAL_OPTIONS[index];
}

optional_ptr<const ConfigurationAlias> DBConfig::GetAliasByIndex(idx_t index) {
	if (index >= ALIAS_COUNT) {
		return nullptr;
	}
	return &SETTING_ALIASES[index];
}

optional_ptr<const ConfigurationOption> DBConfig::GetOptionByName(const std::string &name) {
	// Only ASCII letters fold: a name with another capital letter finds nothing.
	auto lname = StringUtil::Lower(name);
	for (idx_t index = 0; index < OPTION_COUNT; index++) {
		if (lname == INTERNAL_OPTIONS[index].name) {
			return &INTERNAL_OPTIONS[index];
		}
	}
	for (idx_t index = 0; index < ALIAS_COUNT; index++) {
		if (lname == SETTING_ALIASES[index].alias) {
			return GetOptionByIndex(SETTING_ALIASES[index].option_index);
		}
	}
	return nullptr;
}

vector<ConfigurationOption> DBConfig::GetOptions() {
	return vector<ConfigurationOption>(INTERNAL_OPTIONS, INTERNAL_OPTIONS + OPTION_COUNT);
}

vector<ConfigurationAlias> DBConfig::GetAliases() {
	return vector<ConfigurationAlias>(SETTING_ALIASES, SETTING_ALIASES + ALIAS_COUNT);
}

vector<std::string> DBConfig::GetOptionNames() {
	vector<std::string> names;
	for (idx_t index = 0; index < OPTION_COUNT; index++) {
		names.emplace_back(INTERNAL_OPTIONS[index].name);
	}
	for (idx_t index = 0; index < ALIAS_COUNT; index++) {
		names.emplace_back(SETTING_ALIASES[index].alias);
	}
	return names;
}

} // namespace vellum
