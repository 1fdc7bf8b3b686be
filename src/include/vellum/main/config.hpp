#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/enums/access_mode.hpp"
#include "vellum/common/enums/bitpacking_mode.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/enums/optimizer_type.hpp"
#include "vellum/common/enums/order_type.hpp"
#include "vellum/common/enums/thread_pin_mode.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/logging/logging.hpp"
#include "vellum/main/configuration_option.hpp"
#include "vellum/main/serialization_compatibility.hpp"
#include "vellum/main/setting_info.hpp"
#include "vellum/optimizer/optimizer_extension.hpp"

#include <mutex>
#include <set>
#include <string>
#include <unordered_set>

namespace vellum {

class Allocator;
class AttachedDatabase;
class BufferManager;
class BufferPool;
class CastFunctionSet;
class CollationBinding;
class ClientContext;
class CompressionFunction;
class DatabaseCacheEntry;
class DatabaseFilePathManager;
class DatabaseInstance;
class EncryptionUtil;
class ErrorManager;
class ExtensionCallback;
class FileSystem;
class HTTPUtil;
class OperatorExtension;
class SecretManager;
class StorageExtension;
enum class FileType : uint8_t;
struct ParserExtension;
struct ReplacementScan;

//! The plain record of every option value of a database. Copying it copies every field.
struct DBConfigOptions {
	//! The path the database was opened with; empty or ":memory:" for an in-memory database.
	std::string database_path;
	//! The storage extension chosen at open; empty for the native format.
	std::string database_type;
	AccessMode access_mode = AccessMode::AUTOMATIC;
	//! The write-ahead-log size at which a commit triggers a checkpoint.
	idx_t checkpoint_wal_size = 1ULL << 24ULL;
	bool use_direct_io = false;
	//! Whether the handle loads the extensions linked into the program at start.
	bool load_linked_extensions = true;
	bool autoload_known_extensions = true;
	bool autoinstall_known_extensions = true;
	std::string custom_extension_repo;
	std::string autoinstall_extension_repo;
	//! All bits set until the instance computes the default (80 % of the available memory).
	idx_t maximum_memory = DConstants::INVALID_INDEX;
	//! All bits set: unset.
	idx_t maximum_swap_space = DConstants::INVALID_INDEX;
	//! All bits set until the instance computes the default (the machine's thread count).
	idx_t maximum_threads = DConstants::INVALID_INDEX;
	idx_t external_threads = 1;
	bool use_temporary_directory = true;
	//! Empty until the instance computes the default (the database path followed by ".tmp").
	std::string temporary_directory;
	bool trim_free_blocks = false;
	bool track_eviction_timestamps = false;
	bool allow_unredacted_secrets = false;
	bool disable_database_invalidation = false;
	bool enable_external_access = true;
	bool enable_http_metadata_cache = false;
	std::string http_proxy;
	std::string http_proxy_username;
	std::string http_proxy_password;
	bool force_checkpoint = false;
	bool checkpoint_on_shutdown = true;
	SerializationCompatibility serialization_compatibility = SerializationCompatibility::Default();
	std::set<OptimizerType> disabled_optimizers;
	idx_t zstd_min_string_length = 4096;
	CompressionType force_compression = CompressionType::COMPRESSION_AUTO;
	std::set<CompressionType> disabled_compression_methods;
	BitpackingMode force_bitpacking_mode = BitpackingMode::AUTO;
	//! Database-wide values of generic and extension options, by name.
	case_insensitive_map_t<Value> set_variables;
	std::string extension_directory;
	bool allow_unsigned_extensions = false;
	bool allow_community_extensions = true;
	//! How new buffers are filled before use (a debugging aid).
	DebugInitialize debug_initialize = DebugInitialize::NO_INITIALIZE;
	//! Every name given to SetOptionByName while the configuration is a user's, with its raw
	//! value; what two configurations are compared by.
	case_insensitive_map_t<Value> user_options;
	//! Names given to SetOptionByName that no option (yet) has.
	case_insensitive_map_t<Value> unrecognized_options;
	bool lock_configuration = false;
	idx_t allocator_flush_threshold = 134217728ULL;
	idx_t allocator_bulk_deallocation_flush_threshold = 536870912ULL;
	bool allocator_background_threads = false;
	//! The API through which the database is used: "cpp", "cli", "capi", ...
	std::string vellum_api;
	std::string custom_user_agent;
	bool temp_file_encryption = false;
	idx_t default_block_alloc_size = 262144ULL;
	idx_t default_block_header_size = 8ULL;
	//! Whether every error during write-ahead-log replay is raised.
	bool strict_wal_replay = false;
	//! Paths that may be accessed although external access is off, normalised.
	std::unordered_set<std::string> allowed_paths;
	//! Directories (ending in "/") below which paths may be accessed although external access
	//! is off, normalised.
	std::set<std::string> allowed_directories;
	LogConfig log_config;
	bool enable_external_file_cache = true;
	bool scheduler_process_partial = false;
	ThreadPinMode pin_threads = ThreadPinMode::AUTO;

