#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/function.hpp"

namespace vellum {

class ClientContext;
class Deserializer;
class Expression;
class ScalarFunction;
class Serializer;
struct AddOperator;
struct SubtractOperator;
struct MultiplyOperator;
struct ModuloOperator;
struct DecimalAddOverflowCheck;
struct DecimalSubtractOverflowCheck;
struct DecimalMultiplyOverflowCheck;

//! The bind data of the DECIMAL overloads of "+", "-", "*" and "%": whether the result type
//! had to be held at 18 or 38 digits, so that the overflow-checked kernel is in use (for "%":
//! that the remainder was moved to DOUBLE). Statistics propagation clears the flag when the
//! argument ranges rule overflow out.
struct DecimalArithmeticBindData : public FunctionData {
	DecimalArithmeticBindData() = default;
	explicit DecimalArithmeticBindData(bool check_overflow_p) : check_overflow(check_overflow_p) {}

	bool check_overflow = false;

	unique_ptr<FunctionData> Copy() const override;
	bool Equals(const FunctionData &other) const override;
};

// Bind callbacks of the DECIMAL overloads. Each runs before the arguments are cast: it fixes
// the result type, the type each argument is cast to and the kernel. They never change the
// argument expressions.

//! Unary "+": argument and return type become the argument's own DECIMAL type. No bind data.
unique_ptr<FunctionData> NopDecimalBind(ClientContext &context, ScalarFunction &bound_function,
                                        vector<unique_ptr<Expression>> &arguments);

//! The width rule shared by "+", "-" (IS_MODULO false: one extra digit, held at 18 digits
//! while every argument fits 64 bits, else at 38) and "%" (IS_MODULO true: no extra digit,
//! held at 38). Sets the argument and return types. InternalException "Could not convert
//! type %s to a decimal." for an argument type without decimal properties.
template <bool IS_MODULO>
unique_ptr<DecimalArithmeticBindData> BindDecimalArithmetic(ClientContext &context, ScalarFunction &bound_function,
                                                            vector<unique_ptr<Expression>> &arguments);

//! Binary "+" (OP AddOperator, OPOVERFLOWCHECK DecimalAddOverflowCheck) or "-" (the
//! subtraction pair): the width rule, then the checked or the plain kernel, and the
//! statistics callback for results of at most 18 digits.
template <class OP, class OPOVERFLOWCHECK>
unique_ptr<FunctionData> BindDecimalAddSubtract(ClientContext &context, ScalarFunction &bound_function,
                                                vector<unique_ptr<Expression>> &arguments);

//! "*": the result scale is the sum of the scales and the width the sum of the widths, held at
//! 18 or 38 digits. OutOfRangeException when the scale exceeds 38.
unique_ptr<FunctionData> BindDecimalMultiply(ClientContext &context, ScalarFunction &bound_function,
                                             vector<unique_ptr<Expression>> &arguments);

//! "%": the width rule without the extra digit; a result wider than 38 digits moves the whole
//! operation to DOUBLE.
template <class OP>
unique_ptr<FunctionData> BindDecimalModulo(ClientContext &context, ScalarFunction &bound_function,
                                           vector<unique_ptr<Expression>> &arguments);

//! Unary "-": the storage width's negation kernel, argument and return type the argument's
//! own DECIMAL type. No bind data.
unique_ptr<FunctionData> DecimalNegateBind(ClientContext &context, ScalarFunction &bound_function,
                                           vector<unique_ptr<Expression>> &arguments);

//! Writes 100 "check_overflow", 101 "return_type" and 102 "arguments". InternalException
//! "Attempting to dereference an optional pointer that is not set" without bind data.
void SerializeDecimalArithmetic(Serializer &serializer, const optional_ptr<FunctionData> bind_data,
                                const ScalarFunction &function);

//! Reads what SerializeDecimalArithmetic wrote and rebuilds the kernel (OPOVERFLOWCHECK's
//! when check_overflow was set, else OP's); the function gets no statistics callback.
template <class OP, class OPOVERFLOWCHECK>
unique_ptr<FunctionData> DeserializeDecimalArithmetic(Deserializer &deserializer, ScalarFunction &bound_function);

extern template unique_ptr<DecimalArithmeticBindData> BindDecimalArithmetic<false>(ClientContext &, ScalarFunction &,
                                                                                   vector<unique_ptr<Expression>> &);
extern template unique_ptr<DecimalArithmeticBindData> BindDecimalArithmetic<true>(ClientContext &, ScalarFunction &,
                                                                                  vector<unique_ptr<Expression>> &);
extern template unique_ptr<FunctionData>
BindDecimalAddSubtract<AddOperator, DecimalAddOverflowCheck>(ClientContext &, ScalarFunction &,
                                                             vector<unique_ptr<Expression>> &);
extern template unique_ptr<FunctionData>
BindDecimalAddSubtract<SubtractOperator, DecimalSubtractOverflowCheck>(ClientContext &, ScalarFunction &,
                                                                       vector<unique_ptr<Expression>> &);
extern template unique_ptr<FunctionData> BindDecimalModulo<ModuloOperator>(ClientContext &, ScalarFunction &,
                                                                           vector<unique_ptr<Expression>> &);
extern template unique_ptr<FunctionData>
DeserializeDecimalArithmetic<AddOperator, DecimalAddOverflowCheck>(Deserializer &, ScalarFunction &);
extern template unique_ptr<FunctionData>
DeserializeDecimalArithmetic<SubtractOperator, DecimalSubtractOverflowCheck>(Deserializer &, ScalarFunction &);
extern template unique_ptr<FunctionData>
DeserializeDecimalArithmetic<MultiplyOperator, DecimalMultiplyOverflowCheck>(Deserializer &, ScalarFunction &);

} // namespace vellum
