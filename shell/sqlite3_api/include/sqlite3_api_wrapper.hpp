#pragma once

// The shell's SQLite-shaped C interface over the engine: the shell calls these entry points
// (SQLite's published names and calling shapes with the vellum_shell_ prefix) and the layer
// turns every call into work on one database object and one connection. Results are SQLite's
// result codes; the message of the last error stays in the handle.
//
// This header never meets SQLite's own header in one translation unit: the codes below carry
// SQLite's names and values.

#include <cstdint>

#define SQLITE_OK 0
#define SQLITE_ERROR 1
#define SQLITE_ABORT 4
#define SQLITE_NOMEM 7
#define SQLITE_MISMATCH 20
#define SQLITE_MISUSE 21
#define SQLITE_RANGE 25
#define SQLITE_ROW 100
#define SQLITE_DONE 101

// Type codes of values and columns.
#define SQLITE_INTEGER 1
#define SQLITE_FLOAT 2
#define SQLITE_TEXT 3
#define SQLITE_BLOB 4
#define SQLITE_NULL 5

// Open flags: of SQLite's own bits only READONLY has an effect.
#define SQLITE_OPEN_READONLY 0x00000001
#define SQLITE_OPEN_READWRITE 0x00000002
#define SQLITE_OPEN_CREATE 0x00000004
#define SQLITE_OPEN_NOFOLLOW 0x01000000
// The layer's own bits, carrying shell options into the database configuration.
#define SHELL_OPEN_UNSIGNED_EXTENSIONS 0x10000000
#define SHELL_OPEN_UNREDACTED_SECRETS 0x20000000
#define SHELL_OPEN_LATEST_STORAGE 0x40000000

// Options of vellum_shell_sqlite3_config; accepted and ignored.
#define SQLITE_CONFIG_MULTITHREAD 2
#define SQLITE_CONFIG_LOG 16
#define SQLITE_CONFIG_URI 17

typedef int64_t sqlite3_int64;
typedef uint64_t sqlite3_uint64;
typedef int64_t sqlite_int64;

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
typedef struct sqlite3 sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;
typedef struct sqlite3_value sqlite3_value;

typedef int (*sqlite3_callback)(void *argument, int column_count, char **values, char **names);

struct sqlite3_vfs;
typedef struct sqlite3_vfs sqlite3_vfs;

//! The file-system record in SQLite's published version-3 layout. The layer has one dummy
//! record whose only method is the 64-bit current-time clock, which the shell's timer reads.
struct sqlite3_vfs {
	int iVersion;
	int szOsFile;
	int mxPathname;
	sqlite3_vfs *pNext;
	const char *zName;
	void *pAppData;
	int (*xOpen)(sqlite3_vfs *, const char *, void *, int, int *);
	int (*xDelete)(sqlite3_vfs *, const char *, int);
	int (*xAccess)(sqlite3_vfs *, const char *, int, int *);
	int (*xFullPathname)(sqlite3_vfs *, const char *, int, char *);
	void *(*xDlOpen)(sqlite3_vfs *, const char *);
	void (*xDlError)(sqlite3_vfs *, int, char *);
	void (*(*xDlSym)(sqlite3_vfs *, void *, const char *))(void);
	void (*xDlClose)(sqlite3_vfs *, void *);
	int (*xRandomness)(sqlite3_vfs *, int, char *);
	int (*xSleep)(sqlite3_vfs *, int);
	int (*xCurrentTime)(sqlite3_vfs *, double *);
	int (*xGetLastError)(sqlite3_vfs *, int, char *);
	int (*xCurrentTimeInt64)(sqlite3_vfs *, sqlite3_int64 *);
	int (*xSetSystemCall)(sqlite3_vfs *, const char *, void (*)(void));
	void (*(*xGetSystemCall)(sqlite3_vfs *, const char *))(void);
	const char *(*xNextSystemCall)(sqlite3_vfs *, const char *);
};

namespace vellum {
class BaseResultRenderer;
}

