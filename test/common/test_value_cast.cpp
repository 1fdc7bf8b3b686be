#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

TEST(ValueCast, CastsThroughTheDefaultCasts) {
	struct Case {
		Value source;
		LogicalType target;
		Value expected;
	};
	std::vector<Case> cases = {
	    {Value("12"), LogicalType::INTEGER, Value::INTEGER(12)},
	    {Value::INTEGER(12), LogicalType::VARCHAR, Value("12")},
	    {Value::BIGINT(40000), LogicalType::DOUBLE, Value::DOUBLE(40000)},
	    {Value::DECIMAL(int16_t(125), 4, 2), LogicalType::DOUBLE, Value::DOUBLE(1.25)},
	    {Value::DECIMAL(int16_t(125), 4, 2), LogicalType::VARCHAR, Value("1.25")},
	    {Value("1.25"), LogicalType::DECIMAL(3, 1), Value::DECIMAL(int16_t(13), 3, 1)},
	    {Value::DATE(2020, 1, 31), LogicalType::TIMESTAMP, Value::TIMESTAMP(2020, 1, 31, 0, 0, 0, 0)},
	    {Value("false"), LogicalType::BOOLEAN, Value::BOOLEAN(false)},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.source.type().ToString() + " -> " + test_case.target.ToString());
		auto result = test_case.source.DefaultCastAs(test_case.target);
		EXPECT_EQ(result.type(), test_case.target);
		EXPECT_TRUE(Value::NotDistinctFrom(result, test_case.expected));
	}
}

TEST(ValueCast, NullAndIdenticalTypes) {
	auto null_integer = Value(LogicalType::INTEGER);
	auto as_text = null_integer.DefaultCastAs(LogicalType::VARCHAR);
	EXPECT_TRUE(as_text.IsNull());
	EXPECT_EQ(as_text.type(), LogicalType::VARCHAR);
	// The SQL NULL converts to a NULL of any type.
	auto untyped = Value().DefaultCastAs(LogicalType::LIST(LogicalType::INTEGER));
	EXPECT_TRUE(untyped.IsNull());
	EXPECT_EQ(untyped.type(), LogicalType::LIST(LogicalType::INTEGER));
	EXPECT_TRUE(Value().DefaultCastAs(LogicalType::DECIMAL(9, 2)).IsNull());
	// A value of the target type is copied without a cast, NULL or not.
	auto list = Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)});
	EXPECT_TRUE(Value::NotDistinctFrom(list.DefaultCastAs(list.type()), list));
	// ANY returns the value unchanged.
	CastFunctionSet set;
	GetCastFunctionInput input;
	auto same = Value::INTEGER(3).CastAs(set, input, LogicalType::ANY);
	EXPECT_EQ(same.type(), LogicalType::INTEGER);
}

TEST(ValueCast, FailuresAreReportedOrRaised) {
	Value text("abc");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { text.DefaultCastAs(LogicalType::INTEGER); }),
	          "Failed to cast value: Could not convert string 'abc' to INT32");

	Value new_value = Value::INTEGER(5);
	std::string error;
	EXPECT_FALSE(text.DefaultTryCastAs(LogicalType::INTEGER, new_value, &error));
	EXPECT_EQ(error, "Could not convert string 'abc' to INT32");
	EXPECT_TRUE(Value::NotDistinctFrom(new_value, Value::INTEGER(5)));
	EXPECT_EQ(
	    ErrorMessage<ConversionException>([&]() { text.DefaultTryCastAs(LogicalType::INTEGER, new_value, nullptr); }),
	    "Could not convert string 'abc' to INT32");

	// In place: false and unchanged, never raised.
	Value in_place("x");
	EXPECT_FALSE(in_place.DefaultTryCastAs(LogicalType::INTEGER));
	EXPECT_EQ(in_place.type(), LogicalType::VARCHAR);
	Value twelve("12");
	EXPECT_TRUE(twelve.DefaultTryCastAs(LogicalType::INTEGER));
	EXPECT_TRUE(Value::NotDistinctFrom(twelve, Value::INTEGER(12)));
}

TEST(ValueCast, StrictFlagReachesTheCast) {
	Value text("+1");
	Value new_value;
	std::string error;
	EXPECT_TRUE(text.DefaultTryCastAs(LogicalType::INTEGER, new_value, &error, false));
	EXPECT_FALSE(text.DefaultTryCastAs(LogicalType::INTEGER, new_value, &error, true));
}

bool FortyTwoCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters) {
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::GetData<int32_t>(result)[0] = 42;
	return true;
}

TEST(ValueCast, ContextFormsSeeRegisteredCasts) {
	auto db = OpenTestInstance();
	ClientContext context(db);
	CastFunctionSet::Get(context).RegisterCastFunction(LogicalType::VARCHAR, LogicalType::INTEGER,
	                                                   BoundCastInfo(FortyTwoCast), 0);
	Value text("12");
	EXPECT_TRUE(Value::NotDistinctFrom(text.CastAs(context, LogicalType::INTEGER), Value::INTEGER(42)));
	EXPECT_TRUE(Value::NotDistinctFrom(text.DefaultCastAs(LogicalType::INTEGER), Value::INTEGER(12)));
	EXPECT_TRUE(text.TryCastAs(context, LogicalType::INTEGER));
	EXPECT_TRUE(Value::NotDistinctFrom(text, Value::INTEGER(42)));
}

// Nested values reach the cast through their vector form; pairs without a cast report it.
TEST(ValueCast, NestedValuesCastThroughTheirVectorForm) {
	auto list = Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)});
	EXPECT_EQ(list.DefaultCastAs(LogicalType::LIST(LogicalType::INTEGER)), list);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { list.DefaultCastAs(LogicalType::VARCHAR); }),
	          "Failed to cast value: Unimplemented type for cast (INTEGER[] -> VARCHAR)");
	// A NULL of a nested type casts like any NULL.
	auto null_list = Value(LogicalType::LIST(LogicalType::INTEGER));
	EXPECT_TRUE(null_list.DefaultCastAs(LogicalType::VARCHAR).IsNull());
}

} // namespace
} // namespace vellum
