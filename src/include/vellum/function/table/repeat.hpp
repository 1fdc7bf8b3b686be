#pragma once

namespace vellum {

class BuiltinFunctions;

//! `repeat(value, count)`: one column holding the value `count` times.
struct RepeatTableFunction {
	static void RegisterFunction(BuiltinFunctions &set);
};

//! `repeat_row(v1, v2, ..., num_rows := n)`: the row of the values, n times.
struct RepeatRowTableFunction {
	static void RegisterFunction(BuiltinFunctions &set);
};

} // namespace vellum
