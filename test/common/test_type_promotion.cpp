#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/client_context.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

//! The common type in try mode, or INVALID when there is none.
LogicalType TryMax(const LogicalType &left, const LogicalType &right) {
	ClientContext context;
	LogicalType result;
	if (!LogicalType::TryGetMaxLogicalType(context, left, right, result)) {
		return LogicalType::INVALID;
	}
	return result;
}

struct PromotionCase {
	const char *name;
	LogicalType left;
	LogicalType right;
	LogicalType expected;
};

void CheckBothModes(const std::vector<PromotionCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		auto result = TryMax(row.left, row.right);
		EXPECT_EQ(result, row.expected) << result.ToString() << " instead of " << row.expected.ToString();
		auto forced = LogicalType::ForceMaxLogicalType(row.left, row.right);
		EXPECT_EQ(forced, row.expected) << forced.ToString();
	}
}

TEST(TypePromotion, Decimals) {
	CheckBothModes({
	    {"integer digits and scale both grow", LogicalType::DECIMAL(18, 3), LogicalType::DECIMAL(10, 5),
	     LogicalType::DECIMAL(20, 5)},
	    {"the width is capped at 38, keeping the integer digits", LogicalType::DECIMAL(38, 0),
	     LogicalType::DECIMAL(38, 10), LogicalType::DECIMAL(38, 0)},
	    {"the scale gives way", LogicalType::DECIMAL(30, 10), LogicalType::DECIMAL(30, 20),
	     LogicalType::DECIMAL(38, 18)},
	    {"an integer grows the decimal", LogicalType::INTEGER, LogicalType::DECIMAL(5, 2),
	     LogicalType::DECIMAL(12, 2)},
	    {"a decimal wide enough stays", LogicalType::DECIMAL(9, 2), LogicalType::SMALLINT,
	     LogicalType::DECIMAL(9, 2)},
	    {"a decimal that holds a bigint stays", LogicalType::DECIMAL(38, 2), LogicalType::BIGINT, LogicalType::DECIMAL(38, 2)},
	});
	// a decimal whose scale exceeds its width cannot be combined
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [] { LogicalType::ForceMaxLogicalType(LogicalType::DECIMAL(2, 5), LogicalType::DECIMAL(4, 1)); }),
	          "Information loss on integer cast: value -3 outside of target range [0, 255]");
}

TEST(TypePromotion, AliasesCollationsAndLiterals) {
	auto nocase = LogicalType::VARCHAR_COLLATION("nocase");
	auto german = LogicalType::VARCHAR_COLLATION("de");
	auto point = LogicalType::USER("point");
	CheckBothModes({
	    {"collation on the right", LogicalType::VARCHAR, nocase, nocase},
	    {"collation on the left", nocase, LogicalType::VARCHAR, nocase},
	    {"two collations: the right one", nocase, german, german},
	    {"JSON wins on the left", LogicalType::JSON(), LogicalType::INTEGER, LogicalType::JSON()},
	    {"JSON wins on the right", LogicalType::INTEGER, LogicalType::JSON(), LogicalType::JSON()},
	    {"an alias wins even against NULL", LogicalType::JSON(), LogicalType::SQLNULL, LogicalType::JSON()},
	    {"a named user type wins", LogicalType::INTEGER, point, point},
	    {"VARIANT wins", LogicalType::INTEGER, LogicalType::VARIANT(), LogicalType::VARIANT()},
	    {"VARIANT wins on the left", LogicalType::VARIANT(), LogicalType::DATE, LogicalType::VARIANT()},
	    {"NULL takes the other side", LogicalType::SQLNULL, LogicalType::INTEGER, LogicalType::INTEGER},
	    {"NULL and NULL", LogicalType::SQLNULL, LogicalType::SQLNULL, LogicalType::SQLNULL},
	    {"NULL and an integer literal", LogicalType::SQLNULL, LogicalType::INTEGER_LITERAL(Value::BIGINT(3)),
	     LogicalType::BIGINT},
	    {"NULL and a string literal", LogicalTypeId::STRING_LITERAL, LogicalType::SQLNULL, LogicalType::VARCHAR},
	    {"a string literal takes the other side", LogicalTypeId::STRING_LITERAL, LogicalType::DATE,
	     LogicalType::DATE},
	    {"two string literals", LogicalTypeId::STRING_LITERAL, LogicalTypeId::STRING_LITERAL, LogicalType::VARCHAR},
	    {"two integer literals", LogicalType::INTEGER_LITERAL(Value::INTEGER(1)),
	     LogicalType::INTEGER_LITERAL(Value::BIGINT(2)), LogicalType::BIGINT},
	    {"an integer literal that fits the other side", LogicalType::INTEGER_LITERAL(Value::INTEGER(5)),
	     LogicalType::TINYINT, LogicalType::TINYINT},
	    {"UNKNOWN takes the other side", LogicalType::UNKNOWN, LogicalType::DOUBLE, LogicalType::DOUBLE},
	    {"same ids keep the left", LogicalType::TIMESTAMP, LogicalType::TIMESTAMP, LogicalType::TIMESTAMP},
	});
	auto left_alias = LogicalType(LogicalType::INTEGER);
	left_alias.SetAlias("a");
	auto right_alias = LogicalType(LogicalType::INTEGER);
	right_alias.SetAlias("b");
	EXPECT_EQ(TryMax(left_alias, right_alias).GetAlias(), "a");

	EXPECT_EQ(ErrorMessage<ParameterNotResolvedException>([] { TryMax(LogicalType::SQLNULL, LogicalType::UNKNOWN); }),
	          "Parameter types could not be resolved");
	EXPECT_THROW(LogicalType::ForceMaxLogicalType(LogicalType::UNKNOWN, LogicalType::SQLNULL),
	             ParameterNotResolvedException);
}

