#include "vellum/execution/expression_executor.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNullExpression() {
	throw InternalException("Attempted to dereference unique_ptr that is NULL!");
}

//! Types whose values do not survive a cast to VARIANT and back unchanged.
bool CannotRoundTripThroughVariant(const LogicalType &type) {
	return TypeVisitor::Contains(type, [](const LogicalType &candidate) {
		if (candidate.IsJSONType()) {
			return true;
		}
		switch (candidate.id()) {
		case LogicalTypeId::UNION:
		case LogicalTypeId::VARIANT:
		case LogicalTypeId::ENUM:
		case LogicalTypeId::AGGREGATE_STATE:
			return true;
		case LogicalTypeId::STRUCT:
			return candidate.AuxInfo() && StructType::IsUnnamed(candidate);
		default:
			return false;
		}
	});
}

[[noreturn]] void ThrowResultTypeMismatch(const LogicalType &result_type, const LogicalType &expression_type) {
	throw InternalException("ExpressionExecutor::Execute called with a result vector of type %s that does not match "
	                        "expression type %s",
	                        result_type, expression_type);
}

} // namespace

ExpressionExecutor::ExpressionExecutor() = default;

ExpressionExecutor::ExpressionExecutor(ClientContext &context_p) : context(&context_p) {
	auto setting = DBConfig::GetSettingInternal(context_p, "debug_verify_vector", "NONE");
	debug_vector_verification = EnumUtil::FromString<DebugVectorVerification>(setting.ToString());
}

ExpressionExecutor::ExpressionExecutor(ClientContext &context_p, const Expression *expression)
    : ExpressionExecutor(context_p) {
	if (!expression) {
		ThrowNullExpression();
	}
	AddExpression(*expression);
}

ExpressionExecutor::ExpressionExecutor(ClientContext &context_p, const Expression &expression)
    : ExpressionExecutor(context_p) {
	AddExpression(expression);
}

ExpressionExecutor::ExpressionExecutor(ClientContext &context_p, const vector<unique_ptr<Expression>> &expressions_p)
    : ExpressionExecutor(context_p) {
	for (auto &expression : expressions_p) {
		if (!expression) {
			ThrowNullExpression();
		}
		AddExpression(*expression);
	}
}

ExpressionExecutor::ExpressionExecutor(const vector<unique_ptr<Expression>> &expressions_p) {
	for (auto &expression : expressions_p) {
		if (!expression) {
			ThrowNullExpression();
		}
		AddExpression(*expression);
	}
}

ExpressionExecutor::~ExpressionExecutor() = default;

ClientContext &ExpressionExecutor::GetContext() {
	if (!context) {
		throw InternalException("Calling ExpressionExecutor::GetContext on an expression executor without a context");
	}
	return *context;
}

Allocator &ExpressionExecutor::GetAllocator() {
	// a context made without a database has no allocator of its own
	return context && context->db ? Allocator::Get(*context) : Allocator::DefaultAllocator();
}

void ExpressionExecutor::AddExpression(const Expression &expr) {
	expressions.push_back(&expr);
	auto state = make_uniq<ExpressionExecutorState>();
	Initialize(expr, *state);
	state->Verify();
	states.push_back(std::move(state));
}

void ExpressionExecutor::Initialize(const Expression &expr, ExpressionExecutorState &state) {
	state.executor = this;
	state.root_state = InitializeState(expr, state);
}

void ExpressionExecutor::ClearExpressions() {
	states.clear();
	expressions.clear();
}

void ExpressionExecutor::Execute(DataChunk *input, DataChunk &result) {
	chunk = input;
	for (idx_t i = 0; i < expressions.size(); i++) {
		ExecuteExpression(i, result.columns[i]);
	}
	result.SetRowCount(input ? input->RowCount() : 1);
}

void ExpressionExecutor::ExecuteExpression(DataChunk &input, Vector &result) {
	chunk = &input;
	ExecuteExpression(result);
}

void ExpressionExecutor::ExecuteExpression(Vector &result) {
	ExecuteExpression(0, result);
}

