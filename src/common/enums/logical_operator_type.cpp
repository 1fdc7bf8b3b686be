#include "vellum/common/enums/logical_operator_type.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/enums/explain_format.hpp"

namespace vellum {

namespace {

// Each row: value, enumeration name, display name. Sorted by value.
struct LogicalOperatorTypeRow {
	uint32_t value;
	const char *name;
	const char *display_name;
};

const LogicalOperatorTypeRow LOGICAL_OPERATOR_TYPES[] = {
    {0, "LOGICAL_INVALID", "INVALID"},
    {1, "LOGICAL_PROJECTION", "PROJECTION"},
    {2, "LOGICAL_FILTER", "FILTER"},
    {3, "LOGICAL_AGGREGATE_AND_GROUP_BY", "AGGREGATE"},
    {4, "LOGICAL_WINDOW", "WINDOW"},
    {5, "LOGICAL_UNNEST", "UNNEST"},
    {6, "LOGICAL_LIMIT", "LIMIT"},
    {7, "LOGICAL_ORDER_BY", "ORDER_BY"},
    {8, "LOGICAL_TOP_N", "TOP_N"},
    {10, "LOGICAL_COPY_TO_FILE", "COPY_TO_FILE"},
    {11, "LOGICAL_DISTINCT", "DISTINCT"},
    {12, "LOGICAL_SAMPLE", "SAMPLE"},
    {14, "LOGICAL_PIVOT", "PIVOT"},
    {15, "LOGICAL_COPY_DATABASE", "COPY_DATABASE"},
    {25, "LOGICAL_GET", "GET"},
    {26, "LOGICAL_CHUNK_GET", "CHUNK_GET"},
    {27, "LOGICAL_DELIM_GET", "DELIM_GET"},
    {28, "LOGICAL_EXPRESSION_GET", "EXPRESSION_GET"},
    {29, "LOGICAL_DUMMY_SCAN", "DUMMY_SCAN"},
    {30, "LOGICAL_EMPTY_RESULT", "EMPTY_RESULT"},
    {31, "LOGICAL_CTE_REF", "CTE_SCAN"},
    {50, "LOGICAL_JOIN", "JOIN"},
    {51, "LOGICAL_DELIM_JOIN", "DELIM_JOIN"},
    {52, "LOGICAL_COMPARISON_JOIN", "COMPARISON_JOIN"},
    {53, "LOGICAL_ANY_JOIN", "ANY_JOIN"},
    {54, "LOGICAL_CROSS_PRODUCT", "CROSS_PRODUCT"},
    {55, "LOGICAL_POSITIONAL_JOIN", "POSITIONAL_JOIN"},
    {56, "LOGICAL_ASOF_JOIN", "ASOF_JOIN"},
    {57, "LOGICAL_DEPENDENT_JOIN", "DEPENDENT_JOIN"},
    {75, "LOGICAL_UNION", "UNION"},
    {76, "LOGICAL_EXCEPT", "EXCEPT"},
    {77, "LOGICAL_INTERSECT", "INTERSECT"},
    {78, "LOGICAL_RECURSIVE_CTE", "REC_CTE"},
    {79, "LOGICAL_MATERIALIZED_CTE", "CTE"},
    {100, "LOGICAL_INSERT", "INSERT"},
    {101, "LOGICAL_DELETE", "DELETE"},
    {102, "LOGICAL_UPDATE", "UPDATE"},
    {103, "LOGICAL_MERGE_INTO", "MERGE_INTO"},
    {125, "LOGICAL_ALTER", "ALTER"},
    {126, "LOGICAL_CREATE_TABLE", "CREATE_TABLE"},
    {127, "LOGICAL_CREATE_INDEX", "CREATE_INDEX"},
    {128, "LOGICAL_CREATE_SEQUENCE", "CREATE_SEQUENCE"},
    {129, "LOGICAL_CREATE_VIEW", "CREATE_VIEW"},
    {130, "LOGICAL_CREATE_SCHEMA", "CREATE_SCHEMA"},
    {131, "LOGICAL_CREATE_MACRO", "CREATE_MACRO"},
    {132, "LOGICAL_DROP", "DROP"},
    {133, "LOGICAL_PRAGMA", "PRAGMA"},
    {134, "LOGICAL_TRANSACTION", "TRANSACTION"},
    {135, "LOGICAL_CREATE_TYPE", "CREATE_TYPE"},
    {136, "LOGICAL_ATTACH", "ATTACH"},
    {137, "LOGICAL_DETACH", "DETACH"},
    {150, "LOGICAL_EXPLAIN", "EXPLAIN"},
    {175, "LOGICAL_PREPARE", "PREPARE"},
    {176, "LOGICAL_EXECUTE", "EXECUTE"},
    {177, "LOGICAL_EXPORT", "EXPORT"},
    {178, "LOGICAL_VACUUM", "VACUUM"},
    {179, "LOGICAL_SET", "SET"},
    {180, "LOGICAL_LOAD", "LOAD"},
    {181, "LOGICAL_RESET", "RESET"},
    {182, "LOGICAL_UPDATE_EXTENSIONS", "UPDATE_EXTENSIONS"},
    {190, "LOGICAL_CREATE_SECRET", "CREATE_SECRET"},
    {255, "LOGICAL_EXTENSION_OPERATOR", "CUSTOM_OP"},
};


} // namespace

std::string LogicalOperatorToString(LogicalOperatorType type) {
	for (auto &row : LOGICAL_OPERATOR_TYPES) {
		if (row.value == static_cast<uint32_t>(type)) {
			return row.display_name;
		}
	}
	return "INVALID";
}

template <>
const char *EnumUtil::ToChars<LogicalOperatorType>(LogicalOperatorType value) {
	for (auto &row : LOGICAL_OPERATOR_TYPES) {
		if (row.value == static_cast<uint32_t>(value)) {
			return row.name;
		}
	}
	throw NotImplementedException("Enum value: unrecognized enum value \"%d\" for enum \"%s\"",
	                              static_cast<uint32_t>(value), "LogicalOperatorType");
}

template <>
LogicalOperatorType EnumUtil::FromString<LogicalOperatorType>(const char *value) {
	for (auto &row : LOGICAL_OPERATOR_TYPES) {
		if (StringUtil::CIEquals(row.name, value)) {
			return static_cast<LogicalOperatorType>(row.value);
		}
	}
	throw NotImplementedException("Enum value: unrecognized value \"%s\" for enum \"%s\"", std::string(value),
	                              "LogicalOperatorType");
}

} // namespace vellum
