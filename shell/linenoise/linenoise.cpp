// The C-style entry points of the line editor.
//
// Least form: lines are read plainly (the prompt, then one line from standard input), which
// is what the editor does on a terminal it cannot drive; history, completion and prompts are
// kept for the editor that comes with the line editing steps. The display-width measures are
// complete.

#include "linenoise.h"

#include "linenoise.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vellum_shell {

namespace {

//! The byte length of the code point whose lead byte is `c`; 0 for a byte that leads none.
idx_t SequenceLength(unsigned char c) {
	if (c < 0x80) {
		return 1;
	}
	if ((c & 0xE0) == 0xC0) {
		return 2;
	}
	if ((c & 0xF0) == 0xE0) {
		return 3;
	}
	if ((c & 0xF8) == 0xF0) {
		return 4;
	}
	return 0;
}

//! Whether a valid code point starts at `position` and lies within the text.
bool StartsCodepoint(const char *text, idx_t length, idx_t position) {
	auto sequence_length = SequenceLength(static_cast<unsigned char>(text[position]));
	if (sequence_length == 0 || position + sequence_length > length) {
		return false;
	}
	int decoded_length;
	return vellum::Utf8Proc::UTF8ToCodepoint(text + position, decoded_length) >= 0;
}

//! One line from a standard input that is not a terminal, without its line feed; null at the
//! end of input before any character.
char *EditNoTTY() {
	size_t capacity = 32;
	size_t length = 0;
	auto line = static_cast<char *>(malloc(capacity));
	if (!line) {
		return nullptr;
	}
	while (true) {
		int c = fgetc(stdin);
		if (c == EOF && length == 0) {
			free(line);
			return nullptr;
		}
		if (c == EOF || c == '\n') {
			line[length] = '\0';
			return line;
		}
		if (length + 1 >= capacity) {
			capacity *= 2;
			auto grown = static_cast<char *>(realloc(line, capacity));
			if (!grown) {
				free(line);
				return nullptr;
			}
			line = grown;
		}
		line[length++] = static_cast<char>(c);
	}
}

//! The size of the buffer of one interactive line, its terminating zero included.
constexpr size_t LINE_BUFFER_SIZE = 204800;

//! One line from a terminal, read plainly after the prompt; null at the end of input.
char *EditPlain(const char *prompt) {
	printf("%s", prompt);
	fflush(stdout);
	auto buffer = static_cast<char *>(malloc(LINE_BUFFER_SIZE));
	if (!buffer) {
		return nullptr;
	}
	if (!fgets(buffer, LINE_BUFFER_SIZE, stdin)) {
		free(buffer);
		return nullptr;
	}
	auto length = strlen(buffer);
	while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) {
		buffer[--length] = '\0';
	}
	auto line = strdup(buffer);
	free(buffer);
	return line;
}

linenoiseCompletionCallback *completion_callback = nullptr;
const char *continuation_prompt = "";
const char *continuation_prompt_selected = "";

} // namespace

idx_t Linenoise::ComputeRenderWidth(const char *text, idx_t length) {
	idx_t width = 0;
	idx_t position = 0;
	while (position < length) {
		if (!StartsCodepoint(text, length, position)) {
			width++;
			position++;
			continue;
		}
		width += vellum::Utf8Proc::RenderWidth(text, length, position);
		position = vellum::Utf8Proc::NextGraphemeCluster(text, length, position);
	}
	return width;
}

int Linenoise::GetRenderPosition(const char *text, idx_t length, idx_t max_width, idx_t &width) {
	if (!vellum::Utf8Proc::IsValid(text, length)) {
		return -1;
	}
	idx_t total = 0;
	idx_t position = 0;
	while (position < length) {
		auto cluster_width = vellum::Utf8Proc::RenderWidth(text, length, position);
		if (total + cluster_width > max_width) {
			width = total;
			return static_cast<int>(position);
		}
		total += cluster_width;
		position = vellum::Utf8Proc::NextGraphemeCluster(text, length, position);
	}
	width = total;
	return static_cast<int>(length);
}

} // namespace vellum_shell

using vellum_shell::Linenoise;

char *linenoise(const char *prompt) {
	if (!isatty(STDIN_FILENO)) {
		return vellum_shell::EditNoTTY();
	}
	return vellum_shell::EditPlain(prompt);
}

void linenoiseFree(void *line) {
	free(line);
}

int linenoiseHistoryAdd(const char *line) {
	// no history is kept until the editor's history exists
	return 0;
}

int linenoiseHistorySetMaxLen(int length) {
	return 0;
}

int linenoiseHistorySave(const char *file_name) {
	return -1;
}

int linenoiseHistoryLoad(const char *file_name) {
	return -1;
}

void linenoiseSetCompletionCallback(linenoiseCompletionCallback *callback) {
	vellum_shell::completion_callback = callback;
}

void linenoiseSetPrompt(const char *continuation, const char *continuation_selected) {
	vellum_shell::continuation_prompt = continuation;
	vellum_shell::continuation_prompt_selected = continuation_selected;
}

void linenoiseAddCompletion(linenoiseCompletions *completions, const char *text) {
	auto length = strlen(text);
	auto copy = static_cast<char *>(malloc(length + 1));
	if (!copy) {
		return;
	}
	memcpy(copy, text, length + 1);
	auto items = static_cast<char **>(realloc(completions->items, sizeof(char *) * (completions->count + 1)));
	if (!items) {
		free(copy);
		return;
	}
	completions->items = items;
	completions->items[completions->count++] = copy;
}

size_t linenoiseComputeRenderWidth(const char *text, size_t length) {
	return Linenoise::ComputeRenderWidth(text, length);
}

int linenoiseGetRenderPosition(const char *text, size_t length, int max_width, int *width) {
	vellum::idx_t measured = 0;
	auto position = Linenoise::GetRenderPosition(text, length, max_width < 0 ? 0 : max_width, measured);
	if (position >= 0) {
		*width = static_cast<int>(measured);
	}
	return position;
}
