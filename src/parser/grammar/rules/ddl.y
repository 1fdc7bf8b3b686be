/*
 * Data definition: CREATE TABLE (with columns, constraints and AS), CREATE
 * VIEW, SCHEMA, INDEX, SEQUENCE and TYPE, ALTER SEQUENCE and DROP.
 */

%{
#include "vellum/parser/grammar/definition_nodes.hpp"

namespace {

// Bits of a table constraint's attribute list.
constexpr int CONSTRAINT_ATTRIBUTE_NOT_DEFERRABLE = 1;
constexpr int CONSTRAINT_ATTRIBUTE_DEFERRABLE = 2;
constexpr int CONSTRAINT_ATTRIBUTE_INITIALLY_IMMEDIATE = 4;
constexpr int CONSTRAINT_ATTRIBUTE_INITIALLY_DEFERRED = 8;
constexpr int CONSTRAINT_ATTRIBUTE_NOT_VALID = 16;
constexpr int CONSTRAINT_ATTRIBUTE_NO_INHERIT = 32;

PNConstraint *MakeConstraint(PNConstraintKind kind, int location) {
	auto constraint = makeNode<PNConstraint>(T_Constraint);
	constraint->kind = kind;
	constraint->update_action = FOREIGN_KEY_NO_ACTION;
	constraint->delete_action = FOREIGN_KEY_NO_ACTION;
	constraint->location = location;
	return constraint;
}

//! Adds one attribute bit, rejecting contradicting attributes at location.
int AddConstraintAttribute(int bits, int bit, int location, core_yyscan_t yyscanner) {
	int result = bits | bit;
	if ((result & CONSTRAINT_ATTRIBUTE_NOT_DEFERRABLE) && (result & CONSTRAINT_ATTRIBUTE_INITIALLY_DEFERRED)) {
		grammar_error_at("constraint declared INITIALLY DEFERRED must be DEFERRABLE", location, yyscanner);
	}
	if (((result & CONSTRAINT_ATTRIBUTE_DEFERRABLE) && (result & CONSTRAINT_ATTRIBUTE_NOT_DEFERRABLE)) ||
	    ((result & CONSTRAINT_ATTRIBUTE_INITIALLY_IMMEDIATE) && (result & CONSTRAINT_ATTRIBUTE_INITIALLY_DEFERRED))) {
		grammar_error_at("conflicting constraint properties", location, yyscanner);
	}
	return result;
}

//! Rejects the attributes that a table constraint of the given word cannot carry.
void CheckConstraintAttributes(int bits, const char *word, int location, core_yyscan_t yyscanner) {
	bool is_check = strcmp(word, "CHECK") == 0;
	bool is_unique_kind = strcmp(word, "UNIQUE") == 0 || strcmp(word, "PRIMARY KEY") == 0 ||
	                      strcmp(word, "ALTER CONSTRAINT statement") == 0;
	if (is_check && (bits & (CONSTRAINT_ATTRIBUTE_DEFERRABLE | CONSTRAINT_ATTRIBUTE_INITIALLY_DEFERRED))) {
		grammar_error_at(psprintf("%s constraints cannot be marked DEFERRABLE", word), location, yyscanner);
	}
	if (is_unique_kind && (bits & CONSTRAINT_ATTRIBUTE_NOT_VALID)) {
		grammar_error_at(psprintf("%s constraints cannot be marked NOT VALID", word), location, yyscanner);
	}
	if (!is_check && (bits & CONSTRAINT_ATTRIBUTE_NO_INHERIT)) {
		grammar_error_at(psprintf("%s constraints cannot be marked NO INHERIT", word), location, yyscanner);
	}
}

//! A column definition from its rest: the collation is taken out of the
//! constraint list, the remaining constraints stay in written order.
PNNode *SplitColumnConstraints(PNColumnDef *column, PNList *constraints, core_yyscan_t yyscanner) {
	PNList *kept = nullptr;
	for (auto cell = list_head(constraints); cell; cell = cell->next) {
		auto node = static_cast<PNNode *>(cell->data);
		if (NodeTag(node) == T_CollateClause) {
			auto collate = reinterpret_cast<PNCollateClause *>(node);
			if (column->collation) {
				grammar_error_at("multiple COLLATE clauses not allowed", collate->location, yyscanner);
			}
			column->collation = collate;
			continue;
		}
		kept = lappend(kept, node);
	}
	column->constraints = kept;
	return reinterpret_cast<PNNode *>(column);
}

PNNode *MakeCreateTable(PNRangeVar *relation, int persistence, PNNode *body, PNOnCreateConflict on_conflict) {
	auto statement = reinterpret_cast<PNCreateStmt *>(body);
	relation->persistence = static_cast<PNPersistence>(persistence);
	statement->relation = relation;
	statement->on_conflict = on_conflict;
	return body;
}

PNNode *MakeCreateTableAs(int persistence, PNIntoClause *into, PNNode *query, bool with_data,
                          PNOnCreateConflict on_conflict) {
	auto statement = makeNode<PNCreateTableAsStmt>(T_CreateTableAsStmt);
	into->relation->persistence = static_cast<PNPersistence>(persistence);
	into->without_data = !with_data;
	statement->into = into;
	statement->query = query;
	statement->on_conflict = on_conflict;
	return reinterpret_cast<PNNode *>(statement);
}

PNNode *MakeCreateView(PNRangeVar *view, int persistence, PNNode *body, PNOnCreateConflict on_conflict) {
	auto statement = reinterpret_cast<PNViewStmt *>(body);
	view->persistence = static_cast<PNPersistence>(persistence);
	statement->view = view;
	statement->on_conflict = on_conflict;
	return body;
}

PNNode *MakeCreateSchema(PNRangeVar *name, PNList *elements, PNOnCreateConflict on_conflict, int location,
                         core_yyscan_t yyscanner) {
	auto statement = makeNode<PNCreateSchemaStmt>(T_CreateSchemaStmt);
	if (name->catalog) {
		grammar_error_at("CREATE SCHEMA too many dots: expected \"catalog.schema\" or \"schema\"", location,
		                 yyscanner);
	}
	if (name->schema) {
		statement->catalog = name->schema;
	}
	statement->schema = name->name;
	statement->elements = elements;
	statement->on_conflict = on_conflict;
	return reinterpret_cast<PNNode *>(statement);
}

PNNode *MakeCreateIndex(bool unique, char *name, PNRangeVar *relation, PNNode *body, PNOnCreateConflict on_conflict) {
	auto statement = reinterpret_cast<PNIndexStmt *>(body);
	statement->unique = unique;
	statement->name = name;
	statement->relation = relation;
	statement->on_conflict = on_conflict;
	return body;
}

PNNode *MakeIndexElement(char *name, PNNode *expression, PNList *collation, PNList *operator_class, int ordering,
                         int nulls_ordering) {
	auto element = makeNode<PNIndexElem>(T_IndexElem);
	element->name = name;
	element->expression = expression;
	element->collation = collation;
	element->operator_class = operator_class;
	element->ordering = ordering;
	element->nulls_ordering = nulls_ordering;
	return reinterpret_cast<PNNode *>(element);
}

PNNode *MakeCreateSequence(PNRangeVar *sequence, int persistence, PNList *options, PNOnCreateConflict on_conflict) {
	auto statement = makeNode<PNCreateSeqStmt>(T_CreateSeqStmt);
	sequence->persistence = static_cast<PNPersistence>(persistence);
	statement->sequence = sequence;
	statement->options = options;
	statement->on_conflict = on_conflict;
	return reinterpret_cast<PNNode *>(statement);
}

PNNode *MakeCreateType(PNRangeVar *name, int persistence, PNNode *definition, PNOnCreateConflict on_conflict) {
	auto statement = reinterpret_cast<PNCreateTypeStmt *>(definition);
	name->persistence = static_cast<PNPersistence>(persistence);
	statement->name = name;
	statement->on_conflict = on_conflict;
	return definition;
}

PNNode *MakeDrop(PNObjectKind kind, PNList *objects, int behavior, bool missing_ok) {
	auto statement = makeNode<PNDropStmt>(T_DropStmt);
	statement->object_kind = kind;
	statement->objects = objects;
	statement->behavior = static_cast<PNDropBehavior>(behavior);
	statement->missing_ok = missing_ok;
	return reinterpret_cast<PNNode *>(statement);
}

//! DROP of an object that lives on a table: one name list, the table's parts
//! followed by the object's name.
PNNode *MakeDropDependent(PNObjectKind kind, char *name, PNList *table, int behavior, bool missing_ok) {
	return MakeDrop(kind, list_make1(lappend(table, makeString(name))), behavior, missing_ok);
}

//! A plain value node of a signed number's text; the sign is folded in.
PNValue *NegatedNumber(PNValue *value) {
	if (value->type == T_Integer) {
		value->value.integer = -value->value.integer;
	} else {
		doNegateFloat(value);
	}
	return value;
}

} // namespace
%}

