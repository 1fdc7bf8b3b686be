#pragma once

#include "vellum/common/enums/debug_vector_verification.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/execution/expression_executor_state.hpp"

namespace vellum {

class Allocator;
class BoundBetweenExpression;
class BoundCaseExpression;
class BoundCastExpression;
class BoundComparisonExpression;
class BoundConjunctionExpression;
class BoundConstantExpression;
class BoundFunctionExpression;
class BoundOperatorExpression;
class BoundParameterExpression;
class BoundReferenceExpression;
class ClientContext;
class DataChunk;
class Expression;
class Value;
class Vector;
struct SelectionVector;

//! Evaluates bound expressions over data chunks, one vector of up to 2048 rows at a time, and
//! splits rows into true and false selections for conditions.
//!
//! The executor does not own its expressions: the caller keeps them alive as long as the
//! executor. For every expression it builds once a tree of ExpressionState nodes that mirrors
//! the expression and keeps each node's scratch vectors, function local states and caches;
//! every evaluation reuses them. An executor and its states belong to one thread at a time
//! (operators make one per thread); the expressions and the context may be shared.
class ExpressionExecutor {
public:
	//! No expressions, no context, mode NONE.
	ExpressionExecutor();
	//! Bound to the context; reads the setting `debug_verify_vector` for it.
	explicit ExpressionExecutor(ClientContext &context);
	//! The same, then AddExpression of the expression (InternalException for a null pointer).
	ExpressionExecutor(ClientContext &context, const Expression *expression);
	ExpressionExecutor(ClientContext &context, const Expression &expression);
	ExpressionExecutor(ClientContext &context, const vector<unique_ptr<Expression>> &expressions);
	//! Without a context: mode NONE, the default allocator, functions that need a client fail.
	explicit ExpressionExecutor(const vector<unique_ptr<Expression>> &expressions);
	~ExpressionExecutor();

	ExpressionExecutor(const ExpressionExecutor &) = delete;
	ExpressionExecutor &operator=(const ExpressionExecutor &) = delete;

	//! The expressions, in the order they were added; not owned.
	vector<const Expression *> expressions;
	//! The input of the current call; column references read it. Null: no input, one row.
	DataChunk *chunk = nullptr;

public:
	bool HasContext() const { return context != nullptr; }
	//! InternalException "Calling ExpressionExecutor::GetContext on an expression executor
	//! without a context" when there is none.
	ClientContext &GetContext();
	//! The context's allocator, or the process-wide default allocator without a context.
	Allocator &GetAllocator();
	DebugVectorVerification GetDebugVectorVerification() const { return debug_vector_verification; }

	//! Registers the expression and builds its state tree.
	void AddExpression(const Expression &expr);
	//! Makes `state` the root of a new state tree for `expr`, owned by this executor.
	void Initialize(const Expression &expr, ExpressionExecutorState &state);
	//! Destroys every state tree and forgets the expressions; chunk and context stay.
	void ClearExpressions();
	vector<unique_ptr<ExpressionExecutorState>> &GetStates() { return states; }

	//! Evaluates expression i into column i of result, for every expression, and sets result's
	//! row count to the input's (1 without input). Requires: result has a column of the right
	//! type for every expression.
	void Execute(DataChunk *input, DataChunk &result);
	void Execute(DataChunk &input, DataChunk &result) { Execute(&input, result); }
	void Execute(DataChunk &result) { Execute(nullptr, result); }
	//! Makes input the current chunk and evaluates expression 0 into result.
	void ExecuteExpression(DataChunk &input, Vector &result);
	//! Evaluates expression 0 over the current chunk.
	void ExecuteExpression(Vector &result);
	//! Evaluates expression `index` over the current chunk: its row count, or one row without
	//! one. InternalException for an index beyond the expressions.
	void ExecuteExpression(idx_t index, Vector &result);

	//! Evaluates expression 0 as a condition over all rows of input and writes the passing row
	//! indexes into `selection`; returns their count.
	idx_t SelectExpression(DataChunk &input, SelectionVector &selection);
	//! The same over the current_count rows named by current_sel (rows 0 to count-1 without).
	idx_t SelectExpression(DataChunk &input, SelectionVector &result_sel, optional_ptr<SelectionVector> current_sel,
	                       idx_t current_count);
	//! Splits the rows into a true and a false selection (either may be absent); returns the
	//! true count. InternalException when the executor has no expression.
	idx_t SelectExpression(DataChunk &input, optional_ptr<SelectionVector> true_sel,
	                       optional_ptr<SelectionVector> false_sel, optional_ptr<SelectionVector> current_sel,
	                       idx_t current_count);

