#pragma once

#include "shell_render_mode.hpp"
#include "vellum/common/typedefs.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace vellum_shell {

class ShellState;
using vellum::idx_t;

//! One row of a row-wise result. The texts belong to the statement (valid until its next
//! step); the record owns only its vectors.
struct RowResult {
	std::vector<const char *> column_names;
	//! The row's values as text; null is SQL NULL.
	std::vector<const char *> data;
	//! The layer's type codes per column (1 integer, 2 float, 3 text, 4 blob, 5 null); empty
	//! when the producer has no type information.
	std::vector<int32_t> types;
	//! The statement being stepped, for renderers that read a blob's bytes; may be null.
	sqlite3_stmt *statement = nullptr;
};

//! A whole result read as text, for the columnar modes: first the column names, then every
//! row's values, all shaped for display. Owns its strings.
struct ColumnarResult {
	idx_t column_count = 0;
	std::vector<std::string> data;
	//! The type code of each column's value in the first row.
	std::vector<int32_t> types;
	//! The display width of each column: the configured width, raised to its widest entry.
	std::vector<idx_t> column_width;
	//! True for a column whose configured width is negative.
	std::vector<bool> right_align;
	//! The declared type name of each column; may be null.
	std::vector<const char *> type_names;
};

//! The base of the shell's own result renderers. A renderer lives for one statement and takes
//! copies of the settings it reads, so a change of the state during the statement does not
//! reach it. Main thread only.
class ShellRenderer {
public:
	explicit ShellRenderer(ShellState &state);
	virtual ~ShellRenderer();

	ShellState &state;
	bool show_header;
	std::string column_separator;
	std::string row_separator;

public:
	//! True exactly for COLUMN and MARKDOWN to LATEX.
	static bool IsColumnar(RenderMode mode);
};

//! The base of the columnar renderers: they print the header and footer blocks; the driver
//! prints the rows with the pieces they supply.
class ColumnRenderer : public ShellRenderer {
public:
	explicit ColumnRenderer(ShellState &state);

	virtual void RenderHeader(ColumnarResult &result) = 0;
	virtual void RenderFooter(ColumnarResult &result);
	virtual const char *GetColumnSeparator() = 0;
	virtual const char *GetRowSeparator() = 0;
	//! Null: rows have no start text.
	virtual const char *GetRowStart();

	//! Prints entry `column` of `data` centred in its column's width: the integer half of the
	//! free space before it, the rest after it.
	void RenderAlignedValue(ColumnarResult &result, idx_t column);
};

//! The base of the row-wise renderers: a header before the first row, the rows one by one, a
//! footer after the last.
class RowRenderer : public ShellRenderer {
public:
	explicit RowRenderer(ShellState &state);

	//! True until the first row has been rendered.
	bool first_row;

public:
	//! The header before the first row, then the row.
	virtual void Render(RowResult &result);
	virtual void RenderHeader(RowResult &result);
	virtual void RenderRow(RowResult &result) = 0;
	virtual void RenderFooter(RowResult &result);
};

} // namespace vellum_shell
