#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/bind_result.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace vellum {

class AggregateFunctionCatalogEntry;
class BetweenExpression;
class Binder;
class CaseExpression;
class CastExpression;
class CatalogEntry;
class ClientContext;
class CollateExpression;
class ColumnRefExpression;
class ComparisonExpression;
class ConjunctionExpression;
class ConstantExpression;
class DummyBinding;
class EntryLookupInfo;
class Expression;
class FunctionExpression;
class LambdaRefExpression;
class OperatorExpression;
class ParameterExpression;
class ParsedExpression;
class PositionalReferenceExpression;
class ScalarFunctionCatalogEntry;
class ScalarMacroCatalogEntry;
class SubqueryExpression;
struct ColumnBinding;
enum class OnEntryNotFound : uint8_t;
enum class LambdaSyntaxType : uint8_t;

//! Which collations a collation request applies.
enum class CollationType : uint8_t {
	//! Every collation of the expression (comparisons, ordering, grouping).
	ALL_COLLATIONS = 0,
	//! Only collations that combine with others (arguments of functions that push them).
	COMBINABLE_COLLATIONS = 1
};

//! One column reference an expression binder bound: its column name and where it stood.
struct BoundColumnReferenceInfo {
	std::string name;
	optional_idx query_location;
};

//! The base of every clause expression binder. Parsed expressions are bound in place: each slot
//! is replaced by a BoundExpression wrapper, so a tree can be bound piecewise and a bound slot is
//! never bound twice. Errors travel upward as data and are thrown only at the root, after one
//! retry of the failed expression against the expression binders of the enclosing queries
//! (correlated columns). An expression binder registers itself on its binder's stack of active
//! expression binders for its lifetime, so binders must be destroyed in reverse order of
//! construction. Used by the one thread that binds a statement.
class ExpressionBinder {
public:
	//! With `replace_binder` the new binder takes the place of the current top of the stack
	//! instead of being pushed (InternalException on an empty stack).
	ExpressionBinder(Binder &binder, ClientContext &context, bool replace_binder = false);
	virtual ~ExpressionBinder();

	//! The type every root result is cast to; INVALID for none.
	LogicalType target_type;
	optional_ptr<DummyBinding> macro_binding;
	optional_ptr<vector<DummyBinding>> lambda_params;
	//! The column references this binder bound.
	vector<BoundColumnReferenceInfo> bound_columns;

public:
	//! Binds the expression in the slot and returns it, cast to `target_type` or with the NULL
	//! type exchanged for INTEGER. Throws the binding error, ParameterNotResolvedException for a
	//! parameter whose type nothing fixed, and the depth error.
	unique_ptr<Expression> Bind(unique_ptr<ParsedExpression> &expr, optional_ptr<LogicalType> result_type = nullptr,
	                            bool root_expression = true);
	//! Binds the slot in place; the error is returned, not thrown. A bound slot is left alone.
	ErrorData Bind(unique_ptr<ParsedExpression> &expr, idx_t depth, bool root_expression = false);
	//! Binds one child in place; `error` keeps the first child's error.
	void BindChild(unique_ptr<ParsedExpression> &expr, idx_t depth, ErrorData &error);

