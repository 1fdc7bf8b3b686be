#include "vellum/common/exception.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/function/scalar/operator/arithmetic_statistics.hpp"
#include "vellum/function/scalar/operator/bignum_arithmetic.hpp"
#include "vellum/function/scalar/operator/decimal_arithmetic_bind.hpp"
#include "vellum/function/scalar/operator/negate.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/function/scalar_function_kernels.hpp"
#include "vellum/planner/expression.hpp"

// Unary minus: the negation kernels, the DECIMAL bind and the overloads of "-" with one
// argument.

namespace vellum {

unique_ptr<FunctionData> DecimalNegateBind(ClientContext &context, ScalarFunction &bound_function,
                                           vector<unique_ptr<Expression>> &arguments) {
	auto &decimal_type = arguments[0]->return_type;
	const auto width = DecimalType::GetWidth(decimal_type);
	// the plain integer kernel of the storage width: no DECIMAL holds its width's minimum
	if (width <= 4) {
		bound_function.function = ScalarFunction::GetScalarUnaryFunction<NegateOperator>(LogicalType::SMALLINT);
	} else if (width <= 9) {
		bound_function.function = ScalarFunction::GetScalarUnaryFunction<NegateOperator>(LogicalType::INTEGER);
	} else if (width <= 18) {
		bound_function.function = ScalarFunction::GetScalarUnaryFunction<NegateOperator>(LogicalType::BIGINT);
	} else {
		bound_function.function = ScalarFunction::GetScalarUnaryFunction<NegateOperator>(LogicalType::HUGEINT);
	}
	bound_function.arguments[0] = decimal_type;
	bound_function.return_type = decimal_type;
	return nullptr;
}

ScalarFunction SubtractFunction::GetFunction(const LogicalType &type) {
	switch (type.id()) {
	case LogicalTypeId::INTERVAL: {
		ScalarFunction function("-", {type}, type,
		                        ScalarFunction::UnaryFunction<interval_t, interval_t, NegateOperator>);
		function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
		return function;
	}
	case LogicalTypeId::DECIMAL:
		return ScalarFunction("-", {type}, type, nullptr, DecimalNegateBind, nullptr, NegateBindStatistics);
	case LogicalTypeId::BIGNUM:
		return ScalarFunction("-", {type}, type, BignumNegate);
	default: {
		ScalarFunction function("-", {type}, type, ScalarFunction::GetScalarUnaryFunction<NegateOperator>(type),
		                        nullptr, nullptr, NegateBindStatistics);
		function.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
		return function;
	}
	}
}

} // namespace vellum
