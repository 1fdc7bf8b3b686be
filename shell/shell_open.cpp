// Opening and closing the shell's one database handle.

#include "shell_state.hpp"
#include "sqlite3_api_wrapper.hpp"

#include <cstdlib>

namespace vellum_shell {

namespace {

//! Statements the shell runs on every database it opens; their failures are not reported.
void PrepareNewConnection(sqlite3 *db) {
	if (safe_mode) {
		vellum_shell_sqlite3_exec(db, "SET enable_external_access=false", nullptr, nullptr, nullptr);
	}
	if (stdout_is_console) {
		vellum_shell_sqlite3_exec(db, "PRAGMA enable_progress_bar", nullptr, nullptr, nullptr);
		vellum_shell_sqlite3_exec(db, "PRAGMA enable_print_progress_bar", nullptr, nullptr, nullptr);
	}
}

} // namespace

void ShellState::OpenDB(int flags) {
	if (db) {
		return;
	}
	if (open_mode == SHELL_OPEN_UNSPEC) {
		open_mode = SHELL_OPEN_NORMAL;
	}
	int open_flags_of_mode =
	    open_mode == SHELL_OPEN_READONLY ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
	vellum_shell_sqlite3_open_v2(database_file.c_str(), &db, open_flags | open_flags_of_mode, nullptr);
	globalDb = db;
	if (!db || vellum_shell_sqlite3_errcode(db) != SQLITE_OK) {
		fprintf(stderr, "Error: unable to open database \"%s\": %s\n", database_file.c_str(),
		        vellum_shell_sqlite3_errmsg(db));
		if (flags & 0x1) {
			// keep going on a fresh in-memory database; a SIGINT meanwhile finds no handle
			globalDb = nullptr;
			vellum_shell_sqlite3_close(db);
			db = nullptr;
			vellum_shell_sqlite3_open(":memory:", &db);
			globalDb = db;
			return;
		}
		exit(1);
	}
	PrepareNewConnection(db);
}

void close_db(sqlite3 *db) {
	auto rc = vellum_shell_sqlite3_close(db);
	if (rc) {
		fprintf(stderr, "Error: sqlite3_close() returns %d: %s\n", rc, vellum_shell_sqlite3_errmsg(db));
	}
}

int deduceDatabaseType(const char *file_name, int dfltZip) {
	return SHELL_OPEN_NORMAL;
}

} // namespace vellum_shell
