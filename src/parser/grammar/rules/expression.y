/*
 * Expressions: operators, predicates, lambdas and stars; and the restricted
 * expressions (no AND, IS, LIKE, BETWEEN or IN) used where those would be
 * ambiguous.
 */

%{
namespace {

PNNode *MakeOperator(const char *text, PNNode *left, PNNode *right, int location) {
	return reinterpret_cast<PNNode *>(makeSimpleAExpr(AEXPR_KIND_OPERATOR, text, left, right, location));
}

PNNode *MakeKindOperator(PNAExpr_Kind kind, const char *text, PNNode *left, PNNode *right, int location) {
	return reinterpret_cast<PNNode *>(makeSimpleAExpr(kind, text, left, right, location));
}

PNNode *MakeNullTest(PNNode *argument, PNNullTestType type, int location) {
	auto test = makeNode<PNNullTest>(T_NullTest);
	test->arg = argument;
	test->null_test_type = type;
	test->location = location;
	return reinterpret_cast<PNNode *>(test);
}

PNNode *MakeBooleanTest(PNNode *argument, PNBoolTestType type, int location) {
	auto test = makeNode<PNBooleanTest>(T_BooleanTest);
	test->arg = argument;
	test->bool_test_type = type;
	test->location = location;
	return reinterpret_cast<PNNode *>(test);
}

//! LIKE, ILIKE and their negations with an ESCAPE clause become calls.
PNNode *MakeEscapeCall(const char *function, PNNode *value, PNNode *pattern, PNNode *escape, int location) {
	return reinterpret_cast<PNNode *>(makeFuncCall(SystemFuncName(function), list_make3(value, pattern, escape), location));
}

//! a SIMILAR TO b [ESCAPE c]: the regular expression operator over a and
//! similar_escape(b, c).
PNNode *MakeSimilarTo(const char *operator_name, PNNode *value, PNNode *pattern, PNNode *escape, int location) {
	auto call = makeFuncCall(SystemFuncName("similar_escape"), list_make2(pattern, escape), location);
	return MakeKindOperator(AEXPR_KIND_SIMILAR_TO, operator_name, value, reinterpret_cast<PNNode *>(call), location);
}

PNNode *MakeBetween(PNAExpr_Kind kind, const char *name, PNNode *value, PNNode *low, PNNode *high, int location) {
	return MakeKindOperator(kind, name, value, reinterpret_cast<PNNode *>(list_make2(low, high)), location);
}

//! x IN (subquery) is an ANY sublink; x IN anything else an IN-list operator.
PNNode *MakeIn(PNNode *value, PNNode *operand, bool negated, int location) {
	if (NodeTag(operand) == T_SubLink) {
		auto sublink = reinterpret_cast<PNSubLink *>(operand);
		sublink->sublink_type = SUBLINK_KIND_ANY;
		sublink->test_expression = value;
		sublink->operator_name = nullptr;
		sublink->location = location;
		return negated ? makeNotExpr(operand, location) : operand;
	}
	return MakeKindOperator(AEXPR_KIND_IN_LIST, negated ? "<>" : "=", value, operand, location);
}

PNNode *MakeQuantifiedSublink(PNNode *value, PNList *operator_name, PNSubLinkType type, PNNode *subquery,
                              int location) {
	auto sublink = makeNode<PNSubLink>(T_SubLink);
	sublink->sublink_type = type;
	sublink->test_expression = value;
	sublink->operator_name = operator_name;
	sublink->subquery = subquery;
	sublink->location = location;
	return reinterpret_cast<PNNode *>(sublink);
}

PNNode *MakeStarNode(char *relation, PNList *exclude, PNList *replace, PNList *rename, int location) {
	auto star = makeStar(location);
	star->relation = relation;
	star->except_list = exclude;
	star->replace_list = replace;
	star->rename_list = rename;
	return reinterpret_cast<PNNode *>(star);
}

//! (a, b) OVERLAPS (c, d): both rows need exactly two values.
PNNode *MakeOverlaps(PNList *left, int left_location, PNList *right, int right_location, core_yyscan_t yyscanner) {
	if (list_length(left) != 2) {
		grammar_error_at("wrong number of parameters on left side of OVERLAPS expression", left_location, yyscanner);
	}
	if (list_length(right) != 2) {
		grammar_error_at("wrong number of parameters on right side of OVERLAPS expression", right_location,
		                 yyscanner);
	}
	return reinterpret_cast<PNNode *>(
	    makeFuncCall(SystemFuncName("overlaps"), list_concat(left, right), left_location));
}

} // namespace
%}

