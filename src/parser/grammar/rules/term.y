/*
 * Terms: column references, literals, parameters, subqueries, collections,
 * CASE, and the subscripts, slices and field accesses that follow a term.
 */

%{
namespace {

PNNode *MakeSublink(PNSubLinkType type, PNNode *subquery, int location) {
	auto sublink = makeNode<PNSubLink>(T_SubLink);
	sublink->sublink_type = type;
	sublink->subquery = subquery;
	sublink->location = location;
	return reinterpret_cast<PNNode *>(sublink);
}

PNNode *MakeIndices(bool is_slice, PNNode *lower, PNNode *upper, PNNode *step) {
	auto indices = makeNode<PNAIndices>(TAIndices);
	indices->is_slice = is_slice;
	indices->lower = lower;
	indices->upper = upper;
	indices->step = step;
	return reinterpret_cast<PNNode *>(indices);
}

PNNode *MakeLambda(PNList *params, PNNode *body, int location) {
	auto lambda = makeNode<PNLambdaFunction>(T_PNLambdaFunction);
	lambda->params = params;
	lambda->function = body;
	lambda->location = location;
	return reinterpret_cast<PNNode *>(lambda);
}

PNNode *MakeCall(const char *name, PNList *args, int location) {
	return reinterpret_cast<PNNode *>(makeFuncCall(SystemFuncName(name), args, location));
}

PNNode *MakeInterval(int value_kind, char *text, int integer, PNNode *expression, PNList *modifiers, int location) {
	auto interval = makeNode<PNIntervalConstant>(T_PNIntervalConstant);
	interval->value_kind = value_kind;
	interval->text_value = text;
	interval->integer_value = integer;
	interval->expression_value = expression;
	interval->modifiers = modifiers;
	interval->location = location;
	return reinterpret_cast<PNNode *>(interval);
}

//! MAP {k: v, ...}: map(list_value(keys), list_value(values)).
PNNode *MakeMap(PNList *entries, int location) {
	PNList *keys = nullptr;
	PNList *values = nullptr;
	for (auto cell = list_head(entries); cell; cell = cell->next) {
		auto entry = static_cast<PNList *>(cell->data);
		keys = lappend(keys, linitial(entry));
		values = lappend(values, llast(entry));
	}
	auto key_list = MakeCall("list_value", keys, location);
	auto value_list = MakeCall("list_value", values, location);
	return MakeCall("map", list_make2(key_list, value_list), location);
}

} // namespace
%}

%type <node> term simple_term indirectable_term compound_term column_reference literal parameter_marker
%type <node> struct_literal map_literal list_literal list_comprehension case_expression
%type <node> accessor term_accessor index_accessor slice_bound_opt struct_field_item map_item when_item else_opt
%type <node> case_operand_opt
%type <list> accessor_list accessor_list_opt term_accessor_list term_accessor_list_opt method_arguments_opt
%type <list> row_value struct_field_entries struct_field_items map_entries_opt map_entries map_items when_items
%type <list> term_list term_items
%type <ival> integer_constant
%type <str> string_constant

%%

term:
	simple_term
	| indirectable_term term_accessor_list_opt
		{
			$$ = $2 ? makeIndirection($1, check_indirection($2, yyscanner)) : $1;
		}
	;

simple_term:
	column_reference
	| literal
	| parenthesized_select
		{
			$$ = MakeSublink(SUBLINK_KIND_SCALAR, $1, @1);
		}
	| parenthesized_select accessor_list
		{
			$$ = makeIndirection(MakeSublink(SUBLINK_KIND_SCALAR, $1, @1), check_indirection($2, yyscanner));
		}
	| EXISTS parenthesized_select
		{
			$$ = MakeSublink(SUBLINK_KIND_EXISTS, $2, @1);
		}
	| grouping_keyword '(' expression_list ')'
		{
			auto grouping = makeNode<PNGroupingFunc>(T_GroupingFunc);
			grouping->args = $3;
			grouping->location = @1;
			$$ = reinterpret_cast<PNNode *>(grouping);
		}
	;

grouping_keyword:
	GROUPING
	| GROUPING_ID
	;

indirectable_term:
	'(' expression ')'
		{
			$$ = $2;
		}
	| compound_term
	| row_value
		{
			$$ = MakeCall("row", $1, @1);
		}
	;

