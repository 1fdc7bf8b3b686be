#pragma once

#include "vellum/function/function_set.hpp"
#include "vellum/function/table_function.hpp"

namespace vellum {

class BuiltinFunctions;

//! `range` (end excluded) and `generate_series` (end included): evenly spaced BIGINT or
//! TIMESTAMP values. Every overload is an in-out function, so the arguments arrive as the rows
//! of an input chunk: one row for a call with constants, one per outer row for a LATERAL call.
struct RangeTableFunction {
	static void RegisterFunction(BuiltinFunctions &set);
	//! The overloads of one of the two names; `generate_series` when `inclusive`.
	static TableFunctionSet GetFunctionSet(bool inclusive);
};

} // namespace vellum
