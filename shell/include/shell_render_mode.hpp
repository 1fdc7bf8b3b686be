#pragma once

#include <cstdint>

namespace vellum_shell {

//! The shell's 21 output modes. The value indexes `modeDescr`; the family decides the rendering
//! path: box family (VELLBOX, TRASH) through the engine's box renderer, columnar (COLUMN and
//! MARKDOWN to LATEX) reading the whole result first, row-wise (the rest but EQP) one row at a
//! time. EQP has a name but no renderer.
enum class RenderMode : uint32_t {
	LINE = 0,
	COLUMN = 1,
	LIST = 2,
	SEMI = 3,
	HTML = 4,
	INSERT = 5,
	QUOTE = 6,
	TCL = 7,
	CSV = 8,
	EXPLAIN = 9,
	ASCII = 10,
	PRETTYPRINT = 11,
	EQP = 12,
	JSON = 13,
	MARKDOWN = 14,
	TABLE = 15,
	BOX = 16,
	LATEX = 17,
	TRASH = 18,
	JSONLINES = 19,
	VELLBOX = 20
};

//! The name of every mode, indexed by its value.
extern const char *const modeDescr[21];

} // namespace vellum_shell