compound_term:
	parameter_marker
	| struct_literal
	| map_literal
	| function_expression
	| case_expression
	| list_literal
	| list_comprehension
	| ARRAY parenthesized_select
		{
			$$ = MakeSublink(SUBLINK_KIND_ARRAY, $2, @1);
		}
	| ARRAY '[' expression_list_opt ']'
		{
			$$ = reinterpret_cast<PNNode *>(makeFuncCall(list_make1(makeString(pstrdup("construct_array"))), $3, @1));
		}
	| '#' INTEGER_LITERAL
		{
			auto reference = makeNode<PNPositionalReference>(T_PNPositionalReference);
			reference->position = $2;
			reference->location = @1;
			$$ = reinterpret_cast<PNNode *>(reference);
		}
	;

parameter_marker:
	'?'
		{
			$$ = makeParamRef(0, nullptr, @1);
		}
	| PARAMETER_NUMBER
		{
			$$ = makeParamRef($1, nullptr, @1);
		}
	| '$' any_word
		{
			$$ = makeParamRef(0, $2, @1);
		}
	;

column_reference:
	ident
		{
			$$ = makeColumnRef($1, nullptr, @1, yyscanner);
		}
	| ident accessor_list
		{
			$$ = makeColumnRef($1, $2, @1, yyscanner);
		}
	;

/* A star can only follow another accessor: ident.* alone is a star expression. */
accessor_list:
	accessor
		{
			$$ = list_make1($1);
		}
	| accessor_list accessor
		{
			$$ = lappend($1, $2);
		}
	| accessor_list '.' '*'
		{
			$$ = lappend($1, makeStar(@3));
		}
	;

accessor_list_opt:
	accessor_list
	| %empty
		{
			$$ = nullptr;
		}
	;

accessor:
	'.' field_word
		{
			$$ = reinterpret_cast<PNNode *>(makeString($2));
		}
	| index_accessor
	;

term_accessor_list:
	term_accessor
		{
			$$ = list_make1($1);
		}
	| term_accessor_list term_accessor
		{
			$$ = lappend($1, $2);
		}
	;

term_accessor_list_opt:
	term_accessor_list
	| %empty
		{
			$$ = nullptr;
		}
	;

term_accessor:
	'.' field_word method_arguments_opt
		{
			if ($3) {
				// x.f(args): a call of f, placed among the accessors
				auto call = makeFuncCall(list_make1(makeString($2)), NodeTag(linitial($3)) == T_Invalid ? nullptr : $3, @1);
				$$ = reinterpret_cast<PNNode *>(call);
			} else {
				$$ = reinterpret_cast<PNNode *>(makeString($2));
			}
		}
	| '.' '*'
		{
			$$ = reinterpret_cast<PNNode *>(makeStar(@2));
		}
	| index_accessor
	;

method_arguments_opt:
	'(' ')'
		{
			// one null cell: arguments were written, none of them
			$$ = list_make1(nullptr);
		}
	| '(' argument_items ')'
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

index_accessor:
	'[' expression ']'
		{
			$$ = MakeIndices(false, nullptr, $2, nullptr);
		}
	| '[' slice_bound_opt SINGLE_COLON slice_bound_opt ']'
		{
			$$ = MakeIndices(true, $2, $4, nullptr);
		}
	| '[' slice_bound_opt SINGLE_COLON slice_bound_opt SINGLE_COLON slice_bound_opt ']'
		{
			$$ = MakeIndices(true, $2, $4, $6);
		}
	| '[' slice_bound_opt SINGLE_COLON '-' SINGLE_COLON slice_bound_opt ']'
		{
			$$ = MakeIndices(true, $2, nullptr, $6);
		}
	;

slice_bound_opt:
	expression
	| %empty
		{
			$$ = nullptr;
		}
	;

