// Dot-commands.
//
// Least form: a dot-command line is reported as not available; the command table, its
// dispatcher and the handlers arrive with the dot-command steps.

#include "shell_state.hpp"

#include <cstring>
#include <string>

namespace vellum_shell {

// Filled with the command table; until then Tab completes no command names.
const char *const azHelp[] = {nullptr};

int ShellState::DoMetaCommand(char *line) {
	ClearTempFile();
	// the command word, without its dot
	std::string command(line + 1);
	auto end = command.find_first_of(" \t\n\v\f\r");
	if (end != std::string::npos) {
		command = command.substr(0, end);
	}
	fprintf(stderr, "Error: the dot-command \".%s\" is not implemented yet\n", command.c_str());
	return 1;
}

} // namespace vellum_shell
