#include "../helpers/error_capture.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

const char *const UNSET_POINTER = "Attempting to dereference an optional pointer that is not set";

TEST(NestedTypes, MapIsAListOfKeyValueStructs) {
	auto map = LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER);
	EXPECT_EQ(map.id(), LogicalTypeId::MAP);
	EXPECT_EQ(map.InternalType(), PhysicalType::LIST);
	auto &entry = ListType::GetChildType(map);
	EXPECT_EQ(entry.id(), LogicalTypeId::STRUCT);
	EXPECT_EQ(StructType::GetChildName(entry, 0), "key");
	EXPECT_EQ(StructType::GetChildName(entry, 1), "value");
	EXPECT_EQ(MapType::KeyType(map).id(), LogicalTypeId::VARCHAR);
	EXPECT_EQ(MapType::ValueType(map).id(), LogicalTypeId::INTEGER);

	// from a struct: its first two child types under the names key and value
	auto from_struct = LogicalType::MAP(LogicalType::STRUCT(
	    {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}, {"c", LogicalType::DATE}}));
	auto &children = StructType::GetChildTypes(ListType::GetChildType(from_struct));
	ASSERT_EQ(children.size(), 2u);
	EXPECT_EQ(children[0].first, "key");
	EXPECT_EQ(children[0].second.id(), LogicalTypeId::INTEGER);
	EXPECT_EQ(children[1].first, "value");
	EXPECT_EQ(children[1].second.id(), LogicalTypeId::VARCHAR);

	EXPECT_EQ(ErrorMessage<InternalException>(
	              [] { LogicalType::MAP(LogicalType::STRUCT({{"a", LogicalType::INTEGER}})); }),
	          "Attempted to access index 1 within vector of size 1");
	EXPECT_EQ(ErrorMessage<InternalException>([] { LogicalType::MAP(LogicalType::STRUCT({})); }),
	          "Attempted to access index 0 within vector of size 0");
}

TEST(NestedTypes, UnionHidesItsTag) {
	auto type = LogicalType::UNION({{"num", LogicalType::INTEGER}, {"str", LogicalType::VARCHAR}});
	EXPECT_EQ(type.InternalType(), PhysicalType::STRUCT);
	ASSERT_EQ(StructType::GetChildCount(type), 3u);
	EXPECT_EQ(StructType::GetChildName(type, 0), "");
	EXPECT_EQ(StructType::GetChildType(type, 0).id(), LogicalTypeId::UTINYINT);
	EXPECT_EQ(UnionType::GetMemberCount(type), 2u);
	EXPECT_EQ(UnionType::GetMemberName(type, 1), "str");
	EXPECT_EQ(UnionType::GetMemberType(type, 1).id(), LogicalTypeId::VARCHAR);
	auto members = UnionType::CopyMemberTypes(type);
	ASSERT_EQ(members.size(), 2u);
	EXPECT_EQ(members[0].first, "num");
	EXPECT_EQ(ErrorMessage<InternalException>([&] { UnionType::GetMemberType(type, 2); }),
	          "Attempted to access index 3 within vector of size 3");
	EXPECT_EQ(ErrorMessage<InternalException>([&] { UnionType::GetMemberName(type, 2); }),
	          "Attempted to access index 3 within vector of size 3");
}

TEST(NestedTypes, StructChildrenByPositionAndName) {
	auto type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"A", LogicalType::VARCHAR}});
	EXPECT_EQ(StructType::GetChildIndexUnsafe(type, "A"), 0u);
	EXPECT_EQ(StructType::GetChildType(type, 1).id(), LogicalTypeId::VARCHAR);
	EXPECT_FALSE(StructType::IsUnnamed(type));
	EXPECT_EQ(ErrorMessage<InternalException>([&] { StructType::GetChildType(type, 2); }),
	          "Attempted to access index 2 within vector of size 2");
	EXPECT_EQ(ErrorMessage<InternalException>([&] { StructType::GetChildName(type, 5); }),
	          "Attempted to access index 5 within vector of size 2");
	EXPECT_EQ(ErrorMessage<InternalException>([&] { StructType::GetChildIndexUnsafe(type, "b"); }),
	          "Could not find child with name \"b\" in struct type \"STRUCT(a INTEGER, A VARCHAR)\"");

	EXPECT_FALSE(StructType::IsUnnamed(LogicalType::STRUCT({})));
	EXPECT_TRUE(StructType::IsUnnamed(LogicalType::STRUCT({{"", LogicalType::INTEGER}, {"b", LogicalType::INTEGER}})));
	EXPECT_FALSE(StructType::IsUnnamed(LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"", LogicalType::INTEGER}})));
	// names are neither checked for emptiness nor for duplicates
	EXPECT_EQ(StructType::GetChildCount(LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"x", LogicalType::INTEGER}})),
	          2u);
}

