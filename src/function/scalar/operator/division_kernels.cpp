#include "vellum/function/scalar/operator/division_kernels.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar_function_kernels.hpp"
#include "vellum/main/config.hpp"

namespace vellum {

//===--------------------------------------------------------------------===//
// The 128-bit operators and the errors
//===--------------------------------------------------------------------===//
namespace {

[[noreturn]] void ThrowHugeintDivisionByZero() {
	throw InternalException("Hugeint division by zero!");
}

} // namespace

template <>
hugeint_t DivideOperator::Operation<hugeint_t, hugeint_t, hugeint_t>(hugeint_t left, hugeint_t right) {
	if (!right) {
		ThrowHugeintDivisionByZero();
	}
	return left / right;
}

template <>
hugeint_t ModuloOperator::Operation<hugeint_t, hugeint_t, hugeint_t>(hugeint_t left, hugeint_t right) {
	if (!right) {
		ThrowHugeintDivisionByZero();
	}
	return left % right;
}

void ThrowDivisionOverflow(int64_t left, int64_t right) {
	throw OutOfRangeException("Overflow in division of %d / %d", left, right);
}

void ThrowDivisionOverflow(hugeint_t left, hugeint_t right) {
	throw OutOfRangeException("Overflow in division of %s / %s", Hugeint::ToString(left), Hugeint::ToString(right));
}

//===--------------------------------------------------------------------===//
// Kernels
//===--------------------------------------------------------------------===//
template <class LEFT_TYPE, class RIGHT_TYPE, class RESULT_TYPE, class OP, class WRAPPER>
void BinaryScalarFunctionIgnoreZero(DataChunk &input, ExpressionState &state, Vector &result) {
	BinaryExecutor::ExecuteSwitch<LEFT_TYPE, RIGHT_TYPE, RESULT_TYPE, WRAPPER, OP, bool>(
	    input.columns[0], input.columns[1], result, input.RowCount(), false);
}

template void BinaryScalarFunctionIgnoreZero<interval_t, double, interval_t, DivideOperator, BinaryZeroIsNullWrapper>(
    DataChunk &, ExpressionState &, Vector &);

template <class OP>
scalar_function_t GetBinaryFunctionIgnoreZero(PhysicalType type) {
	switch (type) {
	case PhysicalType::UINT8:
		return BinaryScalarFunctionIgnoreZero<uint8_t, uint8_t, uint8_t, OP, BinaryZeroIsNullWrapper>;
	case PhysicalType::UINT16:
		return BinaryScalarFunctionIgnoreZero<uint16_t, uint16_t, uint16_t, OP, BinaryZeroIsNullWrapper>;
	case PhysicalType::UINT32:
		return BinaryScalarFunctionIgnoreZero<uint32_t, uint32_t, uint32_t, OP, BinaryZeroIsNullWrapper>;
	case PhysicalType::UINT64:
		return BinaryScalarFunctionIgnoreZero<uint64_t, uint64_t, uint64_t, OP, BinaryZeroIsNullWrapper>;
	case PhysicalType::UINT128:
		return BinaryScalarFunctionIgnoreZero<uhugeint_t, uhugeint_t, uhugeint_t, OP, BinaryZeroIsNullWrapper>;
	case PhysicalType::FLOAT:
		return BinaryScalarFunctionIgnoreZero<float, float, float, OP, BinaryZeroIsNullWrapper>;
	case PhysicalType::DOUBLE:
		return BinaryScalarFunctionIgnoreZero<double, double, double, OP, BinaryZeroIsNullWrapper>;
	case PhysicalType::INT8:
		return BinaryScalarFunctionIgnoreZero<int8_t, int8_t, int8_t, OP, BinaryNumericDivideWrapper>;
	case PhysicalType::INT16:
		return BinaryScalarFunctionIgnoreZero<int16_t, int16_t, int16_t, OP, BinaryNumericDivideWrapper>;
	case PhysicalType::INT32:
		return BinaryScalarFunctionIgnoreZero<int32_t, int32_t, int32_t, OP, BinaryNumericDivideWrapper>;
	case PhysicalType::INT64:
		return BinaryScalarFunctionIgnoreZero<int64_t, int64_t, int64_t, OP, BinaryNumericDivideWrapper>;
	case PhysicalType::INT128:
		return BinaryScalarFunctionIgnoreZero<hugeint_t, hugeint_t, hugeint_t, OP, BinaryNumericDivideHugeintWrapper>;
	default:
		throw NotImplementedException("Unimplemented type for GetBinaryFunctionIgnoreZero: %s", TypeIdToString(type));
	}
}

template scalar_function_t GetBinaryFunctionIgnoreZero<DivideOperator>(PhysicalType);
template scalar_function_t GetBinaryFunctionIgnoreZero<ModuloOperator>(PhysicalType);

//===--------------------------------------------------------------------===//
// Binding of FLOAT and DOUBLE "/" and "%"
//===--------------------------------------------------------------------===//
template <class OP>
unique_ptr<FunctionData> BindBinaryFloatingPoint(ClientContext &context, ScalarFunction &bound_function,
                                                 vector<unique_ptr<Expression>> &arguments) {
	// Read once, at bind time: the kernel chosen here stays with the bound call. The cast
	// covers a default that comes back as text.
	const bool ieee_floating_point_ops = DBConfig::GetSettingInternal(context, "ieee_floating_point_ops", "true")
	                                         .DefaultCastAs(LogicalType::BOOLEAN)
	                                         .GetValue<bool>();
	const auto type = bound_function.return_type.InternalType();
	if (!ieee_floating_point_ops) {
		bound_function.function = GetBinaryFunctionIgnoreZero<OP>(type);
		return nullptr;
	}
	switch (type) {
	case PhysicalType::FLOAT:
		bound_function.function = ScalarFunction::BinaryFunction<float, float, float, OP>;
		break;
	case PhysicalType::DOUBLE:
		bound_function.function = ScalarFunction::BinaryFunction<double, double, double, OP>;
		break;
	default:
		// Integers would reach a division without a divisor test; no overload asks for one.
		throw InternalException("Floating-point division bound for non-floating-point type %s", TypeIdToString(type));
	}
	return nullptr;
}

template unique_ptr<FunctionData> BindBinaryFloatingPoint<DivideOperator>(ClientContext &, ScalarFunction &,
                                                                          vector<unique_ptr<Expression>> &);
template unique_ptr<FunctionData> BindBinaryFloatingPoint<ModuloOperator>(ClientContext &, ScalarFunction &,
                                                                          vector<unique_ptr<Expression>> &);

} // namespace vellum
