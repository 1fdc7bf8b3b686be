#include "vellum/common/allocator.hpp"
#include "vellum/common/box_renderer.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_iterators.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vellum {

namespace {

//! One cell as text; no value for NULL.
using Cell = std::optional<std::string>;
using CellGenerator = std::function<Cell(idx_t row, idx_t column)>;

void SetCell(Vector &vector, idx_t row, const Cell &cell) {
	if (!cell) {
		FlatVector::Validity(vector).SetInvalid(row);
		return;
	}
	auto &text = *cell;
	switch (vector.GetType().id()) {
	case LogicalTypeId::INTEGER:
		FlatVector::GetData<int32_t>(vector)[row] = std::stoi(text);
		break;
	case LogicalTypeId::BIGINT:
		FlatVector::GetData<int64_t>(vector)[row] = std::stoll(text);
		break;
	case LogicalTypeId::DOUBLE:
		FlatVector::GetData<double>(vector)[row] = std::stod(text);
		break;
	case LogicalTypeId::VARCHAR:
		FlatVector::GetData<string_t>(vector)[row] = StringVector::AddString(vector, text);
		break;
	default:
		// Other types take the text through the engine's cast.
		vector.SetValue(row, Value(text).DefaultCastAs(vector.GetType()));
		break;
	}
}

//! A result table of `row_count` rows, filled chunk by chunk from the generator.
class TestTable {
public:
	TestTable(ClientContext &context, std::vector<std::string> names_p, std::vector<LogicalType> types_p,
	          idx_t row_count, const CellGenerator &cell)
	    : names(names_p.begin(), names_p.end()),
	      collection(context, vector<LogicalType>(types_p.begin(), types_p.end())) {
		auto &types = collection.Types();
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), types);
		for (idx_t start = 0; start < row_count; start += DEFAULT_VECTOR_CAPACITY) {
			chunk.Reset();
			auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, row_count - start);
			for (idx_t c = 0; c < types.size(); c++) {
				for (idx_t r = 0; r < count; r++) {
					SetCell(chunk.columns[c], r, cell(start + r, c));
				}
			}
			chunk.SetRowCount(count);
			collection.Append(chunk);
		}
	}

	vector<std::string> names;
	ColumnDataCollection collection;
};

//! Rows given literally, one vector of cells per row.
CellGenerator Rows(std::vector<std::vector<Cell>> rows) {
	return [rows](idx_t row, idx_t column) { return rows[row][column]; };
}

//! A fixture written as a raw string literal that starts on the line after its opening.
std::string Table(const char *text) {
	std::string result(text);
	return result.substr(1);
}

//! Records the tagged pieces of a rendering.
class TaggingRenderer : public BaseResultRenderer {
public:
	struct Piece {
		ResultRenderType tag;
		std::string text;
		LogicalTypeId type;
	};
	std::vector<Piece> pieces;

	void RenderLayout(const std::string &text) override {
		pieces.push_back({ResultRenderType::LAYOUT, text, LogicalTypeId::INVALID});
	}
	void RenderColumnName(const std::string &text) override {
		pieces.push_back({ResultRenderType::COLUMN_NAME, text, LogicalTypeId::INVALID});
	}
	void RenderType(const std::string &text) override {
		pieces.push_back({ResultRenderType::COLUMN_TYPE, text, LogicalTypeId::INVALID});
	}
	void RenderValue(const std::string &text, const LogicalType &type) override {
		pieces.push_back({ResultRenderType::VALUE, text, type.id()});
	}
	void RenderNull(const std::string &text, const LogicalType &type) override {
		pieces.push_back({ResultRenderType::NULL_VALUE, text, type.id()});
	}
	void RenderFooter(const std::string &text) override {
		pieces.push_back({ResultRenderType::FOOTER, text, LogicalTypeId::INVALID});
	}

	//! The texts of the pieces with the tag, in order.
	std::vector<std::string> TextsOf(ResultRenderType tag) const {
		std::vector<std::string> result;
		for (auto &piece : pieces) {
			if (piece.tag == tag) {
				result.push_back(piece.text);
			}
		}
		return result;
	}
};

std::vector<std::string> Lines(const std::string &text) {
	std::vector<std::string> result;
	std::istringstream stream(text);
	std::string line;
	while (std::getline(stream, line)) {
		result.push_back(line);
	}
	return result;
}

class BoxRendererTest : public ::testing::Test {
protected:
	BoxRendererTest() : db(OpenTestInstance()), context(db) {}

	//! Renders with a fixed width limit, so that the result does not depend on the terminal.
	std::string Render(const TestTable &table, BoxRendererConfig config = BoxRendererConfig()) {
		if (config.max_width == 0) {
			config.max_width = 120;
		}
		BoxRenderer renderer(config);
		return renderer.ToString(context, table.names, table.collection);
	}

	shared_ptr<DatabaseInstance> db;
	ClientContext context;
};

} // namespace

//===--------------------------------------------------------------------===//
// Whole tables
//===--------------------------------------------------------------------===//

