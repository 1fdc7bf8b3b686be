#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/pragma_function.hpp"

namespace vellum {

//! A PRAGMA after binding: the chosen overload and its evaluated arguments, the named ones
//! cast to their declared types.
struct BoundPragmaInfo {
	BoundPragmaInfo(PragmaFunction function_p, vector<Value> parameters_p, case_insensitive_map_t<Value> named_p)
	    : function(std::move(function_p)), parameters(std::move(parameters_p)), named_parameters(std::move(named_p)) {
	}

	PragmaFunction function;
	vector<Value> parameters;
	case_insensitive_map_t<Value> named_parameters;
};

} // namespace vellum
