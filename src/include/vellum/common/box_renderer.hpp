#pragma once

#include "vellum/common/base_result_renderer.hpp"
#include "vellum/common/enums/render_mode.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <list>
#include <string>
#include <utility>

namespace vellum {

class ClientContext;
class ColumnDataCollection;
class ColumnDataRowCollection;

//! Whether large numbers are summarized in words ("1.23 million").
enum class LargeNumberRendering : uint32_t {
	NONE = 0,
	//! The footer's row count, and the values of a single-row result in an extra row.
	FOOTER = 1,
	//! Every large enough number in the table.
	ALL = 2,
	//! Left open by the caller, who resolves it before rendering; drawn like NONE.
	DEFAULT = 3
};

//! Where a value sits in its cell.
enum class ValueRenderAlignment : uint8_t { LEFT = 0, MIDDLE = 1, RIGHT = 2 };

//! The settings of one box rendering, filled by the caller and copied by the renderer.
//!
//! The glyphs point at NUL-terminated UTF-8 texts that the renderer does not own; a caller
//! that replaces `ellipsis` must set `ellipsis_width` to its display width.
struct BoxRendererConfig {
	//! Maximum table width in display columns; 0 means the terminal's width. Below 80
	//! counts as 80.
	idx_t max_width = 0;
	//! Value rows shown when the result is too long to show whole.
	idx_t max_rows = 20;
	//! A row limit the caller applied before rendering (0: none). A result of exactly this
	//! many rows is taken to be cut off, and its total is shown as unknown.
	idx_t limit = 0;
	//! The width to which wide columns are first shrunk when the table is too wide.
	idx_t max_col_width = 20;
	std::string null_value = "NULL";
	//! Replaces the decimal point of numbers; NUL for none.
	char decimal_separator = '\0';
	//! Inserted between groups of three integer digits; NUL for none.
	char thousand_separator = '\0';
	RenderMode render_mode = RenderMode::ROWS;
	LargeNumberRendering large_number_rendering = LargeNumberRendering::NONE;

	const char *top_left_corner = "┌";
	const char *top_right_corner = "┐";
	const char *bottom_left_corner = "└";
	const char *bottom_right_corner = "┘";
	const char *middle_cross = "┼";
	const char *top_tee = "┬";
	const char *left_tee = "├";
	const char *right_tee = "┤";
	const char *bottom_tee = "┴";
	const char *vertical = "│";
	const char *horizontal = "─";
	const char *ellipsis = "…";
	const char *dot = "·";
	idx_t ellipsis_width = 1;
};

//! Draws a materialized result (column names and a ColumnDataCollection) as a text table
//! framed with box-drawing characters: fitted into a maximum width, long results shown by
//! their first and last rows, columns that do not fit replaced by one "…" column, optionally
//! pivoted, and closed by a footer that counts rows and columns. All text goes to a
//! BaseResultRenderer, piece by piece, tagged with what it is.
//!
//! Holds only its configuration and is cheap to make: one per rendering. Rendering reads the
//! result without changing it. The one change to the configuration: rendering a result that
//! is not a single row in ROWS mode turns FOOTER large-number rendering into NONE, and this
//! stays for later renderings by the same renderer. One thread at a time.
class BoxRenderer {
public:
	//! Stands in a column map for the column that replaces removed columns.
	static constexpr const idx_t SPLIT_COLUMN = idx_t(-1);

	explicit BoxRenderer(BoxRendererConfig config_p) : config(std::move(config_p)) {}

	//! Draws the whole table into `ss`. `names` holds one name per result column; another
	//! count raises InternalException before anything is written. Errors of the sink, the
	//! collections and the casts propagate; what was written stays written.
	void Render(ClientContext &context, const vector<std::string> &names, const ColumnDataCollection &result,
	            BaseResultRenderer &ss);
	//! The table as plain text.
	std::string ToString(ClientContext &context, const vector<std::string> &names, const ColumnDataCollection &result);
	//! The table written to standard error through the console printer.
	void Print(ClientContext &context, const vector<std::string> &names, const ColumnDataCollection &result);

public:
	// Preparation of one rendering.

