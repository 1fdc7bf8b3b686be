#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class AdaptiveFilter;
class Allocator;
class BoundFunctionExpression;
class ClientContext;
class Expression;
class ExpressionExecutor;
class ExpressionState;
class Vector;
struct FunctionLocalState;

//! The root of the state tree that an expression executor keeps for one expression. Owned by
//! the executor (or, for kernels run on their own, by whoever made it).
struct ExpressionExecutorState {
	ExpressionExecutorState();
	~ExpressionExecutorState();

	//! The state of the expression's root; null until the tree is built.
	unique_ptr<ExpressionState> root_state;
	//! The executor that owns the tree; null for a state made without one.
	optional_ptr<ExpressionExecutor> executor;

	//! Checks that every node of the tree has all its child states (InternalException
	//! "Attempted to dereference unique_ptr that is NULL!" otherwise).
	void Verify();
};

//! The run-time state of one node of a bound expression tree. Each node keeps the states of its
//! children and one scratch column per child in `intermediate_chunk`, into which the children's
//! results are written; the columns are allocated once and reused by every evaluation. Every
//! node is owned by its parent, the root by its ExpressionExecutorState.
class ExpressionState {
public:
	//! No children, no types, an empty intermediate chunk.
	ExpressionState(const Expression &expr, ExpressionExecutorState &root);
	virtual ~ExpressionState();

	ExpressionState(const ExpressionState &) = delete;
	ExpressionState &operator=(const ExpressionState &) = delete;

	//! The expression of this node.
	const Expression &expr;
	//! The tree this node belongs to; through it every node reaches the executor.
	ExpressionExecutorState &root;
	//! The children's states, in the order they were added.
	vector<unique_ptr<ExpressionState>> child_states;
	//! The children's return types, same order.
	vector<LogicalType> types;
	//! Column i receives the result of child i; no columns without children.
	DataChunk intermediate_chunk;
	//! Per child: whether column i gets a buffer of its own. Constants, parameters and column
	//! references only make their column refer to existing data, so they get none.
	vector<bool> initialize;

public:
	//! Appends the child's type, builds its state and its buffer flag.
	void AddChild(const Expression &child);
	//! Allocates the intermediate chunk (2048 rows) for the children; nothing without children.
	void Finalize();
	//! The executor's allocator, or the default allocator for a tree without executor.
	Allocator &GetAllocator();
	bool HasContext();
	//! The executor's context. BinderException "Cannot use %s in this context" with the
	//! function's name when there is none: only functions that need the client ask.
	ClientContext &GetContext();
	//! Checks that every child state exists, recursively.
	void Verify(ExpressionExecutorState &root);

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The state of a scalar function call or a cast: the function's local state and the cache
//! that evaluates a call over a small dictionary once per dictionary entry.
class ExecuteFunctionState : public ExpressionState {
public:
	//! Decides once, from the expression, whether the call qualifies for dictionary evaluation.
	ExecuteFunctionState(const Expression &expr, ExpressionExecutorState &root);
	~ExecuteFunctionState() override;

	//! What the function's or cast's local-state initializer made; may be null.
	unique_ptr<FunctionLocalState> local_state;
	//! The argument through which a dictionary input is evaluated once per entry; invalid when
	//! the call does not qualify.
	optional_idx input_col_idx;
	//! Id of the input dictionary whose results are cached; empty at first.
	std::string current_input_dictionary_id;
	//! The function's results for every entry of that dictionary.
	unique_ptr<Vector> output_dictionary;
	//! Id given to the cached results: the text of a random UUID.
	std::string output_dictionary_id;

public:
	//! Evaluates the call over the dictionary of argument `input_col_idx` (cached per
	//! dictionary id) and makes result a dictionary over the cached results. False, with
	//! nothing done, when the call or the input does not qualify.
	bool TryExecuteDictionaryExpression(const BoundFunctionExpression &expr, DataChunk &args, ExpressionState &state,
	                                    Vector &result);
	//! The local state of the function whose state this is; null when it made none.
	static optional_ptr<FunctionLocalState> GetFunctionState(ExpressionState &state);
};

//! The state of an AND or an OR: the adaptive order in which selection evaluates the children.
class ConjunctionState : public ExpressionState {
public:
	ConjunctionState(const Expression &expr, ExpressionExecutorState &root);
	~ConjunctionState() override;

	unique_ptr<AdaptiveFilter> adaptive_filter;
	//! Scratch selections of 2048 entries for the outputs a caller of selection does not
	//! want; kept with the state so that selecting allocates nothing per call.
	SelectionVector temporary_true_sel;
	SelectionVector temporary_false_sel;
};

//! The state of a CASE: children WHEN 0, THEN 0, WHEN 1, THEN 1, ..., ELSE, and the two
//! selections of 2048 entries that each WHEN splits the rows into.
class CaseExpressionState : public ExpressionState {
public:
	CaseExpressionState(const Expression &expr, ExpressionExecutorState &root);
	~CaseExpressionState() override;

	//! The rows the current WHEN accepted.
	SelectionVector true_selection;
	//! The rows not decided yet: the input and the false output of the next WHEN.
	SelectionVector false_selection;
};

} // namespace vellum
