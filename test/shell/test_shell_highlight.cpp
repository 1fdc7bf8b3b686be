#include "shell_highlight.hpp"
#include "shell_test_output.hpp"
#include "vellbox_renderer.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/box_renderer.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"

#include <gtest/gtest.h>

namespace vellum_shell {
namespace {

using vellum::LogicalType;
using vellum::Value;

//! The text without its ANSI SGR sequences.
std::string StripColours(const std::string &text) {
	std::string result;
	for (size_t i = 0; i < text.size(); i++) {
		if (text[i] == '\033') {
			i = text.find('m', i);
			continue;
		}
		result += text[i];
	}
	return result;
}

//! Restores the process-wide role table after a test changed it.
class HighlightTableGuard {
public:
	HighlightTableGuard() {
		for (idx_t i = 0; i < 15; i++) {
			saved[i] = highlight_elements[i];
		}
	}
	~HighlightTableGuard() {
		for (idx_t i = 0; i < 15; i++) {
			highlight_elements[i] = saved[i];
		}
	}

private:
	HighlightElement saved[15];
};

TEST(ShellHighlight, PrintsTextInColourAndIntensity) {
	CapturedShell shell;
	ShellHighlight highlight(shell.state);
	highlight.PrintText("plain", PrintOutput::STDOUT, PrintColor::STANDARD, PrintIntensity::STANDARD);
	EXPECT_EQ(shell.Take(), "plain");
	highlight.PrintText("x", PrintOutput::STDOUT, PrintColor::RED, PrintIntensity::STANDARD);
	EXPECT_EQ(shell.Take(), "\033[31mx\033[0m");
	highlight.PrintText("x", PrintOutput::STDOUT, PrintColor::STANDARD, PrintIntensity::BOLD_UNDERLINE);
	EXPECT_EQ(shell.Take(), "\033[1m\033[4mx\033[0m");
	highlight.PrintText("x", PrintOutput::STDOUT, PrintColor::GRAY, PrintIntensity::BOLD);
	EXPECT_EQ(shell.Take(), "\033[1m\033[90mx\033[0m");
	// values out of range count as standard
	highlight.PrintText("x", PrintOutput::STDOUT, static_cast<PrintColor>(42), static_cast<PrintIntensity>(9));
	EXPECT_EQ(shell.Take(), "x");
	highlight.PrintText("n", PrintOutput::STDOUT, HighlightElementType::NULL_VALUE);
	EXPECT_EQ(shell.Take(), "\033[90mn\033[0m");
	highlight.PrintText("n", PrintOutput::STDOUT, static_cast<HighlightElementType>(99));
	EXPECT_EQ(shell.Take(), "n") << "an unknown role reads as none";
}

TEST(ShellHighlight, ErrorsGetTheirTitleAndSegmentsColoured) {
	CapturedShell shell;
	ShellHighlight highlight(shell.state);
	testing::internal::CaptureStderr();
	highlight.PrintError("Parser Error: syntax error at or near \"x\"");
	auto printed = testing::internal::GetCapturedStderr();
	EXPECT_EQ(printed.rfind("\033[1m\033[31mParser Error:\n\033[0m", 0), 0u) << printed;
	EXPECT_NE(printed.find("\033[33mx\033[0m"), std::string::npos) << printed;
	EXPECT_EQ(printed.back(), '\n');
	EXPECT_EQ(StripColours(printed), "Parser Error:\nsyntax error at or near \"x\"\n");

	testing::internal::CaptureStderr();
	highlight.PrintError("no title here");
	printed = testing::internal::GetCapturedStderr();
	EXPECT_EQ(StripColours(printed), "no title here\n");
	EXPECT_EQ(printed.find("Error:"), std::string::npos);

	testing::internal::CaptureStderr();
	highlight.PrintError("");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ShellHighlight, ColoursOfRolesCanBeChanged) {
	HighlightTableGuard guard;
	CapturedShell shell;
	ShellHighlight highlight(shell.state);
	EXPECT_TRUE(highlight.SetColor("LAYOUT", "Red", nullptr));
	highlight.PrintText("-", PrintOutput::STDOUT, HighlightElementType::LAYOUT);
	EXPECT_EQ(shell.Take(), "\033[31m-\033[0m");
	EXPECT_TRUE(highlight.SetColor("layout", "red", "BOLD_UNDERLINE"));
	highlight.PrintText("-", PrintOutput::STDOUT, HighlightElementType::LAYOUT);
	EXPECT_EQ(shell.Take(), "\033[1m\033[4m\033[31m-\033[0m");

	testing::internal::CaptureStderr();
	EXPECT_FALSE(highlight.SetColor("layout", "purple", nullptr));
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "Unknown color 'purple', supported options: standard, red, yellow, green, gray, blue, magenta, cyan, "
	          "white\n");
	testing::internal::CaptureStderr();
	EXPECT_FALSE(highlight.SetColor("nothing", "red", nullptr));
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "Unknown element 'nothing', supported options: error, keyword, numeric_constant, string_constant, "
	          "line_indicator, column_name, column_type, numeric_value, string_value, temporal_value, null_value, "
	          "footer, layout, none\n");
	testing::internal::CaptureStderr();
	EXPECT_FALSE(highlight.SetColor("layout", "blue", "blink"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "Unknown intensity 'blink', supported options: standard, bold, underline\n");
	// the colour was already set when the intensity was refused
	highlight.PrintText("-", PrintOutput::STDOUT, HighlightElementType::LAYOUT);
	EXPECT_EQ(shell.Take(), "\033[34m-\033[0m");
}

//! A small result built by hand: a number, a text, a date and NULLs.
class VellBoxRendererTest : public ::testing::Test {
protected:
	VellBoxRendererTest() : collection(vellum::Allocator::DefaultAllocator(), types) {
		vellum::DataChunk chunk;
		chunk.Initialize(vellum::Allocator::DefaultAllocator(), types);
		chunk.SetValue(0, 0, Value::INTEGER(42));
		chunk.SetValue(1, 0, Value("hello"));
		chunk.SetValue(2, 0, Value::DATE(vellum::Date::FromDate(2024, 2, 29)));
		chunk.SetValue(0, 1, Value(LogicalType::INTEGER));
		chunk.SetValue(1, 1, Value("x"));
		chunk.SetValue(2, 1, Value(LogicalType::DATE));
		chunk.SetRowCount(2);
		collection.Append(chunk);
	}

