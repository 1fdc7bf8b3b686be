#pragma once

// The shell's use of SQLite's printf and GLOB helpers, kept apart from the shell's own
// SQLite-shaped layer, whose names would clash with SQLite's header.
//
// The formats are SQLite's: besides the C conversions, "%Q" writes a quoted SQL string
// literal (NULL for a null pointer), "%q" the inside of one, "%w" the inside of a
// double-quoted identifier.

#include <string>

namespace vellum_shell {

//! The formatted text (sqlite3_mprintf). Ends the program when memory runs out.
std::string SqlitePrintf(const char *format, ...);
//! Formats into the buffer of `size` bytes, cutting the text to fit (sqlite3_snprintf).
void SqliteSnprintf(int size, char *buffer, const char *format, ...);
//! Whether the text matches the case-sensitive GLOB pattern (sqlite3_strglob).
bool SqliteGlobMatch(const char *pattern, const char *text);

} // namespace vellum_shell
