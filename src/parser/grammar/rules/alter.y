/*
 * ALTER TABLE, INDEX, SEQUENCE and VIEW commands, renames, SET SCHEMA and
 * COMMENT ON.
 */

%{
#include "vellum/parser/grammar/definition_nodes.hpp"

namespace {

PNAlterTableCmd *MakeAlterCommand(PNAlterTableKind kind, char *name) {
	auto command = makeNode<PNAlterTableCmd>(T_AlterTableCmd);
	command->kind = kind;
	command->name = name;
	return command;
}

PNNode *MakeAlterTable(PNObjectKind kind, PNRangeVar *relation, PNList *commands, bool missing_ok) {
	auto statement = makeNode<PNAlterTableStmt>(T_AlterTableStmt);
	statement->object_kind = kind;
	statement->relation = relation;
	statement->commands = commands;
	statement->missing_ok = missing_ok;
	return reinterpret_cast<PNNode *>(statement);
}

PNNode *MakeRename(PNObjectKind kind, PNRangeVar *relation, PNList *column_path, char *new_name, bool missing_ok) {
	auto statement = makeNode<PNRenameStmt>(T_RenameStmt);
	statement->object_kind = kind;
	statement->relation = relation;
	statement->column_path = column_path;
	statement->new_name = new_name;
	statement->missing_ok = missing_ok;
	return reinterpret_cast<PNNode *>(statement);
}

PNNode *MakeSetSchema(PNObjectKind kind, PNRangeVar *relation, char *new_schema, bool missing_ok) {
	auto statement = makeNode<PNAlterObjectSchemaStmt>(T_AlterObjectSchemaStmt);
	statement->object_kind = kind;
	statement->relation = relation;
	statement->new_schema = new_schema;
	statement->missing_ok = missing_ok;
	return reinterpret_cast<PNNode *>(statement);
}

} // namespace
%}

%type <node> alter_statement rename_statement alter_object_schema_statement comment_statement
%type <node> alter_command column_default_change alter_using_opt identity_change option_change generic_option
%type <list> alter_command_list added_column column_path field_suffix_list identity_change_list alter_options
%type <list> option_change_list
%type <str> field_suffix option_name
%type <ival> comment_object_kind
%type <node> comment_text

%%

alter_statement:
	ALTER TABLE relation_reference alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_TABLE, $3, $4, false);
		}
	| ALTER TABLE IF EXISTS relation_reference alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_TABLE, $5, $6, true);
		}
	| ALTER INDEX relation_name alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_INDEX, $3, $4, false);
		}
	| ALTER INDEX IF EXISTS relation_name alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_INDEX, $5, $6, true);
		}
	| ALTER SEQUENCE relation_name alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_SEQUENCE, $3, $4, false);
		}
	| ALTER SEQUENCE IF EXISTS relation_name alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_SEQUENCE, $5, $6, true);
		}
	| ALTER VIEW relation_name alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_VIEW, $3, $4, false);
		}
	| ALTER VIEW IF EXISTS relation_name alter_command_list
		{
			$$ = MakeAlterTable(OBJECT_KIND_VIEW, $5, $6, true);
		}
	;


alter_command_list:
	alter_command
		{
			$$ = list_make1($1);
		}
	| alter_command_list ',' alter_command
		{
			$$ = lappend($1, $3);
		}
	;

