#include "vellum/parser/grammar/parser_arena.hpp"

#include "vellum/common/exception.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vellum_grammar {

namespace {

thread_local parser_state thread_state;

//! Header plus payload, rounded up to 8 bytes.
size_t BlockSize(size_t requested) {
	return (requested + sizeof(uint64_t) + 7) & ~static_cast<size_t>(7);
}

void AddChunk(parser_state &state, size_t block_size) {
	if (state.chunk_count == state.chunk_capacity) {
		size_t new_capacity = state.chunk_capacity * 2;
		auto new_chunks = static_cast<char **>(calloc(new_capacity, sizeof(char *)));
		if (!new_chunks) {
			throw std::bad_alloc();
		}
		memcpy(new_chunks, state.chunks, state.chunk_count * sizeof(char *));
		free(state.chunks);
		state.chunks = new_chunks;
		state.chunk_capacity = new_capacity;
	}
	size_t chunk_size = block_size > PARSER_CHUNK_SIZE ? block_size : PARSER_CHUNK_SIZE;
	auto chunk = static_cast<char *>(malloc(chunk_size));
	if (!chunk) {
		throw std::bad_alloc();
	}
	state.chunks[state.chunk_count++] = chunk;
	state.chunk_used = 0;
}

} // namespace

parser_state &current_parser_state() {
	return thread_state;
}

void parser_arena_init() {
	auto &state = thread_state;
	if (state.chunks) {
		// the arena still holds another parse's tree: starting over would lose it
		throw vellum::InternalException("A parse arena is already in use on this thread");
	}
	state.error_code = 0;
	state.error_position = 0;
	state.error_message[0] = '\0';
	state.chunk_capacity = 4;
	state.chunks = static_cast<char **>(calloc(state.chunk_capacity, sizeof(char *)));
	if (!state.chunks) {
		throw std::bad_alloc();
	}
	state.chunks[0] = static_cast<char *>(malloc(PARSER_CHUNK_SIZE));
	if (!state.chunks[0]) {
		free(state.chunks);
		state.chunks = nullptr;
		throw std::bad_alloc();
	}
	state.chunk_count = 1;
	state.chunk_used = 0;
}

void parser_arena_cleanup() {
	auto &state = thread_state;
	for (size_t i = 0; i < state.chunk_count; i++) {
		free(state.chunks[i]);
	}
	free(state.chunks);
	state.chunks = nullptr;
	state.chunk_count = 0;
	state.chunk_capacity = 0;
	state.chunk_used = 0;
}

void *palloc(size_t size) {
	auto &state = thread_state;
	size_t block_size = BlockSize(size);
	if (state.chunk_used + block_size > PARSER_CHUNK_SIZE) {
		AddChunk(state, block_size);
	}
	char *block = state.chunks[state.chunk_count - 1] + state.chunk_used;
	uint64_t header = size;
	memcpy(block, &header, sizeof(header));
	char *payload = block + sizeof(uint64_t);
	memset(payload, 0, size);
	state.chunk_used += block_size;
	return payload;
}

void *palloc0fast(size_t size) {
	return palloc(size);
}

void *repalloc(void *pointer, size_t size) {
	uint64_t old_size;
	memcpy(&old_size, static_cast<char *>(pointer) - sizeof(uint64_t), sizeof(old_size));
	void *result = palloc(size);
	memcpy(result, pointer, old_size < size ? old_size : size);
	return result;
}

void pfree(void *) {}

char *pstrdup(const char *text) {
	return pnstrdup(text, strlen(text));
}

char *pnstrdup(const char *text, size_t length) {
	auto result = static_cast<char *>(palloc(length + 1));
	memcpy(result, text, length);
	result[length] = '\0';
	return result;
}

char *psprintf(const char *format, ...) {
	char buffer[8192];
	va_list args;
	va_start(args, format);
	int length = vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	if (length < 0) {
		return pstrdup("");
	}
	if (static_cast<size_t>(length) < sizeof(buffer)) {
		return pnstrdup(buffer, static_cast<size_t>(length));
	}
	// too long for the buffer: format once more, straight into the block
	auto result = static_cast<char *>(palloc(static_cast<size_t>(length) + 1));
	va_start(args, format);
	vsnprintf(result, static_cast<size_t>(length) + 1, format, args);
	va_end(args);
	return result;
}

PNNode *newNode(size_t size, PNNodeTag tag) {
	auto node = static_cast<PNNode *>(palloc(size));
	node->type = tag;
	return node;
}

int errcode(int code) {
	thread_state.error_code = code;
	return 1;
}

int errmsg(const char *format, ...) {
	va_list args;
	va_start(args, format);
	vsnprintf(thread_state.error_message, sizeof(thread_state.error_message), format, args);
	va_end(args);
	return 1;
}

int errposition(int position) {
	thread_state.error_position = position;
	return 1;
}

void ereport(int, ...) {
	throw std::runtime_error(thread_state.error_message);
}

void elog(int, const char *, ...) {
	throw std::runtime_error("elog NOT IMPLEMENTED");
}

int utf8_strlen_with_len(const char *text, int length) {
	int characters = 0;
	int position = 0;
	while (position < length && text[position]) {
		auto byte = static_cast<unsigned char>(text[position]);
		int width = 1;
		if ((byte & 0xE0) == 0xC0) {
			width = 2;
		} else if ((byte & 0xF0) == 0xE0) {
			width = 3;
		} else if ((byte & 0xF8) == 0xF0) {
			width = 4;
		}
		position += width;
		characters++;
	}
	return characters;
}

} // namespace vellum_grammar
