#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

//! The evaluated arguments a PRAGMA function is called with.
struct FunctionParameters {
	vector<Value> values;
	case_insensitive_map_t<Value> named_parameters;
};

} // namespace vellum
