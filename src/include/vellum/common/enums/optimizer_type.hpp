#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/vector.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! The passes of the optimizer, in the order of their names table. A pass whose type is in the
//! configuration's `disabled_optimizers` is skipped.
enum class OptimizerType : uint32_t {
	INVALID = 0,
	EXPRESSION_REWRITER = 1,
	FILTER_PULLUP = 2,
	FILTER_PUSHDOWN = 3,
	EMPTY_RESULT_PULLUP = 4,
	CTE_FILTER_PUSHER = 5,
	REGEX_RANGE = 6,
	IN_CLAUSE = 7,
	JOIN_ORDER = 8,
	DELIMINATOR = 9,
	UNNEST_REWRITER = 10,
	UNUSED_COLUMNS = 11,
	STATISTICS_PROPAGATION = 12,
	COMMON_SUBEXPRESSIONS = 13,
	COMMON_AGGREGATE = 14,
	COLUMN_LIFETIME = 15,
	BUILD_SIDE_PROBE_SIDE = 16,
	LIMIT_PUSHDOWN = 17,
	TOP_N = 18,
	COMPRESSED_MATERIALIZATION = 19,
	DUPLICATE_GROUPS = 20,
	REORDER_FILTER = 21,
	SAMPLING_PUSHDOWN = 22,
	JOIN_FILTER_PUSHDOWN = 23,
	EXTENSION = 24,
	MATERIALIZED_CTE = 25,
	SUM_REWRITER = 26,
	LATE_MATERIALIZATION = 27,
	CTE_INLINING = 28
};

//! The lower-case name users write in `disabled_optimizers` ("expression_rewriter").
//! InternalException for INVALID and values without a name.
std::string OptimizerTypeToString(OptimizerType type);
//! The type of a lower-case name, compared exactly. ParserException "Optimizer type \"%s\" not
//! recognized\n%s" with the closest names after "Candidate optimizers" for an unknown name.
OptimizerType OptimizerTypeFromString(const std::string &name);
//! Every name, in the order of the names table.
vector<std::string> ListAllOptimizers();

template <>
const char *EnumUtil::ToChars<OptimizerType>(OptimizerType value);
template <>
OptimizerType EnumUtil::FromString<OptimizerType>(const char *value);

} // namespace vellum
