#pragma once

#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/statement_nodes.hpp"

// The parse nodes of the data-definition statements: CREATE of tables, views,
// schemas, indexes, sequences and types, ALTER, RENAME, COMMENT ON and DROP.
// Integer fields hold the values of the enumerations below; a field the
// grammar leaves alone stays zero, null or false.
namespace vellum_grammar {

//! What CREATE does when the object exists already.
enum PNOnCreateConflict : int32_t { ON_CREATE_ERROR = 0, ON_CREATE_IGNORE = 1, ON_CREATE_REPLACE = 2 };

enum PNOnCommitKind : int32_t {
	ON_COMMIT_NOOP = 0,
	ON_COMMIT_PRESERVE_ROWS = 1,
	ON_COMMIT_DELETE_ROWS = 2,
	ON_COMMIT_DROP = 3
};

enum PNDropBehavior : int32_t { DROP_RESTRICT = 0, DROP_CASCADE = 1 };

//! The kinds of objects the grammar names; other values are never produced.
enum PNObjectKind : int32_t {
	OBJECT_KIND_ACCESS_METHOD = 0,
	OBJECT_KIND_COLUMN = 6,
	OBJECT_KIND_COLLATION = 7,
	OBJECT_KIND_CONVERSION = 8,
	OBJECT_KIND_DATABASE = 9,
	OBJECT_KIND_EVENT_TRIGGER = 14,
	OBJECT_KIND_EXTENSION = 15,
	OBJECT_KIND_FOREIGN_DATA_WRAPPER = 16,
	OBJECT_KIND_FOREIGN_SERVER = 17,
	OBJECT_KIND_FOREIGN_TABLE = 18,
	OBJECT_KIND_FUNCTION = 19,
	OBJECT_KIND_TABLE_MACRO = 20,
	OBJECT_KIND_INDEX = 21,
	OBJECT_KIND_MATERIALIZED_VIEW = 24,
	OBJECT_KIND_POLICY = 28,
	OBJECT_KIND_PUBLICATION = 29,
	OBJECT_KIND_RULE = 32,
	OBJECT_KIND_SCHEMA = 33,
	OBJECT_KIND_SEQUENCE = 34,
	OBJECT_KIND_STATISTICS = 36,
	OBJECT_KIND_TABLE_CONSTRAINT = 37,
	OBJECT_KIND_TABLE = 38,
	OBJECT_KIND_TRIGGER = 41,
	OBJECT_KIND_TEXT_SEARCH_CONFIGURATION = 42,
	OBJECT_KIND_TEXT_SEARCH_DICTIONARY = 43,
	OBJECT_KIND_TEXT_SEARCH_PARSER = 44,
	OBJECT_KIND_TEXT_SEARCH_TEMPLATE = 45,
	OBJECT_KIND_TYPE = 46,
	OBJECT_KIND_VIEW = 48
};

enum PNConstraintKind : int32_t {
	CONSTRAINT_KIND_NULL = 0,
	CONSTRAINT_KIND_NOT_NULL = 1,
	CONSTRAINT_KIND_DEFAULT = 2,
	CONSTRAINT_KIND_IDENTITY = 3,
	CONSTRAINT_KIND_CHECK = 4,
	CONSTRAINT_KIND_PRIMARY_KEY = 5,
	CONSTRAINT_KIND_UNIQUE = 6,
	CONSTRAINT_KIND_FOREIGN_KEY = 8,
	CONSTRAINT_KIND_DEFERRABLE = 9,
	CONSTRAINT_KIND_NOT_DEFERRABLE = 10,
	CONSTRAINT_KIND_INITIALLY_DEFERRED = 11,
	CONSTRAINT_KIND_INITIALLY_IMMEDIATE = 12,
	CONSTRAINT_KIND_COMPRESSION = 13,
	CONSTRAINT_KIND_GENERATED_VIRTUAL = 14,
	CONSTRAINT_KIND_GENERATED_STORED = 15
};

//! Referential action letters of a foreign key.
constexpr char FOREIGN_KEY_NO_ACTION = 'a';
constexpr char FOREIGN_KEY_RESTRICT = 'r';
constexpr char FOREIGN_KEY_CASCADE = 'c';
constexpr char FOREIGN_KEY_SET_NULL = 'n';
constexpr char FOREIGN_KEY_SET_DEFAULT = 'd';

//! A column or table constraint; the fields a kind does not use stay empty.
struct PNConstraint {
	PNNodeTag type;
	PNConstraintKind kind;
	//! CHECK condition, DEFAULT value or generation expression.
	PNNode *expression;
	//! Key columns of a table-level PRIMARY KEY or UNIQUE (string values).
	PNList *keys;
	PNRangeVar *referenced_table;
	PNList *foreign_columns;
	PNList *referenced_columns;
	char update_action;
	char delete_action;
	char *compression;
	int location;
};

//! LIKE another table inside CREATE TABLE.
struct PNTableLikeClause {
	PNNodeTag type;
	PNRangeVar *relation;
};

struct PNCreateStmt {
	PNNodeTag type;
	PNRangeVar *relation;
	//! Column definitions, constraints and LIKE clauses in written order.
	PNList *elements;
	PNOnCommitKind on_commit;
	PNOnCreateConflict on_conflict;
};

struct PNCreateTableAsStmt {
	PNNodeTag type;
	//! A SELECT, or an EXECUTE for CREATE TABLE ... AS EXECUTE.
	PNNode *query;
	PNIntoClause *into;
	PNOnCreateConflict on_conflict;
};

enum PNViewCheckOption : int32_t { VIEW_CHECK_NONE = 0, VIEW_CHECK_LOCAL = 1, VIEW_CHECK_CASCADED = 2 };

struct PNViewStmt {
	PNNodeTag type;
	PNRangeVar *view;
	PNList *aliases;
	PNNode *query;
	PNOnCreateConflict on_conflict;
	PNList *options;
	PNViewCheckOption check_option;
};

struct PNCreateSchemaStmt {
	PNNodeTag type;
	char *catalog;
	char *schema;
	PNList *elements;
	PNOnCreateConflict on_conflict;
};

//! One key of CREATE INDEX or of an ON CONFLICT target.
struct PNIndexElem {
	PNNodeTag type;
	//! Null for an expression element.
	char *name;
	PNNode *expression;
	PNList *collation;
	PNList *operator_class;
	//! 0 not written, 1 ASC, 2 DESC.
	int ordering;
	//! 0 not written, 1 NULLS FIRST, 2 NULLS LAST.
	int nulls_ordering;
};

struct PNIndexStmt {
	PNNodeTag type;
	char *name;
	PNRangeVar *relation;
	char *access_method;
	PNList *elements;
	PNList *options;
	PNNode *where_clause;
	bool unique;
	PNOnCreateConflict on_conflict;
};

struct PNCreateSeqStmt {
	PNNodeTag type;
	PNRangeVar *sequence;
	PNList *options;
	PNOnCreateConflict on_conflict;
};

struct PNAlterSeqStmt {
	PNNodeTag type;
	PNRangeVar *sequence;
	PNList *options;
	bool missing_ok;
};

enum PNCreateTypeKind : int32_t { CREATE_TYPE_ENUM = 1, CREATE_TYPE_ALIAS = 2 };

struct PNCreateTypeStmt {
	PNNodeTag type;
	PNCreateTypeKind kind;
	PNRangeVar *name;
	//! ENUM labels: string constant nodes.
	PNList *labels;
	PNTypeName *base_type;
	PNNode *label_query;
	PNOnCreateConflict on_conflict;
};

struct PNDropStmt {
	PNNodeTag type;
	//! One list of string values per named object.
	PNList *objects;
	PNObjectKind object_kind;
	PNDropBehavior behavior;
	bool missing_ok;
};

//! The ALTER TABLE command kinds the grammar builds.
enum PNAlterTableKind : int32_t {
	ALTER_TABLE_ADD_COLUMN = 0,
	ALTER_TABLE_COLUMN_DEFAULT = 3,
	ALTER_TABLE_DROP_NOT_NULL = 4,
	ALTER_TABLE_SET_NOT_NULL = 5,
	ALTER_TABLE_SET_STATISTICS = 6,
	ALTER_TABLE_SET_COLUMN_OPTIONS = 7,
	ALTER_TABLE_RESET_COLUMN_OPTIONS = 8,
	ALTER_TABLE_SET_STORAGE = 9,
	ALTER_TABLE_DROP_COLUMN = 10,
	ALTER_TABLE_ADD_CONSTRAINT = 14,
	ALTER_TABLE_ALTER_CONSTRAINT = 17,
	ALTER_TABLE_VALIDATE_CONSTRAINT = 18,
	ALTER_TABLE_DROP_CONSTRAINT = 22,
	ALTER_TABLE_ALTER_COLUMN_TYPE = 25,
	ALTER_TABLE_ALTER_COLUMN_GENERIC_OPTIONS = 26,
	ALTER_TABLE_SET_LOGGED = 30,
	ALTER_TABLE_SET_UNLOGGED = 31,
	ALTER_TABLE_SET_OPTIONS = 36,
	ALTER_TABLE_RESET_OPTIONS = 37,
	ALTER_TABLE_GENERIC_OPTIONS = 60,
	ALTER_TABLE_ADD_IDENTITY = 63,
	ALTER_TABLE_SET_IDENTITY = 64,
	ALTER_TABLE_DROP_IDENTITY = 65,
	ALTER_TABLE_SET_PARTITIONED_BY = 66,
	ALTER_TABLE_SET_SORTED_BY = 67
};

struct PNAlterTableCmd {
	PNNodeTag type;
	PNAlterTableKind kind;
	char *name;
	PNNode *definition;
	PNList *argument_list;
	PNDropBehavior behavior;
	bool missing_ok;
};

struct PNAlterTableStmt {
	PNNodeTag type;
	PNRangeVar *relation;
	PNList *commands;
	PNObjectKind object_kind;
	bool missing_ok;
};

struct PNRenameStmt {
	PNNodeTag type;
	PNObjectKind object_kind;
	PNRangeVar *relation;
	//! The old column path (plain strings) of a column rename.
	PNList *column_path;
	char *new_name;
	bool missing_ok;
};

struct PNAlterObjectSchemaStmt {
	PNNodeTag type;
	PNObjectKind object_kind;
	PNRangeVar *relation;
	char *new_schema;
	bool missing_ok;
};

struct PNCommentOnStmt {
	PNNodeTag type;
	PNObjectKind object_kind;
	PNRangeVar *object;
	//! A string constant, or the null constant of IS NULL.
	PNNode *value;
	//! The column reference of COMMENT ON COLUMN.
	PNNode *column;
};

} // namespace vellum_grammar
