#include "vellum/common/enums/physical_operator_type.hpp"

#include "vellum/common/enums/enum_name_table.hpp"

namespace vellum {

namespace {

const EnumNameEntry PHYSICAL_OPERATOR_TYPE_NAMES[] = {
    {0, "INVALID"},
    {1, "ORDER_BY"},
    {2, "LIMIT"},
    {3, "STREAMING_LIMIT"},
    {4, "LIMIT_PERCENT"},
    {5, "TOP_N"},
    {6, "WINDOW"},
    {7, "UNNEST"},
    {8, "UNGROUPED_AGGREGATE"},
    {9, "HASH_GROUP_BY"},
    {10, "PERFECT_HASH_GROUP_BY"},
    {11, "PARTITIONED_AGGREGATE"},
    {12, "FILTER"},
    {13, "PROJECTION"},
    {14, "COPY_TO_FILE"},
    {15, "BATCH_COPY_TO_FILE"},
    {16, "RESERVOIR_SAMPLE"},
    {17, "STREAMING_SAMPLE"},
    {18, "STREAMING_WINDOW"},
    {19, "PIVOT"},
    {20, "COPY_DATABASE"},
    {21, "TABLE_SCAN"},
    {22, "DUMMY_SCAN"},
    {23, "COLUMN_DATA_SCAN"},
    {24, "CHUNK_SCAN"},
    {25, "RECURSIVE_CTE_SCAN"},
    {26, "RECURSIVE_RECURRING_CTE_SCAN"},
    {27, "CTE_SCAN"},
    {28, "DELIM_SCAN"},
    {29, "EXPRESSION_SCAN"},
    {30, "POSITIONAL_SCAN"},
    {31, "BLOCKWISE_NL_JOIN"},
    {32, "NESTED_LOOP_JOIN"},
    {33, "HASH_JOIN"},
    {34, "CROSS_PRODUCT"},
    {35, "PIECEWISE_MERGE_JOIN"},
    {36, "IE_JOIN"},
    {37, "LEFT_DELIM_JOIN"},
    {38, "RIGHT_DELIM_JOIN"},
    {39, "POSITIONAL_JOIN"},
    {40, "ASOF_JOIN"},
    {41, "UNION"},
    {42, "RECURSIVE_CTE"},
    {43, "RECURSIVE_KEY_CTE"},
    {44, "CTE"},
    {45, "INSERT"},
    {46, "BATCH_INSERT"},
    {47, "DELETE_OPERATOR"},
    {48, "UPDATE"},
    {49, "MERGE_INTO"},
    {50, "CREATE_TABLE"},
    {51, "CREATE_TABLE_AS"},
    {52, "BATCH_CREATE_TABLE_AS"},
    {53, "CREATE_INDEX"},
    {54, "ALTER"},
    {55, "CREATE_SEQUENCE"},
    {56, "CREATE_VIEW"},
    {57, "CREATE_SCHEMA"},
    {58, "CREATE_MACRO"},
    {59, "DROP"},
    {60, "PRAGMA"},
    {61, "TRANSACTION"},
    {62, "CREATE_TYPE"},
    {63, "ATTACH"},
    {64, "DETACH"},
    {65, "EXPLAIN"},
    {66, "EXPLAIN_ANALYZE"},
    {67, "EMPTY_RESULT"},
    {68, "EXECUTE"},
    {69, "PREPARE"},
    {70, "VACUUM"},
    {71, "EXPORT"},
    {72, "SET"},
    {73, "SET_VARIABLE"},
    {74, "LOAD"},
    {75, "INOUT_FUNCTION"},
    {76, "RESULT_COLLECTOR"},
    {77, "RESET"},
    {78, "EXTENSION"},
    {79, "VERIFY_VECTOR"},
    {80, "UPDATE_EXTENSIONS"},
    {81, "CREATE_SECRET"},
};

} // namespace

template <>
const char *EnumUtil::ToChars<PhysicalOperatorType>(PhysicalOperatorType value) {
	return EnumNameLookup(PHYSICAL_OPERATOR_TYPE_NAMES, "PhysicalOperatorType", static_cast<uint32_t>(value));
}

template <>
PhysicalOperatorType EnumUtil::FromString<PhysicalOperatorType>(const char *value) {
	return static_cast<PhysicalOperatorType>(
	    EnumValueLookup(PHYSICAL_OPERATOR_TYPE_NAMES, "PhysicalOperatorType", value));
}

std::string PhysicalOperatorToString(PhysicalOperatorType type) {
	switch (type) {
	case PhysicalOperatorType::RECURSIVE_CTE_SCAN:
		return "REC_CTE_SCAN";
	case PhysicalOperatorType::RECURSIVE_RECURRING_CTE_SCAN:
		return "REC_REC_CTE_SCAN";
	case PhysicalOperatorType::RECURSIVE_CTE:
		return "REC_CTE";
	case PhysicalOperatorType::RECURSIVE_KEY_CTE:
		return "REC_KEY_CTE";
	case PhysicalOperatorType::DELETE_OPERATOR:
		return "DELETE";
	default:
		break;
	}
	for (auto &entry : PHYSICAL_OPERATOR_TYPE_NAMES) {
		if (entry.value == static_cast<uint32_t>(type)) {
			return entry.name;
		}
	}
	return "INVALID";
}

} // namespace vellum
