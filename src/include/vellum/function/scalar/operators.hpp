#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

// The arithmetic operators. The set getters build their set afresh on every call and keep no
// state; the order in which they add overloads is the order in which the binder tries them,
// so it is part of their contract.

//! "+" (alias add): unary plus and addition of each numeric type, the temporal pairs, list
//! concatenation and BIGNUM: 43 overloads.
struct OperatorAddFun {
	static ScalarFunctionSet GetFunctions();
};

//! "-" (alias subtract): negation and subtraction of each numeric type, BIGNUM, the temporal
//! pairs and interval negation: 37 overloads.
struct OperatorSubtractFun {
	static ScalarFunctionSet GetFunctions();
};

//! "*" (alias multiply): each numeric type, and INTERVAL by DOUBLE or BIGINT in both orders:
//! 17 overloads.
struct OperatorMultiplyFun {
	static ScalarFunctionSet GetFunctions();
};

//! "/": FLOAT, DOUBLE and INTERVAL by DOUBLE; other numbers reach it through implicit casts.
struct OperatorFloatDivideFun {
	static ScalarFunctionSet GetFunctions();
};

//! "//" (alias divide): each numeric type but DECIMAL; FLOAT and DOUBLE keep the fraction.
struct OperatorIntegerDivideFun {
	static ScalarFunctionSet GetFunctions();
};

//! "%" (alias mod): each numeric type.
struct OperatorModuloFun {
	static ScalarFunctionSet GetFunctions();
};

//! Builds one overload of "+".
struct AddFunction {
	//! Unary plus: the result references the argument; a DECIMAL keeps its width and scale.
	static ScalarFunction GetFunction(const LogicalType &type);
	//! left + right for two equal numeric types or a supported temporal or BIGNUM pair;
	//! NotImplementedException "AddFunction for types %s, %s" for any other pair.
	static ScalarFunction GetFunction(const LogicalType &left_type, const LogicalType &right_type);
};

//! Builds one overload of "-".
struct SubtractFunction {
	//! Negation of a numeric type, DECIMAL, BIGNUM or INTERVAL.
	static ScalarFunction GetFunction(const LogicalType &type);
	//! left - right for two equal numeric types or a supported temporal or BIGNUM pair;
	//! NotImplementedException "SubtractFun for types %s, %s" for any other pair.
	static ScalarFunction GetFunction(const LogicalType &left_type, const LogicalType &right_type);
};

} // namespace vellum
