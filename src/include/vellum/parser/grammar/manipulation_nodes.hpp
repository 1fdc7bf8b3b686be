#pragma once

#include "vellum/parser/grammar/query_nodes.hpp"

// The parse nodes of the data-manipulation statements: INSERT, UPDATE, DELETE
// (and TRUNCATE), MERGE INTO, COPY, EXPORT and IMPORT.
namespace vellum_grammar {

enum PNInsertColumnOrder : int32_t { INSERT_COLUMNS_BY_POSITION = 0, INSERT_COLUMNS_BY_NAME = 1 };

//! INSERT OR REPLACE / OR IGNORE.
enum PNOnConflictActionAlias : int32_t {
	ON_CONFLICT_ALIAS_NONE = 0,
	ON_CONFLICT_ALIAS_REPLACE = 1,
	ON_CONFLICT_ALIAS_IGNORE = 2
};

enum PNOnConflictActionKind : int32_t {
	ON_CONFLICT_ACTION_NONE = 0,
	ON_CONFLICT_ACTION_NOTHING = 1,
	ON_CONFLICT_ACTION_UPDATE = 2
};

//! The conflict target of ON CONFLICT.
struct PNInferClause {
	PNNodeTag type;
	//! Index elements; null for ON CONSTRAINT name.
	PNList *index_elements;
	PNNode *where_clause;
};

struct PNOnConflictClause {
	PNNodeTag type;
	PNOnConflictActionKind action;
	PNInferClause *target;
	//! The DO UPDATE SET items (result targets with values).
	PNList *set_list;
	PNNode *where_clause;
};

struct PNInsertStmt {
	PNNodeTag type;
	PNRangeVar *target;
	//! Result targets without values: name and accessors.
	PNList *columns;
	//! A SELECT (also for VALUES); null for DEFAULT VALUES.
	PNNode *source;
	PNOnConflictActionAlias or_action;
	PNOnConflictClause *on_conflict;
	PNList *returning;
	PNWithClause *with_clause;
	PNInsertColumnOrder column_order;
};

//! One column of (a, b) = source in a SET list.
struct PNMultiAssignRef {
	PNNodeTag type;
	PNNode *source;
	int column_number;
	int column_count;
};

struct PNUpdateStmt {
	PNNodeTag type;
	PNRangeVar *target;
	PNList *set_list;
	PNNode *where_clause;
	PNList *from_clause;
	PNList *returning;
	PNWithClause *with_clause;
};

//! DELETE, and TRUNCATE with only the target set.
struct PNDeleteStmt {
	PNNodeTag type;
	PNRangeVar *target;
	PNList *using_list;
	PNNode *where_clause;
	PNList *returning;
	PNWithClause *with_clause;
};

enum PNMergeMatchKind : int32_t {
	MERGE_MATCH_MATCHED = 0,
	MERGE_MATCH_NOT_MATCHED_BY_TARGET = 1,
	MERGE_MATCH_NOT_MATCHED_BY_SOURCE = 2
};

enum PNMergeActionKind : int32_t {
	MERGE_ACTION_UPDATE = 0,
	MERGE_ACTION_DELETE = 1,
	MERGE_ACTION_INSERT = 2,
	MERGE_ACTION_DO_NOTHING = 3,
	MERGE_ACTION_ERROR = 4
};

//! One WHEN clause of MERGE INTO.
struct PNMatchAction {
	PNNodeTag type;
	PNMergeMatchKind match_kind;
	PNNode *condition;
	PNMergeActionKind action_kind;
	PNList *set_list;
	PNInsertColumnOrder column_order;
	PNList *insert_columns;
	PNList *insert_values;
	PNNode *error_message;
	bool default_values;
};

struct PNMergeIntoStmt {
	PNNodeTag type;
	PNRangeVar *target;
	PNNode *source;
	//! Exactly one of join_condition (ON) and using_columns (USING) is set.
	PNNode *join_condition;
	PNList *using_columns;
	PNList *when_clauses;
	PNWithClause *with_clause;
	PNList *returning;
};

struct PNCopyStmt {
	PNNodeTag type;
	//! Null for COPY (query) TO.
	PNRangeVar *relation;
	PNNode *query;
	PNList *columns;
	bool is_from;
	//! A string constant for a written name, else the expression or parameter.
	PNNode *file;
	//! Old-style options, then the parenthesised list (PNDefElem).
	PNList *options;
};

struct PNCopyDatabaseStmt {
	PNNodeTag type;
	char *from_database;
	char *to_database;
	//! "schema", "data", or null for both.
	char *copy_kind;
};

struct PNExportStmt {
	PNNodeTag type;
	char *database;
	char *path;
	PNList *options;
};

struct PNImportStmt {
	PNNodeTag type;
	char *path;
};

} // namespace vellum_grammar
