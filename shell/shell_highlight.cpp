// Coloured output of the shell: the role table, coloured texts and highlighted errors.

#include "shell_highlight.hpp"

#include "shell_state.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/parser/simplified_token.hpp"

#include <cstdio>

namespace vellum_shell {

using vellum::SimplifiedToken;
using vellum::SimplifiedTokenType;
using vellum::StringUtil;

HighlightElement highlight_elements[] = {{"error", PrintColor::RED, PrintIntensity::BOLD},
                                         {"keyword", PrintColor::GREEN, PrintIntensity::STANDARD},
                                         {"numeric_constant", PrintColor::YELLOW, PrintIntensity::STANDARD},
                                         {"string_constant", PrintColor::YELLOW, PrintIntensity::STANDARD},
                                         {"line_indicator", PrintColor::STANDARD, PrintIntensity::BOLD},
                                         {"column_name", PrintColor::STANDARD, PrintIntensity::STANDARD},
                                         {"column_type", PrintColor::STANDARD, PrintIntensity::STANDARD},
                                         {"numeric_value", PrintColor::STANDARD, PrintIntensity::STANDARD},
                                         {"string_value", PrintColor::STANDARD, PrintIntensity::STANDARD},
                                         {"temporal_value", PrintColor::STANDARD, PrintIntensity::STANDARD},
                                         {"null_value", PrintColor::GRAY, PrintIntensity::STANDARD},
                                         {"footer", PrintColor::STANDARD, PrintIntensity::STANDARD},
                                         {"layout", PrintColor::GRAY, PrintIntensity::STANDARD},
                                         {"none", PrintColor::STANDARD, PrintIntensity::STANDARD},
                                         {nullptr, PrintColor::STANDARD, PrintIntensity::STANDARD}};

namespace {

struct HighlightColor {
	const char *name;
	PrintColor color;
};

const HighlightColor highlight_colors[] = {{"standard", PrintColor::STANDARD}, {"red", PrintColor::RED},
                                           {"yellow", PrintColor::YELLOW},     {"green", PrintColor::GREEN},
                                           {"gray", PrintColor::GRAY},         {"blue", PrintColor::BLUE},
                                           {"magenta", PrintColor::MAGENTA},   {"cyan", PrintColor::CYAN},
                                           {"white", PrintColor::WHITE},       {nullptr, PrintColor::STANDARD}};

const char *ColorSequence(PrintColor color) {
	switch (color) {
	case PrintColor::RED:
		return "\033[31m";
	case PrintColor::YELLOW:
		return "\033[33m";
	case PrintColor::GREEN:
		return "\033[32m";
	case PrintColor::GRAY:
		return "\033[90m";
	case PrintColor::BLUE:
		return "\033[34m";
	case PrintColor::MAGENTA:
		return "\033[35m";
	case PrintColor::CYAN:
		return "\033[36m";
	case PrintColor::WHITE:
		return "\033[37m";
	default:
		return "";
	}
}

const char *IntensitySequence(PrintIntensity intensity) {
	switch (intensity) {
	case PrintIntensity::BOLD:
		return "\033[1m";
	case PrintIntensity::UNDERLINE:
		return "\033[4m";
	case PrintIntensity::BOLD_UNDERLINE:
		return "\033[1m\033[4m";
	default:
		return "";
	}
}

HighlightElementType ElementOfToken(SimplifiedTokenType type) {
	switch (type) {
	case SimplifiedTokenType::SIMPLIFIED_TOKEN_NUMERIC_CONSTANT:
		return HighlightElementType::NUMERIC_CONSTANT;
	case SimplifiedTokenType::SIMPLIFIED_TOKEN_STRING_CONSTANT:
		return HighlightElementType::STRING_CONSTANT;
	case SimplifiedTokenType::SIMPLIFIED_TOKEN_KEYWORD:
		return HighlightElementType::KEYWORD;
	case SimplifiedTokenType::SIMPLIFIED_TOKEN_COMMENT:
		return HighlightElementType::LINE_INDICATOR;
	case SimplifiedTokenType::SIMPLIFIED_TOKEN_ERROR:
		return HighlightElementType::ERROR;
	default:
		return HighlightElementType::NONE;
	}
}

//! The names of a table that ends with a null name, joined by ", ".
template <class ENTRY>
std::string JoinNames(const ENTRY *entries) {
	std::string result;
	for (auto entry = entries; entry->name; entry++) {
		if (!result.empty()) {
			result += ", ";
		}
		result += entry->name;
	}
	return result;
}

} // namespace

ShellHighlight::ShellHighlight(ShellState &state) : state(state) {}

void ShellHighlight::PrintText(const std::string &text, PrintOutput output, PrintColor color,
                               PrintIntensity intensity) {
	auto color_sequence = ColorSequence(color);
	auto intensity_sequence = IntensitySequence(intensity);
	bool reset = color_sequence[0] || intensity_sequence[0];
	auto stream = output == PrintOutput::STDOUT ? state.out : stderr;
	fprintf(stream, "%s%s%s%s", intensity_sequence, color_sequence, text.c_str(), reset ? "\033[0m" : "");
}

void ShellHighlight::PrintText(const std::string &text, PrintOutput output, HighlightElementType element) {
	if (element > HighlightElementType::NONE) {
		element = HighlightElementType::NONE;
	}
	auto &entry = highlight_elements[static_cast<uint32_t>(element)];
	PrintText(text, output, entry.color, entry.intensity);
}

void ShellHighlight::PrintError(std::string message) {
	if (message.empty()) {
		return;
	}
	std::string title;
	auto title_end = message.find("Error: ");
	if (title_end != std::string::npos) {
		title = message.substr(0, title_end) + "Error:";
		message = message.substr(title_end + 7);
	}
	vellum::vector<SimplifiedToken> tokens;
	try {
		tokens = vellum::Parser::TokenizeError(message);
	} catch (...) {
		state.Print(PrintOutput::STDERR, message + "\n");
		return;
	}
	if ((tokens.empty() && !message.empty()) || (!tokens.empty() && tokens[0].start > 0)) {
		tokens.insert(tokens.begin(), SimplifiedToken{SimplifiedTokenType::SIMPLIFIED_TOKEN_IDENTIFIER, 0});
	}
	if (!title.empty()) {
		PrintText(title + "\n", PrintOutput::STDERR, HighlightElementType::ERROR);
	}
	for (idx_t i = 0; i < tokens.size(); i++) {
		auto start = tokens[i].start;
		auto end = i + 1 < tokens.size() ? tokens[i + 1].start : message.size();
		if (start >= end || start >= message.size()) {
			continue;
		}
		PrintText(message.substr(start, end - start), PrintOutput::STDERR, ElementOfToken(tokens[i].type));
	}
	state.Print(PrintOutput::STDERR, "\n");
}

bool ShellHighlight::SetColor(const char *element, const char *color, const char *intensity) {
	HighlightElement *found_element = nullptr;
	for (auto entry = highlight_elements; entry->name; entry++) {
		if (StringUtil::CIEquals(entry->name, element)) {
			found_element = entry;
			break;
		}
	}
	if (!found_element) {
		state.Print(PrintOutput::STDERR, StringUtil::Format("Unknown element '%s', supported options: %s\n", element,
		                                                    JoinNames(highlight_elements)));
		return false;
	}
	const HighlightColor *found_color = nullptr;
	for (auto entry = highlight_colors; entry->name; entry++) {
		if (StringUtil::CIEquals(entry->name, color)) {
			found_color = entry;
			break;
		}
	}
	if (!found_color) {
		state.Print(PrintOutput::STDERR, StringUtil::Format("Unknown color '%s', supported options: %s\n", color,
		                                                    JoinNames(highlight_colors)));
		return false;
	}
	found_element->color = found_color->color;
	found_element->intensity = PrintIntensity::STANDARD;
	if (!intensity) {
		return true;
	}
	static const struct {
		const char *name;
		PrintIntensity intensity;
	} intensities[] = {{"standard", PrintIntensity::STANDARD},
	                   {"bold", PrintIntensity::BOLD},
	                   {"underline", PrintIntensity::UNDERLINE},
	                   {"bold_underline", PrintIntensity::BOLD_UNDERLINE}};
	for (auto &entry : intensities) {
		if (StringUtil::CIEquals(entry.name, intensity)) {
			found_element->intensity = entry.intensity;
			return true;
		}
	}
	state.Print(
	    PrintOutput::STDERR,
	    StringUtil::Format("Unknown intensity '%s', supported options: standard, bold, underline\n", intensity));
	return false;
}

} // namespace vellum_shell