alter_command:
	ADD column_keyword_opt added_column
		{
			auto command = MakeAlterCommand(ALTER_TABLE_ADD_COLUMN, nullptr);
			command->argument_list = $3;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ADD column_keyword_opt IF NOT EXISTS added_column
		{
			auto command = MakeAlterCommand(ALTER_TABLE_ADD_COLUMN, nullptr);
			command->argument_list = $6;
			command->missing_ok = true;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| SET PARTITIONED BY '(' expression_list ')'
		{
			auto command = MakeAlterCommand(ALTER_TABLE_SET_PARTITIONED_BY, nullptr);
			command->argument_list = $5;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| RESET PARTITIONED BY
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_SET_PARTITIONED_BY, nullptr));
		}
	| SET SORTED BY '(' sort_item_list ')'
		{
			auto command = MakeAlterCommand(ALTER_TABLE_SET_SORTED_BY, nullptr);
			command->argument_list = $5;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| RESET SORTED BY
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_SET_SORTED_BY, nullptr));
		}
	| ALTER column_keyword_opt ident column_default_change
		{
			auto command = MakeAlterCommand(ALTER_TABLE_COLUMN_DEFAULT, $3);
			command->definition = $4;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident DROP NOT NULL
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_DROP_NOT_NULL, $3));
		}
	| ALTER column_keyword_opt ident SET NOT NULL
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_SET_NOT_NULL, $3));
		}
	| ALTER column_keyword_opt ident SET STATISTICS signed_integer
		{
			auto command = MakeAlterCommand(ALTER_TABLE_SET_STATISTICS, $3);
			command->definition = reinterpret_cast<PNNode *>(makeInteger($6));
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident SET storage_parameters
		{
			auto command = MakeAlterCommand(ALTER_TABLE_SET_COLUMN_OPTIONS, $3);
			command->definition = reinterpret_cast<PNNode *>($5);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident RESET storage_parameters
		{
			auto command = MakeAlterCommand(ALTER_TABLE_RESET_COLUMN_OPTIONS, $3);
			command->definition = reinterpret_cast<PNNode *>($5);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident SET STORAGE ident
		{
			auto command = MakeAlterCommand(ALTER_TABLE_SET_STORAGE, $3);
			command->definition = reinterpret_cast<PNNode *>(makeString($6));
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident ADD GENERATED identity_generation AS IDENTITY sequence_options_group_opt
		{
			auto command = MakeAlterCommand(ALTER_TABLE_ADD_IDENTITY, $3);
			auto constraint = makeNode<PNConstraint>(T_Constraint);
			constraint->kind = CONSTRAINT_KIND_IDENTITY;
			constraint->location = @5;
			command->definition = reinterpret_cast<PNNode *>(constraint);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident identity_change_list
		{
			auto command = MakeAlterCommand(ALTER_TABLE_SET_IDENTITY, $3);
			command->definition = reinterpret_cast<PNNode *>($4);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident DROP IDENTITY
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_DROP_IDENTITY, $3));
		}
	| ALTER column_keyword_opt ident DROP IDENTITY IF EXISTS
		{
			auto command = MakeAlterCommand(ALTER_TABLE_DROP_IDENTITY, $3);
			command->missing_ok = true;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| DROP column_keyword_opt column_path drop_behavior_opt
		{
			auto command = MakeAlterCommand(ALTER_TABLE_DROP_COLUMN, nullptr);
			command->argument_list = $3;
			command->behavior = static_cast<PNDropBehavior>($4);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| DROP column_keyword_opt IF EXISTS column_path drop_behavior_opt
		{
			auto command = MakeAlterCommand(ALTER_TABLE_DROP_COLUMN, nullptr);
			command->argument_list = $5;
			command->behavior = static_cast<PNDropBehavior>($6);
			command->missing_ok = true;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident set_data_opt TYPE type_opt collate_part_opt alter_using_opt
		{
			auto command = MakeAlterCommand(ALTER_TABLE_ALTER_COLUMN_TYPE, $3);
			auto column = makeNode<PNColumnDef>(T_ColumnDef);
			column->type_name = $6;
			column->collation = reinterpret_cast<PNCollateClause *>($7);
			column->default_expression = $8;
			column->location = @3;
			command->definition = reinterpret_cast<PNNode *>(column);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER column_keyword_opt ident alter_options
		{
			auto command = MakeAlterCommand(ALTER_TABLE_ALTER_COLUMN_GENERIC_OPTIONS, $3);
			command->definition = reinterpret_cast<PNNode *>($4);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ADD table_constraint
		{
			auto command = MakeAlterCommand(ALTER_TABLE_ADD_CONSTRAINT, nullptr);
			command->definition = $2;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| ALTER CONSTRAINT object_name constraint_attribute_list
		{
			CheckConstraintAttributes($4, "ALTER CONSTRAINT statement", @4, yyscanner);
			auto command = MakeAlterCommand(ALTER_TABLE_ALTER_CONSTRAINT, nullptr);
			command->definition = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_FOREIGN_KEY, @1));
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| VALIDATE CONSTRAINT object_name
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_VALIDATE_CONSTRAINT, $3));
		}
	| DROP CONSTRAINT object_name drop_behavior_opt
		{
			auto command = MakeAlterCommand(ALTER_TABLE_DROP_CONSTRAINT, $3);
			command->behavior = static_cast<PNDropBehavior>($4);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| DROP CONSTRAINT IF EXISTS object_name drop_behavior_opt
		{
			auto command = MakeAlterCommand(ALTER_TABLE_DROP_CONSTRAINT, $5);
			command->behavior = static_cast<PNDropBehavior>($6);
			command->missing_ok = true;
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| SET LOGGED
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_SET_LOGGED, nullptr));
		}
	| SET UNLOGGED
		{
			$$ = reinterpret_cast<PNNode *>(MakeAlterCommand(ALTER_TABLE_SET_UNLOGGED, nullptr));
		}
	| SET storage_parameters
		{
			auto command = MakeAlterCommand(ALTER_TABLE_SET_OPTIONS, nullptr);
			command->definition = reinterpret_cast<PNNode *>($2);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| RESET storage_parameters
		{
			auto command = MakeAlterCommand(ALTER_TABLE_RESET_OPTIONS, nullptr);
			command->definition = reinterpret_cast<PNNode *>($2);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	| alter_options
		{
			auto command = MakeAlterCommand(ALTER_TABLE_GENERIC_OPTIONS, nullptr);
			command->definition = reinterpret_cast<PNNode *>($1);
			$$ = reinterpret_cast<PNNode *>(command);
		}
	;

added_column:
	column_path typed_column_rest
		{
			reinterpret_cast<PNColumnDef *>($2)->location = @1;
			$$ = list_make2($1, $2);
		}
	| column_path generated_column_rest
		{
			reinterpret_cast<PNColumnDef *>($2)->location = @1;
			$$ = list_make2($1, $2);
		}
	;

/* Plain strings, not value nodes: the column, then each field inside it. */
column_path:
	ident
		{
			$$ = list_make1($1);
		}
	| ident field_suffix_list
		{
			$$ = lcons($1, $2);
		}
	;

field_suffix_list:
	field_suffix
		{
			$$ = list_make1($1);
		}
	| field_suffix_list field_suffix
		{
			$$ = lappend($1, $2);
		}
	;

field_suffix:
	'.' field_word
		{
			$$ = $2;
		}
	;

column_default_change:
	SET DEFAULT expression
		{
			$$ = $3;
		}
	| DROP DEFAULT
		{
			$$ = nullptr;
		}
	;

set_data_opt:
	SET DATA
	| SET
	| %empty
	;

alter_using_opt:
	USING expression
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

column_keyword_opt:
	COLUMN
	| %empty
	;

identity_change_list:
	identity_change
		{
			$$ = list_make1($1);
		}
	| identity_change_list identity_change
		{
			$$ = lappend($1, $2);
		}
	;

identity_change:
	RESTART
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("restart", nullptr, @1));
		}
	| RESTART with_opt signed_number
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("restart", reinterpret_cast<PNNode *>($3), @1));
		}
	| SET GENERATED identity_generation
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("generated", reinterpret_cast<PNNode *>(makeInteger($3)), @1));
		}
	| SET sequence_option
		{
			auto option = reinterpret_cast<PNDefElem *>($2);
			if (strcmp(option->option_name, "as") == 0 || strcmp(option->option_name, "restart") == 0 ||
			    strcmp(option->option_name, "owned_by") == 0) {
				grammar_error_at(psprintf("sequence option \"%s\" not supported here", option->option_name), @2,
				                 yyscanner);
			}
			$$ = $2;
		}
	;

