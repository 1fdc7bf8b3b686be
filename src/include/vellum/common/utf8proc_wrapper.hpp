#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! The engine's one place for UTF-8 code points, grapheme clusters and display widths, over
//! the utf8proc library's character data. Static functions only, no state.
class Utf8Proc {
public:
	//! The code point that starts at `text` and its byte length in `length`. Returns -1, and
	//! leaves `length` unwritten, for a byte that cannot start a sequence and for an encoded
	//! surrogate. Requires: the sequence lies within the caller's string (continuation bytes
	//! are not checked).
	static int32_t UTF8ToCodepoint(const char *text, int &length);

	//! The byte offset just past the grapheme cluster that starts at `position`, at most
	//! `length`. A byte that does not decode counts as a cluster of its own.
	static idx_t NextGraphemeCluster(const char *text, idx_t length, idx_t position);

	//! The display width (0, 1 or 2) of the code point that starts at byte `position`.
	static idx_t RenderWidth(const char *text, idx_t length, idx_t position);
	//! The sum of the display widths of the code points of the text.
	static idx_t RenderWidth(const std::string &text);
};

} // namespace vellum