TEST(NestedTypes, ArraysAndTheirConversionToLists) {
	auto any_size = LogicalType::ARRAY(LogicalType::INTEGER, optional_idx());
	EXPECT_EQ(ArrayType::GetSize(any_size), 0u);
	EXPECT_TRUE(ArrayType::IsAnySize(any_size));
	auto three = LogicalType::ARRAY(LogicalType::INTEGER, 3);
	EXPECT_EQ(ArrayType::GetSize(three), 3u);
	EXPECT_FALSE(ArrayType::IsAnySize(three));
	EXPECT_EQ(ArrayType::GetChildType(three).id(), LogicalTypeId::INTEGER);

	auto nested = LogicalType::STRUCT(
	    {{"a", LogicalType::ARRAY(LogicalType::INTEGER, 3)},
	     {"b", LogicalType::MAP(LogicalType::VARCHAR, LogicalType::ARRAY(LogicalType::DOUBLE, 2))}});
	auto expected =
	    LogicalType::STRUCT({{"a", LogicalType::LIST(LogicalType::INTEGER)},
	                         {"b", LogicalType::MAP(LogicalType::VARCHAR, LogicalType::LIST(LogicalType::DOUBLE))}});
	EXPECT_EQ(ArrayType::ConvertToList(nested), expected);
	auto union_type = LogicalType::UNION({{"x", LogicalType::ARRAY(LogicalType::BIGINT, 4)}});
	EXPECT_EQ(ArrayType::ConvertToList(union_type),
	          LogicalType::UNION({{"x", LogicalType::LIST(LogicalType::BIGINT)}}));
	EXPECT_EQ(ArrayType::ConvertToList(LogicalType::INTEGER), LogicalType(LogicalType::INTEGER));
}

TEST(NestedTypes, VariantLayout) {
	auto variant = LogicalType::VARIANT();
	EXPECT_EQ(variant.id(), LogicalTypeId::VARIANT);
	auto &children = StructType::GetChildTypes(variant);
	ASSERT_EQ(children.size(), 4u);
	EXPECT_EQ(children[0].first, "keys");
	EXPECT_EQ(children[0].second, LogicalType::LIST(LogicalType::VARCHAR));
	EXPECT_EQ(children[1].first, "children");
	EXPECT_EQ(children[1].second,
	          LogicalType::LIST(LogicalType::STRUCT(
	              {{"keys_index", LogicalType::UINTEGER}, {"values_index", LogicalType::UINTEGER}})));
	EXPECT_EQ(children[2].first, "values");
	EXPECT_EQ(children[2].second, LogicalType::LIST(LogicalType::STRUCT(
	                                  {{"type_id", LogicalType::UTINYINT}, {"byte_offset", LogicalType::UINTEGER}})));
	EXPECT_EQ(children[3].first, "data");
	EXPECT_EQ(children[3].second.id(), LogicalTypeId::BLOB);
}

TEST(NestedTypes, ParameterisedScalars) {
	auto decimal = LogicalType::DECIMAL(18, 3);
	EXPECT_EQ(DecimalType::GetWidth(decimal), 18);
	EXPECT_EQ(DecimalType::GetScale(decimal), 3);
	EXPECT_EQ(DecimalType::MaxWidth(), 38);
	// the scale is not checked against the width here
	EXPECT_EQ(DecimalType::GetScale(LogicalType::DECIMAL(38, 40)), 40);

	EXPECT_EQ(StringType::GetCollation(LogicalType::VARCHAR_COLLATION("nocase")), "nocase");
	EXPECT_EQ(StringType::GetCollation(LogicalType::JSON()), "");
	EXPECT_EQ(StringType::GetCollation(LogicalType::VARCHAR), "");
	EXPECT_EQ(StringType::GetCollation(LogicalType::INTEGER), "");

	auto user = LogicalType::USER("cat", "main", "point", {Value::INTEGER(2)});
	EXPECT_EQ(UserType::GetCatalog(user), "cat");
	EXPECT_EQ(UserType::GetSchema(user), "main");
	EXPECT_EQ(UserType::GetTypeName(user), "point");
	ASSERT_EQ(UserType::GetTypeModifiers(user).size(), 1u);
	UserType::GetTypeModifiers(user).push_back(Value::INTEGER(3));
	EXPECT_EQ(UserType::GetTypeModifiers(static_cast<const LogicalType &>(user)).size(), 2u);
	EXPECT_EQ(UserType::GetCatalog(LogicalType::USER("point")), "");

	EXPECT_EQ(AnyType::GetCastScore(LogicalType::ANY), 5u);
	EXPECT_EQ(AnyType::GetTargetType(LogicalType::ANY).id(), LogicalTypeId::ANY);
	auto any_varchar = LogicalType::ANY_PARAMS(LogicalType::VARCHAR, 20);
	EXPECT_EQ(AnyType::GetCastScore(any_varchar), 20u);
	EXPECT_EQ(AnyType::GetTargetType(any_varchar).id(), LogicalTypeId::VARCHAR);

	EXPECT_EQ(TemplateType::GetName(LogicalType::TEMPLATE("K")), "K");

	aggregate_state_t state("sum", LogicalType::HUGEINT, {LogicalType::INTEGER});
	auto aggregate = LogicalType::AGGREGATE_STATE(state);
	EXPECT_EQ(AggregateStateType::GetStateType(aggregate).function_name, "sum");
	EXPECT_EQ(aggregate.InternalType(), PhysicalType::VARCHAR);
}

