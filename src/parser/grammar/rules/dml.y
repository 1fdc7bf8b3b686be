/*
 * Data manipulation: INSERT with ON CONFLICT, UPDATE, DELETE and TRUNCATE,
 * MERGE INTO, COPY (to and from files, and between databases), EXPORT and
 * IMPORT DATABASE.
 */

%{
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"

namespace {

//! A target column of INSERT or of a SET list, without a value yet.
PNNode *MakeTargetColumn(char *name, PNList *accessors, int location) {
	auto target = makeNode<PNResTarget>(T_ResTarget);
	target->name = name;
	target->indirection = accessors;
	target->location = location;
	return reinterpret_cast<PNNode *>(target);
}

//! The relation of UPDATE, DELETE and MERGE with an optional alias.
PNRangeVar *WithAlias(PNRangeVar *relation, char *alias) {
	if (alias) {
		relation->alias = makeAlias(alias, nullptr);
	}
	return relation;
}

PNMatchAction *MakeMatchAction(PNMergeActionKind kind) {
	auto action = makeNode<PNMatchAction>(T_PNMatchAction);
	action->action_kind = kind;
	return action;
}

PNNode *MakeCopyOption(const char *name, PNNode *argument, int location) {
	return reinterpret_cast<PNNode *>(makeDefElem(name, argument, location));
}

} // namespace
%}

%type <node> insert_statement insert_source update_statement delete_statement merge_statement
%type <node> copy_statement export_statement import_statement
%type <with> with_part_opt
%type <range> insert_target target_relation
%type <ival> insert_or_opt column_matching_opt merge_source_target_opt
%type <list> insert_column_list returning_opt set_clause_list set_clause_items set_clause set_target_list
%type <list> merge_when_clause_list using_part_opt merge_insert_columns_opt
%type <node> insert_column set_target on_conflict_opt conflict_target_opt where_or_current_opt
%type <node> merge_when_clause merge_action merge_condition_opt merge_error_message_opt
%type <node> copy_file_name binary_opt copy_oids_opt copy_delimiter_opt copy_legacy_option generic_copy_option
%type <node> option_argument_opt
%type <list> copy_options copy_legacy_option_list generic_copy_option_list
%type <boolean> copy_direction
%type <str> copy_database_kind_opt

// UPDATE t SET ...: SET after the table starts the SET list; it is not an alias.
%precedence SET
%precedence DML_UNALIASED_TARGET

%%

with_part_opt:
	with_part
	| %empty
		{
			$$ = nullptr;
		}
	;

returning_opt:
	RETURNING target_items
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

/* INSERT */

insert_statement:
	with_part_opt INSERT insert_or_opt INTO insert_target column_matching_opt insert_source on_conflict_opt
	  returning_opt
		{
			auto statement = reinterpret_cast<PNInsertStmt *>($7);
			statement->target = $5;
			statement->or_action = static_cast<PNOnConflictActionAlias>($3);
			statement->on_conflict = reinterpret_cast<PNOnConflictClause *>($8);
			statement->returning = $9;
			statement->with_clause = $1;
			statement->column_order = static_cast<PNInsertColumnOrder>($6);
			$$ = $7;
		}
	;