alter_options:
	OPTIONS '(' option_change_list ')'
		{
			$$ = $3;
		}
	;

option_change_list:
	option_change
		{
			$$ = list_make1($1);
		}
	| option_change_list ',' option_change
		{
			$$ = lappend($1, $3);
		}
	;

option_change:
	generic_option
	| SET generic_option
		{
			reinterpret_cast<PNDefElem *>($2)->option_action = DEFELEM_SET;
			$$ = $2;
		}
	| ADD generic_option
		{
			reinterpret_cast<PNDefElem *>($2)->option_action = DEFELEM_ADD;
			$$ = $2;
		}
	| DROP option_name
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElemExtended(nullptr, $2, nullptr, DEFELEM_DROP, @2));
		}
	;

generic_option:
	option_name string_constant
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, reinterpret_cast<PNNode *>(makeString($2)), @1));
		}
	;

option_name:
	any_word
	;

/* Renames and schema moves */

rename_statement:
	ALTER SCHEMA object_name RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_SCHEMA, nullptr, nullptr, $6, false);
		}
	| ALTER TABLE relation_reference RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_TABLE, $3, nullptr, $6, false);
		}
	| ALTER TABLE IF EXISTS relation_reference RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_TABLE, $5, nullptr, $8, true);
		}
	| ALTER SEQUENCE relation_name RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_SEQUENCE, $3, nullptr, $6, false);
		}
	| ALTER SEQUENCE IF EXISTS relation_name RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_SEQUENCE, $5, nullptr, $8, true);
		}
	| ALTER VIEW relation_name RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_VIEW, $3, nullptr, $6, false);
		}
	| ALTER VIEW IF EXISTS relation_name RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_VIEW, $5, nullptr, $8, true);
		}
	| ALTER INDEX relation_name RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_INDEX, $3, nullptr, $6, false);
		}
	| ALTER INDEX IF EXISTS relation_name RENAME TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_INDEX, $5, nullptr, $8, true);
		}
	| ALTER TABLE relation_reference RENAME column_keyword_opt column_path TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_COLUMN, $3, $6, $8, false);
		}
	| ALTER TABLE IF EXISTS relation_reference RENAME column_keyword_opt column_path TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_COLUMN, $5, $8, $10, true);
		}
	| ALTER TABLE relation_reference RENAME CONSTRAINT object_name TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_TABLE_CONSTRAINT, $3, nullptr, $8, false);
		}
	| ALTER TABLE IF EXISTS relation_reference RENAME CONSTRAINT object_name TO object_name
		{
			$$ = MakeRename(OBJECT_KIND_TABLE_CONSTRAINT, $5, nullptr, $10, true);
		}
	;


