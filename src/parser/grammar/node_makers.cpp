#include "vellum/parser/grammar/node_makers.hpp"

#include "vellum/parser/grammar/parser_arena.hpp"

#include <cstring>

namespace vellum_grammar {

void grammar_error_at(const char *message, int location, core_yyscan_t scanner) {
	errcode(PN_ERRCODE_SYNTAX_ERROR);
	errmsg("%s", message);
	scanner_errposition(location, scanner);
	ereport(PN_ERROR);
}

PNRangeVar *makeRangeVar(char *schema, char *name, int location) {
	auto result = makeNode<PNRangeVar>(T_RangeVar);
	result->schema = schema;
	result->name = name;
	result->include_inheritors = true;
	result->persistence = PERSISTENCE_PERMANENT;
	result->location = location;
	return result;
}

PNAlias *makeAlias(const char *name, PNList *column_aliases) {
	auto result = makeNode<PNAlias>(T_Alias);
	result->alias_name = pstrdup(name);
	result->column_aliases = column_aliases;
	return result;
}

PNGroupingSet *makeGroupingSet(GroupingSetKind kind, PNList *content, int location) {
	auto result = makeNode<PNGroupingSet>(T_GroupingSet);
	result->kind = kind;
	result->content = content;
	result->location = location;
	return result;
}

PNDefElem *makeDefElem(const char *name, PNNode *arg, int location) {
	return makeDefElemExtended(nullptr, name, arg, DEFELEM_UNSPEC, location);
}

PNDefElem *makeDefElemExtended(const char *option_namespace, const char *name, PNNode *arg, PNDefElemAction action,
                               int location) {
	auto result = makeNode<PNDefElem>(T_DefElem);
	result->option_namespace = option_namespace ? pstrdup(option_namespace) : nullptr;
	result->option_name = name ? pstrdup(name) : nullptr;
	result->arg = arg;
	result->option_action = action;
	result->location = location;
	return result;
}

PNSelectStmt *makeRecursiveViewSelect(char *name, PNList *aliases, PNNode *query) {
	auto cte = makeNode<PNCommonTableExpr>(T_CommonTableExpr);
	cte->name = name;
	cte->column_names = aliases;
	cte->query = query;
	cte->location = -1;

	auto with = makeNode<PNWithClause>(T_WithClause);
	with->recursive = true;
	with->ctes = list_make1(cte);
	with->location = -1;

	auto select = makeNode<PNSelectStmt>(T_SelectStmt);
	select->with = with;
	for (auto cell = list_head(aliases); cell; cell = cell->next) {
		auto target = makeNode<PNResTarget>(T_ResTarget);
		target->value = makeColumnRefNode(list_make1(makeString(const_cast<char *>(ValueText(cell->data)))), -1);
		target->location = -1;
		select->target_list = lappend(select->target_list, target);
	}
	select->from_list = list_make1(makeRangeVar(nullptr, name, -1));
	return select;
}

PNRawStmt *makeRawStmt(PNNode *statement, int location) {
	auto result = makeNode<PNRawStmt>(T_RawStmt);
	result->statement = statement;
	result->location = location;
	result->length = 0;
	return result;
}

void insertSelectOptions(PNSelectStmt *stmt, PNList *sort_list, PNList *locking_list, PNNode *offset, PNNode *limit,
                         PNNode *offset_marker, PNWithClause *with, int location, core_yyscan_t scanner) {
	if (stmt->type != T_SelectStmt) {
		grammar_error_at("DESCRIBE/SHOW/SUMMARIZE with CTE/ORDER BY/... not allowed - wrap the statement in a "
		                 "subquery instead",
		                 location, scanner);
	}
	if (sort_list) {
		if (stmt->sort_list) {
			grammar_error_at("multiple ORDER BY clauses not allowed", location, scanner);
		}
		stmt->sort_list = sort_list;
	}
	stmt->locking_list = list_concat(stmt->locking_list, locking_list);
	if (offset) {
		if (stmt->offset_expr) {
			grammar_error_at("multiple OFFSET clauses not allowed", location, scanner);
		}
		stmt->offset_expr = offset;
	}
	if (limit) {
		if (stmt->limit_expr) {
			grammar_error_at("multiple LIMIT clauses not allowed", location, scanner);
		}
		stmt->limit_expr = limit;
	}
	if (offset == offset_marker) {
		stmt->offset_first = true;
	}
	if (with) {
		if (stmt->with) {
			grammar_error_at("multiple WITH clauses not allowed", location, scanner);
		}
		stmt->with = with;
	}
}

PNNode *makeSetOp(PNSetOperation kind, bool all, PNNode *left, PNNode *right) {
	auto result = makeNode<PNSelectStmt>(T_SelectStmt);
	result->set_kind = kind;
	result->set_all = all;
	result->left = reinterpret_cast<PNSelectStmt *>(left);
	result->right = reinterpret_cast<PNSelectStmt *>(right);
	return reinterpret_cast<PNNode *>(result);
}

PNAExpr *makeAExpr(PNAExpr_Kind kind, PNList *name, PNNode *left_operand, PNNode *right_operand, int location) {
	auto result = makeNode<PNAExpr>(TAExpr);
	result->kind = kind;
	result->name = name;
	result->left_operand = left_operand;
	result->right_operand = right_operand;
	result->location = location;
	return result;
}

PNAExpr *makeSimpleAExpr(PNAExpr_Kind kind, const char *text, PNNode *left_operand, PNNode *right_operand,
                         int location) {
	return makeAExpr(kind, list_make1(makeString(pstrdup(text))), left_operand, right_operand, location);
}

PNNode *makeBoolExpr(PNBoolExprType op, PNList *args, int location) {
	auto result = makeNode<PNBoolExpr>(T_BoolExpr);
	result->bool_op = op;
	result->args = args;
	result->location = location;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeNotExpr(PNNode *expr, int location) {
	return makeBoolExpr(BOOL_EXPR_NOT, list_make1(expr), location);
}

namespace {

//! left itself when it already is an op (looking through parentheses nodes),
//! with right appended; otherwise a new op over both.
PNNode *MakeFlattenedBoolExpr(PNBoolExprType op, PNNode *left, PNNode *right, int location) {
	PNNode *inner = left;
	while (NodeTag(inner) == TAExpr && NodeAs<PNAExpr>(inner)->kind == AEXPR_KIND_PARENTHESES) {
		inner = NodeAs<PNAExpr>(inner)->left_operand;
	}
	if (NodeTag(inner) == T_BoolExpr && NodeAs<PNBoolExpr>(inner)->bool_op == op) {
		auto bool_expr = NodeAs<PNBoolExpr>(inner);
		bool_expr->args = lappend(bool_expr->args, right);
		return left;
	}
	return makeBoolExpr(op, list_make2(left, right), location);
}

} // namespace

PNNode *makeAndExpr(PNNode *left, PNNode *right, int location) {
	return MakeFlattenedBoolExpr(BOOL_EXPR_AND, left, right, location);
}

PNNode *makeOrExpr(PNNode *left, PNNode *right, int location) {
	return MakeFlattenedBoolExpr(BOOL_EXPR_OR, left, right, location);
}

PNFuncCall *makeFuncCall(PNList *name, PNList *args, int location) {
	auto result = makeNode<PNFuncCall>(T_FuncCall);
	result->function_name = name;
	result->args = args;
	result->location = location;
	return result;
}

PNNamedArgExpr *makeNamedArgExpr(PNNode *arg, char *name, int location) {
	auto result = makeNode<PNNamedArgExpr>(T_NamedArgExpr);
	result->arg = arg;
	result->name = name;
	result->argument_number = -1;
	result->location = location;
	return result;
}

PNTypeName *makeTypeName(char *text) {
	return makeTypeNameFromNameList(list_make1(makeString(text)));
}

PNTypeName *makeTypeNameFromNameList(PNList *names) {
	auto result = makeNode<PNTypeName>(T_TypeName);
	result->names = names;
	result->modifiers = nullptr;
	result->modifier_value = -1;
	result->location = -1;
	return result;
}

PNList *SystemFuncName(const char *text) {
	return list_make2(makeString(pstrdup("main")), makeString(pstrdup(text)));
}

PNTypeName *SystemTypeName(const char *text) {
	return makeTypeNameFromNameList(list_make1(makeString(pstrdup(text))));
}

PNNode *makeTypeCast(PNNode *arg, PNTypeName *type_name, int try_cast, int location) {
	auto result = makeNode<PNTypeCast>(T_TypeCast);
	result->arg = arg;
	result->type_name = type_name;
	result->try_cast = try_cast;
	result->location = location;
	return reinterpret_cast<PNNode *>(result);
}

namespace {

PNAConst *NewConst(int location) {
	auto result = makeNode<PNAConst>(TAConst);
	result->location = location;
	return result;
}

} // namespace

PNNode *makeStringConst(char *text, int location) {
	auto result = NewConst(location);
	result->value.type = T_String;
	result->value.value.text = text;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeIntConst(int64_t value, int location) {
	auto result = NewConst(location);
	result->value.type = T_Integer;
	result->value.value.integer = value;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeFloatConst(char *text, int location) {
	auto result = NewConst(location);
	result->value.type = T_Float;
	result->value.value.text = text;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeBitStringConst(char *text, int location) {
	auto result = NewConst(location);
	result->value.type = T_BitString;
	result->value.value.text = text;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeNullAConst(int location) {
	auto result = NewConst(location);
	result->value.type = T_Null;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeStringConstCast(char *text, int location, PNTypeName *type_name) {
	return makeTypeCast(makeStringConst(text, location), type_name, 0, -1);
}

PNNode *makeBoolAConst(bool flag, int location) {
	return makeStringConstCast(pstrdup(flag ? "t" : "f"), location, SystemTypeName("bool"));
}

PNNode *makeParamRef(int number, char *name, int location) {
	auto result = makeNode<PNParamRef>(T_ParamRef);
	result->number = number;
	result->name = name;
	result->location = location;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeColumnRefNode(PNList *fields, int location) {
	auto result = makeNode<PNColumnRef>(T_ColumnRef);
	result->fields = fields;
	result->location = location;
	return reinterpret_cast<PNNode *>(result);
}

void doNegateFloat(PNValue *value) {
	char *text = value->value.text;
	if (*text == '+') {
		text++;
	}
	if (*text == '-') {
		value->value.text = text + 1;
	} else {
		value->value.text = psprintf("-%s", text);
	}
}

PNNode *doNegate(PNNode *node, int location) {
	if (NodeTag(node) == TAConst) {
		auto constant = NodeAs<PNAConst>(node);
		constant->location = location;
		if (constant->value.type == T_Integer) {
			constant->value.value.integer = -constant->value.value.integer;
			return node;
		}
		if (constant->value.type == T_Float) {
			doNegateFloat(&constant->value);
			return node;
		}
	}
	return reinterpret_cast<PNNode *>(makeSimpleAExpr(AEXPR_KIND_OPERATOR, "-", nullptr, node, location));
}

PNList *check_indirection(PNList *accessors, core_yyscan_t scanner) {
	for (auto cell = list_head(accessors); cell; cell = cell->next) {
		if (NodeTag(cell->data) == TAStar && cell->next) {
			scanner_yyerror("improper use of \"*\"", scanner);
		}
	}
	return accessors;
}

PNNode *makeIndirection(PNNode *arg, PNList *accessors) {
	auto result = makeNode<PNAIndirection>(TAIndirection);
	result->arg = arg;
	result->indirection = accessors;
	return reinterpret_cast<PNNode *>(result);
}

PNNode *makeColumnRef(char *name, PNList *accessors, int location, core_yyscan_t scanner) {
	auto column = NodeAs<PNColumnRef>(makeColumnRefNode(nullptr, location));
	int index = 0;
	for (auto cell = list_head(accessors); cell; cell = cell->next, index++) {
		if (NodeTag(cell->data) == TAIndices) {
			// names up to the first subscript are the reference, the rest indirection
			auto tail = check_indirection(list_copy_tail(accessors, index), scanner);
			column->fields = lcons(makeString(name), list_truncate(list_copy(accessors), index));
			return makeIndirection(reinterpret_cast<PNNode *>(column), tail);
		}
		if (NodeTag(cell->data) == TAStar) {
			if (cell->next) {
				scanner_yyerror("improper use of \"*\"", scanner);
			}
			break;
		}
	}
	column->fields = lcons(makeString(name), accessors);
	return reinterpret_cast<PNNode *>(column);
}

PNAStar *makeStar(int location) {
	auto result = makeNode<PNAStar>(TAStar);
	result->location = location;
	return result;
}

} // namespace vellum_grammar
