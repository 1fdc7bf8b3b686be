/*
 * Utility statements: transactions, SET and RESET, SHOW, DESCRIBE and
 * SUMMARIZE, PRAGMA, EXPLAIN, PREPARE, EXECUTE and DEALLOCATE, CALL and
 * CHECKPOINT, LOAD and INSTALL, ATTACH, DETACH and USE, VACUUM and ANALYZE.
 */

%{
namespace {

PNNode *MakeTransaction(int kind, int mode) {
	auto node = makeNode<PNTransactionStmt>(T_TransactionStmt);
	node->kind = kind;
	node->mode = mode;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakeVariableSet(int kind, const char *name, PNList *values) {
	auto node = makeNode<PNVariableSetStmt>(T_VariableSetStmt);
	node->kind = kind;
	node->name = name ? pstrdup(name) : nullptr;
	node->values = values;
	node->scope = 4;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *WithScope(PNNode *node, int scope) {
	reinterpret_cast<PNVariableSetStmt *>(node)->scope = scope;
	return node;
}

PNNode *MakeShow(PNRangeVar *relation, const char *name, int is_summary) {
	auto node = makeNode<PNVariableShowStmt>(T_VariableShowStmt);
	node->relation = relation;
	node->name = name ? pstrdup(name) : nullptr;
	node->is_summary = is_summary;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakeShowSelect(PNNode *query, int is_summary) {
	auto node = makeNode<PNVariableShowSelectStmt>(T_VariableShowSelectStmt);
	node->query = query;
	node->is_summary = is_summary;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakePragma(int kind, char *name, PNList *arguments) {
	auto node = makeNode<PNPragmaStmt>(T_PNPragmaStmt);
	node->kind = kind;
	node->name = name;
	node->arguments = arguments;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakeExplain(PNNode *query, PNList *options) {
	auto node = makeNode<PNExplainStmt>(T_ExplainStmt);
	node->query = query;
	node->options = options;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakeCheckpoint(bool force, char *database) {
	auto node = makeNode<PNCheckPointStmt>(T_CheckPointStmt);
	node->force = force;
	node->database = database;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakeInstall(int load_kind, char *name, char *repository, bool repository_is_alias, char *version) {
	auto node = makeNode<PNLoadStmt>(T_LoadStmt);
	node->name = name;
	node->repository = repository;
	node->repository_is_alias = repository_is_alias;
	node->version = version;
	node->load_kind = load_kind;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakeAttach(int on_conflict, char *path, char *alias, PNList *options) {
	auto node = makeNode<PNAttachStmt>(T_PNAttachStmt);
	node->on_conflict = on_conflict;
	node->path = path;
	node->alias = alias;
	node->options = options;
	return reinterpret_cast<PNNode *>(node);
}

PNNode *MakeDetach(char *name, bool missing_ok) {
	auto node = makeNode<PNDetachStmt>(T_PNDetachStmt);
	node->name = name;
	node->missing_ok = missing_ok;
	return reinterpret_cast<PNNode *>(node);
}

PNVacuumStmt *MakeVacuum(int options, PNRangeVar *relation, PNList *columns) {
	auto node = makeNode<PNVacuumStmt>(T_VacuumStmt);
	node->options = options;
	node->relation = relation;
	node->columns = columns;
	return node;
}

int VacuumBits(bool full, bool freeze, bool verbose) {
	return VACOPT_VACUUM | (full ? VACOPT_FULL : 0) | (freeze ? VACOPT_FREEZE : 0) | (verbose ? VACOPT_VERBOSE : 0);
}

//! The text of a dotted setting name: the parts joined with '.'.
char *JoinNames(const char *left, const char *right) {
	auto left_length = strlen(left);
	auto right_length = strlen(right);
	auto text = static_cast<char *>(palloc(left_length + right_length + 2));
	memcpy(text, left, left_length);
	text[left_length] = '.';
	memcpy(text + left_length + 1, right, right_length + 1);
	return text;
}

} // namespace
%}

%type <node> transaction_statement set_statement reset_statement show_statement pragma_statement
%type <node> explain_statement explainable_statement prepare_statement execute_statement deallocate_statement
%type <node> call_statement checkpoint_statement load_statement attach_statement detach_statement use_statement
%type <node> vacuum_statement analyze_statement
%type <ival> transaction_mode_opt setting_scope attach_conflict_opt install_kind
%type <node> set_rest variable_assignment reset_rest
%type <str> variable_name database_name_opt extension_name extension_version_opt attach_alias_opt
%type <list> variable_value_list explain_option_list prepare_type_list_opt execute_arguments_opt
%type <list> attach_options_opt attach_option_list
%type <node> variable_value time_zone_value utility_number explain_option explain_option_argument_opt
%type <node> attach_option
%type <str> explain_option_name
%type <boolean> verbose_opt full_opt freeze_opt
%type <ival> vacuum_option_list vacuum_option

%%

/* Transactions. */

transaction_statement:
	BEGIN transaction_word_opt transaction_mode_opt			{ $$ = MakeTransaction(0, $3); }
	| START transaction_word_opt transaction_mode_opt		{ $$ = MakeTransaction(1, $3); }
	| COMMIT transaction_word_opt							{ $$ = MakeTransaction(2, 0); }
	| END transaction_word_opt								{ $$ = MakeTransaction(2, 0); }
	| ROLLBACK transaction_word_opt							{ $$ = MakeTransaction(3, 0); }
	| ABORT transaction_word_opt							{ $$ = MakeTransaction(3, 0); }
	;

transaction_word_opt:
	WORK
	| TRANSACTION
	| %empty
	;

transaction_mode_opt:
	READ ONLY					{ $$ = 1; }
	| READ WRITE				{ $$ = 2; }
	| %empty					{ $$ = 0; }
	;

/* SET and RESET. */

set_statement:
	SET set_rest								{ $$ = WithScope($2, 4); }
	| SET setting_scope set_rest				{ $$ = WithScope($3, $2); }
	;

setting_scope:
	LOCAL						{ $$ = 0; }
	| SESSION					{ $$ = 1; }
	| GLOBAL					{ $$ = 2; }
	| VARIABLE					{ $$ = 3; }
	;

set_rest:
	variable_assignment
	| variable_name FROM CURRENT
		{
			$$ = MakeVariableSet(2, $1, nullptr);
		}
	| TIME ZONE time_zone_value
		{
			if ($3) {
				$$ = MakeVariableSet(0, "timezone", list_make1($3));
			} else {
				$$ = MakeVariableSet(1, "timezone", nullptr);
			}
		}
	| SCHEMA string_constant
		{
			$$ = MakeVariableSet(0, "search_path", list_make1(makeStringConst($2, @2)));
		}
	;

variable_assignment:
	variable_name TO variable_value_list
		{
			$$ = MakeVariableSet(0, $1, $3);
		}
	| variable_name '=' variable_value_list
		{
			$$ = MakeVariableSet(0, $1, $3);
		}
	;

variable_value_list:
	variable_value								{ $$ = list_make1($1); }
	| variable_value_list ',' variable_value	{ $$ = lappend($1, $3); }
	;

variable_value:
	expression
	;

variable_name:
	ident
	| variable_name '.' ident					{ $$ = JoinNames($1, $3); }
	;

time_zone_value:
	string_constant								{ $$ = makeStringConst($1, @1); }
	| IDENTIFIER								{ $$ = makeStringConst($1, @1); }
	| utility_number
	| DEFAULT									{ $$ = nullptr; }
	| LOCAL										{ $$ = nullptr; }
	;

utility_number:
	unsigned_number
	| '+' unsigned_number						{ $$ = $2; }
	| '-' unsigned_number						{ $$ = doNegate($2, @1); }
	;

reset_statement:
	RESET reset_rest							{ $$ = WithScope($2, 4); }
	| RESET setting_scope reset_rest			{ $$ = WithScope($3, $2); }
	;

reset_rest:
	variable_name								{ $$ = MakeVariableSet(4, $1, nullptr); }
	| ALL										{ $$ = MakeVariableSet(5, nullptr, nullptr); }
	| TIME ZONE									{ $$ = MakeVariableSet(4, "timezone", nullptr); }
	| TRANSACTION ISOLATION LEVEL				{ $$ = MakeVariableSet(4, "transaction_isolation", nullptr); }
	;

/* SHOW, DESCRIBE and SUMMARIZE. */

show_statement:
	show_keyword select_statement				{ $$ = MakeShowSelect($2, 0); }
	| SUMMARIZE select_statement				{ $$ = MakeShowSelect($2, 1); }
	| SUMMARIZE relation_name					{ $$ = MakeShow($2, nullptr, 1); }
	| show_keyword relation_name				{ $$ = MakeShow($2, nullptr, 0); }
	| show_keyword TABLES FROM relation_name	{ $$ = MakeShow($4, "__show_tables_from_database", 0); }
	| show_keyword TIME ZONE					{ $$ = MakeShow(nullptr, "timezone", 0); }
	| show_keyword TRANSACTION ISOLATION LEVEL	{ $$ = MakeShow(nullptr, "transaction_isolation", 0); }
	| show_keyword ALL tables_opt				{ $$ = MakeShow(nullptr, "__show_tables_expanded", 0); }
	| show_keyword								{ $$ = MakeShow(nullptr, "__show_tables_expanded", 0); }
	;

show_keyword:
	SHOW
	| DESCRIBE
	| DESC
	;

tables_opt:
	TABLES
	| %empty
	;

/* PRAGMA, CALL and CHECKPOINT. */

pragma_statement:
	PRAGMA ident								{ $$ = MakePragma(0, $2, nullptr); }
	| PRAGMA ident '=' variable_value_list		{ $$ = MakePragma(1, $2, $4); }
	| PRAGMA ident '(' argument_items ')'		{ $$ = MakePragma(2, $2, $4); }
	;

call_statement:
	CALL function_application
		{
			auto node = makeNode<PNCallStmt>(T_CallStmt);
			node->function_call = reinterpret_cast<PNFuncCall *>($2);
			$$ = reinterpret_cast<PNNode *>(node);
		}
	;

checkpoint_statement:
	FORCE CHECKPOINT database_name_opt			{ $$ = MakeCheckpoint(true, $3); }
	| CHECKPOINT database_name_opt				{ $$ = MakeCheckpoint(false, $2); }
	;

database_name_opt:
	ident
	| %empty									{ $$ = nullptr; }
	;

/* EXPLAIN. */

explain_statement:
	EXPLAIN explainable_statement				{ $$ = MakeExplain($2, nullptr); }
	| EXPLAIN analyze_keyword verbose_opt explainable_statement
		{
			auto options = list_make1(makeDefElem("analyze", nullptr, @2));
			if ($3) {
				options = lappend(options, makeDefElem("verbose", nullptr, @3));
			}
			$$ = MakeExplain($4, options);
		}
	| EXPLAIN VERBOSE explainable_statement
		{
			$$ = MakeExplain($3, list_make1(makeDefElem("verbose", nullptr, @2)));
		}
	| EXPLAIN '(' explain_option_list ')' explainable_statement
		{
			$$ = MakeExplain($5, $3);
		}
	;

explainable_statement:
	select_statement
	| call_statement
	| checkpoint_statement
	| deallocate_statement
	| execute_statement
	| load_statement
	| pragma_statement
	| prepare_statement
	| transaction_statement
	| vacuum_statement
	| reset_statement
	| set_statement
	| show_statement
	;

explain_option_list:
	explain_option								{ $$ = list_make1($1); }
	| explain_option_list ',' explain_option	{ $$ = lappend($1, $3); }
	;

explain_option:
	explain_option_name explain_option_argument_opt
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, $2, @1));
		}
	;

explain_option_name:
	ident
	| analyze_keyword							{ $$ = pstrdup("analyze"); }
	;

explain_option_argument_opt:
	TRUE										{ $$ = reinterpret_cast<PNNode *>(makeString(pstrdup("true"))); }
	| FALSE									{ $$ = reinterpret_cast<PNNode *>(makeString(pstrdup("false"))); }
	| ON										{ $$ = reinterpret_cast<PNNode *>(makeString(pstrdup("on"))); }
	| ident										{ $$ = reinterpret_cast<PNNode *>(makeString($1)); }
	| string_constant							{ $$ = reinterpret_cast<PNNode *>(makeString($1)); }
	| utility_number
	| %empty									{ $$ = nullptr; }
	;

analyze_keyword:
	ANALYZE
	| ANALYSE
	;

verbose_opt:
	VERBOSE										{ $$ = true; }
	| %empty									{ $$ = false; }
	;

/* PREPARE, EXECUTE and DEALLOCATE. */

prepare_statement:
	PREPARE object_name prepare_type_list_opt AS preparable_statement
		{
			auto node = makeNode<PNPrepareStmt>(T_PrepareStmt);
			node->name = $2;
			node->argument_types = $3;
			node->query = $5;
			$$ = reinterpret_cast<PNNode *>(node);
		}
	;

prepare_type_list_opt:
	'(' type_name_list ')'						{ $$ = $2; }
	| %empty									{ $$ = nullptr; }
	;

execute_statement:
	EXECUTE object_name execute_arguments_opt
		{
			auto node = makeNode<PNExecuteStmt>(T_ExecuteStmt);
			node->name = $2;
			node->parameters = $3;
			$$ = reinterpret_cast<PNNode *>(node);
		}
	;

execute_arguments_opt:
	'(' argument_items ')'						{ $$ = $2; }
	| %empty									{ $$ = nullptr; }
	;

deallocate_statement:
	DEALLOCATE object_name
		{
			auto node = makeNode<PNDeallocateStmt>(T_DeallocateStmt);
			node->name = $2;
			$$ = reinterpret_cast<PNNode *>(node);
		}
	| DEALLOCATE PREPARE object_name
		{
			auto node = makeNode<PNDeallocateStmt>(T_DeallocateStmt);
			node->name = $3;
			$$ = reinterpret_cast<PNNode *>(node);
		}
	| DEALLOCATE ALL
		{
			$$ = reinterpret_cast<PNNode *>(makeNode<PNDeallocateStmt>(T_DeallocateStmt));
		}
	| DEALLOCATE PREPARE ALL
		{
			$$ = reinterpret_cast<PNNode *>(makeNode<PNDeallocateStmt>(T_DeallocateStmt));
		}
	;

/* ATTACH, DETACH and USE. */

attach_statement:
	ATTACH attach_conflict_opt database_keyword_opt string_constant attach_alias_opt attach_options_opt
		{
			$$ = MakeAttach($2, $4, $5, $6);
		}
	;

attach_conflict_opt:
	IF NOT EXISTS								{ $$ = 1; }
	| OR REPLACE								{ $$ = 2; }
	| %empty									{ $$ = 0; }
	;

database_keyword_opt:
	DATABASE
	| %empty
	;

attach_alias_opt:
	AS ident									{ $$ = $2; }
	| %empty									{ $$ = nullptr; }
	;

attach_options_opt:
	'(' attach_option_list ')'					{ $$ = $2; }
	| %empty									{ $$ = nullptr; }
	;

attach_option_list:
	attach_option								{ $$ = list_make1($1); }
	| attach_option_list ',' attach_option		{ $$ = lappend($1, $3); }
	;

attach_option:
	any_word
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, nullptr, @1));
		}
	| any_word expression
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, $2, @1));
		}
	;

