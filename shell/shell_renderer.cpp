// The renderer framework: the base classes of the columnar and row-wise renderers and the
// factories that choose a renderer from the output mode.

#include "shell_renderer.hpp"

#include "shell_mode_renderers.hpp"
#include "shell_state.hpp"

#include <stdexcept>

namespace vellum_shell {

ShellRenderer::ShellRenderer(ShellState &state)
    : state(state), show_header(state.show_header), column_separator(state.column_separator),
      row_separator(state.row_separator) {}

ShellRenderer::~ShellRenderer() = default;

bool ShellRenderer::IsColumnar(RenderMode mode) {
	return mode == RenderMode::COLUMN || (mode >= RenderMode::MARKDOWN && mode <= RenderMode::LATEX);
}

ColumnRenderer::ColumnRenderer(ShellState &state) : ShellRenderer(state) {}

void ColumnRenderer::RenderFooter(ColumnarResult &result) {}

const char *ColumnRenderer::GetRowStart() {
	return nullptr;
}

void ColumnRenderer::RenderAlignedValue(ColumnarResult &result, idx_t column) {
	auto &text = result.data[column];
	auto width = result.column_width[column % result.column_count];
	auto text_width = ShellState::RenderLength(text);
	auto free_space = width > text_width ? width - text_width : 0;
	state.Print(std::string(free_space / 2, ' '));
	state.Print(text);
	state.Print(std::string((free_space + 1) / 2, ' '));
}

RowRenderer::RowRenderer(ShellState &state) : ShellRenderer(state), first_row(true) {}

void RowRenderer::Render(RowResult &result) {
	if (first_row) {
		RenderHeader(result);
		first_row = false;
	}
	RenderRow(result);
}

void RowRenderer::RenderHeader(RowResult &result) {}

void RowRenderer::RenderFooter(RowResult &result) {}

ColumnRenderer *ShellState::GetColumnRenderer() {
	switch (current_mode) {
	case RenderMode::COLUMN:
		return new ModeColumnRenderer(*this);
	case RenderMode::TABLE:
		return new ModeTableRenderer(*this);
	case RenderMode::MARKDOWN:
		return new ModeMarkdownRenderer(*this);
	case RenderMode::BOX:
		return new ModeBoxRenderer(*this);
	case RenderMode::LATEX:
		return new ModeLatexRenderer(*this);
	default:
		throw std::runtime_error("Unsupported mode for GetColumnRenderer");
	}
}

RowRenderer *ShellState::GetRowRenderer() {
	return GetRowRenderer(current_mode);
}

RowRenderer *ShellState::GetRowRenderer(RenderMode mode) {
	switch (mode) {
	case RenderMode::LINE:
		return new ModeLineRenderer(*this);
	case RenderMode::EXPLAIN:
		return new ModeExplainRenderer(*this);
	case RenderMode::LIST:
		return new ModeListRenderer(*this);
	case RenderMode::HTML:
		return new ModeHtmlRenderer(*this);
	case RenderMode::TCL:
		return new ModeTclRenderer(*this);
	case RenderMode::CSV:
		return new ModeCsvRenderer(*this);
	case RenderMode::ASCII: {
		auto renderer = new ModeAsciiRenderer(*this);
		renderer->column_separator = "\x1F";
		renderer->row_separator = "\x1E";
		return renderer;
	}
	case RenderMode::QUOTE:
		return new ModeQuoteRenderer(*this);
	case RenderMode::JSON:
	case RenderMode::JSONLINES:
		return new ModeJsonRenderer(*this, mode);
	case RenderMode::INSERT:
		return new ModeInsertRenderer(*this);
	case RenderMode::SEMI:
		return new ModeSemiRenderer(*this);
	case RenderMode::PRETTYPRINT:
		return new ModePrettyRenderer(*this);
	default:
		throw std::runtime_error("Unsupported mode for GetRowRenderer");
	}
}

void ShellState::RenderRow(RowRenderer &renderer, RowResult &result) {
	if (result.data.empty()) {
		return;
	}
	renderer.Render(result);
}

} // namespace vellum_shell