%type <node> create_table_statement create_table_as_statement create_view_statement create_schema_statement
%type <node> create_index_statement create_sequence_statement alter_sequence_statement create_type_statement
%type <node> drop_statement
%type <ival> persistence_opt on_commit_opt check_option_opt generated_storage_opt identity_generation
%type <node> table_definition_body table_element column_definition typed_column_rest generated_column_rest
%type <node> generated_column_spec column_constraint column_constraint_element constraint_attribute
%type <node> table_constraint table_constraint_element table_like_clause view_definition_body
%type <list> table_element_list_opt table_element_list column_constraint_list index_parameters_opt
%type <list> table_storage_opt storage_parameters storage_parameter_list definition_group definition_list
%type <list> with_storage_parameters_opt column_name_list column_name_list_opt column_name_list_tc
%type <node> storage_parameter definition_item definition_value column_name
%type <type_name> type_opt
%type <ival> key_match_opt referential_action on_update_action on_delete_action referential_actions_opt
%type <ival> constraint_attribute_list constraint_attribute_item drop_behavior_opt
%type <into> create_as_target
%type <boolean> with_data_opt unique_opt
%type <list> schema_element_list index_element_list index_collate_opt operator_class_opt
%type <node> schema_element index_element index_definition_body
%type <str> index_name_opt access_method_opt
%type <list> sequence_option_list sequence_option_list_opt sequence_options_group_opt
%type <node> sequence_option type_definition
%type <value> signed_number
%type <ival> signed_integer
%type <list> enum_label_list_opt enum_label_list dotted_name_list
%type <ival> drop_object_kind drop_named_object_kind drop_dependent_kind

%%

