#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/cast_rules.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

struct CostCase {
	const char *name;
	LogicalType from;
	LogicalType to;
	int64_t cost;
};

void CheckCosts(const std::vector<CostCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(CastRules::ImplicitCast(row.from, row.to), row.cost);
	}
}

TEST(CastRules, ScalarWidenings) {
	CheckCosts({
	    {"no cast", LogicalType::INTEGER, LogicalType::INTEGER, 0},
	    {"decimals of any width", LogicalType::DECIMAL(18, 3), LogicalType::DECIMAL(4, 1), 0},
	    {"maps of any children", LogicalType::MAP(LogicalType::INTEGER, LogicalType::INTEGER),
	     LogicalType::MAP(LogicalType::VARCHAR, LogicalType::VARCHAR), 0},
	    {"INTEGER to BIGINT", LogicalType::INTEGER, LogicalType::BIGINT, 101},
	    {"INTEGER to HUGEINT", LogicalType::INTEGER, LogicalType::HUGEINT, 103},
	    {"INTEGER to DOUBLE", LogicalType::INTEGER, LogicalType::DOUBLE, 104},
	    {"INTEGER to DECIMAL", LogicalType::INTEGER, LogicalType::DECIMAL(18, 3), 105},
	    {"INTEGER to FLOAT", LogicalType::INTEGER, LogicalType::FLOAT, 110},
	    {"TINYINT to SMALLINT", LogicalType::TINYINT, LogicalType::SMALLINT, 110},
	    {"DATE to TIMESTAMP", LogicalType::DATE, LogicalType::TIMESTAMP, 120},
	    {"DATE to TIMESTAMPTZ", LogicalType::DATE, LogicalType::TIMESTAMP_TZ, 123},
	    {"VARIANT to anything", LogicalType::VARIANT(), LogicalType::DATE, 110},
	    {"VARCHAR to INTEGER", LogicalType::VARCHAR, LogicalType::INTEGER, -1},
	    {"INTEGER to VARCHAR", LogicalType::INTEGER, LogicalType::VARCHAR, -1},
	    {"BOOLEAN to INTEGER", LogicalType::BOOLEAN, LogicalType::INTEGER, -1},
	    {"BIGINT to INTEGER", LogicalType::BIGINT, LogicalType::INTEGER, -1},
	    {"different aliases", LogicalType::JSON(), LogicalType::VARCHAR, -1},
	});
}