%type <node> expression restricted_expression in_operand
%type <list> expression_list expression_list_opt expression_items overlaps_row
%type <list> exclude_part exclude_part_opt replace_part_opt rename_part_opt
%type <list> dotted_column dotted_column_list dotted_column_items replace_list replace_items rename_list rename_items
%type <list> replace_item rename_item
%type <ival> subquery_quantifier
%type <boolean> asymmetric_opt

%%

expression:
	term
	| expression DOUBLE_COLON type_name
		{
			$$ = makeTypeCast($1, $3, 0, @2);
		}
	| expression COLLATE dotted_name
		{
			auto collate = makeNode<PNCollateClause>(T_CollateClause);
			collate->arg = $1;
			collate->collation_name = $3;
			collate->location = @2;
			$$ = reinterpret_cast<PNNode *>(collate);
		}
	| expression AT TIME ZONE expression %prec AT
		{
			$$ = reinterpret_cast<PNNode *>(makeFuncCall(SystemFuncName("timezone"), list_make2($5, $1), @2));
		}
	| '+' expression %prec PREC_UNARY
		{
			$$ = MakeOperator("+", nullptr, $2, @1);
		}
	| '-' expression %prec PREC_UNARY
		{
			$$ = doNegate($2, @1);
		}
	| expression '+' expression
		{
			$$ = MakeOperator("+", $1, $3, @2);
		}
	| expression '-' expression
		{
			$$ = MakeOperator("-", $1, $3, @2);
		}
	| expression '*' expression
		{
			$$ = MakeOperator("*", $1, $3, @2);
		}
	| expression '/' expression
		{
			$$ = MakeOperator("/", $1, $3, @2);
		}
	| expression DOUBLE_SLASH expression
		{
			$$ = MakeOperator("//", $1, $3, @2);
		}
	| expression '%' expression
		{
			$$ = MakeOperator("%", $1, $3, @2);
		}
	| expression '^' expression
		{
			$$ = MakeOperator("^", $1, $3, @2);
		}
	| expression DOUBLE_STAR expression
		{
			$$ = MakeOperator("**", $1, $3, @2);
		}
	| expression '<' expression
		{
			$$ = MakeOperator("<", $1, $3, @2);
		}
	| expression '>' expression
		{
			$$ = MakeOperator(">", $1, $3, @2);
		}
	| expression '=' expression
		{
			$$ = MakeOperator("=", $1, $3, @2);
		}
	| expression LESS_OR_EQUAL expression
		{
			$$ = MakeOperator("<=", $1, $3, @2);
		}
	| expression GREATER_OR_EQUAL expression
		{
			$$ = MakeOperator(">=", $1, $3, @2);
		}
	| expression UNEQUAL expression
		{
			$$ = MakeOperator("<>", $1, $3, @2);
		}
	| expression generic_operator expression %prec OPERATOR_SYMBOL
		{
			$$ = reinterpret_cast<PNNode *>(makeAExpr(AEXPR_KIND_OPERATOR, $2, $1, $3, @2));
		}
	| generic_operator expression %prec OPERATOR_SYMBOL
		{
			$$ = reinterpret_cast<PNNode *>(makeAExpr(AEXPR_KIND_OPERATOR, $1, nullptr, $2, @1));
		}
	| expression generic_operator %prec PREC_POSTFIX
		{
			$$ = reinterpret_cast<PNNode *>(makeAExpr(AEXPR_KIND_OPERATOR, $2, $1, nullptr, @2));
		}
	| expression AND expression
		{
			$$ = makeAndExpr($1, $3, @2);
		}
	| expression OR expression
		{
			$$ = makeOrExpr($1, $3, @2);
		}
	| NOT expression
		{
			$$ = makeNotExpr($2, @1);
		}
	| NOT_PREDICATE expression
		{
			$$ = makeNotExpr($2, @1);
		}
	| expression GLOB expression
		{
			$$ = MakeKindOperator(AEXPR_KIND_GLOB, "~~~", $1, $3, @2);
		}
	| expression LIKE expression
		{
			$$ = MakeKindOperator(AEXPR_KIND_LIKE, "~~", $1, $3, @2);
		}
	| expression LIKE expression ESCAPE expression %prec LIKE
		{
			$$ = MakeEscapeCall("like_escape", $1, $3, $5, @2);
		}
	| expression NOT_PREDICATE LIKE expression
		{
			$$ = MakeKindOperator(AEXPR_KIND_LIKE, "!~~", $1, $4, @2);
		}
	| expression NOT_PREDICATE LIKE expression ESCAPE expression %prec NOT_PREDICATE
		{
			$$ = MakeEscapeCall("not_like_escape", $1, $4, $6, @2);
		}
	| expression ILIKE expression
		{
			$$ = MakeKindOperator(AEXPR_KIND_ILIKE, "~~*", $1, $3, @2);
		}
	| expression ILIKE expression ESCAPE expression %prec ILIKE
		{
			$$ = MakeEscapeCall("ilike_escape", $1, $3, $5, @2);
		}
	| expression NOT_PREDICATE ILIKE expression
		{
			$$ = MakeKindOperator(AEXPR_KIND_ILIKE, "!~~*", $1, $4, @2);
		}
	| expression NOT_PREDICATE ILIKE expression ESCAPE expression %prec NOT_PREDICATE
		{
			$$ = MakeEscapeCall("not_ilike_escape", $1, $4, $6, @2);
		}
	| expression SIMILAR TO expression %prec SIMILAR
		{
			$$ = MakeSimilarTo("~", $1, $4, makeNullAConst(-1), @2);
		}
	| expression SIMILAR TO expression ESCAPE expression %prec SIMILAR
		{
			$$ = MakeSimilarTo("~", $1, $4, $6, @2);
		}
	| expression NOT_PREDICATE SIMILAR TO expression %prec NOT_PREDICATE
		{
			$$ = MakeSimilarTo("!~", $1, $5, makeNullAConst(-1), @2);
		}
	| expression NOT_PREDICATE SIMILAR TO expression ESCAPE expression %prec NOT_PREDICATE
		{
			$$ = MakeSimilarTo("!~", $1, $5, $7, @2);
		}
	| expression IS NULL %prec IS
		{
			$$ = MakeNullTest($1, NULL_TEST_NULL, @2);
		}
	| expression ISNULL
		{
			$$ = MakeNullTest($1, NULL_TEST_NULL, @2);
		}
	| expression IS NOT NULL %prec IS
		{
			$$ = MakeNullTest($1, NULL_TEST_NOT_NULL, @2);
		}
	| expression NOT NULL %prec IS
		{
			$$ = MakeNullTest($1, NULL_TEST_NOT_NULL, @2);
		}
	| expression NOTNULL
		{
			$$ = MakeNullTest($1, NULL_TEST_NOT_NULL, @2);
		}
	| expression IS TRUE %prec IS
		{
			$$ = MakeBooleanTest($1, BOOL_TEST_TRUE, @2);
		}
	| expression IS NOT TRUE %prec IS
		{
			$$ = MakeBooleanTest($1, BOOL_TEST_NOT_TRUE, @2);
		}
	| expression IS FALSE %prec IS
		{
			$$ = MakeBooleanTest($1, BOOL_TEST_FALSE, @2);
		}
	| expression IS NOT FALSE %prec IS
		{
			$$ = MakeBooleanTest($1, BOOL_TEST_NOT_FALSE, @2);
		}
	| expression IS UNKNOWN %prec IS
		{
			$$ = MakeBooleanTest($1, BOOL_TEST_UNKNOWN, @2);
		}
	| expression IS NOT UNKNOWN %prec IS
		{
			$$ = MakeBooleanTest($1, BOOL_TEST_NOT_UNKNOWN, @2);
		}
	| expression IS DISTINCT FROM expression %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_DISTINCT, "=", $1, $5, @2);
		}
	| expression IS NOT DISTINCT FROM expression %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_NOT_DISTINCT, "=", $1, $6, @2);
		}
	| expression IS OF '(' type_name_list ')' %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_OF, "=", $1, reinterpret_cast<PNNode *>($5), @2);
		}
	| expression IS NOT OF '(' type_name_list ')' %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_OF, "<>", $1, reinterpret_cast<PNNode *>($6), @2);
		}
	| expression BETWEEN asymmetric_opt restricted_expression AND expression %prec BETWEEN
		{
			$$ = MakeBetween(AEXPR_KIND_BETWEEN, "BETWEEN", $1, $4, $6, @2);
		}
	| expression NOT_PREDICATE BETWEEN asymmetric_opt restricted_expression AND expression %prec NOT_PREDICATE
		{
			$$ = MakeBetween(AEXPR_KIND_NOT_BETWEEN, "NOT BETWEEN", $1, $5, $7, @2);
		}
	| expression BETWEEN SYMMETRIC restricted_expression AND expression %prec BETWEEN
		{
			$$ = MakeBetween(AEXPR_KIND_BETWEEN_SYMMETRIC, "BETWEEN SYMMETRIC", $1, $4, $6, @2);
		}
	| expression NOT_PREDICATE BETWEEN SYMMETRIC restricted_expression AND expression %prec NOT_PREDICATE
		{
			$$ = MakeBetween(AEXPR_KIND_NOT_BETWEEN_SYMMETRIC, "NOT BETWEEN SYMMETRIC", $1, $5, $7, @2);
		}
	| expression IN in_operand
		{
			$$ = MakeIn($1, $3, false, @2);
		}
	| expression NOT_PREDICATE IN in_operand %prec NOT_PREDICATE
		{
			$$ = MakeIn($1, $4, true, @2);
		}
	| expression quantified_operator subquery_quantifier parenthesized_select
		{
			$$ = MakeQuantifiedSublink($1, $2, static_cast<PNSubLinkType>($3), $4, @2);
		}
	| expression quantified_operator subquery_quantifier '(' expression ')'
		{
			auto kind = $3 == SUBLINK_KIND_ANY ? AEXPR_KIND_OPERATOR_ANY : AEXPR_KIND_OPERATOR_ALL;
			$$ = reinterpret_cast<PNNode *>(makeAExpr(kind, $2, $1, $5, @2));
		}
	| LAMBDA object_name_items SINGLE_COLON expression %prec LAMBDA
		{
			auto lambda = makeNode<PNLambdaFunction>(T_PNLambdaFunction);
			lambda->params = $2;
			lambda->function = $4;
			lambda->location = @2;
			$$ = reinterpret_cast<PNNode *>(lambda);
		}
	| expression ARROW expression
		{
			auto arrow = makeNode<PNSingleArrowFunction>(T_PNSingleArrowFunction);
			arrow->lhs = $1;
			arrow->rhs = $3;
			arrow->location = @2;
			$$ = reinterpret_cast<PNNode *>(arrow);
		}
	| expression LONG_ARROW expression %prec OPERATOR_SYMBOL
		{
			$$ = MakeOperator("->>", $1, $3, @2);
		}
	| overlaps_row OVERLAPS overlaps_row
		{
			$$ = MakeOverlaps($1, @1, $3, @3, yyscanner);
		}
	| DEFAULT
		{
			auto node = makeNode<PNSetToDefault>(T_SetToDefault);
			node->location = @1;
			$$ = reinterpret_cast<PNNode *>(node);
		}
	| COLUMNS '(' expression ')'
		{
			auto star = makeStar(@1);
			star->columns = true;
			star->expr = $3;
			$$ = reinterpret_cast<PNNode *>(star);
		}
	| UNPACK '(' expression ')'
		{
			$$ = reinterpret_cast<PNNode *>(makeFuncCall(SystemFuncName("unpack"), list_make1($3), @1));
		}
	| '*' COLUMNS '(' expression ')'
		{
			auto star = makeStar(@2);
			star->columns = true;
			star->expr = $4;
			$$ = reinterpret_cast<PNNode *>(makeFuncCall(SystemFuncName("unpack"), list_make1(star), @1));
		}
	| '*' exclude_part_opt replace_part_opt rename_part_opt
		{
			$$ = MakeStarNode(nullptr, $2, $3, $4, @1);
		}
	| ident '.' '*' exclude_part_opt replace_part_opt rename_part_opt
		{
			$$ = MakeStarNode($1, $4, $5, $6, @1);
		}
	;

