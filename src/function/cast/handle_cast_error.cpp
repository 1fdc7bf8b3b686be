#include "vellum/function/cast/handle_cast_error.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

void HandleCastError::AssignError(const std::string &message, std::string *error_message,
                                  optional_ptr<const Expression> cast_source, optional_idx query_location) {
	std::string full_message = message;
	if (cast_source && !cast_source->alias.empty()) {
		full_message += " when casting from source column " + cast_source->alias;
	}
	if (!error_message) {
		throw ConversionException(query_location, full_message);
	}
	// The first failure of a cast call is the one the caller reports.
	if (error_message->empty()) {
		*error_message = full_message;
	}
}

void HandleCastError::AssignError(const std::string &message, const CastParameters &parameters) {
	AssignError(message, parameters.error_message, parameters.cast_source, parameters.query_location);
}

} // namespace vellum
