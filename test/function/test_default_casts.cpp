#include "../helpers/error_capture.hpp"
#include "cast_test_helpers.hpp"

#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum//common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/default_casts.hpp"
#include "vellum/planner/expression.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <string>
#include <vector>

namespace vellum {
namespace {

using cast_test::AllShapes;
using cast_test::FromText;
using cast_test::Render;
using cast_test::Reshape;
using cast_test::ShapeName;
using cast_test::VectorShape;

BoundCastInfo Bind(const LogicalType &source, const LogicalType &target) {
	CastFunctionSet set;
	GetCastFunctionInput input;
	return set.GetCastFunction(source, target, input);
}

//===--------------------------------------------------------------------===//
// Dispatch
//===--------------------------------------------------------------------===//
TEST(DefaultCastDispatch, ChoosesTheSharedCastFunctions) {
	struct Case {
		LogicalType source;
		LogicalType target;
		cast_function_t expected;
	};
	auto aggregate_state = LogicalType::AGGREGATE_STATE(aggregate_state_t("sum", LogicalType::BIGINT, {}));
	std::vector<Case> cases = {
	    {LogicalType::INTEGER, LogicalType::INTEGER, DefaultCasts::NopCast},
	    {LogicalType::DECIMAL(18, 3), LogicalType::DECIMAL(18, 3), DefaultCasts::NopCast},
	    {LogicalType::SQLNULL, LogicalType::INTEGER, NullTypeCast},
	    {LogicalType::SQLNULL, LogicalType::LIST(LogicalType::VARCHAR), NullTypeCast},
	    {LogicalType::TIMESTAMP, LogicalType::TIMESTAMP_TZ, DefaultCasts::ReinterpretCast},
	    {LogicalType::TIMESTAMP_TZ, LogicalType::TIMESTAMP, DefaultCasts::ReinterpretCast},
	    {LogicalType::BLOB, aggregate_state, DefaultCasts::ReinterpretCast},
	    {aggregate_state, LogicalType::BLOB, AggregateStateToBlobCast},
	    {aggregate_state, LogicalType::VARCHAR, AggregateStateToBlobCast},
	    // Pairs without a conversion bind to the null-only cast; none is a bind error.
	    {LogicalType::INTEGER, LogicalType::DATE, DefaultCasts::TryVectorNullCast},
	    {LogicalType::BOOLEAN, LogicalType::BIGNUM, DefaultCasts::TryVectorNullCast},
	    {LogicalType::VARCHAR, LogicalTypeId::CHAR, DefaultCasts::TryVectorNullCast},
	    {LogicalTypeId::CHAR, LogicalType::VARCHAR, DefaultCasts::TryVectorNullCast},
	    {LogicalType::ANY, LogicalType::INTEGER, DefaultCasts::TryVectorNullCast},
	    {LogicalType::POINTER, LogicalType::BIGINT, DefaultCasts::TryVectorNullCast},
	    {LogicalType::INTERVAL, LogicalType::BIGINT, DefaultCasts::TryVectorNullCast},
	    {LogicalType::TIMESTAMP_NS, LogicalType::TIMESTAMP_MS, DefaultCasts::TryVectorNullCast},
	    {LogicalType::TIMESTAMP_MS, LogicalType::TIMESTAMP_S, DefaultCasts::TryVectorNullCast},
	    {LogicalType::TIME, LogicalType::TIME_NS, DefaultCasts::TryVectorNullCast},
	    {LogicalType::TIMESTAMP_TZ, LogicalType::DATE, DefaultCasts::TryVectorNullCast},
	    {LogicalType::DECIMAL(9, 2), LogicalType::TIMESTAMP, DefaultCasts::TryVectorNullCast},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.source.ToString() + " -> " + test_case.target.ToString());
		auto cast = Bind(test_case.source, test_case.target);
		EXPECT_EQ(cast.function, test_case.expected);
		EXPECT_FALSE(cast.bound_data);
		EXPECT_FALSE(cast.init_local_state);
	}
}

TEST(DefaultCastDispatch, TextToTextKeepsTheBytes) {
	CastFunctionSet set;
	BindCastInput input(set, nullptr, nullptr);
	auto cast = DefaultCasts::StringCastSwitch(input, LogicalType::VARCHAR, LogicalType::VARCHAR_COLLATION("nocase"));
	EXPECT_EQ(cast.function, DefaultCasts::ReinterpretCast);
}

TEST(DefaultCastDispatch, DeclinesSourcesWithoutASwitch) {
	CastFunctionSet set;
	BindCastInput input(set, nullptr, nullptr);
	for (auto id : {LogicalTypeId::ANY, LogicalTypeId::CHAR, LogicalTypeId::TABLE, LogicalTypeId::LAMBDA,
	                LogicalTypeId::INVALID}) {
		SCOPED_TRACE(LogicalTypeIdToString(id));
		auto cast = DefaultCasts::GetDefaultCastFunction(input, LogicalType(id), LogicalType::INTEGER);
		EXPECT_FALSE(cast.function);
	}
	// The POINTER switch has no function for targets it does not know.
	EXPECT_FALSE(DefaultCasts::PointerCastSwitch(input, LogicalType::POINTER, LogicalType::BIGINT).function);
	EXPECT_TRUE(DefaultCasts::PointerCastSwitch(input, LogicalType::POINTER, LogicalType::VARCHAR).function);
}

TEST(DefaultCastDispatch, NumericSwitchRejectsOtherSources) {
	CastFunctionSet set;
	BindCastInput input(set, nullptr, nullptr);
	for (auto &source : {LogicalType(LogicalType::VARCHAR), LogicalType::DECIMAL(4, 1)}) {
		auto message = ErrorMessage<InternalException>(
		    [&]() { DefaultCasts::NumericCastSwitch(input, source, LogicalType::INTEGER); });
		EXPECT_EQ(message, "NumericCastSwitch called with non-numeric argument");
	}
}

TEST(DefaultCastDispatch, StringToEnumNeedsAnUnsignedIndex) {
	CastFunctionSet set;
	BindCastInput input(set, nullptr, nullptr);
	Vector dictionary(LogicalType::VARCHAR, 300);
	std::vector<std::string> names;
	for (idx_t i = 0; i < 300; i++) {
		names.push_back("member" + std::to_string(i));
	}
	std::vector<const char *> texts;
	for (auto &name : names) {
		texts.push_back(name.c_str());
	}
	cast_test::FillVarchar(dictionary, texts);
	// 300 members need a 16-bit index: bound without an error.
	auto enum_type = LogicalType::ENUM(dictionary, 300);
	EXPECT_TRUE(DefaultCasts::StringCastSwitch(input, LogicalType::VARCHAR, enum_type).function);
}

//===--------------------------------------------------------------------===//
// Shared cast functions
//===--------------------------------------------------------------------===//
TEST(DefaultCastFunctions, NullOnlyCastPassesNullsAndReportsValues) {
	for (auto shape : AllShapes()) {
		SCOPED_TRACE(ShapeName(shape));
		// All NULL: converts.
		{
			auto source = FromText(LogicalType::INTEGER, {nullptr, nullptr, nullptr});
			Reshape(source, 3, shape);
			Vector result(LogicalType::DATE);
			std::string error;
			EXPECT_TRUE(VectorOperations::DefaultTryCast(source, result, 3, &error));
			EXPECT_EQ(error, "");
			EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
			EXPECT_TRUE(ConstantVector::IsNull(result));
		}
		// One value: the error slot gets the message, every row is NULL.
		{
			auto source = FromText(LogicalType::INTEGER, {"7", nullptr, "8"});
			Reshape(source, 3, shape);
			Vector result(LogicalType::DATE);
			std::string error;
			EXPECT_FALSE(VectorOperations::DefaultTryCast(source, result, 3, &error));
			EXPECT_EQ(error, "Unimplemented type for cast (INTEGER -> DATE)");
			EXPECT_EQ(Render(result, 3), std::vector<std::string>({"NULL", "NULL", "NULL"}));
			Vector raising(LogicalType::DATE);
			auto message =
			    ErrorMessage<ConversionException>([&]() { VectorOperations::DefaultCast(source, raising, 3); });
			EXPECT_EQ(message, "Unimplemented type for cast (INTEGER -> DATE)");
		}
	}
	// A count of 0 converts whatever the vector holds.
	auto source = FromText(LogicalType::INTEGER, {"7"});
	Vector result(LogicalType::DATE);
	EXPECT_TRUE(VectorOperations::DefaultTryCast(source, result, 0, nullptr));
}

TEST(DefaultCastFunctions, NullTypeGivesConstantNull) {
	Vector source(LogicalType::SQLNULL);
	source.SetVectorType(VectorType::CONSTANT_VECTOR);
	ConstantVector::SetNull(source, true);
	for (auto &target : {LogicalType(LogicalType::INTEGER), LogicalType(LogicalType::VARCHAR),
	                     LogicalType::LIST(LogicalType::INTEGER), LogicalType::UNION({{"a", LogicalType::INTEGER}})}) {
		SCOPED_TRACE(target.ToString());
		Vector result(target);
		EXPECT_TRUE(VectorOperations::DefaultTryCast(source, result, 5, nullptr));
		EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_TRUE(ConstantVector::IsNull(result));
	}
}

TEST(DefaultCastFunctions, AggregateStateOnlyBecomesBlob) {
	auto state_type = LogicalType::AGGREGATE_STATE(aggregate_state_t("sum", LogicalType::BIGINT, {}));
	Vector source(state_type);
	auto data = FlatVector::GetData<string_t>(source);
	data[0] = StringVector::AddStringOrBlob(source, "\x01\x02state-bytes", 13);
	Vector blob(LogicalType::BLOB);
	EXPECT_TRUE(VectorOperations::DefaultTryCast(source, blob, 1, nullptr));
	auto bytes = FlatVector::GetData<string_t>(blob)[0];
	EXPECT_EQ(std::string(bytes.GetData(), bytes.GetSize()), std::string("\x01\x02state-bytes", 13));

	// Fails when run, also with an error slot and for NULL rows only.
	FlatVector::SetNull(source, 0, true);
	Vector text(LogicalType::VARCHAR);
	std::string error;
	auto message =
	    ErrorMessage<TypeMismatchException>([&]() { VectorOperations::DefaultTryCast(source, text, 1, &error); });
	EXPECT_EQ(message, "Type " + state_type.ToString() +
	                       " does not match with VARCHAR. Cannot cast AGGREGATE_STATE to anything but BLOB");
	EXPECT_EQ(error, "");
}

TEST(DefaultCastFunctions, IntervalsBecomeText) {
	Vector source(LogicalType::INTERVAL);
	auto data = FlatVector::GetData<interval_t>(source);
	data[0].months = 2;
	data[0].days = 3;
	data[0].micros = 0;
	FlatVector::SetNull(source, 1, true);
	Vector result(LogicalType::VARCHAR);
	EXPECT_TRUE(VectorOperations::DefaultTryCast(source, result, 2, nullptr));
	EXPECT_EQ(Render(result, 2), std::vector<std::string>({"2 months 3 days", "NULL"}));

	// No other target: the null-only cast.
	Vector number(LogicalType::BIGINT);
	std::string error;
	EXPECT_FALSE(VectorOperations::DefaultTryCast(source, number, 2, &error));
	EXPECT_EQ(error, "Unimplemented type for cast (INTERVAL -> BIGINT)");
}

TEST(DefaultCastFunctions, BitStringsThatDoNotFitRaiseUnderTrySemantics) {
	auto source = FromText(LogicalType::BIT, {"111111111"});
	Vector result(LogicalType::BOOLEAN);
	std::string error;
	auto message =
	    ErrorMessage<ConversionException>([&]() { VectorOperations::DefaultTryCast(source, result, 1, &error); });
	EXPECT_EQ(message, "Bitstring doesn't fit inside of UINT8");
	Vector integer(LogicalType::INTEGER);
	auto long_bits = FromText(LogicalType::BIT, {"111111111111111111111111111111111"});
	EXPECT_EQ(
	    ErrorMessage<ConversionException>([&]() { VectorOperations::DefaultTryCast(long_bits, integer, 1, &error); }),
	    "Bitstring doesn't fit inside of INT32");
	// Empty blobs have no bits.
	auto empty = FromText(LogicalType::BLOB, {""});
	Vector bits(LogicalType::BIT);
	EXPECT_EQ(ErrorMessage<ConversionException>([&]() { VectorOperations::DefaultTryCast(empty, bits, 1, &error); }),
	          "Cannot cast empty BLOB to BIT");
}

TEST(DefaultCastFunctions, StrictUuidTextNeedsTheHyphenatedForm) {
	auto source = FromText(LogicalType::VARCHAR, {"6ba7b8109dad11d180b400c04fd430c8"});
	Vector result(LogicalType::UUID);
	std::string error;
	EXPECT_TRUE(VectorOperations::DefaultTryCast(source, result, 1, &error, false));
	Vector strict_result(LogicalType::UUID);
	EXPECT_FALSE(VectorOperations::DefaultTryCast(source, strict_result, 1, &error, true));
}

TEST(DefaultCastFunctions, NopCastReferencesTheSource) {
	auto source = FromText(LogicalType::INTEGER, {"1", nullptr, "3"});
	Vector result(LogicalType::INTEGER);
	CastParameters parameters;
	EXPECT_TRUE(DefaultCasts::NopCast(source, result, 3, parameters));
	EXPECT_EQ(FlatVector::GetData<int32_t>(result), FlatVector::GetData<int32_t>(source));
	EXPECT_EQ(Render(result, 3), std::vector<std::string>({"1", "NULL", "3"}));

	Vector other(LogicalType::BIGINT);
	auto message = ErrorMessage<InternalException>([&]() { DefaultCasts::NopCast(source, other, 3, parameters); });
	EXPECT_EQ(message, "Vector::Reference used on vector of different type (source BIGINT referenced INTEGER)");
}

//===--------------------------------------------------------------------===//
// Casts of the scalar types, over every vector shape, as CAST and as TRY_CAST
//===--------------------------------------------------------------------===//
struct CastCase {
	LogicalType source_type;
	std::vector<const char *> source;
	LogicalType target_type;
	//! The rows under TRY semantics: "NULL" for NULL rows and rows that failed.
	std::vector<std::string> expected;
	//! The message of the first failing row; empty when every row converts.
	std::string error;
};

std::vector<CastCase> ScalarCastCases() {
	auto out_of_range = [](const char *source, const char *value, const char *target) {
		return std::string("Type ") + source + " with value " + value +
		       " can't be cast because the value is out of range for the destination type " + target;
	};
	return {
	    // Numbers among each other.
	    {LogicalType::INTEGER,
	     {"1", "-7", nullptr, "40000"},
	     LogicalType::SMALLINT,
	     {"1", "-7", "NULL", "NULL"},
	     out_of_range("INT32", "40000", "INT16")},
	    {LogicalType::INTEGER, {"40000", "5"}, LogicalType::BIGINT, {"40000", "5"}, ""},
	    {LogicalType::BIGINT,
	     {"3000000000", "-2147483648"},
	     LogicalType::INTEGER,
	     {"NULL", "-2147483648"},
	     out_of_range("INT64", "3000000000", "INT32")},
	    {LogicalType::SMALLINT,
	     {"-1", "2"},
	     LogicalType::UBIGINT,
	     {"NULL", "2"},
	     out_of_range("INT16", "-1", "UINT64")},
	    {LogicalType::UBIGINT,
	     {"18446744073709551615"},
	     LogicalType::BIGINT,
	     {"NULL"},
	     out_of_range("UINT64", "18446744073709551615", "INT64")},
	    {LogicalType::HUGEINT,
	     {"170141183460469231731687303715884105727", "-1"},
	     LogicalType::UHUGEINT,
	     {"170141183460469231731687303715884105727", "NULL"},
	     out_of_range("INT128", "-1", "UINT128")},
	    {LogicalType::DOUBLE,
	     {"1.5", "2.5", "-0.4", "127.6"},
	     LogicalType::TINYINT,
	     {"2", "2", "0", "NULL"},
	     out_of_range("DOUBLE", "127.6", "INT8")},
	    {LogicalType::DOUBLE, {"1e300"}, LogicalType::FLOAT, {"NULL"}, out_of_range("DOUBLE", "1e+300", "FLOAT")},
	    {LogicalType::BOOLEAN, {"true", "false"}, LogicalType::INTEGER, {"1", "0"}, ""},
	    {LogicalType::INTEGER, {"0", "-3"}, LogicalType::BOOLEAN, {"false", "true"}, ""},
	    {LogicalType::UTINYINT, {"255", "0"}, LogicalType::VARCHAR, {"255", "0"}, ""},
	    {LogicalType::HUGEINT,
	     {"-170141183460469231731687303715884105728"},
	     LogicalType::VARCHAR,
	     {"-170141183460469231731687303715884105728"},
	     ""},
	    // Numbers into DECIMAL.
	    {LogicalType::INTEGER,
	     {"99", "-99", "100"},
	     LogicalType::DECIMAL(4, 2),
	     {"99.00", "-99.00", "NULL"},
	     "Could not cast value 100 to DECIMAL(4,2)"},
	    {LogicalType::UBIGINT,
	     {"18446744073709551615"},
	     LogicalType::DECIMAL(18, 0),
	     {"NULL"},
	     "Could not cast value 18446744073709551615 to DECIMAL(18,0)"},
	    {LogicalType::BIGINT,
	     {"-9223372036854775808"},
	     LogicalType::DECIMAL(38, 10),
	     {"-9223372036854775808.0000000000"},
	     ""},
	    {LogicalType::DOUBLE,
	     {"0.125", "-0.125", "2.675", "99.995"},
	     LogicalType::DECIMAL(4, 2),
	     {"0.13", "-0.13", "2.68", "NULL"},
	     "Could not cast value 99.995000 to DECIMAL(4,2)"},
	    {LogicalType::BOOLEAN, {"true", "false"}, LogicalType::DECIMAL(5, 2), {"1.00", "0.00"}, ""},
	    // Text into numbers.
	    {LogicalType::VARCHAR,
	     {"12", " 7 ", "x", "2147483648"},
	     LogicalType::INTEGER,
	     {"12", "7", "NULL", "NULL"},
	     "Could not convert string 'x' to INT32"},
	    {LogicalType::VARCHAR,
	     {"", "it's"},
	     LogicalType::BIGINT,
	     {"NULL", "NULL"},
	     "Could not convert string '' to INT64"},
	    {LogicalType::VARCHAR, {"it's"}, LogicalType::HUGEINT, {"NULL"}, "Could not convert string 'it's' to INT128"},
	    {LogicalType::VARCHAR,
	     {"true", "abc"},
	     LogicalType::BOOLEAN,
	     {"true", "NULL"},
	     "Could not convert string 'abc' to BOOL"},
	    {LogicalType::VARCHAR, {"1.5", "nan"}, LogicalType::DOUBLE, {"1.5", "nan"}, ""},
	    {LogicalType::VARCHAR,
	     {" 12.5 ", "-.5", "1e2", "abc"},
	     LogicalType::DECIMAL(4, 1),
	     {"12.5", "-0.5", "100.0", "NULL"},
	     "Could not convert string \"abc\" to DECIMAL(4,1)"},
	    {LogicalType::VARCHAR, {"1.25", "-1.25", "1.249"}, LogicalType::DECIMAL(3, 1), {"1.3", "-1.3", "1.2"}, ""},
	    {LogicalType::VARCHAR,
	     {"99.994", "99.995"},
	     LogicalType::DECIMAL(4, 2),
	     {"99.99", "NULL"},
	     "Could not convert string \"99.995\" to DECIMAL(4,2)"},
	    // Text into the temporal types: the parser's own message.
	    {LogicalType::VARCHAR,
	     {"2020-01-31", "1992-13-01"},
	     LogicalType::DATE,
	     {"2020-01-31", "NULL"},
	     "date field value out of range: \"1992-13-01\""},
	    {LogicalType::VARCHAR, {"2020-01-31 12:34:56.5"}, LogicalType::TIMESTAMP, {"2020-01-31 12:34:56.5"}, ""},
	    {LogicalType::VARCHAR, {"2020-01-31 12:34:56.5"}, LogicalType::TIMESTAMP_S, {"2020-01-31 12:34:57"}, ""},
	    {LogicalType::VARCHAR, {"abc"}, LogicalType::TIMESTAMP_MS, {"NULL"}, "Could not convert string 'abc' to INT64"},
	    {LogicalType::VARCHAR,
	     {"1 day 2 hours", "abc"},
	     LogicalType::INTERVAL,
	     {"1 day 02:00:00", "NULL"},
	     "Could not convert string 'abc' to INTERVAL"},
	    // Between temporal types.
	    {LogicalType::DATE, {"2020-01-31", nullptr}, LogicalType::TIMESTAMP, {"2020-01-31 00:00:00", "NULL"}, ""},
	    {LogicalType::DATE, {"2020-01-31"}, LogicalType::TIMESTAMP_TZ, {"2020-01-31 00:00:00+00"}, ""},
	    {LogicalType::DATE, {"2020-01-31"}, LogicalType::TIMESTAMP_NS, {"2020-01-31 00:00:00"}, ""},
	    {LogicalType::DATE,
	     {"5000000-01-01"},
	     LogicalType::TIMESTAMP_NS,
	     {"NULL"},
	     "Type INT32 with value 5000000-01-01 can't be cast to the destination type INT64"},
	    {LogicalType::TIMESTAMP, {"2020-01-01 12:34:56.789"}, LogicalType::DATE, {"2020-01-01"}, ""},
	    {LogicalType::TIMESTAMP, {"2020-01-01 12:34:56.789"}, LogicalType::TIME, {"12:34:56.789"}, ""},
	    {LogicalType::TIMESTAMP, {"2020-01-01 12:34:56.789"}, LogicalType::TIMESTAMP_S, {"2020-01-01 12:34:57"}, ""},
	    {LogicalType::TIMESTAMP, {"2020-01-01 12:34:56"}, LogicalType::TIMESTAMP_TZ, {"2020-01-01 12:34:56+00"}, ""},
	    {LogicalType::TIMESTAMP_TZ, {"2020-01-01 12:34:56+00"}, LogicalType::TIMESTAMP, {"2020-01-01 12:34:56"}, ""},
	    {LogicalType::TIMESTAMP_NS,
	     {"2020-01-01 12:34:56.123456789"},
	     LogicalType::TIMESTAMP,
	     {"2020-01-01 12:34:56.123456"},
	     ""},
	    {LogicalType::TIMESTAMP_S, {"2020-01-01 12:34:56"}, LogicalType::DATE, {"2020-01-01"}, ""},
	    {LogicalType::TIME, {"12:34:56"}, LogicalType::TIME_TZ, {"12:34:56+00"}, ""},
	    {LogicalType::DATE, {"2020-01-31"}, LogicalType::TIMESTAMP_S, {"2020-01-31 00:00:00"}, ""},
	    {LogicalType::DATE, {"2020-01-31"}, LogicalType::TIMESTAMP_MS, {"2020-01-31 00:00:00"}, ""},
	    {LogicalType::TIMESTAMP, {"2020-01-01 12:34:56.789"}, LogicalType::TIMESTAMP_MS, {"2020-01-01 12:34:56.789"},
	     ""},
	    {LogicalType::TIMESTAMP, {"2020-01-01 12:34:56.789"}, LogicalType::TIMESTAMP_NS, {"2020-01-01 12:34:56.789"},
	     ""},
	    {LogicalType::TIMESTAMP, {"2020-01-01 12:34:56"}, LogicalType::TIME_TZ, {"12:34:56+00"}, ""},
	    {LogicalType::TIMESTAMP_TZ, {"2020-01-01 12:34:56+00"}, LogicalType::TIME_TZ, {"12:34:56+00"}, ""},
	    {LogicalType::TIMESTAMP_NS, {"2020-01-01 12:34:56.123456789"}, LogicalType::DATE, {"2020-01-01"}, ""},
	    {LogicalType::TIMESTAMP_NS,
	     {"2020-01-01 12:34:56.123456789"},
	     LogicalType::TIME,
	     {"12:34:56.123456"},
	     ""},
	    {LogicalType::TIMESTAMP_NS,
	     {"2020-01-01 12:34:56.123456789"},
	     LogicalType::TIME_NS,
	     {"12:34:56.123456789"},
	     ""},
	    {LogicalType::TIMESTAMP_NS,
	     {"2020-01-01 12:34:56.123456789"},
	     LogicalType::TIMESTAMP_TZ,
	     {"2020-01-01 12:34:56.123456+00"},
	     ""},
	    {LogicalType::TIMESTAMP_MS, {"2020-01-01 12:34:56.789"}, LogicalType::DATE, {"2020-01-01"}, ""},
	    {LogicalType::TIMESTAMP_MS, {"2020-01-01 12:34:56.789"}, LogicalType::TIME, {"12:34:56.789"}, ""},
	    {LogicalType::TIMESTAMP_MS, {"2020-01-01 12:34:56.789"}, LogicalType::TIMESTAMP, {"2020-01-01 12:34:56.789"},
	     ""},
	    {LogicalType::TIMESTAMP_MS,
	     {"2020-01-01 12:34:56.789"},
	     LogicalType::TIMESTAMP_NS,
	     {"2020-01-01 12:34:56.789"},
	     ""},
	    {LogicalType::TIMESTAMP_MS, {"2020-01-01 12:34:56.789"}, LogicalType::VARCHAR, {"2020-01-01 12:34:56.789"}, ""},
	    {LogicalType::TIMESTAMP_S, {"2020-01-01 12:34:56"}, LogicalType::TIME, {"12:34:56"}, ""},
	    {LogicalType::TIMESTAMP_S, {"2020-01-01 12:34:56"}, LogicalType::TIMESTAMP_MS, {"2020-01-01 12:34:56"}, ""},
	    {LogicalType::TIMESTAMP_S, {"2020-01-01 12:34:56"}, LogicalType::TIMESTAMP, {"2020-01-01 12:34:56"}, ""},
	    {LogicalType::TIMESTAMP_S, {"2020-01-01 12:34:56"}, LogicalType::TIMESTAMP_NS, {"2020-01-01 12:34:56"}, ""},
	    {LogicalType::TIMESTAMP_S, {"2020-01-01 12:34:56"}, LogicalType::VARCHAR, {"2020-01-01 12:34:56"}, ""},
	    {LogicalType::TIME_NS, {"12:34:56.123456789"}, LogicalType::TIME, {"12:34:56.123457"}, ""},
	    {LogicalType::TIME_TZ, {"12:34:56+02"}, LogicalType::TIME, {"12:34:56"}, ""},
	    // Timestamp precisions without a default cast between them.
	    {LogicalType::TIMESTAMP_NS,
	     {"2020-01-01 12:34:56", nullptr},
	     LogicalType::TIMESTAMP_MS,
	     {"NULL", "NULL"},
	     "Unimplemented type for cast (TIMESTAMP_NS -> TIMESTAMP_MS)"},
	    {LogicalType::TIMESTAMP_MS,
	     {"2020-01-01 12:34:56"},
	     LogicalType::TIMESTAMP_S,
	     {"NULL"},
	     "Unimplemented type for cast (TIMESTAMP_MS -> TIMESTAMP_S)"},
	    {LogicalType::TIMESTAMP_TZ,
	     {"2020-01-01 12:34:56+00"},
	     LogicalType::DATE,
	     {"NULL"},
	     "Unimplemented type for cast (TIMESTAMP WITH TIME ZONE -> DATE)"},
	    {LogicalType::TIME, {"12:34:56"}, LogicalType::TIME_NS, {"NULL"}, "Unimplemented type for cast (TIME -> TIME_NS)"},
	    {LogicalType::INTERVAL,
	     {"1 day"},
	     LogicalType::BIGINT,
	     {"NULL"},
	     "Unimplemented type for cast (INTERVAL -> BIGINT)"},
	    {LogicalType::UUID,
	     {"6ba7b810-9dad-11d1-80b4-00c04fd430c8"},
	     LogicalType::HUGEINT,
	     {"NULL"},
	     "Unimplemented type for cast (UUID -> HUGEINT)"},
	    {LogicalType::BIT, {"101"}, LogicalType::DECIMAL(4, 1), {"NULL"}, "Unimplemented type for cast (BIT -> DECIMAL(4,1))"},
	    {LogicalType::VARCHAR, {"abc"}, LogicalTypeId::CHAR, {"NULL"}, "Unimplemented type for cast (VARCHAR -> CHAR)"},
	    // BLOB, BIT and UUID.
	    {LogicalType::VARCHAR,
	     {"a\\x41b", "\\x4", "\\xG1"},
	     LogicalType::BLOB,
	     {"aAb", "NULL", "NULL"},
	     "Invalid hex escape code encountered in string -> blob conversion of string \"\\x4\": unterminated escape "
	     "code at end of blob"},
	    {LogicalType::VARCHAR, {"A\\x27\\x0A", "it's"}, LogicalType::BLOB, {"A\\x27\\x0A", "it\\x27s"}, ""},
	    {LogicalType::VARCHAR,
	     {"101", "", "10a2"},
	     LogicalType::BIT,
	     {"101", "NULL", "NULL"},
	     "Cannot cast empty string to BIT"},
	    {LogicalType::VARCHAR,
	     {"10a2"},
	     LogicalType::BIT,
	     {"NULL"},
	     "Invalid character encountered in string -> bit conversion: 'a'"},
	    {LogicalType::BIT, {"00000001", "00000000"}, LogicalType::BOOLEAN, {"true", "false"}, ""},
	    {LogicalType::BIT, {"11111111111111111111111111111110", "101"}, LogicalType::INTEGER, {"-2", "5"}, ""},
	    {LogicalType::BIT, {"0101"}, LogicalType::BLOB, {"\\x05"}, ""},
	    {LogicalType::BLOB, {"\\x01\\x02"}, LogicalType::BIT, {"0000000100000010"}, ""},
	    {LogicalType::SMALLINT, {"5", "-2"}, LogicalType::BIT, {"0000000000000101", "1111111111111110"}, ""},
	    {LogicalType::FLOAT, {"1.0"}, LogicalType::BIT, {"00111111100000000000000000000000"}, ""},
	    {LogicalType::VARCHAR,
	     {"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", "xyz"},
	     LogicalType::UUID,
	     {"6ba7b810-9dad-11d1-80b4-00c04fd430c8", "NULL"},
	     "Could not convert string 'xyz' to INT128"},
	    {LogicalType::UUID,
	     {"6ba7b810-9dad-11d1-80b4-00c04fd430c8"},
	     LogicalType::BLOB,
	     {"k\\xA7\\xB8\\x10\\x9D\\xAD\\x11\\xD1\\x80\\xB4\\x00\\xC0O\\xD40\\xC8"},
	     ""},
	    {LogicalType::BLOB,
	     {"k\\xA7\\xB8\\x10\\x9D\\xAD\\x11\\xD1\\x80\\xB4\\x00\\xC0O\\xD40\\xC8", "abc"},
	     LogicalType::UUID,
	     {"6ba7b810-9dad-11d1-80b4-00c04fd430c8", "NULL"},
	     "Could not convert string 'abc' to INT128"},
	    // Pairs without a conversion: every row NULL under TRY.
	    {LogicalType::INTEGER,
	     {"1", nullptr},
	     LogicalType::DATE,
	     {"NULL", "NULL"},
	     "Unimplemented type for cast (INTEGER -> DATE)"},
	};
}

//! Expected rows of a shape: a constant holds the first row only.
std::vector<std::string> ExpectedRows(const CastCase &test_case, VectorShape shape) {
	if (shape == VectorShape::CONSTANT) {
		return {test_case.expected[0]};
	}
	return test_case.expected;
}

//! The error expected of a shape: a constant only reports a failing first row.
std::string ExpectedError(const CastCase &test_case, VectorShape shape) {
	if (shape != VectorShape::CONSTANT) {
		return test_case.error;
	}
	bool first_row_fails = test_case.expected[0] == "NULL" && test_case.source[0] != nullptr;
	return first_row_fails ? test_case.error : "";
}

TEST(DefaultCasts, ConvertScalarTypesUnderTrySemantics) {
	for (auto &test_case : ScalarCastCases()) {
		for (auto shape : AllShapes()) {
			SCOPED_TRACE(test_case.source_type.ToString() + " -> " + test_case.target_type.ToString() + " (" +
			             ShapeName(shape) + ")");
			idx_t count = shape == VectorShape::CONSTANT ? 1 : test_case.source.size();
			auto source = FromText(test_case.source_type, test_case.source);
			Reshape(source, test_case.source.size(), shape);
			Vector result(test_case.target_type);
			std::string error;
			bool converted = VectorOperations::DefaultTryCast(source, result, count, &error);
			auto expected_error = ExpectedError(test_case, shape);
			EXPECT_EQ(converted, expected_error.empty());
			EXPECT_EQ(error, expected_error);
			EXPECT_EQ(Render(result, count), ExpectedRows(test_case, shape));
			if (shape == VectorShape::CONSTANT) {
				EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
			}
		}
	}
}

TEST(DefaultCasts, RaiseTheFirstFailureWithoutAnErrorSlot) {
	for (auto &test_case : ScalarCastCases()) {
		SCOPED_TRACE(test_case.source_type.ToString() + " -> " + test_case.target_type.ToString());
		auto source = FromText(test_case.source_type, test_case.source);
		Vector result(test_case.target_type);
		auto message = ErrorMessage<ConversionException>(
		    [&]() { VectorOperations::DefaultCast(source, result, test_case.source.size()); });
		EXPECT_EQ(message, test_case.error.empty() ? "(no exception raised)" : test_case.error);
	}
}

//===--------------------------------------------------------------------===//
// The loop frame
//===--------------------------------------------------------------------===//
//! 2049 INTEGER rows: i, NULL every seventh row, 40000 (which fails as SMALLINT) on rows
//! 1000 and 2048.
Vector MakeWideSource(idx_t count) {
	Vector source(LogicalType::INTEGER, count);
	auto data = FlatVector::GetData<int32_t>(source);
	for (idx_t row = 0; row < count; row++) {
		data[row] = static_cast<int32_t>(row);
		if (row % 7 == 3) {
			FlatVector::SetNull(source, row, true);
		}
	}
	data[1000] = 40000;
	data[2048] = 40000;
	return source;
}

TEST(DefaultCastLoops, TryCastOverMoreThanOneVectorOfRows) {
	constexpr idx_t COUNT = 2049;
	auto source = MakeWideSource(COUNT);
	Vector result(LogicalType::SMALLINT, COUNT);
	std::string error;
	EXPECT_FALSE(VectorOperations::DefaultTryCast(source, result, COUNT, &error));
	EXPECT_EQ(error, "Type INT32 with value 40000 can't be cast because the value is out of range for the "
	                 "destination type INT16");
	auto data = FlatVector::GetData<int16_t>(result);
	for (idx_t row = 0; row < COUNT; row++) {
		bool failed = row == 1000 || row == 2048;
		bool null_source = row % 7 == 3;
		ASSERT_EQ(FlatVector::IsNull(result, row), failed || null_source) << row;
		if (failed) {
			// The slot of a failed row holds the type's minimum.
			ASSERT_EQ(data[row], -32768) << row;
		} else if (!null_source) {
			ASSERT_EQ(data[row], static_cast<int16_t>(row)) << row;
		}
	}
	// Rows that failed never touch the source's validity.
	EXPECT_FALSE(FlatVector::IsNull(source, 1000));
	EXPECT_FALSE(FlatVector::IsNull(source, 2048));
	EXPECT_NE(FlatVector::Validity(result).GetData(), FlatVector::Validity(source).GetData());
}

TEST(DefaultCastLoops, CastWithoutSlotSharesTheSourceValidity) {
	constexpr idx_t COUNT = 2049;
	auto source = MakeWideSource(COUNT);
	auto data = FlatVector::GetData<int32_t>(source);
	data[1000] = 1;
	data[2048] = 2;
	Vector result(LogicalType::BIGINT, COUNT);
	EXPECT_TRUE(VectorOperations::DefaultTryCast(source, result, COUNT, nullptr));
	EXPECT_EQ(FlatVector::Validity(result).GetData(), FlatVector::Validity(source).GetData());
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[2048], 2);
}

