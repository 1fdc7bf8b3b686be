#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

TEST(TypeNames, EveryTypePrintsAsItsSQLText) {
	auto aliased_decimal = LogicalType::DECIMAL(18, 3);
	aliased_decimal.SetAlias("money");
	auto geometry = LogicalType(LogicalType::BLOB);
	geometry.SetAlias("GEOMETRY");
	auto modifiers = make_uniq<ExtensionTypeInfo>();
	modifiers->modifiers.emplace_back(Value("4326"));
	modifiers->modifiers.emplace_back(Value::INTEGER(3), "m");
	geometry.SetExtensionInfo(std::move(modifiers));
	auto blank_modifiers = LogicalType(LogicalType::VARCHAR);
	blank_modifiers.SetExtensionInfo(make_uniq<ExtensionTypeInfo>());

	struct Row {
		LogicalType type;
		std::string text;
	};
	const Row rows[] = {
	    {LogicalType::INTEGER, "INTEGER"},
	    {LogicalType::TIMESTAMP_TZ, "TIMESTAMP WITH TIME ZONE"},
	    {LogicalType::TIME_TZ, "TIME WITH TIME ZONE"},
	    {LogicalType::VARIANT(), "VARIANT"},
	    {LogicalType::TIME_NS, "TIME_NS"},
	    {LogicalType::SQLNULL, "\"NULL\""},
	    {LogicalTypeId::STRING_LITERAL, "STRING_LITERAL"},
	    {LogicalType::INTEGER_LITERAL(Value::INTEGER(1)), "INTEGER_LITERAL"},
	    {LogicalType::ANY, "ANY"},
	    {LogicalType::DECIMAL(18, 3), "DECIMAL(18,3)"},
	    {LogicalTypeId::DECIMAL, "DECIMAL"},
	    {LogicalType::DECIMAL(0, 0), "DECIMAL"},
	    {LogicalType::LIST(LogicalType::LIST(LogicalType::INTEGER)), "INTEGER[][]"},
	    {LogicalType::ARRAY(LogicalType::INTEGER, 3), "INTEGER[3]"},
	    {LogicalType::ARRAY(LogicalType::VARCHAR, optional_idx()), "VARCHAR[ANY]"},
	    {LogicalType::LIST(LogicalType::ARRAY(LogicalType::DOUBLE, 2)), "DOUBLE[2][]"},
	    {LogicalTypeId::LIST, "LIST"},
	    {LogicalTypeId::ARRAY, "ARRAY"},
	    {LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b c", LogicalType::VARCHAR}}),
	     "STRUCT(a INTEGER, \"b c\" VARCHAR)"},
	    {LogicalType::STRUCT({{"", LogicalType::INTEGER}, {"", LogicalType::VARCHAR}}), "STRUCT(INTEGER, VARCHAR)"},
	    {LogicalType::STRUCT({{"select", LogicalType::INTEGER}, {"Ab", LogicalType::INTEGER}}),
	     "STRUCT(\"select\" INTEGER, Ab INTEGER)"},
	    {LogicalType::STRUCT({{"q\"x", LogicalType::INTEGER}}), "STRUCT(\"q\"\"x\" INTEGER)"},
	    {LogicalTypeId::STRUCT, "STRUCT"},
	    {LogicalType::MAP(LogicalType::VARCHAR, LogicalType::INTEGER), "MAP(VARCHAR, INTEGER)"},
	    {LogicalTypeId::MAP, "MAP"},
	    {LogicalType::UNION({{"num", LogicalType::INTEGER}, {"str", LogicalType::VARCHAR}}),
	     "UNION(num INTEGER, str VARCHAR)"},
	    {LogicalTypeId::UNION, "UNION"},
	    {EnumOf({"a", "b", "it's"}), "ENUM('a', 'b', 'it''s')"},
	    {LogicalType::JSON(), "JSON"},
	    {LogicalType::VARCHAR_COLLATION("nocase"), "VARCHAR"},
	    {aliased_decimal, "money"},
	    {geometry, "GEOMETRY(4326, m)"},
	    {blank_modifiers, "VARCHAR"},
	    {LogicalType::USER("", "main", "my_type", {}), "main.my_type"},
	    {LogicalType::USER("cat", "", "my_type", {}), "cat.my_type"},
	    {LogicalType::USER("cat", "main", "my type", {}), "cat.main.\"my type\""},
	    {LogicalType::USER("my_type"), "my_type"},
	    {LogicalType::USER("my_type", {Value("10"), Value("2")}), "my_type(10, 2)"},
	    {LogicalType::USER("my_type", {Value(LogicalType::INTEGER)}), "my_type(NULL)"},
	    {LogicalType::TEMPLATE("K"), "K"},
	    {LogicalTypeId::TEMPLATE, "T"},
	    {LogicalType::AGGREGATE_STATE(aggregate_state_t("sum", LogicalType::HUGEINT, {LogicalType::INTEGER})),
	     "AGGREGATE_STATE<sum(INTEGER)::HUGEINT>"},
	    {LogicalType::AGGREGATE_STATE(
	         aggregate_state_t("corr", LogicalType::DOUBLE, {LogicalType::DOUBLE, LogicalType::DOUBLE})),
	     "AGGREGATE_STATE<corr(DOUBLE, DOUBLE)::DOUBLE>"},
	    {LogicalTypeId::AGGREGATE_STATE, "AGGREGATE_STATE<?>"},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(row.type.ToString(), row.text);
	}
	EXPECT_EQ(AggregateStateType::GetTypeName(LogicalTypeId::AGGREGATE_STATE), "AGGREGATE_STATE<?>");
}

TEST(TypeNames, UnassignedIdsAndMalformedTypesFail) {
	EXPECT_EQ(ErrorMessage<NotImplementedException>([] { LogicalTypeIdToString(static_cast<LogicalTypeId>(7)); }),
	          "Enum value: unrecognized enum value \"7\" for enum \"LogicalTypeId\"");
	EXPECT_EQ(ErrorMessage<InternalException>([] { LogicalType(static_cast<LogicalTypeId>(40)); }),
	          "Invalid LogicalType 40");
	// the map's struct lacks its value child
	LogicalType broken_map(LogicalTypeId::MAP,
	                       make_shared_ptr<ListTypeInfo>(LogicalType::STRUCT({{"key", LogicalType::INTEGER}})));
	EXPECT_EQ(ErrorMessage<InternalException>([&] { broken_map.ToString(); }),
	          "Attempted to access index 1 within vector of size 1");
	EXPECT_EQ(ErrorMessage<InternalException>([] { LogicalType(LogicalTypeId::ENUM).ToString(); }),
	          "Attempting to dereference an optional pointer that is not set");
}

} // namespace
} // namespace vellum
