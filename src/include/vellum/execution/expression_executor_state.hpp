#pragma once

namespace vellum {

class Expression;
class ExpressionExecutor;

//! The root of the state tree that an expression executor keeps for one expression.
//!
//! So far only what kernels are called with exists: the tree's states and their scratch
//! chunks come with expression execution.
struct ExpressionExecutorState {
	ExpressionExecutorState() = default;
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
};

} // namespace vellum
