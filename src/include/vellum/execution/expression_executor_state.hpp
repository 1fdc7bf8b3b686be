#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ClientContext;
class Expression;
class ExpressionExecutor;
struct FunctionLocalState;

//! The root of the state tree that an expression executor keeps for one expression.
//!
//! So far only what kernels are called with exists: the tree's states and their scratch
//! chunks come with expression execution.
struct ExpressionExecutorState {
	ExpressionExecutorState() = default;

	//! The executor that owns the tree; null for a state made without one.
	optional_ptr<ExpressionExecutor> executor;
};

//! The state of one node of a bound expression tree while it is executed, handed to the
//! kernel of a function call. Kernels that keep no call state never read it.
//!
//! So far only the expression and the root it belongs to; child states, child types and the
//! intermediate chunk come with expression execution.
class ExpressionState {
public:
	ExpressionState(const Expression &expr, ExpressionExecutorState &root) : expr(expr), root(root) {}
	virtual ~ExpressionState() = default;

	//! The expression this state evaluates.
	const Expression &expr;
	//! The root of the state tree.
	ExpressionExecutorState &root;

	//! Whether the tree belongs to an executor bound to a client.
	bool HasContext();
	//! The executor's client. BinderException "Cannot use %s in this context" with the
	//! function's name when there is none: only functions that need the client ask.
	ClientContext &GetContext();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! The state of a scalar function call: the local state its initializer made for the thread
//! that evaluates it.
class ExecuteFunctionState : public ExpressionState {
public:
	ExecuteFunctionState(const Expression &expr, ExpressionExecutorState &root);
	~ExecuteFunctionState() override;

	//! What the function's local-state initializer made; may be null.
	unique_ptr<FunctionLocalState> local_state;

	//! The local state of the function whose state this is; null when it made none.
	static optional_ptr<FunctionLocalState> GetFunctionState(ExpressionState &state);
};

} // namespace vellum