insert_source:
	select_statement
		{
			auto statement = makeNode<PNInsertStmt>(T_InsertStmt);
			statement->source = $1;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| '(' insert_column_list ')' select_statement
		{
			auto statement = makeNode<PNInsertStmt>(T_InsertStmt);
			statement->columns = $2;
			statement->source = $4;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| OVERRIDING override_kind VALUE select_statement
		{
			auto statement = makeNode<PNInsertStmt>(T_InsertStmt);
			statement->source = $4;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| '(' insert_column_list ')' OVERRIDING override_kind VALUE select_statement
		{
			auto statement = makeNode<PNInsertStmt>(T_InsertStmt);
			statement->columns = $2;
			statement->source = $7;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| DEFAULT VALUES
		{
			$$ = reinterpret_cast<PNNode *>(makeNode<PNInsertStmt>(T_InsertStmt));
		}
	;

override_kind:
	USER
	| SYSTEM
	;

insert_target:
	relation_name
	| relation_name AS ident
		{
			$$ = WithAlias($1, $3);
		}
	;

insert_or_opt:
	OR REPLACE
		{
			$$ = ON_CONFLICT_ALIAS_REPLACE;
		}
	| OR IGNORE
		{
			$$ = ON_CONFLICT_ALIAS_IGNORE;
		}
	| %empty
		{
			$$ = ON_CONFLICT_ALIAS_NONE;
		}
	;

column_matching_opt:
	BY NAME
		{
			$$ = INSERT_COLUMNS_BY_NAME;
		}
	| BY POSITION
		{
			$$ = INSERT_COLUMNS_BY_POSITION;
		}
	| %empty
		{
			$$ = INSERT_COLUMNS_BY_POSITION;
		}
	;

insert_column_list:
	insert_column
		{
			$$ = list_make1($1);
		}
	| insert_column_list ',' insert_column
		{
			$$ = lappend($1, $3);
		}
	;

insert_column:
	ident accessor_list_opt
		{
			$$ = MakeTargetColumn($1, $2, @1);
		}
	;

on_conflict_opt:
	ON CONFLICT conflict_target_opt DO UPDATE SET set_clause_list where_part_opt
		{
			auto clause = makeNode<PNOnConflictClause>(T_OnConflictClause);
			clause->action = ON_CONFLICT_ACTION_UPDATE;
			clause->target = reinterpret_cast<PNInferClause *>($3);
			clause->set_list = $7;
			clause->where_clause = $8;
			$$ = reinterpret_cast<PNNode *>(clause);
		}
	| ON CONFLICT conflict_target_opt DO NOTHING
		{
			auto clause = makeNode<PNOnConflictClause>(T_OnConflictClause);
			clause->action = ON_CONFLICT_ACTION_NOTHING;
			clause->target = reinterpret_cast<PNInferClause *>($3);
			$$ = reinterpret_cast<PNNode *>(clause);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

conflict_target_opt:
	'(' index_element_list ')' where_part_opt
		{
			auto target = makeNode<PNInferClause>(T_InferClause);
			target->index_elements = $2;
			target->where_clause = $4;
			$$ = reinterpret_cast<PNNode *>(target);
		}
	| ON CONSTRAINT object_name
		{
			$$ = reinterpret_cast<PNNode *>(makeNode<PNInferClause>(T_InferClause));
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

/* UPDATE and SET lists */

update_statement:
	with_part_opt UPDATE target_relation SET set_clause_list from_part_opt where_or_current_opt returning_opt
		{
			auto statement = makeNode<PNUpdateStmt>(T_UpdateStmt);
			statement->target = $3;
			statement->set_list = $5;
			statement->from_clause = $6;
			statement->where_clause = $7;
			statement->returning = $8;
			statement->with_clause = $1;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

target_relation:
	relation_reference %prec DML_UNALIASED_TARGET
	| relation_reference ident
		{
			$$ = WithAlias($1, $2);
		}
	| relation_reference AS ident
		{
			$$ = WithAlias($1, $3);
		}
	;

set_clause_list:
	set_clause_items
	| set_clause_items ','
	;

set_clause_items:
	set_clause
	| set_clause_items ',' set_clause
		{
			$$ = list_concat($1, $3);
		}
	;

set_clause:
	set_target '=' expression
		{
			reinterpret_cast<PNResTarget *>($1)->value = $3;
			$$ = list_make1($1);
		}
	| '(' set_target_list ')' '=' expression
		{
			int count = list_length($2);
			int number = 1;
			for (auto cell = list_head($2); cell; cell = cell->next, number++) {
				auto assignment = makeNode<PNMultiAssignRef>(T_MultiAssignRef);
				assignment->source = $5;
				assignment->column_number = number;
				assignment->column_count = count;
				static_cast<PNResTarget *>(cell->data)->value = reinterpret_cast<PNNode *>(assignment);
			}
			$$ = $2;
		}
	;

set_target:
	ident accessor_list_opt
		{
			$$ = MakeTargetColumn($1, $2, @1);
		}
	;

set_target_list:
	set_target
		{
			$$ = list_make1($1);
		}
	| set_target_list ',' set_target
		{
			$$ = lappend($1, $3);
		}
	;

where_or_current_opt:
	WHERE expression
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

/* DELETE and TRUNCATE */

delete_statement:
	with_part_opt DELETE FROM target_relation using_part_opt where_or_current_opt returning_opt
		{
			auto statement = makeNode<PNDeleteStmt>(T_DeleteStmt);
			statement->target = $4;
			statement->using_list = $5;
			statement->where_clause = $6;
			statement->returning = $7;
			statement->with_clause = $1;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| TRUNCATE table_keyword_opt target_relation
		{
			auto statement = makeNode<PNDeleteStmt>(T_DeleteStmt);
			statement->target = $3;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

using_part_opt:
	USING from_list
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

/* MERGE INTO */

merge_statement:
	with_part_opt MERGE INTO target_relation USING table_reference join_condition merge_when_clause_list
	  returning_opt
		{
			auto statement = makeNode<PNMergeIntoStmt>(T_PNMergeIntoStmt);
			statement->target = $4;
			statement->source = $6;
			if (NodeTag($7) == T_List) {
				statement->using_columns = reinterpret_cast<PNList *>($7);
			} else {
				statement->join_condition = $7;
			}
			statement->when_clauses = $8;
			statement->with_clause = $1;
			statement->returning = $9;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

merge_when_clause_list:
	merge_when_clause
		{
			$$ = list_make1($1);
		}
	| merge_when_clause merge_when_clause_list
		{
			$$ = lcons($1, $2);
		}
	;

merge_when_clause:
	WHEN MATCHED merge_condition_opt THEN merge_action
		{
			auto action = reinterpret_cast<PNMatchAction *>($5);
			action->match_kind = MERGE_MATCH_MATCHED;
			action->condition = $3;
			$$ = $5;
		}
	| WHEN NOT MATCHED merge_source_target_opt merge_condition_opt THEN merge_action
		{
			auto action = reinterpret_cast<PNMatchAction *>($7);
			action->match_kind = static_cast<PNMergeMatchKind>($4);
			action->condition = $5;
			$$ = $7;
		}
	;

merge_source_target_opt:
	BY SOURCE
		{
			$$ = MERGE_MATCH_NOT_MATCHED_BY_SOURCE;
		}
	| BY TARGET
		{
			$$ = MERGE_MATCH_NOT_MATCHED_BY_TARGET;
		}
	| %empty
		{
			$$ = MERGE_MATCH_NOT_MATCHED_BY_TARGET;
		}
	;

merge_condition_opt:
	AND expression
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

merge_action:
	UPDATE SET set_clause_list
		{
			auto action = MakeMatchAction(MERGE_ACTION_UPDATE);
			action->set_list = $3;
			$$ = reinterpret_cast<PNNode *>(action);
		}
	| UPDATE SET '*'
		{
			$$ = reinterpret_cast<PNNode *>(MakeMatchAction(MERGE_ACTION_UPDATE));
		}
	| UPDATE column_matching_opt
		{
			auto action = MakeMatchAction(MERGE_ACTION_UPDATE);
			action->column_order = static_cast<PNInsertColumnOrder>($2);
			$$ = reinterpret_cast<PNNode *>(action);
		}
	| DELETE
		{
			$$ = reinterpret_cast<PNNode *>(MakeMatchAction(MERGE_ACTION_DELETE));
		}
	| INSERT merge_insert_columns_opt VALUES '(' expression_list ')'
		{
			auto action = MakeMatchAction(MERGE_ACTION_INSERT);
			action->insert_columns = $2;
			action->insert_values = $5;
			$$ = reinterpret_cast<PNNode *>(action);
		}
	| INSERT column_matching_opt merge_star_opt
		{
			auto action = MakeMatchAction(MERGE_ACTION_INSERT);
			action->column_order = static_cast<PNInsertColumnOrder>($2);
			$$ = reinterpret_cast<PNNode *>(action);
		}
	| INSERT DEFAULT VALUES
		{
			auto action = MakeMatchAction(MERGE_ACTION_INSERT);
			action->default_values = true;
			$$ = reinterpret_cast<PNNode *>(action);
		}
	| DO NOTHING
		{
			$$ = reinterpret_cast<PNNode *>(MakeMatchAction(MERGE_ACTION_DO_NOTHING));
		}
	| ERROR merge_error_message_opt
		{
			auto action = MakeMatchAction(MERGE_ACTION_ERROR);
			action->error_message = $2;
			$$ = reinterpret_cast<PNNode *>(action);
		}
	;

merge_insert_columns_opt:
	'(' insert_column_list ')'
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

merge_star_opt:
	'*'
	| %empty
	;

merge_error_message_opt:
	expression
	| %empty
		{
			$$ = nullptr;
		}
	;

/* COPY */

copy_statement:
	COPY binary_opt relation_name column_name_list_opt copy_oids_opt copy_direction program_opt copy_file_name
	  copy_delimiter_opt with_opt copy_options
		{
			auto statement = makeNode<PNCopyStmt>(T_CopyStmt);
			statement->relation = $3;
			statement->columns = $4;
			statement->is_from = $6;
			statement->file = $8;
			PNList *options = nullptr;
			if ($2) {
				options = lappend(options, $2);
			}
			if ($5) {
				options = lappend(options, $5);
			}
			if ($9) {
				options = lappend(options, $9);
			}
			statement->options = $11 ? list_concat(options, $11) : options;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| COPY '(' select_statement ')' TO program_opt copy_file_name with_opt copy_options
		{
			auto statement = makeNode<PNCopyStmt>(T_CopyStmt);
			statement->query = $3;
			statement->file = $7;
			statement->options = $9;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| COPY FROM DATABASE ident TO ident copy_database_kind_opt
		{
			auto statement = makeNode<PNCopyDatabaseStmt>(T_PNCopyDatabaseStmt);
			statement->from_database = $4;
			statement->to_database = $6;
			statement->copy_kind = $7;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

copy_database_kind_opt:
	'(' SCHEMA ')'
		{
			$$ = pstrdup("schema");
		}
	| '(' DATA ')'
		{
			$$ = pstrdup("data");
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

copy_direction:
	FROM
		{
			$$ = true;
		}
	| TO
		{
			$$ = false;
		}
	;

program_opt:
	PROGRAM
	| %empty
	;

binary_opt:
	BINARY
		{
			$$ = MakeCopyOption("format", makeStringConst(pstrdup("binary"), @1), @1);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

copy_oids_opt:
	WITH OIDS
		{
			$$ = MakeCopyOption("oids", nullptr, @1);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

copy_delimiter_opt:
	using_opt DELIMITERS string_constant
		{
			$$ = MakeCopyOption("delimiter", reinterpret_cast<PNNode *>(makeString($3)), @2);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

using_opt:
	USING
	| %empty
	;

as_opt:
	AS
	| %empty
	;

copy_file_name:
	string_constant
		{
			$$ = makeStringConst($1, @1);
		}
	| STDIN
		{
			$$ = makeStringConst(pstrdup("/dev/stdin"), @1);
		}
	| STDOUT
		{
			$$ = makeStringConst(pstrdup("/dev/stdout"), @1);
		}
	| IDENTIFIER '.' ident
		{
			$$ = makeStringConst(psprintf("%s.%s", $1, $3), @1);
		}
	| IDENTIFIER
		{
			$$ = makeStringConst($1, @1);
		}
	| '(' expression ')'
		{
			$$ = $2;
		}
	| parameter_marker
	;

copy_options:
	copy_legacy_option_list
	| '(' generic_copy_option_list ')'
		{
			$$ = $2;
		}
	;

copy_legacy_option_list:
	copy_legacy_option_list copy_legacy_option
		{
			$$ = lappend($1, $2);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

copy_legacy_option:
	BINARY
		{
			$$ = MakeCopyOption("format", makeStringConst(pstrdup("binary"), @1), @1);
		}
	| CSV
		{
			$$ = MakeCopyOption("format", makeStringConst(pstrdup("csv"), @1), @1);
		}
	| OIDS
		{
			$$ = MakeCopyOption("oids", nullptr, @1);
		}
	| FREEZE
		{
			$$ = MakeCopyOption("freeze", nullptr, @1);
		}
	| HEADER
		{
			$$ = MakeCopyOption("header", nullptr, @1);
		}
	| DELIMITER as_opt string_constant
		{
			$$ = MakeCopyOption("delimiter", makeStringConst($3, @3), @1);
		}
	| NULL as_opt string_constant
		{
			$$ = MakeCopyOption("null", makeStringConst($3, @3), @1);
		}
	| QUOTE as_opt string_constant
		{
			$$ = MakeCopyOption("quote", makeStringConst($3, @3), @1);
		}
	| ESCAPE as_opt string_constant
		{
			$$ = MakeCopyOption("escape", makeStringConst($3, @3), @1);
		}
	| ENCODING string_constant
		{
			$$ = MakeCopyOption("encoding", makeStringConst($2, @2), @1);
		}
	| FORCE QUOTE column_name_list
		{
			$$ = MakeCopyOption("force_quote", reinterpret_cast<PNNode *>($3), @1);
		}
	| FORCE QUOTE '*'
		{
			$$ = MakeCopyOption("force_quote", reinterpret_cast<PNNode *>(makeStar(@3)), @1);
		}
	| PARTITION BY column_name_list
		{
			$$ = MakeCopyOption("partition_by", reinterpret_cast<PNNode *>($3), @1);
		}
	| PARTITION BY '*'
		{
			$$ = MakeCopyOption("partition_by", reinterpret_cast<PNNode *>(makeStar(@3)), @1);
		}
	| FORCE NOT NULL column_name_list
		{
			$$ = MakeCopyOption("force_not_null", reinterpret_cast<PNNode *>($4), @1);
		}
	| FORCE NULL column_name_list
		{
			$$ = MakeCopyOption("force_null", reinterpret_cast<PNNode *>($3), @1);
		}
	;

generic_copy_option_list:
	generic_copy_option
		{
			$$ = list_make1($1);
		}
	| generic_copy_option_list ',' generic_copy_option
		{
			$$ = lappend($1, $3);
		}
	;

generic_copy_option:
	any_word option_argument_opt
		{
			$$ = MakeCopyOption($1, $2, @1);
		}
	;

option_argument_opt:
	expression
	| %empty
		{
			$$ = nullptr;
		}
	;

/* EXPORT and IMPORT */

export_statement:
	EXPORT DATABASE string_constant copy_options
		{
			auto statement = makeNode<PNExportStmt>(T_PNExportStmt);
			statement->path = $3;
			statement->options = $4;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| EXPORT DATABASE ident TO string_constant copy_options
		{
			auto statement = makeNode<PNExportStmt>(T_PNExportStmt);
			statement->database = $3;
			statement->path = $5;
			statement->options = $6;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

import_statement:
	IMPORT DATABASE string_constant
		{
			auto statement = makeNode<PNImportStmt>(T_PNImportStmt);
			statement->path = $3;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;