extern "C" {

// The database handle.
int vellum_shell_sqlite3_open(const char *filename, sqlite3 **out);
int vellum_shell_sqlite3_open_v2(const char *filename, sqlite3 **out, int flags, const char *vfs_name);
int vellum_shell_sqlite3_close(sqlite3 *db);
const char *vellum_shell_sqlite3_errmsg(sqlite3 *db);
int vellum_shell_sqlite3_errcode(sqlite3 *db);
int vellum_shell_sqlite3_extended_errcode(sqlite3 *db);
void vellum_shell_sqlite3_interrupt(sqlite3 *db);
int vellum_shell_sqlite3_changes(sqlite3 *db);
sqlite3_int64 vellum_shell_sqlite3_changes64(sqlite3 *db);
int vellum_shell_sqlite3_total_changes(sqlite3 *db);
sqlite3_int64 vellum_shell_sqlite3_total_changes64(sqlite3 *db);
sqlite3_int64 vellum_shell_sqlite3_last_insert_rowid(sqlite3 *db);
int vellum_shell_sqlite3_get_autocommit(sqlite3 *db);
const char *vellum_shell_sqlite3_libversion(void);
const char *vellum_shell_sqlite3_sourceid(void);
int vellum_shell_sqlite3_libversion_number(void);
int vellum_shell_sqlite3_threadsafe(void);
int vellum_shell_sqlite3_initialize(void);
int vellum_shell_sqlite3_shutdown(void);
int vellum_shell_sqlite3_config(int option, ...);
void *vellum_shell_sqlite3_malloc(int size);
void *vellum_shell_sqlite3_malloc64(sqlite3_uint64 size);
void *vellum_shell_sqlite3_realloc(void *pointer, int size);
void *vellum_shell_sqlite3_realloc64(void *pointer, sqlite3_uint64 size);
void vellum_shell_sqlite3_free(void *pointer);

// Statements.
int vellum_shell_sqlite3_prepare_v2(sqlite3 *db, const char *sql, int length, sqlite3_stmt **out, const char **tail);
int vellum_shell_sqlite3_prepare(sqlite3 *db, const char *sql, int length, sqlite3_stmt **out, const char **tail);
int vellum_shell_sqlite3_step(sqlite3_stmt *stmt);
int vellum_shell_sqlite3_reset(sqlite3_stmt *stmt);
int vellum_shell_sqlite3_finalize(sqlite3_stmt *stmt);
int vellum_shell_sqlite3_exec(sqlite3 *db, const char *sql, sqlite3_callback callback, void *argument,
                              char **error_message);
int vellum_shell_sqlite3_complete(const char *sql);
const char *vellum_shell_sqlite3_sql(sqlite3_stmt *stmt);
sqlite3 *vellum_shell_sqlite3_db_handle(sqlite3_stmt *stmt);
int vellum_shell_sqlite3_stmt_isexplain(sqlite3_stmt *stmt);
int vellum_shell_sqlite3_bind_parameter_count(sqlite3_stmt *stmt);

// Column access of the current row.
int vellum_shell_sqlite3_column_count(sqlite3_stmt *stmt);
const char *vellum_shell_sqlite3_column_name(sqlite3_stmt *stmt, int column);
const char *vellum_shell_sqlite3_column_table_name(sqlite3_stmt *stmt, int column);
const char *vellum_shell_sqlite3_column_decltype(sqlite3_stmt *stmt, int column);
int vellum_shell_sqlite3_column_type(sqlite3_stmt *stmt, int column);
const unsigned char *vellum_shell_sqlite3_column_text(sqlite3_stmt *stmt, int column);
const void *vellum_shell_sqlite3_column_blob(sqlite3_stmt *stmt, int column);
int vellum_shell_sqlite3_column_bytes(sqlite3_stmt *stmt, int column);
int vellum_shell_sqlite3_column_int(sqlite3_stmt *stmt, int column);
sqlite3_int64 vellum_shell_sqlite3_column_int64(sqlite3_stmt *stmt, int column);
double vellum_shell_sqlite3_column_double(sqlite3_stmt *stmt, int column);
sqlite3_value *vellum_shell_sqlite3_column_value(sqlite3_stmt *stmt, int column);

// The clock of the shell's timer.
sqlite3_vfs *vellum_shell_sqlite3_vfs_find(const char *name);

} // extern "C"

//! Executes the statement to a materialized result and draws it with the engine's box renderer
//! into `renderer`, with the shell's limits and number formatting. Execution errors are left in
//! the statement and its handle for finalize; errors of the drawing are written through the
//! renderer's layout hook.
extern "C" void vellum_shell_sqlite3_print_vellbox(sqlite3_stmt *statement, uint64_t max_rows, uint64_t max_width,
                                                   const char *null_value, int32_t columns, char thousand_separator,
                                                   char decimal_separator, int32_t large_number_rendering,
                                                   vellum::BaseResultRenderer &renderer);