TEST(TypePromotion, Enums) {
	auto colors = EnumOf({"red", "green"});
	auto colors_again = EnumOf({"red", "green"});
	auto sizes = EnumOf({"small", "large"});
	CheckBothModes({
	    {"an enum with itself", colors, colors_again, colors},
	    {"two different enums", colors, sizes, LogicalType::VARCHAR},
	    {"an enum with a VARCHAR", colors, LogicalType::VARCHAR, LogicalType::VARCHAR},
	    {"a VARCHAR with an enum", LogicalType::VARCHAR, colors, LogicalType::VARCHAR},
	});
	// an enum combines like VARCHAR: no implicit cast joins VARCHAR and INTEGER
	EXPECT_EQ(TryMax(colors, LogicalType::INTEGER), LogicalType(LogicalType::INVALID));
}

TEST(TypePromotion, NestedTypes) {
	auto a_int = LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::INTEGER}});
	auto b_date = LogicalType::STRUCT({{"B", LogicalType::INTEGER}, {"c", LogicalType::DATE}});
	auto unnamed = LogicalType::STRUCT({{"", LogicalType::INTEGER}, {"", LogicalType::VARCHAR}});
	auto named_xy = LogicalType::STRUCT({{"x", LogicalType::BIGINT}, {"y", LogicalType::VARCHAR}});
	auto union2 = LogicalType::UNION({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}});
	auto union3 =
	    LogicalType::UNION({{"x", LogicalType::DATE}, {"y", LogicalType::BLOB}, {"z", LogicalType::DOUBLE}});
	CheckBothModes({
	    {"named structs merge by name", a_int, b_date,
	     LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::INTEGER}, {"c", LogicalType::DATE}})},
	    {"unnamed and named combine by position", unnamed, named_xy,
	     LogicalType::STRUCT({{"x", LogicalType::BIGINT}, {"y", LogicalType::VARCHAR}})},
	    {"lists combine their children", LogicalType::LIST(LogicalType::INTEGER),
	     LogicalType::LIST(LogicalType::BIGINT), LogicalType::LIST(LogicalType::BIGINT)},
	    {"maps combine key and value", LogicalType::MAP(LogicalType::INTEGER, LogicalType::FLOAT),
	     LogicalType::MAP(LogicalType::BIGINT, LogicalType::DOUBLE),
	     LogicalType::MAP(LogicalType::BIGINT, LogicalType::DOUBLE)},
	    {"arrays take the larger size", LogicalType::ARRAY(LogicalType::INTEGER, 3),
	     LogicalType::ARRAY(LogicalType::INTEGER, 5), LogicalType::ARRAY(LogicalType::INTEGER, 5)},
	    {"a sized array with an any-size one", LogicalType::ARRAY(LogicalType::INTEGER, 3),
	     LogicalType::ARRAY(LogicalType::INTEGER, optional_idx()), LogicalType::ARRAY(LogicalType::INTEGER, 3)},
	    {"arrays combine their children", LogicalType::ARRAY(LogicalType::INTEGER, 3),
	     LogicalType::ARRAY(LogicalType::BIGINT, 5), LogicalType::ARRAY(LogicalType::BIGINT, 5)},
	    {"the union with more members", union2, union3, union3},
	    {"equal member counts keep the left", union3, union3, union3},
	});
	// names of one struct that differ only in case share the first one's place
	auto repeated = LogicalType::STRUCT({{"k", LogicalType::INTEGER}, {"K", LogicalType::BIGINT}});
	auto merged = TryMax(LogicalType::STRUCT({{"k", LogicalType::TINYINT}}), repeated);
	EXPECT_EQ(merged, LogicalType::STRUCT({{"k", LogicalType::BIGINT}}));

	// structs of different sizes combined by position
	auto three = LogicalType::STRUCT({{"", LogicalType::INTEGER}, {"", LogicalType::INTEGER}, {"", LogicalType::INTEGER}});
	EXPECT_EQ(TryMax(unnamed, three), LogicalType(LogicalType::INVALID));
	EXPECT_EQ(LogicalType::ForceMaxLogicalType(unnamed, three), unnamed);
	// a child without a common type makes the whole combination fail in try mode
	EXPECT_EQ(TryMax(LogicalType::LIST(LogicalType::BLOB), LogicalType::LIST(LogicalType::DATE)),
	          LogicalType(LogicalType::INVALID));
	EXPECT_EQ(LogicalType::ForceMaxLogicalType(LogicalType::LIST(LogicalType::BLOB), LogicalType::LIST(LogicalType::DATE)),
	          LogicalType::LIST(LogicalType::BLOB));
}