TEST(CastRules, SpecialSources) {
	CheckCosts({
	    {"NULL to TEMPLATE", LogicalType::SQLNULL, LogicalType::TEMPLATE("T"), 5},
	    {"NULL to VARCHAR", LogicalType::SQLNULL, LogicalType::VARCHAR, 149},
	    {"NULL to a LIST", LogicalType::SQLNULL, LogicalType::LIST(LogicalType::INTEGER), 160},
	    {"INTEGER to TEMPLATE", LogicalType::INTEGER, LogicalType::TEMPLATE("T"), 1000000},
	    {"INTEGER to ANY", LogicalType::INTEGER, LogicalType::ANY, 5},
	    {"INTEGER to ANY with a score", LogicalType::INTEGER, LogicalType::ANY_PARAMS(LogicalType::VARCHAR, 20), 20},
	    {"ANY to a templated list", LogicalType::ANY, LogicalType::LIST(LogicalType::TEMPLATE("T")), 160},
	    {"ANY to INTEGER", LogicalType::ANY, LogicalType::INTEGER, -1},
	    {"UNKNOWN to anything", LogicalType::UNKNOWN, LogicalType::BLOB, 0},
	    {"string literal to VARCHAR", LogicalTypeId::STRING_LITERAL, LogicalType::VARCHAR, 1},
	    {"string literal to INTEGER", LogicalTypeId::STRING_LITERAL, LogicalType::INTEGER, 20},
	    {"string literal to JSON", LogicalTypeId::STRING_LITERAL, LogicalType::JSON(), 20},
	    {"string literal to ANY", LogicalTypeId::STRING_LITERAL, LogicalType::ANY, 5},
	    {"string literal to a bare DECIMAL", LogicalTypeId::STRING_LITERAL, LogicalTypeId::DECIMAL, -1},
	    {"string literal to a bare LIST", LogicalTypeId::STRING_LITERAL, LogicalTypeId::LIST, -1},
	    {"string literal to a collated VARCHAR", LogicalTypeId::STRING_LITERAL, LogicalType::VARCHAR_COLLATION("nocase"),
	     1},
	    {"string literal to a MAP", LogicalTypeId::STRING_LITERAL,
	     LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER), 20},
	    {"string literal to a struct without children", LogicalTypeId::STRING_LITERAL, LogicalType::STRUCT({}), 20},
	    {"string literal to a struct with a bare DECIMAL", LogicalTypeId::STRING_LITERAL,
	     LogicalType::STRUCT({{"a", LogicalTypeId::DECIMAL}}), -1},
	    {"string literal to a list of bare DECIMAL", LogicalTypeId::STRING_LITERAL,
	     LogicalType::LIST(LogicalTypeId::DECIMAL), -1},
	    {"string literal to an ARRAY", LogicalTypeId::STRING_LITERAL, LogicalType::ARRAY(LogicalType::INTEGER, 3), 20},
	    {"string literal to VARIANT", LogicalTypeId::STRING_LITERAL, LogicalType::VARIANT(), 20},
	    {"string literal to a union", LogicalTypeId::STRING_LITERAL, LogicalType::UNION({{"a", LogicalType::INTEGER}}),
	     20},
	});
	auto five = LogicalType::INTEGER_LITERAL(Value::INTEGER(5));
	auto three_hundred = LogicalType::INTEGER_LITERAL(Value::INTEGER(300));
	CheckCosts({
	    {"literal to TINYINT", five, LogicalType::TINYINT, 20},
	    {"literal to BIGINT", five, LogicalType::BIGINT, 11},
	    {"literal to DOUBLE", five, LogicalType::DOUBLE, 14},
	    {"literal to its own type", five, LogicalType::INTEGER, 0},
	    {"literal to DECIMAL", five, LogicalType::DECIMAL(18, 3), 105},
	    {"literal that does not fit", three_hundred, LogicalType::TINYINT, -1},
	    {"literal to HUGEINT", five, LogicalType::HUGEINT, 13},
	    {"literal to UHUGEINT", five, LogicalType::UHUGEINT, 20},
	    {"literal to VARCHAR", five, LogicalType::VARCHAR, -1},
	    {"negative literal to an unsigned type", LogicalType::INTEGER_LITERAL(Value::INTEGER(-1)),
	     LogicalType::UTINYINT, -1},
	    {"BIGINT literal that fits INTEGER", LogicalType::INTEGER_LITERAL(Value::BIGINT(7)), LogicalType::INTEGER, 12},
	});
}

