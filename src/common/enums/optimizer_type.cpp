#include "vellum/common/enums/optimizer_type.hpp"

#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

namespace {

struct OptimizerNameRow {
	OptimizerType type;
	const char *name;
};

// The names users write. limit_pushdown and top_n stand before build_side_probe_side, as the
// list of all optimizers shows them.
const OptimizerNameRow OPTIMIZER_NAMES[] = {{OptimizerType::EXPRESSION_REWRITER, "expression_rewriter"},
                                            {OptimizerType::FILTER_PULLUP, "filter_pullup"},
                                            {OptimizerType::FILTER_PUSHDOWN, "filter_pushdown"},
                                            {OptimizerType::EMPTY_RESULT_PULLUP, "empty_result_pullup"},
                                            {OptimizerType::CTE_FILTER_PUSHER, "cte_filter_pusher"},
                                            {OptimizerType::REGEX_RANGE, "regex_range"},
                                            {OptimizerType::IN_CLAUSE, "in_clause"},
                                            {OptimizerType::JOIN_ORDER, "join_order"},
                                            {OptimizerType::DELIMINATOR, "deliminator"},
                                            {OptimizerType::UNNEST_REWRITER, "unnest_rewriter"},
                                            {OptimizerType::UNUSED_COLUMNS, "unused_columns"},
                                            {OptimizerType::STATISTICS_PROPAGATION, "statistics_propagation"},
                                            {OptimizerType::COMMON_SUBEXPRESSIONS, "common_subexpressions"},
                                            {OptimizerType::COMMON_AGGREGATE, "common_aggregate"},
                                            {OptimizerType::COLUMN_LIFETIME, "column_lifetime"},
                                            {OptimizerType::LIMIT_PUSHDOWN, "limit_pushdown"},
                                            {OptimizerType::TOP_N, "top_n"},
                                            {OptimizerType::BUILD_SIDE_PROBE_SIDE, "build_side_probe_side"},
                                            {OptimizerType::COMPRESSED_MATERIALIZATION, "compressed_materialization"},
                                            {OptimizerType::DUPLICATE_GROUPS, "duplicate_groups"},
                                            {OptimizerType::REORDER_FILTER, "reorder_filter"},
                                            {OptimizerType::SAMPLING_PUSHDOWN, "sampling_pushdown"},
                                            {OptimizerType::JOIN_FILTER_PUSHDOWN, "join_filter_pushdown"},
                                            {OptimizerType::EXTENSION, "extension"},
                                            {OptimizerType::MATERIALIZED_CTE, "materialized_cte"},
                                            {OptimizerType::SUM_REWRITER, "sum_rewriter"},
                                            {OptimizerType::LATE_MATERIALIZATION, "late_materialization"},
                                            {OptimizerType::CTE_INLINING, "cte_inlining"}};

const EnumNameEntry OPTIMIZER_ENUMERATORS[] = {{0, "INVALID"},
                                               {1, "EXPRESSION_REWRITER"},
                                               {2, "FILTER_PULLUP"},
                                               {3, "FILTER_PUSHDOWN"},
                                               {4, "EMPTY_RESULT_PULLUP"},
                                               {5, "CTE_FILTER_PUSHER"},
                                               {6, "REGEX_RANGE"},
                                               {7, "IN_CLAUSE"},
                                               {8, "JOIN_ORDER"},
                                               {9, "DELIMINATOR"},
                                               {10, "UNNEST_REWRITER"},
                                               {11, "UNUSED_COLUMNS"},
                                               {12, "STATISTICS_PROPAGATION"},
                                               {13, "COMMON_SUBEXPRESSIONS"},
                                               {14, "COMMON_AGGREGATE"},
                                               {15, "COLUMN_LIFETIME"},
                                               {16, "BUILD_SIDE_PROBE_SIDE"},
                                               {17, "LIMIT_PUSHDOWN"},
                                               {18, "TOP_N"},
                                               {19, "COMPRESSED_MATERIALIZATION"},
                                               {20, "DUPLICATE_GROUPS"},
                                               {21, "REORDER_FILTER"},
                                               {22, "SAMPLING_PUSHDOWN"},
                                               {23, "JOIN_FILTER_PUSHDOWN"},
                                               {24, "EXTENSION"},
                                               {25, "MATERIALIZED_CTE"},
                                               {26, "SUM_REWRITER"},
                                               {27, "LATE_MATERIALIZATION"},
                                               {28, "CTE_INLINING"}};

} // namespace

std::string OptimizerTypeToString(OptimizerType type) {
	for (auto &row : OPTIMIZER_NAMES) {
		if (row.type == type) {
			return row.name;
		}
	}
	throw InternalException("Invalid optimizer type");
}

OptimizerType OptimizerTypeFromString(const std::string &name) {
	for (auto &row : OPTIMIZER_NAMES) {
		if (name == row.name) {
			return row.type;
		}
	}
	throw ParserException("Optimizer type \"%s\" not recognized\n%s", name,
	                      StringUtil::CandidatesErrorMessage(ListAllOptimizers(), name, "Candidate optimizers"));
}

vector<std::string> ListAllOptimizers() {
	vector<std::string> result;
	for (auto &row : OPTIMIZER_NAMES) {
		result.emplace_back(row.name);
	}
	return result;
}

template <>
const char *EnumUtil::ToChars<OptimizerType>(OptimizerType value) {
	return EnumNameLookup(OPTIMIZER_ENUMERATORS, "OptimizerType", static_cast<uint32_t>(value));
}

template <>
OptimizerType EnumUtil::FromString<OptimizerType>(const char *value) {
	return static_cast<OptimizerType>(EnumValueLookup(OPTIMIZER_ENUMERATORS, "OptimizerType", value));
}

} // namespace vellum
