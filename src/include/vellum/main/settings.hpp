#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/configuration_option.hpp"

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
struct DBConfig;

// The handlers of the named settings, one class of static functions per setting. Database-wide
// settings have SetGlobal, ResetGlobal and GetSetting; per-connection settings SetLocal,
// ResetLocal and GetSetting; generic options with a check of their own an OnSet callback. The
// global handlers run under the configuration lock; `db` is absent while a configuration is
// filled before start-up.

//! The user agent of HTTP requests before the API and the custom agent are appended.
std::string GetDefaultUserAgent();

struct AccessModeSetting {
	static constexpr const char *Name = "access_mode";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
	static bool OnGlobalSet(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input);
};

struct AllocatorBackgroundThreadsSetting {
	static constexpr const char *Name = "allocator_background_threads";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
	static bool OnGlobalSet(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input);
	static bool OnGlobalReset(optional_ptr<DatabaseInstance> db, DBConfig &config);
};

struct AllocatorBulkDeallocationFlushThresholdSetting {
	static constexpr const char *Name = "allocator_bulk_deallocation_flush_threshold";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AllocatorFlushThresholdSetting {
	static constexpr const char *Name = "allocator_flush_threshold";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AllowCommunityExtensionsSetting {
	static constexpr const char *Name = "allow_community_extensions";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AllowPersistentSecretsSetting {
	static constexpr const char *Name = "allow_persistent_secrets";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AllowUnredactedSecretsSetting {
	static constexpr const char *Name = "allow_unredacted_secrets";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AllowUnsignedExtensionsSetting {
	static constexpr const char *Name = "allow_unsigned_extensions";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AllowedDirectoriesSetting {
	static constexpr const char *Name = "allowed_directories";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AllowedPathsSetting {
	static constexpr const char *Name = "allowed_paths";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct ArrowOutputVersionSetting {
	static constexpr const char *Name = "arrow_output_version";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct AutoinstallExtensionRepositorySetting {
	static constexpr const char *Name = "autoinstall_extension_repository";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AutoinstallKnownExtensionsSetting {
	static constexpr const char *Name = "autoinstall_known_extensions";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct AutoloadKnownExtensionsSetting {
	static constexpr const char *Name = "autoload_known_extensions";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct CheckpointThresholdSetting {
	static constexpr const char *Name = "checkpoint_threshold";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct CustomExtensionRepositorySetting {
	static constexpr const char *Name = "custom_extension_repository";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct CustomProfilingSettingsSetting {
	static constexpr const char *Name = "custom_profiling_settings";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct CustomUserAgentSetting {
	static constexpr const char *Name = "custom_user_agent";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct DebugCheckpointAbortSetting {
	static constexpr const char *Name = "debug_checkpoint_abort";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct DebugForceExternalSetting {
	static constexpr const char *Name = "debug_force_external";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct DebugVerifyVectorSetting {
	static constexpr const char *Name = "debug_verify_vector";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct DebugWindowModeSetting {
	static constexpr const char *Name = "debug_window_mode";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct DefaultBlockSizeSetting {
	static constexpr const char *Name = "default_block_size";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct DefaultCollationSetting {
	static constexpr const char *Name = "default_collation";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct DefaultNullOrderSetting {
	static constexpr const char *Name = "default_null_order";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct DefaultOrderSetting {
	static constexpr const char *Name = "default_order";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct DefaultSecretStorageSetting {
	static constexpr const char *Name = "default_secret_storage";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct DisableDatabaseInvalidationSetting {
	static constexpr const char *Name = "disable_database_invalidation";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct DisabledCompressionMethodsSetting {
	static constexpr const char *Name = "disabled_compression_methods";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct DisabledFilesystemsSetting {
	static constexpr const char *Name = "disabled_filesystems";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct DisabledLogTypes {
	static constexpr const char *Name = "disabled_log_types";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct DisabledOptimizersSetting {
	static constexpr const char *Name = "disabled_optimizers";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct VellumAPISetting {
	static constexpr const char *Name = "vellum_api";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct EnableExternalAccessSetting {
	static constexpr const char *Name = "enable_external_access";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct EnableExternalFileCacheSetting {
	static constexpr const char *Name = "enable_external_file_cache";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct EnableHTTPLoggingSetting {
	static constexpr const char *Name = "enable_http_logging";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct EnableHTTPMetadataCacheSetting {
	static constexpr const char *Name = "enable_http_metadata_cache";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct EnableLogging {
	static constexpr const char *Name = "enable_logging";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct EnableProfilingSetting {
	static constexpr const char *Name = "enable_profiling";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct EnableProgressBarSetting {
	static constexpr const char *Name = "enable_progress_bar";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct EnableProgressBarPrintSetting {
	static constexpr const char *Name = "enable_progress_bar_print";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct EnabledLogTypes {
	static constexpr const char *Name = "enabled_log_types";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct ErrorsAsJSONSetting {
	static constexpr const char *Name = "errors_as_json";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct ExplainOutputSetting {
	static constexpr const char *Name = "explain_output";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct ExtensionDirectorySetting {
	static constexpr const char *Name = "extension_directory";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct ExternalThreadsSetting {
	static constexpr const char *Name = "external_threads";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
	static bool OnGlobalSet(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input);
	static bool OnGlobalReset(optional_ptr<DatabaseInstance> db, DBConfig &config);
};

struct FileSearchPathSetting {
	static constexpr const char *Name = "file_search_path";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct ForceBitpackingModeSetting {
	static constexpr const char *Name = "force_bitpacking_mode";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct ForceCompressionSetting {
	static constexpr const char *Name = "force_compression";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct HomeDirectorySetting {
	static constexpr const char *Name = "home_directory";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct HTTPLoggingOutputSetting {
	static constexpr const char *Name = "http_logging_output";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct HTTPProxySetting {
	static constexpr const char *Name = "http_proxy";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct HTTPProxyPasswordSetting {
	static constexpr const char *Name = "http_proxy_password";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct HTTPProxyUsernameSetting {
	static constexpr const char *Name = "http_proxy_username";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct IndexScanPercentageSetting {
	static constexpr const char *Name = "index_scan_percentage";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct LambdaSyntaxSetting {
	static constexpr const char *Name = "lambda_syntax";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct LockConfigurationSetting {
	static constexpr const char *Name = "lock_configuration";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct LogQueryPathSetting {
	static constexpr const char *Name = "log_query_path";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct LoggingLevel {
	static constexpr const char *Name = "logging_level";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct LoggingMode {
	static constexpr const char *Name = "logging_mode";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct LoggingStorage {
	static constexpr const char *Name = "logging_storage";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct MaxExpressionDepthSetting {
	static constexpr const char *Name = "max_expression_depth";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct MaxMemorySetting {
	static constexpr const char *Name = "max_memory";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct MaxTempDirectorySizeSetting {
	static constexpr const char *Name = "max_temp_directory_size";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct OrderedAggregateThresholdSetting {
	static constexpr const char *Name = "ordered_aggregate_threshold";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct PasswordSetting {
	static constexpr const char *Name = "password";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct PerfectHtThresholdSetting {
	static constexpr const char *Name = "perfect_ht_threshold";
	static void OnSet(SettingCallbackInfo &info, Value &parameter);
};

struct PinThreadsSetting {
	static constexpr const char *Name = "pin_threads";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct ProfileOutputSetting {
	static constexpr const char *Name = "profile_output";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct ProfilingCoverageSetting {
	static constexpr const char *Name = "profiling_coverage";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct ProfilingModeSetting {
	static constexpr const char *Name = "profiling_mode";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct ProgressBarTimeSetting {
	static constexpr const char *Name = "progress_bar_time";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct SchedulerProcessPartialSetting {
	static constexpr const char *Name = "scheduler_process_partial";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct SchemaSetting {
	static constexpr const char *Name = "schema";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct SearchPathSetting {
	static constexpr const char *Name = "search_path";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct SecretDirectorySetting {
	static constexpr const char *Name = "secret_directory";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct StorageCompatibilityVersionSetting {
	static constexpr const char *Name = "storage_compatibility_version";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct StreamingBufferSizeSetting {
	static constexpr const char *Name = "streaming_buffer_size";
	static void SetLocal(ClientContext &context, const Value &parameter);
	static void ResetLocal(ClientContext &context);
	static Value GetSetting(const ClientContext &context);
};

struct TempDirectorySetting {
	static constexpr const char *Name = "temp_directory";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct TempFileEncryptionSetting {
	static constexpr const char *Name = "temp_file_encryption";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct ThreadsSetting {
	static constexpr const char *Name = "threads";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct UsernameSetting {
	static constexpr const char *Name = "username";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

struct ZstdMinStringLengthSetting {
	static constexpr const char *Name = "zstd_min_string_length";
	static void SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &parameter);
	static void ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config);
	static Value GetSetting(const ClientContext &context);
};

} // namespace vellum