TEST(CastRules, NestedTypes) {
	auto int_list = LogicalType::LIST(LogicalType::INTEGER);
	auto big_list = LogicalType::LIST(LogicalType::BIGINT);
	CheckCosts({
	    {"list to list", int_list, big_list, 100},
	    {"list to the same list", int_list, int_list, 0},
	    {"list of NULL to list", LogicalType::LIST(LogicalType::SQLNULL), int_list, 101},
	    {"list of VARCHAR to list of INTEGER", LogicalType::LIST(LogicalType::VARCHAR), int_list, -1},
	    {"array to array of the same size", LogicalType::ARRAY(LogicalType::INTEGER, 3),
	     LogicalType::ARRAY(LogicalType::BIGINT, 3), 100},
	    {"array to array of another size", LogicalType::ARRAY(LogicalType::INTEGER, 3),
	     LogicalType::ARRAY(LogicalType::BIGINT, 4), -1},
	    {"array to array of any size", LogicalType::ARRAY(LogicalType::INTEGER, 3),
	     LogicalType::ARRAY(LogicalType::BIGINT, optional_idx()), 100},
	    {"array to list", LogicalType::ARRAY(LogicalType::INTEGER, 3), big_list, 102},
	    {"list to a sized array", int_list, LogicalType::ARRAY(LogicalType::BIGINT, 2), 101},
	    {"list to an any-size array", int_list, LogicalType::ARRAY(LogicalType::BIGINT, optional_idx()), -1},
	});
	auto ab = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::INTEGER}});
	CheckCosts({
	    {"struct by name in any order", ab, LogicalType::STRUCT({{"B", LogicalType::BIGINT}, {"A", LogicalType::INTEGER}}),
	     101},
	    {"struct with a missing name", ab, LogicalType::STRUCT({{"a", LogicalType::BIGINT}, {"c", LogicalType::INTEGER}}),
	     -1},
	    {"struct to an unnamed struct", ab,
	     LogicalType::STRUCT({{"", LogicalType::BIGINT}, {"", LogicalType::BIGINT}}), 101},
	    {"struct to a bare STRUCT", ab, LogicalTypeId::STRUCT, 0},
	    {"struct to a struct of other size", ab, LogicalType::STRUCT({{"a", LogicalType::INTEGER}}), -1},
	    {"struct to a target with a repeated name", ab,
	     LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"A", LogicalType::INTEGER}}), -1},
	    {"struct to INTEGER", ab, LogicalType::INTEGER, -1},
	});
	CheckCosts({
	    {"value to its cheapest union member", LogicalType::INTEGER,
	     LogicalType::UNION({{"x", LogicalType::VARCHAR}, {"y", LogicalType::BIGINT}}), 101},
	    {"value to a union without a fitting member", LogicalType::VARCHAR,
	     LogicalType::UNION({{"y", LogicalType::BIGINT}}), -1},
	    {"value to a bare UNION", LogicalType::VARCHAR, LogicalTypeId::UNION, -1},
	    {"union to union by member name", LogicalType::UNION({{"a", LogicalType::INTEGER}}),
	     LogicalType::UNION({{"A", LogicalType::BIGINT}, {"b", LogicalType::VARCHAR}}), 101},
	    {"union with a member the target lacks", LogicalType::UNION({{"a", LogicalType::INTEGER}, {"c", LogicalType::VARCHAR}}),
	     LogicalType::UNION({{"a", LogicalType::BIGINT}}), -1},
	    {"union to a bare UNION", LogicalType::UNION({{"a", LogicalType::INTEGER}}), LogicalTypeId::UNION, 0},
	    {"union to INTEGER", LogicalType::UNION({{"a", LogicalType::INTEGER}}), LogicalType::INTEGER, -1},
	});
}

TEST(CastRules, TypesWithoutInformationNeverFail) {
	// parameter patterns such as a bare LIST carry no children; costing them answers, never throws
	CheckCosts({
	    {"bare LIST to a list", LogicalTypeId::LIST, LogicalType::LIST(LogicalType::INTEGER), -1},
	    {"list to a bare LIST", LogicalType::LIST(LogicalType::INTEGER), LogicalTypeId::LIST, -1},
	    {"bare ARRAY to a list", LogicalTypeId::ARRAY, LogicalType::LIST(LogicalType::INTEGER), -1},
	    {"bare STRUCT to a struct", LogicalTypeId::STRUCT, LogicalType::STRUCT({{"a", LogicalType::INTEGER}}), -1},
	    {"bare STRUCT to a bare STRUCT", LogicalTypeId::STRUCT, LogicalTypeId::STRUCT, 0},
	    {"bare UNION to a union", LogicalTypeId::UNION, LogicalType::UNION({{"a", LogicalType::INTEGER}}), -1},
	});
}

TEST(CastRules, PrepareTypeForCast) {
	struct Case {
		const char *name;
		LogicalType parameter;
		LogicalType expected;
	};
	auto to_bigint = LogicalType::ANY_PARAMS(LogicalType::BIGINT, 3);
	Case cases[] = {
	    {"ANY without target", LogicalType::ANY, LogicalType::ANY},
	    {"ANY with target", to_bigint, LogicalType::BIGINT},
	    {"list of ANY", LogicalType::LIST(to_bigint), LogicalType::LIST(LogicalType::BIGINT)},
	    {"nested lists", LogicalType::LIST(LogicalType::LIST(to_bigint)),
	     LogicalType::LIST(LogicalType::LIST(LogicalType::BIGINT))},
	    {"arrays are not descended into", LogicalType::ARRAY(to_bigint, 2), LogicalType::ARRAY(to_bigint, 2)},
	    {"other types stay", LogicalType::DATE, LogicalType::DATE},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(PrepareTypeForCastRecursive(row.parameter), row.expected);
	}
}

} // namespace
} // namespace vellum
