#include "../helpers/error_capture.hpp"
#include "shell_mode_renderers.hpp"
#include "shell_renderer.hpp"
#include "shell_test_output.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace vellum_shell {
namespace {

constexpr uint32_t MODE_COUNT = 21;

TEST(ShellRenderer, EveryModeHasANameAndAFamily) {
	EXPECT_STREQ(modeDescr[static_cast<uint32_t>(RenderMode::VELLBOX)], "vellbox");
	EXPECT_STREQ(modeDescr[static_cast<uint32_t>(RenderMode::LINE)], "line");
	EXPECT_STREQ(modeDescr[static_cast<uint32_t>(RenderMode::PRETTYPRINT)], "prettyprint");
	EXPECT_STREQ(modeDescr[static_cast<uint32_t>(RenderMode::JSONLINES)], "jsonlines");
	for (uint32_t value = 0; value < MODE_COUNT; value++) {
		auto mode = static_cast<RenderMode>(value);
		SCOPED_TRACE(modeDescr[value]);
		bool columnar = mode == RenderMode::COLUMN || mode == RenderMode::MARKDOWN || mode == RenderMode::TABLE ||
		                mode == RenderMode::BOX || mode == RenderMode::LATEX;
		EXPECT_EQ(ShellRenderer::IsColumnar(mode), columnar);
	}
}

TEST(ShellRenderer, FactoriesChooseTheRendererOfTheMode) {
	CapturedShell shell;
	for (uint32_t value = 0; value < MODE_COUNT; value++) {
		auto mode = static_cast<RenderMode>(value);
		SCOPED_TRACE(modeDescr[value]);
		shell.state.current_mode = mode;
		bool box_family = mode == RenderMode::VELLBOX || mode == RenderMode::TRASH;
		if (ShellRenderer::IsColumnar(mode)) {
			std::unique_ptr<ColumnRenderer> renderer(shell.state.GetColumnRenderer());
			EXPECT_TRUE(renderer);
			EXPECT_EQ(vellum::ErrorMessage<std::runtime_error>([&]() { shell.state.GetRowRenderer(mode); }),
			          "Unsupported mode for GetRowRenderer");
		} else if (box_family || mode == RenderMode::EQP) {
			EXPECT_EQ(vellum::ErrorMessage<std::runtime_error>([&]() { shell.state.GetRowRenderer(mode); }),
			          "Unsupported mode for GetRowRenderer");
			EXPECT_EQ(vellum::ErrorMessage<std::runtime_error>([&]() { shell.state.GetColumnRenderer(); }),
			          "Unsupported mode for GetColumnRenderer");
		} else {
			std::unique_ptr<RowRenderer> renderer(shell.state.GetRowRenderer());
			EXPECT_TRUE(renderer->first_row);
			EXPECT_EQ(vellum::ErrorMessage<std::runtime_error>([&]() { shell.state.GetColumnRenderer(); }),
			          "Unsupported mode for GetColumnRenderer");
		}
	}
}

TEST(ShellRenderer, ColumnarModesSupplyTheirRowPieces) {
	CapturedShell shell;
	struct Case {
		RenderMode mode;
		const char *row_start;
		const char *column_separator;
		const char *row_separator;
	} cases[] = {{RenderMode::COLUMN, nullptr, "  ", "\n"},
	             {RenderMode::TABLE, "| ", " | ", " |\n"},
	             {RenderMode::MARKDOWN, "| ", " | ", " |\n"},
	             {RenderMode::BOX, "│ ", " │ ", " │\n"},
	             {RenderMode::LATEX, nullptr, " & ", " \\\\\n"}};
	for (auto &entry : cases) {
		SCOPED_TRACE(modeDescr[static_cast<uint32_t>(entry.mode)]);
		shell.state.current_mode = entry.mode;
		std::unique_ptr<ColumnRenderer> renderer(shell.state.GetColumnRenderer());
		if (entry.row_start) {
			EXPECT_STREQ(renderer->GetRowStart(), entry.row_start);
		} else {
			EXPECT_EQ(renderer->GetRowStart(), nullptr);
		}
		EXPECT_STREQ(renderer->GetColumnSeparator(), entry.column_separator);
		EXPECT_STREQ(renderer->GetRowSeparator(), entry.row_separator);
	}
}

TEST(ShellRenderer, RowRenderersCopyTheSettingsTheyRead) {
	CapturedShell shell;
	shell.state.column_separator = ";";
	shell.state.show_header = false;
	std::unique_ptr<RowRenderer> list(shell.state.GetRowRenderer(RenderMode::LIST));
	shell.state.column_separator = ",";
	shell.state.show_header = true;
	EXPECT_EQ(list->column_separator, ";") << "a change during the statement does not reach the renderer";
	EXPECT_FALSE(list->show_header);

	std::unique_ptr<RowRenderer> ascii(shell.state.GetRowRenderer(RenderMode::ASCII));
	EXPECT_EQ(ascii->column_separator, "\x1F");
	EXPECT_EQ(ascii->row_separator, "\x1E");
	std::unique_ptr<RowRenderer> json(shell.state.GetRowRenderer(RenderMode::JSON));
	std::unique_ptr<RowRenderer> json_lines(shell.state.GetRowRenderer(RenderMode::JSONLINES));
	EXPECT_TRUE(dynamic_cast<ModeJsonRenderer &>(*json).json_array);
	EXPECT_FALSE(dynamic_cast<ModeJsonRenderer &>(*json_lines).json_array);
	std::unique_ptr<RowRenderer> line(shell.state.GetRowRenderer(RenderMode::LINE));
	EXPECT_EQ(dynamic_cast<ModeLineRenderer &>(*line).name_width, 0u);
}

//! Records the calls the framework makes.
class RecordingRowRenderer : public RowRenderer {
public:
	explicit RecordingRowRenderer(ShellState &state) : RowRenderer(state) {}
	void RenderHeader(RowResult &result) override { calls += "header;"; }
	void RenderRow(RowResult &result) override { calls += std::string("row ") + result.data[0] + ";"; }
	std::string calls;
};

TEST(ShellRenderer, RowRenderersPrintTheHeaderBeforeTheFirstRowOnly) {
	CapturedShell shell;
	RecordingRowRenderer renderer(shell.state);
	RowResult result;
	result.column_names = {"a"};
	result.data = {"1"};
	renderer.Render(result);
	result.data = {"2"};
	renderer.Render(result);
	EXPECT_EQ(renderer.calls, "header;row 1;row 2;");
	EXPECT_FALSE(renderer.first_row);

	RecordingRowRenderer skipping(shell.state);
	RowResult empty;
	shell.state.RenderRow(skipping, empty);
	EXPECT_EQ(skipping.calls, "") << "a row without data is not rendered";
	shell.state.RenderRow(skipping, result);
	EXPECT_EQ(skipping.calls, "header;row 2;");
}

TEST(ShellRenderer, TheExecRowCallbackRendersEveryRow) {
	CapturedShell shell;
	RecordingRowRenderer renderer(shell.state);
	const char *names[] = {"a", "b"};
	const char *values[] = {"x", nullptr};
	EXPECT_EQ(callback(&renderer, 2, const_cast<char **>(values), const_cast<char **>(names)), 0);
	EXPECT_EQ(callback(&renderer, 0, nullptr, nullptr), 0);
	EXPECT_EQ(renderer.calls, "header;row x;");
}

TEST(ShellRenderer, AlignedValuesAreCentredWithTheOddBlankOnTheRight) {
	CapturedShell shell;
	shell.state.current_mode = RenderMode::TABLE;
	std::unique_ptr<ColumnRenderer> renderer(shell.state.GetColumnRenderer());
	ColumnarResult result;
	result.column_count = 2;
	result.data = {"ab", "日本", "x", "y"};
	result.column_width = {5, 6};
	renderer->RenderAlignedValue(result, 0);
	renderer->RenderAlignedValue(result, 1);
	renderer->RenderAlignedValue(result, 3);
	EXPECT_EQ(shell.Take(), " ab  "
	                        " 日本 "
	                        "  y   ");
}

TEST(ShellRenderer, ModesNotBuiltYetSayWhichMode) {
	CapturedShell shell;
	std::unique_ptr<RowRenderer> csv(shell.state.GetRowRenderer(RenderMode::CSV));
	RowResult result;
	result.column_names = {"a"};
	result.data = {"1"};
	EXPECT_EQ(vellum::ErrorMessage([&]() { csv->Render(result); }), "The output mode \"csv\" is not implemented yet");
	shell.state.current_mode = RenderMode::MARKDOWN;
	std::unique_ptr<ColumnRenderer> markdown(shell.state.GetColumnRenderer());
	ColumnarResult columnar;
	EXPECT_EQ(vellum::ErrorMessage([&]() { markdown->RenderHeader(columnar); }),
	          "The output mode \"markdown\" is not implemented yet");
}

} // namespace
} // namespace vellum_shell
