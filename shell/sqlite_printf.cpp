#include "sqlite_printf.hpp"

#include "shell_state.hpp"

#include <cstdarg>
#include <sqlite3.h>

namespace vellum_shell {

std::string SqlitePrintf(const char *format, ...) {
	va_list arguments;
	va_start(arguments, format);
	char *text = sqlite3_vmprintf(format, arguments);
	va_end(arguments);
	if (!text) {
		shell_out_of_memory();
	}
	std::string result(text);
	sqlite3_free(text);
	return result;
}

void SqliteSnprintf(int size, char *buffer, const char *format, ...) {
	va_list arguments;
	va_start(arguments, format);
	sqlite3_vsnprintf(size, buffer, format, arguments);
	va_end(arguments);
}

bool SqliteGlobMatch(const char *pattern, const char *text) {
	return sqlite3_strglob(pattern, text) == 0;
}

} // namespace vellum_shell