detach_statement:
	DETACH any_word								{ $$ = MakeDetach($2, false); }
	| DETACH DATABASE any_word					{ $$ = MakeDetach($3, false); }
	| DETACH DATABASE IF EXISTS any_word		{ $$ = MakeDetach($5, true); }
	;

use_statement:
	USE relation_name
		{
			auto node = makeNode<PNUseStmt>(T_PNUseStmt);
			node->name = $2;
			$$ = reinterpret_cast<PNNode *>(node);
		}
	;

/* LOAD and INSTALL. */

load_statement:
	LOAD extension_name							{ $$ = MakeInstall(0, $2, nullptr, false, nullptr); }
	| install_kind INSTALL extension_name extension_version_opt
		{
			$$ = MakeInstall($1, $3, nullptr, false, $4);
		}
	| install_kind INSTALL extension_name FROM ident extension_version_opt
		{
			$$ = MakeInstall($1, $3, $5, true, $6);
		}
	| install_kind INSTALL extension_name FROM string_constant extension_version_opt
		{
			$$ = MakeInstall($1, $3, $5, false, $6);
		}
	;

install_kind:
	%empty										{ $$ = 1; }
	| FORCE										{ $$ = 2; }
	;

extension_name:
	string_constant
	| ident
	;

extension_version_opt:
	VERSION string_constant						{ $$ = $2; }
	| VERSION ident								{ $$ = $2; }
	| %empty									{ $$ = nullptr; }
	;