	//! Equal when the access modes are equal and both hold the same user options with equal
	//! values (names compared byte for byte).
	bool operator==(const DBConfigOptions &other) const;
};

//! Everything one database is configured with: the option values, the registries that
//! extensions and the embedding program fill, and the services handed in from outside.
//!
//! A program fills one and passes it when it opens a database; the instance copies the option
//! values and takes over the owned services (the program's configuration stays usable, with
//! the moved members empty). The running database keeps its own configuration, shared by all
//! its connections: `config_lock` serialises option writes, readers take no lock.
struct DBConfig {
	DBConfig();
	//! As above, with READ_ONLY access when `read_only` is set.
	explicit DBConfig(bool read_only);
	//! As above, then every option of the map set by name; an error of any option propagates.
	DBConfig(const case_insensitive_map_t<Value> &config_dict, bool read_only);
	~DBConfig();

	DBConfig(const DBConfig &) = delete;
	DBConfig &operator=(const DBConfig &) = delete;

	std::mutex config_lock;
	//! Tried in order by the binder for table names that the catalog does not hold.
	vector<ReplacementScan> replacement_scans;
	//! Options registered by extensions.
	case_insensitive_map_t<ExtensionOption> extension_parameters;
	unique_ptr<FileSystem> file_system;
	unique_ptr<SecretManager> secret_manager;
	unique_ptr<Allocator> allocator;
	DBConfigOptions options;
	vector<ParserExtension> parser_extensions;
	//! Operator extensions in registration order; they may plan statements the binder cannot.
	vector<unique_ptr<OperatorExtension>> operator_extensions;
	//! Optimizer extensions in registration order; their callbacks run around the built-in passes.
	vector<OptimizerExtension> optimizer_extensions;
	unique_ptr<ErrorManager> error_manager;
	shared_ptr<Allocator> default_allocator;
	//! Storage back ends by type name; "__open_file__" opens a data file as a database.
	case_insensitive_map_t<unique_ptr<StorageExtension>> storage_extensions;
	shared_ptr<BufferPool> buffer_pool;
	//! Used in place of a new standard buffer manager when set.
	shared_ptr<BufferManager> buffer_manager;
	vector<unique_ptr<ExtensionCallback>> extension_callbacks;
	//! Public keys (PEM texts) whose signatures the extension loader accepts besides the
	//! built-in key sets: for a program that signs its own extensions. Filled by the embedding
	//! program before it opens the database; no setting reaches it.
	vector<std::string> extension_signing_keys;
	//! Replaces the built-in encryption when set.
	shared_ptr<EncryptionUtil> encryption_util;
	shared_ptr<HTTPUtil> http_util;
	//! Set by the instance cache so that its entry lives as long as the database.
	shared_ptr<DatabaseCacheEntry> db_cache_entry;
	//! Set by the instance cache so that its instances share one registry of attached paths.
	shared_ptr<DatabaseFilePathManager> path_manager;
	//! While true, SetOptionByName records every name in `user_options`; false in a
	//! database's own configuration.
	bool is_user_config = true;

public:
	bool operator==(const DBConfig &other) const;
	bool operator!=(const DBConfig &other) const;

	//! The configuration of the context's database; the internal null error without one.
	static DBConfig &GetConfig(ClientContext &context);
	static const DBConfig &GetConfig(const ClientContext &context);
	static DBConfig &GetConfig(DatabaseInstance &db);
	static const DBConfig &GetConfig(const DatabaseInstance &db);
	static DBConfig &Get(AttachedDatabase &db);

	CastFunctionSet &GetCastFunctions();
	//! The storage method registered for (method, physical type); null when there is none.
	//! Defined with the storage methods (storage/compression).
	optional_ptr<CompressionFunction> GetCompressionFunction(CompressionType type, PhysicalType physical_type) const;
	//! The collation rules every comparison, ordering and grouping consults.
	CollationBinding &GetCollationBinding();

	// Defaults taken from the machine.

