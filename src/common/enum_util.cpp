#include "vellum/common/enum_util.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/enums/render_mode.hpp"
#include "vellum/common/extra_type_info.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types.hpp"

#include <cstring>

namespace vellum {

namespace {

struct EnumStringLiteral {
	uint32_t number;
	const char *name;
};

template <idx_t N>
const char *EnumToString(const EnumStringLiteral (&table)[N], const char *enum_name, uint32_t value) {
	for (auto &row : table) {
		if (row.number == value) {
			return row.name;
		}
	}
	throw NotImplementedException("Enum value: unrecognized enum value \"%d\" for enum \"%s\"", value, enum_name);
}

template <idx_t N>
uint32_t StringToEnum(const EnumStringLiteral (&table)[N], const char *enum_name, const char *value) {
	auto value_size = strlen(value);
	for (auto &row : table) {
		if (StringUtil::CIEquals(row.name, strlen(row.name), value, value_size)) {
			return row.number;
		}
	}
	throw NotImplementedException("Enum value: unrecognized value \"%s\" for enum \"%s\"\n%s", value, enum_name,
	                              std::string());
}

const EnumStringLiteral EXTRA_TYPE_INFO_TYPE_VALUES[] = {
    {0, "INVALID_TYPE_INFO"},  {1, "GENERIC_TYPE_INFO"}, {2, "DECIMAL_TYPE_INFO"},
    {3, "STRING_TYPE_INFO"},   {4, "LIST_TYPE_INFO"},    {5, "STRUCT_TYPE_INFO"},
    {6, "ENUM_TYPE_INFO"},     {7, "USER_TYPE_INFO"},    {8, "AGGREGATE_STATE_TYPE_INFO"},
    {9, "ARRAY_TYPE_INFO"},    {10, "ANY_TYPE_INFO"},    {11, "INTEGER_LITERAL_TYPE_INFO"},
    {12, "TEMPLATE_TYPE_INFO"}};

const EnumStringLiteral LOGICAL_TYPE_ID_VALUES[] = {{0, "INVALID"},
                                                    {1, "NULL"},
                                                    {2, "UNKNOWN"},
                                                    {3, "ANY"},
                                                    {4, "USER"},
                                                    {5, "TEMPLATE"},
                                                    {10, "BOOLEAN"},
                                                    {11, "TINYINT"},
                                                    {12, "SMALLINT"},
                                                    {13, "INTEGER"},
                                                    {14, "BIGINT"},
                                                    {15, "DATE"},
                                                    {16, "TIME"},
                                                    {17, "TIMESTAMP_S"},
                                                    {18, "TIMESTAMP_MS"},
                                                    {19, "TIMESTAMP"},
                                                    {20, "TIMESTAMP_NS"},
                                                    {21, "DECIMAL"},
                                                    {22, "FLOAT"},
                                                    {23, "DOUBLE"},
                                                    {24, "CHAR"},
                                                    {25, "VARCHAR"},
                                                    {26, "BLOB"},
                                                    {27, "INTERVAL"},
                                                    {28, "UTINYINT"},
                                                    {29, "USMALLINT"},
                                                    {30, "UINTEGER"},
                                                    {31, "UBIGINT"},
                                                    {32, "TIMESTAMP WITH TIME ZONE"},
                                                    {34, "TIME WITH TIME ZONE"},
                                                    {35, "TIME_NS"},
                                                    {36, "BIT"},
                                                    {37, "STRING_LITERAL"},
                                                    {38, "INTEGER_LITERAL"},
                                                    {39, "BIGNUM"},
                                                    {49, "UHUGEINT"},
                                                    {50, "HUGEINT"},
                                                    {51, "POINTER"},
                                                    {53, "VALIDITY"},
                                                    {54, "UUID"},
                                                    {100, "STRUCT"},
                                                    {101, "LIST"},
                                                    {102, "MAP"},
                                                    {103, "TABLE"},
                                                    {104, "ENUM"},
                                                    {105, "AGGREGATE_STATE"},
                                                    {106, "LAMBDA"},
                                                    {107, "UNION"},
                                                    {108, "ARRAY"},
                                                    {109, "VARIANT"}};

const EnumStringLiteral RENDER_MODE_VALUES[] = {{0, "ROWS"}, {1, "COLUMNS"}};

} // namespace

template <>
const char *EnumUtil::ToChars<ExtraTypeInfoType>(ExtraTypeInfoType value) {
	return EnumToString(EXTRA_TYPE_INFO_TYPE_VALUES, "ExtraTypeInfoType", static_cast<uint32_t>(value));
}

template <>
ExtraTypeInfoType EnumUtil::FromString<ExtraTypeInfoType>(const char *value) {
	return static_cast<ExtraTypeInfoType>(StringToEnum(EXTRA_TYPE_INFO_TYPE_VALUES, "ExtraTypeInfoType", value));
}

template <>
const char *EnumUtil::ToChars<LogicalTypeId>(LogicalTypeId value) {
	return EnumToString(LOGICAL_TYPE_ID_VALUES, "LogicalTypeId", static_cast<uint32_t>(value));
}

template <>
LogicalTypeId EnumUtil::FromString<LogicalTypeId>(const char *value) {
	return static_cast<LogicalTypeId>(StringToEnum(LOGICAL_TYPE_ID_VALUES, "LogicalTypeId", value));
}

template <>
const char *EnumUtil::ToChars<RenderMode>(RenderMode value) {
	return EnumToString(RENDER_MODE_VALUES, "RenderMode", static_cast<uint32_t>(value));
}

template <>
RenderMode EnumUtil::FromString<RenderMode>(const char *value) {
	return static_cast<RenderMode>(StringToEnum(RENDER_MODE_VALUES, "RenderMode", value));
}

} // namespace vellum
