#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/value_operations/value_operations.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace vellum {
namespace {

Value IntList(std::vector<Value> values) {
	return Value::LIST(LogicalType::INTEGER, vector<Value>(std::move(values)));
}

Value NullInt() {
	return Value(LogicalType::INTEGER);
}

TEST(ValueOperations, NullHandlingOfBothFamilies) {
	auto one = Value::INTEGER(1);
	EXPECT_EQ(ErrorMessage([&]() { ValueOperations::Equals(NullInt(), one); }), "Comparison on NULL values");
	EXPECT_EQ(ErrorMessage([&]() { ValueOperations::GreaterThanEquals(one, NullInt()); }), "Comparison on NULL values");
	EXPECT_TRUE(ValueOperations::NotDistinctFrom(NullInt(), NullInt()));
	EXPECT_FALSE(ValueOperations::NotDistinctFrom(NullInt(), one));
	EXPECT_TRUE(ValueOperations::DistinctFrom(one, NullInt()));
	EXPECT_TRUE(ValueOperations::DistinctGreaterThan(NullInt(), one));
	EXPECT_FALSE(ValueOperations::DistinctGreaterThan(one, NullInt()));
	EXPECT_FALSE(ValueOperations::DistinctGreaterThan(NullInt(), NullInt()));
	EXPECT_TRUE(ValueOperations::DistinctGreaterThanEquals(NullInt(), NullInt()));
	EXPECT_TRUE(ValueOperations::DistinctLessThanEquals(NullInt(), NullInt()));
	EXPECT_TRUE(ValueOperations::DistinctLessThan(one, NullInt()));
}

TEST(ValueOperations, ScalarOrders) {
	EXPECT_TRUE(ValueOperations::GreaterThan(Value::BOOLEAN(true), Value::BOOLEAN(false)));
	EXPECT_FALSE(ValueOperations::GreaterThan(Value::BOOLEAN(false), Value::BOOLEAN(true)));
	EXPECT_TRUE(ValueOperations::Equals(Value::INTERVAL(1, 0, 0), Value::INTERVAL(0, 30, 0)));
	EXPECT_TRUE(ValueOperations::Equals(Value::INTERVAL(0, 1, 0), Value::INTERVAL(0, 0, 86400000000LL)));
	EXPECT_TRUE(ValueOperations::GreaterThan(Value::INTERVAL(1, 1, 0), Value::INTERVAL(1, 0, 0)));
	EXPECT_TRUE(ValueOperations::LessThan(Value("ab"), Value("abc")));
	EXPECT_TRUE(ValueOperations::GreaterThan(Value("\xC3\xA9"), Value("z")));
	EXPECT_TRUE(ValueOperations::Equals(Value(""), Value("")));
	auto nan = Value::DOUBLE(std::numeric_limits<double>::quiet_NaN());
	EXPECT_TRUE(ValueOperations::Equals(nan, nan));
	EXPECT_TRUE(ValueOperations::GreaterThan(nan, Value::DOUBLE(std::numeric_limits<double>::infinity())));
	EXPECT_TRUE(ValueOperations::GreaterThan(Value::UBIGINT(1ULL << 63), Value::UBIGINT(1)));
}

TEST(ValueOperations, DifferentTypesMeetInTheirCommonType) {
	EXPECT_TRUE(ValueOperations::Equals(Value::INTEGER(1), Value::BIGINT(1)));
	EXPECT_TRUE(ValueOperations::Equals(Value::INTEGER(2), Value::DOUBLE(2.0)));
}

TEST(ValueOperations, ListsCompareElementByElement) {
	EXPECT_TRUE(ValueOperations::LessThan(IntList({1, 2}), IntList({1, 2, 3})));
	EXPECT_TRUE(ValueOperations::GreaterThan(IntList({1, 2}), IntList({1, 1, 9})));
	EXPECT_TRUE(ValueOperations::Equals(IntList({}), IntList({})));
	EXPECT_TRUE(ValueOperations::Equals(IntList({NullInt()}), IntList({NullInt()})));
	EXPECT_TRUE(ValueOperations::GreaterThan(IntList({NullInt()}), IntList({1})));
	EXPECT_TRUE(ValueOperations::GreaterThan(IntList({1, NullInt()}), IntList({1, 2})));
}

TEST(ValueOperations, StructsAndArraysCompareFieldByField) {
	child_list_t<Value> left_fields;
	left_fields.push_back(std::make_pair("a", Value::INTEGER(1)));
	left_fields.push_back(std::make_pair("b", NullInt()));
	auto left = Value::STRUCT(left_fields);
	EXPECT_TRUE(ValueOperations::Equals(left, Value::STRUCT(left_fields)));
	EXPECT_FALSE(ValueOperations::GreaterThan(left, Value::STRUCT(left_fields)));

	child_list_t<Value> right_fields;
	right_fields.push_back(std::make_pair("a", Value::INTEGER(1)));
	right_fields.push_back(std::make_pair("b", Value::INTEGER(2)));
	EXPECT_TRUE(ValueOperations::GreaterThan(left, Value::STRUCT(right_fields)));

	auto array_left = Value::ARRAY(LogicalType::INTEGER, {Value::INTEGER(1), NullInt()});
	auto array_right = Value::ARRAY(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(5)});
	EXPECT_TRUE(ValueOperations::GreaterThan(array_left, array_right));
	EXPECT_TRUE(ValueOperations::Equals(array_right, array_right));
	EXPECT_FALSE(ValueOperations::LessThan(array_right, array_right));
	EXPECT_TRUE(ValueOperations::GreaterThanEquals(array_right, array_right));
}

} // namespace
} // namespace vellum