literal:
	integer_constant
		{
			$$ = makeIntConst($1, @1);
		}
	| DECIMAL_LITERAL
		{
			$$ = makeFloatConst($1, @1);
		}
	| string_constant accessor_list_opt
		{
			auto constant = makeStringConst($1, @1);
			$$ = $2 ? makeIndirection(constant, check_indirection($2, yyscanner)) : constant;
		}
	| BIT_STRING_LITERAL
		{
			$$ = makeBitStringConst($1, @1);
		}
	| HEX_STRING_LITERAL
		{
			$$ = makeBitStringConst($1, @1);
		}
	| function_name string_constant
		{
			auto type_name = makeTypeNameFromNameList($1);
			type_name->location = @1;
			$$ = makeStringConstCast($2, @2, type_name);
		}
	| function_name '(' argument_items order_part_opt null_treatment_opt ')' string_constant
		{
			for (auto cell = list_head($3); cell; cell = cell->next) {
				if (NodeTag(cell->data) == T_NamedArgExpr) {
					grammar_error_at("type modifier cannot have parameter name",
					                 static_cast<PNNamedArgExpr *>(cell->data)->location, yyscanner);
				}
			}
			if ($4) {
				grammar_error_at("type modifier cannot have ORDER BY", @4, yyscanner);
			}
			if ($5 != NULL_TREATMENT_DEFAULT) {
				grammar_error_at("type modifier cannot have IGNORE NULLS", @5, yyscanner);
			}
			auto type_name = makeTypeNameFromNameList($1);
			type_name->modifiers = $3;
			type_name->location = @1;
			$$ = makeStringConstCast($7, @7, type_name);
		}
	| constant_type_name string_constant
		{
			$$ = makeStringConstCast($2, @2, $1);
		}
	| INTERVAL '(' expression ')' interval_unit_opt
		{
			$$ = MakeInterval(TAExpr, nullptr, 0, $3, $5, @1);
		}
	| INTERVAL integer_constant interval_unit_opt
		{
			$$ = MakeInterval(T_Integer, nullptr, $2, nullptr, $3, @1);
		}
	| INTERVAL string_constant interval_unit_opt
		{
			$$ = MakeInterval(T_String, $2, 0, nullptr, $3, @1);
		}
	| TRUE
		{
			$$ = makeBoolAConst(true, @1);
		}
	| FALSE
		{
			$$ = makeBoolAConst(false, @1);
		}
	| NULL
		{
			$$ = makeNullAConst(@1);
		}
	;

integer_constant:
	INTEGER_LITERAL
	;

string_constant:
	STRING_LITERAL
	;

list_literal:
	'[' expression_list_opt ']'
		{
			$$ = MakeCall("list_value", $2, @1);
		}
	;

list_comprehension:
	'[' expression FOR object_name_items IN expression ']'
		{
			$$ = MakeCall("list_apply", list_make2($6, MakeLambda($4, $2, @1)), @1);
		}
	| '[' expression FOR object_name_items IN term IF expression ']'
		{
			auto filtered = MakeCall("list_filter", list_make2($6, MakeLambda($4, $8, @1)), @1);
			$$ = MakeCall("list_apply", list_make2(filtered, MakeLambda($4, $2, @1)), @1);
		}
	;

struct_literal:
	'{' struct_field_entries '}'
		{
			$$ = MakeCall("struct_pack", $2, @1);
		}
	;

struct_field_entries:
	struct_field_items
	| struct_field_items ','
	;

struct_field_items:
	struct_field_item
		{
			$$ = list_make1($1);
		}
	| struct_field_items ',' struct_field_item
		{
			$$ = lappend($1, $3);
		}
	;

struct_field_item:
	ident_or_string SINGLE_COLON expression
		{
			$$ = reinterpret_cast<PNNode *>(makeNamedArgExpr($3, $1, @1));
		}
	;

map_literal:
	MAP '{' map_entries_opt '}'
		{
			$$ = MakeMap($3, @3);
		}
	;

map_entries_opt:
	map_entries
	| %empty
		{
			$$ = nullptr;
		}
	;

map_entries:
	map_items
	| map_items ','
	;

map_items:
	map_item
		{
			$$ = list_make1($1);
		}
	| map_items ',' map_item
		{
			$$ = lappend($1, $3);
		}
	;

map_item:
	expression SINGLE_COLON expression
		{
			$$ = reinterpret_cast<PNNode *>(list_make2($1, $3));
		}
	;

row_value:
	ROW '(' expression_list ')'
		{
			$$ = $3;
		}
	| ROW '(' ')'
		{
			$$ = nullptr;
		}
	| '(' expression_items ',' expression ')'
		{
			$$ = lappend($2, $4);
		}
	;

case_expression:
	CASE case_operand_opt when_items else_opt END
		{
			auto case_expression = makeNode<PNCaseExpr>(T_CaseExpr);
			case_expression->arg = $2;
			case_expression->args = $3;
			case_expression->default_result = $4;
			case_expression->location = @1;
			$$ = reinterpret_cast<PNNode *>(case_expression);
		}
	;

case_operand_opt:
	expression
	| %empty
		{
			$$ = nullptr;
		}
	;

when_items:
	when_item
		{
			$$ = list_make1($1);
		}
	| when_items when_item
		{
			$$ = lappend($1, $2);
		}
	;

when_item:
	WHEN expression THEN expression
		{
			auto when = makeNode<PNCaseWhen>(T_CaseWhen);
			when->expr = $2;
			when->result = $4;
			when->location = @1;
			$$ = reinterpret_cast<PNNode *>(when);
		}
	;

else_opt:
	ELSE expression
		{
			$$ = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

term_list:
	term_items
	| term_items ','
	;

term_items:
	term
		{
			$$ = list_make1($1);
		}
	| term_items ',' term
		{
			$$ = lappend($1, $3);
		}
	;
