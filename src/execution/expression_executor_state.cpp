#include "vellum/execution/expression_executor_state.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/adaptive_filter.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/function.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

namespace vellum {

ExpressionExecutorState::ExpressionExecutorState() = default;

ExpressionExecutorState::~ExpressionExecutorState() = default;

void ExpressionExecutorState::Verify() {
	if (!root_state) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	root_state->Verify(*this);
}

ExpressionState::ExpressionState(const Expression &expr, ExpressionExecutorState &root) : expr(expr), root(root) {}

ExpressionState::~ExpressionState() = default;

void ExpressionState::AddChild(const Expression &child) {
	types.push_back(child.return_type);
	child_states.push_back(ExpressionExecutor::InitializeState(child, root));
	auto expression_class = child.GetExpressionClass();
	initialize.push_back(expression_class != ExpressionClass::BOUND_CONSTANT &&
	                     expression_class != ExpressionClass::BOUND_PARAMETER &&
	                     expression_class != ExpressionClass::BOUND_REF);
}

void ExpressionState::Finalize() {
	if (types.empty()) {
		return;
	}
	intermediate_chunk.Initialize(GetAllocator(), types, initialize, DEFAULT_VECTOR_CAPACITY);
}

Allocator &ExpressionState::GetAllocator() {
	return root.executor ? root.executor->GetAllocator() : Allocator::DefaultAllocator();
}

bool ExpressionState::HasContext() {
	return root.executor && root.executor->HasContext();
}

ClientContext &ExpressionState::GetContext() {
	if (!HasContext()) {
		throw BinderException("Cannot use %s in this context", expr.Cast<BoundFunctionExpression>().function.name);
	}
	return root.executor->GetContext();
}

void ExpressionState::Verify(ExpressionExecutorState &root_state) {
	for (auto &child : child_states) {
		if (!child) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		child->Verify(root_state);
	}
}

ExecuteFunctionState::ExecuteFunctionState(const Expression &expr, ExpressionExecutorState &root)
    : ExpressionState(expr, root) {
	// A call is evaluated once per dictionary entry only when that gives the same result as
	// evaluating it per row: the same value for the same input, no error that a row not in the
	// chunk could raise, and exactly one argument that varies.
	if (!expr.IsConsistent() || expr.IsVolatile() || expr.CanThrow()) {
		return;
	}
	if (expr.return_type.InternalType() == PhysicalType::STRUCT) {
		return;
	}
	if (expr.GetExpressionClass() != ExpressionClass::BOUND_FUNCTION) {
		return;
	}
	auto &function = expr.Cast<BoundFunctionExpression>();
	optional_idx chosen;
	for (idx_t i = 0; i < function.children.size(); i++) {
		auto &child = *function.children[i];
		if (child.IsFoldable()) {
			continue;
		}
		if (chosen.IsValid()) {
			// a second argument that varies
			chosen = optional_idx();
			break;
		}
		if (child.return_type.InternalType() == PhysicalType::STRUCT) {
			break;
		}
		chosen = i;
	}
	input_col_idx = chosen;
}

ExecuteFunctionState::~ExecuteFunctionState() = default;

optional_ptr<FunctionLocalState> ExecuteFunctionState::GetFunctionState(ExpressionState &state) {
	return state.Cast<ExecuteFunctionState>().local_state.get();
}

ConjunctionState::ConjunctionState(const Expression &expr, ExpressionExecutorState &root)
    : ExpressionState(expr, root), adaptive_filter(make_uniq<AdaptiveFilter>(expr)),
      temporary_true_sel(DEFAULT_VECTOR_CAPACITY), temporary_false_sel(DEFAULT_VECTOR_CAPACITY) {}

ConjunctionState::~ConjunctionState() = default;

CaseExpressionState::CaseExpressionState(const Expression &expr, ExpressionExecutorState &root)
    : ExpressionState(expr, root), true_selection(DEFAULT_VECTOR_CAPACITY),
      false_selection(DEFAULT_VECTOR_CAPACITY) {}

CaseExpressionState::~CaseExpressionState() = default;

} // namespace vellum
