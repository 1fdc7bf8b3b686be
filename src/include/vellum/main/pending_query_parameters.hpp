#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

namespace vellum {

//! What one execution of a statement is given: the parameter values (absent when none were
//! supplied, which differs from an empty map) and whether the caller accepts a streamed
//! result.
struct PendingQueryParameters {
	optional_ptr<case_insensitive_bound_parameter_data_t> parameters;
	bool allow_stream_result = false;
};

} // namespace vellum
