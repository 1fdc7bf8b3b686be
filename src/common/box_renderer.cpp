#include "vellum/common/box_renderer.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! The narrowest table a user gets; narrower settings would leave no room for the footer.
constexpr idx_t MINIMUM_RENDER_WIDTH = 80;
//! The width used when standard output is no terminal to ask.
constexpr idx_t DEFAULT_RENDER_WIDTH = 120;

} // namespace

std::string BoxRenderer::ToString(ClientContext &context, const vector<std::string> &names,
                                  const ColumnDataCollection &result) {
	StringResultRenderer ss;
	Render(context, names, result, ss);
	return ss.str();
}

void BoxRenderer::Print(ClientContext &context, const vector<std::string> &names, const ColumnDataCollection &result) {
	Printer::Print(ToString(context, names, result));
}

void BoxRenderer::Render(ClientContext &context, const vector<std::string> &names, const ColumnDataCollection &result,
                         BaseResultRenderer &ss) {
	if (result.ColumnCount() != names.size()) {
		throw InternalException("Error in BoxRenderer::Render - unaligned columns and names");
	}
	idx_t max_width;
	if (config.max_width != 0) {
		max_width = std::max<idx_t>(config.max_width, MINIMUM_RENDER_WIDTH);
	} else if (Printer::IsTerminal(OutputStream::STREAM_STDOUT)) {
		max_width = std::max<idx_t>(Printer::TerminalWidth(), MINIMUM_RENDER_WIDTH);
	} else {
		max_width = DEFAULT_RENDER_WIDTH;
	}

	// A result is cut only when at least four rows would be left out: fewer are cheaper to
	// show than the marker that replaces them.
	auto row_count = result.Count();
	idx_t rows_to_render;
	idx_t top_rows;
	idx_t bottom_rows;
	if (row_count > config.max_rows && row_count - config.max_rows > 3) {
		rows_to_render = config.max_rows;
		top_rows = rows_to_render / 2 + rows_to_render % 2;
		bottom_rows = rows_to_render - top_rows;
	} else {
		rows_to_render = row_count;
		top_rows = row_count;
		bottom_rows = 0;
	}
	bool has_hidden_rows = top_rows < row_count;

	std::string row_count_str = FormatNumber(std::to_string(row_count)) + " rows";
	std::string readable_rows_str;
	std::string shown_str;
	if (config.limit != 0 && row_count == config.limit) {
		// The caller's limit cut the result: its real size is unknown.
		row_count_str = "? rows";
		if (has_hidden_rows) {
			shown_str = ">" + FormatNumber(std::to_string(config.limit - 1)) + " rows, ";
		}
	} else if (config.large_number_rendering == LargeNumberRendering::FOOTER) {
		readable_rows_str = TryFormatLargeNumber(std::to_string(row_count));
		if (!readable_rows_str.empty()) {
			readable_rows_str += " rows";
		}
	}
	if (has_hidden_rows) {
		shown_str += FormatNumber(std::to_string(rows_to_render)) + " shown";
	}
	idx_t minimum_row_length =
	    4 + std::max<idx_t>({row_count_str.size(), readable_rows_str.size() + 2, shown_str.size() + 2});

	auto collections = FetchRenderCollections(context, result, top_rows, bottom_rows);
	auto render_names = names;
	auto render_types = result.Types();
	bool pivoted = config.render_mode == RenderMode::COLUMNS && rows_to_render != 0;
	if (pivoted) {
		collections = PivotCollections(context, std::move(collections), render_names, render_types, row_count);
	}

	idx_t min_width = row_count == 0 || has_hidden_rows ? minimum_row_length : 0;
	vector<idx_t> column_map;
	idx_t total_length;
	auto widths =
	    ComputeRenderWidths(render_names, render_types, collections, min_width, max_width, column_map, total_length);

	vector<idx_t> boundaries;
	for (idx_t c = 0; c < widths.size(); c++) {
		boundaries.push_back(c == 0 ? widths[c] + 2 : boundaries.back() + widths[c] + 3);
	}

	RenderHeader(render_names, render_types, column_map, widths, boundaries, total_length, row_count > 0, ss);
	RenderValues(collections, column_map, widths, render_types, ss);

	auto column_count = result.ColumnCount();
	std::string column_count_str = std::to_string(column_count) + " column";
	if (column_count > 1) {
		column_count_str += "s";
	}
	idx_t shown_column_count = column_map.size();
	bool has_hidden_columns = false;
	bool has_split = std::find(column_map.begin(), column_map.end(), SPLIT_COLUMN) != column_map.end();
	if (has_split) {
		has_hidden_columns = true;
		if (!pivoted) {
			shown_column_count--;
			column_count_str += " (" + std::to_string(shown_column_count) + " shown)";
		} else {
			// The drawn columns of a pivoted table are shown rows, apart from the name, type
			// and split columns.
			auto shown_rows = shown_column_count >= 3 ? shown_column_count - 3 : 0;
			shown_str = std::to_string(shown_rows) + " shown";
			has_hidden_rows = true;
		}
	} else if (pivoted) {
		shown_str.clear();
	}
	RenderRowCount(row_count_str, readable_rows_str, shown_str, column_count_str, boundaries, has_hidden_rows,
	               has_hidden_columns, total_length, row_count, shown_column_count, minimum_row_length, ss);
}

