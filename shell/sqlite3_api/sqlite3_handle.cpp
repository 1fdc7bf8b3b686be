// The database handle of the shell's SQLite-shaped layer: open, close, errors, interrupts,
// change counters, versions and memory.

#include "sqlite3_records.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/error_manager.hpp"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace vellum; // NOLINT: the layer's C entry points live in the global namespace

sqlite3::sqlite3() = default;
sqlite3::~sqlite3() = default;

namespace {

//! The message shown when an extension's signature check fails: the shell can allow unsigned
//! extensions, so it says how.
const char *UNSIGNED_EXTENSION_MESSAGE =
    "Extension \"%s\" could not be loaded because its signature is either missing or invalid and unsigned "
    "extensions are disabled by configuration.\nStart the shell with the -unsigned parameter to allow this (e.g. "
    "vellum -unsigned).";

//! The shell's configuration of a database opened with the given flags.
void ConfigureDatabase(DBConfig &config, int flags) {
	config.SetOptionByName("vellum_api", Value("cli"));
	config.options.access_mode = (flags & SQLITE_OPEN_READONLY) ? AccessMode::READ_ONLY : AccessMode::AUTOMATIC;
	if (flags & SHELL_OPEN_UNSIGNED_EXTENSIONS) {
		config.options.allow_unsigned_extensions = true;
	}
	if (flags & SHELL_OPEN_UNREDACTED_SECRETS) {
		config.options.allow_unredacted_secrets = true;
	}
	if (flags & SHELL_OPEN_LATEST_STORAGE) {
		config.options.serialization_compatibility = SerializationCompatibility::FromString("latest");
	}
	// a user's configuration starts without an error manager; the database takes this one over
	if (!config.error_manager) {
		config.error_manager = make_uniq<ErrorManager>();
	}
	config.error_manager->AddCustomError(ErrorType::UNSIGNED_EXTENSION, UNSIGNED_EXTENSION_MESSAGE);
}

} // namespace

int vellum_shell_sqlite3_open(const char *filename, sqlite3 **out) {
	return vellum_shell_sqlite3_open_v2(filename, out, 0, nullptr);
}

int vellum_shell_sqlite3_open_v2(const char *filename, sqlite3 **out, int flags, const char *vfs_name) {
	if (filename && strcmp(filename, ":memory:") == 0) {
		filename = nullptr;
	}
	*out = nullptr;
	if (vfs_name) {
		return SQLITE_ERROR;
	}
	auto handle = new (std::nothrow) sqlite3();
	if (!handle) {
		return SQLITE_ERROR;
	}
	try {
		DBConfig config;
		ConfigureDatabase(config, flags);
		handle->database = make_uniq<Vellum>(filename, &config);
		// The autocompletion and shell extensions are loaded here once they are linked in.
		handle->connection = make_uniq<Connection>(*handle->database);
	} catch (const std::exception &ex) {
		handle->last_error = ErrorData(ex);
		handle->error_code = SQLITE_ERROR;
		*out = handle;
		return SQLITE_ERROR;
	}
	*out = handle;
	return SQLITE_OK;
}

int vellum_shell_sqlite3_close(sqlite3 *db) {
	if (!db) {
		return SQLITE_OK;
	}
	// the connection goes before the database it belongs to
	db->last_error = ErrorData();
	db->connection.reset();
	db->database.reset();
	delete db;
	return SQLITE_OK;
}

const char *vellum_shell_sqlite3_errmsg(sqlite3 *db) {
	if (!db) {
		return "";
	}
	return db->last_error.Message().c_str();
}

int vellum_shell_sqlite3_errcode(sqlite3 *db) {
	if (!db) {
		return SQLITE_NOMEM;
	}
	return db->error_code;
}

int vellum_shell_sqlite3_extended_errcode(sqlite3 *db) {
	return vellum_shell_sqlite3_errcode(db);
}

void vellum_shell_sqlite3_interrupt(sqlite3 *db) {
	if (db && db->connection) {
		db->connection->Interrupt();
	}
}

int vellum_shell_sqlite3_changes(sqlite3 *db) {
	return static_cast<int>(db->last_changes);
}

sqlite3_int64 vellum_shell_sqlite3_changes64(sqlite3 *db) {
	return db->last_changes;
}

int vellum_shell_sqlite3_total_changes(sqlite3 *db) {
	return static_cast<int>(db->total_changes);
}

sqlite3_int64 vellum_shell_sqlite3_total_changes64(sqlite3 *db) {
	return db->total_changes;
}

sqlite3_int64 vellum_shell_sqlite3_last_insert_rowid(sqlite3 *db) {
	return 1;
}

int vellum_shell_sqlite3_get_autocommit(sqlite3 *db) {
	return db->connection->context->transaction.IsAutoCommit() ? 1 : 0;
}

const char *vellum_shell_sqlite3_libversion(void) {
	return Vellum::LibraryVersion();
}

const char *vellum_shell_sqlite3_sourceid(void) {
	return Vellum::SourceID();
}

int vellum_shell_sqlite3_libversion_number(void) {
	return 3033000;
}

int vellum_shell_sqlite3_threadsafe(void) {
	return 0;
}

int vellum_shell_sqlite3_initialize(void) {
	return SQLITE_OK;
}

int vellum_shell_sqlite3_shutdown(void) {
	return SQLITE_OK;
}

int vellum_shell_sqlite3_config(int option, ...) {
	return SQLITE_OK;
}

void *vellum_shell_sqlite3_malloc(int size) {
	return malloc(static_cast<size_t>(static_cast<int64_t>(size)));
}

void *vellum_shell_sqlite3_malloc64(sqlite3_uint64 size) {
	return malloc(size);
}

void *vellum_shell_sqlite3_realloc(void *pointer, int size) {
	return realloc(pointer, static_cast<size_t>(static_cast<int64_t>(size)));
}

void *vellum_shell_sqlite3_realloc64(void *pointer, sqlite3_uint64 size) {
	return realloc(pointer, size);
}

void vellum_shell_sqlite3_free(void *pointer) {
	free(pointer);
}
