#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/value.hpp"

#include "sort_key_test_helpers.hpp"

#include <limits>
#include <string>

// Values of every key type in ascending order: each group holds values that must give equal
// keys, and every group sorts before the next. Nested NULLs sort after every value, as keys
// order them.

namespace vellum {
namespace sort_key_test {

struct OrderCase {
	std::string name;
	LogicalType type;
	vector<vector<Value>> groups;
};

inline Value IntList(const vector<Value> &values) {
	return Value::LIST(LogicalType::INTEGER, values);
}

inline Value IntArray(const vector<Value> &values) {
	return Value::ARRAY(LogicalType::INTEGER, values);
}

inline Value Pair(Value a, Value b) {
	child_list_t<Value> fields;
	fields.emplace_back("a", std::move(a));
	fields.emplace_back("b", std::move(b));
	return Value::STRUCT(std::move(fields));
}

inline vector<OrderCase> OrderCases() {
	const auto null_integer = Value(LogicalType::INTEGER);
	const auto pair_type = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	vector<OrderCase> cases;
	cases.push_back({"BOOLEAN", LogicalType::BOOLEAN, {{Value::BOOLEAN(false)}, {Value::BOOLEAN(true)}}});
	cases.push_back({"TINYINT",
	                 LogicalType::TINYINT,
	                 {{Value::TINYINT(-128)}, {Value::TINYINT(-1)}, {Value::TINYINT(0)}, {Value::TINYINT(127)}}});
	cases.push_back({"SMALLINT",
	                 LogicalType::SMALLINT,
	                 {{Value::SMALLINT(-32768)},
	                  {Value::SMALLINT(-256)},
	                  {Value::SMALLINT(255)},
	                  {Value::SMALLINT(256)},
	                  {Value::SMALLINT(32767)}}});
	cases.push_back({"INTEGER",
	                 LogicalType::INTEGER,
	                 {{Value::INTEGER(std::numeric_limits<int32_t>::min())},
	                  {Value::INTEGER(-65536)},
	                  {Value::INTEGER(-1)},
	                  {Value::INTEGER(0)},
	                  {Value::INTEGER(5)},
	                  {Value::INTEGER(16777216)},
	                  {Value::INTEGER(std::numeric_limits<int32_t>::max())}}});
	cases.push_back({"BIGINT",
	                 LogicalType::BIGINT,
	                 {{Value::BIGINT(std::numeric_limits<int64_t>::min())},
	                  {Value::BIGINT(-4294967296LL)},
	                  {Value::BIGINT(-1)},
	                  {Value::BIGINT(0)},
	                  {Value::BIGINT(4294967296LL)},
	                  {Value::BIGINT(std::numeric_limits<int64_t>::max())}}});
	cases.push_back({"UTINYINT",
	                 LogicalType::UTINYINT,
	                 {{Value::UTINYINT(0)}, {Value::UTINYINT(127)}, {Value::UTINYINT(128)}, {Value::UTINYINT(255)}}});
	cases.push_back(
	    {"USMALLINT",
	     LogicalType::USMALLINT,
	     {{Value::USMALLINT(0)}, {Value::USMALLINT(255)}, {Value::USMALLINT(256)}, {Value::USMALLINT(65535)}}});
	cases.push_back({"UINTEGER",
	                 LogicalType::UINTEGER,
	                 {{Value::UINTEGER(0)}, {Value::UINTEGER(2147483648U)}, {Value::UINTEGER(4294967295U)}}});
	cases.push_back({"UBIGINT",
	                 LogicalType::UBIGINT,
	                 {{Value::UBIGINT(0)},
	                  {Value::UBIGINT(4294967296ULL)},
	                  {Value::UBIGINT(9223372036854775808ULL)},
	                  {Value::UBIGINT(18446744073709551615ULL)}}});
	cases.push_back(
	    {"HUGEINT",
	     LogicalType::HUGEINT,
	     {{Value::HUGEINT(hugeint_t(std::numeric_limits<int64_t>::min(), 0))},
	      {Value::HUGEINT(hugeint_t(-1, 0))},
	      {Value::HUGEINT(hugeint_t(-1, std::numeric_limits<uint64_t>::max()))},
	      {Value::HUGEINT(hugeint_t(0, 0))},
	      {Value::HUGEINT(hugeint_t(0, std::numeric_limits<uint64_t>::max()))},
	      {Value::HUGEINT(hugeint_t(1, 0))},
	      {Value::HUGEINT(hugeint_t(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max()))}}});
	uhugeint_t small_unsigned;
	small_unsigned.upper = 0;
	small_unsigned.lower = std::numeric_limits<uint64_t>::max();
	uhugeint_t large_unsigned;
	large_unsigned.upper = 1;
	large_unsigned.lower = 0;
	uhugeint_t largest_unsigned;
	largest_unsigned.upper = std::numeric_limits<uint64_t>::max();
	largest_unsigned.lower = std::numeric_limits<uint64_t>::max();
	uhugeint_t zero_unsigned;
	zero_unsigned.upper = 0;
	zero_unsigned.lower = 0;
	cases.push_back({"UHUGEINT",
	                 LogicalType::UHUGEINT,
	                 {{Value::UHUGEINT(zero_unsigned)},
	                  {Value::UHUGEINT(small_unsigned)},
	                  {Value::UHUGEINT(large_unsigned)},
	                  {Value::UHUGEINT(largest_unsigned)}}});
	const auto float_nan = std::numeric_limits<float>::quiet_NaN();
	cases.push_back({"FLOAT",
	                 LogicalType::FLOAT,
	                 {{Value::FLOAT(-std::numeric_limits<float>::infinity())},
	                  {Value::FLOAT(-std::numeric_limits<float>::max())},
	                  {Value::FLOAT(-1.5f)},
	                  {Value::FLOAT(-std::numeric_limits<float>::denorm_min())},
	                  {Value::FLOAT(-0.0f), Value::FLOAT(0.0f)},
	                  {Value::FLOAT(std::numeric_limits<float>::denorm_min())},
	                  {Value::FLOAT(1.5f)},
	                  {Value::FLOAT(std::numeric_limits<float>::max())},
	                  {Value::FLOAT(std::numeric_limits<float>::infinity())},
	                  {Value::FLOAT(float_nan), Value::FLOAT(-float_nan)}}});
	const auto double_nan = std::numeric_limits<double>::quiet_NaN();
	cases.push_back({"DOUBLE",
	                 LogicalType::DOUBLE,
	                 {{Value::DOUBLE(-std::numeric_limits<double>::infinity())},
	                  {Value::DOUBLE(-1e300)},
	                  {Value::DOUBLE(-1.5)},
	                  {Value::DOUBLE(-0.0), Value::DOUBLE(0.0)},
	                  {Value::DOUBLE(1e-300)},
	                  {Value::DOUBLE(1.5)},
	                  {Value::DOUBLE(std::numeric_limits<double>::infinity())},
	                  {Value::DOUBLE(double_nan), Value::DOUBLE(-double_nan),
	                   Value::DOUBLE(std::numeric_limits<double>::signaling_NaN())}}});
	cases.push_back({"INTERVAL",
	                 LogicalType::INTERVAL,
	                 {{Value::INTERVAL(-1, 0, 0)},
	                  {Value::INTERVAL(0, -1, 0)},
	                  {Value::INTERVAL(0, 0, -1)},
	                  {Value::INTERVAL(0, 0, 0)},
	                  {Value::INTERVAL(0, 0, 86400000000LL)},
	                  {Value::INTERVAL(0, 30, 0)},
	                  {Value::INTERVAL(1, 0, 0)}}});
	cases.push_back({"DATE",
	                 LogicalType::DATE,
	                 {{Value::DATE(date_t::ninfinity())},
	                  {Value::DATE(-5877641, 6, 25)},
	                  {Value::DATE(1969, 12, 31)},
	                  {Value::DATE(1970, 1, 1)},
	                  {Value::DATE(5881580, 7, 10)},
	                  {Value::DATE(date_t::infinity())}}});
	cases.push_back({"TIMESTAMP",
	                 LogicalType::TIMESTAMP,
	                 {{Value::TIMESTAMP(timestamp_t::ninfinity())},
	                  {Value::TIMESTAMP(timestamp_t(-1))},
	                  {Value::TIMESTAMP(timestamp_t(0))},
	                  {Value::TIMESTAMP(timestamp_t::infinity())}}});
	cases.push_back({"DECIMAL(18,3)",
	                 LogicalType::DECIMAL(18, 3),
	                 {{Value::DECIMAL(int64_t(-1000), 18, 3)},
	                  {Value::DECIMAL(int64_t(1), 18, 3)},
	                  {Value::DECIMAL(int64_t(999999999999999999LL), 18, 3)}}});
	cases.push_back({"VARCHAR",
	                 LogicalType::VARCHAR,
	                 {{Text("")},
	                  {Text(std::string("\0", 1))},
	                  {Text(std::string("\0\0", 2))},
	                  {Text(std::string(17, '\0'))},
	                  {Text(std::string("\x01", 1))},
	                  {Text("a")},
	                  {Text(std::string("a\0b", 3))},
	                  {Text("ab")},
	                  {Text("abcdefghijklmnopqrstuvwxyz")},
	                  {Text("b")},
	                  {Text(std::string(9, '\x7F'))},
	                  {Text(std::string(9, '\x7F') + "\xC3\xA9")},
	                  {Text("\xC3\xA9")},
	                  {Text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")},
	                  {Text("\xF0\x9F\xA6\x86")}}});
	cases.push_back({"BLOB",
	                 LogicalType::BLOB,
	                 {{Blob("")},
	                  {Blob(std::string("\0", 1))},
	                  {Blob(std::string("\0\0", 2))},
	                  {Blob(std::string("\0\x01", 2))},
	                  {Blob(std::string("\x01", 1))},
	                  {Blob(std::string("\x01\x00", 2))},
	                  {Blob("\x02")},
	                  {Blob("ab")},
	                  {Blob("\xFE")},
	                  {Blob("\xFF")},
	                  {Blob("\xFF\xFF")}}});
	cases.push_back({"INTEGER[]",
	                 LogicalType::LIST(LogicalType::INTEGER),
	                 {{IntList({})},
	                  {IntList({Value::INTEGER(-3)})},
	                  {IntList({Value::INTEGER(1)})},
	                  {IntList({Value::INTEGER(1), Value::INTEGER(2)})},
	                  {IntList({Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(0)})},
	                  {IntList({Value::INTEGER(1), null_integer})},
	                  {IntList({Value::INTEGER(2)})},
	                  {IntList({null_integer})},
	                  {IntList({null_integer, null_integer})}}});
	cases.push_back(
	    {"VARCHAR[][]",
	     LogicalType::LIST(LogicalType::LIST(LogicalType::VARCHAR)),
	     {{Value::LIST(LogicalType::LIST(LogicalType::VARCHAR), {})},
	      {Value::LIST(LogicalType::LIST(LogicalType::VARCHAR), {Value::LIST(LogicalType::VARCHAR, {})})},
	      {Value::LIST(LogicalType::LIST(LogicalType::VARCHAR), {Value::LIST(LogicalType::VARCHAR, {Text("a")})})},
	      {Value::LIST(LogicalType::LIST(LogicalType::VARCHAR),
	                   {Value::LIST(LogicalType::VARCHAR, {Text("a")}), Value::LIST(LogicalType::VARCHAR, {})})},
	      {Value::LIST(LogicalType::LIST(LogicalType::VARCHAR),
	                   {Value::LIST(LogicalType::VARCHAR, {Text("a"), Text("")})})},
	      {Value::LIST(LogicalType::LIST(LogicalType::VARCHAR), {Value::LIST(LogicalType::VARCHAR, {Text("b")})})},
	      {Value::LIST(LogicalType::LIST(LogicalType::VARCHAR), {Value(LogicalType::LIST(LogicalType::VARCHAR))})}}});
	cases.push_back({"STRUCT(a INTEGER, b VARCHAR)",
	                 pair_type,
	                 {{Pair(Value::INTEGER(-1), Text("z"))},
	                  {Pair(Value::INTEGER(1), Text(""))},
	                  {Pair(Value::INTEGER(1), Text("a"))},
	                  {Pair(Value::INTEGER(1), Value(LogicalType::VARCHAR))},
	                  {Pair(Value::INTEGER(2), Text("a"))},
	                  {Pair(null_integer, Text("a"))}}});
	cases.push_back({"STRUCT(a INTEGER, b VARCHAR)[]",
	                 LogicalType::LIST(pair_type),
	                 {{Value::LIST(pair_type, {})},
	                  {Value::LIST(pair_type, {Pair(Value::INTEGER(1), Text("a"))})},
	                  {Value::LIST(pair_type, {Pair(Value::INTEGER(1), Text("a")), Pair(Value::INTEGER(0), Text(""))})},
	                  {Value::LIST(pair_type, {Pair(Value::INTEGER(1), Text("b"))})},
	                  {Value::LIST(pair_type, {Value(pair_type)})}}});
	cases.push_back({"INTEGER[2]",
	                 LogicalType::ARRAY(LogicalType::INTEGER, 2),
	                 {{IntArray({Value::INTEGER(-1), Value::INTEGER(5)})},
	                  {IntArray({Value::INTEGER(1), Value::INTEGER(2)})},
	                  {IntArray({Value::INTEGER(1), null_integer})},
	                  {IntArray({null_integer, Value::INTEGER(0)})}}});
	cases.push_back({"VARCHAR[2][]",
	                 LogicalType::LIST(LogicalType::ARRAY(LogicalType::VARCHAR, 2)),
	                 {{Value::LIST(LogicalType::ARRAY(LogicalType::VARCHAR, 2), {})},
	                  {Value::LIST(LogicalType::ARRAY(LogicalType::VARCHAR, 2),
	                               {Value::ARRAY(LogicalType::VARCHAR, {Text("a"), Text("b")})})},
	                  {Value::LIST(LogicalType::ARRAY(LogicalType::VARCHAR, 2),
	                               {Value::ARRAY(LogicalType::VARCHAR, {Text("ab"), Text("")})})}}});
	return cases;
}

} // namespace sort_key_test
} // namespace vellum
