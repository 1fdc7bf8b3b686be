#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"

#include "../helpers/error_capture.hpp"
#include "../common/serialization_test_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using namespace serialization_test;

TEST(SerializeConstraint, NotNullWritesItsIndex) {
	NotNullConstraint not_null(LogicalIndex(2));
	auto bytes = ToBytes(not_null);
	EXPECT_EQ(bytes, Concat({ByteProperty(100, 1), ByteProperty(200, 2), END}));
	auto read = FromBytes<Constraint>(bytes);
	EXPECT_EQ(read->Cast<NotNullConstraint>().index, LogicalIndex(2));
	// Index 0 is written too: the property has no default.
	EXPECT_EQ(ToBytes(NotNullConstraint(LogicalIndex(0))), Concat({ByteProperty(100, 1), ByteProperty(200, 0), END}));
}

TEST(SerializeConstraint, CheckKeepsItsExpression) {
	CheckConstraint check(make_uniq<ComparisonExpression>(ExpressionType::COMPARE_GREATERTHAN,
	                                                      make_uniq<ColumnRefExpression>("a"),
	                                                      make_uniq<ConstantExpression>(Value::INTEGER(0))));
	auto read = FromBytes<Constraint>(ToBytes(check));
	auto &read_check = read->Cast<CheckConstraint>();
	ASSERT_TRUE(read_check.expression);
	EXPECT_TRUE(read_check.expression->Equals(*check.expression));
	EXPECT_EQ(read->ToString(), check.ToString());

	CheckConstraint empty(nullptr);
	EXPECT_EQ(ToBytes(empty), Concat({ByteProperty(100, 2), END}));
	EXPECT_EQ(FromBytes<Constraint>(ToBytes(empty))->Cast<CheckConstraint>().expression.get(), nullptr);
}

TEST(SerializeConstraint, UniqueLayouts) {
	UniqueConstraint named(vector<std::string>{"a", "b"}, false);
	auto all_ones = Concat({Field(201), Unsigned(DConstants::INVALID_INDEX)});
	auto bytes = ToBytes(named);
	EXPECT_EQ(bytes, Concat({ByteProperty(100, 3), all_ones, Field(202), Unsigned(2), Text("a"), Text("b"), END}));
	auto read = FromBytes<Constraint>(bytes);
	auto &unique = read->Cast<UniqueConstraint>();
	EXPECT_FALSE(unique.IsPrimaryKey());
	EXPECT_FALSE(unique.HasIndex());
	EXPECT_EQ(unique.GetColumnNames(), (vector<std::string>{"a", "b"}));

	UniqueConstraint primary(LogicalIndex(1), true);
	auto primary_bytes = ToBytes(primary);
	EXPECT_EQ(primary_bytes, Concat({ByteProperty(100, 3), Field(200), {0x01}, ByteProperty(201, 1), END}));
	auto read_primary = FromBytes<Constraint>(primary_bytes);
	EXPECT_TRUE(read_primary->Cast<UniqueConstraint>().IsPrimaryKey());
	EXPECT_EQ(read_primary->Cast<UniqueConstraint>().GetIndex(), LogicalIndex(1));
}

TEST(SerializeConstraint, ForeignKeyLayout) {
	ForeignKeyInfo info;
	info.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
	info.table = "parent";
	ForeignKeyConstraint foreign_key({"id"}, {"parent_id"}, info);
	auto bytes = ToBytes(foreign_key);
	EXPECT_EQ(bytes, Concat({ByteProperty(100, 4), Field(200), Unsigned(1), Text("id"), Field(201), Unsigned(1),
	                         Text("parent_id"), ByteProperty(202, 1), StringProperty(204, "parent"), END}));
	auto read = FromBytes<Constraint>(bytes);
	auto &read_key = read->Cast<ForeignKeyConstraint>();
	EXPECT_TRUE(read_key.info.pk_keys.empty());
	EXPECT_TRUE(read_key.info.fk_keys.empty());
	EXPECT_EQ(read_key.info.table, "parent");

	// The primary-key side's record, with bound key positions.
	ForeignKeyInfo bound;
	bound.fk_type = ForeignKeyType::FK_TYPE_PRIMARY_KEY_TABLE;
	bound.schema = "s";
	bound.table = "child";
	bound.pk_keys = {PhysicalIndex(0)};
	bound.fk_keys = {PhysicalIndex(2), PhysicalIndex(3)};
	ForeignKeyConstraint primary_side({"id"}, {"a", "b"}, bound);
	auto primary_bytes = ToBytes(primary_side);
	// "fk_type" 0 is written: it has no default.
	auto expected_keys =
	    Concat({ByteProperty(202, 0), StringProperty(203, "s"), StringProperty(204, "child"), Field(205), Unsigned(1),
	            Unsigned(0), Field(206), Unsigned(2), Unsigned(2), Unsigned(3), END});
	EXPECT_EQ(Bytes(primary_bytes.end() - expected_keys.size(), primary_bytes.end()), expected_keys);
	auto read_primary = FromBytes<Constraint>(primary_bytes);
	EXPECT_EQ(read_primary->Cast<ForeignKeyConstraint>().info.fk_keys,
	          (vector<PhysicalIndex>{PhysicalIndex(2), PhysicalIndex(3)}));
	EXPECT_EQ(read_primary->Cast<ForeignKeyConstraint>().info.schema, "s");
}

TEST(SerializeConstraint, UnknownKindIsRefused) {
	for (uint8_t type : {0, 5}) {
		EXPECT_EQ(ErrorMessage<SerializationException>([&]() {
			          FromBytes<Constraint>(Concat({ByteProperty(100, type), END}));
		          }),
		          "Unsupported type for deserialization of Constraint!");
	}
}

TEST(SerializeConstraint, PropertyNamesFollowTheFormat) {
	using Names = std::vector<std::string>;
	EXPECT_EQ(PropertyNames(NotNullConstraint(LogicalIndex(0))), (Names{"100 type", "200 index"}));
	EXPECT_EQ(PropertyNames(CheckConstraint(nullptr)), (Names{"100 type", "200 expression"}));
	EXPECT_EQ(PropertyNames(UniqueConstraint()), (Names{"100 type", "200 is_primary_key", "201 index", "202 columns"}));
	EXPECT_EQ(PropertyNames(ForeignKeyConstraint()),
	          (Names{"100 type", "200 pk_columns", "201 fk_columns", "202 fk_type", "203 schema", "204 table",
	                 "205 pk_keys", "206 fk_keys"}));
}

} // namespace
} // namespace vellum
