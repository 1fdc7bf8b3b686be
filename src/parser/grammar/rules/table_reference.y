/*
 * Table references: named tables, table functions, subqueries, VALUES lists,
 * joins, and PIVOT and UNPIVOT after a reference.
 */

%{
namespace {

PNNode *WithRangeVarParts(PNRangeVar *range, PNAlias *alias, PNAtClause *at_clause, PNSampleSpec *sample) {
	range->alias = alias;
	range->at_clause = at_clause;
	range->sample = sample;
	return reinterpret_cast<PNNode *>(range);
}

//! A table function with its [alias, column definitions] pair and sample.
PNNode *WithFunctionParts(PNNode *function, PNList *alias_pair, PNSampleSpec *sample) {
	auto range = reinterpret_cast<PNRangeFunction *>(function);
	if (alias_pair) {
		range->alias = static_cast<PNAlias *>(linitial(alias_pair));
		range->column_defs = static_cast<PNList *>(llast(alias_pair));
	}
	range->sample = sample;
	return function;
}

PNNode *MakeRangeSubselect(PNNode *subquery, bool lateral, PNAlias *alias, PNSampleSpec *sample) {
	auto range = makeNode<PNRangeSubselect>(T_RangeSubselect);
	range->lateral = lateral;
	range->subquery = subquery;
	range->alias = alias;
	range->sample = sample;
	return reinterpret_cast<PNNode *>(range);
}

PNNode *MakeJoin(PNJoinType join_type, PNJoinRefType ref_type, PNNode *left, PNNode *right, PNNode *condition,
                 int location) {
	auto join = makeNode<PNJoinExpr>(T_JoinExpr);
	join->join_type = join_type;
	join->join_ref_type = ref_type;
	join->left = left;
	join->right = right;
	// USING gives a list of names, ON an expression
	if (NodeTag(condition) == T_List) {
		join->using_list = reinterpret_cast<PNList *>(condition);
	} else {
		join->join_condition = condition;
	}
	join->location = location;
	return reinterpret_cast<PNNode *>(join);
}

PNNode *MakePivot(PNList *pivot_columns, PNList *unpivot_columns, PNList *pivot_values, char *pivot_enum) {
	auto pivot = makeNode<PNPivot>(T_PNPivot);
	pivot->pivot_columns = pivot_columns;
	pivot->unpivot_columns = unpivot_columns;
	pivot->pivot_values = pivot_values;
	pivot->pivot_enum = pivot_enum;
	return reinterpret_cast<PNNode *>(pivot);
}

PNNode *MakeColumnDefinition(char *name, PNTypeName *type_name, PNNode *collation, int location) {
	auto column = makeNode<PNColumnDef>(T_ColumnDef);
	column->name = name;
	column->type_name = type_name;
	column->collation = reinterpret_cast<PNCollateClause *>(collation);
	column->location = location;
	return reinterpret_cast<PNNode *>(column);
}

} // namespace
%}

%type <node> table_reference join_expression table_function rows_from_item
%type <range> relation_reference relation_name
%type <alias> alias_part alias_part_opt colon_alias
%type <list> function_alias_opt column_definition_items column_definitions_opt rows_from_items
%type <node> column_definition_item at_part_opt collate_part_opt
%type <str> at_unit
%type <boolean> ordinality_opt unpivot_nulls_opt
%type <ival> join_kind
%type <node> join_condition
%type <list> pivot_value_specs unpivot_value_specs pivot_value_source pivot_group_opt unpivot_name_spec
%type <node> pivot_value_spec unpivot_value_spec

%%