persistence_opt:
	TEMPORARY
		{
			$$ = PERSISTENCE_TEMPORARY;
		}
	| TEMP
		{
			$$ = PERSISTENCE_TEMPORARY;
		}
	| LOCAL TEMPORARY
		{
			$$ = PERSISTENCE_TEMPORARY;
		}
	| LOCAL TEMP
		{
			$$ = PERSISTENCE_TEMPORARY;
		}
	| GLOBAL TEMPORARY
		{
			grammar_error_at("GLOBAL is deprecated in temporary table creation", @1, yyscanner);
		}
	| GLOBAL TEMP
		{
			grammar_error_at("GLOBAL is deprecated in temporary table creation", @1, yyscanner);
		}
	| UNLOGGED
		{
			$$ = PERSISTENCE_UNLOGGED;
		}
	| %empty
		{
			$$ = PERSISTENCE_PERMANENT;
		}
	;

/* CREATE TABLE */

create_table_statement:
	CREATE persistence_opt TABLE relation_name table_definition_body
		{
			$$ = MakeCreateTable($4, $2, $5, ON_CREATE_ERROR);
		}
	| CREATE persistence_opt TABLE IF NOT EXISTS relation_name table_definition_body
		{
			$$ = MakeCreateTable($7, $2, $8, ON_CREATE_IGNORE);
		}
	| CREATE OR REPLACE persistence_opt TABLE relation_name table_definition_body
		{
			$$ = MakeCreateTable($6, $4, $7, ON_CREATE_REPLACE);
		}
	;

table_definition_body:
	'(' table_element_list_opt ')' table_storage_opt on_commit_opt
		{
			auto statement = makeNode<PNCreateStmt>(T_CreateStmt);
			statement->elements = $2;
			statement->on_commit = static_cast<PNOnCommitKind>($5);
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

table_element_list_opt:
	table_element_list
	| table_element_list ','
	| %empty
		{
			$$ = nullptr;
		}
	;

table_element_list:
	table_element
		{
			$$ = list_make1($1);
		}
	| table_element_list ',' table_element
		{
			$$ = lappend($1, $3);
		}
	;

table_element:
	column_definition
	| table_like_clause
	| table_constraint
	;

column_definition:
	ident typed_column_rest
		{
			auto column = reinterpret_cast<PNColumnDef *>($2);
			column->name = $1;
			column->location = @1;
			$$ = $2;
		}
	| ident generated_column_rest
		{
			auto column = reinterpret_cast<PNColumnDef *>($2);
			column->name = $1;
			column->location = @1;
			$$ = $2;
		}
	;

typed_column_rest:
	type_name column_constraint_list
		{
			auto column = makeNode<PNColumnDef>(T_ColumnDef);
			column->type_name = $1;
			column->location = @1;
			$$ = SplitColumnConstraints(column, $2, yyscanner);
		}
	;

generated_column_rest:
	type_opt generated_column_spec column_constraint_list
		{
			auto column = makeNode<PNColumnDef>(T_ColumnDef);
			column->type_name = $1;
			column->category = 1;
			column->location = @1;
			$$ = SplitColumnConstraints(column, lappend($3, $2), yyscanner);
		}
	;

type_opt:
	type_name
	| %empty
		{
			$$ = nullptr;
		}
	;

generated_column_spec:
	GENERATED identity_generation AS IDENTITY sequence_options_group_opt
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_IDENTITY, @1));
		}
	| GENERATED identity_generation AS '(' expression ')' generated_storage_opt
		{
			if ($2 != 0) {
				grammar_error_at("for a generated column, GENERATED ALWAYS must be specified", @2, yyscanner);
			}
			auto constraint = MakeConstraint(static_cast<PNConstraintKind>($7), @1);
			constraint->expression = $5;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	| AS '(' expression ')' generated_storage_opt
		{
			auto constraint = MakeConstraint(static_cast<PNConstraintKind>($5), @1);
			constraint->expression = $3;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	;

generated_storage_opt:
	VIRTUAL
		{
			$$ = CONSTRAINT_KIND_GENERATED_VIRTUAL;
		}
	| STORED
		{
			$$ = CONSTRAINT_KIND_GENERATED_STORED;
		}
	| %empty
		{
			$$ = CONSTRAINT_KIND_GENERATED_VIRTUAL;
		}
	;

identity_generation:
	ALWAYS
		{
			$$ = 0;
		}
	| BY DEFAULT
		{
			$$ = 1;
		}
	;

column_constraint_list:
	column_constraint_list column_constraint
		{
			$$ = lappend($1, $2);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

column_constraint:
	CONSTRAINT object_name column_constraint_element
		{
			$$ = $3;
		}
	| column_constraint_element
	| constraint_attribute
	| COLLATE dotted_name
		{
			auto collate = makeNode<PNCollateClause>(T_CollateClause);
			collate->collation_name = $2;
			collate->location = @1;
			$$ = reinterpret_cast<PNNode *>(collate);
		}
	;

column_constraint_element:
	NOT NULL
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_NOT_NULL, @1));
		}
	| NULL
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_NULL, @1));
		}
	| UNIQUE index_parameters_opt
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_UNIQUE, @1));
		}
	| PRIMARY KEY index_parameters_opt
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_PRIMARY_KEY, @1));
		}
	| CHECK '(' expression ')' no_inherit_opt
		{
			auto constraint = MakeConstraint(CONSTRAINT_KIND_CHECK, @1);
			constraint->expression = $3;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	| USING COMPRESSION object_name
		{
			auto constraint = MakeConstraint(CONSTRAINT_KIND_COMPRESSION, @1);
			constraint->compression = $3;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	| DEFAULT restricted_expression
		{
			auto constraint = MakeConstraint(CONSTRAINT_KIND_DEFAULT, @1);
			constraint->expression = $2;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	| REFERENCES relation_name column_name_list_opt key_match_opt referential_actions_opt
		{
			auto constraint = MakeConstraint(CONSTRAINT_KIND_FOREIGN_KEY, @1);
			constraint->referenced_table = $2;
			constraint->referenced_columns = $3;
			constraint->update_action = static_cast<char>($5 >> 8);
			constraint->delete_action = static_cast<char>($5 & 0xFF);
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	;

constraint_attribute:
	DEFERRABLE
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_DEFERRABLE, @1));
		}
	| NOT DEFERRABLE
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_NOT_DEFERRABLE, @1));
		}
	| INITIALLY DEFERRED
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_INITIALLY_DEFERRED, @1));
		}
	| INITIALLY IMMEDIATE
		{
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_INITIALLY_IMMEDIATE, @1));
		}
	;

