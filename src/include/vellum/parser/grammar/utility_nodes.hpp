#pragma once

#include "vellum/parser/grammar/parse_node.hpp"

// The parse nodes of the utility statements: transactions, settings, SHOW,
// PRAGMA, EXPLAIN, prepared statements, attachment, extensions and maintenance.
// Their integer fields hold the numbers the transformer expects; the comment on
// each field lists them.
namespace vellum_grammar {

struct PNFuncCall;
struct PNRangeVar;

//! BEGIN, START TRANSACTION, COMMIT/END, ROLLBACK/ABORT.
struct PNTransactionStmt {
	PNNodeTag type;
	//! 0 BEGIN, 1 START, 2 COMMIT or END, 3 ROLLBACK or ABORT.
	int kind;
	//! 0 not written, 1 READ ONLY, 2 READ WRITE.
	int mode;
};

//! SET and RESET.
struct PNVariableSetStmt {
	PNNodeTag type;
	//! 0 a value, 1 the default (SET TIME ZONE DEFAULT), 2 FROM CURRENT, 4 RESET one, 5 RESET ALL.
	int kind;
	//! 0 LOCAL, 1 SESSION, 2 GLOBAL, 3 VARIABLE, 4 not written.
	int scope;
	//! The setting name, dotted parts joined with '.'.
	char *name;
	PNList *values;
};

//! SHOW name, SHOW TABLES FROM, DESCRIBE table, SUMMARIZE table.
struct PNVariableShowStmt {
	PNNodeTag type;
	PNRangeVar *relation;
	char *name;
	int is_summary;
};

//! DESCRIBE query and SUMMARIZE query.
struct PNVariableShowSelectStmt {
	PNNodeTag type;
	PNNode *query;
	int is_summary;
};

//! PRAGMA name, PRAGMA name = values, PRAGMA name(arguments).
struct PNPragmaStmt {
	PNNodeTag type;
	//! 0 name only, 1 assignment, 2 call.
	int kind;
	char *name;
	PNList *arguments;
};

struct PNExplainStmt {
	PNNodeTag type;
	PNNode *query;
	//! PNDefElem options, or null.
	PNList *options;
};

struct PNPrepareStmt {
	PNNodeTag type;
	char *name;
	PNList *argument_types;
	PNNode *query;
};

struct PNExecuteStmt {
	PNNodeTag type;
	char *name;
	PNList *parameters;
};

//! DEALLOCATE name; a null name for ALL.
struct PNDeallocateStmt {
	PNNodeTag type;
	char *name;
};

struct PNAttachStmt {
	PNNodeTag type;
	char *path;
	char *alias;
	PNList *options;
	//! 0 plain, 1 IF NOT EXISTS, 2 OR REPLACE.
	int on_conflict;
};

struct PNDetachStmt {
	PNNodeTag type;
	char *name;
	bool missing_ok;
};

struct PNUseStmt {
	PNNodeTag type;
	PNRangeVar *name;
};

//! LOAD, INSTALL and FORCE INSTALL.
struct PNLoadStmt {
	PNNodeTag type;
	char *name;
	char *repository;
	bool repository_is_alias;
	char *version;
	//! 0 LOAD, 1 INSTALL, 2 FORCE INSTALL.
	int load_kind;
};

struct PNUpdateExtensionsStmt {
	PNNodeTag type;
	//! String values, or null for all.
	PNList *extensions;
};

//! The option bits of VACUUM and ANALYZE.
enum PNVacuumOption : int {
	VACOPT_VACUUM = 1,
	VACOPT_ANALYZE = 2,
	VACOPT_VERBOSE = 4,
	VACOPT_FREEZE = 8,
	VACOPT_FULL = 16,
	VACOPT_NOWAIT = 32,
	VACOPT_SKIPTOAST = 64,
	VACOPT_DISABLE_PAGE_SKIPPING = 128
};

struct PNVacuumStmt {
	PNNodeTag type;
	int options;
	PNRangeVar *relation;
	PNList *columns;
};

struct PNCheckPointStmt {
	PNNodeTag type;
	bool force;
	char *database;
};

struct PNCallStmt {
	PNNodeTag type;
	PNFuncCall *function_call;
};

} // namespace vellum_grammar