TEST_F(BoxRendererTest, ShortResultEndsWithTheClosingLineOfTheGrid) {
	TestTable table(context, {"i", "name", "score"}, {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DOUBLE},
	                5,
	                Rows({{"1", "alpha", "1.5"},
	                      {"2", "beta", std::nullopt},
	                      {"3", std::nullopt, "-2.25"},
	                      {"10", "delta", "4.75"},
	                      {std::nullopt, "epsilon", "0.5"}}));
	EXPECT_EQ(Render(table), Table(R"(
┌───────┬─────────┬────────┐
│   i   │  name   │ score  │
│ int32 │ varchar │ double │
├───────┼─────────┼────────┤
│     1 │ alpha   │    1.5 │
│     2 │ beta    │   NULL │
│     3 │ NULL    │  -2.25 │
│    10 │ delta   │   4.75 │
│  NULL │ epsilon │    0.5 │
└───────┴─────────┴────────┘
)"));
}

TEST_F(BoxRendererTest, LongResultShowsTopAndBottomRowsWithTheCountInTheFooter) {
	TestTable table(context, {"id", "label"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 24,
	                [](idx_t row, idx_t column) -> Cell {
		                if (column == 0) {
			                return std::to_string(row + 1);
		                }
		                return "this is the label of row " + std::to_string(row + 1);
	                });
	EXPECT_EQ(Render(table), Table(R"(
┌───────┬─────────────────────────────┐
│  id   │            label            │
│ int32 │           varchar           │
├───────┼─────────────────────────────┤
│     1 │ this is the label of row 1  │
│     2 │ this is the label of row 2  │
│     3 │ this is the label of row 3  │
│     4 │ this is the label of row 4  │
│     5 │ this is the label of row 5  │
│     6 │ this is the label of row 6  │
│     7 │ this is the label of row 7  │
│     8 │ this is the label of row 8  │
│     9 │ this is the label of row 9  │
│    10 │ this is the label of row 10 │
│     · │              ·              │
│     · │              ·              │
│     · │              ·              │
│    15 │ this is the label of row 15 │
│    16 │ this is the label of row 16 │
│    17 │ this is the label of row 17 │
│    18 │ this is the label of row 18 │
│    19 │ this is the label of row 19 │
│    20 │ this is the label of row 20 │
│    21 │ this is the label of row 21 │
│    22 │ this is the label of row 22 │
│    23 │ this is the label of row 23 │
│    24 │ this is the label of row 24 │
├───────┴─────────────────────────────┤
│ 24 rows (20 shown)        2 columns │
└─────────────────────────────────────┘
)"));
}

TEST_F(BoxRendererTest, NarrowSingleColumnPutsTheShownCountOnItsOwnLine) {
	TestTable table(context, {"n"}, {LogicalType::INTEGER}, 50,
	                [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
	auto expected = Table(R"(
┌────────────┐
│     n      │
│   int32    │
├────────────┤
│          1 │
│          2 │
│          3 │
│          4 │
│          5 │
│          6 │
│          7 │
│          8 │
│          9 │
│         10 │
│          · │
│          · │
│          · │
│         41 │
│         42 │
│         43 │
│         44 │
│         45 │
│         46 │
│         47 │
│         48 │
│         49 │
│         50 │
├────────────┤
│  50 rows   │
│ (20 shown) │
└────────────┘
)");
	EXPECT_EQ(Render(table), expected);
}

TEST_F(BoxRendererTest, LeftOutRowMarkerStandsUnderTheNarrowerNeighbour) {
	TestTable table(context, {"n", "label"}, {LogicalType::BIGINT, LogicalType::VARCHAR}, 30,
	                [](idx_t row, idx_t column) -> Cell {
		                if (row == 9) {
			                return column == 0 ? "12345" : "abcdef";
		                }
		                if (row == 20) {
			                return column == 0 ? "678" : "xy";
		                }
		                return column == 0 ? std::to_string(row + 1) : "r" + std::to_string(row + 1);
	                });
	auto lines = Lines(Render(table));
	ASSERT_EQ(lines.size(), 31u);
	EXPECT_EQ(lines[13], "│ 12345 │ abcdef  │");
	EXPECT_EQ(lines[14], "│    ·  │ ·       │");
	EXPECT_EQ(lines[15], lines[14]);
	EXPECT_EQ(lines[16], lines[14]);
	EXPECT_EQ(lines[17], "│   678 │ xy      │");
	EXPECT_EQ(lines[28], "│     30 rows     │");
	EXPECT_EQ(lines[29], "│   (20 shown)    │");
}

TEST_F(BoxRendererTest, EmptyResultCountsZeroRowsUnderAClosedGrid) {
	TestTable table(context, {"a", "b"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 0, Rows({}));
	EXPECT_EQ(Render(table), Table(R"(
┌───────┬─────────┐
│   a   │    b    │
│ int32 │ varchar │
├───────┴─────────┤
│     0 rows      │
└─────────────────┘
)"));

	// A table too narrow for the count is widened in its first column.
	TestTable narrow(context, {"x"}, {LogicalType::INTEGER}, 0, Rows({}));
	EXPECT_EQ(Render(narrow), Table(R"(
┌────────┐
│   x    │
│ int32  │
├────────┤
│ 0 rows │
└────────┘
)"));
}

TEST_F(BoxRendererTest, WideColumnIsCutOnlyAsFarAsNeeded) {
	std::string long_text;
	for (int i = 0; i < 10; i++) {
		long_text += "abcdefghij";
	}
	TestTable table(context, {"s"}, {LogicalType::VARCHAR}, 1, Rows({{long_text}}));
	BoxRendererConfig config;
	config.max_width = 80;
	auto lines = Lines(Render(table, config));
	ASSERT_EQ(lines.size(), 6u);
	for (auto &line : lines) {
		EXPECT_EQ(Utf8Proc::RenderWidth(line), 80u) << line;
	}
	EXPECT_EQ(lines[1], "│" + std::string(38, ' ') + "s" + std::string(39, ' ') + "│");
	EXPECT_EQ(lines[4], "│ " + long_text.substr(0, 74) + "…  │");

	// A width limit below 80 counts as 80.
	config.max_width = 10;
	EXPECT_EQ(Lines(Render(table, config)), lines);
}

TEST_F(BoxRendererTest, WideCharactersAreNeverSplit) {
	std::string wide_text;
	for (int i = 0; i < 50; i++) {
		wide_text += "語";
	}
	TestTable table(context, {"s"}, {LogicalType::VARCHAR}, 2, Rows({{wide_text}, {"日本"}}));
	BoxRendererConfig config;
	config.max_width = 80;
	auto lines = Lines(Render(table, config));
	ASSERT_EQ(lines.size(), 7u);
	for (auto &line : lines) {
		EXPECT_EQ(Utf8Proc::RenderWidth(line), 80u) << line;
	}
	// 37 characters of width 2 and the ellipsis leave one column free in the cell of 76.
	std::string cut;
	for (int i = 0; i < 37; i++) {
		cut += "語";
	}
	EXPECT_EQ(lines[4], "│ " + cut + "…  │");
	EXPECT_EQ(lines[5], "│ 日本" + std::string(73, ' ') + "│");
}

TEST_F(BoxRendererTest, ColumnsThatDoNotFitAreRemovedFromTheMiddle) {
	std::vector<std::string> names;
	std::vector<LogicalType> types;
	for (idx_t c = 0; c < 9; c++) {
		names.push_back("column_" + std::to_string(c));
		types.push_back(LogicalType::INTEGER);
	}
	TestTable table(context, names, types, 1, [](idx_t, idx_t column) -> Cell { return std::to_string(10 + column); });
	BoxRendererConfig config;
	config.max_width = 80;
	EXPECT_EQ(Render(table, config), Table(R"(
┌──────────┬──────────┬──────────┬───┬──────────┬──────────┬──────────┐
│ column_0 │ column_1 │ column_2 │ … │ column_6 │ column_7 │ column_8 │
│  int32   │  int32   │  int32   │   │  int32   │  int32   │  int32   │
├──────────┼──────────┼──────────┼───┼──────────┼──────────┼──────────┤
│       10 │       11 │       12 │ … │       16 │       17 │       18 │
├──────────┴──────────┴──────────┴───┴──────────┴──────────┴──────────┤
│ 1 rows                                          9 columns (6 shown) │
└─────────────────────────────────────────────────────────────────────┘
)"));
}

TEST_F(BoxRendererTest, HiddenRowsAndColumnsTogether) {
	std::vector<std::string> names;
	std::vector<LogicalType> types;
	for (idx_t c = 0; c < 9; c++) {
		names.push_back("column_" + std::to_string(c));
		types.push_back(LogicalType::INTEGER);
	}
	TestTable table(context, names, types, 30, [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
	BoxRendererConfig config;
	config.max_width = 80;
	// The marker stands under the narrower neighbour of each kept column and in the middle of
	// the "…" column; the footer carries the shown rows and the shown columns.
	EXPECT_EQ(Render(table, config), Table(R"(
┌──────────┬──────────┬──────────┬───┬──────────┬──────────┬──────────┐
│ column_0 │ column_1 │ column_2 │ … │ column_6 │ column_7 │ column_8 │
│  int32   │  int32   │  int32   │   │  int32   │  int32   │  int32   │
├──────────┼──────────┼──────────┼───┼──────────┼──────────┼──────────┤
│        1 │        1 │        1 │ … │        1 │        1 │        1 │
│        2 │        2 │        2 │ … │        2 │        2 │        2 │
│        3 │        3 │        3 │ … │        3 │        3 │        3 │
│        4 │        4 │        4 │ … │        4 │        4 │        4 │
│        5 │        5 │        5 │ … │        5 │        5 │        5 │
│        6 │        6 │        6 │ … │        6 │        6 │        6 │
│        7 │        7 │        7 │ … │        7 │        7 │        7 │
│        8 │        8 │        8 │ … │        8 │        8 │        8 │
│        9 │        9 │        9 │ … │        9 │        9 │        9 │
│       10 │       10 │       10 │ … │       10 │       10 │       10 │
│        · │        · │        · │ · │        · │        · │        · │
│        · │        · │        · │ · │        · │        · │        · │
│        · │        · │        · │ · │        · │        · │        · │
│       21 │       21 │       21 │ … │       21 │       21 │       21 │
│       22 │       22 │       22 │ … │       22 │       22 │       22 │
│       23 │       23 │       23 │ … │       23 │       23 │       23 │
│       24 │       24 │       24 │ … │       24 │       24 │       24 │
│       25 │       25 │       25 │ … │       25 │       25 │       25 │
│       26 │       26 │       26 │ … │       26 │       26 │       26 │
│       27 │       27 │       27 │ … │       27 │       27 │       27 │
│       28 │       28 │       28 │ … │       28 │       28 │       28 │
│       29 │       29 │       29 │ … │       29 │       29 │       29 │
│       30 │       30 │       30 │ … │       30 │       30 │       30 │
├──────────┴──────────┴──────────┴───┴──────────┴──────────┴──────────┤
│ 30 rows (20 shown)                              9 columns (6 shown) │
└─────────────────────────────────────────────────────────────────────┘
)"));
}

TEST_F(BoxRendererTest, PivotedTableHasOneLinePerColumn) {
	TestTable table(context, {"id", "name"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 3,
	                Rows({{"1", "a"}, {"2", std::nullopt}, {"3", "c"}}));
	BoxRendererConfig config;
	config.render_mode = RenderMode::COLUMNS;
	EXPECT_EQ(Render(table, config), Table(R"(
┌─────────┬─────────┬─────────┬─────────┬─────────┐
│ Column  │  Type   │  Row 1  │  Row 2  │  Row 3  │
├─────────┼─────────┼─────────┼─────────┼─────────┤
│ id      │ int32   │       1 │       2 │       3 │
│ name    │ varchar │       a │    NULL │       c │
└─────────┴─────────┴─────────┴─────────┴─────────┘
)"));
}

TEST_F(BoxRendererTest, PivotedLongResultLabelsBottomRowsByTheirPlace) {
	TestTable table(context, {"v"}, {LogicalType::INTEGER}, 30,
	                [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
	BoxRendererConfig config;
	config.render_mode = RenderMode::COLUMNS;
	config.max_rows = 4;
	EXPECT_EQ(Render(table, config), Table(R"(
┌─────────┬─────────┬─────────┬─────────┬─────────┬─────────┐
│ Column  │  Type   │  Row 1  │  Row 2  │ Row 29  │ Row 30  │
├─────────┼─────────┼─────────┼─────────┼─────────┼─────────┤
│ v       │ int32   │       1 │       2 │      29 │      30 │
├─────────┴─────────┴─────────┴─────────┴─────────┴─────────┤
│ 30 rows                                          1 column │
└───────────────────────────────────────────────────────────┘
)"));
}

TEST_F(BoxRendererTest, PivotedEmptyResultIsDrawnUnpivotedWithoutTypes) {
	TestTable table(context, {"a", "b"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 0, Rows({}));
	BoxRendererConfig config;
	config.render_mode = RenderMode::COLUMNS;
	EXPECT_EQ(Render(table, config), Table(R"(
┌───────┬─────────┐
│   a   │    b    │
├───────┴─────────┤
│     0 rows      │
└─────────────────┘
)"));
}

TEST_F(BoxRendererTest, PivotedNullsAreValuesAndNamesAreTagged) {
	TestTable table(context, {"id", "name"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 1,
	                Rows({{"7", std::nullopt}}));
	BoxRendererConfig config;
	config.render_mode = RenderMode::COLUMNS;
	config.max_width = 120;
	BoxRenderer renderer(config);
	TaggingRenderer ss;
	renderer.Render(context, table.names, table.collection, ss);
	EXPECT_EQ(ss.TextsOf(ResultRenderType::COLUMN_NAME),
	          (std::vector<std::string>{"Column", "Type", "Row 1", "id", "name"}));
	EXPECT_EQ(ss.TextsOf(ResultRenderType::COLUMN_TYPE), (std::vector<std::string>{"int32", "varchar"}));
	EXPECT_EQ(ss.TextsOf(ResultRenderType::VALUE), (std::vector<std::string>{"7", "NULL"}));
	EXPECT_TRUE(ss.TextsOf(ResultRenderType::NULL_VALUE).empty());
	for (auto &piece : ss.pieces) {
		if (piece.tag == ResultRenderType::VALUE) {
			EXPECT_EQ(piece.type, LogicalTypeId::VARCHAR);
		}
	}
}

TEST_F(BoxRendererTest, SeparatorsApplyToNumbersAndTheRowCount) {
	TestTable table(context, {"n", "x", "s"}, {LogicalType::BIGINT, LogicalType::DOUBLE, LogicalType::VARCHAR}, 1,
	                Rows({{"1234567", "1234.5", "1234567"}}));
	BoxRendererConfig config;
	config.thousand_separator = '.';
	config.decimal_separator = ',';
	EXPECT_EQ(Render(table, config), Table(R"(
┌───────────┬─────────┬─────────┐
│     n     │    x    │    s    │
│   int64   │ double  │ varchar │
├───────────┼─────────┼─────────┤
│ 1.234.567 │ 1.234,5 │ 1234567 │
└───────────┴─────────┴─────────┘
)"));
}

TEST_F(BoxRendererTest, ControlCharactersAreEscapedInNamesAndValues) {
	TestTable table(context, {"a\tb"}, {LogicalType::VARCHAR}, 1, Rows({{"x\ny"}}));
	BoxRendererConfig config;
	config.null_value = "-";
	EXPECT_EQ(Render(table, config), Table(R"(
┌─────────┐
│  a\tb   │
│ varchar │
├─────────┤
│ x\ny    │
└─────────┘
)"));
}

TEST_F(BoxRendererTest, CustomNullText) {
	TestTable table(context, {"v"}, {LogicalType::VARCHAR}, 2, Rows({{std::nullopt}, {"x"}}));
	BoxRendererConfig config;
	config.null_value = "∅";
	auto lines = Lines(Render(table, config));
	ASSERT_EQ(lines.size(), 7u);
	EXPECT_EQ(lines[4], "│ ∅       │");
	EXPECT_EQ(lines[5], "│ x       │");
}

TEST_F(BoxRendererTest, OtherTypesShowTheirTextAndAlignment) {
	TestTable table(
	    context, {"d", "x", "b", "t"},
	    {LogicalType::DATE, LogicalType::DECIMAL(10, 2), LogicalType::BOOLEAN, LogicalType::TIMESTAMP}, 2,
	    Rows({{"2024-01-31", "1234.50", "true", "2024-01-31 12:34:56"}, {std::nullopt, "-7", "false", std::nullopt}}));
	BoxRendererConfig config;
	config.thousand_separator = ',';
	EXPECT_EQ(Render(table, config), Table(R"(
┌────────────┬───────────────┬─────────┬─────────────────────┐
│     d      │       x       │    b    │          t          │
│    date    │ decimal(10,2) │ boolean │      timestamp      │
├────────────┼───────────────┼─────────┼─────────────────────┤
│ 2024-01-31 │      1,234.50 │ true    │ 2024-01-31 12:34:56 │
│ NULL       │         -7.00 │ false   │ NULL                │
└────────────┴───────────────┴─────────┴─────────────────────┘
)"));
}

TEST_F(BoxRendererTest, AllModeSummarizesLargeValues) {
	TestTable table(context, {"n"}, {LogicalType::BIGINT}, 3, Rows({{"1234567"}, {"5"}, {std::nullopt}}));
	BoxRendererConfig config;
	config.thousand_separator = ',';
	config.large_number_rendering = LargeNumberRendering::ALL;
	EXPECT_EQ(Render(table, config), Table(R"(
┌──────────────┐
│      n       │
│    int64     │
├──────────────┤
│ 1.23 million │
│            5 │
│         NULL │
└──────────────┘
)"));
}

TEST_F(BoxRendererTest, RowCountTakesTheThousandSeparator) {
	TestTable table(context, {"n"}, {LogicalType::INTEGER}, 1234,
	                [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
	BoxRendererConfig config;
	config.thousand_separator = ',';
	auto lines = Lines(Render(table, config));
	ASSERT_EQ(lines.size(), 31u);
	EXPECT_EQ(lines[26], "│      1,234 │");
	EXPECT_EQ(lines[28], "│ 1,234 rows │");
	EXPECT_EQ(lines[29], "│ (20 shown) │");
}

TEST_F(BoxRendererTest, PivotedTableTooWideShowsFewerRows) {
	TestTable table(context, {"v"}, {LogicalType::INTEGER}, 100,
	                [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
	BoxRendererConfig config;
	config.render_mode = RenderMode::COLUMNS;
	config.max_width = 80;
	EXPECT_EQ(Render(table, config), Table(R"(
┌─────────┬─────────┬─────────┬─────────┬───┬─────────┬─────────┬─────────┐
│ Column  │  Type   │  Row 1  │  Row 2  │ … │ Row 98  │ Row 99  │ Row 100 │
├─────────┼─────────┼─────────┼─────────┼───┼─────────┼─────────┼─────────┤
│ v       │ int32   │       1 │       2 │ … │      98 │      99 │     100 │
├─────────┴─────────┴─────────┴─────────┴───┴─────────┴─────────┴─────────┤
│ 100 rows (5 shown)                                             1 column │
└─────────────────────────────────────────────────────────────────────────┘
)"));
}

TEST_F(BoxRendererTest, UnpivotedEmptyResultInColumnsModeCountsNoShownRows) {
	std::vector<std::string> names;
	std::vector<LogicalType> types;
	for (idx_t c = 0; c < 9; c++) {
		names.push_back(std::string(16, char('a' + c)));
		types.push_back(LogicalType::INTEGER);
	}
	TestTable table(context, names, types, 0, Rows({}));
	BoxRendererConfig config;
	config.render_mode = RenderMode::COLUMNS;
	config.max_width = 80;
	auto lines = Lines(Render(table, config));
	// Top, names (no types in this mode), the closed grid, the count and the bottom line.
	ASSERT_EQ(lines.size(), 5u);
	EXPECT_EQ(lines[1], "│ aaaaaaaaaaaaaaaa │ … │ hhhhhhhhhhhhhhhh │ iiiiiiiiiiiiiiii │");
	EXPECT_EQ(lines[3], "│" + std::string(27, ' ') + "0 rows" + std::string(27, ' ') + "│");
}

TEST_F(BoxRendererTest, ValueThatCannotBeReadShowsItsError) {
	TestTable table(context, {"s"}, {LogicalType::VARCHAR}, 1, Rows({{"x"}}));
	ColumnDataRowCollection rows(table.collection);
	BoxRenderer renderer(BoxRendererConfig{});
	TaggingRenderer ss;
	ResultRenderType tag = ResultRenderType::FOOTER;
	auto text = renderer.GetRenderValue(ss, rows, 3, 0, LogicalType::VARCHAR, tag);
	EXPECT_EQ(tag, ResultRenderType::VALUE);
	EXPECT_EQ(text.rfind("????INVALID VALUE - ", 0), 0u) << text;
	EXPECT_NE(text.find("Attempted to access index 3 within vector of size 1"), std::string::npos) << text;
	EXPECT_EQ(text.substr(text.size() - 5), "?????");

	EXPECT_EQ(renderer.GetRenderValue(ss, rows, 0, 0, LogicalType::VARCHAR, tag), "x");
	EXPECT_EQ(tag, ResultRenderType::VALUE);
}

//===--------------------------------------------------------------------===//
// Rows shown
//===--------------------------------------------------------------------===//

namespace {

//! The values of the single INTEGER column that a rendering shows, in order; "·" for the
//! marker lines.
std::vector<std::string> ShownValues(const std::string &rendering) {
	std::vector<std::string> result;
	for (auto &line : Lines(rendering)) {
		if (line.rfind("│", 0) != 0) {
			continue;
		}
		auto inner = line.substr(std::string("│").size());
		inner = inner.substr(0, inner.size() - std::string("│").size());
		auto first = inner.find_first_not_of(' ');
		auto last = inner.find_last_not_of(' ');
		if (first == std::string::npos) {
			continue;
		}
		result.push_back(inner.substr(first, last - first + 1));
	}
	return result;
}

std::vector<std::string> Numbers(std::vector<int> values) {
	std::vector<std::string> result;
	for (auto value : values) {
		result.push_back(value < 0 ? "·" : std::to_string(value));
	}
	return result;
}

} // namespace

TEST_F(BoxRendererTest, RowsAreCutOnlyWhenFourOrMoreWouldBeLeftOut) {
	struct Case {
		idx_t row_count;
		idx_t max_rows;
		std::vector<int> shown; // -1 for a marker line
		const char *footer;     // the row count under the rows, or "" for the closing line only
	};
	const Case cases[] = {
	    {23, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, ""},
	    {24, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -1, -1, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}, "24 rows"},
	    // An odd count puts the extra row at the top.
	    {9, 5, {1, 2, 3, -1, -1, -1, 8, 9}, "9 rows"},
	    // One shown row has no bottom rows and no marker; the footer still tells.
	    {30, 1, {1}, "30 rows"},
	    {30, idx_t(-1), {}, ""},
	    // Nothing shown at all still reports the rows.
	    {30, 0, {}, "30 rows"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.row_count);
		TestTable table(context, {"n"}, {LogicalType::INTEGER}, test_case.row_count,
		                [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
		BoxRendererConfig config;
		config.max_rows = test_case.max_rows;
		auto rendering = Render(table, config);
		auto shown = ShownValues(rendering);
		// Header (name and type), then the rows.
		ASSERT_GE(shown.size(), 2u);
		EXPECT_EQ(shown[0], "n");
		EXPECT_EQ(shown[1], "int32");
		std::vector<std::string> rows(shown.begin() + 2, shown.end());
		auto expected = Numbers(test_case.shown);
		if (test_case.max_rows == idx_t(-1)) {
			for (int i = 1; i <= 30; i++) {
				expected.push_back(std::to_string(i));
			}
		}
		// The footer lines follow the rows.
		ASSERT_GE(rows.size(), expected.size());
		EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + expected.size()), expected);
		std::vector<std::string> footer(rows.begin() + expected.size(), rows.end());
		if (std::string(test_case.footer).empty()) {
			EXPECT_TRUE(footer.empty()) << rendering;
		} else {
			ASSERT_FALSE(footer.empty()) << rendering;
			EXPECT_EQ(footer[0], test_case.footer) << rendering;
		}
	}
}

TEST_F(BoxRendererTest, ShortResultWithHiddenRowsStillCountsThem) {
	TestTable table(context, {"n", "m"}, {LogicalType::INTEGER, LogicalType::INTEGER}, 6,
	                [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
	BoxRendererConfig config;
	config.max_rows = 1;
	EXPECT_EQ(Render(table, config), Table(R"(
┌───────┬───────┐
│   n   │   m   │
│ int32 │ int32 │
├───────┼───────┤
│     1 │     1 │
├───────┴───────┤
│    6 rows     │
│   (1 shown)   │
└───────────────┘
)"));
}

TEST_F(BoxRendererTest, LimitedResultHasAnUnknownTotal) {
	TestTable table(context, {"n", "label"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 100,
	                [](idx_t row, idx_t column) -> Cell {
		                return column == 0 ? std::to_string(row + 1)
		                                   : "some considerably longer text " + std::to_string(row);
	                });
	BoxRendererConfig config;
	config.limit = 100;
	auto lines = Lines(Render(table, config));
	ASSERT_EQ(lines.size(), 30u);
	EXPECT_EQ(lines[28], "│ ? rows (>99 rows, 20 shown)    2 columns │");

	// A result shorter than the limit was not cut.
	config.limit = 101;
	lines = Lines(Render(table, config));
	EXPECT_EQ(lines[28], "│ 100 rows (20 shown)            2 columns │");
}

//===--------------------------------------------------------------------===//
// Large numbers
//===--------------------------------------------------------------------===//

TEST_F(BoxRendererTest, SingleLargeRowGetsAReadableRowInFooterMode) {
	TestTable table(context, {"a", "b"}, {LogicalType::BIGINT, LogicalType::BIGINT}, 1,
	                Rows({{"1234567", "-2147483648"}}));
	BoxRendererConfig config;
	config.large_number_rendering = LargeNumberRendering::FOOTER;
	config.max_width = 120;
	BoxRenderer renderer(config);
	TaggingRenderer ss;
	renderer.Render(context, table.names, table.collection, ss);
	std::string text;
	for (auto &piece : ss.pieces) {
		text += piece.text;
	}
	EXPECT_EQ(text, Table(R"(
┌────────────────┬─────────────────┐
│       a        │        b        │
│     int64      │      int64      │
├────────────────┼─────────────────┤
│    1234567     │   -2147483648   │
│ (1.23 million) │ (-2.15 billion) │
└────────────────┴─────────────────┘
)"));
	// The readable row is subdued.
	EXPECT_EQ(ss.TextsOf(ResultRenderType::NULL_VALUE),
	          (std::vector<std::string>{"(1.23 million)", "(-2.15 billion)"}));
	EXPECT_EQ(ss.TextsOf(ResultRenderType::VALUE), (std::vector<std::string>{"1234567", "-2147483648"}));
}

TEST_F(BoxRendererTest, ReadableRowKeepsItsPlaceWhenColumnsAreRemoved) {
	std::vector<std::string> names;
	std::vector<LogicalType> types;
	for (idx_t c = 0; c < 9; c++) {
		names.push_back("c" + std::to_string(c));
		types.push_back(LogicalType::BIGINT);
	}
	TestTable table(context, names, types, 1, [](idx_t, idx_t) -> Cell { return "1234567"; });
	BoxRendererConfig config;
	config.large_number_rendering = LargeNumberRendering::FOOTER;
	// The summaries widen the columns, so three of them make way for the "…" column; the
	// numbers stand centred above their summaries.
	EXPECT_EQ(Render(table, config), Table(R"(
┌────────────────┬────────────────┬────────────────┬───┬────────────────┬────────────────┬────────────────┐
│       c0       │       c1       │       c2       │ … │       c6       │       c7       │       c8       │
│     int64      │     int64      │     int64      │   │     int64      │     int64      │     int64      │
├────────────────┼────────────────┼────────────────┼───┼────────────────┼────────────────┼────────────────┤
│    1234567     │    1234567     │    1234567     │ … │    1234567     │    1234567     │    1234567     │
│ (1.23 million) │ (1.23 million) │ (1.23 million) │ … │ (1.23 million) │ (1.23 million) │ (1.23 million) │
├────────────────┴────────────────┴────────────────┴───┴────────────────┴────────────────┴────────────────┤
│ 1 rows                                                                              9 columns (6 shown) │
└─────────────────────────────────────────────────────────────────────────────────────────────────────────┘
)"));
}

TEST_F(BoxRendererTest, ReadableRowNeedsEveryColumnLargeAndNumeric) {
	struct Case {
		std::vector<LogicalType> types;
		std::vector<Cell> row;
	};
	const Case cases[] = {
	    {{LogicalType::BIGINT, LogicalType::BIGINT}, {"1234567", "12"}},
	    {{LogicalType::BIGINT, LogicalType::VARCHAR}, {"1234567", "1234567"}},
	    {{LogicalType::BIGINT}, {std::nullopt}},
	};
	for (auto &test_case : cases) {
		TestTable table(context, {"a", "b"}, test_case.types, 1, Rows({test_case.row}));
		table.names.resize(test_case.types.size());
		BoxRendererConfig config;
		config.large_number_rendering = LargeNumberRendering::FOOTER;
		auto lines = Lines(Render(table, config));
		// Top, names, types, line, the value row, the closing line.
		EXPECT_EQ(lines.size(), 6u) << Render(table, config);
	}
}

TEST_F(BoxRendererTest, FooterModeSummarizesTheRowCount) {
	// Too narrow for the note: the readable and the shown text on lines of their own.
	TestTable table(context, {"n"}, {LogicalType::INTEGER}, 2500000,
	                [](idx_t row, idx_t) -> Cell { return std::to_string(row + 1); });
	BoxRendererConfig config;
	config.large_number_rendering = LargeNumberRendering::FOOTER;
	auto lines = Lines(Render(table, config));
	ASSERT_EQ(lines.size(), 32u);
	EXPECT_EQ(lines[28], "│    2500000 rows     │");
	EXPECT_EQ(lines[29], "│ (2.50 million rows) │");
	EXPECT_EQ(lines[30], "│     (20 shown)      │");
	// The numbers of a long result are not centred: only a single row gets that.
	EXPECT_EQ(lines[4], "│                   1 │");

	// Wide enough for both on one line, not for the note.
	table.names[0] = "the_rather_long_column_name";
	lines = Lines(Render(table, config));
	ASSERT_EQ(lines.size(), 31u);
	EXPECT_EQ(lines[28], "│        2500000 rows         │");
	EXPECT_EQ(lines[29], "│ 2.50 million rows  20 shown │");

	// Wide enough for the note.
	TestTable widest(
	    context, {"n", "text"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 2500000,
	    [](idx_t row, idx_t column) -> Cell { return column == 0 ? std::to_string(row + 1) : std::string(45, 'x'); });
	lines = Lines(Render(widest, config));
	ASSERT_EQ(lines.size(), 30u);
	EXPECT_EQ(lines[28], "│ 2500000 rows (2.50 million rows, 20 shown)    2 columns │");
}

//===--------------------------------------------------------------------===//
// Cells
//===--------------------------------------------------------------------===//

TEST(BoxRendererCells, ValuesArePaddedAndCutToTheirColumn) {
	struct Case {
		std::string value;
		idx_t width;
		ValueRenderAlignment alignment;
		const char *expected;
	};
	const Case cases[] = {
	    {"ab", 5, ValueRenderAlignment::LEFT, "│ ab    "},
	    {"ab", 5, ValueRenderAlignment::RIGHT, "│    ab "},
	    // An odd space goes after.
	    {"ab", 5, ValueRenderAlignment::MIDDLE, "│  ab   "},
	    {"ab", 2, ValueRenderAlignment::MIDDLE, "│ ab "},
	    {"abcdefghijklmnop", 10, ValueRenderAlignment::LEFT, "│ abcdefgh…  "},
	    {"abcdefghijklmnop", 10, ValueRenderAlignment::RIGHT, "│  abcdefgh… "},
	    {"abcdefghijklmnop", 10, ValueRenderAlignment::MIDDLE, "│ abcdefgh…  "},
	    {"日本語テキスト", 6, ValueRenderAlignment::LEFT, "│ 日本…  "},
	    {"日本語", 6, ValueRenderAlignment::LEFT, "│ 日本語 "},
	    // A combining mark stays with its letter.
	    {"e\xcc\x81"
	     "e\xcc\x81"
	     "e\xcc\x81"
	     "e\xcc\x81",
	     3, ValueRenderAlignment::LEFT, "│ e\xcc\x81…  "},
	    // Not even the first character fits: the ellipsis alone.
	    {"xy", 1, ValueRenderAlignment::LEFT, "│ … "},
	    {"", 3, ValueRenderAlignment::LEFT, "│     "},
	};
	BoxRenderer renderer(BoxRendererConfig{});
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.value);
		StringResultRenderer ss;
		renderer.RenderValue(ss, test_case.value, test_case.width, ResultRenderType::VALUE, test_case.alignment);
		EXPECT_EQ(ss.str(), test_case.expected);
	}
}

TEST(BoxRendererCells, CellPiecesAreLayoutAroundTheTaggedText) {
	BoxRenderer renderer(BoxRendererConfig{});
	TaggingRenderer ss;
	renderer.RenderValue(ss, "x", 3, ResultRenderType::NULL_VALUE, ValueRenderAlignment::RIGHT);
	ASSERT_EQ(ss.pieces.size(), 4u);
	EXPECT_EQ(ss.pieces[0].tag, ResultRenderType::LAYOUT);
	EXPECT_EQ(ss.pieces[0].text, "│");
	EXPECT_EQ(ss.pieces[1].text, "   ");
	EXPECT_EQ(ss.pieces[2].tag, ResultRenderType::NULL_VALUE);
	EXPECT_EQ(ss.pieces[2].text, "x");
	EXPECT_EQ(ss.pieces[3].tag, ResultRenderType::LAYOUT);
	EXPECT_EQ(ss.pieces[3].text, " ");
}

TEST(BoxRendererCells, UnknownAlignmentIsAnInternalError) {
	BoxRenderer renderer(BoxRendererConfig{});
	StringResultRenderer ss;
	try {
		renderer.RenderValue(ss, "x", 3, ResultRenderType::VALUE, static_cast<ValueRenderAlignment>(3));
		FAIL() << "expected an exception";
	} catch (std::exception &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
		EXPECT_EQ(error.RawMessage(), "Unrecognized value renderer alignment");
	}
}

//===--------------------------------------------------------------------===//
// Tags, glyphs and errors
//===--------------------------------------------------------------------===//

TEST_F(BoxRendererTest, PiecesAreTaggedByWhatTheyAre) {
	TestTable table(context, {"n", "a_long_column"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 12,
	                [](idx_t row, idx_t column) -> Cell {
		                if (row == 3 && column == 1) {
			                return std::nullopt;
		                }
		                return std::to_string(row);
	                });
	BoxRendererConfig config;
	config.max_width = 120;
	BoxRenderer renderer(config);
	TaggingRenderer ss;
	renderer.Render(context, table.names, table.collection, ss);
	EXPECT_EQ(ss.TextsOf(ResultRenderType::COLUMN_NAME), (std::vector<std::string>{"n", "a_long_column"}));
	EXPECT_EQ(ss.TextsOf(ResultRenderType::COLUMN_TYPE), (std::vector<std::string>{"int32", "varchar"}));
	EXPECT_EQ(ss.TextsOf(ResultRenderType::NULL_VALUE), (std::vector<std::string>{"NULL"}));
	EXPECT_EQ(ss.TextsOf(ResultRenderType::FOOTER), (std::vector<std::string>{"12 rows", "2 columns"}));
	EXPECT_EQ(ss.TextsOf(ResultRenderType::VALUE).size(), 23u);
	// Each value carries its column's type: the pieces alternate between the two columns.
	std::vector<LogicalTypeId> value_types;
	for (auto &piece : ss.pieces) {
		if (piece.tag == ResultRenderType::VALUE || piece.tag == ResultRenderType::NULL_VALUE) {
			value_types.push_back(piece.type);
		}
	}
	ASSERT_EQ(value_types.size(), 24u);
	for (idx_t i = 0; i < value_types.size(); i++) {
		EXPECT_EQ(value_types[i], i % 2 == 0 ? LogicalTypeId::INTEGER : LogicalTypeId::VARCHAR) << i;
	}
}

TEST_F(BoxRendererTest, GlyphsComeFromTheConfiguration) {
	TestTable table(context, {"a", "b"}, {LogicalType::INTEGER, LogicalType::INTEGER}, 2,
	                Rows({{"1", "2"}, {"3", "4"}}));
	BoxRendererConfig config;
	config.top_left_corner = "+";
	config.top_right_corner = "+";
	config.bottom_left_corner = "+";
	config.bottom_right_corner = "+";
	config.middle_cross = "+";
	config.top_tee = "+";
	config.left_tee = "+";
	config.right_tee = "+";
	config.bottom_tee = "+";
	config.vertical = "|";
	config.horizontal = "-";
	EXPECT_EQ(Render(table, config), Table(R"(
+-------+-------+
|   a   |   b   |
| int32 | int32 |
+-------+-------+
|     1 |     2 |
|     3 |     4 |
+-------+-------+
)"));
}

TEST_F(BoxRendererTest, NamesMustMatchTheColumns) {
	TestTable table(context, {"a"}, {LogicalType::INTEGER}, 1, Rows({{"1"}}));
	table.names.push_back("b");
	BoxRenderer renderer(BoxRendererConfig{});
	StringResultRenderer ss;
	try {
		renderer.Render(context, table.names, table.collection, ss);
		FAIL() << "expected an exception";
	} catch (std::exception &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
		EXPECT_EQ(error.RawMessage(), "Error in BoxRenderer::Render - unaligned columns and names");
	}
	EXPECT_EQ(ss.str(), "");
}

TEST_F(BoxRendererTest, DefaultWidthWithoutTerminalIs120) {
	if (Printer::IsTerminal(OutputStream::STREAM_STDOUT)) {
		GTEST_SKIP() << "standard output is a terminal";
	}
	TestTable table(context, {"s"}, {LogicalType::VARCHAR}, 1, Rows({{std::string(200, 'x')}}));
	BoxRenderer renderer(BoxRendererConfig{});
	auto lines = Lines(renderer.ToString(context, table.names, table.collection));
	for (auto &line : lines) {
		EXPECT_EQ(Utf8Proc::RenderWidth(line), 120u);
	}
}

//===--------------------------------------------------------------------===//
// Preparation steps
//===--------------------------------------------------------------------===//

TEST_F(BoxRendererTest, FetchTakesTopRowsInOrderAndBottomRowsLastFirst) {
	// Three chunks, so that both ends cross a chunk boundary.
	TestTable table(context, {"n"}, {LogicalType::INTEGER}, 5000, [](idx_t row, idx_t) -> Cell {
		if (row == 4998) {
			return std::nullopt;
		}
		return std::to_string(row);
	});
	BoxRenderer renderer(BoxRendererConfig{});
	auto collections = renderer.FetchRenderCollections(context, table.collection, 2050, 1000);
	ASSERT_EQ(collections.size(), 2u);
	auto &top = collections.front();
	auto &bottom = collections.back();
	EXPECT_EQ(top.Types(), vector<LogicalType>{LogicalType::VARCHAR});
	EXPECT_EQ(top.Count(), 2050u);
	EXPECT_EQ(bottom.Count(), 1000u);
	ColumnDataRowCollection top_rows(top);
	EXPECT_EQ(StringValue::Get(top_rows.GetValue(0, 0)), "0");
	EXPECT_EQ(StringValue::Get(top_rows.GetValue(0, 2049)), "2049");
	ColumnDataRowCollection bottom_rows(bottom);
	EXPECT_EQ(StringValue::Get(bottom_rows.GetValue(0, 0)), "4999");
	EXPECT_TRUE(bottom_rows.GetValue(0, 1).IsNull());
	EXPECT_EQ(StringValue::Get(bottom_rows.GetValue(0, 999)), "4000");
}

TEST_F(BoxRendererTest, PivotRowsHoldNameTypeAndValuesUnderTheirLabels) {
	TestTable table(context, {"a", "b"}, {LogicalType::INTEGER, LogicalType::VARCHAR}, 100,
	                [](idx_t row, idx_t column) -> Cell {
		                return column == 0 ? std::to_string(row + 1) : "v" + std::to_string(row + 1);
	                });
	BoxRendererConfig config;
	config.render_mode = RenderMode::COLUMNS;
	BoxRenderer renderer(config);
	auto collections = renderer.FetchRenderCollections(context, table.collection, 10, 10);
	auto names = table.names;
	auto types = table.collection.Types();
	auto pivoted = renderer.PivotCollections(context, std::move(collections), names, types, 100);
	std::vector<std::string> expected_names{"Column", "Type"};
	for (int i = 1; i <= 10; i++) {
		expected_names.push_back("Row " + std::to_string(i));
	}
	for (int i = 91; i <= 100; i++) {
		expected_names.push_back("Row " + std::to_string(i));
	}
	EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), expected_names);
	EXPECT_EQ(types, vector<LogicalType>(22, LogicalType::VARCHAR));
	ASSERT_EQ(pivoted.size(), 2u);
	EXPECT_EQ(pivoted.back().Count(), 0u);
	ColumnDataRowCollection rows(pivoted.front());
	ASSERT_EQ(pivoted.front().Count(), 2u);
	EXPECT_EQ(StringValue::Get(rows.GetValue(0, 1)), "b");
	EXPECT_EQ(StringValue::Get(rows.GetValue(1, 0)), "int32");
	EXPECT_EQ(StringValue::Get(rows.GetValue(2, 0)), "1");
	EXPECT_EQ(StringValue::Get(rows.GetValue(11, 1)), "v10");
	EXPECT_EQ(StringValue::Get(rows.GetValue(12, 1)), "v91");
	EXPECT_EQ(StringValue::Get(rows.GetValue(21, 0)), "100");
}

TEST_F(BoxRendererTest, WidthsShrinkWideColumnsBeforeRemovingAny) {
	TestTable table(context, {"a", "b", "c"}, {LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::VARCHAR}, 1,
	                Rows({{std::string(30, 'a'), std::string(40, 'b'), std::string(30, 'c')}}));
	BoxRenderer renderer(BoxRendererConfig{});
	auto collections = renderer.FetchRenderCollections(context, table.collection, 1, 0);
	auto names = table.names;
	auto types = table.collection.Types();
	vector<idx_t> column_map;
	idx_t total_length;
	// 1 + 33 + 43 + 33 = 110: the first column shrinks to 20, the second as far as needed.
	auto widths = renderer.ComputeRenderWidths(names, types, collections, 0, 80, column_map, total_length);
	EXPECT_EQ(widths, (vector<idx_t>{20, 20, 30}));
	EXPECT_EQ(column_map, (vector<idx_t>{0, 1, 2}));
	EXPECT_EQ(total_length, 80u);

	// The minimum width goes to the first column.
	column_map.clear();
	widths = renderer.ComputeRenderWidths(names, types, collections, 200, 300, column_map, total_length);
	EXPECT_EQ(widths, (vector<idx_t>{120, 40, 30}));
	EXPECT_EQ(total_length, 200u);
}

TEST_F(BoxRendererTest, ColumnsAreRemovedMiddleFirstAlternatingSides) {
	std::vector<std::string> names;
	std::vector<LogicalType> types;
	for (idx_t c = 0; c < 9; c++) {
		names.push_back(std::string(16, char('a' + c)));
		types.push_back(LogicalType::INTEGER);
	}
	TestTable table(context, names, types, 0, Rows({}));
	BoxRenderer renderer(BoxRendererConfig{});
	auto collections = renderer.FetchRenderCollections(context, table.collection, 0, 0);
	auto render_types = table.collection.Types();
	struct Case {
		idx_t max_width;
		vector<idx_t> column_map;
	};
	// Each column takes 19 display columns; the split column 4.
	const Case cases[] = {
	    {172, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
	    {171, {0, 1, 2, 3, BoxRenderer::SPLIT_COLUMN, 5, 6, 7, 8}},
	    {157, {0, 1, 2, 3, BoxRenderer::SPLIT_COLUMN, 5, 6, 7, 8}},
	    {156, {0, 1, 2, BoxRenderer::SPLIT_COLUMN, 5, 6, 7, 8}},
	    {137, {0, 1, 2, BoxRenderer::SPLIT_COLUMN, 6, 7, 8}},
	    {118, {0, 1, BoxRenderer::SPLIT_COLUMN, 6, 7, 8}},
	    {99, {0, 1, BoxRenderer::SPLIT_COLUMN, 7, 8}},
	    {80, {0, BoxRenderer::SPLIT_COLUMN, 7, 8}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.max_width);
		vector<idx_t> column_map;
		idx_t total_length;
		auto widths = renderer.ComputeRenderWidths(table.names, render_types, collections, 0, test_case.max_width,
		                                           column_map, total_length);
		EXPECT_EQ(column_map, test_case.column_map);
		EXPECT_LE(total_length, test_case.max_width);
		idx_t sum = 1;
		for (auto width : widths) {
			sum += width + 3;
		}
		EXPECT_EQ(sum, total_length);
	}
}

} // namespace vellum