/* The same results as expression, over fewer operators. */
restricted_expression:
	term
	| restricted_expression DOUBLE_COLON type_name
		{
			$$ = makeTypeCast($1, $3, 0, @2);
		}
	| '+' restricted_expression %prec PREC_UNARY
		{
			$$ = MakeOperator("+", nullptr, $2, @1);
		}
	| '-' restricted_expression %prec PREC_UNARY
		{
			$$ = doNegate($2, @1);
		}
	| restricted_expression '+' restricted_expression
		{
			$$ = MakeOperator("+", $1, $3, @2);
		}
	| restricted_expression '-' restricted_expression
		{
			$$ = MakeOperator("-", $1, $3, @2);
		}
	| restricted_expression '*' restricted_expression
		{
			$$ = MakeOperator("*", $1, $3, @2);
		}
	| restricted_expression '/' restricted_expression
		{
			$$ = MakeOperator("/", $1, $3, @2);
		}
	| restricted_expression DOUBLE_SLASH restricted_expression
		{
			$$ = MakeOperator("//", $1, $3, @2);
		}
	| restricted_expression '%' restricted_expression
		{
			$$ = MakeOperator("%", $1, $3, @2);
		}
	| restricted_expression '^' restricted_expression
		{
			$$ = MakeOperator("^", $1, $3, @2);
		}
	| restricted_expression DOUBLE_STAR restricted_expression
		{
			$$ = MakeOperator("**", $1, $3, @2);
		}
	| restricted_expression '<' restricted_expression
		{
			$$ = MakeOperator("<", $1, $3, @2);
		}
	| restricted_expression '>' restricted_expression
		{
			$$ = MakeOperator(">", $1, $3, @2);
		}
	| restricted_expression '=' restricted_expression
		{
			$$ = MakeOperator("=", $1, $3, @2);
		}
	| restricted_expression LESS_OR_EQUAL restricted_expression
		{
			$$ = MakeOperator("<=", $1, $3, @2);
		}
	| restricted_expression GREATER_OR_EQUAL restricted_expression
		{
			$$ = MakeOperator(">=", $1, $3, @2);
		}
	| restricted_expression UNEQUAL restricted_expression
		{
			$$ = MakeOperator("<>", $1, $3, @2);
		}
	| restricted_expression generic_operator restricted_expression %prec OPERATOR_SYMBOL
		{
			$$ = reinterpret_cast<PNNode *>(makeAExpr(AEXPR_KIND_OPERATOR, $2, $1, $3, @2));
		}
	| generic_operator restricted_expression %prec OPERATOR_SYMBOL
		{
			$$ = reinterpret_cast<PNNode *>(makeAExpr(AEXPR_KIND_OPERATOR, $1, nullptr, $2, @1));
		}
	| restricted_expression generic_operator %prec PREC_POSTFIX
		{
			$$ = reinterpret_cast<PNNode *>(makeAExpr(AEXPR_KIND_OPERATOR, $2, $1, nullptr, @2));
		}
	| restricted_expression IS DISTINCT FROM restricted_expression %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_DISTINCT, "=", $1, $5, @2);
		}
	| restricted_expression IS NOT DISTINCT FROM restricted_expression %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_NOT_DISTINCT, "=", $1, $6, @2);
		}
	| restricted_expression IS OF '(' type_name_list ')' %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_OF, "=", $1, reinterpret_cast<PNNode *>($5), @2);
		}
	| restricted_expression IS NOT OF '(' type_name_list ')' %prec IS
		{
			$$ = MakeKindOperator(AEXPR_KIND_IS_OF, "<>", $1, reinterpret_cast<PNNode *>($6), @2);
		}
	;