vector<idx_t> BoxRenderer::ComputeRenderWidths(const vector<std::string> &names,
                                               const vector<LogicalType> &result_types,
                                               std::list<ColumnDataCollection> &collections, idx_t min_width,
                                               idx_t max_width, vector<idx_t> &column_map, idx_t &total_length) {
	auto column_count = result_types.size();
	vector<idx_t> widths;
	widths.reserve(column_count);
	for (idx_t c = 0; c < column_count; c++) {
		widths.push_back(std::max<idx_t>(Utf8Proc::RenderWidth(ConvertRenderValue(names[c])),
		                                 Utf8Proc::RenderWidth(RenderType(result_types[c]))));
	}

	DataChunk chunk;
	for (auto &collection : collections) {
		ColumnDataScanState scan_state;
		collection.InitializeScan(scan_state);
		chunk.Destroy();
		collection.InitializeScanChunk(chunk);
		while (collection.Scan(scan_state, chunk)) {
			for (idx_t c = 0; c < column_count; c++) {
				// Render collections hold text only; anything else is a bug of the fetch.
				ConstantVector::VerifyVectorType<string_t>(chunk.columns[c]);
				UnifiedVectorFormat format;
				chunk.columns[c].ToUnifiedFormat(chunk.RowCount(), format);
				auto data = UnifiedVectorFormat::GetData<string_t>(format);
				for (idx_t r = 0; r < chunk.RowCount(); r++) {
					auto index = format.sel->GetIndex(r);
					idx_t width;
					if (format.validity.RowIsValid(index)) {
						width = Utf8Proc::RenderWidth(ConvertRenderValue(data[index].GetString(), result_types[c]));
					} else {
						width = Utf8Proc::RenderWidth(config.null_value);
					}
					widths[c] = std::max<idx_t>(widths[c], width);
				}
			}
		}
	}

	idx_t total = 1;
	for (auto width : widths) {
		total += width + 3;
	}
	if (total < min_width && column_count > 0) {
		// The first column takes all the room the footer needs.
		widths[0] += min_width - total;
		total = min_width;
	}

	vector<bool> removed(column_count, false);
	if (total > max_width) {
		// Shrink the wide columns first, from the left; a single wide column is cut only as
		// far as needed.
		for (idx_t c = 0; c < column_count; c++) {
			if (widths[c] <= config.max_col_width) {
				continue;
			}
			auto reduction = widths[c] - config.max_col_width;
			if (total - reduction <= max_width) {
				widths[c] -= total - max_width;
				total = max_width;
				break;
			}
			widths[c] = config.max_col_width;
			total -= reduction;
		}
	}
	if (total > max_width) {
		// Then remove columns from the middle outwards: the first and last columns tell the
		// most about a result.
		total += 3 + config.ellipsis_width;
		auto middle = column_count / 2;
		for (idx_t step = 0; step <= column_count && total > max_width; step++) {
			for (idx_t side = 0; side < 2 && total > max_width; side++) {
				if (step == 0 && side == 1) {
					break;
				}
				idx_t index;
				if (side == 0) {
					if (step > middle) {
						continue;
					}
					index = middle - step;
				} else {
					index = middle + step;
					if (index >= column_count) {
						continue;
					}
				}
				removed[index] = true;
				total -= widths[index] + 3;
			}
		}
	}

	vector<idx_t> result_widths;
	bool split_added = false;
	for (idx_t c = 0; c < column_count; c++) {
		if (!removed[c]) {
			column_map.push_back(c);
			result_widths.push_back(widths[c]);
		} else if (!split_added) {
			column_map.push_back(SPLIT_COLUMN);
			result_widths.push_back(config.ellipsis_width);
			split_added = true;
		}
	}
	total_length = total;
	return result_widths;
}

} // namespace vellum