no_inherit_opt:
	NO INHERIT
	| %empty
	;

index_parameters_opt:
	WITH definition_group
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

key_match_opt:
	MATCH FULL
		{
			$$ = 0;
		}
	| MATCH SIMPLE
		{
			$$ = 0;
		}
	| MATCH PARTIAL
		{
			grammar_error_at("MATCH PARTIAL not yet implemented", @1, yyscanner);
		}
	| %empty
		{
			$$ = 0;
		}
	;

/* The update action letter in the high byte, the delete action letter in the low byte. */
referential_actions_opt:
	on_update_action
		{
			$$ = ($1 << 8) | FOREIGN_KEY_NO_ACTION;
		}
	| on_delete_action
		{
			$$ = (FOREIGN_KEY_NO_ACTION << 8) | $1;
		}
	| on_update_action on_delete_action
		{
			$$ = ($1 << 8) | $2;
		}
	| on_delete_action on_update_action
		{
			$$ = ($2 << 8) | $1;
		}
	| %empty
		{
			$$ = (FOREIGN_KEY_NO_ACTION << 8) | FOREIGN_KEY_NO_ACTION;
		}
	;

on_update_action:
	ON UPDATE referential_action
		{
			$$ = $3;
		}
	;

on_delete_action:
	ON DELETE referential_action
		{
			$$ = $3;
		}
	;

referential_action:
	NO ACTION
		{
			$$ = FOREIGN_KEY_NO_ACTION;
		}
	| RESTRICT
		{
			$$ = FOREIGN_KEY_RESTRICT;
		}
	| CASCADE
		{
			$$ = FOREIGN_KEY_CASCADE;
		}
	| SET NULL
		{
			$$ = FOREIGN_KEY_SET_NULL;
		}
	| SET DEFAULT
		{
			$$ = FOREIGN_KEY_SET_DEFAULT;
		}
	;

table_constraint:
	CONSTRAINT object_name table_constraint_element
		{
			$$ = $3;
		}
	| table_constraint_element
	;

