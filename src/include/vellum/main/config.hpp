#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/serialization_compatibility.hpp"
#include "vellum/main/setting_info.hpp"

#include <string>

namespace vellum {

class BufferPool;
class CastFunctionSet;
class ClientContext;
class CompressionFunction;
class DatabaseInstance;
class EncryptionUtil;
class FileSystem;
class Value;

//! The plain record of the database-wide option values.
struct DBConfigOptions {
	//! The write-ahead log size past which a commit checkpoints (checkpoint_threshold).
	idx_t checkpoint_wal_size = 16777216;
	//! Database files are opened with direct I/O.
	bool use_direct_io = false;
	//! The memory limit; all bits set until the instance chooses the default.
	idx_t maximum_memory = ~idx_t(0);
	//! The limit of the temporary directory (max_temp_directory_size); all bits set: unset.
	idx_t maximum_swap_space = ~idx_t(0);
	bool use_temporary_directory = true;
	//! Where evicted in-memory buffers are spilled; empty: they are not.
	std::string temporary_directory;
	//! The block manager releases the storage of freed blocks to the file system.
	bool trim_free_blocks = false;
	//! Queued blocks record when they were queued.
	bool track_eviction_timestamps = false;
	//! A checkpoint proceeds even when the write-ahead log is empty.
	bool force_checkpoint = false;
	//! Closing a database stored in a file checkpoints it.
	bool checkpoint_on_shutdown = true;
	//! The serialization version new database files are written with.
	SerializationCompatibility serialization_compatibility = SerializationCompatibility::Default();
	//! How new buffers are filled before use (a debugging aid).
	DebugInitialize debug_initialize = DebugInitialize::NO_INITIALIZE;
	idx_t allocator_bulk_deallocation_flush_threshold = 536870912;
	//! Spilled buffers are encrypted.
	bool temp_file_encryption = false;
	//! The block allocation size of new database files (default_block_size).
	idx_t default_block_alloc_size = 262144;
	//! The block header size of new database files.
	idx_t default_block_header_size = 8;
	//! Database-wide values of options without a handler of their own, by name.
	case_insensitive_map_t<Value> set_variables;
};

//! Database-wide configuration.
//!
//! This holds only the operations that the code built so far calls.
struct DBConfig {
	//! A configuration with every option at its default and its own cast function set.
	DBConfig();
	~DBConfig();

	DBConfigOptions options;
	//! The memory account; made by the instance from the options when none is given.
	shared_ptr<BufferPool> buffer_pool;
	//! The crypto module; the built-in one when none is given.
	shared_ptr<EncryptionUtil> encryption_util;
	//! The file system every database file and temporary file goes through.
	unique_ptr<FileSystem> file_system;

	//! The configuration of the context's database; InternalException without a database.
	static DBConfig &GetConfig(ClientContext &context);
	static DBConfig &GetConfig(DatabaseInstance &db);
	//! The casts of this database, made in the constructor.
	CastFunctionSet &GetCastFunctions();
	//! The storage method registered for (method, physical type); null when there is none.
	//! Defined with the storage methods (storage/compression).
	optional_ptr<CompressionFunction> GetCompressionFunction(CompressionType type, PhysicalType physical_type) const;
	//! The database-wide value of a setting: GLOBAL when set, INVALID (and `result`
	//! untouched) otherwise.
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) const;
	//! The database-wide value of a setting; a VARCHAR holding `default_value` when it has
	//! none.
	static Value GetSettingInternal(const DBConfig &config, const char *setting, const char *default_value);
	//! The current value of a setting for the connection; a VARCHAR holding
	//! `default_value` when the setting is not found.
	static Value GetSettingInternal(const ClientContext &context, const char *setting, const char *default_value);

private:
	unique_ptr<CastFunctionSet> cast_functions;
};

} // namespace vellum
