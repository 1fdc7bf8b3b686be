#include "../helpers/error_capture.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

std::vector<std::string> chunk_lines;

void CaptureChunkLine(OutputStream stream, const std::string &line) {
	chunk_lines.push_back(line);
}

} // namespace

TEST(DataChunkValues, ReadAndWriteSingleValues) {
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::LIST(LogicalType::VARCHAR)});
	chunk.SetValue(0, 0, Value::BIGINT(5));
	chunk.SetValue(0, 1, Value(LogicalType::INTEGER));
	chunk.SetValue(1, 0, Value::LIST(LogicalType::VARCHAR, {Value("a"), Value("b")}));
	chunk.SetValue(1, 1, Value::LIST(LogicalType::VARCHAR, {}));
	chunk.SetRowCount(2);

	auto first = chunk.GetValue(0, 0);
	EXPECT_EQ(first.type(), LogicalType::INTEGER) << "written values take the column's type";
	EXPECT_EQ(IntegerValue::Get(first), 5);
	EXPECT_TRUE(chunk.GetValue(0, 1).IsNull());
	EXPECT_EQ(ListValue::GetChildren(chunk.GetValue(1, 0)).size(), 2u);
	EXPECT_TRUE(ListValue::GetChildren(chunk.GetValue(1, 1)).empty());

	EXPECT_EQ(ErrorMessage<InternalException>([&]() { chunk.GetValue(2, 0); }),
	          "Attempted to access index 2 within vector of size 2");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { chunk.SetValue(3, 0, Value::INTEGER(1)); }),
	          "Attempted to access index 3 within vector of size 2");
}

TEST(DataChunkValues, TextForm) {
	DataChunk empty;
	EXPECT_EQ(empty.ToString(), "Chunk - [0 Columns]\n");

	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR});
	chunk.SetValue(0, 0, Value::INTEGER(1));
	chunk.SetValue(0, 1, Value(LogicalType::INTEGER));
	chunk.SetValue(1, 0, Value("x"));
	chunk.SetValue(1, 1, Value("y"));
	chunk.SetRowCount(2);
	EXPECT_EQ(chunk.ToString(), "Chunk - [2 Columns]\n"
	                            "- FLAT INTEGER: 2 = [ 1, NULL]\n"
	                            "- FLAT VARCHAR: 2 = [ x, y]\n");

	chunk.columns[0].Reference(Value::INTEGER(9));
	EXPECT_EQ(chunk.ToString(), "Chunk - [2 Columns]\n"
	                            "- CONSTANT INTEGER: 2 = [ 9]\n"
	                            "- FLAT VARCHAR: 2 = [ x, y]\n");

	auto original = Printer::line_printer;
	chunk_lines.clear();
	Printer::line_printer = CaptureChunkLine;
	chunk.Print();
	Printer::line_printer = original;
	ASSERT_EQ(chunk_lines.size(), 1u);
	EXPECT_EQ(chunk_lines[0], chunk.ToString());
}

TEST(DataChunkValues, InitializeFromAClientContext) {
	ClientContext context(OpenTestInstance());
	DataChunk chunk;
	chunk.Initialize(context, {LogicalType::INTEGER, LogicalType::VARCHAR}, 100);
	EXPECT_EQ(chunk.ColumnCount(), 2u);
	EXPECT_EQ(chunk.GetCapacity(), 100u);
	chunk.SetValue(1, 99, Value("last row"));
	EXPECT_EQ(StringValue::Get(chunk.GetValue(1, 99)), "last row");

	DataChunk masked;
	masked.Initialize(context, {LogicalType::INTEGER, LogicalType::BIGINT}, {true, false});
	EXPECT_NE(masked.columns[0].GetData(), nullptr);
	EXPECT_EQ(masked.columns[1].GetData(), nullptr);
	EXPECT_EQ(masked.GetCapacity(), DEFAULT_VECTOR_CAPACITY);

	EXPECT_EQ(&Allocator::Get(context), &Allocator::Get(*context.db)) << "the database's own allocator";
	ClientContext without_database;
	DataChunk unused;
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { unused.Initialize(without_database, {LogicalType::INTEGER}); }),
	          "Attempted to dereference shared_ptr that is NULL!");
	EXPECT_EQ(unused.ColumnCount(), 0u);
}

} // namespace vellum
