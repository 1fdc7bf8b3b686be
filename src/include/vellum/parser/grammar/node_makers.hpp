#pragma once

#include "vellum/parser/grammar/expression_nodes.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/scanner.hpp"

// The helpers with which the grammar's actions build parse nodes. All
// allocate in the thread's parse arena.
namespace vellum_grammar {

// Query nodes.

//! A permanent range variable without catalog, alias, AT clause or sample.
PNRangeVar *makeRangeVar(char *schema, char *name, int location);
//! An alias with a copy of the name.
PNAlias *makeAlias(const char *name, PNList *column_aliases);
PNGroupingSet *makeGroupingSet(GroupingSetKind kind, PNList *content, int location);
PNDefElem *makeDefElem(const char *name, PNNode *arg, int location);
PNDefElem *makeDefElemExtended(const char *option_namespace, const char *name, PNNode *arg, PNDefElemAction action,
                               int location);
//! The SELECT a recursive view stands for: WITH RECURSIVE name(aliases) AS
//! (query) SELECT aliases FROM name.
PNSelectStmt *makeRecursiveViewSelect(char *name, PNList *aliases, PNNode *query);
PNRawStmt *makeRawStmt(PNNode *statement, int location);
//! Attaches the clauses written after a select operand. Raises when a clause
//! is given twice, reporting location; a parenthesised SHOW cannot take any.
void insertSelectOptions(PNSelectStmt *stmt, PNList *sort_list, PNList *locking_list, PNNode *offset, PNNode *limit,
                         PNNode *offset_marker, PNWithClause *with, int location, core_yyscan_t scanner);
//! A set operation over two operands.
PNNode *makeSetOp(PNSetOperation kind, bool all, PNNode *left, PNNode *right);

// Expression nodes.

PNAExpr *makeAExpr(PNAExpr_Kind kind, PNList *name, PNNode *left_operand, PNNode *right_operand, int location);
//! An operator expression named by the one string text.
PNAExpr *makeSimpleAExpr(PNAExpr_Kind kind, const char *text, PNNode *left_operand, PNNode *right_operand,
                         int location);
PNNode *makeBoolExpr(PNBoolExprType op, PNList *args, int location);
PNNode *makeNotExpr(PNNode *expr, int location);
//! a AND b with a flattened into an AND it already is (likewise OR).
PNNode *makeAndExpr(PNNode *left, PNNode *right, int location);
PNNode *makeOrExpr(PNNode *left, PNNode *right, int location);
//! A call with every other field cleared.
PNFuncCall *makeFuncCall(PNList *name, PNList *args, int location);
PNNamedArgExpr *makeNamedArgExpr(PNNode *arg, char *name, int location);
PNTypeName *makeTypeName(char *text);
PNTypeName *makeTypeNameFromNameList(PNList *names);
//! ["main", text]: a function the engine itself provides.
PNList *SystemFuncName(const char *text);
PNTypeName *SystemTypeName(const char *text);
PNNode *makeTypeCast(PNNode *arg, PNTypeName *type_name, int try_cast, int location);
PNNode *makeStringConst(char *text, int location);
PNNode *makeIntConst(int64_t value, int location);
PNNode *makeFloatConst(char *text, int location);
PNNode *makeBitStringConst(char *text, int location);
PNNode *makeNullAConst(int location);
//! A cast (location -1) of the string constant at location to the type.
PNNode *makeStringConstCast(char *text, int location, PNTypeName *type_name);
//! A cast (location -1) to "bool" of the string constant "t" or "f".
PNNode *makeBoolAConst(bool flag, int location);
PNNode *makeParamRef(int number, char *name, int location);
PNNode *makeColumnRefNode(PNList *fields, int location);
//! The negation of an expression; a constant is negated in place.
PNNode *doNegate(PNNode *node, int location);
//! Negates the text of a T_Float value in place.
void doNegateFloat(PNValue *value);
//! A column reference, or an indirection over one when a subscript follows the
//! names. A star that is not the last accessor is a syntax error.
PNNode *makeColumnRef(char *name, PNList *accessors, int location, core_yyscan_t scanner);
//! The accessors, after checking that a star occurs only last.
PNList *check_indirection(PNList *accessors, core_yyscan_t scanner);
PNNode *makeIndirection(PNNode *arg, PNList *accessors);
//! The star of a select list or of COLUMNS(...).
PNAStar *makeStar(int location);

//! Raises an error at a byte offset of the text, with its message alone.
[[noreturn]] void grammar_error_at(const char *message, int location, core_yyscan_t scanner);

} // namespace vellum_grammar