	//! The recursive entry by which every node evaluates its children: count values into
	//! result, value i for input row sel[i] (or i). A count of 0 returns at once. Result must
	//! have the expression's type id (InternalException otherwise).
	void Execute(const Expression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	//! Splits the count incoming rows (entries of sel, or 0 to count-1) into the rows where the
	//! BOOLEAN expression is true and those where it is false or NULL; returns the true count.
	//! Outputs receive input row indexes from position 0 and may be the incoming selection
	//! itself. Comparisons, BETWEEN, AND and OR never build a boolean vector.
	idx_t Select(const Expression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             SelectionVector *true_sel, SelectionVector *false_sel);
	//! Select for any BOOLEAN expression: evaluates it into a stack buffer and splits the rows.
	idx_t DefaultSelect(const Expression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	                    SelectionVector *true_sel, SelectionVector *false_sel);

	//! The state of `expr` and, recursively, of its children. InternalException "Attempting to
	//! initialize state of expression of unknown type!" for a class without evaluation.
	static unique_ptr<ExpressionState> InitializeState(const Expression &expr, ExpressionExecutorState &state);

	//! The value of an expression that reads no input, evaluated as one row. The flag says
	//! whether the expression may be one that is not foldable; it does not change evaluation.
	static Value EvaluateScalar(ClientContext &context, const Expression &expr, bool allow_unfoldable = false);
	//! EvaluateScalar reporting failure as false (result untouched); internal errors pass.
	static bool TryEvaluateScalar(ClientContext &context, const Expression &expr, Value &result);

	//! Makes the result row named by entry i of sel equal to row i of vector (value and NULL
	//! flag) for every i below count; vector is a dense branch result of the result's type.
	//! Dispatches on the result's physical type; NotImplementedException "Unimplemented type for
	//! case expression: %s" for ARRAY, BIT and the other types without a fill.
	static void FillSwitch(Vector &vector, Vector &result, const SelectionVector &sel, sel_t count);

protected:
	//! Verifies the vector after each evaluation and applies the debugging transformations.
	void Verify(const Expression &expr, Vector &vector, idx_t count);

	static unique_ptr<ExpressionState> InitializeState(const BoundReferenceExpression &expr,
	                                                   ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundBetweenExpression &expr,
	                                                   ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundCaseExpression &expr, ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundCastExpression &expr, ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundComparisonExpression &expr,
	                                                   ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundConjunctionExpression &expr,
	                                                   ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundConstantExpression &expr,
	                                                   ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundFunctionExpression &expr,
	                                                   ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundOperatorExpression &expr,
	                                                   ExpressionExecutorState &state);
	static unique_ptr<ExpressionState> InitializeState(const BoundParameterExpression &expr,
	                                                   ExpressionExecutorState &state);

	void Execute(const BoundBetweenExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundCaseExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundCastExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundComparisonExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundConjunctionExpression &expr, ExpressionState *state, const SelectionVector *sel,
	             idx_t count, Vector &result);
	void Execute(const BoundConstantExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundFunctionExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundOperatorExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundParameterExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);
	void Execute(const BoundReferenceExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             Vector &result);

	idx_t Select(const BoundBetweenExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             SelectionVector *true_sel, SelectionVector *false_sel);
	idx_t Select(const BoundComparisonExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	             SelectionVector *true_sel, SelectionVector *false_sel);
	idx_t Select(const BoundConjunctionExpression &expr, ExpressionState *state, const SelectionVector *sel,
	             idx_t count, SelectionVector *true_sel, SelectionVector *false_sel);

private:
	//! IN and NOT IN: one equality per list element, ORed.
	void ExecuteIn(const BoundOperatorExpression &expr, ExpressionState *state, const SelectionVector *sel, idx_t count,
	               Vector &result);
	//! COALESCE: each child only over the rows still NULL, its valid values filled into result.
	void ExecuteCoalesce(const BoundOperatorExpression &expr, ExpressionState *state, const SelectionVector *sel,
	                     idx_t count, Vector &result);
	//! TRY: one attempt over all rows, then row by row when an execution error occurred.
	void ExecuteTry(const BoundOperatorExpression &expr, ExpressionState *state, const SelectionVector *sel,
	                idx_t count, Vector &result);
	//! Casts the vector to VARIANT and back (mode VARIANT_VECTOR).
	void VerifyVariantRoundTrip(Vector &vector, idx_t count);

	//! The client whose settings, allocator and services functions may use; may be null.
	optional_ptr<ClientContext> context;
	//! One state tree per expression, same order.
	vector<unique_ptr<ExpressionExecutorState>> states;
	DebugVectorVerification debug_vector_verification = DebugVectorVerification::NONE;
};

} // namespace vellum