TEST(DefaultCastLoops, FailedRowsOfOtherTypesHoldFixedValues) {
	std::string error;
	auto doubles = FromText(LogicalType::DOUBLE, {"1e300"});
	Vector floats(LogicalType::FLOAT);
	EXPECT_FALSE(VectorOperations::DefaultTryCast(doubles, floats, 1, &error));
	EXPECT_TRUE(std::isnan(FlatVector::GetData<float>(floats)[0]));

	auto texts = FromText(LogicalType::VARCHAR, {"x"});
	Vector hugeints(LogicalType::HUGEINT);
	EXPECT_FALSE(VectorOperations::DefaultTryCast(texts, hugeints, 1, &error));
	auto value = FlatVector::GetData<hugeint_t>(hugeints)[0];
	EXPECT_EQ(value.upper, std::numeric_limits<int64_t>::min());
	EXPECT_EQ(value.lower, 0u);
}

TEST(DefaultCastLoops, ErrorSlotKeepsAnEarlierMessage) {
	auto source = FromText(LogicalType::VARCHAR, {"x", "y"});
	Vector result(LogicalType::INTEGER);
	std::string error = "an earlier failure";
	EXPECT_FALSE(VectorOperations::DefaultTryCast(source, result, 2, &error));
	EXPECT_EQ(error, "an earlier failure");
	EXPECT_EQ(Render(result, 2), std::vector<std::string>({"NULL", "NULL"}));
}

