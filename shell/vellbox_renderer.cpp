#include "vellbox_renderer.hpp"

#include "shell_state.hpp"

using vellum_shell::HighlightElementType;

VellBoxRenderer::VellBoxRenderer(vellum_shell::ShellState &state, bool enable_highlight)
    : highlight(state), output(vellum_shell::PrintOutput::STDOUT), enable_highlight(enable_highlight), state(state) {}

void VellBoxRenderer::Print(const std::string &text, HighlightElementType element) {
	if (enable_highlight) {
		highlight.PrintText(text, output, element);
	} else {
		state.Print(text);
	}
}

void VellBoxRenderer::RenderLayout(const std::string &text) {
	Print(text, HighlightElementType::LAYOUT);
}

void VellBoxRenderer::RenderColumnName(const std::string &text) {
	Print(text, HighlightElementType::COLUMN_NAME);
}

void VellBoxRenderer::RenderType(const std::string &text) {
	Print(text, HighlightElementType::COLUMN_TYPE);
}

void VellBoxRenderer::RenderValue(const std::string &text, const vellum::LogicalType &type) {
	if (type.IsNumeric()) {
		Print(text, HighlightElementType::NUMERIC_VALUE);
	} else if (type.IsTemporal()) {
		Print(text, HighlightElementType::TEMPORAL_VALUE);
	} else {
		Print(text, HighlightElementType::STRING_VALUE);
	}
}

void VellBoxRenderer::RenderNull(const std::string &text, const vellum::LogicalType &type) {
	Print(text, HighlightElementType::NULL_VALUE);
}

void VellBoxRenderer::RenderFooter(const std::string &text) {
	Print(text, HighlightElementType::FOOTER);
}

void TrashRenderer::RenderLayout(const std::string &text) {}

void TrashRenderer::RenderColumnName(const std::string &text) {}

void TrashRenderer::RenderType(const std::string &text) {}

void TrashRenderer::RenderValue(const std::string &text, const vellum::LogicalType &type) {}

void TrashRenderer::RenderNull(const std::string &text, const vellum::LogicalType &type) {}

void TrashRenderer::RenderFooter(const std::string &text) {}
