#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"

#include <string>

namespace vellum {

class Expression;
struct CastParameters;

//! The one way a cast reports a value it cannot convert, so that every cast fails
//! alike. Stateless and re-entrant: each cast call owns its parameters and its slot.
class HandleCastError {
public:
	//! Delivers `message`, followed by " when casting from source column " and the
	//! source expression's alias when it has a non-empty one. Without an error slot it
	//! throws `ConversionException` at `query_location`; with a slot it stores the message
	//! only when the slot is still empty (the first failure of a call is the one kept)
	//! and returns.
	static void AssignError(const std::string &message, std::string *error_message,
	                        optional_ptr<const Expression> cast_source, optional_idx query_location);
	//! The same with the slot, source expression and location of the parameters.
	static void AssignError(const std::string &message, const CastParameters &parameters);
};

} // namespace vellum