TEST(DefaultCastLoops, MessagesNameTheSourceColumnAndCarryThePosition) {
	auto source = FromText(LogicalType::VARCHAR, {"abc"});
	CastFunctionSet set;
	GetCastFunctionInput input;
	auto cast = set.GetCastFunction(LogicalType::VARCHAR, LogicalType::INTEGER, input);

	BoundReferenceExpression column(LogicalType::VARCHAR, 0);
	column.alias = "x";
	CastParameters parameters;
	parameters.cast_source = &column;
	parameters.query_location = optional_idx(17);
	Vector result(LogicalType::INTEGER);
	try {
		cast.function(source, result, 1, parameters);
		FAIL() << "the cast did not raise";
	} catch (ConversionException &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.RawMessage(), "Could not convert string 'abc' to INT32 when casting from source column x");
		EXPECT_EQ(error.ExtraInfo().at("position"), "17");
	}

	// No alias, no position: no suffix and no position.
	column.alias = "";
	parameters.query_location = optional_idx();
	try {
		cast.function(source, result, 1, parameters);
		FAIL() << "the cast did not raise";
	} catch (ConversionException &ex) {
		ErrorData error(ex);
		EXPECT_EQ(error.RawMessage(), "Could not convert string 'abc' to INT32");
		EXPECT_EQ(error.ExtraInfo().count("position"), 0u);
	}

	// Under TRY semantics the slot receives the message with its suffix.
	column.alias = "x";
	std::string slot;
	parameters.error_message = &slot;
	EXPECT_FALSE(cast.function(source, result, 1, parameters));
	EXPECT_EQ(slot, "Could not convert string 'abc' to INT32 when casting from source column x");
}

TEST(DefaultCastLoops, StrictTextParsing) {
	auto source = FromText(LogicalType::VARCHAR, {"+1"});
	Vector result(LogicalType::INTEGER);
	std::string error;
	EXPECT_TRUE(VectorOperations::DefaultTryCast(source, result, 1, &error, false));
	EXPECT_EQ(Render(result, 1), std::vector<std::string>({"1"}));
	Vector strict_result(LogicalType::INTEGER);
	EXPECT_FALSE(VectorOperations::DefaultTryCast(source, strict_result, 1, &error, true));
	EXPECT_EQ(error, "Could not convert string '+1' to INT32");
}

} // namespace
} // namespace vellum