	//! The class dispatch; clause binders override it and call it for what they do not handle.
	virtual BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                                  bool root_expression = false);
	//! An error result with the message, unless a child of the expression fails to bind first.
	BindResult BindUnsupportedExpression(ParsedExpression &expr, idx_t depth, const std::string &message);

	//! GROUPING() where the clause does not allow it: the BINDER error "GROUPING function is not
	//! supported here"; the children are not bound.
	virtual BindResult BindGroupingFunction(OperatorExpression &op, idx_t depth);
	//! An aggregate where the clause does not allow it: the clause's message after the children.
	virtual BindResult BindAggregate(FunctionExpression &expr, AggregateFunctionCatalogEntry &function, idx_t depth);
	//! UNNEST where the clause does not allow it: the clause's message after the children.
	virtual BindResult BindUnnest(FunctionExpression &expr, idx_t depth, bool root_expression);

	virtual bool TryBindAlias(ColumnRefExpression &colref, bool root_expression, BindResult &result);
	//! Whether the unqualified reference names a select-list alias that the clause binder
	//! resolves itself; false in the base.
	virtual bool QualifyColumnAlias(const ColumnRefExpression &colref);
	virtual std::string UnsupportedAggregateMessage();
	virtual std::string UnsupportedUnnestMessage();

	// Column references and name qualification.

	//! What the reference denotes in this scope (a qualified column reference, a USING
	//! COALESCE, a struct field access, a whole-row struct, a lambda parameter), or null with
	//! the reason in `error`. Throws the ambiguity errors of the bind context.
	virtual unique_ptr<ParsedExpression> QualifyColumnName(ColumnRefExpression &colref, ErrorData &error);
	//! The same for one unqualified name.
	unique_ptr<ParsedExpression> QualifyColumnName(const std::string &column_name, ErrorData &error);
	//! A name of three or more parts: catalog/schema/table readings first, then a struct field
	//! path into a column.
	unique_ptr<ParsedExpression> QualifyColumnNameWithManyDots(ColumnRefExpression &colref, ErrorData &error);
	unique_ptr<ParsedExpression> QualifyColumnNameWithManyDotsInternal(ColumnRefExpression &colref, ErrorData &error,
	                                                                   idx_t &field_path_start);
	//! struct_pack over every column of the table the name (1 to 3 parts) denotes; null when it
	//! denotes none.
	unique_ptr<ParsedExpression> CreateStructPack(ColumnRefExpression &colref);
	//! The parsed access of the named field of the struct expression.
	static unique_ptr<ParsedExpression> CreateStructExtract(unique_ptr<ParsedExpression> base,
	                                                        const std::string &field_name);
	//! Qualifies every column name of the tree in place, against this binder's scope;
	//! references that cannot be qualified stay as they are.
	void QualifyColumnNames(unique_ptr<ParsedExpression> &expr, vector<case_insensitive_set_t> &lambda_params,
	                        bool within_function_expression = false);
	static void QualifyColumnNames(ExpressionBinder &binder, unique_ptr<ParsedExpression> &expr);
	void QualifyColumnNamesInLambda(FunctionExpression &function, vector<case_insensitive_set_t> &lambda_params);
	//! A call of the SQL value function the keyword names (current_date, user, ...), or null.
	virtual unique_ptr<ParsedExpression> GetSQLValueFunction(const std::string &column_name);
	//! The function a SQL value keyword calls; empty for other names.
	static std::string GetSQLValueFunctionName(const std::string &column_name);
	//! A column of the CHECK or ALTER binders' table named table.column.
	BindResult BindQualifiedColumnName(ColumnRefExpression &colref, const std::string &table_name);
	//! #n: replaced by the n-th column of the FROM clause and bound.
	BindResult BindPositionalReference(unique_ptr<ParsedExpression> &expr, idx_t depth, bool root_expression);

	// Function calls.

	//! The catalog entry a call names, after the method-call rewrite (x.f() into f(x)). With
	//! `allow_throw` false, a missing name, a table function or an unknown qualifier give null
	//! (or the entry) instead of an error.
	optional_ptr<CatalogEntry> BindAndQualifyFunction(FunctionExpression &function, bool allow_throw);
	optional_ptr<CatalogEntry> GetCatalogEntry(const std::string &catalog, const std::string &schema,
	                                           const EntryLookupInfo &lookup_info, OnEntryNotFound on_entry_not_found);
	virtual BindResult BindFunction(FunctionExpression &function, ScalarFunctionCatalogEntry &function_entry,
	                                idx_t depth);
	virtual BindResult BindLambdaFunction(FunctionExpression &function, ScalarFunctionCatalogEntry &function_entry,
	                                      idx_t depth);
	virtual BindResult BindMacro(FunctionExpression &function, ScalarMacroCatalogEntry &macro, idx_t depth,
	                             unique_ptr<ParsedExpression> &expr);
	//! Nothing in the base; the select-list binder refuses an UNNEST inside a lambda.
	virtual void ThrowIfUnnestInLambda(const ColumnBinding &column_binding);
	//! A call with an arrow argument: a lambda-taking function or a JSON extraction.
	BindResult TryBindLambdaOrJson(FunctionExpression &function, idx_t depth, CatalogEntry &function_entry,
	                               LambdaSyntaxType syntax_type);

	// Operator types.

	LogicalType ResolveOperatorType(OperatorExpression &op, vector<unique_ptr<Expression>> &children);
	LogicalType ResolveCoalesceType(OperatorExpression &op, vector<unique_ptr<Expression>> &children);
	LogicalType ResolveNotType(OperatorExpression &op, vector<unique_ptr<Expression>> &children);

	//! Validates a collation name (empty: the default_collation setting); throws the lookup's
	//! errors.
	static void TestCollation(ClientContext &context, const std::string &collation);

	//! Retries the slot against the expression binders of the enclosing queries, one level out
	//! at a time; on success the slot is bound and its references carry the level as depth.
	BindResult BindCorrelatedColumns(unique_ptr<ParsedExpression> &expr, ErrorData error_message);
	//! Records the correlated column references of the expression in the binder's list.
	static void ExtractCorrelatedExpressions(Binder &binder, Expression &expr);
	//! Qualifies the column names of the expression against the binder's scope, in place, with
	//! a WHERE binder without select-list aliases.
	static void QualifyColumnNames(Binder &binder, unique_ptr<ParsedExpression> &expr);

	//! Guards `amount` depth units for one nesting level. BinderException "Max expression depth
	//! limit of %lld exceeded. ..." when the budget is spent.
	class StackChecker {
	public:
		StackChecker(ExpressionBinder &binder, idx_t amount);
		~StackChecker();
		StackChecker(const StackChecker &) = delete;

	private:
		ExpressionBinder &binder;
		idx_t amount;
	};
	StackChecker StackCheck(const ParsedExpression &expr, idx_t extra_stack = 1);
	idx_t GetStackDepth() const { return stack_depth; }

	static bool ContainsType(const LogicalType &type, LogicalTypeId target);
	static bool ContainsNullType(const LogicalType &type);
	static LogicalType ExchangeType(const LogicalType &type, LogicalTypeId target, const LogicalType &new_type);
	static LogicalType ExchangeNullType(const LogicalType &type);
	//! Whether the function name is "unnest" or "unlist" (exactly, case-sensitive).
	static bool IsUnnestFunction(const std::string &function_name);

	void SetCatalogLookupCallback(std::function<void(CatalogEntry &)> callback);

	//! The type an expression competes with in overload resolution and cast insertion: a
	//! constant VARCHAR without collation counts as STRING_LITERAL, a non-NULL constant of an
	//! integral type as the INTEGER_LITERAL type carrying its value; everything else as its
	//! return type.
	static LogicalType GetExpressionReturnType(const Expression &expr);
	//! Wraps the expression in the collation functions its type asks for (through the
	//! database's CollationBinding); true when one was applied.
	static bool PushCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
	                          CollationType type = CollationType::ALL_COLLATIONS);