/* VACUUM and ANALYZE. */

vacuum_statement:
	VACUUM full_opt freeze_opt verbose_opt
		{
			$$ = reinterpret_cast<PNNode *>(MakeVacuum(VacuumBits($2, $3, $4), nullptr, nullptr));
		}
	| VACUUM full_opt freeze_opt verbose_opt relation_name column_names_opt
		{
			$$ = reinterpret_cast<PNNode *>(MakeVacuum(VacuumBits($2, $3, $4), $5, $6));
		}
	| VACUUM full_opt freeze_opt verbose_opt analyze_statement
		{
			auto node = reinterpret_cast<PNVacuumStmt *>($5);
			node->options |= VacuumBits($2, $3, $4);
			$$ = $5;
		}
	| VACUUM '(' vacuum_option_list ')'
		{
			$$ = reinterpret_cast<PNNode *>(MakeVacuum($3 | VACOPT_VACUUM, nullptr, nullptr));
		}
	| VACUUM '(' vacuum_option_list ')' relation_name column_names_opt
		{
			int options = $3 | VACOPT_VACUUM;
			if ($6) {
				options |= VACOPT_ANALYZE;
			}
			$$ = reinterpret_cast<PNNode *>(MakeVacuum(options, $5, $6));
		}
	;

vacuum_option_list:
	vacuum_option
	| vacuum_option_list ',' vacuum_option		{ $$ = $1 | $3; }
	;