table_reference:
	relation_reference alias_part_opt at_part_opt tablesample_part_opt
		{
			$$ = WithRangeVarParts($1, $2, reinterpret_cast<PNAtClause *>($3), $4);
		}
	| colon_alias relation_reference at_part_opt tablesample_part_opt
		{
			$$ = WithRangeVarParts($2, $1, reinterpret_cast<PNAtClause *>($3), $4);
		}
	| table_function function_alias_opt tablesample_part_opt
		{
			$$ = WithFunctionParts($1, $2, $3);
		}
	| colon_alias table_function tablesample_part_opt
		{
			$$ = WithFunctionParts($2, list_make2($1, nullptr), $3);
		}
	| values_list alias_part tablesample_part_opt
		{
			$$ = MakeRangeSubselect($1, false, $2, $3);
		}
	| LATERAL table_function function_alias_opt
		{
			$$ = WithFunctionParts($2, $3, nullptr);
			reinterpret_cast<PNRangeFunction *>($$)->lateral = true;
		}
	| parenthesized_select alias_part_opt tablesample_part_opt
		{
			$$ = MakeRangeSubselect($1, false, $2, $3);
		}
	| colon_alias parenthesized_select tablesample_part_opt
		{
			$$ = MakeRangeSubselect($2, false, $1, $3);
		}
	| LATERAL parenthesized_select alias_part_opt
		{
			$$ = MakeRangeSubselect($2, true, $3, nullptr);
		}
	| join_expression
	| '(' join_expression ')' alias_part
		{
			reinterpret_cast<PNJoinExpr *>($2)->alias = $4;
			$$ = $2;
		}
	| colon_alias '(' join_expression ')'
		{
			reinterpret_cast<PNJoinExpr *>($3)->alias = $1;
			$$ = $3;
		}
	| table_reference PIVOT '(' target_list FOR pivot_value_specs pivot_group_opt ')' alias_part_opt
		{
			auto pivot = makeNode<PNPivotExpr>(T_PNPivotExpr);
			pivot->source = $1;
			pivot->aggregates = $4;
			pivot->pivots = $6;
			pivot->groups = $7;
			pivot->alias = $9;
			pivot->location = @2;
			$$ = reinterpret_cast<PNNode *>(pivot);
		}
	| table_reference UNPIVOT unpivot_nulls_opt '(' unpivot_name_spec FOR unpivot_value_specs ')' alias_part_opt
		{
			auto pivot = makeNode<PNPivotExpr>(T_PNPivotExpr);
			pivot->source = $1;
			pivot->include_nulls = $3;
			pivot->unpivots = $5;
			pivot->pivots = $7;
			pivot->alias = $9;
			pivot->location = @2;
			$$ = reinterpret_cast<PNNode *>(pivot);
		}
	;

relation_reference:
	relation_name
		{
			$$ = $1;
			$$->include_inheritors = true;
			$$->alias = nullptr;
		}
	| relation_name '*'
		{
			$$ = $1;
			$$->include_inheritors = true;
			$$->alias = nullptr;
		}
	| ONLY relation_name
		{
			$$ = $2;
			$$->include_inheritors = false;
			$$->alias = nullptr;
		}
	| ONLY '(' relation_name ')'
		{
			$$ = $3;
			$$->include_inheritors = false;
			$$->alias = nullptr;
		}
	;

colon_alias:
	ident_or_string SINGLE_COLON
		{
			$$ = makeAlias($1, nullptr);
		}
	;

alias_part:
	AS ident_or_string '(' object_name_list ')'
		{
			$$ = makeAlias($2, $4);
		}
	| AS ident_or_string
		{
			$$ = makeAlias($2, nullptr);
		}
	| ident '(' object_name_list ')'
		{
			$$ = makeAlias($1, $3);
		}
	| ident
		{
			$$ = makeAlias($1, nullptr);
		}
	;

alias_part_opt:
	alias_part
	| %empty
		{
			$$ = nullptr;
		}
	;

function_alias_opt:
	alias_part
		{
			$$ = list_make2($1, nullptr);
		}
	| AS '(' column_definition_items ')'
		{
			$$ = list_make2(nullptr, $3);
		}
	| AS ident_or_string '(' column_definition_items ')'
		{
			$$ = list_make2(makeAlias($2, nullptr), $4);
		}
	| ident '(' column_definition_items ')'
		{
			$$ = list_make2(makeAlias($1, nullptr), $3);
		}
	| %empty
		{
			$$ = list_make2(nullptr, nullptr);
		}
	;

column_definition_items:
	column_definition_item
		{
			$$ = list_make1($1);
		}
	| column_definition_items ',' column_definition_item
		{
			$$ = lappend($1, $3);
		}
	;

column_definition_item:
	ident_or_string type_name collate_part_opt
		{
			$$ = MakeColumnDefinition($1, $2, $3, @1);
		}
	;