table_constraint_element:
	CHECK '(' expression ')' constraint_attribute_list
		{
			CheckConstraintAttributes($5, "CHECK", @5, yyscanner);
			auto constraint = MakeConstraint(CONSTRAINT_KIND_CHECK, @1);
			constraint->expression = $3;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	| UNIQUE '(' column_name_list_tc ')' index_parameters_opt constraint_attribute_list
		{
			CheckConstraintAttributes($6, "UNIQUE", @6, yyscanner);
			auto constraint = MakeConstraint(CONSTRAINT_KIND_UNIQUE, @1);
			constraint->keys = $3;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	| UNIQUE USING INDEX ident constraint_attribute_list
		{
			CheckConstraintAttributes($5, "UNIQUE", @5, yyscanner);
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_UNIQUE, @1));
		}
	| PRIMARY KEY '(' column_name_list_tc ')' index_parameters_opt constraint_attribute_list
		{
			CheckConstraintAttributes($7, "PRIMARY KEY", @7, yyscanner);
			auto constraint = MakeConstraint(CONSTRAINT_KIND_PRIMARY_KEY, @1);
			constraint->keys = $4;
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	| PRIMARY KEY USING INDEX ident constraint_attribute_list
		{
			CheckConstraintAttributes($6, "PRIMARY KEY", @6, yyscanner);
			$$ = reinterpret_cast<PNNode *>(MakeConstraint(CONSTRAINT_KIND_PRIMARY_KEY, @1));
		}
	| FOREIGN KEY '(' column_name_list_tc ')' REFERENCES relation_name column_name_list_opt key_match_opt
	  referential_actions_opt constraint_attribute_list
		{
			CheckConstraintAttributes($11, "FOREIGN KEY", @11, yyscanner);
			auto constraint = MakeConstraint(CONSTRAINT_KIND_FOREIGN_KEY, @1);
			constraint->foreign_columns = $4;
			constraint->referenced_table = $7;
			constraint->referenced_columns = $8;
			constraint->update_action = static_cast<char>($10 >> 8);
			constraint->delete_action = static_cast<char>($10 & 0xFF);
			$$ = reinterpret_cast<PNNode *>(constraint);
		}
	;

column_name_list_tc:
	column_name_list
	| column_name_list ','
	;

constraint_attribute_list:
	constraint_attribute_list constraint_attribute_item
		{
			$$ = AddConstraintAttribute($1, $2, @2, yyscanner);
		}
	| %empty
		{
			$$ = 0;
		}
	;

constraint_attribute_item:
	NOT DEFERRABLE
		{
			$$ = CONSTRAINT_ATTRIBUTE_NOT_DEFERRABLE;
		}
	| DEFERRABLE
		{
			$$ = CONSTRAINT_ATTRIBUTE_DEFERRABLE;
		}
	| INITIALLY IMMEDIATE
		{
			$$ = CONSTRAINT_ATTRIBUTE_INITIALLY_IMMEDIATE;
		}
	| INITIALLY DEFERRED
		{
			$$ = CONSTRAINT_ATTRIBUTE_INITIALLY_DEFERRED;
		}
	| NOT VALID
		{
			$$ = CONSTRAINT_ATTRIBUTE_NOT_VALID;
		}
	| NO INHERIT
		{
			$$ = CONSTRAINT_ATTRIBUTE_NO_INHERIT;
		}
	;

table_like_clause:
	LIKE relation_name like_option_list
		{
			auto like = makeNode<PNTableLikeClause>(T_TableLikeClause);
			like->relation = $2;
			$$ = reinterpret_cast<PNNode *>(like);
		}
	;

like_option_list:
	like_option_list INCLUDING like_option_kind
	| like_option_list EXCLUDING like_option_kind
	| %empty
	;

like_option_kind:
	COMMENTS
	| CONSTRAINTS
	| DEFAULTS
	| IDENTITY
	| INDEXES
	| STATISTICS
	| STORAGE
	| ALL
	;

table_storage_opt:
	WITH storage_parameters
		{
			$$ = $2;
		}
	| WITH OIDS
		{
			$$ = list_make1(makeDefElem("oids", reinterpret_cast<PNNode *>(makeInteger(1)), @1));
		}
	| WITHOUT OIDS
		{
			$$ = list_make1(makeDefElem("oids", reinterpret_cast<PNNode *>(makeInteger(0)), @1));
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

on_commit_opt:
	ON COMMIT DROP
		{
			$$ = ON_COMMIT_DROP;
		}
	| ON COMMIT DELETE ROWS
		{
			$$ = ON_COMMIT_DELETE_ROWS;
		}
	| ON COMMIT PRESERVE ROWS
		{
			$$ = ON_COMMIT_PRESERVE_ROWS;
		}
	| %empty
		{
			$$ = ON_COMMIT_NOOP;
		}
	;

storage_parameters:
	'(' storage_parameter_list ')'
		{
			$$ = $2;
		}
	;

storage_parameter_list:
	storage_parameter
		{
			$$ = list_make1($1);
		}
	| storage_parameter_list ',' storage_parameter
		{
			$$ = lappend($1, $3);
		}
	;

storage_parameter:
	any_word '=' definition_value
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, $3, @1));
		}
	| any_word
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, nullptr, @1));
		}
	| any_word '.' any_word '=' definition_value
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElemExtended($1, $3, $5, DEFELEM_UNSPEC, @1));
		}
	| any_word '.' any_word
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElemExtended($1, $3, nullptr, DEFELEM_UNSPEC, @1));
		}
	;

definition_group:
	'(' definition_list ')'
		{
			$$ = $2;
		}
	;

definition_list:
	definition_item
		{
			$$ = list_make1($1);
		}
	| definition_list ',' definition_item
		{
			$$ = lappend($1, $3);
		}
	;

definition_item:
	any_word '=' definition_value
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, $3, @1));
		}
	| any_word
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem($1, nullptr, @1));
		}
	;

definition_value:
	type_name
		{
			$$ = reinterpret_cast<PNNode *>($1);
		}
	| qualified_operator
		{
			$$ = reinterpret_cast<PNNode *>($1);
		}
	| signed_number
		{
			$$ = reinterpret_cast<PNNode *>($1);
		}
	| reserved_keyword
		{
			$$ = reinterpret_cast<PNNode *>(makeString(pstrdup($1)));
		}
	| string_constant
		{
			$$ = reinterpret_cast<PNNode *>(makeString($1));
		}
	;

signed_number:
	DECIMAL_LITERAL
		{
			$$ = makeFloat($1);
		}
	| '+' DECIMAL_LITERAL
		{
			$$ = makeFloat($2);
		}
	| '-' DECIMAL_LITERAL
		{
			$$ = NegatedNumber(makeFloat($2));
		}
	| signed_integer
		{
			$$ = makeInteger($1);
		}
	;

signed_integer:
	integer_constant
	| '+' integer_constant
		{
			$$ = $2;
		}
	| '-' integer_constant
		{
			$$ = -$2;
		}
	;

with_storage_parameters_opt:
	WITH storage_parameters
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

column_name:
	ident
		{
			$$ = reinterpret_cast<PNNode *>(makeString($1));
		}
	;

column_name_list:
	column_name
		{
			$$ = list_make1($1);
		}
	| column_name_list ',' column_name
		{
			$$ = lappend($1, $3);
		}
	;

column_name_list_opt:
	'(' column_name_list ')'
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

/* CREATE TABLE ... AS */

