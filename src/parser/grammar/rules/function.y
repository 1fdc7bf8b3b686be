/*
 * Function calls: arguments, aggregate options (DISTINCT, ORDER BY, WITHIN
 * GROUP, FILTER), window specifications, and the SQL-standard special forms
 * that become calls of fixed names.
 */

%{
namespace {

PNFuncCall *MakeCall(PNList *name, PNList *args, PNList *order, int null_treatment, int location) {
	auto call = makeFuncCall(name, args, location);
	call->order_list = order;
	call->null_treatment = static_cast<PNNullTreatment>(null_treatment);
	return call;
}

PNNode *MakeSystemCall(const char *name, PNList *args, int location) {
	return reinterpret_cast<PNNode *>(makeFuncCall(SystemFuncName(name), args, location));
}

PNWindowDef *MakeWindowDef(int location) {
	auto window = makeNode<PNWindowDef>(T_WindowDef);
	window->frame_flags = FRAME_DEFAULT;
	window->location = location;
	return window;
}

PNWindowDef *MakeFrame(int flags, PNNode *start, PNNode *end) {
	auto window = makeNode<PNWindowDef>(T_WindowDef);
	window->frame_flags = flags;
	window->start_offset = start;
	window->end_offset = end;
	return window;
}

} // namespace
%}

%type <node> function_expression function_application special_function table_function_call argument
%type <list> argument_items within_group_opt extract_list overlay_list position_list substring_list trim_list
%type <node> filter_opt
%type <boolean> export_state_opt
%type <window> over_opt window_specification window_definition frame_part_opt frame_extent frame_bound
%type <str> base_window_name_opt extract_field
%type <list> partition_part_opt
%type <ival> null_treatment_opt frame_exclusion_opt
%type <str> parameter_name

%%

function_expression:
	function_application within_group_opt filter_opt export_state_opt over_opt
		{
			auto call = reinterpret_cast<PNFuncCall *>($1);
			if ($2) {
				if (call->order_list) {
					grammar_error_at("cannot use multiple ORDER BY clauses with WITHIN GROUP", @2, yyscanner);
				}
				if (call->distinct_arguments) {
					grammar_error_at("cannot use DISTINCT with WITHIN GROUP", @2, yyscanner);
				}
				if (call->variadic) {
					grammar_error_at("cannot use VARIADIC with WITHIN GROUP", @2, yyscanner);
				}
				call->order_list = $2;
				call->within_group = true;
			}
			call->filter_clause = $3;
			call->export_state = $4;
			call->window_definition = $5;
			$$ = $1;
		}
	| special_function
	;

function_application:
	function_name '(' ')'
		{
			$$ = reinterpret_cast<PNNode *>(MakeCall($1, nullptr, nullptr, NULL_TREATMENT_DEFAULT, @1));
		}
	| function_name '(' order_part null_treatment_opt ')'
		{
			$$ = reinterpret_cast<PNNode *>(MakeCall($1, nullptr, $3, $4, @1));
		}
	| function_name '(' argument_items order_part_opt null_treatment_opt ')'
		{
			$$ = reinterpret_cast<PNNode *>(MakeCall($1, $3, $4, $5, @1));
		}
	| function_name '(' VARIADIC argument order_part_opt null_treatment_opt ')'
		{
			auto call = MakeCall($1, list_make1($4), $5, $6, @1);
			call->variadic = true;
			$$ = reinterpret_cast<PNNode *>(call);
		}
	| function_name '(' argument_items ',' VARIADIC argument order_part_opt null_treatment_opt ')'
		{
			auto call = MakeCall($1, lappend($3, $6), $7, $8, @1);
			call->variadic = true;
			$$ = reinterpret_cast<PNNode *>(call);
		}
	| function_name '(' ALL argument_items order_part_opt null_treatment_opt ')'
		{
			$$ = reinterpret_cast<PNNode *>(MakeCall($1, $4, $5, $6, @1));
		}
	| function_name '(' DISTINCT argument_items order_part_opt null_treatment_opt ')'
		{
			auto call = MakeCall($1, $4, $5, $6, @1);
			call->distinct_arguments = true;
			$$ = reinterpret_cast<PNNode *>(call);
		}
	;

