#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

std::string TryCast::UnimplementedCastMessage(const LogicalType &source, const LogicalType &target) {
	return "Unimplemented type for cast (" + source.ToString() + " -> " + target.ToString() + ")";
}

ConversionException TryCast::UnimplementedErrorMessage(PhysicalType source, PhysicalType target,
                                                       optional_ptr<const CastParameters> parameters) {
	optional_idx query_location;
	if (parameters) {
		query_location = parameters->query_location;
		if (parameters->cast_source && parameters->cast_target) {
			return ConversionException(query_location, UnimplementedCastMessage(parameters->cast_source->return_type,
			                                                                    parameters->cast_target->return_type));
		}
	}
	return ConversionException(query_location, "Unimplemented type for cast (" + TypeIdToString(source) + " -> " +
	                                               TypeIdToString(target) + ")");
}

} // namespace vellum
