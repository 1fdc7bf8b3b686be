#include "vellum/common/utf8proc_wrapper.hpp"

#include <utf8proc.h>

namespace vellum {

namespace {

//! Decodes the code point at `position` without reading past `length`. Returns its byte
//! length, or 0 with `codepoint` -1 when the bytes there are no valid sequence.
idx_t DecodeAt(const char *text, idx_t length, idx_t position, utf8proc_int32_t &codepoint) {
	auto decoded = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t *>(text + position),
	                                static_cast<utf8proc_ssize_t>(length - position), &codepoint);
	if (decoded <= 0) {
		codepoint = -1;
		return 0;
	}
	return static_cast<idx_t>(decoded);
}

} // namespace

int32_t Utf8Proc::UTF8ToCodepoint(const char *text, int &length) {
	auto bytes = reinterpret_cast<const unsigned char *>(text);
	auto lead = bytes[0];
	if (lead < 0x80) {
		length = 1;
		return lead;
	}
	if ((lead & 0xE0) == 0xC0) {
		length = 2;
		return static_cast<int32_t>(((lead & 0x1F) << 6) | (bytes[1] & 0x3F));
	}
	if (lead == 0xED && (bytes[1] & 0xA0) == 0xA0) {
		// An encoded surrogate: no code point of its own.
		return -1;
	}
	if ((lead & 0xF0) == 0xE0) {
		length = 3;
		return static_cast<int32_t>(((lead & 0x0F) << 12) | ((bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F));
	}
	if ((lead & 0xF8) == 0xF0) {
		length = 4;
		return static_cast<int32_t>(((lead & 0x07) << 18) | ((bytes[1] & 0x3F) << 12) | ((bytes[2] & 0x3F) << 6) |
		                            (bytes[3] & 0x3F));
	}
	return -1;
}

idx_t Utf8Proc::NextGraphemeCluster(const char *text, idx_t length, idx_t position) {
	if (position >= length) {
		return length;
	}
	utf8proc_int32_t previous;
	auto size = DecodeAt(text, length, position, previous);
	if (size == 0) {
		// Invalid bytes are stepped over one at a time, so that a walk always progresses.
		return position + 1;
	}
	utf8proc_int32_t state = 0;
	position += size;
	while (position < length) {
		utf8proc_int32_t current;
		size = DecodeAt(text, length, position, current);
		if (size == 0 || utf8proc_grapheme_break_stateful(previous, current, &state)) {
			return position;
		}
		previous = current;
		position += size;
	}
	return position;
}

idx_t Utf8Proc::RenderWidth(const char *text, idx_t length, idx_t position) {
	if (position >= length) {
		return 0;
	}
	utf8proc_int32_t codepoint;
	if (DecodeAt(text, length, position, codepoint) == 0) {
		// A stray byte is drawn as one replacement character.
		return 1;
	}
	return static_cast<idx_t>(utf8proc_charwidth(codepoint));
}

idx_t Utf8Proc::RenderWidth(const std::string &text) {
	idx_t width = 0;
	idx_t position = 0;
	auto length = text.size();
	while (position < length) {
		utf8proc_int32_t codepoint;
		auto size = DecodeAt(text.data(), length, position, codepoint);
		if (size == 0) {
			width++;
			position++;
			continue;
		}
		width += static_cast<idx_t>(utf8proc_charwidth(codepoint));
		position += size;
	}
	return width;
}

} // namespace vellum
