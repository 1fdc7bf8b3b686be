#include "cast_test_helpers.hpp"

#include "vellum/common/types.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Conversions that succeed, member by member: text into numbers and temporal values under
// both settings of the strict flag, and the integer range casts at their limits. The failing
// side of the same members is the golden table of test_cast_messages.cpp.

namespace vellum {
namespace {

using cast_test::AllShapes;
using cast_test::FromText;
using cast_test::Render;
using cast_test::Reshape;
using cast_test::ShapeName;
using cast_test::VectorShape;

struct ConvertingCast {
	LogicalType source_type;
	const char *text;
	LogicalType target_type;
	//! The result rendered as text, under the non-strict and the strict parse; "fails" when
	//! the text does not convert.
	const char *lenient;
	const char *strict;
};

std::vector<ConvertingCast> ConvertingCasts() {
	const auto varchar = LogicalType::VARCHAR;
	return {
	    {varchar, "yes", LogicalType::BOOLEAN, "true", "true"},
	    {varchar, "TRUE", LogicalType::BOOLEAN, "true", "true"},
	    {varchar, "y", LogicalType::BOOLEAN, "true", "fails"},
	    {varchar, "0", LogicalType::BOOLEAN, "false", "fails"},
	    {varchar, "0x1F", LogicalType::INTEGER, "31", "31"},
	    {varchar, "0b101", LogicalType::TINYINT, "5", "5"},
	    {varchar, "01", LogicalType::INTEGER, "1", "fails"},
	    {varchar, "-01", LogicalType::INTEGER, "-1", "-1"},
	    {varchar, "+5", LogicalType::BIGINT, "5", "fails"},
	    {varchar, "1_000", LogicalType::BIGINT, "1000", "fails"},
	    {varchar, " 42 ", LogicalType::SMALLINT, "42", "42"},
	    {varchar, "2.5", LogicalType::INTEGER, "3", "fails"},
	    {varchar, "-128", LogicalType::TINYINT, "-128", "-128"},
	    {varchar, "-0", LogicalType::UTINYINT, "0", "0"},
	    {varchar, "18446744073709551615", LogicalType::UBIGINT, "18446744073709551615", "18446744073709551615"},
	    {varchar, "-9223372036854775808", LogicalType::BIGINT, "-9223372036854775808", "-9223372036854775808"},
	    {varchar, "170141183460469231731687303715884105727", LogicalType::HUGEINT,
	     "170141183460469231731687303715884105727", "170141183460469231731687303715884105727"},
	    {varchar, "1.5 ", LogicalType::DOUBLE, "1.5", "fails"},
	    {varchar, "+1.5", LogicalType::FLOAT, "1.5", "fails"},
	    {varchar, "00.5", LogicalType::DOUBLE, "0.5", "fails"},
	    // Text into temporal values.
	    {varchar, "2024-12-01 10:00:00", LogicalType::DATE, "2024-12-01", "fails"},
	    {varchar, "2020-01-01 12:00:00+02:00", LogicalType::TIMESTAMP, "2020-01-01 12:00:00", "2020-01-01 12:00:00"},
	    {varchar, "2020-01-01 12:00:00+02:00", LogicalType::TIMESTAMP_TZ, "2020-01-01 10:00:00+00",
	     "2020-01-01 10:00:00+00"},
	    {varchar, "2020-01-01 12:00:00+02:00", LogicalType::TIMESTAMP_NS, "2020-01-01 10:00:00", "2020-01-01 10:00:00"},
	    {varchar, "2020-01-01 12:00:00 utc", LogicalType::TIMESTAMP, "2020-01-01 12:00:00", "2020-01-01 12:00:00"},
	    {varchar, "2020-01-01 00:00:00.0015", LogicalType::TIMESTAMP_MS, "2020-01-01 00:00:00.002",
	     "2020-01-01 00:00:00.002"},
	    {varchar, "2020-01-01 00:00:00.5", LogicalType::TIMESTAMP_S, "2020-01-01 00:00:01", "2020-01-01 00:00:01"},
	    {varchar, "infinity", LogicalType::TIMESTAMP_MS, "infinity", "infinity"},
	    {varchar, "2020-01-01 00:00:00.123456789", LogicalType::TIMESTAMP_NS, "2020-01-01 00:00:00.123456789",
	     "2020-01-01 00:00:00.123456789"},
	    {varchar, "2020-01-01 10:11:12", LogicalType::TIME, "10:11:12", "fails"},
	    {varchar, "1 day 2 hours", LogicalType::INTERVAL, "1 day 02:00:00", "1 day 02:00:00"},
	    // Integer range casts at their limits; widening keeps the number.
	    {LogicalType::TINYINT, "-128", LogicalType::BIGINT, "-128", "-128"},
	    {LogicalType::USMALLINT, "65535", LogicalType::INTEGER, "65535", "65535"},
	    {LogicalType::UINTEGER, "4294967295", LogicalType::BIGINT, "4294967295", "4294967295"},
	    {LogicalType::BIGINT, "-2147483648", LogicalType::INTEGER, "-2147483648", "-2147483648"},
	    {LogicalType::BIGINT, "4294967295", LogicalType::UINTEGER, "4294967295", "4294967295"},
	    {LogicalType::UBIGINT, "9223372036854775807", LogicalType::BIGINT, "9223372036854775807",
	     "9223372036854775807"},
	    {LogicalType::SMALLINT, "32767", LogicalType::UBIGINT, "32767", "32767"},
	    {LogicalType::TINYINT, "127", LogicalType::UTINYINT, "127", "127"},
	    {LogicalType::UTINYINT, "127", LogicalType::TINYINT, "127", "127"},
	    {LogicalType::INTEGER, "-32768", LogicalType::SMALLINT, "-32768", "-32768"},
	    {LogicalType::USMALLINT, "127", LogicalType::TINYINT, "127", "127"},
	};
}

BoundCastInfo Bind(const LogicalType &source, const LogicalType &target) {
	CastFunctionSet set;
	GetCastFunctionInput input;
	return set.GetCastFunction(source, target, input);
}

TEST(CastLoopMembers, ConvertStrictlyOrNot) {
	for (auto &row : ConvertingCasts()) {
		for (bool strict : {false, true}) {
			for (auto shape : AllShapes()) {
				SCOPED_TRACE(row.source_type.ToString() + " '" + row.text + "' -> " + row.target_type.ToString() +
				             (strict ? " strict " : " ") + ShapeName(shape));
				std::string expected = strict ? row.strict : row.lenient;
				auto source = FromText(row.source_type, {row.text, nullptr, row.text});
				Reshape(source, 3, shape);
				idx_t count = shape == VectorShape::CONSTANT ? 1 : 3;
				std::string slot;
				CastParameters parameters(strict, &slot);
				Vector result(row.target_type);
				bool converted = Bind(row.source_type, row.target_type).function(source, result, count, parameters);
				EXPECT_EQ(converted, expected != "fails");
				auto rows = Render(result, count);
				const std::string value = expected == "fails" ? "NULL" : expected;
				EXPECT_EQ(rows[0], value);
				if (count == 3) {
					EXPECT_EQ(rows[1], "NULL");
					EXPECT_EQ(rows[2], value);
				}
			}
		}
	}
}

} // namespace
} // namespace vellum
