#include "vellum/common/column_index.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/qualified_name.hpp"

#include "../helpers/error_capture.hpp"
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

//! Category STANDARD and compression AUTO, the two properties always written last.
Bytes PlainTail() {
	return Concat({ByteProperty(103, 0), ByteProperty(104, 0), END});
}

TEST(SerializeColumn, PlainColumnWritesOnlyWhatItHas) {
	ColumnDefinition column("a", LogicalType::INTEGER);
	auto bytes = ToBytes(column);
	EXPECT_EQ(bytes, Concat({StringProperty(100, "a"), Field(101), TypeObject(LogicalTypeId::INTEGER), PlainTail()}));
	auto read = FromBytes<ColumnDefinition>(bytes);
	EXPECT_EQ(read.Name(), "a");
	EXPECT_EQ(read.Type(), LogicalType::INTEGER);
	EXPECT_FALSE(read.HasDefaultValue());
	EXPECT_TRUE(read.Comment().IsNull());
	EXPECT_EQ(read.Comment().type(), LogicalType::SQLNULL);
	EXPECT_TRUE(read.Tags().empty());

	ColumnDefinition unnamed("", LogicalType::INTEGER);
	EXPECT_EQ(ToBytes(unnamed), Concat({Field(101), TypeObject(LogicalTypeId::INTEGER), PlainTail()}));
}

TEST(SerializeColumn, EveryPropertyRoundTrips) {
	ColumnDefinition column("price", LogicalType::DECIMAL(18, 2), make_uniq<ConstantExpression>(Value::INTEGER(0)),
	                        TableColumnType::STANDARD);
	column.SetCompressionType(CompressionType::COMPRESSION_RLE);
	column.SetComment(Value("the price"));
	column.SetTags({{"Unit", "EUR"}, {"unit", "cents"}});
	auto read = FromBytes<ColumnDefinition>(ToBytes(column));
	EXPECT_EQ(read.Name(), "price");
	EXPECT_EQ(read.Type(), LogicalType::DECIMAL(18, 2));
	ASSERT_TRUE(read.HasDefaultValue());
	EXPECT_EQ(read.DefaultValue().ToString(), "0");
	EXPECT_EQ(read.CompressionType(), CompressionType::COMPRESSION_RLE);
	EXPECT_EQ(read.Comment(), Value("the price"));
	// Tag keys compare with case.
	EXPECT_EQ(read.Tags().size(), 2u);
	EXPECT_EQ(read.Tags().at("unit"), "cents");
}

TEST(SerializeColumn, GeneratedColumnKeepsItsExpression) {
	ColumnDefinition column("g", LogicalType::INTEGER, make_uniq<ColumnRefExpression>("a"), TableColumnType::GENERATED);
	auto bytes = ToBytes(column);
	auto tail = Concat({ByteProperty(103, 1), ByteProperty(104, 0), END});
	EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);
	ColumnList list;
	list.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	list.AddColumn(std::move(column));
	auto read = FromBytes<ColumnList>(ToBytes(list));
	auto &generated = read.GetColumn(LogicalIndex(1));
	EXPECT_TRUE(generated.Generated());
	EXPECT_EQ(generated.GeneratedExpression().ToString(), "a");
	EXPECT_EQ(read.PhysicalColumnCount(), 1u);
	EXPECT_EQ(read.LogicalColumnCount(), 2u);
}

TEST(SerializeColumn, NullCommentOfAnyTypeIsLeftOut) {
	ColumnDefinition column("a", LogicalType::INTEGER);
	column.SetComment(Value(LogicalType::VARCHAR));
	EXPECT_EQ(ToBytes(column),
	          Concat({StringProperty(100, "a"), Field(101), TypeObject(LogicalTypeId::INTEGER), PlainTail()}));
	EXPECT_EQ(FromBytes<ColumnDefinition>(ToBytes(column)).Comment().type(), LogicalType::SQLNULL);
}

