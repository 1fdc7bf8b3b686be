#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"

#include <string>

namespace vellum {

class Expression;
struct BoundCastData;
struct FunctionLocalState;

//! The per-call parameters of a cast function and of the per-row cast operators it
//! runs. The owner of the call fills them; the cast only reads them and writes nothing
//! but the error slot.
//!
//! The error slot decides how failures travel: unset, a failing row throws; set, the
//! first failure's message is kept there, the row becomes NULL and the cast reports
//! that not every row converted (see `HandleCastError`).
struct CastParameters {
	CastParameters() = default;
	CastParameters(bool strict_p, std::string *error_message_p) : strict(strict_p), error_message(error_message_p) {}
	CastParameters(optional_ptr<BoundCastData> bound_data_p, bool strict_p, std::string *error_message_p,
	               optional_ptr<FunctionLocalState> cast_state_p, bool nullify_parent_p = false)
	    : bound_data(bound_data_p), strict(strict_p), error_message(error_message_p), cast_state(cast_state_p),
	      nullify_parent(nullify_parent_p) {}
	//! The parameters of a child cast run by a nested cast: the child's data and state, the
	//! parent's strict flag, error slot and query location, no expressions.
	CastParameters(const CastParameters &parent, optional_ptr<BoundCastData> bound_data_p,
	               optional_ptr<FunctionLocalState> cast_state_p)
	    : bound_data(bound_data_p), strict(parent.strict), error_message(parent.error_message),
	      cast_state(cast_state_p), query_location(parent.query_location) {}

	//! The bound data of the cast being run.
	optional_ptr<BoundCastData> bound_data;
	//! Parse text strictly: no '+', no leading zeros, no '_', no fraction or exponent in
	//! integers, no trailing whitespace after floating-point numbers.
	bool strict = false;
	//! Caller-owned slot for the first failure's message; null means failures throw.
	std::string *error_message = nullptr;
	//! The source expression of the cast; its alias names the column in messages.
	optional_ptr<const Expression> cast_source;
	//! The cast expression itself.
	optional_ptr<const Expression> cast_target;
	//! The per-thread state made by the cast's local-state initializer.
	optional_ptr<FunctionLocalState> cast_state;
	//! Position of the cast in the query text, attached to thrown errors.
	optional_idx query_location;
	//! Also make NULL every list row one of whose elements failed to convert.
	bool nullify_parent = false;
};

} // namespace vellum
