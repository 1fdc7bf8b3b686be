#pragma once

#include "vellum/parser/grammar/parse_node.hpp"

// The parse nodes of expressions and type names.
namespace vellum_grammar {

struct PNTypeName;
struct PNWindowDef;

enum PNAExpr_Kind : int32_t {
	AEXPR_KIND_OPERATOR = 0,
	AEXPR_KIND_OPERATOR_ANY = 1,
	AEXPR_KIND_OPERATOR_ALL = 2,
	AEXPR_KIND_IS_DISTINCT = 3,
	AEXPR_KIND_IS_NOT_DISTINCT = 4,
	AEXPR_KIND_NULLIF = 5,
	AEXPR_KIND_IS_OF = 6,
	AEXPR_KIND_IN_LIST = 7,
	AEXPR_KIND_LIKE = 8,
	AEXPR_KIND_ILIKE = 9,
	AEXPR_KIND_GLOB = 10,
	AEXPR_KIND_SIMILAR_TO = 11,
	AEXPR_KIND_BETWEEN = 12,
	AEXPR_KIND_NOT_BETWEEN = 13,
	AEXPR_KIND_BETWEEN_SYMMETRIC = 14,
	AEXPR_KIND_NOT_BETWEEN_SYMMETRIC = 15,
	AEXPR_KIND_PARENTHESES = 16
};

//! An operator application.
struct PNAExpr {
	PNNodeTag type;
	PNAExpr_Kind kind;
	//! The operator name: string values, possibly schema-qualified.
	PNList *name;
	PNNode *left_operand;
	//! Null for a postfix operator; a list for IN, BETWEEN and IS OF.
	PNNode *right_operand;
	int location;
};

enum PNBoolExprType : int32_t { BOOL_EXPR_AND = 0, BOOL_EXPR_OR = 1, BOOL_EXPR_NOT = 2 };

struct PNBoolExpr {
	PNNodeTag type;
	PNBoolExprType bool_op;
	PNList *args;
	int location;
};

struct PNColumnRef {
	PNNodeTag type;
	//! String values; the last may be a PNAStar.
	PNList *fields;
	int location;
};

struct PNParamRef {
	PNNodeTag type;
	//! n of $n or ?n; 0 for a bare ? and for a named parameter.
	int number;
	int location;
	char *name;
};

struct PNAConst {
	PNNodeTag type;
	PNValue value;
	int location;
};

struct PNAStar {
	PNNodeTag type;
	char *relation;
	PNNode *expr;
	PNList *except_list;
	PNList *replace_list;
	PNList *rename_list;
	bool columns;
	bool unpacked;
	int location;
};

struct PNAIndices {
	PNNodeTag type;
	bool is_slice;
	PNNode *lower;
	PNNode *upper;
	PNNode *step;
};

struct PNAIndirection {
	PNNodeTag type;
	PNNode *arg;
	//! String values, PNAIndices, PNFuncCall (method calls) and a final PNAStar.
	PNList *indirection;
};

enum PNNullTreatment : int32_t { NULL_TREATMENT_DEFAULT = 0, NULL_TREATMENT_RESPECT = 1, NULL_TREATMENT_IGNORE = 2 };

struct PNFuncCall {
	PNNodeTag type;
	PNList *function_name;
	PNList *args;
	PNList *order_list;
	PNNode *filter_clause;
	bool export_state;
	bool within_group;
	bool star_argument;
	bool distinct_arguments;
	PNNullTreatment null_treatment;
	bool variadic;
	PNWindowDef *window_definition;
	int location;
};

struct PNNamedArgExpr {
	PNNodeTag type;
	PNNode *arg;
	char *name;
	int argument_number;
	int location;
};

struct PNTypeCast {
	PNNodeTag type;
	PNNode *arg;
	PNTypeName *type_name;
	int try_cast;
	int location;
};

struct PNCollateClause {
	PNNodeTag type;
	PNNode *arg;
	PNList *collation_name;
	int location;
};

struct PNTypeName {
	PNNodeTag type;
	PNList *names;
	uint32_t type_id;
	bool is_setof;
	bool is_percent_type;
	//! Modifier expressions; for STRUCT and UNION [name, type] pairs, for MAP types.
	PNList *modifiers;
	int modifier_value;
	//! Integer values: the size of each bracket pair, -1 without a size.
	PNList *array_bounds;
	int location;
};

enum PNSubLinkType : int32_t {
	SUBLINK_KIND_EXISTS = 0,
	SUBLINK_KIND_ALL = 1,
	SUBLINK_KIND_ANY = 2,
	SUBLINK_KIND_ROWCOMPARE = 3,
	SUBLINK_KIND_SCALAR = 4,
	SUBLINK_KIND_MULTIEXPR = 5,
	SUBLINK_KIND_ARRAY = 6,
	SUBLINK_KIND_CTE = 7
};

struct PNSubLink {
	PNNodeTag type;
	PNSubLinkType sublink_type;
	int sublink_number;
	PNNode *test_expression;
	PNList *operator_name;
	PNNode *subquery;
	int location;
};

struct PNCaseExpr {
	PNNodeTag type;
	uint32_t case_type;
	uint32_t case_collation;
	PNNode *arg;
	PNList *args;
	PNNode *default_result;
	int location;
};

struct PNCaseWhen {
	PNNodeTag type;
	PNNode *expr;
	PNNode *result;
	int location;
};

enum PNNullTestType : int32_t { NULL_TEST_NULL = 0, NULL_TEST_NOT_NULL = 1 };

struct PNNullTest {
	PNNodeTag type;
	PNNode *arg;
	PNNullTestType null_test_type;
	bool is_row_test;
	int location;
};

enum PNBoolTestType : int32_t {
	BOOL_TEST_TRUE = 0,
	BOOL_TEST_NOT_TRUE = 1,
	BOOL_TEST_FALSE = 2,
	BOOL_TEST_NOT_FALSE = 3,
	BOOL_TEST_UNKNOWN = 4,
	BOOL_TEST_NOT_UNKNOWN = 5
};

struct PNBooleanTest {
	PNNodeTag type;
	PNNode *arg;
	PNBoolTestType bool_test_type;
	int location;
};

struct PNCoalesceExpr {
	PNNodeTag type;
	uint32_t coalesce_type;
	uint32_t coalesce_collation;
	PNList *args;
	int location;
};

struct PNSetToDefault {
	PNNodeTag type;
	uint32_t type_id;
	int32_t type_modifier;
	uint32_t collation;
	int location;
};

struct PNGroupingFunc {
	PNNodeTag type;
	PNList *args;
	PNList *refs;
	PNList *cols;
	uint32_t levels_up;
	int location;
};

// Frame option bits of a window definition.
constexpr int FRAME_NONDEFAULT = 0x1;
constexpr int FRAME_RANGE = 0x2;
constexpr int FRAME_ROWS = 0x4;
constexpr int FRAME_GROUPS = 0x8;
constexpr int FRAME_BETWEEN = 0x10;
constexpr int FRAME_START_UNBOUNDED_PRECEDING = 0x20;
constexpr int FRAME_END_UNBOUNDED_PRECEDING = 0x40;
constexpr int FRAME_START_UNBOUNDED_FOLLOWING = 0x80;
constexpr int FRAME_END_UNBOUNDED_FOLLOWING = 0x100;
constexpr int FRAME_START_CURRENT_ROW = 0x200;
constexpr int FRAME_END_CURRENT_ROW = 0x400;
constexpr int FRAME_START_OFFSET_PRECEDING = 0x800;
constexpr int FRAME_END_OFFSET_PRECEDING = 0x1000;
constexpr int FRAME_START_OFFSET_FOLLOWING = 0x2000;
constexpr int FRAME_END_OFFSET_FOLLOWING = 0x4000;
constexpr int FRAME_EXCLUDE_CURRENT_ROW = 0x8000;
constexpr int FRAME_EXCLUDE_GROUP = 0x10000;
constexpr int FRAME_EXCLUDE_TIES = 0x20000;
//! RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW, the frame when none is written.
constexpr int FRAME_DEFAULT = FRAME_RANGE | FRAME_START_UNBOUNDED_PRECEDING | FRAME_END_CURRENT_ROW;

struct PNWindowDef {
	PNNodeTag type;
	char *name;
	char *reference_name;
	PNList *partition_list;
	PNList *order_list;
	int frame_flags;
	PNNode *start_offset;
	PNNode *end_offset;
	int location;
};

struct PNLambdaFunction {
	PNNodeTag type;
	PNList *params;
	PNNode *function;
	int location;
};

struct PNSingleArrowFunction {
	PNNodeTag type;
	PNNode *lhs;
	PNNode *rhs;
	int location;
};

struct PNIntervalConstant {
	PNNodeTag type;
	//! T_Integer, T_String, or TAExpr for an expression operand.
	int value_kind;
	char *text_value;
	int integer_value;
	PNNode *expression_value;
	PNList *modifiers;
	int location;
};

// Interval unit masks.
constexpr int INTERVAL_MASK_MONTH = 1 << 1;
constexpr int INTERVAL_MASK_YEAR = 1 << 2;
constexpr int INTERVAL_MASK_DAY = 1 << 3;
constexpr int INTERVAL_MASK_HOUR = 1 << 10;
constexpr int INTERVAL_MASK_MINUTE = 1 << 11;
constexpr int INTERVAL_MASK_SECOND = 1 << 12;
constexpr int INTERVAL_MASK_MILLISECOND = 1 << 13;
constexpr int INTERVAL_MASK_MICROSECOND = 1 << 14;
constexpr int INTERVAL_MASK_WEEK = 1 << 24;
constexpr int INTERVAL_MASK_DECADE = 1 << 25;
constexpr int INTERVAL_MASK_CENTURY = 1 << 26;
constexpr int INTERVAL_MASK_MILLENNIUM = 1 << 27;
constexpr int INTERVAL_MASK_QUARTER = 1 << 29;
//! The mask of INTERVAL(p) written without a unit.
constexpr int INTERVAL_FULL_RANGE = 0x7FFF;

struct PNPositionalReference {
	PNNodeTag type;
	int position;
	int location;
};

} // namespace vellum_grammar
