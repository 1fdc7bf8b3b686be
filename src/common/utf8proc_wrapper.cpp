#include "vellum/common/utf8proc_wrapper.hpp"

#include <stdexcept>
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

int32_t Utf8Proc::CodepointToUpper(int32_t codepoint) {
	return utf8proc_toupper(codepoint);
}

int32_t Utf8Proc::CodepointToLower(int32_t codepoint) {
	return utf8proc_tolower(codepoint);
}

int Utf8Proc::CodepointLength(int32_t codepoint) {
	if (codepoint < 0) {
		return -1;
	}
	if (codepoint < 0x80) {
		return 1;
	}
	if (codepoint < 0x800) {
		return 2;
	}
	if (codepoint >= 0xD800 && codepoint <= 0xDFFF) {
		return -1;
	}
	if (codepoint < 0x10000) {
		return 3;
	}
	if (codepoint <= 0x10FFFF) {
		return 4;
	}
	return -1;
}

bool Utf8Proc::CodepointToUtf8(int32_t codepoint, int &length, char *out) {
	length = CodepointLength(codepoint);
	auto cp = static_cast<uint32_t>(codepoint);
	switch (length) {
	case 1:
		out[0] = static_cast<char>(cp);
		return true;
	case 2:
		out[0] = static_cast<char>(0xC0 | (cp >> 6));
		out[1] = static_cast<char>(0x80 | (cp & 0x3F));
		return true;
	case 3:
		out[0] = static_cast<char>(0xE0 | (cp >> 12));
		out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
		out[2] = static_cast<char>(0x80 | (cp & 0x3F));
		return true;
	case 4:
		out[0] = static_cast<char>(0xF0 | (cp >> 18));
		out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
		out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
		out[3] = static_cast<char>(0x80 | (cp & 0x3F));
		return true;
	default:
		return false;
	}
}

idx_t Utf8Proc::GraphemeCount(const char *text, idx_t length) {
	idx_t count = 0;
	for (auto it = GraphemeClusters(text, length).begin(); !it.IsInvalid(); it.Next()) {
		count++;
	}
	return count;
}

GraphemeIterator Utf8Proc::GraphemeClusters(const char *text, idx_t length) {
	return GraphemeIterator(text, length);
}

GraphemeIterator::GraphemeClusterIterator::GraphemeClusterIterator(const char *text_p, idx_t length_p)
    : text(text_p), length(length_p), cluster{0, 0} {
	if (!text) {
		SetInvalid();
		return;
	}
	Next();
}

GraphemeIterator::GraphemeCluster GraphemeIterator::GraphemeClusterIterator::operator*() const {
	if (IsInvalid()) {
		throw std::runtime_error("Grapheme cluster out of bounds!");
	}
	return cluster;
}

GraphemeIterator::GraphemeClusterIterator &GraphemeIterator::GraphemeClusterIterator::operator++() {
	Next();
	return *this;
}

void GraphemeIterator::GraphemeClusterIterator::Next() {
	if (IsInvalid()) {
		throw std::runtime_error("Grapheme cluster out of bounds!");
	}
	if (cluster.end >= length) {
		SetInvalid();
		return;
	}
	cluster.start = cluster.end;
	cluster.end = Utf8Proc::NextGraphemeCluster(text, length, cluster.start);
}

bool GraphemeIterator::GraphemeClusterIterator::operator!=(const GraphemeClusterIterator &other) const {
	return text != other.text || length != other.length || cluster.start != other.cluster.start ||
	       cluster.end != other.cluster.end;
}

bool GraphemeIterator::GraphemeClusterIterator::IsInvalid() const {
	return !text;
}

void GraphemeIterator::GraphemeClusterIterator::SetInvalid() {
	text = nullptr;
	length = 0;
	cluster = {0, 0};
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