void ExpressionExecutor::ExecuteExpression(idx_t index, Vector &result) {
	auto &expr = *expressions[index];
	idx_t count = chunk ? chunk->RowCount() : 1;
	Execute(expr, states[index]->root_state.get(), nullptr, count, result);
}

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const Expression &expr,
                                                                ExpressionExecutorState &state) {
	switch (expr.expression_class) {
	case ExpressionClass::BOUND_REF:
		return InitializeState(expr.Cast<BoundReferenceExpression>(), state);
	case ExpressionClass::BOUND_BETWEEN:
		return InitializeState(expr.Cast<BoundBetweenExpression>(), state);
	case ExpressionClass::BOUND_CASE:
		return InitializeState(expr.Cast<BoundCaseExpression>(), state);
	case ExpressionClass::BOUND_CAST:
		return InitializeState(expr.Cast<BoundCastExpression>(), state);
	case ExpressionClass::BOUND_COMPARISON:
		return InitializeState(expr.Cast<BoundComparisonExpression>(), state);
	case ExpressionClass::BOUND_CONJUNCTION:
		return InitializeState(expr.Cast<BoundConjunctionExpression>(), state);
	case ExpressionClass::BOUND_CONSTANT:
		return InitializeState(expr.Cast<BoundConstantExpression>(), state);
	case ExpressionClass::BOUND_FUNCTION:
		return InitializeState(expr.Cast<BoundFunctionExpression>(), state);
	case ExpressionClass::BOUND_OPERATOR:
		return InitializeState(expr.Cast<BoundOperatorExpression>(), state);
	case ExpressionClass::BOUND_PARAMETER:
		return InitializeState(expr.Cast<BoundParameterExpression>(), state);
	default:
		throw InternalException("Attempting to initialize state of expression of unknown type!");
	}
}

void ExpressionExecutor::Execute(const Expression &expr, ExpressionState *state, const SelectionVector *sel,
                                 idx_t count, Vector &result) {
	if (count == 0) {
		return;
	}
	// only the ids: a DECIMAL of another width and scale is written through the same storage
	if (result.GetType().id() != expr.return_type.id()) {
		ThrowResultTypeMismatch(result.GetType(), expr.return_type);
	}
	switch (expr.expression_class) {
	case ExpressionClass::BOUND_BETWEEN:
		Execute(expr.Cast<BoundBetweenExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_REF:
		Execute(expr.Cast<BoundReferenceExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_CASE:
		Execute(expr.Cast<BoundCaseExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_CAST:
		Execute(expr.Cast<BoundCastExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_COMPARISON:
		Execute(expr.Cast<BoundComparisonExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_CONJUNCTION:
		Execute(expr.Cast<BoundConjunctionExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_CONSTANT:
		Execute(expr.Cast<BoundConstantExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_FUNCTION:
		Execute(expr.Cast<BoundFunctionExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_OPERATOR:
		Execute(expr.Cast<BoundOperatorExpression>(), state, sel, count, result);
		break;
	case ExpressionClass::BOUND_PARAMETER:
		Execute(expr.Cast<BoundParameterExpression>(), state, sel, count, result);
		break;
	default:
		throw InternalException("Attempting to execute expression of unknown type!");
	}
	Verify(expr, result, count);
}

void ExpressionExecutor::Verify(const Expression &expr, Vector &vector, idx_t count) {
	vector.Verify(count);
	if (expr.verification_stats) {
		expr.verification_stats->Verify(vector, count);
	}
	switch (debug_vector_verification) {
	case DebugVectorVerification::NONE:
		return;
	case DebugVectorVerification::DICTIONARY_EXPRESSION:
		Vector::DebugTransformToDictionary(vector, count);
		return;
	case DebugVectorVerification::VARIANT_VECTOR:
		VerifyVariantRoundTrip(vector, count);
		return;
	default:
		// the other modes transform the vectors between operators
		return;
	}
}

void ExpressionExecutor::VerifyVariantRoundTrip(Vector &vector, idx_t count) {
	if (CannotRoundTripThroughVariant(vector.GetType())) {
		return;
	}
	Vector variant(LogicalType::VARIANT(), count);
	Vector round_trip(vector.GetType(), count);
	if (context) {
		VectorOperations::Cast(*context, vector, variant, count, true);
		VectorOperations::Cast(*context, variant, round_trip, count, true);
	} else {
		VectorOperations::DefaultCast(vector, variant, count, true);
		VectorOperations::DefaultCast(variant, round_trip, count, true);
	}
	vector.Reference(round_trip);
}

Value ExpressionExecutor::EvaluateScalar(ClientContext &context, const Expression &expr, bool allow_unfoldable) {
	ExpressionExecutor executor(context, expr);
	Vector result(expr.return_type);
	executor.ExecuteExpression(result);
	return result.GetValue(0);
}

bool ExpressionExecutor::TryEvaluateScalar(ClientContext &context, const Expression &expr, Value &result) {
	try {
		result = EvaluateScalar(context, expr, false);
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
