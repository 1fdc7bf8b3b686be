#pragma once

namespace vellum {

class BuiltinFunctions;

//! `unnest(list)` in FROM: one row per list element, in list order. An in-out function: a
//! constant list arrives as a one-row input chunk, lists of a preceding FROM item row by row.
struct UnnestTableFunction {
	static void RegisterFunction(BuiltinFunctions &set);
};

} // namespace vellum
