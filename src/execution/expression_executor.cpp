#include "vellum/execution/expression_executor.hpp"

#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/function.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

namespace vellum {

namespace {

Value EvaluateConstantExpression(ClientContext &context, const Expression &expr) {
	switch (expr.expression_class) {
	case ExpressionClass::BOUND_CONSTANT:
		return expr.Cast<BoundConstantExpression>().value;
	case ExpressionClass::BOUND_CAST: {
		auto &cast = expr.Cast<BoundCastExpression>();
		auto child = EvaluateConstantExpression(context, *cast.child);
		if (!cast.try_cast) {
			return child.DefaultCastAs(cast.return_type);
		}
		if (!child.DefaultTryCastAs(cast.return_type)) {
			return Value(cast.return_type);
		}
		return child;
	}
	default:
		throw NotImplementedException("Evaluating this kind of expression while binding is not supported yet");
	}
}

} // namespace

ExpressionExecutor::ExpressionExecutor(ClientContext &context_p) : context(context_p) {}

ExpressionExecutor::ExpressionExecutor(ClientContext &context_p, const Expression &expression) : context(context_p) {
	AddExpression(expression);
}

ExpressionExecutor::~ExpressionExecutor() = default;

void ExpressionExecutor::AddExpression(const Expression &expression) {
	expressions.push_back(&expression);
}

idx_t ExpressionExecutor::SelectExpression(DataChunk &input, SelectionVector &selection) {
	throw NotImplementedException("Evaluating expressions over data chunks is not implemented yet");
}

Value ExpressionExecutor::EvaluateScalar(ClientContext &context, const Expression &expr) {
	if (!expr.IsFoldable()) {
		throw InvalidInputException("Cannot evaluate an expression that is not constant while binding");
	}
	return EvaluateConstantExpression(context, expr);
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

ExecuteFunctionState::ExecuteFunctionState(const Expression &expr, ExpressionExecutorState &root)
    : ExpressionState(expr, root) {}

ExecuteFunctionState::~ExecuteFunctionState() = default;

optional_ptr<FunctionLocalState> ExecuteFunctionState::GetFunctionState(ExpressionState &state) {
	return state.Cast<ExecuteFunctionState>().local_state.get();
}

bool ExpressionExecutor::TryEvaluateScalar(ClientContext &context, const Expression &expr, Value &result) {
	try {
		result = EvaluateScalar(context, expr);
		return true;
	} catch (std::exception &ex) {
		ErrorData error(ex);
		if (error.Type() == ExceptionType::INTERNAL) {
			throw;
		}
		return false;
	}
}

} // namespace vellum
