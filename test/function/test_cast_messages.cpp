#include "cast_test_helpers.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The golden table of failing casts: for every row the exact text a plain CAST raises and a
// TRY_CAST keeps in its error slot while the row becomes NULL. These texts reach users as
// they are; a change here is a change of the engine's visible behaviour.

namespace vellum {
namespace {

using cast_test::FromText;
using cast_test::Render;
using cast_test::Reshape;
using cast_test::VectorShape;

struct FailingCast {
	LogicalType source_type;
	//! The value that fails, written as text of the source type.
	const char *failing;
	//! A value of the source type that converts, to fill the other rows.
	const char *converting;
	LogicalType target_type;
	bool strict;
	std::string message;
	//! Whether the message names the source column and carries the query position. Only
	//! the interval parser's unit messages do not: they are raised from inside the parser.
	bool names_column;
};

std::string OutOfRange(const char *source, const char *value, const char *target) {
	return std::string("Type ") + source + " with value " + value +
	       " can't be cast because the value is out of range for the destination type " + target;
}

std::string Unconvertible(const char *text, const char *target) {
	return std::string("Could not convert string '") + text + "' to " + target;
}

std::string Rescale(const char *value, const char *type) {
	return std::string("Casting value \"") + value + "\" to type " + type + " failed: value is out of range!";
}

std::vector<FailingCast> GoldenTable() {
	const auto varchar = LogicalType::VARCHAR;
	return {
	    // Text into numbers: the standard text names the storage type.
	    {varchar, "abc", "1", LogicalType::INTEGER, false, Unconvertible("abc", "INT32"), true},
	    {varchar, "300", "1", LogicalType::TINYINT, false, Unconvertible("300", "INT8"), true},
	    {varchar, "40000", "1", LogicalType::SMALLINT, false, Unconvertible("40000", "INT16"), true},
	    {varchar, "9223372036854775808", "1", LogicalType::BIGINT, false, Unconvertible("9223372036854775808", "INT64"),
	     true},
	    {varchar, "256", "1", LogicalType::UTINYINT, false, Unconvertible("256", "UINT8"), true},
	    {varchar, "-1", "1", LogicalType::USMALLINT, false, Unconvertible("-1", "UINT16"), true},
	    {varchar, "4294967296", "1", LogicalType::UINTEGER, false, Unconvertible("4294967296", "UINT32"), true},
	    {varchar, "1e30", "1", LogicalType::UBIGINT, false, Unconvertible("1e30", "UINT64"), true},
	    {varchar, "x", "1", LogicalType::HUGEINT, false, Unconvertible("x", "INT128"), true},
	    {varchar, "-5", "1", LogicalType::UHUGEINT, false, Unconvertible("-5", "UINT128"), true},
	    {varchar, "1.5.2", "1.5", LogicalType::FLOAT, false, Unconvertible("1.5.2", "FLOAT"), true},
	    {varchar, "one", "1.5", LogicalType::DOUBLE, false, Unconvertible("one", "DOUBLE"), true},
	    {varchar, " true", "true", LogicalType::BOOLEAN, false, Unconvertible(" true", "BOOL"), true},
	    {varchar, "it's", "1", LogicalType::INTEGER, false, Unconvertible("it's", "INT32"), true},
	    // ... and under the strict flag.
	    {varchar, "y", "yes", LogicalType::BOOLEAN, true, Unconvertible("y", "BOOL"), true},
	    {varchar, "01", "1", LogicalType::INTEGER, true, Unconvertible("01", "INT32"), true},
	    {varchar, "+5", "5", LogicalType::BIGINT, true, Unconvertible("+5", "INT64"), true},
	    {varchar, "1_000", "1000", LogicalType::BIGINT, true, Unconvertible("1_000", "INT64"), true},
	    {varchar, "1.5 ", "1.5", LogicalType::DOUBLE, true, Unconvertible("1.5 ", "DOUBLE"), true},
	    {varchar, "00.5", "0.5", LogicalType::DOUBLE, true, Unconvertible("00.5", "DOUBLE"), true},
	    // Text into the temporal types: the parsers' own messages.
	    {varchar, "2024-13-01", "2024-12-01", LogicalType::DATE, false, "date field value out of range: \"2024-13-01\"",
	     true},
	    {varchar, "abc", "2024-12-01", LogicalType::DATE, false,
	     "invalid date field format: \"abc\", expected format is (YYYY-MM-DD)", true},
	    {varchar, "2024-12-01 10:00:00", "2024-12-01", LogicalType::DATE, true,
	     "invalid date field format: \"2024-12-01 10:00:00\", expected format is (YYYY-MM-DD)", true},
	    {varchar, "25:00:00", "10:00:00", LogicalType::TIME, false,
	     "time field value out of range: \"25:00:00\", expected format is ([YYYY-MM-DD ]HH:MM:SS[.MS])", true},
	    {varchar, "abc", "10:00:00", LogicalType::TIME_NS, false,
	     "time field value out of range: \"abc\", expected format is ([YYYY-MM-DD ]HH:MM:SS[.MS])", true},
	    {varchar, "abc", "10:00:00+02", LogicalType::TIME_TZ, false,
	     "time field value out of range: \"abc\", expected format is ([YYYY-MM-DD ]HH:MM:SS[.MS])", true},
	    {varchar, "abc", "2024-12-01 10:00:00", LogicalType::TIMESTAMP, false,
	     "invalid timestamp field format: \"abc\", expected format is (YYYY-MM-DD HH:MM:SS[.US][±HH[:MM[:SS]]| "
	     "ZONE])",
	     true},
	    {varchar, "2024-12-01 10:00:00 Europe/Berlin", "2024-12-01 10:00:00 UTC", LogicalType::TIMESTAMP, false,
	     "timestamp field value \"2024-12-01 10:00:00 Europe/Berlin\" has a timestamp that is not UTC.\nUse the "
	     "TIMESTAMPTZ type with the ICU extension loaded to handle non-UTC timestamps.",
	     true},
	    {varchar, "294248-01-01 00:00:00", "2024-12-01 10:00:00", LogicalType::TIMESTAMP, false,
	     "timestamp field value out of range: \"294248-01-01 00:00:00\"", true},
	    {varchar, "abc", "2024-12-01 10:00:00+02", LogicalType::TIMESTAMP_TZ, false,
	     "invalid timestamp field format: \"abc\", expected format is (YYYY-MM-DD HH:MM:SS[.US][±HH[:MM[:SS]]| "
	     "ZONE])",
	     true},
	    {varchar, "2024-13-01", "2024-12-01", LogicalType::TIMESTAMP_MS, false, Unconvertible("2024-13-01", "INT64"),
	     true},
	    {varchar, "abc", "2024-12-01", LogicalType::TIMESTAMP_S, false, Unconvertible("abc", "INT64"), true},
	    {varchar, "abc", "2024-12-01", LogicalType::TIMESTAMP_NS, false, Unconvertible("abc", "INT64"), true},
	    {varchar, "abc", "1 day", LogicalType::INTERVAL, false, Unconvertible("abc", "INTERVAL"), true},
	    {varchar, "1 fortnight", "1 day", LogicalType::INTERVAL, false,
	     "extract specifier \"fortnight\" not recognized", false},
	    // DECIMAL into numbers: the rounded value and the target's storage type.
	    {LogicalType::DECIMAL(5, 2), "300.00", "1.50", LogicalType::TINYINT, false,
	     "Failed to cast decimal value 300 to type INT8", true},
	    {LogicalType::DECIMAL(3, 1), "-0.5", "-0.4", LogicalType::UTINYINT, false,
	     "Failed to cast decimal value -1 to type UINT8", true},
	    {LogicalType::DECIMAL(9, 0), "70000", "7", LogicalType::USMALLINT, false,
	     "Failed to cast decimal value 70000 to type UINT16", true},
	    {LogicalType::DECIMAL(18, 1), "-2147483648.5", "-2147483648.4", LogicalType::INTEGER, false,
	     "Failed to cast decimal value -2147483649 to type INT32", true},
	    {LogicalType::DECIMAL(38, 0), "10000000000000000000000000000000000000", "7", LogicalType::BIGINT, false,
	     "Failed to cast decimal value 10000000000000000000000000000000000000 to type INT64", true},
	    {LogicalType::DECIMAL(38, 0), "-1", "7", LogicalType::UHUGEINT, false,
	     "Failed to cast decimal value -1 to type UINT128", true},
	    // DECIMAL rescaling: the value as the source prints it, the target's SQL type.
	    {LogicalType::DECIMAL(4, 0), "1000", "999", LogicalType::DECIMAL(4, 1), false, Rescale("1000", "DECIMAL(4,1)"),
	     true},
	    {LogicalType::DECIMAL(4, 0), "-1000", "-999", LogicalType::DECIMAL(4, 1), false,
	     Rescale("-1000", "DECIMAL(4,1)"), true},
	    {LogicalType::DECIMAL(12, 2), "100000000.00", "99999999.99", LogicalType::DECIMAL(10, 2), false,
	     Rescale("100000000.00", "DECIMAL(10,2)"), true},
	    {LogicalType::DECIMAL(5, 3), "-99.995", "-99.994", LogicalType::DECIMAL(4, 2), false,
	     Rescale("-99.995", "DECIMAL(4,2)"), true},
	    {LogicalType::DECIMAL(3, 3), "0.999", "0.949", LogicalType::DECIMAL(1, 1), false,
	     Rescale(".999", "DECIMAL(1,1)"), true},
	    {LogicalType::DECIMAL(38, 0), "10000000000000000000000000000000000000", "1", LogicalType::DECIMAL(38, 1), false,
	     Rescale("10000000000000000000000000000000000000", "DECIMAL(38,1)"), true},
	    {LogicalType::DECIMAL(38, 2), "12345678901234567.89", "1.00", LogicalType::DECIMAL(18, 2), false,
	     Rescale("12345678901234567.89", "DECIMAL(18,2)"), true},
	    // Integers out of range: both physical types, the value as its source type writes it.
	    {LogicalType::SMALLINT, "-1", "0", LogicalType::UBIGINT, false, OutOfRange("INT16", "-1", "UINT64"), true},
	    {LogicalType::INTEGER, "32768", "32767", LogicalType::SMALLINT, false, OutOfRange("INT32", "32768", "INT16"),
	     true},
	    {LogicalType::INTEGER, "-32769", "-32768", LogicalType::SMALLINT, false, OutOfRange("INT32", "-32769", "INT16"),
	     true},
	    {LogicalType::BIGINT, "2147483648", "-2147483648", LogicalType::INTEGER, false,
	     OutOfRange("INT64", "2147483648", "INT32"), true},
	    {LogicalType::BIGINT, "-1", "4294967295", LogicalType::UINTEGER, false, OutOfRange("INT64", "-1", "UINT32"),
	     true},
	    {LogicalType::BIGINT, "4294967296", "0", LogicalType::UINTEGER, false,
	     OutOfRange("INT64", "4294967296", "UINT32"), true},
	    {LogicalType::UBIGINT, "9223372036854775808", "9223372036854775807", LogicalType::BIGINT, false,
	     OutOfRange("UINT64", "9223372036854775808", "INT64"), true},
	    {LogicalType::UBIGINT, "18446744073709551615", "0", LogicalType::BIGINT, false,
	     OutOfRange("UINT64", "18446744073709551615", "INT64"), true},
	    {LogicalType::USMALLINT, "32768", "32767", LogicalType::SMALLINT, false, OutOfRange("UINT16", "32768", "INT16"),
	     true},
	    {LogicalType::USMALLINT, "128", "127", LogicalType::TINYINT, false, OutOfRange("UINT16", "128", "INT8"), true},
	    {LogicalType::UINTEGER, "65536", "65535", LogicalType::USMALLINT, false,
	     OutOfRange("UINT32", "65536", "UINT16"), true},
	    {LogicalType::TINYINT, "-128", "127", LogicalType::UTINYINT, false, OutOfRange("INT8", "-128", "UINT8"), true},
	    {LogicalType::UTINYINT, "200", "127", LogicalType::TINYINT, false, OutOfRange("UINT8", "200", "INT8"), true},
	    {LogicalType::INTEGER, "-1", "65535", LogicalType::USMALLINT, false, OutOfRange("INT32", "-1", "UINT16"), true},
	    {LogicalType::HUGEINT, "-170141183460469231731687303715884105728", "-128", LogicalType::TINYINT, false,
	     OutOfRange("INT128", "-170141183460469231731687303715884105728", "INT8"), true},
	    {LogicalType::UHUGEINT, "340282366920938463463374607431768211455", "255", LogicalType::UTINYINT, false,
	     OutOfRange("UINT128", "340282366920938463463374607431768211455", "UINT8"), true},
	};
}

BoundCastInfo Bind(const LogicalType &source, const LogicalType &target) {
	CastFunctionSet set;
	GetCastFunctionInput input;
	return set.GetCastFunction(source, target, input);
}

std::string Trace(const FailingCast &row) {
	return row.source_type.ToString() + " '" + row.failing + "' -> " + row.target_type.ToString() +
	       (row.strict ? " (strict)" : "");
}

TEST(CastMessages, CastRaisesTheGoldenText) {
	for (auto &row : GoldenTable()) {
		SCOPED_TRACE(Trace(row));
		auto source = FromText(row.source_type, {row.converting, row.failing});
		auto cast = Bind(row.source_type, row.target_type);
		BoundReferenceExpression column(row.source_type, 0);
		column.alias = "col";
		CastParameters parameters(row.strict, nullptr);
		parameters.cast_source = &column;
		parameters.query_location = optional_idx(17);
		Vector result(row.target_type);
		try {
			cast.function(source, result, 2, parameters);
			ADD_FAILURE() << "the cast did not raise";
		} catch (ConversionException &ex) {
			ErrorData error(ex);
			auto suffix = row.names_column ? " when casting from source column col" : "";
			EXPECT_EQ(error.RawMessage(), row.message + suffix);
			EXPECT_EQ(error.ExtraInfo().count("position"), row.names_column ? 1u : 0u);
		}
		// The row before the failing one was converted before the failure was raised.
		auto converting = FromText(row.source_type, {row.converting});
		Vector expected(row.target_type);
		CastParameters plain(row.strict, nullptr);
		cast.function(converting, expected, 1, plain);
		EXPECT_EQ(Render(result, 1), Render(expected, 1));
		EXPECT_FALSE(FlatVector::IsNull(result, 0));
	}
}

TEST(CastMessages, TryCastKeepsTheGoldenTextAndNullsTheRow) {
	for (auto &row : GoldenTable()) {
		SCOPED_TRACE(Trace(row));
		auto source = FromText(row.source_type, {row.failing, row.converting, row.failing, nullptr});
		auto cast = Bind(row.source_type, row.target_type);
		std::string slot;
		CastParameters parameters(row.strict, &slot);
		Vector result(row.target_type);
		EXPECT_FALSE(cast.function(source, result, 4, parameters));
		EXPECT_EQ(slot, row.message);
		auto rows = Render(result, 4);
		EXPECT_EQ(rows[0], "NULL");
		EXPECT_NE(rows[1], "NULL");
		EXPECT_EQ(rows[2], "NULL");
		EXPECT_EQ(rows[3], "NULL");
		// A failing row never touches the source's validity.
		EXPECT_FALSE(FlatVector::IsNull(source, 0));
	}
}

//! 2049 rows of the converting value, a NULL every fifth row, and the failing value on the
//! last row, in every vector shape.
TEST(CastMessages, FailureOnTheLastOfManyRows) {
	constexpr idx_t COUNT = DEFAULT_VECTOR_CAPACITY + 1;
	for (auto &row : GoldenTable()) {
		std::vector<const char *> texts(COUNT, row.converting);
		for (idx_t i = 0; i < COUNT; i += 5) {
			texts[i] = nullptr;
		}
		texts[COUNT - 1] = row.failing;
		for (auto shape : {VectorShape::FLAT, VectorShape::DICTIONARY}) {
			SCOPED_TRACE(Trace(row) + (shape == VectorShape::FLAT ? " flat" : " dictionary"));
			auto source = FromText(row.source_type, texts);
			Reshape(source, COUNT, shape);
			auto cast = Bind(row.source_type, row.target_type);
			std::string slot;
			CastParameters parameters(row.strict, &slot);
			Vector result(row.target_type, COUNT);
			EXPECT_FALSE(cast.function(source, result, COUNT, parameters));
			EXPECT_EQ(slot, row.message);
			auto rendered = Render(result, COUNT);
			for (idx_t i = 0; i < COUNT; i++) {
				bool expect_null = i % 5 == 0 || i == COUNT - 1;
				ASSERT_EQ(rendered[i] == "NULL", expect_null) << i;
			}

			CastParameters raising(row.strict, nullptr);
			Vector raising_result(row.target_type, COUNT);
			try {
				cast.function(source, raising_result, COUNT, raising);
				ADD_FAILURE() << "the cast did not raise";
			} catch (ConversionException &ex) {
				EXPECT_EQ(ErrorData(ex).RawMessage(), row.message);
			}
		}
	}
}

TEST(CastMessages, FailingConstantBecomesNullConstant) {
	for (auto &row : GoldenTable()) {
		SCOPED_TRACE(Trace(row));
		auto source = FromText(row.source_type, {row.failing});
		Reshape(source, 1, VectorShape::CONSTANT);
		auto cast = Bind(row.source_type, row.target_type);
		std::string slot;
		CastParameters parameters(row.strict, &slot);
		Vector result(row.target_type);
		EXPECT_FALSE(cast.function(source, result, DEFAULT_VECTOR_CAPACITY, parameters));
		EXPECT_EQ(slot, row.message);
		EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
		EXPECT_TRUE(ConstantVector::IsNull(result));
	}
}

} // namespace
} // namespace vellum
