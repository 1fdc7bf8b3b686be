#pragma once

#include "vellum/function/scalar_function.hpp"

namespace vellum {

//! error(message): raises the message as an InvalidInputException wherever a row evaluates it.
//! Planners use it for errors that only execution can detect (a scalar subquery that returns
//! more than one row); its return type is set by the caller to fit where it stands.
//!
//! Least form: the record with its body, not yet in the function catalog.
struct ErrorFun {
	static ScalarFunction GetFunction();
};

} // namespace vellum
