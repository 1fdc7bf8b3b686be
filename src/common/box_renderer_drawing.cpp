#include "vellum/common/box_renderer.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_iterators.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"

#include <algorithm>
#include <exception>

namespace vellum {

void BoxRenderer::RenderLine(BaseResultRenderer &ss, const vector<idx_t> &boundaries, idx_t total_length,
                             const char *left, const char *junction, const char *right) {
	ss << left;
	// The last column's boundary is the right edge, which gets the right glyph instead.
	idx_t next_junction = 0;
	for (idx_t position = 0; position + 2 < total_length; position++) {
		if (junction && next_junction + 1 < boundaries.size() && position == boundaries[next_junction]) {
			ss << junction;
			next_junction++;
		} else {
			ss << config.horizontal;
		}
	}
	ss << right;
	ss << '\n';
}

void BoxRenderer::RenderValue(BaseResultRenderer &ss, const std::string &value, idx_t column_width,
                              ResultRenderType render_type, ValueRenderAlignment alignment) {
	auto render_width = Utf8Proc::RenderWidth(value);
	const std::string *render_value = &value;
	std::string cut_value;
	if (render_width > column_width) {
		// Cut whole grapheme clusters until the ellipsis still fits with room to spare, so that
		// a wide character is never split.
		idx_t position = 0;
		idx_t current_width = config.ellipsis_width;
		while (position < value.size()) {
			auto character_width = Utf8Proc::RenderWidth(value.c_str(), value.size(), position);
			if (current_width + character_width >= column_width) {
				break;
			}
			position = Utf8Proc::NextGraphemeCluster(value.c_str(), value.size(), position);
			current_width += character_width;
		}
		cut_value = value.substr(0, position) + config.ellipsis;
		render_value = &cut_value;
		render_width = current_width;
	}
	// Only a column narrower than the ellipsis leaves no room at all; the cell then overflows
	// rather than wrapping the count around.
	idx_t free_space = column_width > render_width ? column_width - render_width : 0;
	idx_t left_padding;
	idx_t right_padding;
	switch (alignment) {
	case ValueRenderAlignment::LEFT:
		left_padding = 1;
		right_padding = free_space + 1;
		break;
	case ValueRenderAlignment::MIDDLE:
		left_padding = (free_space + 2) / 2;
		right_padding = free_space + 2 - left_padding;
		break;
	case ValueRenderAlignment::RIGHT:
		left_padding = free_space + 1;
		right_padding = 1;
		break;
	default:
		throw InternalException("Unrecognized value renderer alignment");
	}
	ss << config.vertical;
	ss << std::string(left_padding, ' ');
	ss.Render(render_type, *render_value);
	ss << std::string(right_padding, ' ');
}

std::string BoxRenderer::GetRenderValue(BaseResultRenderer &ss, ColumnDataRowCollection &rows, idx_t column, idx_t row,
                                        const LogicalType &type, ResultRenderType &render_type) {
	try {
		render_type = ResultRenderType::VALUE;
		ss.SetValueType(type);
		auto value = rows.GetValue(column, row);
		if (value.IsNull()) {
			render_type = ResultRenderType::NULL_VALUE;
			return config.null_value;
		}
		return ConvertRenderValue(StringValue::Get(value), type);
	} catch (std::exception &ex) {
		// One bad value must not cost the user the rest of the table.
		render_type = ResultRenderType::VALUE;
		return "????INVALID VALUE - " + std::string(ex.what()) + "?????";
	}
}

void BoxRenderer::RenderHeader(const vector<std::string> &names, const vector<LogicalType> &result_types,
                               const vector<idx_t> &column_map, const vector<idx_t> &widths,
                               const vector<idx_t> &boundaries, idx_t total_length, bool has_results,
                               BaseResultRenderer &ss) {
	RenderLine(ss, boundaries, total_length, config.top_left_corner, config.top_tee, config.top_right_corner);

	for (idx_t c = 0; c < column_map.size(); c++) {
		auto column_index = column_map[c];
		if (column_index == SPLIT_COLUMN) {
			RenderValue(ss, config.ellipsis, widths[c], ResultRenderType::LAYOUT, ValueRenderAlignment::MIDDLE);
		} else {
			RenderValue(ss, ConvertRenderValue(names[column_index]), widths[c], ResultRenderType::COLUMN_NAME,
			            ValueRenderAlignment::MIDDLE);
		}
	}
	ss << config.vertical;
	ss << '\n';

	// A pivoted table carries the types in its second column instead.
	if (config.render_mode == RenderMode::ROWS) {
		for (idx_t c = 0; c < column_map.size(); c++) {
			auto column_index = column_map[c];
			if (column_index == SPLIT_COLUMN) {
				RenderValue(ss, std::string(), widths[c], ResultRenderType::LAYOUT, ValueRenderAlignment::MIDDLE);
			} else {
				RenderValue(ss, RenderType(result_types[column_index]), widths[c], ResultRenderType::COLUMN_TYPE,
				            ValueRenderAlignment::MIDDLE);
			}
		}
		ss << config.vertical;
		ss << '\n';
	}

	RenderLine(ss, boundaries, total_length, config.left_tee, has_results ? config.middle_cross : config.bottom_tee,
	           config.right_tee);
}

void BoxRenderer::RenderValues(const std::list<ColumnDataCollection> &collections, const vector<idx_t> &column_map,
                               const vector<idx_t> &widths, const vector<LogicalType> &result_types,
                               BaseResultRenderer &ss) {
	auto &top_collection = collections.front();
	auto &bottom_collection = collections.back();
	ColumnDataRowCollection top_rows(top_collection);
	ColumnDataRowCollection bottom_rows(bottom_collection);
	auto top_count = top_collection.Count();
	auto bottom_count = bottom_collection.Count();
	bool pivoted = config.render_mode == RenderMode::COLUMNS;
	// The readable extra row and the centred numbers of a single-row result: the fetch keeps
	// FOOTER only in that case.
	bool readable_row = config.large_number_rendering == LargeNumberRendering::FOOTER;

	vector<ValueRenderAlignment> alignments;
	if (!pivoted) {
		for (idx_t c = 0; c < column_map.size(); c++) {
			auto column_index = column_map[c];
			if (column_index == SPLIT_COLUMN) {
				alignments.push_back(ValueRenderAlignment::MIDDLE);
			} else if (readable_row && result_types[column_index].IsNumeric()) {
				alignments.push_back(ValueRenderAlignment::MIDDLE);
			} else {
				alignments.push_back(TypeAlignment(result_types[column_index]));
			}
		}
	}

	for (idx_t r = 0; r < top_count; r++) {
		for (idx_t c = 0; c < column_map.size(); c++) {
			auto column_index = column_map[c];
			std::string text;
			ResultRenderType render_type;
			ValueRenderAlignment alignment;
			if (column_index == SPLIT_COLUMN) {
				text = config.ellipsis;
				render_type = ResultRenderType::LAYOUT;
			} else {
				text = GetRenderValue(ss, top_rows, column_index, r, result_types[column_index], render_type);
			}
			if (!pivoted) {
				alignment = alignments[c];
				if (r == 1 && readable_row) {
					render_type = ResultRenderType::NULL_VALUE;
				}
			} else if (c == 0) {
				render_type = ResultRenderType::COLUMN_NAME;
				alignment = ValueRenderAlignment::LEFT;
			} else if (c == 1) {
				render_type = ResultRenderType::COLUMN_TYPE;
				alignment = ValueRenderAlignment::LEFT;
			} else {
				render_type = ResultRenderType::VALUE;
				alignment = ValueRenderAlignment::RIGHT;
			}
			RenderValue(ss, text, widths[c], render_type, alignment);
		}
		ss << config.vertical;
		ss << '\n';
	}

	if (bottom_count == 0) {
		return;
	}
	if (pivoted) {
		throw InternalException("Columns render mode does not support bottom rows");
	}

	// The marker of the left-out rows: a dot under the middle of the narrower of the two
	// values next to the gap, so that it lines up with the column's content.
	vector<std::string> marker_texts;
	vector<ValueRenderAlignment> marker_alignments;
	for (idx_t c = 0; c < column_map.size(); c++) {
		auto column_index = column_map[c];
		auto alignment = alignments[c];
		std::string text = config.dot;
		if (alignment != ValueRenderAlignment::MIDDLE && column_index != SPLIT_COLUMN) {
			auto &type = result_types[column_index];
			ResultRenderType render_type;
			auto top_text = GetRenderValue(ss, top_rows, column_index, top_count - 1, type, render_type);
			auto bottom_text = GetRenderValue(ss, bottom_rows, column_index, bottom_count - 1, type, render_type);
			auto top_length = std::min<idx_t>(widths[c], Utf8Proc::RenderWidth(top_text));
			auto bottom_length = std::min<idx_t>(widths[c], Utf8Proc::RenderWidth(bottom_text));
			idx_t dot_length;
			if (top_length == 0) {
				dot_length = bottom_length;
			} else if (bottom_length == 0) {
				dot_length = top_length;
			} else {
				dot_length = std::min<idx_t>(top_length, bottom_length);
			}
			if (dot_length == 0) {
				alignment = ValueRenderAlignment::MIDDLE;
			} else if (dot_length > 1) {
				auto before = (dot_length - 1) / 2;
				auto after = dot_length - 1 - before;
				if (alignment == ValueRenderAlignment::RIGHT) {
					std::swap(before, after);
				}
				text = std::string(before, ' ') + config.dot + std::string(after, ' ');
			}
		}
		marker_texts.push_back(std::move(text));
		marker_alignments.push_back(alignment);
	}
	for (idx_t line = 0; line < 3; line++) {
		for (idx_t c = 0; c < column_map.size(); c++) {
			RenderValue(ss, marker_texts[c], widths[c], ResultRenderType::LAYOUT, marker_alignments[c]);
		}
		ss << config.vertical;
		ss << '\n';
	}

	// The bottom collection holds the last row first.
	for (idx_t stored = bottom_count; stored > 0; stored--) {
		auto r = stored - 1;
		for (idx_t c = 0; c < column_map.size(); c++) {
			auto column_index = column_map[c];
			std::string text;
			ResultRenderType render_type;
			if (column_index == SPLIT_COLUMN) {
				text = config.ellipsis;
				render_type = ResultRenderType::LAYOUT;
			} else {
				text = GetRenderValue(ss, bottom_rows, column_index, r, result_types[column_index], render_type);
			}
			RenderValue(ss, text, widths[c], render_type, alignments[c]);
		}
		ss << config.vertical;
		ss << '\n';
	}
}

void BoxRenderer::RenderRowCount(std::string &row_count_str, std::string &readable_rows_str, std::string &shown_str,
                                 const std::string &column_count_str, const vector<idx_t> &boundaries,
                                 bool has_hidden_rows, bool has_hidden_columns, idx_t total_length, idx_t row_count,
                                 idx_t column_count, idx_t minimum_row_length, BaseResultRenderer &ss) {
	// At least two spaces between the row text and the column text.
	bool fits = total_length >= row_count_str.size() + column_count_str.size() + 6;
	bool render_columns = false;
	bool render_rows = false;
	bool separator = true;
	if (row_count == 0) {
		// The line under the header already closed the grid.
		render_rows = total_length >= minimum_row_length;
		separator = false;
	} else if (row_count < 10 && !has_hidden_rows) {
		// A short result shown whole needs no count unless columns are missing.
		render_columns = fits && has_hidden_columns;
	} else {
		render_columns = fits && (has_hidden_columns || column_count > 1);
		render_rows = !render_columns && total_length >= minimum_row_length;
	}
	if (!render_columns && !render_rows) {
		if (row_count > 0) {
			RenderLine(ss, boundaries, total_length, config.bottom_left_corner, config.bottom_tee,
			           config.bottom_right_corner);
		}
		return;
	}
	if (separator) {
		RenderLine(ss, boundaries, total_length, config.left_tee, config.bottom_tee, config.right_tee);
	}

	idx_t budget = total_length - 4 - row_count_str.size();
	if (render_columns) {
		budget -= column_count_str.size();
	}
	std::string note;
	if (has_hidden_rows && !shown_str.empty()) {
		idx_t note_length = shown_str.size() + 3;
		if (!readable_rows_str.empty()) {
			note_length += readable_rows_str.size() + 2;
		}
		if (budget >= note_length) {
			note = " (";
			if (!readable_rows_str.empty()) {
				note += readable_rows_str + ", ";
			}
			note += shown_str + ")";
			budget -= note_length;
			readable_rows_str.clear();
			shown_str.clear();
		}
	}
	ss << config.vertical;
	ss << " ";
	if (render_columns) {
		ss.Render(ResultRenderType::FOOTER, row_count_str);
		if (!note.empty()) {
			ss.Render(ResultRenderType::NULL_VALUE, note);
		}
		ss << std::string(budget, ' ');
		ss.Render(ResultRenderType::FOOTER, column_count_str);
	} else {
		ss << std::string(budget / 2, ' ');
		ss.Render(ResultRenderType::FOOTER, row_count_str);
		if (!note.empty()) {
			ss.Render(ResultRenderType::NULL_VALUE, note);
		}
		ss << std::string(budget - budget / 2, ' ');
	}
	ss << " ";
	ss << config.vertical;
	ss << '\n';

	auto alignment = render_columns ? ValueRenderAlignment::LEFT : ValueRenderAlignment::MIDDLE;
	if (!readable_rows_str.empty()) {
		if (!shown_str.empty() && total_length >= readable_rows_str.size() + shown_str.size() + 4) {
			ss << config.vertical;
			ss << " ";
			ss.Render(ResultRenderType::NULL_VALUE, readable_rows_str);
			ss << std::string(total_length - (readable_rows_str.size() + shown_str.size() + 4), ' ');
			ss.Render(ResultRenderType::NULL_VALUE, shown_str);
			ss << " ";
			ss << config.vertical;
			ss << '\n';
			readable_rows_str.clear();
			shown_str.clear();
		} else {
			RenderValue(ss, "(" + readable_rows_str + ")", total_length - 4, ResultRenderType::NULL_VALUE, alignment);
			ss << config.vertical;
			ss << '\n';
		}
	}
	if (!shown_str.empty()) {
		RenderValue(ss, "(" + shown_str + ")", total_length - 4, ResultRenderType::NULL_VALUE, alignment);
		ss << config.vertical;
		ss << '\n';
	}
	RenderLine(ss, boundaries, total_length, config.bottom_left_corner, nullptr, config.bottom_right_corner);
}

} // namespace vellum
