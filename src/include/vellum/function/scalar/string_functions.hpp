#pragma once

#include "vellum/function/scalar_function.hpp"

namespace vellum {

//! list_concat (and its aliases): concatenation of lists; also the overload of "+" for two
//! lists.
//!
//! So far only the overload's signature: binding or running it raises NotImplementedException
//! until the list functions are built.
struct ListConcatFun {
	//! No fixed arguments, varargs LIST(ANY), return type LIST(ANY), SPECIAL_HANDLING of NULLs,
	//! an empty name (the set that holds it names it).
	static ScalarFunction GetFunction();
};

} // namespace vellum
