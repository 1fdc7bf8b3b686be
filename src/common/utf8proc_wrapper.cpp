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

UnicodeKind Utf8Proc::Analyze(const char *text, idx_t length, UnicodeInvalidReason *invalid_reason,
                              idx_t *invalid_position) {
	auto bytes = reinterpret_cast<const uint8_t *>(text);
	auto kind = UnicodeKind::ASCII;
	auto invalid = [&](idx_t position, UnicodeInvalidReason reason) {
		if (invalid_reason) {
			*invalid_reason = reason;
		}
		if (invalid_position) {
			*invalid_position = position;
		}
		return UnicodeKind::INVALID;
	};
	idx_t pos = 0;
	while (pos < length) {
		uint8_t lead = bytes[pos];
		if (lead < 0x80) {
			pos++;
			continue;
		}
		kind = UnicodeKind::MULTIBYTE;
		idx_t extra;
		uint32_t code_point;
		uint32_t minimum;
		if ((lead & 0xE0) == 0xC0) {
			extra = 1;
			code_point = lead & 0x1F;
			minimum = 0x80;
		} else if ((lead & 0xF0) == 0xE0) {
			extra = 2;
			code_point = lead & 0x0F;
			minimum = 0x800;
		} else if ((lead & 0xF8) == 0xF0) {
			extra = 3;
			code_point = lead & 0x07;
			minimum = 0x10000;
		} else {
			// A continuation byte without a lead, or a lead byte no encoding uses.
			return invalid(pos, UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH);
		}
		if (pos + extra >= length) {
			return invalid(pos, UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH);
		}
		for (idx_t i = 1; i <= extra; i++) {
			uint8_t continuation = bytes[pos + i];
			if ((continuation & 0xC0) != 0x80) {
				return invalid(pos, UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH);
			}
			code_point = (code_point << 6) | (continuation & 0x3F);
		}
		if (code_point < minimum || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
			return invalid(pos, UnicodeInvalidReason::INVALID_CODE_POINT);
		}
		pos += extra + 1;
	}
	return kind;
}

bool Utf8Proc::IsValid(const char *text, idx_t length) {
	return Analyze(text, length) != UnicodeKind::INVALID;
}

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
