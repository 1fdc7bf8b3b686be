#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum_shell {

using vellum::idx_t;

//! The shell's line editor.
//!
//! Least form: the display-width measures that the shell's output uses. The editing state and
//! its key loop arrive with the line editor.
class Linenoise {
public:
	//! The display width of the text: each grapheme cluster counts the width of its first code
	//! point; a byte that starts no valid code point counts one column.
	static idx_t ComputeRenderWidth(const char *text, idx_t length);
	//! The byte position of the first cluster that would take the width beyond `max_width`
	//! (the length when every cluster fits), storing the width before it; -1 without touching
	//! `width` when the text is not valid UTF-8.
	static int GetRenderPosition(const char *text, idx_t length, idx_t max_width, idx_t &width);
};

} // namespace vellum_shell
