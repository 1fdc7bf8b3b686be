#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/function/cast/cast_parameters.hpp"

namespace vellum {

// The interval parser writes its own messages (an unknown unit, a unit without interval
// meaning) straight into the error slot. Text it merely rejects gets no message here: the
// cast loop then reports the standard "Could not convert string ... to INTERVAL".
template <>
bool TryCastErrorMessage::Operation(string_t input, interval_t &result, CastParameters &parameters) {
	return Interval::FromCString(input.GetData(), input.GetSize(), result, parameters.error_message, parameters.strict);
}

} // namespace vellum
