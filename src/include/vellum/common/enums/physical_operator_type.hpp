#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! The kind of a physical operator. Stored in one byte; the numbering is shared with plan
//! renderings and profiles, so never renumber.
enum class PhysicalOperatorType : uint8_t {
	INVALID = 0,
	ORDER_BY = 1,
	LIMIT = 2,
	STREAMING_LIMIT = 3,
	LIMIT_PERCENT = 4,
	TOP_N = 5,
	WINDOW = 6,
	UNNEST = 7,
	UNGROUPED_AGGREGATE = 8,
	HASH_GROUP_BY = 9,
	PERFECT_HASH_GROUP_BY = 10,
	PARTITIONED_AGGREGATE = 11,
	FILTER = 12,
	PROJECTION = 13,
	COPY_TO_FILE = 14,
	BATCH_COPY_TO_FILE = 15,
	RESERVOIR_SAMPLE = 16,
	STREAMING_SAMPLE = 17,
	STREAMING_WINDOW = 18,
	PIVOT = 19,
	COPY_DATABASE = 20,
	TABLE_SCAN = 21,
	DUMMY_SCAN = 22,
	COLUMN_DATA_SCAN = 23,
	CHUNK_SCAN = 24,
	RECURSIVE_CTE_SCAN = 25,
	RECURSIVE_RECURRING_CTE_SCAN = 26,
	CTE_SCAN = 27,
	DELIM_SCAN = 28,
	EXPRESSION_SCAN = 29,
	POSITIONAL_SCAN = 30,
	BLOCKWISE_NL_JOIN = 31,
	NESTED_LOOP_JOIN = 32,
	HASH_JOIN = 33,
	CROSS_PRODUCT = 34,
	PIECEWISE_MERGE_JOIN = 35,
	IE_JOIN = 36,
	LEFT_DELIM_JOIN = 37,
	RIGHT_DELIM_JOIN = 38,
	POSITIONAL_JOIN = 39,
	ASOF_JOIN = 40,
	UNION = 41,
	RECURSIVE_CTE = 42,
	RECURSIVE_KEY_CTE = 43,
	CTE = 44,
	INSERT = 45,
	BATCH_INSERT = 46,
	DELETE_OPERATOR = 47,
	UPDATE = 48,
	MERGE_INTO = 49,
	CREATE_TABLE = 50,
	CREATE_TABLE_AS = 51,
	BATCH_CREATE_TABLE_AS = 52,
	CREATE_INDEX = 53,
	ALTER = 54,
	CREATE_SEQUENCE = 55,
	CREATE_VIEW = 56,
	CREATE_SCHEMA = 57,
	CREATE_MACRO = 58,
	DROP = 59,
	PRAGMA = 60,
	TRANSACTION = 61,
	CREATE_TYPE = 62,
	ATTACH = 63,
	DETACH = 64,
	EXPLAIN = 65,
	EXPLAIN_ANALYZE = 66,
	EMPTY_RESULT = 67,
	EXECUTE = 68,
	PREPARE = 69,
	VACUUM = 70,
	EXPORT = 71,
	SET = 72,
	SET_VARIABLE = 73,
	LOAD = 74,
	INOUT_FUNCTION = 75,
	RESULT_COLLECTOR = 76,
	RESET = 77,
	EXTENSION = 78,
	VERIFY_VECTOR = 79,
	UPDATE_EXTENSIONS = 80,
	CREATE_SECRET = 81
};

//! The display name of an operator kind: the enumerator's name, except for a few recursive
//! CTE kinds and the delete operator, which read shorter; "INVALID" for a value without a name.
std::string PhysicalOperatorToString(PhysicalOperatorType type);

template <>
const char *EnumUtil::ToChars<PhysicalOperatorType>(PhysicalOperatorType value);
template <>
PhysicalOperatorType EnumUtil::FromString<PhysicalOperatorType>(const char *value);

} // namespace vellum