asymmetric_opt:
	ASYMMETRIC
		{
			$$ = true;
		}
	| %empty
		{
			$$ = false;
		}
	;

in_operand:
	parenthesized_select
		{
			$$ = MakeQuantifiedSublink(nullptr, nullptr, SUBLINK_KIND_ANY, $1, -1);
		}
	| '(' expression_list ')'
		{
			$$ = reinterpret_cast<PNNode *>($2);
		}
	| column_reference
	| compound_term
	;

subquery_quantifier:
	ANY
		{
			$$ = SUBLINK_KIND_ANY;
		}
	| SOME
		{
			$$ = SUBLINK_KIND_ANY;
		}
	| ALL
		{
			$$ = SUBLINK_KIND_ALL;
		}
	;

overlaps_row:
	row_value
	| '(' expression ')'
		{
			// a one-value row only exists to be rejected with its message
			$$ = list_make1($2);
		}
	;

expression_items:
	expression
		{
			$$ = list_make1($1);
		}
	| expression_items ',' expression
		{
			$$ = lappend($1, $3);
		}
	;

expression_list:
	expression_items
	| expression_items ','
	;

expression_list_opt:
	expression_list
	| %empty
		{
			$$ = nullptr;
		}
	;

exclude_part:
	EXCLUDE '(' dotted_column_list ')'
		{
			$$ = $3;
		}
	| EXCLUDE dotted_column
		{
			$$ = list_make1($2);
		}
	;

