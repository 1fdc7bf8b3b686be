// The end of output redirections and the temporary output file.

#include "shell_state.hpp"

#include <cstdlib>
#include <string>
#include <ctime>
#include <unistd.h>

namespace vellum_shell {

namespace {

//! The path as one word of the system shell: in single quotes, each quote inside written as
//! '\'', so that a name taken from the environment cannot change the command.
std::string QuoteForShell(const char *path) {
	std::string result = "'";
	for (auto c = path; *c; c++) {
		if (*c == '\'') {
			result += "'\\''";
		} else {
			result += *c;
		}
	}
	return result + "'";
}

} // namespace

void ShellState::ResetOutput() {
	if (output_file.size() >= 2 && output_file[0] == '|') {
		pclose(out);
	} else {
		if (out && out != stdout && out != stderr) {
			fclose(out);
		}
		if (open_in_viewer) {
			auto command = std::string("xdg-open ") + QuoteForShell(temp_file ? temp_file : "");
			if (system(command.c_str()) != 0) {
				fprintf(stderr, "Failed: [%s]\n", command.c_str());
			} else {
				// the viewer reads the file after it was started
				struct timespec wait = {2, 0};
				nanosleep(&wait, nullptr);
			}
			PopOutputMode();
			open_in_viewer = false;
		}
	}
	output_file.clear();
	// standard output is a terminal again only when it is one
	stdout_is_console = isatty(STDOUT_FILENO);
	out = stdout;
}

void ShellState::ClearTempFile() {
	if (!temp_file || open_in_viewer) {
		return;
	}
	if (remove(temp_file) == 0) {
		free(temp_file);
		temp_file = nullptr;
	}
}

} // namespace vellum_shell