	//! True for a null or empty path and for ":memory:".
	static bool IsInMemoryDatabase(const char *database_path);
	//! SLURM_CPUS_ON_NODE when it is a number, else the control-group CPU limit, else the
	//! hardware thread count; never below 1.
	static idx_t GetSystemMaxThreads(FileSystem &fs);
	//! The memory the process may use; all bits set when it cannot be found.
	static idx_t GetSystemAvailableMemory(FileSystem &fs);
	//! `maximum_memory` = 80 % of the available memory. Requires `file_system`.
	void SetDefaultMaxMemory();
	//! `temporary_directory` = the database path followed by ".tmp" (".tmp" in memory), or
	//! empty when temporary files are switched off.
	void SetDefaultTempDirectory();
	//! The user agent of HTTP requests: the default one, the API and the custom agent.
	std::string UserAgent() const;

	// Text grammars.

	//! A byte count in the memory-limit grammar ("1GB", "2.5 MiB", ...); all bits set for
	//! "no limit". ParserException or InvalidInputException on bad text.
	static idx_t ParseMemoryLimit(const std::string &arg);
	//! A byte count in the grammar of the Slurm variables (megabytes without a unit); no value
	//! for bad text.
	static optional_idx ParseMemoryLimitSlurm(const std::string &arg);
	//! A parameter type of an option ("VARCHAR[]", "MAP(VARCHAR, INTEGER)", ...);
	//! InternalException on bad text.
	static LogicalType ParseLogicalType(const std::string &type);

	//! ORDER_DEFAULT resolved through the "default_order" setting.
	static OrderType ResolveOrder(ClientContext &context, OrderType order_type);
	//! ORDER_DEFAULT resolved through the "default_null_order" setting.
	static OrderByNullType ResolveNullOrder(ClientContext &context, OrderType order_type, OrderByNullType null_type);

	// Reading settings.

	//! The database-wide value of a generic option: its set value, else its default; INVALID
	//! when the name is no generic option and holds no value. Takes no lock.
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) const;
	//! The value found by the lookup, or a VARCHAR of the default text when there is none.
	static Value GetSettingInternal(const DBConfig &config, const char *setting, const char *default_value);
	static Value GetSettingInternal(const DatabaseInstance &db, const char *setting, const char *default_value);
	static Value GetSettingInternal(const ClientContext &context, const char *setting, const char *default_value);

	// The option table.

	static idx_t GetOptionCount();
	static idx_t GetAliasCount();
	static optional_ptr<const ConfigurationOption> GetOptionByIndex(idx_t index);
	static optional_ptr<const ConfigurationAlias> GetAliasByIndex(idx_t index);
	//! The row of the name or alias (ASCII letters compared without case); null when none.
	static optional_ptr<const ConfigurationOption> GetOptionByName(const std::string &name);
	static vector<ConfigurationOption> GetOptions();
	static vector<ConfigurationAlias> GetAliases();
	//! The option names in table order, then the aliases.
	static vector<std::string> GetOptionNames();

	// Writing values.

	//! Sets a row's value under `config_lock`: the value is cast to the row's type, then a
	//! generic row stores it (keeping an earlier value) and any other row calls its global
	//! setter.
	void SetOption(optional_ptr<DatabaseInstance> db, const ConfigurationOption &option, const Value &value);
	void SetOption(const ConfigurationOption &option, const Value &value);
	//! Stores the database-wide value of a generic or extension option.
	void SetOption(const std::string &name, Value value);
	//! Fills the configuration before start-up: a row, an extension option, or an unrecognised
	//! name kept for extensions that register it later.
	void SetOptionByName(const std::string &name, const Value &value);
	void SetOptionsByName(const case_insensitive_map_t<Value> &values);
	//! Registers an extension option; a name registered before keeps its registration.
	void AddExtensionOption(const std::string &name, std::string description, LogicalType parameter,
	                        const Value &default_value = Value(), set_option_callback_t function = nullptr,
	                        SetScope default_scope = SetScope::SESSION);
	void ResetOption(optional_ptr<DatabaseInstance> db, const ConfigurationOption &option);
	//! Back to the default of an extension option.
	void ResetOption(const std::string &name);
	void ResetGenericOption(const std::string &name);
	//! InvalidInputException when the configuration is locked, except for "schema" and
	//! "search_path".
	void CheckLock(const std::string &name);

	// File access control.

	//! The path with the file system's separator written as "/".
	std::string SanitizeAllowedPath(const std::string &path) const;
	void AddAllowedPath(const std::string &path);
	//! InvalidInputException for an empty path; a "/" is appended when missing.
	void AddAllowedDirectory(const std::string &path);
	//! Whether the path may be used as a file (or, with FILE_TYPE_DIR, as a directory).
	bool CanAccessFile(const std::string &path, FileType type);

private:
	unique_ptr<CastFunctionSet> cast_functions;
	unique_ptr<CollationBinding> collation_bindings;
};

} // namespace vellum