exclude_part_opt:
	exclude_part
	| %empty
		{
			$$ = nullptr;
		}
	;

replace_part_opt:
	REPLACE '(' replace_list ')'
		{
			$$ = $3;
		}
	| REPLACE replace_item
		{
			$$ = list_make1($2);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

rename_part_opt:
	RENAME '(' rename_list ')'
		{
			$$ = $3;
		}
	| RENAME rename_item
		{
			$$ = list_make1($2);
		}
	| %empty
		{
			$$ = nullptr;
		}
	;

dotted_column:
	ident_or_string
		{
			$$ = list_make1(makeString($1));
		}
	| dotted_column '.' ident_or_string
		{
			$$ = lappend($1, makeString($3));
		}
	;

dotted_column_list:
	dotted_column_items
	| dotted_column_items ','
	;

dotted_column_items:
	dotted_column
		{
			$$ = list_make1($1);
		}
	| dotted_column_items ',' dotted_column
		{
			$$ = lappend($1, $3);
		}
	;

replace_list:
	replace_items
	| replace_items ','
	;

replace_items:
	replace_item
		{
			$$ = list_make1($1);
		}
	| replace_items ',' replace_item
		{
			$$ = lappend($1, $3);
		}
	;

replace_item:
	expression AS ident
		{
			$$ = list_make2($1, makeString($3));
		}
	;

rename_list:
	rename_items
	| rename_items ','
	;

rename_items:
	rename_item
		{
			$$ = list_make1($1);
		}
	| rename_items ',' rename_item
		{
			$$ = lappend($1, $3);
		}
	;

rename_item:
	dotted_column AS ident
		{
			$$ = list_make2($1, $3);
		}
	;