alter_object_schema_statement:
	ALTER TABLE relation_reference SET SCHEMA object_name
		{
			$$ = MakeSetSchema(OBJECT_KIND_TABLE, $3, $6, false);
		}
	| ALTER TABLE IF EXISTS relation_reference SET SCHEMA object_name
		{
			$$ = MakeSetSchema(OBJECT_KIND_TABLE, $5, $8, true);
		}
	| ALTER SEQUENCE relation_name SET SCHEMA object_name
		{
			$$ = MakeSetSchema(OBJECT_KIND_SEQUENCE, $3, $6, false);
		}
	| ALTER SEQUENCE IF EXISTS relation_name SET SCHEMA object_name
		{
			$$ = MakeSetSchema(OBJECT_KIND_SEQUENCE, $5, $8, true);
		}
	| ALTER VIEW relation_name SET SCHEMA object_name
		{
			$$ = MakeSetSchema(OBJECT_KIND_VIEW, $3, $6, false);
		}
	| ALTER VIEW IF EXISTS relation_name SET SCHEMA object_name
		{
			$$ = MakeSetSchema(OBJECT_KIND_VIEW, $5, $8, true);
		}
	;


/* COMMENT ON */

comment_statement:
	COMMENT ON comment_object_kind relation_name IS comment_text
		{
			auto statement = makeNode<PNCommentOnStmt>(T_CommentOnStmt);
			statement->object_kind = static_cast<PNObjectKind>($3);
			statement->object = $4;
			statement->value = $6;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| COMMENT ON COLUMN expression IS comment_text
		{
			auto statement = makeNode<PNCommentOnStmt>(T_CommentOnStmt);
			statement->object_kind = OBJECT_KIND_COLUMN;
			statement->column = $4;
			statement->value = $6;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

comment_object_kind:
	TABLE
		{
			$$ = OBJECT_KIND_TABLE;
		}
	| SEQUENCE
		{
			$$ = OBJECT_KIND_SEQUENCE;
		}
	| FUNCTION
		{
			$$ = OBJECT_KIND_FUNCTION;
		}
	| MACRO
		{
			$$ = OBJECT_KIND_FUNCTION;
		}
	| MACRO TABLE
		{
			$$ = OBJECT_KIND_TABLE_MACRO;
		}
	| VIEW
		{
			$$ = OBJECT_KIND_VIEW;
		}
	| DATABASE
		{
			$$ = OBJECT_KIND_DATABASE;
		}
	| INDEX
		{
			$$ = OBJECT_KIND_INDEX;
		}
	| SCHEMA
		{
			$$ = OBJECT_KIND_SCHEMA;
		}
	| TYPE
		{
			$$ = OBJECT_KIND_TYPE;
		}
	;

comment_text:
	string_constant
		{
			$$ = makeStringConst($1, @1);
		}
	| NULL
		{
			$$ = makeNullAConst(@1);
		}
	;
