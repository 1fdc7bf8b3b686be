#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <string>

namespace vellum {

enum class OutputStream : uint8_t { STREAM_STDOUT = 1, STREAM_STDERR = 2 };

typedef void (*line_printer_f)(OutputStream stream, const std::string &str);

//! The engine's own path to the console, for diagnostics, the progress bar and
//! terminal checks. Every stream other than STREAM_STDERR means standard output.
class Printer {
public:
	//! Prints a line through line_printer.
	static void Print(OutputStream stream, const std::string &str);
	//! Prints a line to standard error.
	static void Print(const std::string &str);
	//! Writes the text as it is: no line feed, no flush.
	static void RawPrint(OutputStream stream, const std::string &str);
	//! The text followed by a line feed.
	static void DefaultLinePrint(OutputStream stream, const std::string &str);
	static void Flush(OutputStream stream);
	static bool IsTerminal(OutputStream stream);
	//! The column count the terminal reports for standard input, 0 when unknown.
	static idx_t TerminalWidth();

	//! Where Print sends lines; an embedding program may redirect it.
	static line_printer_f line_printer;
};

} // namespace vellum