	//! The rows shown, cast to VARCHAR: the first `top_rows` rows in order, then, in a second
	//! collection, the last `bottom_rows` rows, the last row first.
	std::list<ColumnDataCollection> FetchRenderCollections(ClientContext &context, const ColumnDataCollection &result,
	                                                       idx_t top_rows, idx_t bottom_rows);
	//! The render collections pivoted: one row per result column holding its name, its type
	//! and its shown values. Replaces `names` and `result_types` by those of the pivoted table.
	//! Requires: the bottom collection's rows are stored last row first.
	std::list<ColumnDataCollection> PivotCollections(ClientContext &context, std::list<ColumnDataCollection> input,
	                                                 vector<std::string> &names, vector<LogicalType> &result_types,
	                                                 idx_t row_count);
	//! The content widths of the drawn columns, fitted between `min_width` and `max_width`;
	//! fills `column_map` (expected empty) with the result column of each drawn column, or
	//! SPLIT_COLUMN, and sets the table's full width in `total_length`.
	vector<idx_t> ComputeRenderWidths(const vector<std::string> &names, const vector<LogicalType> &result_types,
	                                  std::list<ColumnDataCollection> &collections, idx_t min_width, idx_t max_width,
	                                  vector<idx_t> &column_map, idx_t &total_length);

public:
	// Drawing.

	void RenderHeader(const vector<std::string> &names, const vector<LogicalType> &result_types,
	                  const vector<idx_t> &column_map, const vector<idx_t> &widths, const vector<idx_t> &boundaries,
	                  idx_t total_length, bool has_results, BaseResultRenderer &ss);
	void RenderValues(const std::list<ColumnDataCollection> &collections, const vector<idx_t> &column_map,
	                  const vector<idx_t> &widths, const vector<LogicalType> &result_types, BaseResultRenderer &ss);
	//! One cell: the left border, padding and the value, cut with the ellipsis when it is
	//! wider than the column. Throws InternalException for an unknown alignment.
	void RenderValue(BaseResultRenderer &ss, const std::string &value, idx_t column_width, ResultRenderType render_type,
	                 ValueRenderAlignment alignment);
	//! The text of one cell of the render collections, and its tag in `render_type`. Never
	//! throws for a bad value: its text then names the error.
	std::string GetRenderValue(BaseResultRenderer &ss, ColumnDataRowCollection &rows, idx_t column, idx_t row,
	                           const LogicalType &type, ResultRenderType &render_type);
	//! The end of the table: a footer or just the closing line. May empty the readable and
	//! the shown text when it places them.
	void RenderRowCount(std::string &row_count_str, std::string &readable_rows_str, std::string &shown_str,
	                    const std::string &column_count_str, const vector<idx_t> &boundaries, bool has_hidden_rows,
	                    bool has_hidden_columns, idx_t total_length, idx_t row_count, idx_t column_count,
	                    idx_t minimum_row_length, BaseResultRenderer &ss);

public:
	// Text of values and types.

	//! The input with control characters escaped ("\n", "\t", "\1", ...).
	std::string ConvertRenderValue(const std::string &input);
	//! Numbers through FormatNumber, all other texts escaped.
	std::string ConvertRenderValue(const std::string &input, const LogicalType &type);
	//! A number's text with the configured separators, or its readable summary in ALL mode.
	std::string FormatNumber(const std::string &input);
	//! A readable summary such as "1.23 million"; empty when the input is not a large enough
	//! number.
	std::string TryFormatLargeNumber(const std::string &input);
	//! RIGHT for numbers, LEFT for everything else.
	ValueRenderAlignment TypeAlignment(const LogicalType &type);
	//! The short lower-case name of a type in the header ("int32", "varchar", "int64[]").
	std::string RenderType(const LogicalType &type);

private:
	//! A horizontal line of the table: `left`, `horizontal` with `junction` at the column
	//! boundaries (none when null), `right`, and the line end.
	void RenderLine(BaseResultRenderer &ss, const vector<idx_t> &boundaries, idx_t total_length, const char *left,
	                const char *junction, const char *right);

	BoxRendererConfig config;
};

} // namespace vellum
