#include "vellum/common/printer.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vellum {

namespace {

std::vector<std::string> printed_lines;

void CapturePrintedLine(OutputStream stream, const std::string &line) {
	printed_lines.push_back(line);
}

} // namespace

TEST(ValueText, NullOfAnyType) {
	std::vector<LogicalType> types {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::DATE,
	                                LogicalType::LIST(LogicalType::INTEGER),
	                                LogicalType::STRUCT({{"a", LogicalType::INTEGER}}), LogicalType::SQLNULL};
	for (auto &type : types) {
		SCOPED_TRACE(type.ToString());
		Value null_value(type);
		EXPECT_EQ(null_value.ToString(), "NULL");
		EXPECT_EQ(null_value.ToSQLString(), "NULL");
		EXPECT_EQ(null_value.Hash(), 0u);
	}
}

TEST(ValueText, SqlLiterals) {
	struct Row {
		const char *name;
		Value value;
		std::string display;
		std::string literal;
	};
	const char blob_bytes[] = {'a', '\'', 'b'};
	std::vector<Row> rows {
	    {"integer", Value::INTEGER(-12), "-12", "-12"},
	    {"boolean", Value::BOOLEAN(true), "true", "true"},
	    {"decimal", Value::DECIMAL(int32_t(12345), 9, 2), "123.45", "123.45"},
	    {"double", Value::DOUBLE(1.5), "1.5", "1.5e0"},
	    {"double with exponent", Value::DOUBLE(1e300), "1e+300", "1e+300"},
	    {"double infinity", Value::DOUBLE(std::numeric_limits<double>::infinity()), "inf", "1e1000"},
	    {"double negative infinity", Value::DOUBLE(-std::numeric_limits<double>::infinity()), "-inf", "-1e1000"},
	    {"double nan", Value::DOUBLE(std::nan("")), "nan", "'nan'::DOUBLE"},
	    {"float infinity", Value::FLOAT(std::numeric_limits<float>::infinity()), "inf", "'inf'::FLOAT"},
	    {"float nan", Value::FLOAT(std::nanf("")), "nan", "'nan'::FLOAT"},
	    {"date", Value::DATE(date_t(19000)), "2022-01-08", "'2022-01-08'::DATE"},
	    {"timestamp", Value::TIMESTAMP(timestamp_t(0)), "1970-01-01 00:00:00", "'1970-01-01 00:00:00'::TIMESTAMP"},
	    {"time_ns is bare", Value::TIME_NS(dtime_ns_t(1000)), "00:00:00.000001", "00:00:00.000001"},
	    {"interval", Value::INTERVAL(1, 2, 3), "1 month 2 days 00:00:00.000003",
	     "'1 month 2 days 00:00:00.000003'::INTERVAL"},
	    {"blob quote stays escaped", Value::BLOB(const_data_ptr_cast(blob_bytes), 3), "a\\x27b", "'a\\x27b'::BLOB"},
	    {"varchar quote", Value("it's"), "it's", "'it''s'"},
	    {"varchar zero byte", Value(std::string(1, '\0')), std::string(1, '\0'), "chr(0)"},
	    {"varchar inner zero byte", Value(std::string("a\0b", 3)), std::string("a\0b", 3),
	     "'" + std::string("a\0b", 3) + "'"},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(row.value.ToString(), row.display);
		EXPECT_EQ(row.value.ToSQLString(), row.literal);
	}
}

TEST(ValueText, NestedSqlLiterals) {
	auto named = Value::STRUCT({{"a", Value::INTEGER(1)}, {"b", Value("x")}});
	EXPECT_EQ(named.ToSQLString(), "{'a': 1, 'b': 'x'}");
	auto unnamed = Value::STRUCT({{"", Value::INTEGER(1)}, {"", Value("x")}});
	EXPECT_EQ(unnamed.ToSQLString(), "(1, 'x')");
	// a quote in a field name (a key read from data) cannot end the literal early
	auto quoted_name = Value::STRUCT({{"it's", Value::INTEGER(1)}});
	EXPECT_EQ(quoted_name.ToSQLString(), "{'it''s': 1}");

	EXPECT_EQ(Value::LIST(LogicalType::INTEGER, {}).ToSQLString(), "[]");
	EXPECT_EQ(Value::LIST(LogicalType::INTEGER, {Value(LogicalType::INTEGER), Value(LogicalType::INTEGER)})
	              .ToSQLString(),
	          "[NULL, NULL]");
	EXPECT_EQ(Value::LIST(LogicalType::VARCHAR, {Value("a'b")}).ToSQLString(), "['a''b']");
	EXPECT_EQ(Value::ARRAY(LogicalType::DATE, {Value::DATE(date_t(0))}).ToSQLString(), "['1970-01-01'::DATE]");
	EXPECT_EQ(Value::UNION({{"num", LogicalType::INTEGER}, {"str", LogicalType::VARCHAR}}, 1, Value("x"))
	              .ToSQLString(),
	          "union_value(str := 'x')");
}

TEST(ValueText, PrintWritesTheDisplayText) {
	auto original = Printer::line_printer;
	printed_lines.clear();
	Printer::line_printer = CapturePrintedLine;
	Value::INTEGER(42).Print();
	Value(LogicalType::DATE).Print();
	Printer::line_printer = original;
	EXPECT_EQ(printed_lines, (std::vector<std::string> {"42", "NULL"}));
}

TEST(ValueHash, HashesLikeTheSameValueInAVector) {
	std::vector<Value> values {Value::INTEGER(7),
	                           Value("a string longer than twelve bytes"),
	                           Value::DOUBLE(2.5),
	                           Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2)}),
	                           Value::STRUCT({{"a", Value::INTEGER(1)}, {"b", Value(LogicalType::VARCHAR)}})};
	for (auto &value : values) {
		SCOPED_TRACE(value.type().ToString());
		Vector flat(value.type(), 4);
		flat.SetValue(0, Value(value.type()));
		flat.SetValue(1, value);
		Vector hashes(LogicalType::HASH, 4);
		VectorOperations::Hash(flat, hashes, 2);
		hashes.Flatten(2);
		EXPECT_EQ(value.Hash(), FlatVector::GetData<hash_t>(hashes)[1]);
		Value copy = value;
		EXPECT_EQ(copy.Hash(), value.Hash());
	}
	EXPECT_NE(Value::INTEGER(1).Hash(), Value::INTEGER(2).Hash());
	// equal values hash alike even where their bits differ
	EXPECT_EQ(Value::DOUBLE(0.0).Hash(), Value::DOUBLE(-0.0).Hash());
}

} // namespace vellum
