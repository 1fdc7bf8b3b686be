/*
 * Names, keyword classes and operator names. A keyword's category decides
 * where it may also serve as a name.
 */

%{
namespace {

//! The texts of a list of accessors that must all be '.' names.
PNList *NamesOfAccessors(PNList *accessors, core_yyscan_t yyscanner) {
	for (auto cell = list_head(accessors); cell; cell = cell->next) {
		if (NodeTag(cell->data) != T_String) {
			parser_yyerror("syntax error");
		}
	}
	return accessors;
}

} // namespace
%}

%type <str> ident any_word function_word type_word parameter_word field_word ident_or_string object_name
%type <keyword> nonreserved_keyword name_keyword function_name_keyword type_name_keyword parameter_name_keyword
%type <keyword> unreserved_keyword col_name_keyword type_func_keyword reserved_keyword
%type <list> object_name_items object_name_list function_name dotted_name dotted_name_tail
%type <list> generic_operator qualified_operator operator_path quantified_operator
%type <str> operator_word builtin_operator

%%

ident:
	IDENTIFIER
	| nonreserved_keyword
		{
			$$ = pstrdup($1);
		}
	| name_keyword
		{
			$$ = pstrdup($1);
		}
	;

any_word:
	IDENTIFIER
	| unreserved_keyword
		{
			$$ = pstrdup($1);
		}
	| col_name_keyword
		{
			$$ = pstrdup($1);
		}
	| type_func_keyword
		{
			$$ = pstrdup($1);
		}
	| reserved_keyword
		{
			$$ = pstrdup($1);
		}
	;

function_word:
	IDENTIFIER
	| nonreserved_keyword
		{
			$$ = pstrdup($1);
		}
	| function_name_keyword
		{
			$$ = pstrdup($1);
		}
	;

type_word:
	IDENTIFIER
	| nonreserved_keyword
		{
			$$ = pstrdup($1);
		}
	| type_name_keyword
		{
			$$ = pstrdup($1);
		}
	;

parameter_word:
	IDENTIFIER
	| nonreserved_keyword
		{
			$$ = pstrdup($1);
		}
	| parameter_name_keyword
		{
			$$ = pstrdup($1);
		}
	;

field_word:
	any_word
	;

ident_or_string:
	ident
	| STRING_LITERAL
	;

object_name:
	ident_or_string
	;

object_name_items:
	object_name
		{
			$$ = list_make1(makeString($1));
		}
	| object_name_items ',' object_name
		{
			$$ = lappend($1, makeString($3));
		}
	;

object_name_list:
	object_name_items
	| object_name_items ','
	;

function_name:
	function_word
		{
			$$ = list_make1(makeString($1));
		}
	| ident accessor_list
		{
			$$ = lcons(makeString($1), NamesOfAccessors($2, yyscanner));
		}
	;

relation_name:
	ident_or_string
		{
			$$ = makeRangeVar(nullptr, $1, @1);
		}
	| ident accessor_list
		{
			auto names = NamesOfAccessors($2, yyscanner);
			switch (list_length(names)) {
			case 1:
				$$ = makeRangeVar($1, const_cast<char *>(ValueText(linitial(names))), @1);
				break;
			case 2:
				$$ = makeRangeVar(const_cast<char *>(ValueText(linitial(names))),
				                  const_cast<char *>(ValueText(llast(names))), @1);
				$$->catalog = $1;
				break;
			default: {
				// the parts joined by dots, as written
				char *text = $1;
				for (auto cell = list_head(names); cell; cell = cell->next) {
					text = psprintf("%s.%s", text, ValueText(cell->data));
				}
				char *message = psprintf("improper qualified name (too many dotted names): %s", text);
				grammar_error_at(message, @1, yyscanner);
			}
			}
		}
	;

dotted_name:
	ident
		{
			$$ = list_make1(makeString($1));
		}
	| ident dotted_name_tail
		{
			$$ = lcons(makeString($1), $2);
		}
	;

dotted_name_tail:
	'.' field_word
		{
			$$ = list_make1(makeString($2));
		}
	| dotted_name_tail '.' field_word
		{
			$$ = lappend($1, makeString($3));
		}
	;

operator_word:
	OPERATOR_SYMBOL
	| builtin_operator
	;

builtin_operator:
	'+'					{ $$ = pstrdup("+"); }
	| '-'				{ $$ = pstrdup("-"); }
	| '*'				{ $$ = pstrdup("*"); }
	| '/'				{ $$ = pstrdup("/"); }
	| DOUBLE_SLASH		{ $$ = pstrdup("//"); }
	| '%'				{ $$ = pstrdup("%"); }
	| '^'				{ $$ = pstrdup("^"); }
	| DOUBLE_STAR		{ $$ = pstrdup("**"); }
	| '<'				{ $$ = pstrdup("<"); }
	| '>'				{ $$ = pstrdup(">"); }
	| '='				{ $$ = pstrdup("="); }
	| LESS_OR_EQUAL		{ $$ = pstrdup("<="); }
	| GREATER_OR_EQUAL	{ $$ = pstrdup(">="); }
	| UNEQUAL			{ $$ = pstrdup("<>"); }
	;

generic_operator:
	OPERATOR_SYMBOL
		{
			$$ = list_make1(makeString($1));
		}
	| OPERATOR '(' operator_path ')'
		{
			$$ = $3;
		}
	;

qualified_operator:
	operator_word
		{
			$$ = list_make1(makeString($1));
		}
	| OPERATOR '(' operator_path ')'
		{
			$$ = $3;
		}
	;

operator_path:
	operator_word
		{
			$$ = list_make1(makeString($1));
		}
	| ident '.' operator_path
		{
			$$ = lcons(makeString($1), $3);
		}
	;

quantified_operator:
	operator_word
		{
			$$ = list_make1(makeString($1));
		}
	| OPERATOR '(' operator_path ')'
		{
			$$ = $3;
		}
	| LIKE
		{
			$$ = list_make1(makeString(pstrdup("~~")));
		}
	| NOT_PREDICATE LIKE
		{
			$$ = list_make1(makeString(pstrdup("!~~")));
		}
	| GLOB
		{
			$$ = list_make1(makeString(pstrdup("~~~")));
		}
	| NOT_PREDICATE GLOB
		{
			$$ = list_make1(makeString(pstrdup("!~~~")));
		}
	| ILIKE
		{
			$$ = list_make1(makeString(pstrdup("~~*")));
		}
	| NOT_PREDICATE ILIKE
		{
			$$ = list_make1(makeString(pstrdup("!~~*")));
		}
	;

nonreserved_keyword:
	unreserved_keyword
	;

name_keyword:
	col_name_keyword
	| COLUMNS
	| GENERATED
	| MAP
	| STRUCT
	| TRY_CAST
	;

function_name_keyword:
	@KEYWORDS(TYPE_FUNC,ANTI,BY,COLUMNS,SEMI,TRY_CAST,UNPACK)@
	;

type_name_keyword:
	@KEYWORDS(TYPE_FUNC,GENERATED,MAP,STRUCT)@
	;

parameter_name_keyword:
	type_func_keyword
	;

unreserved_keyword:
	@KEYWORDS(UNRESERVED)@
	;

col_name_keyword:
	@KEYWORDS(COL_NAME)@
	;

type_func_keyword:
	@KEYWORDS(TYPE_FUNC)@
	;

reserved_keyword:
	@KEYWORDS(RESERVED)@
	;