create_table_as_statement:
	CREATE persistence_opt TABLE create_as_target AS select_statement with_data_opt
		{
			$$ = MakeCreateTableAs($2, $4, $6, $7, ON_CREATE_ERROR);
		}
	| CREATE persistence_opt TABLE IF NOT EXISTS create_as_target AS select_statement with_data_opt
		{
			$$ = MakeCreateTableAs($2, $7, $9, $10, ON_CREATE_IGNORE);
		}
	| CREATE OR REPLACE persistence_opt TABLE create_as_target AS select_statement with_data_opt
		{
			$$ = MakeCreateTableAs($4, $6, $8, $9, ON_CREATE_REPLACE);
		}
	;

create_as_target:
	relation_name column_name_list_opt table_storage_opt on_commit_opt
		{
			$$ = makeNode<PNIntoClause>(T_IntoClause);
			$$->relation = $1;
			$$->column_names = $2;
			$$->options = $3;
			$$->on_commit = $4;
		}
	;

with_data_opt:
	WITH DATA
		{
			$$ = true;
		}
	| WITH NO DATA
		{
			$$ = false;
		}
	| %empty
		{
			$$ = true;
		}
	;

/* CREATE VIEW */

create_view_statement:
	CREATE persistence_opt VIEW relation_name view_definition_body
		{
			$$ = MakeCreateView($4, $2, $5, ON_CREATE_ERROR);
		}
	| CREATE persistence_opt VIEW IF NOT EXISTS relation_name view_definition_body
		{
			$$ = MakeCreateView($7, $2, $8, ON_CREATE_IGNORE);
		}
	| CREATE OR REPLACE persistence_opt VIEW relation_name view_definition_body
		{
			$$ = MakeCreateView($6, $4, $7, ON_CREATE_REPLACE);
		}
	| CREATE persistence_opt RECURSIVE VIEW relation_name '(' column_name_list ')' with_storage_parameters_opt
	  AS select_statement check_option_opt
		{
			if ($12 != VIEW_CHECK_NONE) {
				grammar_error_at("WITH CHECK OPTION not supported on recursive views", @12, yyscanner);
			}
			auto statement = makeNode<PNViewStmt>(T_ViewStmt);
			statement->aliases = $7;
			statement->query = reinterpret_cast<PNNode *>(makeRecursiveViewSelect($5->name, $7, $11));
			statement->options = $9;
			$$ = MakeCreateView($5, $2, reinterpret_cast<PNNode *>(statement), ON_CREATE_ERROR);
		}
	| CREATE OR REPLACE persistence_opt RECURSIVE VIEW relation_name '(' column_name_list ')'
	  with_storage_parameters_opt AS select_statement check_option_opt
		{
			if ($14 != VIEW_CHECK_NONE) {
				grammar_error_at("WITH CHECK OPTION not supported on recursive views", @14, yyscanner);
			}
			auto statement = makeNode<PNViewStmt>(T_ViewStmt);
			statement->aliases = $9;
			statement->query = reinterpret_cast<PNNode *>(makeRecursiveViewSelect($7->name, $9, $13));
			statement->options = $11;
			$$ = MakeCreateView($7, $4, reinterpret_cast<PNNode *>(statement), ON_CREATE_REPLACE);
		}
	;