	std::string Render(vellum::BaseResultRenderer &renderer) {
		vellum::BoxRendererConfig config;
		vellum::BoxRenderer box(config);
		box.Render(*connection.context, names, collection, renderer);
		return shell.Take();
	}

	vellum::Vellum db;
	vellum::Connection connection{db};
	vellum::vector<LogicalType> types{LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DATE};
	vellum::vector<std::string> names{"number", "text", "day"};
	vellum::ColumnDataCollection collection;
	CapturedShell shell;
};

TEST_F(VellBoxRendererTest, PlainOutputIsTheBoxRenderersText) {
	VellBoxRenderer renderer(shell.state, false);
	auto printed = Render(renderer);
	vellum::BoxRendererConfig config;
	vellum::BoxRenderer box(config);
	EXPECT_EQ(printed, box.ToString(*connection.context, names, collection));
	EXPECT_EQ(printed.find('\033'), std::string::npos);
	EXPECT_NE(printed.find("hello"), std::string::npos);
}

TEST_F(VellBoxRendererTest, HighlightedOutputColoursEachPieceByItsRole) {
	HighlightTableGuard guard;
	ShellHighlight(shell.state).SetColor("numeric_value", "red", nullptr);
	ShellHighlight(shell.state).SetColor("string_value", "green", nullptr);
	ShellHighlight(shell.state).SetColor("temporal_value", "blue", nullptr);
	ShellHighlight(shell.state).SetColor("column_name", "cyan", nullptr);
	VellBoxRenderer plain(shell.state, false);
	auto plain_text = Render(plain);
	VellBoxRenderer renderer(shell.state, true);
	auto printed = Render(renderer);
	EXPECT_EQ(StripColours(printed), plain_text);
	EXPECT_NE(printed.find("\033[31m42\033[0m"), std::string::npos) << printed;
	EXPECT_NE(printed.find("\033[32mhello\033[0m"), std::string::npos) << printed;
	EXPECT_NE(printed.find("\033[34m2024-02-29\033[0m"), std::string::npos) << printed;
	EXPECT_NE(printed.find("\033[36mnumber\033[0m"), std::string::npos) << printed;
	EXPECT_NE(printed.find("\033[90mNULL\033[0m"), std::string::npos) << "NULL cells are grey: " << printed;
	EXPECT_NE(printed.find("\033[90m┌"), std::string::npos) << "box lines are grey: " << printed;
}

TEST_F(VellBoxRendererTest, TheTrashRendererPrintsNothing) {
	TrashRenderer renderer;
	EXPECT_EQ(Render(renderer), "");
}

} // namespace
} // namespace vellum_shell
