#pragma once

#include "vellum/function/scalar_function.hpp"

namespace vellum {

//! nextval('sequence'): one new value of the sequence per row, drawn inside the caller's
//! transaction of the sequence's database, which the call marks as written.
struct NextvalFun {
	static ScalarFunction GetFunction();
};

//! currval('sequence'): the value nextval last handed out, on every row.
struct CurrvalFun {
	static ScalarFunction GetFunction();
};

} // namespace vellum
