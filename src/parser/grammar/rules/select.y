/*
 * Queries: SELECT in all its forms, set operations, VALUES, WITH, the clauses
 * after the select list, and the PIVOT and UNPIVOT statements.
 */

%{
namespace {

PNNode *AsNode(void *pointer) {
	return static_cast<PNNode *>(pointer);
}

PNNode *MakePivotStatement(PNNode *source, PNList *columns, PNList *aggregates, PNList *groups, int location) {
	auto command = makeNode<PNPivotCommand>(T_PNPivotCommand);
	command->source = source;
	command->columns = columns;
	command->aggregates = aggregates;
	command->groups = groups;
	command->location = location;
	auto select = makeNode<PNSelectStmt>(T_SelectStmt);
	select->pivot = command;
	return reinterpret_cast<PNNode *>(select);
}

PNNode *MakeUnpivotStatement(PNNode *source, PNList *on_list, char *name, PNList *value_names, int location) {
	auto pivot = makeNode<PNPivot>(T_PNPivot);
	pivot->unpivot_columns = list_make1(makeString(name));
	pivot->pivot_values = on_list;
	auto command = makeNode<PNPivotCommand>(T_PNPivotCommand);
	command->source = source;
	command->columns = list_make1(pivot);
	command->value_names = value_names;
	command->location = location;
	auto select = makeNode<PNSelectStmt>(T_SelectStmt);
	select->pivot = command;
	return reinterpret_cast<PNNode *>(select);
}

PNWithClause *MakeWithClause(PNList *ctes, bool recursive, int location) {
	auto with = makeNode<PNWithClause>(T_WithClause);
	with->ctes = ctes;
	with->recursive = recursive;
	with->location = location;
	return with;
}

PNSampleSpec *MakeSampleSpec(PNSampleAmount *size, char *method, bool has_seed, int seed, int location) {
	auto spec = makeNode<PNSampleSpec>(T_PNSampleSpec);
	spec->size = size;
	spec->method = method;
	spec->has_seed = has_seed;
	spec->seed = seed;
	spec->location = location;
	return spec;
}

PNSampleAmount *MakeSampleAmount(PNNode *value, bool is_percentage) {
	auto amount = makeNode<PNSampleAmount>(T_PNSampleAmount);
	amount->value = value;
	amount->is_percentage = is_percentage;
	return amount;
}

PNNode *MakePercentLimit(PNNode *limit) {
	auto result = makeNode<PNPercentLimit>(T_PNPercentLimit);
	result->limit = limit;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *MakeResTarget(PNNode *value, char *name, int location) {
	auto target = makeNode<PNResTarget>(T_ResTarget);
	target->value = value;
	target->name = name;
	target->location = location;
	return reinterpret_cast<PNNode *>(target);
}

} // namespace
%}

%type <node> select_statement parenthesized_select select_unparenthesized select_operand simple_select
%type <node> values_list values_rows
%type <list> all_opt distinct_part target_list_opt target_list target_items from_first_select_opt
%type <boolean> set_quantifier_opt
%type <into> into_part_opt
%type <range> into_target
%type <with> with_part
%type <list> common_table_list column_names_opt using_key_opt using_key_list using_key_items
%type <node> common_table_expression preparable_statement
%type <ival> materialized_opt
%type <list> from_part_opt from_list from_items
%type <node> where_part_opt having_part_opt qualify_part_opt group_item
%type <list> group_part_opt group_item_list group_items window_part_opt window_definition_list
%type <sample_spec> using_sample_opt sample_spec tablesample_part_opt
%type <sample_amount> sample_amount
%type <node> sample_number
%type <ival> repeatable_seed_opt
%type <str> sample_method_opt
%type <list> order_part_opt order_part sort_item_list
%type <node> sort_item
%type <ival> direction_opt nulls_position_opt
%type <list> locking_part_opt locking_part locking_items locked_tables_opt relation_name_items
%type <node> locking_item
%type <ival> locking_strength wait_policy_opt
%type <list> limit_offset_part limit_offset_part_opt
%type <node> limit_part offset_part limit_value offset_value fetch_count unsigned_number
%type <node> target_item
%type <str> alias_label
%type <list> pivot_on_list pivot_on_items object_name_list_or_group
%type <node> pivot_on_item pivot_in_spec

%%

select_statement:
	select_unparenthesized
	| parenthesized_select
	;

parenthesized_select:
	'(' select_unparenthesized ')'
		{
			$$ = $2;
		}
	| '(' parenthesized_select ')'
		{
			$$ = $2;
		}
	| '(' show_statement ')'
		{
			$$ = $2;
		}
	;

select_operand:
	simple_select
	| parenthesized_select
	;

select_unparenthesized:
	simple_select
	| select_operand order_part
		{
			insertSelectOptions(reinterpret_cast<PNSelectStmt *>($1), $2, nullptr, nullptr, nullptr, nullptr, nullptr,
			                    @2, yyscanner);
			$$ = $1;
		}
	| select_operand order_part_opt locking_part limit_offset_part_opt
		{
			insertSelectOptions(reinterpret_cast<PNSelectStmt *>($1), $2, $3, AsNode(list_nth($4, 0)),
			                    AsNode(list_nth($4, 1)), AsNode(list_nth($4, 2)), nullptr, @2 >= 0 ? @2 : @3,
			                    yyscanner);
			$$ = $1;
		}
	| select_operand order_part_opt limit_offset_part locking_part_opt
		{
			insertSelectOptions(reinterpret_cast<PNSelectStmt *>($1), $2, $4, AsNode(list_nth($3, 0)),
			                    AsNode(list_nth($3, 1)), AsNode(list_nth($3, 2)), nullptr, @2 >= 0 ? @2 : @3,
			                    yyscanner);
			$$ = $1;
		}
	| with_part select_operand
		{
			insertSelectOptions(reinterpret_cast<PNSelectStmt *>($2), nullptr, nullptr, nullptr, nullptr, nullptr, $1,
			                    @1, yyscanner);
			$$ = $2;
		}
	| with_part select_operand order_part
		{
			insertSelectOptions(reinterpret_cast<PNSelectStmt *>($2), $3, nullptr, nullptr, nullptr, nullptr, $1, @1,
			                    yyscanner);
			$$ = $2;
		}
	| with_part select_operand order_part_opt locking_part limit_offset_part_opt
		{
			insertSelectOptions(reinterpret_cast<PNSelectStmt *>($2), $3, $4, AsNode(list_nth($5, 0)),
			                    AsNode(list_nth($5, 1)), AsNode(list_nth($5, 2)), $1, @1, yyscanner);
			$$ = $2;
		}
	| with_part select_operand order_part_opt limit_offset_part locking_part_opt
		{
			insertSelectOptions(reinterpret_cast<PNSelectStmt *>($2), $3, $5, AsNode(list_nth($4, 0)),
			                    AsNode(list_nth($4, 1)), AsNode(list_nth($4, 2)), $1, @1, yyscanner);
			$$ = $2;
		}
	;

simple_select:
	SELECT all_opt target_list_opt into_part_opt from_part_opt where_part_opt group_part_opt having_part_opt
	window_part_opt qualify_part_opt using_sample_opt
		{
			auto select = makeNode<PNSelectStmt>(T_SelectStmt);
			select->target_list = $3;
			select->into = $4;
			select->from_list = $5;
			select->where_expr = $6;
			select->group_list = $7;
			select->having_expr = $8;
			select->window_list = $9;
			select->qualify_expr = $10;
			select->sample = $11;
			$$ = reinterpret_cast<PNNode *>(select);
		}
	| SELECT distinct_part target_list into_part_opt from_part_opt where_part_opt group_part_opt having_part_opt
	window_part_opt qualify_part_opt using_sample_opt
		{
			auto select = makeNode<PNSelectStmt>(T_SelectStmt);
			select->distinct_list = $2;
			select->target_list = $3;
			select->into = $4;
			select->from_list = $5;
			select->where_expr = $6;
			select->group_list = $7;
			select->having_expr = $8;
			select->window_list = $9;
			select->qualify_expr = $10;
			select->sample = $11;
			$$ = reinterpret_cast<PNNode *>(select);
		}
	| FROM from_items from_first_select_opt into_part_opt where_part_opt group_part_opt having_part_opt
	window_part_opt qualify_part_opt using_sample_opt
		{
			auto select = makeNode<PNSelectStmt>(T_SelectStmt);
			select->from_list = $2;
			select->target_list = $3;
			select->into = $4;
			select->where_expr = $5;
			select->group_list = $6;
			select->having_expr = $7;
			select->window_list = $8;
			select->qualify_expr = $9;
			select->sample = $10;
			select->from_first = true;
			$$ = reinterpret_cast<PNNode *>(select);
		}
	| FROM from_items SELECT distinct_part target_list into_part_opt where_part_opt group_part_opt having_part_opt
	window_part_opt qualify_part_opt using_sample_opt
		{
			auto select = makeNode<PNSelectStmt>(T_SelectStmt);
			select->from_list = $2;
			select->distinct_list = $4;
			select->target_list = $5;
			select->into = $6;
			select->where_expr = $7;
			select->group_list = $8;
			select->having_expr = $9;
			select->window_list = $10;
			select->qualify_expr = $11;
			select->sample = $12;
			select->from_first = true;
			$$ = reinterpret_cast<PNNode *>(select);
		}
	| values_list
	| TABLE relation_reference
		{
			// TABLE t is SELECT * FROM t
			auto star = makeStar(-1);
			auto target = makeNode<PNResTarget>(T_ResTarget);
			target->value = makeColumnRefNode(list_make1(star), -1);
			target->location = -1;
			auto select = makeNode<PNSelectStmt>(T_SelectStmt);
			select->target_list = list_make1(target);
			select->from_list = list_make1($2);
			$$ = reinterpret_cast<PNNode *>(select);
		}
	| select_operand UNION set_quantifier_opt BY NAME select_operand %prec UNION
		{
			$$ = makeSetOp(SET_OPERATION_UNION_BY_NAME, $3, $1, $6);
		}
	| select_operand UNION set_quantifier_opt select_operand
		{
			$$ = makeSetOp(SET_OPERATION_UNION, $3, $1, $4);
		}
	| select_operand INTERSECT set_quantifier_opt select_operand
		{
			$$ = makeSetOp(SET_OPERATION_INTERSECT, $3, $1, $4);
		}
	| select_operand EXCEPT set_quantifier_opt select_operand
		{
			$$ = makeSetOp(SET_OPERATION_EXCEPT, $3, $1, $4);
		}
	| pivot_keyword table_reference USING target_list
		{
			$$ = MakePivotStatement($2, nullptr, $4, nullptr, @1);
		}
	| pivot_keyword table_reference USING target_list GROUP BY object_name_list_or_group
		{
			$$ = MakePivotStatement($2, nullptr, $4, $7, @1);
		}
	| pivot_keyword table_reference GROUP BY object_name_list_or_group
		{
			$$ = MakePivotStatement($2, nullptr, nullptr, $5, @1);
		}
	| pivot_keyword table_reference ON pivot_on_list
		{
			$$ = MakePivotStatement($2, $4, nullptr, nullptr, @1);
		}
	| pivot_keyword table_reference ON pivot_on_list GROUP BY object_name_list_or_group
		{
			$$ = MakePivotStatement($2, $4, nullptr, $7, @1);
		}
	| pivot_keyword table_reference ON pivot_on_list USING target_list
		{
			$$ = MakePivotStatement($2, $4, $6, nullptr, @1);
		}
	| pivot_keyword table_reference ON pivot_on_list USING target_list GROUP BY object_name_list_or_group
		{
			$$ = MakePivotStatement($2, $4, $6, $9, @1);
		}
	| unpivot_keyword table_reference ON target_list INTO NAME object_name value_keyword object_name_list_or_group
		{
			$$ = MakeUnpivotStatement($2, $4, $7, $9, @1);
		}
	| unpivot_keyword table_reference ON target_list
		{
			$$ = MakeUnpivotStatement($2, $4, pstrdup("name"), list_make1(makeString(pstrdup("value"))), @1);
		}
	;

from_first_select_opt:
	SELECT all_opt target_list_opt
		{
			$$ = $3;
		}
	| %empty
		{
			// FROM t alone selects every column
			$$ = list_make1(makeStar(0));
		}
	;

all_opt:
	ALL
		{
			$$ = nullptr;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

distinct_part:
	DISTINCT
		{
			$$ = list_make1(nullptr);
		}
	| DISTINCT ON '(' expression_list ')'
		{
			$$ = $4;
		}
	;

set_quantifier_opt:
	ALL
		{
			$$ = true;
		}
	| DISTINCT
		{
			$$ = false;
		}
	| %empty
		{
			$$ = false;
		}
	;

into_part_opt:
	INTO into_target
		{
			auto into = makeNode<PNIntoClause>(T_IntoClause);
			into->relation = $2;
			$$ = into;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

into_target:
	TEMPORARY table_keyword_opt relation_name
		{
			$$ = $3;
			$$->persistence = PERSISTENCE_TEMPORARY;
		}
	| TEMP table_keyword_opt relation_name
		{
			$$ = $3;
			$$->persistence = PERSISTENCE_TEMPORARY;
		}
	| LOCAL TEMPORARY table_keyword_opt relation_name
		{
			$$ = $4;
			$$->persistence = PERSISTENCE_TEMPORARY;
		}
	| LOCAL TEMP table_keyword_opt relation_name
		{
			$$ = $4;
			$$->persistence = PERSISTENCE_TEMPORARY;
		}
	| GLOBAL TEMPORARY table_keyword_opt relation_name
		{
			grammar_error_at("GLOBAL is deprecated in temporary table creation", @1, yyscanner);
		}
	| GLOBAL TEMP table_keyword_opt relation_name
		{
			grammar_error_at("GLOBAL is deprecated in temporary table creation", @1, yyscanner);
		}
	| UNLOGGED table_keyword_opt relation_name
		{
			$$ = $3;
			$$->persistence = PERSISTENCE_UNLOGGED;
		}
	| TABLE relation_name
		{
			$$ = $2;
			$$->persistence = PERSISTENCE_PERMANENT;
		}
	| relation_name
		{
			$$ = $1;
			$$->persistence = PERSISTENCE_PERMANENT;
		}
	;

table_keyword_opt:
	TABLE
	| %empty
	;

pivot_keyword:
	PIVOT
	| PIVOT_WIDER
	;

unpivot_keyword:
	UNPIVOT
	| PIVOT_LONGER
	;

value_keyword:
	VALUE
	| VALUES
	;

pivot_on_list:
	pivot_on_items
	| pivot_on_items ','
	;

pivot_on_items:
	pivot_on_item
		{
			$$ = list_make1($1);
		}
	| pivot_on_items ',' pivot_on_item
		{
			$$ = lappend($1, $3);
		}
	;

pivot_on_item:
	restricted_expression
		{
			auto pivot = makeNode<PNPivot>(T_PNPivot);
			pivot->pivot_columns = list_make1($1);
			$$ = reinterpret_cast<PNNode *>(pivot);
		}
	| restricted_expression IN '(' select_unparenthesized ')'
		{
			auto pivot = makeNode<PNPivot>(T_PNPivot);
			pivot->pivot_columns = list_make1($1);
			pivot->subquery = $4;
			$$ = reinterpret_cast<PNNode *>(pivot);
		}
	| pivot_in_spec
	;

pivot_in_spec:
	restricted_expression IN '(' target_list ')'
		{
			auto pivot = makeNode<PNPivot>(T_PNPivot);
			pivot->pivot_columns = list_make1($1);
			pivot->pivot_values = $4;
			$$ = reinterpret_cast<PNNode *>(pivot);
		}
	| restricted_expression IN ident_or_string
		{
			auto pivot = makeNode<PNPivot>(T_PNPivot);
			pivot->pivot_columns = list_make1($1);
			pivot->pivot_enum = $3;
			$$ = reinterpret_cast<PNNode *>(pivot);
		}
	;

object_name_list_or_group:
	object_name_list
	| '(' object_name_list ')'
		{
			$$ = $2;
		}
	;

with_part:
	WITH common_table_list
		{
			$$ = MakeWithClause($2, false, @1);
		}
	| WITH_MODIFIER common_table_list
		{
			$$ = MakeWithClause($2, false, @1);
		}
	| WITH RECURSIVE common_table_list
		{
			$$ = MakeWithClause($3, true, @1);
		}
	;

common_table_list:
	common_table_expression
		{
			$$ = list_make1($1);
		}
	| common_table_list ',' common_table_expression
		{
			$$ = lappend($1, $3);
		}
	;

common_table_expression:
	object_name column_names_opt using_key_opt AS materialized_opt '(' preparable_statement ')'
		{
			auto cte = makeNode<PNCommonTableExpr>(T_CommonTableExpr);
			cte->name = $1;
			cte->column_names = $2;
			cte->key_list = $3;
			cte->materialized = static_cast<PNCTEMaterialize>($5);
			cte->query = $7;
			cte->location = @1;
			$$ = reinterpret_cast<PNNode *>(cte);
		}
	;

preparable_statement:
	select_statement
	| show_statement
	;

column_names_opt:
	'(' object_name_list ')'
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

using_key_opt:
	USING KEY '(' using_key_list ')'
		{
			$$ = $4;
		}
	| %empty
		{
			$$ = list_make1(nullptr);
		}
	;

using_key_list:
	using_key_items
	| using_key_items ','
	;

using_key_items:
	ident_or_string
		{
			$$ = list_make1(makeColumnRefNode(list_make1(makeString($1)), @1));
		}
	| using_key_items ',' ident_or_string
		{
			$$ = lappend($1, makeColumnRefNode(list_make1(makeString($3)), @3));
		}
	;

materialized_opt:
	MATERIALIZED
		{
			$$ = CTE_HINT_ALWAYS;
		}
	| NOT MATERIALIZED
		{
			$$ = CTE_HINT_NEVER;
		}
	| %empty
		{
			$$ = CTE_HINT_DEFAULT;
		}
	;

from_part_opt:
	FROM from_list
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

from_list:
	from_items
	| from_items ','
	;

from_items:
	table_reference
		{
			$$ = list_make1($1);
		}
	| from_items ',' table_reference
		{
			$$ = lappend($1, $3);
		}
	;

where_part_opt:
	WHERE expression
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

group_part_opt:
	GROUP BY group_item_list
		{
			$$ = $3;
		}
	| GROUP BY ALL
		{
			$$ = list_make1(makeGroupingSet(GROUPING_SET_ALL, nullptr, @3));
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

group_item_list:
	group_items
	| group_items ','
	;

group_items:
	group_item
		{
			$$ = list_make1($1);
		}
	| group_items ',' group_item
		{
			$$ = lappend($1, $3);
		}
	;

group_item:
	expression
	| '(' ')'
		{
			$$ = reinterpret_cast<PNNode *>(makeGroupingSet(GROUPING_SET_EMPTY, nullptr, @1));
		}
	| CUBE '(' expression_list ')'
		{
			$$ = reinterpret_cast<PNNode *>(makeGroupingSet(GROUPING_SET_CUBE, $3, @1));
		}
	| ROLLUP '(' expression_list ')'
		{
			$$ = reinterpret_cast<PNNode *>(makeGroupingSet(GROUPING_SET_ROLLUP, $3, @1));
		}
	| GROUPING SETS '(' group_item_list ')'
		{
			$$ = reinterpret_cast<PNNode *>(makeGroupingSet(GROUPING_SET_SETS, $4, @1));
		}
	;

having_part_opt:
	HAVING expression
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

qualify_part_opt:
	QUALIFY expression
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

window_part_opt:
	WINDOW window_definition_list
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

window_definition_list:
	window_definition
		{
			$$ = list_make1($1);
		}
	| window_definition_list ',' window_definition
		{
			$$ = lappend($1, $3);
		}
	;

using_sample_opt:
	USING SAMPLE sample_spec
		{
			$$ = $3;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

tablesample_part_opt:
	TABLESAMPLE sample_spec
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

sample_spec:
	sample_amount
		{
			$$ = MakeSampleSpec($1, nullptr, false, -1, @1);
		}
	| sample_amount '(' ident ')'
		{
			$$ = MakeSampleSpec($1, $3, false, -1, @1);
		}
	| sample_amount '(' ident ',' INTEGER_LITERAL ')'
		{
			$$ = MakeSampleSpec($1, $3, true, $5, @1);
		}
	| sample_method_opt '(' sample_amount ')' repeatable_seed_opt
		{
			$$ = MakeSampleSpec($3, $1, true, $5, @1);
		}
	;

sample_method_opt:
	ident
	| %empty
		{
			$$ = nullptr;
		}
	;

repeatable_seed_opt:
	REPEATABLE '(' INTEGER_LITERAL ')'
		{
			$$ = $3;
		}
	| %empty
		{
			$$ = -1;
		}
	;

sample_amount:
	sample_number '%'
		{
			$$ = MakeSampleAmount($1, true);
		}
	| sample_number PERCENT
		{
			$$ = MakeSampleAmount($1, true);
		}
	| sample_number
		{
			$$ = MakeSampleAmount($1, false);
		}
	| sample_number ROWS
		{
			$$ = MakeSampleAmount($1, false);
		}
	;

sample_number:
	DECIMAL_LITERAL
		{
			$$ = makeFloatConst($1, @1);
		}
	| INTEGER_LITERAL
		{
			$$ = makeIntConst($1, @1);
		}
	| parameter_marker
	;

order_part_opt:
	order_part
	| %empty
		{
			$$ = nullptr;
		}
	;

order_part:
	ORDER BY sort_item_list
		{
			$$ = $3;
		}
	| ORDER BY ALL direction_opt nulls_position_opt
		{
			// ORDER BY ALL orders by every column: a star in its COLUMNS form
			auto star = makeStar(@3);
			star->columns = true;
			auto sort = makeNode<PNSortBy>(T_SortBy);
			sort->node = reinterpret_cast<PNNode *>(star);
			sort->direction = static_cast<PNSortByDir>($4);
			sort->nulls = static_cast<PNSortByNulls>($5);
			sort->location = -1;
			$$ = list_make1(sort);
		}
	;

sort_item_list:
	sort_item
		{
			$$ = list_make1($1);
		}
	| sort_item_list ',' sort_item
		{
			$$ = lappend($1, $3);
		}
	;

sort_item:
	expression direction_opt nulls_position_opt
		{
			auto sort = makeNode<PNSortBy>(T_SortBy);
			sort->node = $1;
			sort->direction = static_cast<PNSortByDir>($2);
			sort->nulls = static_cast<PNSortByNulls>($3);
			sort->location = -1;
			$$ = reinterpret_cast<PNNode *>(sort);
		}
	| expression USING qualified_operator nulls_position_opt
		{
			auto sort = makeNode<PNSortBy>(T_SortBy);
			sort->node = $1;
			sort->direction = SORT_DIRECTION_USING;
			sort->nulls = static_cast<PNSortByNulls>($4);
			sort->using_operator = $3;
			sort->location = @3;
			$$ = reinterpret_cast<PNNode *>(sort);
		}
	;

direction_opt:
	ASC
		{
			$$ = SORT_DIRECTION_ASCENDING;
		}
	| DESC
		{
			$$ = SORT_DIRECTION_DESCENDING;
		}
	| %empty
		{
			$$ = SORT_DIRECTION_DEFAULT;
		}
	;

nulls_position_opt:
	NULLS_POSITION FIRST
		{
			$$ = SORT_NULLS_FIRST;
		}
	| NULLS_POSITION LAST
		{
			$$ = SORT_NULLS_LAST;
		}
	| %empty
		{
			$$ = SORT_NULLS_DEFAULT;
		}
	;

locking_part_opt:
	locking_part
	| %empty
		{
			$$ = nullptr;
		}
	;

locking_part:
	locking_items
	| FOR READ ONLY
		{
			$$ = nullptr;
		}
	;

locking_items:
	locking_item
		{
			$$ = list_make1($1);
		}
	| locking_items locking_item
		{
			$$ = lappend($1, $2);
		}
	;

locking_item:
	locking_strength locked_tables_opt wait_policy_opt
		{
			auto locking = makeNode<PNLockingClause>(T_LockingClause);
			locking->lock_strength = static_cast<PNLockStrength>($1);
			locking->locked_relations = $2;
			locking->wait_mode = static_cast<PNLockWaitPolicy>($3);
			$$ = reinterpret_cast<PNNode *>(locking);
		}
	;

locking_strength:
	FOR UPDATE
		{
			$$ = LOCK_STRENGTH_UPDATE;
		}
	| FOR NO KEY UPDATE
		{
			$$ = LOCK_STRENGTH_NO_KEY_UPDATE;
		}
	| FOR SHARE
		{
			$$ = LOCK_STRENGTH_SHARE;
		}
	| FOR KEY SHARE
		{
			$$ = LOCK_STRENGTH_KEY_SHARE;
		}
	;

locked_tables_opt:
	OF relation_name_items
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

relation_name_items:
	relation_name
		{
			$$ = list_make1($1);
		}
	| relation_name_items ',' relation_name
		{
			$$ = lappend($1, $3);
		}
	;

wait_policy_opt:
	NOWAIT
		{
			$$ = LOCK_WAIT_ERROR;
		}
	| SKIP LOCKED
		{
			$$ = LOCK_WAIT_SKIP;
		}
	| %empty
		{
			$$ = LOCK_WAIT_BLOCK;
		}
	;

limit_offset_part:
	limit_part offset_part
		{
			$$ = list_make3($2, $1, nullptr);
		}
	| offset_part limit_part
		{
			$$ = list_make3($1, $2, $1);
		}
	| limit_part
		{
			$$ = list_make3(nullptr, $1, nullptr);
		}
	| offset_part
		{
			$$ = list_make3($1, nullptr, $1);
		}
	;

limit_offset_part_opt:
	limit_offset_part
	| %empty
		{
			$$ = list_make3(nullptr, nullptr, nullptr);
		}
	;

limit_part:
	LIMIT limit_value
		{
			$$ = $2;
		}
	| LIMIT limit_value ',' offset_value
		{
			grammar_error_at("LIMIT #,# syntax is not supported", @1, yyscanner);
		}
	| FETCH first_or_next fetch_count row_or_rows ONLY
		{
			$$ = $3;
		}
	| FETCH first_or_next row_or_rows ONLY
		{
			$$ = makeIntConst(1, -1);
		}
	;

offset_part:
	OFFSET offset_value
		{
			$$ = $2;
		}
	| OFFSET fetch_count row_or_rows
		{
			$$ = $2;
		}
	;

limit_value:
	expression
	| ALL
		{
			$$ = makeNullAConst(@1);
		}
	| expression '%'
		{
			$$ = MakePercentLimit($1);
		}
	| DECIMAL_LITERAL PERCENT
		{
			$$ = MakePercentLimit(makeFloatConst($1, @1));
		}
	| INTEGER_LITERAL PERCENT
		{
			$$ = MakePercentLimit(makeIntConst($1, @1));
		}
	;

offset_value:
	expression
	;

fetch_count:
	term
	| '+' unsigned_number
		{
			$$ = reinterpret_cast<PNNode *>(makeSimpleAExpr(AEXPR_KIND_OPERATOR, "+", nullptr, $2, @1));
		}
	| '-' unsigned_number
		{
			$$ = doNegate($2, @1);
		}
	;

unsigned_number:
	INTEGER_LITERAL
		{
			$$ = makeIntConst($1, @1);
		}
	| DECIMAL_LITERAL
		{
			$$ = makeFloatConst($1, @1);
		}
	;

first_or_next:
	FIRST
	| NEXT
	;

row_or_rows:
	ROW
	| ROWS
	;

values_list:
	values_rows
	| values_rows ','
	;

values_rows:
	VALUES '(' expression_list ')'
		{
			auto select = makeNode<PNSelectStmt>(T_SelectStmt);
			select->values_rows = list_make1($3);
			$$ = reinterpret_cast<PNNode *>(select);
		}
	| values_rows ',' '(' expression_list ')'
		{
			auto select = reinterpret_cast<PNSelectStmt *>($1);
			select->values_rows = lappend(select->values_rows, $4);
			$$ = $1;
		}
	;

target_list_opt:
	target_list
	| %empty
		{
			$$ = nullptr;
		}
	;

target_list:
	target_items
	| target_items ','
	;

target_items:
	target_item
		{
			$$ = list_make1($1);
		}
	| target_items ',' target_item
		{
			$$ = lappend($1, $3);
		}
	;

target_item:
	expression AS alias_label
		{
			$$ = MakeResTarget($1, $3, @1);
		}
	| expression IDENTIFIER
		{
			$$ = MakeResTarget($1, $2, @1);
		}
	| expression
		{
			$$ = MakeResTarget($1, nullptr, @1);
		}
	| ident SINGLE_COLON expression
		{
			$$ = MakeResTarget($3, $1, @1);
		}
	;

alias_label:
	any_word
	| STRING_LITERAL
	;
