#pragma once

// The renderer of every columnar and row-wise output mode, as the factories of ShellState
// choose them.
//
// Least form: the classes, their fields and the separators of the columnar modes exist, so that
// every mode reaches its renderer; printing headers and rows raises NotImplementedException
// until the column modes and the row modes are built.

#include "shell_renderer.hpp"

namespace vellum_shell {

//! A columnar renderer whose header is not built yet.
class PendingColumnRenderer : public ColumnRenderer {
public:
	PendingColumnRenderer(ShellState &state, RenderMode mode);
	void RenderHeader(ColumnarResult &result) override;

private:
	RenderMode mode;
};

class ModeColumnRenderer : public PendingColumnRenderer {
public:
	explicit ModeColumnRenderer(ShellState &state);
	const char *GetColumnSeparator() override;
	const char *GetRowSeparator() override;
};

class ModeTableRenderer : public PendingColumnRenderer {
public:
	explicit ModeTableRenderer(ShellState &state);
	const char *GetColumnSeparator() override;
	const char *GetRowSeparator() override;
	const char *GetRowStart() override;
};

class ModeMarkdownRenderer : public PendingColumnRenderer {
public:
	explicit ModeMarkdownRenderer(ShellState &state);
	const char *GetColumnSeparator() override;
	const char *GetRowSeparator() override;
	const char *GetRowStart() override;
};

class ModeBoxRenderer : public PendingColumnRenderer {
public:
	explicit ModeBoxRenderer(ShellState &state);
	const char *GetColumnSeparator() override;
	const char *GetRowSeparator() override;
	const char *GetRowStart() override;
};

class ModeLatexRenderer : public PendingColumnRenderer {
public:
	explicit ModeLatexRenderer(ShellState &state);
	const char *GetColumnSeparator() override;
	const char *GetRowSeparator() override;
};

//! A row-wise renderer whose rows are not built yet.
class PendingRowRenderer : public RowRenderer {
public:
	PendingRowRenderer(ShellState &state, RenderMode mode);
	void RenderRow(RowResult &result) override;

private:
	RenderMode mode;
};

class ModeLineRenderer : public PendingRowRenderer {
public:
	explicit ModeLineRenderer(ShellState &state);
	//! The width of the name column, computed at the first row.
	idx_t name_width;
};

class ModeExplainRenderer : public PendingRowRenderer {
public:
	explicit ModeExplainRenderer(ShellState &state);
};

class ModeListRenderer : public PendingRowRenderer {
public:
	explicit ModeListRenderer(ShellState &state);
};

class ModeHtmlRenderer : public PendingRowRenderer {
public:
	explicit ModeHtmlRenderer(ShellState &state);
};

class ModeTclRenderer : public PendingRowRenderer {
public:
	explicit ModeTclRenderer(ShellState &state);
};

class ModeCsvRenderer : public PendingRowRenderer {
public:
	explicit ModeCsvRenderer(ShellState &state);
};

class ModeAsciiRenderer : public PendingRowRenderer {
public:
	explicit ModeAsciiRenderer(ShellState &state);
};

class ModeQuoteRenderer : public PendingRowRenderer {
public:
	explicit ModeQuoteRenderer(ShellState &state);
};

class ModeJsonRenderer : public PendingRowRenderer {
public:
	ModeJsonRenderer(ShellState &state, RenderMode mode);
	//! True for the array form (JSON), false for one object per line (JSONLINES).
	bool json_array;
};

class ModeInsertRenderer : public PendingRowRenderer {
public:
	explicit ModeInsertRenderer(ShellState &state);
};

class ModeSemiRenderer : public PendingRowRenderer {
public:
	explicit ModeSemiRenderer(ShellState &state);
};

class ModePrettyRenderer : public PendingRowRenderer {
public:
	explicit ModePrettyRenderer(ShellState &state);
};

} // namespace vellum_shell