view_definition_body:
	column_name_list_opt with_storage_parameters_opt AS select_statement check_option_opt
		{
			auto statement = makeNode<PNViewStmt>(T_ViewStmt);
			statement->aliases = $1;
			statement->options = $2;
			statement->query = $4;
			statement->check_option = static_cast<PNViewCheckOption>($5);
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

check_option_opt:
	WITH CHECK OPTION
		{
			$$ = VIEW_CHECK_CASCADED;
		}
	| WITH CASCADED CHECK OPTION
		{
			$$ = VIEW_CHECK_CASCADED;
		}
	| WITH LOCAL CHECK OPTION
		{
			$$ = VIEW_CHECK_LOCAL;
		}
	| %empty
		{
			$$ = VIEW_CHECK_NONE;
		}
	;

/* CREATE SCHEMA */

create_schema_statement:
	CREATE SCHEMA relation_name schema_element_list
		{
			$$ = MakeCreateSchema($3, $4, ON_CREATE_ERROR, @3, yyscanner);
		}
	| CREATE SCHEMA IF NOT EXISTS relation_name schema_element_list
		{
			if ($7) {
				grammar_error_at("CREATE SCHEMA IF NOT EXISTS cannot include schema elements", @7, yyscanner);
			}
			$$ = MakeCreateSchema($6, $7, ON_CREATE_IGNORE, @6, yyscanner);
		}
	| CREATE OR REPLACE SCHEMA relation_name schema_element_list
		{
			$$ = MakeCreateSchema($5, $6, ON_CREATE_REPLACE, @5, yyscanner);
		}
	;

schema_element_list:
	schema_element_list schema_element
		{
			$$ = lappend($1, $2);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

schema_element:
	create_table_statement
	| create_index_statement
	| create_sequence_statement
	| create_view_statement
	;

/* CREATE INDEX */

create_index_statement:
	CREATE unique_opt INDEX concurrently_opt index_name_opt ON relation_name index_definition_body
		{
			$$ = MakeCreateIndex($2, $5, $7, $8, ON_CREATE_ERROR);
		}
	| CREATE unique_opt INDEX concurrently_opt IF NOT EXISTS ident ON relation_name index_definition_body
		{
			$$ = MakeCreateIndex($2, $8, $10, $11, ON_CREATE_IGNORE);
		}
	;

index_definition_body:
	access_method_opt '(' index_element_list ')' with_storage_parameters_opt where_part_opt
		{
			auto statement = makeNode<PNIndexStmt>(T_IndexStmt);
			statement->access_method = $1;
			statement->elements = $3;
			statement->options = $5;
			statement->where_clause = $6;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

unique_opt:
	UNIQUE
		{
			$$ = true;
		}
	| %empty
		{
			$$ = false;
		}
	;

concurrently_opt:
	CONCURRENTLY
	| %empty
	;

index_name_opt:
	ident
	| %empty
		{
			$$ = nullptr;
		}
	;

access_method_opt:
	USING ident
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = pstrdup("art");
		}
	;

index_element_list:
	index_element
		{
			$$ = list_make1($1);
		}
	| index_element_list ',' index_element
		{
			$$ = lappend($1, $3);
		}
	;

index_element:
	ident index_collate_opt operator_class_opt direction_opt nulls_position_opt
		{
			$$ = MakeIndexElement($1, nullptr, $2, $3, $4, $5);
		}
	| table_function_call index_collate_opt operator_class_opt direction_opt nulls_position_opt
		{
			$$ = MakeIndexElement(nullptr, $1, $2, $3, $4, $5);
		}
	| '(' expression ')' index_collate_opt operator_class_opt direction_opt nulls_position_opt
		{
			$$ = MakeIndexElement(nullptr, $2, $4, $5, $6, $7);
		}
	;

index_collate_opt:
	COLLATE dotted_name
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

operator_class_opt:
	dotted_name
	| %empty
		{
			$$ = nullptr;
		}
	;

/* CREATE SEQUENCE and ALTER SEQUENCE */

create_sequence_statement:
	CREATE persistence_opt SEQUENCE relation_name sequence_option_list_opt
		{
			$$ = MakeCreateSequence($4, $2, $5, ON_CREATE_ERROR);
		}
	| CREATE persistence_opt SEQUENCE IF NOT EXISTS relation_name sequence_option_list_opt
		{
			$$ = MakeCreateSequence($7, $2, $8, ON_CREATE_IGNORE);
		}
	| CREATE OR REPLACE persistence_opt SEQUENCE relation_name sequence_option_list_opt
		{
			$$ = MakeCreateSequence($6, $4, $7, ON_CREATE_REPLACE);
		}
	;

alter_sequence_statement:
	ALTER SEQUENCE relation_name sequence_option_list
		{
			auto statement = makeNode<PNAlterSeqStmt>(T_AlterSeqStmt);
			statement->sequence = $3;
			statement->options = $4;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| ALTER SEQUENCE IF EXISTS relation_name sequence_option_list
		{
			auto statement = makeNode<PNAlterSeqStmt>(T_AlterSeqStmt);
			statement->sequence = $5;
			statement->options = $6;
			statement->missing_ok = true;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

sequence_option_list_opt:
	sequence_option_list
	| %empty
		{
			$$ = nullptr;
		}
	;

sequence_option_list:
	sequence_option
		{
			$$ = list_make1($1);
		}
	| sequence_option_list sequence_option
		{
			$$ = lappend($1, $2);
		}
	;

sequence_options_group_opt:
	'(' sequence_option_list ')'
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

sequence_option:
	AS simple_type_name
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("as", reinterpret_cast<PNNode *>($2), @1));
		}
	| CACHE signed_number
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("cache", reinterpret_cast<PNNode *>($2), @1));
		}
	| CYCLE
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("cycle", reinterpret_cast<PNNode *>(makeInteger(1)), @1));
		}
	| NO CYCLE
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("cycle", reinterpret_cast<PNNode *>(makeInteger(0)), @1));
		}
	| INCREMENT by_opt signed_number
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("increment", reinterpret_cast<PNNode *>($3), @1));
		}
	| MAXVALUE signed_number
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("maxvalue", reinterpret_cast<PNNode *>($2), @1));
		}
	| NO MAXVALUE
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("maxvalue", nullptr, @1));
		}
	| MINVALUE signed_number
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("minvalue", reinterpret_cast<PNNode *>($2), @1));
		}
	| NO MINVALUE
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("minvalue", nullptr, @1));
		}
	| OWNED BY dotted_name
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("owned_by", reinterpret_cast<PNNode *>($3), @1));
		}
	| SEQUENCE NAME dotted_name
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("sequence_name", reinterpret_cast<PNNode *>($3), @1));
		}
	| START with_opt signed_number
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("start", reinterpret_cast<PNNode *>($3), @1));
		}
	| RESTART
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("restart", nullptr, @1));
		}
	| RESTART with_opt signed_number
		{
			$$ = reinterpret_cast<PNNode *>(makeDefElem("restart", reinterpret_cast<PNNode *>($3), @1));
		}
	;

with_opt:
	WITH
	| WITH_MODIFIER
	| %empty
	;

by_opt:
	BY
	| %empty
	;

/* CREATE TYPE */

create_type_statement:
	CREATE persistence_opt TYPE relation_name AS type_definition
		{
			$$ = MakeCreateType($4, $2, $6, ON_CREATE_ERROR);
		}
	| CREATE persistence_opt TYPE IF NOT EXISTS relation_name AS type_definition
		{
			$$ = MakeCreateType($7, $2, $9, ON_CREATE_IGNORE);
		}
	| CREATE OR REPLACE persistence_opt TYPE relation_name AS type_definition
		{
			$$ = MakeCreateType($6, $4, $8, ON_CREATE_REPLACE);
		}
	;

