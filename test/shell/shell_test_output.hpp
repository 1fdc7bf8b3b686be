#pragma once

#include "shell_state.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vellum_shell {

//! A shell state whose output goes to memory, with the settings main gives a fresh run.
class CapturedShell {
public:
	CapturedShell() {
		stream = open_memstream(&buffer, &size);
		state.out = stream;
		state.mode = RenderMode::VELLBOX;
		state.current_mode = RenderMode::VELLBOX;
		state.max_rows = 40;
		state.column_separator = "|";
		state.row_separator = "\n";
		state.show_header = true;
		state.database_file = ":memory:";
	}
	~CapturedShell() {
		fclose(stream);
		free(buffer);
	}
	CapturedShell(const CapturedShell &) = delete;
	CapturedShell &operator=(const CapturedShell &) = delete;

	//! Everything written so far; then starts over.
	std::string Take() {
		fflush(stream);
		std::string text(buffer, size);
		rewind(stream);
		fflush(stream);
		return text;
	}

	ShellState state;

private:
	char *buffer = nullptr;
	size_t size = 0;
	FILE *stream;
};

} // namespace vellum_shell
