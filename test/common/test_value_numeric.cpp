#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {

TEST(ValueNumeric, FromSigned64) {
	struct Row {
		const char *name;
		LogicalType type;
		int64_t number;
		Value expected;
	};
	std::vector<Row> rows {
	    {"boolean", LogicalType::BOOLEAN, 5, Value::BOOLEAN(true)},
	    {"boolean zero", LogicalType::BOOLEAN, 0, Value::BOOLEAN(false)},
	    {"tinyint", LogicalType::TINYINT, -3, Value::TINYINT(-3)},
	    {"smallint", LogicalType::SMALLINT, 300, Value::SMALLINT(300)},
	    {"integer", LogicalType::INTEGER, -70000, Value::INTEGER(-70000)},
	    {"bigint", LogicalType::BIGINT, -9000000000LL, Value::BIGINT(-9000000000LL)},
	    {"utinyint", LogicalType::UTINYINT, 200, Value::UTINYINT(200)},
	    {"usmallint", LogicalType::USMALLINT, 60000, Value::USMALLINT(60000)},
	    {"uinteger", LogicalType::UINTEGER, 4000000000LL, Value::UINTEGER(4000000000U)},
	    {"ubigint", LogicalType::UBIGINT, 7, Value::UBIGINT(7)},
	    {"hugeint", LogicalType::HUGEINT, -1, Value::HUGEINT(hugeint_t(-1))},
	    {"uhugeint", LogicalType::UHUGEINT, 9, Value::UHUGEINT(uhugeint_t(9))},
	    {"decimal", LogicalType::DECIMAL(9, 2), 12345, Value::DECIMAL(int32_t(12345), 9, 2)},
	    {"float", LogicalType::FLOAT, 3, Value::FLOAT(3)},
	    {"double", LogicalType::DOUBLE, -4, Value::DOUBLE(-4)},
	    {"date", LogicalType::DATE, 19000, Value::DATE(date_t(19000))},
	    {"time", LogicalType::TIME, 1000, Value::TIME(dtime_t(1000))},
	    {"timestamp_ms", LogicalType::TIMESTAMP_MS, 1000, Value::TIMESTAMPMS(timestamp_ms_t(1000))},
	    {"timestamp_tz", LogicalType::TIMESTAMP_TZ, 1000, Value::TIMESTAMPTZ(timestamp_tz_t(1000))},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		auto result = Value::Numeric(row.type, row.number);
		EXPECT_EQ(result.type(), row.expected.type());
		EXPECT_TRUE(Value::NotDistinctFrom(result, row.expected));
	}
}

TEST(ValueNumeric, Errors) {
	EXPECT_EQ(ErrorMessage<InternalException>([]() { Value::Numeric(LogicalType::UBIGINT, int64_t(-1)); }),
	          "Information loss on integer cast: value -1 outside of target range [0, 18446744073709551615]");
	EXPECT_EQ(ErrorMessage<InternalException>([]() { Value::Numeric(LogicalType::DATE, int64_t(2147483648LL)); }),
	          "Information loss on integer cast: value 2147483648 outside of target range [-2147483648, 2147483647]");
	EXPECT_EQ(ErrorMessage<InvalidTypeException>([]() { Value::Numeric(LogicalType::VARCHAR, int64_t(1)); }),
	          "Invalid Type [VARCHAR]: Numeric requires numeric type");
}

TEST(ValueNumeric, From128BitNumbersOutOfRangeGiveZero) {
	hugeint_t two_pow_64;
	two_pow_64.lower = 0;
	two_pow_64.upper = 1;
	EXPECT_EQ(UBigIntValue::Get(Value::Numeric(LogicalType::UBIGINT, two_pow_64)), 0u);
	hugeint_t two_pow_63;
	two_pow_63.lower = uint64_t(1) << 63;
	two_pow_63.upper = 0;
	EXPECT_EQ(IntegerValue::Get(Value::Numeric(LogicalType::INTEGER, two_pow_63)), 0);
	EXPECT_EQ(UBigIntValue::Get(Value::Numeric(LogicalType::UBIGINT, two_pow_63)), uint64_t(1) << 63);
	EXPECT_EQ(HugeIntValue::Get(Value::Numeric(LogicalType::HUGEINT, two_pow_64)), two_pow_64);
	EXPECT_EQ(BigIntValue::Get(Value::Numeric(LogicalType::BIGINT, hugeint_t(-5))), -5);

	uhugeint_t big_unsigned;
	big_unsigned.lower = 0;
	big_unsigned.upper = 1;
	EXPECT_EQ(UBigIntValue::Get(Value::Numeric(LogicalType::UBIGINT, big_unsigned)), 0u);
	EXPECT_EQ(BigIntValue::Get(Value::Numeric(LogicalType::BIGINT, uhugeint_t(uint64_t(1) << 63))), 0);
	EXPECT_EQ(SmallIntValue::Get(Value::Numeric(LogicalType::SMALLINT, uhugeint_t(12))), 12);
	EXPECT_EQ(UhugeIntValue::Get(Value::Numeric(LogicalType::UHUGEINT, big_unsigned)), big_unsigned);
}

} // namespace vellum
