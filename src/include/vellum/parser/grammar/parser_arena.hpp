#pragma once

#include "vellum/parser/grammar/parse_node.hpp"

#include <cstddef>
#include <cstdint>

// The per-thread parse arena and error record of the grammar. Every string,
// list and node of one parse is bump-allocated from 10240-byte chunks and
// released in one go; nothing is freed alone. One arena per thread: a thread
// runs one parse at a time, so threads parse in parallel without locks.
namespace vellum_grammar {

//! The thread's parser state: the error being reported and the arena.
struct parser_state {
	//! Code of the error being reported; 0 means none.
	int error_code;
	//! 1-based character position of that error; 0 means none.
	int error_position;
	char error_message[8192];
	size_t chunk_used;
	size_t chunk_count;
	char **chunks;
	size_t chunk_capacity;
};

constexpr size_t PARSER_CHUNK_SIZE = 10240;

//! The calling thread's state.
parser_state &current_parser_state();

//! Clears the error record and starts the thread's arena with one chunk.
//! Throws std::bad_alloc when memory runs out, and InternalException when the
//! thread's arena is still in use.
void parser_arena_init();
//! Frees every chunk of the thread's arena.
void parser_arena_cleanup();

//! A zero-filled block of size bytes in the arena.
void *palloc(size_t size);
void *palloc0fast(size_t size);
//! A new block of size bytes holding the old block's contents; the old one
//! stays. Requires: size is not below the old block's size.
void *repalloc(void *pointer, size_t size);
//! Nothing: blocks go with the arena.
void pfree(void *pointer);
//! An arena copy of a zero-terminated text.
char *pstrdup(const char *text);
//! An arena copy of the first length bytes, zero-terminated.
char *pnstrdup(const char *text, size_t length);
//! The formatted text in the arena.
char *psprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

//! A zero-filled node of size bytes carrying the tag.
PNNode *newNode(size_t size, PNNodeTag tag);
template <class T>
inline T *makeNode(PNNodeTag tag) {
	return reinterpret_cast<T *>(newNode(sizeof(T), tag));
}

// Error capture: the lexer and the grammar describe an error with these and
// then raise it with ereport, which throws; the raw parser catches it.

//! Stores the error code; returns 1 so that calls combine in one expression.
int errcode(int code);
//! Formats the message (at most 8191 characters are kept); returns 1.
int errmsg(const char *format, ...) __attribute__((format(printf, 1, 2)));
//! Stores the 1-based character position; returns 1.
int errposition(int position);
//! Throws std::runtime_error with the recorded message. The arguments (the
//! results of the calls above) only sequence them.
[[noreturn]] void ereport(int level, ...);
//! Throws std::runtime_error "elog NOT IMPLEMENTED".
[[noreturn]] void elog(int level, const char *format, ...);

constexpr int PN_ERROR = 20;
constexpr int PN_ERRCODE_SYNTAX_ERROR = 42601;

//! The number of UTF-8 characters in the first length bytes (stopping at a
//! zero byte), counting lead bytes.
int utf8_strlen_with_len(const char *text, int length);
//! The longest character of the encoding in bytes.
constexpr int encoding_max_length() {
	return 4;
}

} // namespace vellum_grammar