protected:
	// The routines of the parsed classes.
	BindResult BindExpression(ConstantExpression &expr, idx_t depth);
	BindResult BindExpression(ParameterExpression &expr, idx_t depth);
	BindResult BindExpression(ColumnRefExpression &expr, idx_t depth, bool root_expression);
	BindResult BindExpression(FunctionExpression &function, idx_t depth, unique_ptr<ParsedExpression> &expr_ptr);
	BindResult BindExpression(ComparisonExpression &expr, idx_t depth);
	BindResult BindExpression(ConjunctionExpression &expr, idx_t depth);
	BindResult BindExpression(BetweenExpression &expr, idx_t depth);
	BindResult BindExpression(CaseExpression &expr, idx_t depth);
	BindResult BindExpression(OperatorExpression &expr, idx_t depth);
	BindResult BindExpression(CastExpression &expr, idx_t depth);
	BindResult BindExpression(CollateExpression &expr, idx_t depth);
	BindResult BindExpression(SubqueryExpression &expr, idx_t depth);
	BindResult BindExpression(LambdaRefExpression &expr, idx_t depth);

	Binder &binder;
	ClientContext &context;
	optional_ptr<ExpressionBinder> replaced_binder;

private:
	void InitializeStackCheck();
	//! Merges two missing-column errors for the same name into one with the best candidates;
	//! false (nothing changed) for other errors.
	static bool CombineMissingColumns(ErrorData &current, ErrorData new_error);

	idx_t stack_depth;
};

//! A STRUCT whose members have no names, as a row constructor builds.
bool TypeIsUnnamedStruct(const LogicalType &type);
//! The bound struct_extract call of a field by name (aliased with the name) or by index (aliased
//! "element" and the index).
unique_ptr<Expression> CreateBoundStructExtract(ClientContext &context, unique_ptr<Expression> expr,
                                                const std::string &field_name);
unique_ptr<Expression> CreateBoundStructExtractIndex(ClientContext &context, unique_ptr<Expression> expr,
                                                     idx_t field_index);

} // namespace vellum
