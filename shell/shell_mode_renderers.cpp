// The renderers of the columnar and row-wise output modes.
//
// Least form: the separators of the columnar modes are in place; headers and rows raise
// NotImplementedException naming the mode until the column and row modes are built.

#include "shell_mode_renderers.hpp"

#include "shell_state.hpp"
#include "vellum/common/exception.hpp"

namespace vellum_shell {

PendingColumnRenderer::PendingColumnRenderer(ShellState &state, RenderMode mode) : ColumnRenderer(state), mode(mode) {}

void PendingColumnRenderer::RenderHeader(ColumnarResult &result) {
	throw vellum::NotImplementedException("The output mode \"%s\" is not implemented yet",
	                                      modeDescr[static_cast<uint32_t>(mode)]);
}

PendingRowRenderer::PendingRowRenderer(ShellState &state, RenderMode mode) : RowRenderer(state), mode(mode) {}

void PendingRowRenderer::RenderRow(RowResult &result) {
	throw vellum::NotImplementedException("The output mode \"%s\" is not implemented yet",
	                                      modeDescr[static_cast<uint32_t>(mode)]);
}

ModeColumnRenderer::ModeColumnRenderer(ShellState &state) : PendingColumnRenderer(state, RenderMode::COLUMN) {}

const char *ModeColumnRenderer::GetColumnSeparator() {
	return "  ";
}

const char *ModeColumnRenderer::GetRowSeparator() {
	return "\n";
}

ModeTableRenderer::ModeTableRenderer(ShellState &state) : PendingColumnRenderer(state, RenderMode::TABLE) {}

const char *ModeTableRenderer::GetColumnSeparator() {
	return " | ";
}

const char *ModeTableRenderer::GetRowSeparator() {
	return " |\n";
}

const char *ModeTableRenderer::GetRowStart() {
	return "| ";
}

ModeMarkdownRenderer::ModeMarkdownRenderer(ShellState &state) : PendingColumnRenderer(state, RenderMode::MARKDOWN) {}

const char *ModeMarkdownRenderer::GetColumnSeparator() {
	return " | ";
}

const char *ModeMarkdownRenderer::GetRowSeparator() {
	return " |\n";
}

const char *ModeMarkdownRenderer::GetRowStart() {
	return "| ";
}

ModeBoxRenderer::ModeBoxRenderer(ShellState &state) : PendingColumnRenderer(state, RenderMode::BOX) {}

const char *ModeBoxRenderer::GetColumnSeparator() {
	return " │ ";
}

const char *ModeBoxRenderer::GetRowSeparator() {
	return " │\n";
}

const char *ModeBoxRenderer::GetRowStart() {
	return "│ ";
}

ModeLatexRenderer::ModeLatexRenderer(ShellState &state) : PendingColumnRenderer(state, RenderMode::LATEX) {}

const char *ModeLatexRenderer::GetColumnSeparator() {
	return " & ";
}

const char *ModeLatexRenderer::GetRowSeparator() {
	return " \\\\\n";
}

ModeLineRenderer::ModeLineRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::LINE), name_width(0) {}

ModeExplainRenderer::ModeExplainRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::EXPLAIN) {}

ModeListRenderer::ModeListRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::LIST) {}

ModeHtmlRenderer::ModeHtmlRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::HTML) {}

ModeTclRenderer::ModeTclRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::TCL) {}

ModeCsvRenderer::ModeCsvRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::CSV) {}

ModeAsciiRenderer::ModeAsciiRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::ASCII) {}

ModeQuoteRenderer::ModeQuoteRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::QUOTE) {}

ModeJsonRenderer::ModeJsonRenderer(ShellState &state, RenderMode mode)
    : PendingRowRenderer(state, mode), json_array(mode == RenderMode::JSON) {}

ModeInsertRenderer::ModeInsertRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::INSERT) {}

ModeSemiRenderer::ModeSemiRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::SEMI) {}

ModePrettyRenderer::ModePrettyRenderer(ShellState &state) : PendingRowRenderer(state, RenderMode::PRETTYPRINT) {}

} // namespace vellum_shell