vacuum_option:
	analyze_keyword								{ $$ = VACOPT_ANALYZE; }
	| VERBOSE									{ $$ = VACOPT_VERBOSE; }
	| FREEZE									{ $$ = VACOPT_FREEZE; }
	| FULL										{ $$ = VACOPT_FULL; }
	| IDENTIFIER
		{
			if (strcmp($1, "disable_page_skipping") != 0) {
				auto message = static_cast<char *>(palloc(strlen($1) + 64));
				snprintf(message, strlen($1) + 64, "unrecognized VACUUM option \"%s\"", $1);
				grammar_error_at(message, @1, yyscanner);
			}
			$$ = VACOPT_DISABLE_PAGE_SKIPPING;
		}
	;

full_opt:
	FULL										{ $$ = true; }
	| %empty									{ $$ = false; }
	;

freeze_opt:
	FREEZE										{ $$ = true; }
	| %empty									{ $$ = false; }
	;

analyze_statement:
	analyze_keyword verbose_opt
		{
			$$ = reinterpret_cast<PNNode *>(MakeVacuum(VACOPT_ANALYZE | ($2 ? VACOPT_VERBOSE : 0), nullptr, nullptr));
		}
	| analyze_keyword verbose_opt relation_name column_names_opt
		{
			$$ = reinterpret_cast<PNNode *>(MakeVacuum(VACOPT_ANALYZE | ($2 ? VACOPT_VERBOSE : 0), $3, $4));
		}
	;

