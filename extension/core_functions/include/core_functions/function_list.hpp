#pragma once

#include "vellum/function/function_list.hpp"

namespace vellum {

//! The table of the core function library.
struct CoreFunctionList {
	//! The first row of the table: one row per SQL name (aliases included), sorted by name in
	//! byte order, ended by a row whose fields are all null.
	static const StaticFunctionDefinition *GetFunctionList();
};

} // namespace vellum
