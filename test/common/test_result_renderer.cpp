#include "vellum/common/base_result_renderer.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

//! Records every piece with the operation that received it and the type it carried.
class RecordingRenderer : public BaseResultRenderer {
public:
	struct Piece {
		std::string operation;
		std::string text;
		LogicalTypeId type;
	};
	std::vector<Piece> pieces;

	void RenderLayout(const std::string &text) override { pieces.push_back({"layout", text, LogicalTypeId::INVALID}); }
	void RenderColumnName(const std::string &text) override {
		pieces.push_back({"name", text, LogicalTypeId::INVALID});
	}
	void RenderType(const std::string &text) override { pieces.push_back({"type", text, LogicalTypeId::INVALID}); }
	void RenderValue(const std::string &text, const LogicalType &type) override {
		pieces.push_back({"value", text, type.id()});
	}
	void RenderNull(const std::string &text, const LogicalType &type) override {
		pieces.push_back({"null", text, type.id()});
	}
	void RenderFooter(const std::string &text) override { pieces.push_back({"footer", text, LogicalTypeId::INVALID}); }
};

} // namespace

TEST(ResultRenderer, RenderDispatchesEachTagToItsOperation) {
	struct Case {
		ResultRenderType tag;
		const char *operation;
	};
	const Case cases[] = {
	    {ResultRenderType::LAYOUT, "layout"},    {ResultRenderType::COLUMN_NAME, "name"},
	    {ResultRenderType::COLUMN_TYPE, "type"}, {ResultRenderType::VALUE, "value"},
	    {ResultRenderType::NULL_VALUE, "null"},  {ResultRenderType::FOOTER, "footer"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.operation);
		RecordingRenderer renderer;
		renderer.Render(test_case.tag, "text");
		ASSERT_EQ(renderer.pieces.size(), 1u);
		EXPECT_EQ(renderer.pieces[0].operation, test_case.operation);
		EXPECT_EQ(renderer.pieces[0].text, "text");
	}
}

TEST(ResultRenderer, ValuesCarryTheLastAnnouncedType) {
	RecordingRenderer renderer;
	// Nothing announced yet: the INVALID type.
	renderer.Render(ResultRenderType::VALUE, "a");
	renderer.SetValueType(LogicalType::INTEGER);
	renderer.Render(ResultRenderType::VALUE, "1");
	renderer.Render(ResultRenderType::NULL_VALUE, "NULL");
	renderer.SetValueType(LogicalType::VARCHAR);
	renderer.Render(ResultRenderType::NULL_VALUE, "-");
	ASSERT_EQ(renderer.pieces.size(), 4u);
	EXPECT_EQ(renderer.pieces[0].type, LogicalTypeId::INVALID);
	EXPECT_EQ(renderer.pieces[1].type, LogicalTypeId::INTEGER);
	EXPECT_EQ(renderer.pieces[2].type, LogicalTypeId::INTEGER);
	EXPECT_EQ(renderer.pieces[3].type, LogicalTypeId::VARCHAR);
}

TEST(ResultRenderer, StreamOperatorsWriteLayoutAndChain) {
	RecordingRenderer renderer;
	renderer << '\n' << std::string("│") << "─";
	ASSERT_EQ(renderer.pieces.size(), 3u);
	EXPECT_EQ(renderer.pieces[0].operation, "layout");
	EXPECT_EQ(renderer.pieces[0].text, "\n");
	EXPECT_EQ(renderer.pieces[1].text, "│");
	EXPECT_EQ(renderer.pieces[2].operation, "layout");
}

TEST(ResultRenderer, UnknownTagIsAnInternalError) {
	RecordingRenderer renderer;
	try {
		renderer.Render(static_cast<ResultRenderType>(6), "x");
		FAIL() << "expected an exception";
	} catch (std::exception &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.Type(), ExceptionType::INTERNAL);
		EXPECT_EQ(error.RawMessage(), "Unsupported type for result renderer");
	}
	EXPECT_TRUE(renderer.pieces.empty());
}

TEST(StringResultRenderer, ConcatenatesAllPiecesInOrder) {
	StringResultRenderer renderer;
	EXPECT_EQ(renderer.str(), "");
	renderer << "┌";
	renderer.Render(ResultRenderType::COLUMN_NAME, "a");
	renderer.Render(ResultRenderType::COLUMN_TYPE, "int32");
	renderer.SetValueType(LogicalType::INTEGER);
	renderer.Render(ResultRenderType::VALUE, "42");
	renderer.Render(ResultRenderType::NULL_VALUE, "NULL");
	renderer.Render(ResultRenderType::FOOTER, "3 rows");
	renderer << '\n';
	EXPECT_EQ(renderer.str(), "┌aint3242NULL3 rows\n");
}

} // namespace vellum