collate_part_opt:
	COLLATE dotted_name
		{
			auto collate = makeNode<PNCollateClause>(T_CollateClause);
			collate->collation_name = $2;
			collate->location = @1;
			$$ = reinterpret_cast<PNNode *>(collate);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

at_part_opt:
	AT '(' at_unit ARROW_EQUALS expression ')'
		{
			auto at_clause = makeNode<PNAtClause>(T_PNAtClause);
			at_clause->unit = $3;
			at_clause->expr = $5;
			$$ = reinterpret_cast<PNNode *>(at_clause);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

at_unit:
	TIMESTAMP
		{
			$$ = pstrdup("TIMESTAMP");
		}
	| VERSION
		{
			$$ = pstrdup("VERSION");
		}
	;

table_function:
	table_function_call ordinality_opt
		{
			auto range = makeNode<PNRangeFunction>(T_RangeFunction);
			range->ordinality = $2;
			range->functions = list_make1(list_make2($1, nullptr));
			$$ = reinterpret_cast<PNNode *>(range);
		}
	| ROWS FROM '(' rows_from_items ')' ordinality_opt
		{
			auto range = makeNode<PNRangeFunction>(T_RangeFunction);
			range->ordinality = $6;
			range->is_rows_from = true;
			range->functions = $4;
			$$ = reinterpret_cast<PNNode *>(range);
		}
	;

rows_from_items:
	rows_from_item
		{
			$$ = list_make1($1);
		}
	| rows_from_items ',' rows_from_item
		{
			$$ = lappend($1, $3);
		}
	;

rows_from_item:
	table_function_call column_definitions_opt
		{
			$$ = reinterpret_cast<PNNode *>(list_make2($1, $2));
		}
	;

column_definitions_opt:
	AS '(' column_definition_items ')'
		{
			$$ = $3;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

ordinality_opt:
	WITH_MODIFIER ORDINALITY
		{
			$$ = true;
		}
	| %empty
		{
			$$ = false;
		}
	;

join_expression:
	'(' join_expression ')'
		{
			$$ = $2;
		}
	| table_reference CROSS JOIN table_reference
		{
			$$ = MakeJoin(JOIN_KIND_INNER, JOIN_REFERENCE_REGULAR, $1, $4, nullptr, @2);
		}
	| table_reference join_kind JOIN table_reference join_condition
		{
			$$ = MakeJoin(static_cast<PNJoinType>($2), JOIN_REFERENCE_REGULAR, $1, $4, $5, @2);
		}
	| table_reference JOIN table_reference join_condition
		{
			$$ = MakeJoin(JOIN_KIND_INNER, JOIN_REFERENCE_REGULAR, $1, $3, $4, @2);
		}
	| table_reference NATURAL join_kind JOIN table_reference
		{
			$$ = MakeJoin(static_cast<PNJoinType>($3), JOIN_REFERENCE_NATURAL, $1, $5, nullptr, @2);
		}
	| table_reference NATURAL JOIN table_reference
		{
			$$ = MakeJoin(JOIN_KIND_INNER, JOIN_REFERENCE_NATURAL, $1, $4, nullptr, @2);
		}
	| table_reference ASOF join_kind JOIN table_reference join_condition
		{
			$$ = MakeJoin(static_cast<PNJoinType>($3), JOIN_REFERENCE_ASOF, $1, $5, $6, @2);
		}
	| table_reference ASOF JOIN table_reference join_condition
		{
			$$ = MakeJoin(JOIN_KIND_INNER, JOIN_REFERENCE_ASOF, $1, $4, $5, @2);
		}
	| table_reference POSITIONAL JOIN table_reference
		{
			$$ = MakeJoin(JOIN_KIND_POSITIONAL, JOIN_REFERENCE_REGULAR, $1, $4, nullptr, @2);
		}
	;

join_kind:
	FULL outer_opt
		{
			$$ = JOIN_KIND_FULL;
		}
	| LEFT outer_opt
		{
			$$ = JOIN_KIND_LEFT;
		}
	| RIGHT outer_opt
		{
			$$ = JOIN_KIND_RIGHT;
		}
	| SEMI
		{
			$$ = JOIN_KIND_SEMI;
		}
	| ANTI
		{
			$$ = JOIN_KIND_ANTI;
		}
	| INNER
		{
			$$ = JOIN_KIND_INNER;
		}
	;

outer_opt:
	OUTER
	| %empty
	;

join_condition:
	USING '(' object_name_list ')'
		{
			$$ = reinterpret_cast<PNNode *>($3);
		}
	| ON expression
		{
			$$ = $2;
		}
	;

pivot_value_specs:
	pivot_value_spec
		{
			$$ = list_make1($1);
		}
	| pivot_value_specs pivot_value_spec
		{
			$$ = lappend($1, $2);
		}
	;

pivot_value_spec:
	pivot_value_source IN '(' target_list ')'
		{
			$$ = MakePivot($1, nullptr, $4, nullptr);
		}
	| pivot_value_source IN ident_or_string
		{
			$$ = MakePivot($1, nullptr, nullptr, $3);
		}
	;

pivot_value_source:
	simple_term
		{
			$$ = list_make1($1);
		}
	| compound_term
		{
			$$ = list_make1($1);
		}
	| '(' term_list ')'
		{
			$$ = $2;
		}
	;

pivot_group_opt:
	GROUP BY object_name_list
		{
			$$ = $3;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

unpivot_nulls_opt:
	INCLUDE NULLS
		{
			$$ = true;
		}
	| EXCLUDE NULLS
		{
			$$ = false;
		}
	| %empty
		{
			$$ = false;
		}
	;

unpivot_name_spec:
	ident_or_string
		{
			$$ = list_make1(makeString($1));
		}
	| '(' object_name_list ')'
		{
			$$ = $2;
		}
	;

unpivot_value_specs:
	unpivot_value_spec
		{
			$$ = list_make1($1);
		}
	| unpivot_value_specs unpivot_value_spec
		{
			$$ = lappend($1, $2);
		}
	;

unpivot_value_spec:
	unpivot_name_spec IN '(' target_list ')'
		{
			$$ = MakePivot(nullptr, $1, $4, nullptr);
		}
	;
