#pragma once

#include <cstdint>
#include <string>

namespace vellum_shell {

class ShellState;

//! Where a coloured text goes: the shell's current output or the process's standard error.
enum class PrintOutput : uint32_t { STDOUT = 0, STDERR = 1 };

enum class PrintColor : uint32_t {
	STANDARD = 0,
	RED = 1,
	YELLOW = 2,
	GREEN = 3,
	GRAY = 4,
	BLUE = 5,
	MAGENTA = 6,
	CYAN = 7,
	WHITE = 8
};

enum class PrintIntensity : uint32_t { STANDARD = 0, BOLD = 1, UNDERLINE = 2, BOLD_UNDERLINE = 3 };

//! The roles of coloured text: parts of an error message and pieces of a vellbox result.
enum class HighlightElementType : uint32_t {
	ERROR = 0,
	KEYWORD = 1,
	NUMERIC_CONSTANT = 2,
	STRING_CONSTANT = 3,
	LINE_INDICATOR = 4,
	COLUMN_NAME = 5,
	COLUMN_TYPE = 6,
	NUMERIC_VALUE = 7,
	STRING_VALUE = 8,
	TEMPORAL_VALUE = 9,
	NULL_VALUE = 10,
	FOOTER = 11,
	LAYOUT = 12,
	NONE = 13
};

//! One role's name and its current colour and intensity.
struct HighlightElement {
	const char *name;
	PrintColor color;
	PrintIntensity intensity;
};

//! The process-wide role table, in value order, ended by an entry with a null name. Changed by
//! SetColor for the rest of the run; main thread only.
extern HighlightElement highlight_elements[];

//! Prints texts in colours with ANSI sequences, to the shell's output or to standard error.
//! Cheap to make; made on demand around one use.
class ShellHighlight {
public:
	explicit ShellHighlight(ShellState &state);

	//! Writes the intensity's and the colour's sequences, the text and a reset; no sequence at
	//! all for STANDARD colour with STANDARD intensity. Values out of range count as STANDARD.
	void PrintText(const std::string &text, PrintOutput output, PrintColor color, PrintIntensity intensity);
	//! The same with the role's current colour and intensity; a role above NONE reads as NONE.
	void PrintText(const std::string &text, PrintOutput output, HighlightElementType element);
	//! Prints an error message to standard error: its "... Error:" title on a line of its own
	//! and the rest in segments coloured by the engine's error tokenizer.
	void PrintError(std::string message);
	//! Changes one role's colour (and intensity, when given); false with a message on standard
	//! error for a word not in the tables.
	bool SetColor(const char *element, const char *color, const char *intensity);

private:
	ShellState &state;
};

} // namespace vellum_shell
