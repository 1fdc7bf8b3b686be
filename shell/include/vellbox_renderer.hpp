#pragma once

// The output sinks of the box family of output modes: the engine's box renderer hands them
// every piece of the table, tagged by its role.

#include "shell_highlight.hpp"
#include "vellum/common/base_result_renderer.hpp"

namespace vellum_shell {
class ShellState;
}

//! Prints the pieces of a VELLBOX result to the shell's output, each in its role's colour when
//! highlighting is on. Lives on the driver's stack for one statement.
class VellBoxRenderer : public vellum::BaseResultRenderer {
public:
	VellBoxRenderer(vellum_shell::ShellState &state, bool enable_highlight);

	vellum_shell::ShellHighlight highlight;
	//! Always the shell's current output.
	vellum_shell::PrintOutput output;
	bool enable_highlight;

public:
	void RenderLayout(const std::string &text) override;
	void RenderColumnName(const std::string &text) override;
	void RenderType(const std::string &text) override;
	void RenderValue(const std::string &text, const vellum::LogicalType &type) override;
	void RenderNull(const std::string &text, const vellum::LogicalType &type) override;
	void RenderFooter(const std::string &text) override;

private:
	void Print(const std::string &text, vellum_shell::HighlightElementType element);

	vellum_shell::ShellState &state;
};

//! Discards everything: the TRASH mode computes a result without showing it.
class TrashRenderer : public vellum::BaseResultRenderer {
public:
	void RenderLayout(const std::string &text) override;
	void RenderColumnName(const std::string &text) override;
	void RenderType(const std::string &text) override;
	void RenderValue(const std::string &text, const vellum::LogicalType &type) override;
	void RenderNull(const std::string &text, const vellum::LogicalType &type) override;
	void RenderFooter(const std::string &text) override;
};
