#pragma once

#include "vellum/parser/grammar/parse_node.hpp"

// The parse nodes of queries and table references. Field order is that of the
// records the grammar fills; a field the grammar leaves alone stays zero, null
// or false.
namespace vellum_grammar {

struct PNAlias;
struct PNIntoClause;
struct PNPivotCommand;
struct PNRangeVar;
struct PNSampleSpec;
struct PNWithClause;

//! The set operation of a SELECT node.
enum PNSetOperation : int32_t {
	SET_OPERATION_NONE = 0,
	SET_OPERATION_UNION = 1,
	SET_OPERATION_INTERSECT = 2,
	SET_OPERATION_EXCEPT = 3,
	SET_OPERATION_UNION_BY_NAME = 4
};

//! One SELECT core, a VALUES list, a set operation or a PIVOT/UNPIVOT body.
struct PNSelectStmt {
	PNNodeTag type;
	//! null: no DISTINCT; one null element: DISTINCT; expressions: DISTINCT ON.
	PNList *distinct_list;
	PNIntoClause *into;
	PNList *target_list;
	PNList *from_list;
	PNNode *where_expr;
	PNList *group_list;
	PNNode *having_expr;
	PNList *window_list;
	PNNode *qualify_expr;
	//! VALUES rows, each a list of expressions.
	PNList *values_rows;
	PNPivotCommand *pivot;
	PNList *sort_list;
	PNNode *offset_expr;
	//! The LIMIT value, or a PNPercentLimit.
	PNNode *limit_expr;
	PNSampleSpec *sample;
	PNList *locking_list;
	PNWithClause *with;
	PNSetOperation set_kind;
	bool set_all;
	bool from_first;
	//! OFFSET written before LIMIT, or no OFFSET at all.
	bool offset_first;
	PNSelectStmt *left;
	PNSelectStmt *right;
};

//! The table of SELECT ... INTO and CREATE TABLE ... AS.
struct PNIntoClause {
	PNNodeTag type;
	PNRangeVar *relation;
	PNList *column_names;
	PNList *options;
	int on_commit;
	char *tablespace_name;
	PNNode *view_definition;
	bool without_data;
};

struct PNWithClause {
	PNNodeTag type;
	PNList *ctes;
	bool recursive;
	int location;
};

enum PNCTEMaterialize : int32_t { CTE_HINT_DEFAULT = 0, CTE_HINT_ALWAYS = 1, CTE_HINT_NEVER = 2 };

struct PNCommonTableExpr {
	PNNodeTag type;
	char *name;
	PNList *column_names;
	PNCTEMaterialize materialized;
	PNNode *query;
	int location;
	bool recursive;
	//! USING KEY columns; a one-element list holding null when absent.
	PNList *key_list;
};

enum PNSortByDir : int32_t {
	SORT_DIRECTION_DEFAULT = 0,
	SORT_DIRECTION_ASCENDING = 1,
	SORT_DIRECTION_DESCENDING = 2,
	SORT_DIRECTION_USING = 3
};

enum PNSortByNulls : int32_t { SORT_NULLS_DEFAULT = 0, SORT_NULLS_FIRST = 1, SORT_NULLS_LAST = 2 };

struct PNSortBy {
	PNNodeTag type;
	PNNode *node;
	PNSortByDir direction;
	PNSortByNulls nulls;
	PNList *using_operator;
	int location;
};

enum PNLockStrength : int32_t {
	LOCK_STRENGTH_NONE = 0,
	LOCK_STRENGTH_KEY_SHARE = 1,
	LOCK_STRENGTH_SHARE = 2,
	LOCK_STRENGTH_NO_KEY_UPDATE = 3,
	LOCK_STRENGTH_UPDATE = 4
};

enum PNLockWaitPolicy : int32_t { LOCK_WAIT_BLOCK = 0, LOCK_WAIT_SKIP = 1, LOCK_WAIT_ERROR = 2 };

struct PNLockingClause {
	PNNodeTag type;
	PNList *locked_relations;
	PNLockStrength lock_strength;
	PNLockWaitPolicy wait_mode;
};

enum GroupingSetKind : int32_t {
	GROUPING_SET_EMPTY = 0,
	GROUPING_SET_SIMPLE = 1,
	GROUPING_SET_ROLLUP = 2,
	GROUPING_SET_CUBE = 3,
	GROUPING_SET_SETS = 4,
	GROUPING_SET_ALL = 5
};

struct PNGroupingSet {
	PNNodeTag type;
	GroupingSetKind kind;
	PNList *content;
	int location;
};

enum PNPersistence : char { PERSISTENCE_TEMPORARY = 0, PERSISTENCE_UNLOGGED = 1, PERSISTENCE_PERMANENT = 2 };

struct PNAtClause {
	PNNodeTag type;
	char *unit;
	PNNode *expr;
};

//! A named table, view or file.
struct PNRangeVar {
	PNNodeTag type;
	char *catalog;
	char *schema;
	char *name;
	bool include_inheritors;
	PNPersistence persistence;
	PNAtClause *at_clause;
	PNAlias *alias;
	int location;
	PNSampleSpec *sample;
};

struct PNAlias {
	PNNodeTag type;
	char *alias_name;
	PNList *column_aliases;
};

enum PNJoinType : int32_t {
	JOIN_KIND_INNER = 0,
	JOIN_KIND_LEFT = 1,
	JOIN_KIND_FULL = 2,
	JOIN_KIND_RIGHT = 3,
	JOIN_KIND_SEMI = 4,
	JOIN_KIND_ANTI = 5,
	JOIN_KIND_POSITIONAL = 8
};

enum PNJoinRefType : int32_t { JOIN_REFERENCE_REGULAR = 0, JOIN_REFERENCE_NATURAL = 1, JOIN_REFERENCE_ASOF = 2 };

struct PNJoinExpr {
	PNNodeTag type;
	PNJoinType join_type;
	PNJoinRefType join_ref_type;
	PNNode *left;
	PNNode *right;
	PNList *using_list;
	PNNode *join_condition;
	PNAlias *alias;
	int range_index;
	int location;
};

struct PNRangeSubselect {
	PNNodeTag type;
	bool lateral;
	PNNode *subquery;
	PNAlias *alias;
	PNSampleSpec *sample;
};

struct PNRangeFunction {
	PNNodeTag type;
	bool lateral;
	bool ordinality;
	bool is_rows_from;
	//! Two-element lists: [function call, column definitions or null].
	PNList *functions;
	PNAlias *alias;
	PNList *column_defs;
	PNSampleSpec *sample;
};

//! A select-list item (or an INSERT/UPDATE target column).
struct PNResTarget {
	PNNodeTag type;
	char *name;
	PNList *indirection;
	PNNode *value;
	int location;
};

struct PNSampleAmount {
	PNNodeTag type;
	bool is_percentage;
	PNNode *value;
};

struct PNSampleSpec {
	PNNodeTag type;
	PNSampleAmount *size;
	char *method;
	bool has_seed;
	int seed;
	int location;
};

struct PNPercentLimit {
	PNNodeTag type;
	PNNode *limit;
};

//! The body of a PIVOT or UNPIVOT statement.
struct PNPivotCommand {
	PNNodeTag type;
	PNNode *source;
	PNList *aggregates;
	PNList *value_names;
	PNList *columns;
	PNList *groups;
	int location;
};

//! One pivot or unpivot column: the columns it reads or produces and their values (a list, a
//! subquery or the name of an enum).
struct PNPivot {
	PNNodeTag type;
	PNList *pivot_columns;
	PNList *unpivot_columns;
	PNList *pivot_values;
	PNNode *subquery;
	char *pivot_enum;
};

//! PIVOT or UNPIVOT written after a table reference.
struct PNPivotExpr {
	PNNodeTag type;
	PNNode *source;
	PNList *aggregates;
	PNList *unpivots;
	PNList *pivots;
	PNList *groups;
	PNAlias *alias;
	bool include_nulls;
	int location;
};

enum PNDefElemAction : int32_t { DEFELEM_UNSPEC = 0, DEFELEM_SET = 1, DEFELEM_ADD = 2, DEFELEM_DROP = 3 };

struct PNDefElem {
	PNNodeTag type;
	char *option_namespace;
	char *option_name;
	PNNode *arg;
	PNDefElemAction option_action;
	int location;
};

//! One statement of the text: where it starts and how long it is (0: up to
//! the end of the text).
struct PNRawStmt {
	PNNodeTag type;
	PNNode *statement;
	int location;
	int length;
};

} // namespace vellum_grammar
