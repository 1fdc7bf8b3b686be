#pragma once

// The C-style entry points of the shell's line editor. The shell calls these functions only;
// they forward to the editor's classes.

#include <cstddef>

extern "C" {

//! Candidates offered by the completion callback: `count` strings, each from malloc.
typedef struct linenoiseCompletions {
	size_t count;
	char **items;
} linenoiseCompletions;

typedef void(linenoiseCompletionCallback)(const char *text, linenoiseCompletions *completions);

//! Reads one line after printing the prompt; a malloc'ed copy that the caller frees with
//! linenoiseFree, or null at the end of input or on a read failure.
char *linenoise(const char *prompt);
void linenoiseFree(void *line);
int linenoiseHistoryAdd(const char *line);
int linenoiseHistorySetMaxLen(int length);
int linenoiseHistorySave(const char *file_name);
int linenoiseHistoryLoad(const char *file_name);
void linenoiseSetCompletionCallback(linenoiseCompletionCallback *callback);
//! The two texts must outlive the editor's use of them.
void linenoiseSetPrompt(const char *continuation, const char *continuation_selected);
void linenoiseAddCompletion(linenoiseCompletions *completions, const char *text);
//! The display width of the text in terminal columns.
size_t linenoiseComputeRenderWidth(const char *text, size_t length);
//! The byte position at which the display width would exceed `max_width` (the length when
//! the text fits), with the width up to there in `width`; -1 for text that is not valid UTF-8.
int linenoiseGetRenderPosition(const char *text, size_t length, int max_width, int *width);

} // extern "C"