null_treatment_opt:
	IGNORE NULLS
		{
			$$ = NULL_TREATMENT_IGNORE;
		}
	| RESPECT NULLS
		{
			$$ = NULL_TREATMENT_RESPECT;
		}
	| %empty
		{
			$$ = NULL_TREATMENT_DEFAULT;
		}
	;

argument_items:
	argument
		{
			$$ = list_make1($1);
		}
	| argument_items ',' argument
		{
			$$ = lappend($1, $3);
		}
	;

argument:
	expression
	| parameter_name COLON_ASSIGN expression
		{
			$$ = reinterpret_cast<PNNode *>(makeNamedArgExpr($3, $1, @1));
		}
	| parameter_name ARROW_EQUALS expression
		{
			$$ = reinterpret_cast<PNNode *>(makeNamedArgExpr($3, $1, @1));
		}
	;

parameter_name:
	parameter_word
	;

within_group_opt:
	WITHIN GROUP '(' order_part ')'
		{
			$$ = $4;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

filter_opt:
	FILTER '(' WHERE expression ')'
		{
			$$ = $4;
		}
	| FILTER '(' expression ')'
		{
			$$ = $3;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

export_state_opt:
	EXPORT_STATE
		{
			$$ = true;
		}
	| %empty
		{
			$$ = false;
		}
	;

over_opt:
	OVER window_specification
		{
			$$ = $2;
		}
	| OVER ident
		{
			$$ = MakeWindowDef(@2);
			$$->name = $2;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

window_definition:
	ident AS window_specification
		{
			$$ = $3;
			$$->name = $1;
		}
	;

window_specification:
	'(' base_window_name_opt partition_part_opt order_part_opt frame_part_opt ')'
		{
			auto window = MakeWindowDef(@1);
			window->reference_name = $2;
			window->partition_list = $3;
			window->order_list = $4;
			window->frame_flags = $5->frame_flags;
			window->start_offset = $5->start_offset;
			window->end_offset = $5->end_offset;
			$$ = window;
		}
	;

base_window_name_opt:
	ident
	| %empty %prec UNION
		{
			$$ = nullptr;
		}
	;

partition_part_opt:
	PARTITION BY expression_list
		{
			$$ = $3;
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

frame_part_opt:
	RANGE frame_extent frame_exclusion_opt
		{
			$$ = $2;
			$$->frame_flags |= FRAME_NONDEFAULT | FRAME_RANGE | $3;
		}
	| ROWS frame_extent frame_exclusion_opt
		{
			$$ = $2;
			$$->frame_flags |= FRAME_NONDEFAULT | FRAME_ROWS | $3;
		}
	| GROUPS frame_extent frame_exclusion_opt
		{
			$$ = $2;
			$$->frame_flags |= FRAME_NONDEFAULT | FRAME_GROUPS | $3;
		}
	| %empty
		{
			$$ = MakeFrame(FRAME_DEFAULT, nullptr, nullptr);
		}
	;

frame_extent:
	frame_bound
		{
			if ($1->frame_flags & FRAME_START_UNBOUNDED_FOLLOWING) {
				grammar_error_at("frame start cannot be UNBOUNDED FOLLOWING", @1, yyscanner);
			}
			if ($1->frame_flags & FRAME_START_OFFSET_FOLLOWING) {
				grammar_error_at("frame starting from following row cannot end with current row", @1, yyscanner);
			}
			$$ = $1;
			$$->frame_flags |= FRAME_END_CURRENT_ROW;
		}
	| BETWEEN frame_bound AND frame_bound
		{
			int start = $2->frame_flags;
			int end = $4->frame_flags << 1;
			if (start & FRAME_START_UNBOUNDED_FOLLOWING) {
				grammar_error_at("frame start cannot be UNBOUNDED FOLLOWING", @2, yyscanner);
			}
			if (end & FRAME_END_UNBOUNDED_PRECEDING) {
				grammar_error_at("frame end cannot be UNBOUNDED PRECEDING", @4, yyscanner);
			}
			if ((start & FRAME_START_CURRENT_ROW) && (end & FRAME_END_OFFSET_PRECEDING)) {
				grammar_error_at("frame starting from current row cannot have preceding rows", @4, yyscanner);
			}
			if ((start & FRAME_START_OFFSET_FOLLOWING) &&
			    (end & (FRAME_END_OFFSET_PRECEDING | FRAME_END_CURRENT_ROW))) {
				grammar_error_at("frame starting from following row cannot have preceding rows", @4, yyscanner);
			}
			$$ = MakeFrame(start | end | FRAME_BETWEEN, $2->start_offset, $4->start_offset);
		}
	;

frame_bound:
	UNBOUNDED PRECEDING
		{
			$$ = MakeFrame(FRAME_START_UNBOUNDED_PRECEDING, nullptr, nullptr);
		}
	| UNBOUNDED FOLLOWING
		{
			$$ = MakeFrame(FRAME_START_UNBOUNDED_FOLLOWING, nullptr, nullptr);
		}
	| CURRENT ROW
		{
			$$ = MakeFrame(FRAME_START_CURRENT_ROW, nullptr, nullptr);
		}
	| expression PRECEDING
		{
			$$ = MakeFrame(FRAME_START_OFFSET_PRECEDING, $1, nullptr);
		}
	| expression FOLLOWING
		{
			$$ = MakeFrame(FRAME_START_OFFSET_FOLLOWING, $1, nullptr);
		}
	;

frame_exclusion_opt:
	EXCLUDE CURRENT ROW
		{
			$$ = FRAME_EXCLUDE_CURRENT_ROW;
		}
	| EXCLUDE GROUP
		{
			$$ = FRAME_EXCLUDE_GROUP;
		}
	| EXCLUDE TIES
		{
			$$ = FRAME_EXCLUDE_TIES;
		}
	| EXCLUDE NO OTHERS
		{
			$$ = 0;
		}
	| %empty
		{
			$$ = 0;
		}
	;

table_function_call:
	function_application
	| special_function
	;

special_function:
	CAST '(' expression AS type_name ')'
		{
			$$ = makeTypeCast($3, $5, 0, @1);
		}
	| TRY_CAST '(' expression AS type_name ')'
		{
			$$ = makeTypeCast($3, $5, 1, @1);
		}
	| NULLIF '(' expression ',' expression ')'
		{
			$$ = reinterpret_cast<PNNode *>(makeSimpleAExpr(AEXPR_KIND_NULLIF, "=", $3, $5, @1));
		}
	| COALESCE '(' expression_list ')'
		{
			auto coalesce = makeNode<PNCoalesceExpr>(T_CoalesceExpr);
			coalesce->args = $3;
			coalesce->location = @1;
			$$ = reinterpret_cast<PNNode *>(coalesce);
		}
	| COLLATION FOR '(' expression ')'
		{
			$$ = MakeSystemCall("pg_collation_for", list_make1($4), @1);
		}
	| EXTRACT '(' extract_list ')'
		{
			$$ = MakeSystemCall("date_part", $3, @1);
		}
	| OVERLAY '(' overlay_list ')'
		{
			$$ = MakeSystemCall("overlay", $3, @1);
		}
	| POSITION '(' position_list ')'
		{
			$$ = MakeSystemCall("__internal_position_operator", $3, @1);
		}
	| SUBSTRING '(' substring_list ')'
		{
			$$ = MakeSystemCall("substring", $3, @1);
		}
	| TREAT '(' expression AS type_name ')'
		{
			// TREAT(e AS t) calls the function named by the type's last name part
			$$ = MakeSystemCall(ValueText(llast($5->names)), list_make1($3), @1);
		}
	| TRIM '(' BOTH trim_list ')'
		{
			$$ = MakeSystemCall("trim", $4, @1);
		}
	| TRIM '(' LEADING trim_list ')'
		{
			$$ = MakeSystemCall("ltrim", $4, @1);
		}
	| TRIM '(' TRAILING trim_list ')'
		{
			$$ = MakeSystemCall("rtrim", $4, @1);
		}
	| TRIM '(' trim_list ')'
		{
			$$ = MakeSystemCall("trim", $3, @1);
		}
	;

extract_list:
	extract_field FROM expression
		{
			$$ = list_make2(makeStringConst($1, @1), $3);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

extract_field:
	IDENTIFIER
	| YEAR			{ $$ = pstrdup("year"); }
	| YEARS			{ $$ = pstrdup("year"); }
	| MONTH			{ $$ = pstrdup("month"); }
	| MONTHS		{ $$ = pstrdup("month"); }
	| DAY			{ $$ = pstrdup("day"); }
	| DAYS			{ $$ = pstrdup("day"); }
	| HOUR			{ $$ = pstrdup("hour"); }
	| HOURS			{ $$ = pstrdup("hour"); }
	| MINUTE		{ $$ = pstrdup("minute"); }
	| MINUTES		{ $$ = pstrdup("minute"); }
	| SECOND		{ $$ = pstrdup("second"); }
	| SECONDS		{ $$ = pstrdup("second"); }
	| MILLISECOND	{ $$ = pstrdup("millisecond"); }
	| MILLISECONDS	{ $$ = pstrdup("millisecond"); }
	| MICROSECOND	{ $$ = pstrdup("microsecond"); }
	| MICROSECONDS	{ $$ = pstrdup("microsecond"); }
	| WEEK			{ $$ = pstrdup("week"); }
	| WEEKS			{ $$ = pstrdup("week"); }
	| QUARTER		{ $$ = pstrdup("quarter"); }
	| QUARTERS		{ $$ = pstrdup("quarter"); }
	| DECADE		{ $$ = pstrdup("decade"); }
	| DECADES		{ $$ = pstrdup("decade"); }
	| CENTURY		{ $$ = pstrdup("century"); }
	| CENTURIES		{ $$ = pstrdup("century"); }
	| MILLENNIUM	{ $$ = pstrdup("millennium"); }
	| MILLENNIA		{ $$ = pstrdup("millennium"); }
	| string_constant
	;

overlay_list:
	expression PLACING expression FROM expression FOR expression
		{
			$$ = list_make4($1, $3, $5, $7);
		}
	| expression PLACING expression FROM expression
		{
			$$ = list_make3($1, $3, $5);
		}
	;

position_list:
	restricted_expression IN restricted_expression
		{
			$$ = list_make2($1, $3);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

substring_list:
	expression FROM expression FOR expression
		{
			$$ = list_make3($1, $3, $5);
		}
	| expression FOR expression FROM expression
		{
			$$ = list_make3($1, $5, $3);
		}
	| expression FROM expression
		{
			$$ = list_make2($1, $3);
		}
	| expression FOR expression
		{
			// SUBSTRING(a FOR c) starts at 1; the length is cast to int4
			auto length = makeTypeCast($3, SystemTypeName("int4"), 0, -1);
			$$ = list_make3($1, makeIntConst(1, -1), length);
		}
	| expression_list
	| %empty
		{
			$$ = nullptr;
		}
	;

trim_list:
	expression FROM expression_list
		{
			$$ = lappend($3, $1);
		}
	| FROM expression_list
		{
			$$ = $2;
		}
	| expression_list
	;