type_definition:
	ENUM parenthesized_select
		{
			auto statement = makeNode<PNCreateTypeStmt>(T_CreateTypeStmt);
			statement->kind = CREATE_TYPE_ENUM;
			statement->label_query = $2;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| ENUM '(' enum_label_list_opt ')'
		{
			auto statement = makeNode<PNCreateTypeStmt>(T_CreateTypeStmt);
			statement->kind = CREATE_TYPE_ENUM;
			statement->labels = $3;
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	| type_name
		{
			auto statement = makeNode<PNCreateTypeStmt>(T_CreateTypeStmt);
			auto last_name = ValueText(llast($1->names));
			if (strcmp(last_name, "enum") == 0) {
				statement->kind = CREATE_TYPE_ENUM;
				statement->labels = $1->modifiers;
			} else {
				statement->kind = CREATE_TYPE_ALIAS;
				statement->base_type = $1;
			}
			$$ = reinterpret_cast<PNNode *>(statement);
		}
	;

enum_label_list_opt:
	enum_label_list
	| %empty
		{
			$$ = nullptr;
		}
	;

enum_label_list:
	string_constant
		{
			$$ = list_make1(makeStringConst($1, @1));
		}
	| enum_label_list ',' string_constant
		{
			$$ = lappend($1, makeStringConst($3, @3));
		}
	;

/* DROP */

drop_statement:
	DROP drop_object_kind dotted_name_list drop_behavior_opt
		{
			$$ = MakeDrop(static_cast<PNObjectKind>($2), $3, $4, false);
		}
	| DROP drop_object_kind IF EXISTS dotted_name_list drop_behavior_opt
		{
			$$ = MakeDrop(static_cast<PNObjectKind>($2), $5, $6, true);
		}
	| DROP drop_named_object_kind object_name_items drop_behavior_opt
		{
			$$ = MakeDrop(static_cast<PNObjectKind>($2), $3, $4, false);
		}
	| DROP drop_named_object_kind IF EXISTS object_name_items drop_behavior_opt
		{
			$$ = MakeDrop(static_cast<PNObjectKind>($2), $5, $6, true);
		}
	| DROP drop_dependent_kind object_name ON dotted_name drop_behavior_opt
		{
			$$ = MakeDropDependent(static_cast<PNObjectKind>($2), $3, $5, $6, false);
		}
	| DROP drop_dependent_kind IF EXISTS object_name ON dotted_name drop_behavior_opt
		{
			$$ = MakeDropDependent(static_cast<PNObjectKind>($2), $5, $7, $8, true);
		}
	;

dotted_name_list:
	dotted_name
		{
			$$ = list_make1($1);
		}
	| dotted_name_list ',' dotted_name
		{
			$$ = lappend($1, $3);
		}
	;

drop_behavior_opt:
	CASCADE
		{
			$$ = DROP_CASCADE;
		}
	| RESTRICT
		{
			$$ = DROP_RESTRICT;
		}
	| %empty
		{
			$$ = DROP_RESTRICT;
		}
	;

drop_object_kind:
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
	| MATERIALIZED VIEW
		{
			$$ = OBJECT_KIND_MATERIALIZED_VIEW;
		}
	| INDEX
		{
			$$ = OBJECT_KIND_INDEX;
		}
	| FOREIGN TABLE
		{
			$$ = OBJECT_KIND_FOREIGN_TABLE;
		}
	| COLLATION
		{
			$$ = OBJECT_KIND_COLLATION;
		}
	| CONVERSION
		{
			$$ = OBJECT_KIND_CONVERSION;
		}
	| SCHEMA
		{
			$$ = OBJECT_KIND_SCHEMA;
		}
	| STATISTICS
		{
			$$ = OBJECT_KIND_STATISTICS;
		}
	| TEXT SEARCH PARSER
		{
			$$ = OBJECT_KIND_TEXT_SEARCH_PARSER;
		}
	| TEXT SEARCH DICTIONARY
		{
			$$ = OBJECT_KIND_TEXT_SEARCH_DICTIONARY;
		}
	| TEXT SEARCH TEMPLATE
		{
			$$ = OBJECT_KIND_TEXT_SEARCH_TEMPLATE;
		}
	| TEXT SEARCH CONFIGURATION
		{
			$$ = OBJECT_KIND_TEXT_SEARCH_CONFIGURATION;
		}
	| TYPE
		{
			$$ = OBJECT_KIND_TYPE;
		}
	;

drop_named_object_kind:
	ACCESS METHOD
		{
			$$ = OBJECT_KIND_ACCESS_METHOD;
		}
	| EVENT TRIGGER
		{
			$$ = OBJECT_KIND_EVENT_TRIGGER;
		}
	| EXTENSION
		{
			$$ = OBJECT_KIND_EXTENSION;
		}
	| FOREIGN DATA WRAPPER
		{
			$$ = OBJECT_KIND_FOREIGN_DATA_WRAPPER;
		}
	| PUBLICATION
		{
			$$ = OBJECT_KIND_PUBLICATION;
		}
	| SERVER
		{
			$$ = OBJECT_KIND_FOREIGN_SERVER;
		}
	;

drop_dependent_kind:
	POLICY
		{
			$$ = OBJECT_KIND_POLICY;
		}
	| RULE
		{
			$$ = OBJECT_KIND_RULE;
		}
	| TRIGGER
		{
			$$ = OBJECT_KIND_TRIGGER;
		}
	;