TEST(SerializeColumn, ColumnListLayoutAndDuplicates) {
	ColumnList empty;
	EXPECT_EQ(ToBytes(empty), END);
	EXPECT_TRUE(FromBytes<ColumnList>(END).empty());

	auto column = [](const std::string &name) {
		return Concat({StringProperty(100, name), Field(101), TypeObject(LogicalTypeId::INTEGER), PlainTail()});
	};
	auto duplicate = Concat({Field(100), Unsigned(2), column("a"), column("A"), END});
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { FromBytes<ColumnList>(duplicate); }),
	          "Column with name A already exists!");

	auto two = Concat({Field(100), Unsigned(2), column("a"), column("b"), END});
	auto read = FromBytes<ColumnList>(two);
	EXPECT_EQ(read.GetColumnNames(), (vector<std::string>{"a", "b"}));
	EXPECT_EQ(read.GetColumn(LogicalIndex(1)).Physical(), PhysicalIndex(1));
	EXPECT_EQ(ToBytes(read), two);
}

TEST(SerializeColumn, ColumnIndexNumbersItsFieldsFromOne) {
	ColumnIndex plain;
	EXPECT_EQ(ToBytes(plain), END);
	EXPECT_EQ(FromBytes<ColumnIndex>(END).GetPrimaryIndex(), 0u);

	ColumnIndex nested(2, {ColumnIndex(0, {ColumnIndex(3)})});
	auto bytes = ToBytes(nested);
	EXPECT_EQ(bytes, Concat({ByteProperty(1, 2), Field(2), Unsigned(1), Field(2), Unsigned(1), ByteProperty(1, 3), END,
	                         END, END}));
	auto read = FromBytes<ColumnIndex>(bytes);
	EXPECT_EQ(read, nested);
	ASSERT_EQ(read.GetChildIndexes().size(), 1u);
	ASSERT_EQ(read.GetChildIndexes()[0].GetChildIndexes().size(), 1u);
	EXPECT_EQ(read.GetChildIndexes()[0].GetChildIndexes()[0].GetPrimaryIndex(), 3u);
}

TEST(SerializeColumn, TableColumnAndQualifiedColumnName) {
	TableColumn column("filename", LogicalType::VARCHAR);
	auto bytes = ToBytes(column);
	EXPECT_EQ(bytes, Concat({StringProperty(100, "filename"), Field(101), TypeObject(LogicalTypeId::VARCHAR), END}));
	auto read = FromBytes<TableColumn>(bytes);
	EXPECT_EQ(read.name, "filename");
	EXPECT_EQ(read.type, LogicalType::VARCHAR);

	QualifiedColumnName name("c", "", "t", "x");
	auto name_bytes = ToBytes(name);
	EXPECT_EQ(name_bytes, Concat({StringProperty(100, "c"), StringProperty(102, "t"), StringProperty(103, "x"), END}));
	auto read_name = FromBytes<QualifiedColumnName>(name_bytes);
	EXPECT_EQ(read_name.catalog, "c");
	EXPECT_EQ(read_name.schema, "");
	EXPECT_EQ(read_name, name);
	EXPECT_EQ(read_name.ToString(), "c.t.x");
}

TEST(SerializeColumn, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	EXPECT_EQ(PropertyNames(ColumnDefinition("a", LogicalType::INTEGER)),
	          (Names{"100 name", "101 type", "102 expression", "103 category", "104 compression_type", "105 comment",
	                 "106 tags"}));
	EXPECT_EQ(PropertyNames(ColumnList()), (Names{"100 columns"}));
	EXPECT_EQ(PropertyNames(TableColumn("a", LogicalType::INTEGER)), (Names{"100 name", "101 type"}));
	EXPECT_EQ(PropertyNames(ColumnIndex()), (Names{"1 index", "2 child_indexes"}));
	EXPECT_EQ(PropertyNames(QualifiedColumnName()), (Names{"100 catalog", "101 schema", "102 table", "103 column"}));
}

} // namespace
} // namespace vellum
