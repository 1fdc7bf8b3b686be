#include "vellum/common/printer.hpp"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vellum {

line_printer_f Printer::line_printer = Printer::DefaultLinePrint;

namespace {

FILE *StreamOf(OutputStream stream) {
	return stream == OutputStream::STREAM_STDERR ? stderr : stdout;
}

} // namespace

void Printer::RawPrint(OutputStream stream, const std::string &str) {
	fputs(str.c_str(), StreamOf(stream));
}

void Printer::DefaultLinePrint(OutputStream stream, const std::string &str) {
	RawPrint(stream, str);
	RawPrint(stream, "\n");
}

void Printer::Print(OutputStream stream, const std::string &str) {
	line_printer(stream, str);
}

void Printer::Print(const std::string &str) {
	Print(OutputStream::STREAM_STDERR, str);
}

void Printer::Flush(OutputStream stream) {
	fflush(StreamOf(stream));
}

bool Printer::IsTerminal(OutputStream stream) {
	return isatty(stream == OutputStream::STREAM_STDERR ? 2 : 1);
}

idx_t Printer::TerminalWidth() {
	struct winsize window;
	if (ioctl(0, TIOCGWINSZ, &window) != 0) {
		return 0;
	}
	return window.ws_col;
}

} // namespace vellum
