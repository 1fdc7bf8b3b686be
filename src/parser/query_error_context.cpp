#include "vellum/parser/query_error_context.hpp"

#include "vellum/common/utf8proc_wrapper.hpp"

#include <algorithm>
#include <vector>

namespace vellum {

namespace {

//! One display unit of the error line: a grapheme cluster of a valid UTF-8
//! line, or one byte of an invalid one.
struct LineUnit {
	idx_t start;
	idx_t width;
	bool is_break;
};

//! Beyond this many display columns on either side of the error the line is cut.
constexpr idx_t MAX_COLUMNS = 59;
//! How far around a cut point a word boundary is looked for.
constexpr idx_t BREAK_SEARCH_DISTANCE = 4;

bool IsBreakByte(unsigned char c) {
	if ((c >= 0x09 && c <= 0x0D) || c == 0x20) {
		return true;
	}
	return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60 && c != 0x5F) ||
	       (c >= 0x7B && c <= 0x7E);
}

std::vector<LineUnit> SplitIntoUnits(const std::string &line) {
	std::vector<LineUnit> units;
	if (!Utf8Proc::IsValid(line.data(), line.size())) {
		for (idx_t i = 0; i < line.size(); i++) {
			units.push_back({i, 1, IsBreakByte(static_cast<unsigned char>(line[i]))});
		}
		return units;
	}
	// A cluster is as wide as its first code point.
	for (idx_t pos = 0; pos < line.size(); pos = Utf8Proc::NextGraphemeCluster(line.data(), line.size(), pos)) {
		units.push_back({pos, Utf8Proc::RenderWidth(line.data(), line.size(), pos),
		                 IsBreakByte(static_cast<unsigned char>(line[pos]))});
	}
	return units;
}

} // namespace

std::string QueryErrorContext::Format(const std::string &query, const std::string &error_message,
                                      optional_idx error_location, bool add_line_indicator) {
	if (!error_location.IsValid() || error_location.GetIndex() >= query.size()) {
		return error_message;
	}
	const idx_t location = error_location.GetIndex();
	// find the line that holds the location
	idx_t line_number = 1;
	idx_t line_start = 0;
	for (idx_t i = 0; i < location; i++) {
		if (query[i] == '\n') {
			line_number++;
			line_start = i + 1;
		} else if (query[i] == '\r') {
			if (i + 1 < location && query[i + 1] == '\n') {
				// a carriage return and line feed end one line; the line feed counts it
				continue;
			}
			line_number++;
			line_start = i + 1;
		}
	}
	idx_t line_end = location;
	while (line_end < query.size() && query[line_end] != '\n' && query[line_end] != '\r') {
		line_end++;
	}
	const std::string line = query.substr(line_start, line_end - line_start);
	const idx_t error_offset = location - line_start;

	auto units = SplitIntoUnits(line);
	const idx_t unit_count = units.size();
	idx_t error_unit = 0;
	bool found = false;
	for (idx_t i = 0; i < unit_count; i++) {
		if (units[i].start >= error_offset) {
			error_unit = i;
			found = true;
			break;
		}
	}
	if (!found) {
		error_unit = 0;
	}

	auto first_break = [&](idx_t from, idx_t to, idx_t fallback) {
		for (idx_t i = from; i < to; i++) {
			if (units[i].is_break) {
				return i;
			}
		}
		return fallback;
	};

	// shorten on the left
	idx_t start_unit = 0;
	bool cut_left = false;
	idx_t total = 0;
	for (idx_t i = error_unit; i >= 1; i--) {
		total += units[i].width;
		if (total > MAX_COLUMNS) {
			idx_t from = i > BREAK_SEARCH_DISTANCE ? i - BREAK_SEARCH_DISTANCE : 0;
			start_unit = first_break(from, std::min(i + BREAK_SEARCH_DISTANCE, error_unit), i);
			cut_left = true;
			break;
		}
	}
	// shorten on the right
	idx_t end_unit = unit_count;
	bool cut_right = false;
	total = 0;
	for (idx_t i = error_unit; i < unit_count; i++) {
		total += units[i].width;
		if (total > MAX_COLUMNS) {
			idx_t from = std::max(error_unit, i > BREAK_SEARCH_DISTANCE ? i - BREAK_SEARCH_DISTANCE : 0);
			end_unit = first_break(from, std::min(i + BREAK_SEARCH_DISTANCE, unit_count), i);
			cut_right = true;
			break;
		}
	}

	std::string indicator = add_line_indicator ? "LINE " + std::to_string(line_number) + ": " : std::string();
	std::string left_marker = cut_left ? "..." : "";
	idx_t excerpt_begin = unit_count == 0 ? 0 : units[start_unit].start;
	idx_t excerpt_end = cut_right ? units[end_unit].start : line.size();
	idx_t caret_column = indicator.size() + left_marker.size();
	for (idx_t i = start_unit; i < error_unit; i++) {
		caret_column += units[i].width;
	}
	std::string result = error_message + "\n\n" + indicator + left_marker;
	result += line.substr(excerpt_begin, excerpt_end - excerpt_begin);
	if (cut_right) {
		result += "...";
	}
	result += "\n" + std::string(caret_column, ' ') + "^";
	return result;
}

} // namespace vellum