TEST(TypePromotion, NumbersWithoutImplicitCasts) {
	CheckBothModes({
	    {"INTEGER and UINTEGER", LogicalType::INTEGER, LogicalType::UINTEGER, LogicalType::BIGINT},
	    {"BIGINT and UBIGINT", LogicalType::BIGINT, LogicalType::UBIGINT, LogicalType::HUGEINT},
	    {"TINYINT and UTINYINT", LogicalType::UTINYINT, LogicalType::TINYINT, LogicalType::SMALLINT},
	    {"SMALLINT and USMALLINT", LogicalType::SMALLINT, LogicalType::USMALLINT, LogicalType::INTEGER},
	    {"INTEGER and USMALLINT by widening", LogicalType::INTEGER, LogicalType::USMALLINT, LogicalType::INTEGER},
	    {"INTEGER and UBIGINT", LogicalType::INTEGER, LogicalType::UBIGINT, LogicalType::HUGEINT},
	    {"HUGEINT and UHUGEINT", LogicalType::UHUGEINT, LogicalType::HUGEINT, LogicalType::DOUBLE},
	    {"BOOLEAN and TINYINT", LogicalType::BOOLEAN, LogicalType::TINYINT, LogicalType::TINYINT},
	    {"BIGINT and BOOLEAN", LogicalType::BIGINT, LogicalType::BOOLEAN, LogicalType::BIGINT},
	    {"implicit widening", LogicalType::INTEGER, LogicalType::DOUBLE, LogicalType::DOUBLE},
	    {"FLOAT and DOUBLE", LogicalType::DOUBLE, LogicalType::FLOAT, LogicalType::DOUBLE},
	    {"DATE and TIMESTAMP", LogicalType::DATE, LogicalType::TIMESTAMP, LogicalType::TIMESTAMP},
	    {"the cheaper direction wins", LogicalType::TIMESTAMP_NS, LogicalType::TIMESTAMP,
	     LogicalType::TIMESTAMP_NS},
	});
}

TEST(TypePromotion, PairsWithoutACommonType) {
	struct Row {
		LogicalType left, right, forced;
	};
	const Row rows[] = {{LogicalType::DATE, LogicalType::BLOB, LogicalType::BLOB},
	                    {LogicalType::BLOB, LogicalType::DATE, LogicalType::BLOB},
	                    {LogicalType::INTERVAL, LogicalType::VARCHAR, LogicalType::VARCHAR},
	                    {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::VARCHAR},
	                    {LogicalType::UUID, LogicalType::BIT, LogicalType::UUID}};
	ClientContext context;
	for (auto &row : rows) {
		SCOPED_TRACE(row.left.ToString() + " and " + row.right.ToString());
		EXPECT_EQ(TryMax(row.left, row.right), LogicalType(LogicalType::INVALID));
		EXPECT_EQ(LogicalType::ForceMaxLogicalType(row.left, row.right), row.forced);
		EXPECT_EQ(ErrorMessage<NotImplementedException>(
		              [&] { LogicalType::MaxLogicalType(context, row.left, row.right); }),
		          "Cannot combine types " + row.left.ToString() + " and " + row.right.ToString() +
		              " - an explicit cast is required");
	}
	EXPECT_EQ(LogicalType::MaxLogicalType(context, LogicalType::INTEGER, LogicalType::BIGINT),
	          LogicalType(LogicalType::BIGINT));
}

TEST(TypePromotion, OldImplicitCastingNeverFails) {
	ClientContext context;
	context.config.set_variables["old_implicit_casting"] = Value::BOOLEAN(true);
	LogicalType result;
	EXPECT_TRUE(LogicalType::TryGetMaxLogicalType(context, LogicalType::DATE, LogicalType::BLOB, result));
	EXPECT_EQ(result, LogicalType(LogicalType::BLOB));
	EXPECT_EQ(LogicalType::MaxLogicalType(context, LogicalType::INTERVAL, LogicalType::VARCHAR),
	          LogicalType(LogicalType::VARCHAR));

	context.config.set_variables["old_implicit_casting"] = Value::BOOLEAN(false);
	EXPECT_FALSE(LogicalType::TryGetMaxLogicalType(context, LogicalType::DATE, LogicalType::BLOB, result));
}

} // namespace
} // namespace vellum
