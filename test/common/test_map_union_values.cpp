#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/value_set.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

child_list_t<LogicalType> Members() {
	return {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}};
}

} // namespace

TEST(MapValue, FromKeysAndValues) {
	auto map = Value::MAP(LogicalType::INTEGER, LogicalType::VARCHAR, {Value("1"), Value::INTEGER(2)},
	                      {Value("one"), Value(LogicalType::VARCHAR)});
	EXPECT_EQ(map.type(), LogicalType::MAP(LogicalType::INTEGER, LogicalType::VARCHAR));
	auto &entries = MapValue::GetChildren(map);
	ASSERT_EQ(entries.size(), 2u);
	auto &first = StructValue::GetChildren(entries[0]);
	EXPECT_EQ(StructType::GetChildName(entries[0].type(), 0), "key");
	EXPECT_EQ(StructType::GetChildName(entries[0].type(), 1), "value");
	EXPECT_EQ(first[0].type(), LogicalType::INTEGER) << "keys are cast to the key type";
	EXPECT_EQ(IntegerValue::Get(first[0]), 1);
	EXPECT_EQ(StringValue::Get(first[1]), "one");
	EXPECT_TRUE(StructValue::GetChildren(entries[1])[1].IsNull());

	auto empty = Value::MAP(LogicalType::INTEGER, LogicalType::INTEGER, {}, {});
	EXPECT_FALSE(empty.IsNull());
	EXPECT_TRUE(MapValue::GetChildren(empty).empty());
}

TEST(MapValue, KeyChecks) {
	// keys are compared after the cast
	EXPECT_EQ(ErrorMessage<InvalidInputException>([]() {
		          Value::MAP(LogicalType::INTEGER, LogicalType::INTEGER, {Value("1"), Value::INTEGER(1)},
		                     {Value::INTEGER(1), Value::INTEGER(2)});
	          }),
	          "Map keys must be unique.");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([]() {
		          Value::MAP(LogicalType::INTEGER, LogicalType::INTEGER, {Value(LogicalType::INTEGER)},
		                     {Value::INTEGER(1)});
	          }),
	          "Map keys can not be NULL.");
	EXPECT_EQ(ErrorMessage<InternalException>([]() {
		          Value::MAP(LogicalType::INTEGER, LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2)},
		                     {Value::INTEGER(1)});
	          }),
	          "Attempted to access index 1 within vector of size 1");
	EXPECT_EQ(ErrorMessage<InternalException>([]() {
		          Value::MAP(LogicalType::INTEGER, LogicalType::INTEGER, {Value::INTEGER(1)},
		                     {Value::INTEGER(1), Value::INTEGER(2)});
	          }),
	          "Value::MAP received 1 keys but 2 values");

	value_set_t seen;
	MapKeyCheck(seen, Value("k"));
	EXPECT_EQ(seen.size(), 1u);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { MapKeyCheck(seen, Value("k")); }),
	          "Map keys must be unique.");
}

TEST(MapValue, FromEntryStructs) {
	auto entry_type = LogicalType::STRUCT({{"k", LogicalType::VARCHAR}, {"v", LogicalType::BIGINT}});
	auto first = Value::STRUCT(entry_type, {Value("x"), Value::BIGINT(1)});
	auto second = Value::STRUCT(entry_type, {Value("y"), Value::BIGINT(2)});
	auto map = Value::MAP(entry_type, {first, second});
	EXPECT_EQ(map.type(), LogicalType::MAP(LogicalType::VARCHAR, LogicalType::BIGINT));
	EXPECT_EQ(MapValue::GetChildren(map).size(), 2u);

	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { Value::MAP(entry_type, {first, first}); }),
	          "Map keys must be unique.");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Value::MAP(entry_type, {Value(entry_type)}); }),
	          "Calling StructValue::GetChildren on a NULL value");
	auto no_value = Value::STRUCT(entry_type, {Value("z")});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Value::MAP(entry_type, {no_value}); }),
	          "Attempted to access index 1 within vector of size 1");
}

TEST(MapValue, FromTextMapKeepsInsertionOrder) {
	InsertionOrderPreservingMap<std::string> pairs;
	pairs["zeta"] = "1";
	pairs["alpha"] = "2";
	auto map = Value::MAP(pairs);
	EXPECT_EQ(map.type(), LogicalType::MAP(LogicalType::VARCHAR, LogicalType::VARCHAR));
	auto &entries = MapValue::GetChildren(map);
	ASSERT_EQ(entries.size(), 2u);
	EXPECT_EQ(StringValue::Get(StructValue::GetChildren(entries[0])[0]), "zeta");
	EXPECT_EQ(StringValue::Get(StructValue::GetChildren(entries[1])[1]), "2");
	EXPECT_EQ(StructType::GetChildName(entries[0].type(), 0), "key");
}

TEST(UnionValue, SelectedMemberAndPlaceholders) {
	auto value = Value::UNION(Members(), 1, Value("x"));
	EXPECT_EQ(value.type(), LogicalType::UNION(Members()));
	auto &children = StructValue::GetChildren(value);
	ASSERT_EQ(children.size(), 3u);
	EXPECT_EQ(children[0].type(), LogicalType::UTINYINT);
	EXPECT_EQ(UTinyIntValue::Get(children[0]), 1);
	EXPECT_TRUE(children[1].IsNull());
	EXPECT_EQ(children[1].type(), LogicalType::INTEGER);
	EXPECT_EQ(UnionValue::GetTag(value), 1);
	EXPECT_EQ(StringValue::Get(UnionValue::GetValue(value)), "x");
	EXPECT_EQ(UnionValue::GetType(value), LogicalType::VARCHAR);

	// the member value is stored as given, not cast
	auto uncast = Value::UNION(Members(), 0, Value::BIGINT(5));
	EXPECT_EQ(UnionValue::GetValue(uncast).type(), LogicalType::BIGINT);

	EXPECT_EQ(ErrorMessage<InternalException>([]() { Value::UNION(Members(), 2, Value::INTEGER(1)); }),
	          "Attempted to access index 3 within vector of size 3");
	EXPECT_EQ(ErrorMessage<InternalException>([]() { UnionValue::GetTag(Value(LogicalType::UNION(Members()))); }),
	          "Calling StructValue::GetChildren on a NULL value");
}

TEST(VariantValue, CastsItsPartsToTheVariantFields) {
	auto variant_type = LogicalType::VARIANT();
	auto &fields = StructType::GetChildTypes(variant_type);
	auto value = Value::VARIANT({Value::LIST(LogicalType::VARCHAR, {}), Value(fields[1].second),
	                             Value(fields[2].second), Value("\x01")});
	EXPECT_EQ(value.type(), variant_type);
	auto &parts = StructValue::GetChildren(value);
	ASSERT_EQ(parts.size(), 4u);
	EXPECT_EQ(parts[3].type(), LogicalType::BLOB) << "the VARCHAR data part was cast to BLOB";
}

} // namespace vellum