TEST(NestedTypes, IntegerLiterals) {
	auto literal = LogicalType::INTEGER_LITERAL(Value::INTEGER(300));
	EXPECT_EQ(IntegerLiteral::GetType(literal).id(), LogicalTypeId::INTEGER);
	struct Row {
		LogicalTypeId target;
		bool fits;
	};
	const Row rows[] = {{LogicalTypeId::TINYINT, false},  {LogicalTypeId::UTINYINT, false},
	                    {LogicalTypeId::SMALLINT, true},  {LogicalTypeId::UHUGEINT, true},
	                    {LogicalTypeId::DOUBLE, true},    {LogicalTypeId::FLOAT, true},
	                    {LogicalTypeId::VARCHAR, false},  {LogicalTypeId::DECIMAL, false}};
	for (auto &row : rows) {
		SCOPED_TRACE(LogicalTypeIdToString(row.target));
		EXPECT_EQ(IntegerLiteral::FitsInType(literal, row.target), row.fits);
	}
	auto negative = LogicalType::INTEGER_LITERAL(Value::BIGINT(-1));
	EXPECT_FALSE(IntegerLiteral::FitsInType(negative, LogicalType::UINTEGER));
	EXPECT_TRUE(IntegerLiteral::FitsInType(negative, LogicalType::TINYINT));

	EXPECT_EQ(ErrorMessage<InternalException>([] { LogicalType::INTEGER_LITERAL(Value::DOUBLE(1.5)); }),
	          "INTEGER_LITERAL can only be made from literals of integer types");
	EXPECT_EQ(ErrorMessage<InternalException>([] { LogicalType::INTEGER_LITERAL(Value(LogicalType::INTEGER)); }),
	          "Integer literal cannot be NULL");
	LogicalType bare(LogicalTypeId::INTEGER_LITERAL);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { IntegerLiteral::GetType(bare); }), UNSET_POINTER);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { IntegerLiteral::FitsInType(bare, LogicalType::INTEGER); }),
	          UNSET_POINTER);
}

TEST(NestedTypes, DecimalProperties) {
	struct Row {
		LogicalType type;
		uint8_t width, scale;
		bool result;
	};
	const Row rows[] = {{LogicalType::SQLNULL, 0, 0, true},     {LogicalType::BOOLEAN, 1, 0, true},
	                    {LogicalType::UTINYINT, 3, 0, true},    {LogicalType::SMALLINT, 5, 0, true},
	                    {LogicalType::UINTEGER, 10, 0, true},   {LogicalType::BIGINT, 19, 0, true},
	                    {LogicalType::UBIGINT, 20, 0, true},    {LogicalType::UHUGEINT, 38, 0, true},
	                    {LogicalType::DECIMAL(9, 4), 9, 4, true}, {LogicalType::VARCHAR, 255, 255, false},
	                    {LogicalType::INTEGER_LITERAL(Value::BIGINT(7)), 19, 0, true},
	                    {LogicalType::DOUBLE, 255, 255, false}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.type.ToString());
		uint8_t width = 0;
		uint8_t scale = 0;
		EXPECT_EQ(row.type.GetDecimalProperties(width, scale), row.result);
		EXPECT_EQ(width, row.width);
		EXPECT_EQ(scale, row.scale);
	}
}

TEST(NestedTypes, AccessorsNeedInformation) {
	LogicalType bare_struct(LogicalTypeId::STRUCT);
	LogicalType bare_list(LogicalTypeId::LIST);
	LogicalType bare_decimal(LogicalTypeId::DECIMAL);
	LogicalType bare_user(LogicalTypeId::USER);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { StructType::GetChildTypes(bare_struct); }), UNSET_POINTER);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { ListType::GetChildType(bare_list); }), UNSET_POINTER);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { DecimalType::GetWidth(bare_decimal); }), UNSET_POINTER);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { UserType::GetTypeName(bare_user); }), UNSET_POINTER);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { UserType::GetTypeModifiers(bare_user); }),
	          "Attempted to dereference shared_ptr that is NULL!");
	// a type of another kind is a caller error, caught instead of read blindly
	EXPECT_THROW(ListType::GetChildType(LogicalType::DECIMAL(4, 2)), InternalException);
}

} // namespace
} // namespace vellum
